// Another X client may destroy a window of the game outright (xdotool
// windowclose, a compositor that crashes). Qt takes no note of it: a screen
// would stay loaded with nothing on the display, a message box would never
// return. The watch reads the window system's notice and names the
// top-level widget whose window is gone.
#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>

class QWidget;

namespace rollumo {

class DestroyedWindowWatch final : public QAbstractNativeEventFilter {
public:
    // Installs itself on the application for as long as it lives.
    explicit DestroyedWindowWatch(std::function<void(QWidget&)> onDestroyed);
    ~DestroyedWindowWatch() override;
    DestroyedWindowWatch(const DestroyedWindowWatch&) = delete;
    DestroyedWindowWatch& operator=(const DestroyedWindowWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(QWidget&)> onDestroyed_;
};

} // namespace rollumo
