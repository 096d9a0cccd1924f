/*
 * Answers text queries from wholeText, asked anew at each call so that nothing here goes stale,
 * and gives a QLabel that interface beside its widget one.
 */
#include "qt/accessibility/accessible_text.h"

#include <QLabel>

namespace rollumo {

void ReadOnlyText::selection(int, int* startOffset, int* endOffset) const { *startOffset = *endOffset = 0; }

QString ReadOnlyText::text(int startOffset, int endOffset) const
{
    // An end of -1 is the end of the text.
    const QString all = wholeText();
    // Offsets are clamped: in a text of 5 characters, -2 to 9 becomes 0 to 5, and 3 to -1 gives
    // the last two.
    if (endOffset < 0 || endOffset > all.size()) endOffset = int(all.size());
    if (startOffset < 0) startOffset = 0;
    if (startOffset >= endOffset) return {};
    return all.mid(startOffset, endOffset - startOffset);
}

int ReadOnlyText::characterCount() const { return int(wholeText().size()); }

QString ReadOnlyText::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

TextLabelAccessible::TextLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

QString TextLabelAccessible::wholeText() const { return static_cast<QLabel*>(widget())->text(); }

QString TextLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) return wholeText();
    return QAccessibleWidget::text(t);
}

void* TextLabelAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The text base lies at its own address within the object, so the cast must precede the
    // conversion to void*.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

} // namespace rollumo
