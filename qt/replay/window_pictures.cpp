#include "qt/replay/window_pictures.h"

#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/windows/screen_window.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QPixmap>

namespace rollumo {

bool writeWindowPictures(QtHost& host, Program& program, const std::string& prefix, std::string& why)
{
    // Every window as the model is now and as the window system has it:
    // a window shown in the script's last moments is activated first, and
    // shows its focus, whatever paint is still pending.
    QCoreApplication::processEvents();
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
