// A painted label as assistive technology sees it: static text whose name
// and text are the label's caption as the model holds it now. A label has
// no widget, so a small QObject stands in for it; it is a child of the
// screen's window and goes with it, and its interface with it.
#pragma once

#include "qt/accessibility/accessible_text.h"
#include "qt/windows/screen_window.h"

#include <QAccessibleObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstddef>

namespace rollumo {

struct Label;

class PaintedLabel final : public QObject {
    Q_OBJECT
public:
    // The label at `controlIndex` of the window's screen, drawn on the
    // window or, when `frame` names one, on that frame.
    PaintedLabel(ScreenWindow& window, std::size_t controlIndex, QString frame);

    std::size_t controlIndex() const { return index_; }
    // Looked up when asked: the frame's widget may come after the label
    // (Qt 6.8 makes the window's interface before its children).
    QWidget* container() const;
    ScreenWindow* screenWindow() const { return window_; }
    // The label while its screen is loaded, else null.
    const Label* model() const;
    // A sighted player reads it: shown, with a caption.
    bool readable() const;

    // The label that says what this one's value is, as the layout names it.
    void setCaptionedBy(PaintedLabel* caption);
    PaintedLabel* captionedBy() const { return captionedBy_; }
    PaintedLabel* captionFor() const { return captionFor_; }
    // What it is called: its caption, after its caption label's when it
    // has one ("Lives: 5"), since the value alone says nothing.
    QString name() const;

private:
    QPointer<ScreenWindow> window_;
    std::size_t index_;
    QString frame_;
    QPointer<PaintedLabel> captionedBy_;
    QPointer<PaintedLabel> captionFor_;
};

// What a screen reader speaks when an announced label changes, the focus
// where it may be: a notification, shown anew at each change, named by the
// label's new name. One a label, so that a change that comes before the
// last was spoken replaces only its own label's news.
class LabelNews final : public QObject {
    Q_OBJECT
public:
    explicit LabelNews(QObject* parent) : QObject(parent) {}
    const QString& message() const { return message_; }
    void tell(const QString& message);

private:
    QString message_;
};

class LabelNewsAccessible final : public QAccessibleObject {
public:
    explicit LabelNewsAccessible(LabelNews* news) : QAccessibleObject(news) {}

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;
};

class PaintedLabelAccessible final : public QAccessibleObject, public ReadOnlyText {
public:
    explicit PaintedLabelAccessible(PaintedLabel* label);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    using ReadOnlyText::text;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;
    QRect rect() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    // Labelled by its caption label, and label for its value.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;
    // The caption, while the label is there.
    QString wholeText() const override;

private:
    PaintedLabel* label() const;
};

} // namespace rollumo
