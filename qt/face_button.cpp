#include "qt/face_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace rollumo {

FaceButton::FaceButton(QWidget* parent) : QPushButton(parent)
{
    // No button is the default one; Enter acts on the focused button only.
    setAutoDefault(false);
    setDefault(false);
}

void FaceButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        animateClick();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void FaceButton::paintEvent(QPaintEvent* /*event*/)
{
    // A style would tint the face; the game wants its own colour, so the
    // bevel is drawn here around a flat face.
    static const QColor highlight(0xFF, 0xFF, 0xFF), shadow(0x80, 0x80, 0x80), edge(0, 0, 0);
    QPainter p(this);
    const QRect r = rect();
    const int right = r.right(), bottom = r.bottom();
    const bool sunk = isDown();
    p.fillRect(r, palette().color(QPalette::Button));
    if (sunk) {
        p.setPen(edge);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(shadow);
        p.drawRect(r.adjusted(1, 1, -2, -2));
    } else {
        p.setPen(highlight);
        p.drawLine(0, 0, right - 1, 0);
        p.drawLine(0, 0, 0, bottom - 1);
        p.setPen(edge);
        p.drawLine(0, bottom, right, bottom);
        p.drawLine(right, 0, right, bottom);
        p.setPen(shadow);
        p.drawLine(1, bottom - 1, right - 1, bottom - 1);
        p.drawLine(right - 1, 1, right - 1, bottom - 1);
    }

    QRect textRect = r.adjusted(3, 3, -3, -3);
    if (sunk) textRect.translate(1, 1);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.setFont(font());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());

    if (hasFocus()) {
        // A dotted ring in the caption's colour shows on any face colour.
        p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        p.drawRect(r.adjusted(4, 4, -5, -5));
    }
}

} // namespace rollumo
