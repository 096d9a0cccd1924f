/*
 * Chooses accessibility interfaces by object class and works out the children of windows and
 * frames anew at each request. A ScreenAccessible makes a PaintedLabel for each label of the
 * layout and keeps, by control index, the state last told of it. Both windows and frames list
 * their children through childrenOf; a frame reaches it through the interface of its window. After
 * a model change, announceLabelChanges has follow compare each label with its record and send what
 * differs.
 */
#include "qt/accessibility/accessible_screen.h"

#include "qt/accessibility/accessible_label.h"
#include "qt/accessibility/accessible_text.h"
#include "qt/windows/frame_box.h"
#include "qt/windows/screen_window.h"
#include "shell/overload.h"
#include "shell/screen.h"

#include <QLabel>

#include <string_view>

namespace rollumo {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QAccessibleInterface* factory(const QString& /*className*/, QObject* object)
{
    if (auto* w = qobject_cast<ScreenWindow*>(object)) return new ScreenAccessible(w);
    if (auto* f = qobject_cast<FrameBox*>(object)) return new FrameAccessible(f);
    if (auto* l = qobject_cast<PaintedLabel*>(object)) return new PaintedLabelAccessible(l);
    if (auto* n = qobject_cast<LabelNews*>(object)) return new LabelNewsAccessible(n);
    // The warning box's message; its icon stays Qt's image.
    if (auto* t = qobject_cast<QLabel*>(object); t && !t->text().isEmpty()) return new TextLabelAccessible(t);
    // Null passes the object on to Qt's other factories, which is how the buttons get Qt's own
    // interfaces.
    return nullptr;
}

ScreenAccessible* screenInterface(QWidget* window)
{
    // The first query builds the interface, and its constructor records the labels as they stand,
    // so a follow right after it has nothing to tell.
    return dynamic_cast<ScreenAccessible*>(QAccessible::queryAccessibleInterface(window));
}

int indexIn(const QList<QAccessibleInterface*>& list, const QAccessibleInterface* child)
{
    // Interfaces are cached per object: the same object, the same child.
    const QObject* object = child ? child->object() : nullptr;
    // Without this, a child with no object could match a listed interface whose object is gone
    // too.
    if (!object) return -1;
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i]->object() == object) return int(i);
    return -1;
}

} // namespace

void installScreenAccessibility() { QAccessible::installFactory(factory); }

void announceLabelChanges(ScreenWindow& window)
{
    if (!QAccessible::isActive()) return;
    if (ScreenAccessible* screen = screenInterface(&window)) screen->follow();
}

ScreenAccessible::ScreenAccessible(ScreenWindow* window) : QAccessibleWidget(window, QAccessible::Window)
{
    const auto layout = window->screen().layoutControls();
    // The indices must agree with those of controls(), since childrenOf looks labels up here by
    // its position in that list.
    labels_.resize(layout.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const auto watch = [&](const Label* label) {
            const QString frame = layout[i].container >= 0 ? qs(layout[std::size_t(layout[i].container)].name)
                                                           : QString();
            Watched& w = labels_[i];
            // The window owns the label and its news; the QPointers here turn null when it
            // destroys them.
            w.label = new PaintedLabel(*window, i, frame);
            w.told = now(*w.label);
            if (label->announced) w.news = new LabelNews(window);
        };
        // Only the painted labels have no widget of their own to stand for them.
        std::visit(Overload{watch, [](OneOf<Shape, CommandButton, OptionButton, Frame, Timer> auto*) {}},
                   layout[i].ptr);
    }
    const auto captions = [&](const Label* label, std::size_t i) {
        if (label->captionedBy.empty()) return;
        const auto caption = window->screen().find(label->captionedBy);
        if (caption && *caption < labels_.size()) labels_[i].label->setCaptionedBy(labels_[*caption].label);
    };
    // A second pass, since a caption label may come later in the layout than the label it
    // captions. If the name found belongs to another kind of control, the pointer passed on is
    // null.
    for (std::size_t i = 0; i < layout.size(); ++i)
        std::visit(Overload{[&](const Label* label) { captions(label, i); },
                            [](OneOf<Shape, CommandButton, OptionButton, Frame, Timer> auto*) {}},
                   layout[i].ptr);
}

