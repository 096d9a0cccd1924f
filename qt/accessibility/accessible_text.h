// Read-only text as assistive technology reads it: the whole text, no
// selection, no caret. The painted labels have it, and so does the warning
// box's message (a QLabel, which Qt would expose by name only).
#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace rollumo {

class ReadOnlyText : public QAccessibleTextInterface {
public:
    virtual QString wholeText() const = 0;

    void selection(int, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override;
};

// A QLabel that shows text: static text named by it, with the text.
class TextLabelAccessible final : public QAccessibleWidget, public ReadOnlyText {
public:
    explicit TextLabelAccessible(QLabel* label);

    QString text(QAccessible::Text t) const override;
    using ReadOnlyText::text;
    void* interface_cast(QAccessible::InterfaceType t) override;
    QString wholeText() const override;
};

} // namespace rollumo
