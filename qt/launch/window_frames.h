// Every top-level window, as it is about to be shown: a fixed-size one
// asks the window manager for no resize and no maximise; and when the
// player asked for --scale, the first window too large for the screen
// says so once on standard error (the game goes on as asked, each such
// window at the top-left corner of the screen's free area:
// qt/windows/window_placement).
#pragma once

#include <QObject>

#include <optional>
#include <string>

class QApplication;

namespace rollumo {

class WindowFrames final : public QObject {
public:
    // `scaleText` is the --scale factor as the message shows it, if given.
    WindowFrames(QApplication& app, std::optional<std::string> scaleText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<std::string> scaleText_;
    bool told_ = false;
};

} // namespace rollumo
