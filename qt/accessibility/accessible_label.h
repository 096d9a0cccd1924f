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

#include <cstddef>

namespace rollumo {

struct Label;

class PaintedLabel final : public QObject {
    Q_OBJECT
public:
    // The label at `controlIndex` of the window's screen, drawn on
    // `container` (the window, or the frame that holds it).
    PaintedLabel(ScreenWindow& window, std::size_t controlIndex, QWidget* container);

    std::size_t controlIndex() const { return index_; }
    QWidget* container() const { return container_; }
    ScreenWindow* screenWindow() const { return window_; }
    // The label while its screen is loaded, else null.
    const Label* model() const;
    // A sighted player reads it: shown, with a caption.
    bool readable() const;

private:
    QPointer<ScreenWindow> window_;
    std::size_t index_;
    QPointer<QWidget> container_;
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
    void* interface_cast(QAccessible::InterfaceType t) override;
    // The caption, while the label is there.
    QString wholeText() const override;

private:
    PaintedLabel* label() const;
};

} // namespace rollumo
