#include "qt/face_button.h"

#include <QKeyEvent>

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

} // namespace rollumo
