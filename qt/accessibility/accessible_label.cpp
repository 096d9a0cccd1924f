/*
 * Lets assistive tools read labels that a ScreenWindow paints itself and that are no widgets of
 * their own. A PaintedLabel remembers a window and a control index and looks the Label up afresh
 * on each question. PaintedLabelAccessible turns those answers into Qt's accessibility terms, with
 * empty results once the label cannot be found. LabelNews carries a message of its own and raises
 * the events that announce it.
 */
#include "qt/accessibility/accessible_label.h"

#include "qt/render/color_conversion.h"
#include "qt/render/twips.h"
#include "qt/windows/screen_window.h"
#include "shell/overload.h"
#include "shell/screen.h"

#include <QWidget>

#include <utility>

namespace rollumo {

// The window is the QObject parent and so deletes this object. An empty frame name means that the
// label lies directly on the window.
PaintedLabel::PaintedLabel(ScreenWindow& window, std::size_t controlIndex, QString frame)
    : QObject(&window), window_(&window), index_(controlIndex), frame_(std::move(frame))
{
}

QWidget* PaintedLabel::container() const
{
    if (!window_ || frame_.isEmpty()) return window_;
    // Looked up by object name on each call; if no such frame exists, the window itself serves as
    // container.
    auto* frame = window_->findChild<QWidget*>(frame_);
    return frame ? frame : window_.data();
}

// Null when the window is gone or detached, the index is past the end, or the control there is no
// label. The other control types are named one by one, so a new type in the variant fails to
// compile until it is handled here.
const Label* PaintedLabel::model() const
{
    if (!window_ || !window_->attached()) return nullptr;
    const auto controls = window_->screen().controls();
    if (index_ >= controls.size()) return nullptr;
    return std::visit(
        Overload{
            [](const Label* label) { return label; },
            [](OneOf<Shape, CommandButton, OptionButton, Frame, Timer> auto*) -> const Label* { return nullptr; },
        },
        controls[index_].ptr);
}

bool PaintedLabel::readable() const
{
    const Label* m = model();
    return m && m->Visible && !m->Caption.empty();
}

// Links both ends, so that relations() can answer from the caption's side as well as the value's.
void PaintedLabel::setCaptionedBy(PaintedLabel* caption)
{
    captionedBy_ = caption;
    if (caption) caption->captionFor_ = this;
}

QString PaintedLabel::name() const
{
    const Label* m = model();
    if (!m) return {};
    return QString::fromStdString(spokenName(*m, captionedBy_ ? captionedBy_->model() : nullptr));
}

void LabelNews::tell(const QString& message)
{
    // A screen reader keeps the names it was told, so it hears the new
    // one first; else it may speak the last news again (Orca 51 does).
    if (message != message_) {
        // Stored before the event goes out, because a listener that asks for the name in reply
        // gets message_.
        message_ = message;
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
    }
    // Raised even when the message is unchanged, so the same news can be told twice in a row.
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* LabelNewsAccessible::parent() const
{
    QObject* window = object() ? object()->parent() : nullptr;
    return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

QString LabelNewsAccessible::text(QAccessible::Text t) const
{
    const auto* news = static_cast<const LabelNews*>(object());
    return t == QAccessible::Name && news ? news->message() : QString();
}

QAccessible::State LabelNewsAccessible::state() const
{
    QAccessible::State s;
    s.readOnly = true;
    return s;
}

PaintedLabelAccessible::PaintedLabelAccessible(PaintedLabel* label) : QAccessibleObject(label) {}

PaintedLabel* PaintedLabelAccessible::label() const { return static_cast<PaintedLabel*>(object()); }

// The base test comes first: once the object is destroyed label() is null, and the second test
// would follow that null pointer.
bool PaintedLabelAccessible::isValid() const { return QAccessibleObject::isValid() && label()->model(); }

QString PaintedLabelAccessible::wholeText() const
{
    const Label* m = isValid() ? label()->model() : nullptr;
    return m ? QString::fromStdString(m->Caption) : QString();
}

QWindow* PaintedLabelAccessible::window() const
{
    ScreenWindow* w = isValid() ? label()->screenWindow() : nullptr;
    return w ? w->windowHandle() : nullptr;
}

QAccessibleInterface* PaintedLabelAccessible::parent() const
{
    QWidget* container = isValid() ? label()->container() : nullptr;
    return container ? QAccessible::queryAccessibleInterface(container) : nullptr;
}

QString PaintedLabelAccessible::text(QAccessible::Text t) const
{
    // Its text is what it shows; its name says what that is.
    return t == QAccessible::Name && isValid() ? label()->name() : QString();
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
PaintedLabelAccessible::relations(QAccessible::Relation match) const
{
    // For the score, lblscore reports Label1 as its Label, and Label1 reports lblscore as
    // Labelled.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> out;
    if (!isValid()) return out;
    // Each pair says what the other object is to this one.
    if (PaintedLabel* caption = label()->captionedBy(); caption && (match & QAccessible::Label))
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(caption))
            out.append({iface, QAccessible::Label});
    if (PaintedLabel* value = label()->captionFor(); value && (match & QAccessible::Labelled))
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(value))
            out.append({iface, QAccessible::Labelled});
    return out;
}

QAccessible::State PaintedLabelAccessible::state() const
{
    QAccessible::State s;
    s.readOnly = true;
    const PaintedLabel* l = isValid() ? label() : nullptr;
    // A label with an empty caption counts as invisible too, through readable(), as does one whose
    // frame or window is not showing.
    if (!l || !l->readable() || !l->container() || !l->container()->isVisible()) s.invisible = true;
    return s;
}

QRect PaintedLabelAccessible::rect() const
{
    const Label* m = isValid() ? label()->model() : nullptr;
    QWidget* container = m ? label()->container() : nullptr;
    if (!container) return {};
    // The rectangle is relative to the container, so only its corner is mapped to the screen; the
    // size stays as it is.
    const QRect r = pixelRect(*m);
    return {container->mapToGlobal(r.topLeft()), r.size()};
}

QColor PaintedLabelAccessible::foregroundColor() const
{
    const Label* m = isValid() ? label()->model() : nullptr;
    return m ? toQColor(m->ForeColor) : QColor();
}

QColor PaintedLabelAccessible::backgroundColor() const
{
    const Label* m = isValid() ? label()->model() : nullptr;
    return m ? toQColor(m->BackColor) : QColor();
}

void* PaintedLabelAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast matters: the caller gets a bare void pointer and takes it for a
    // QAccessibleTextInterface, so it must point at that base and not at the start of the whole
    // object.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

} // namespace rollumo
