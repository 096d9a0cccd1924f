#include "qt/windows/face_button.h"

#include "qt/render/pixel_lines.h"
#include "qt/windows/focus_ring.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

namespace rollumo {

FaceButton::FaceButton(QWidget* parent) : QPushButton(parent)
{
    // No button is the default one; Enter acts on the focused button only.
    setAutoDefault(false);
    setDefault(false);
}

namespace {
bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }
} // namespace

void FaceButton::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        // A held Enter clicks once; its repeats may come as plain presses.
        if (!enterHeld_ && !event->isAutoRepeat()) animateClick();
        enterHeld_ = true;
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void FaceButton::keyReleaseEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        if (!event->isAutoRepeat()) enterHeld_ = false;
        event->accept();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void FaceButton::focusOutEvent(QFocusEvent* event)
{
    // The release may go to another window.
    enterHeld_ = false;
    QPushButton::focusOutEvent(event);
}

void FaceButton::paintEvent(QPaintEvent* event)
{
    // A style would tint the face; the game wants its own colour, so the
    // bevel is drawn here around a flat face, in lines of whole logical
    // pixels that scale as whole lines.
    static const QColor highlight(0xFF, 0xFF, 0xFF), shadow(0x80, 0x80, 0x80), edge(0, 0, 0);
    QPainter p(this);
    const QRect r = rect();
    const int w = r.width(), h = r.height();
    const bool sunk = isDown();
    const QColor face = palette().color(QPalette::Button);
    p.fillRect(r, face);
    if (sunk) {
        fillOutline(p, r, edge);
        fillOutline(p, r.adjusted(1, 1, -1, -1), shadow);
    } else {
        fillRow(p, 0, 0, w - 1, highlight);
        fillColumn(p, 0, 0, h - 1, highlight);
        fillRow(p, 0, h - 1, w, edge);
        fillColumn(p, w - 1, 0, h, edge);
        fillRow(p, 1, h - 2, w - 2, shadow);
        fillColumn(p, w - 2, 1, h - 2, shadow);
    }

    QRect textRect = r.adjusted(3, 3, -3, -3);
    if (sunk) textRect.translate(1, 1);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.setFont(font());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());

    if (hasFocus()) paintFocusRing(p, r.adjusted(4, 4, -4, -4), face, event->rect());
}

} // namespace rollumo