ScreenWindow* ScreenAccessible::screenWindow() const { return static_cast<ScreenWindow*>(widget()); }

ScreenAccessible::Told ScreenAccessible::now(const PaintedLabel& label) const
{
    const Label* m = label.model();
    return {label.readable(), m ? m->Caption : std::string()};
}

// Takes the controls whose container matches, in order. With a frame at 0, a readable label in it
// at 1 and a button on the window at 2, container -1 gives 0 and 2, container 0 gives 1.
// Unreadable labels are left out, so a child's position can shift between calls.
QList<QAccessibleInterface*> ScreenAccessible::childrenOf(int container, QWidget* containerWidget) const
{
    QList<QAccessibleInterface*> out;
    ScreenWindow* window = screenWindow();
    // Must come before screen() is used: a detached window has let go of its screen.
    if (!window || !window->attached()) return out;
    const auto controls = window->screen().controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlRef& c = controls[i];
        if (c.container != container) continue;
        const auto painted = [&](Label*) {
            if (i < labels_.size() && labels_[i].label && labels_[i].label->readable())
                out << QAccessible::queryAccessibleInterface(labels_[i].label.data());
        };
        const auto widget = [&](OneOf<CommandButton, OptionButton, Frame> auto*) {
            // Matched by object name among direct children, so a control is found only on the
            // container asked about.
            if (auto* w = containerWidget->findChild<QWidget*>(qs(c.name), Qt::FindDirectChildrenOnly))
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w)) out << iface;
        };
        // Shapes are the picture, not text; timers are not seen.
        std::visit(Overload{painted, widget, [](OneOf<Shape, Timer> auto*) {}}, c.ptr);
    }
    return out;
}

int ScreenAccessible::childCount() const { return int(childrenOf(-1, widget()).size()); }

QAccessibleInterface* ScreenAccessible::child(int index) const
{
    const auto list = childrenOf(-1, widget());
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

int ScreenAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return indexIn(childrenOf(-1, widget()), child);
}

void ScreenAccessible::follow()
{
    for (Watched& w : labels_) {
        PaintedLabel* label = w.label;
        if (!label) continue;
        Told seen = now(*label);
        Told& last = w.told;
        if (seen.readable != last.readable) {
            QAccessibleEvent event(label, seen.readable ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&event);
        }
        // The label's own caption decides, though the news speaks its full name: a change of the
        // caption label alone is no news here.
        if (w.news && seen.readable && seen.caption != last.caption) {
            QAccessibleEvent event(label, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
            // Orca speaks name changes of the focused object alone, and of
            // no label at all: the news is spoken wherever the focus is.
            w.news->tell(label->name());
        }
        // Recorded even when nothing was spoken. A caption going from 5 to 4 while hidden is
        // stored as 4, so showing the label later sends ObjectCreated but no news.
        last = std::move(seen);
    }
}

FrameAccessible::FrameAccessible(QWidget* frame) : QAccessibleWidget(frame, QAccessible::Grouping) {}

QList<QAccessibleInterface*> FrameAccessible::children() const
{
    auto* window = qobject_cast<ScreenWindow*>(widget()->window());
    ScreenAccessible* screen = window ? screenInterface(window) : nullptr;
    if (!screen) return {};
    // The object name leads back to the frame's control index, the number its children carry as
    // their container.
    const auto index = window->screen().find(widget()->objectName().toStdString());
    if (!index) return {};
    return screen->childrenOf(int(*index), widget());
}

int FrameAccessible::childCount() const { return int(children().size()); }

QAccessibleInterface* FrameAccessible::child(int index) const
{
    const auto list = children();
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

int FrameAccessible::indexOfChild(const QAccessibleInterface* child) const { return indexIn(children(), child); }

} // namespace rollumo
