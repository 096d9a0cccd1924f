#include "qt/replay/window_pictures.h"

#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/windows/screen_window.h"

#include <QImageWriter>
#include <QPixmap>

namespace rollumo {

bool writeWindowPictures(QtHost& host, Program& program, const std::string& prefix, std::string& why)
{
    // Every window as the model is now, whatever paint is still pending.
    host.repaint();
    for (Screen* screen : program.screens()) {
        ScreenWindow* w = screen->shown() ? host.window(*screen) : nullptr;
        if (!w) continue;
        const std::string path = prefix + "-" + std::string(screen->name()) + ".png";
        QImageWriter writer(QString::fromLocal8Bit(path.c_str()), "png");
        if (!writer.write(w->grab().toImage())) {
            why = "cannot write " + path + ": " + writer.errorString().toStdString();
            return false;
        }
    }
    return true;
}

} // namespace rollumo
