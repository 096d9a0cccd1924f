// A command button whose face is painted flat in its back colour (the
// palette's Button colour) with a raised bevel, sunk while pressed. Space
// clicks it, as on every push button; Enter too while it has the focus.
#pragma once

#include <QPushButton>

namespace rollumo {

class FaceButton final : public QPushButton {
    Q_OBJECT
public:
    explicit FaceButton(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool enterHeld_ = false;
};

} // namespace rollumo
