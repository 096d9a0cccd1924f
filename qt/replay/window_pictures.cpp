#include "qt/replay/window_pictures.h"

#include "program/program.h"
#include "qt/host/qt_host.h"
#include "qt/windows/screen_window.h"
#include "script/value_text.h"
#include "shell/whole_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QPixmap>

namespace rollumo {

Result<void> writeWindowPictures(QtHost& host, Program& program, const std::string& prefix)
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
        const auto cannot = [&](const std::string& reason) {
            return failure("cannot write " + escapedForTerminal(path) + ": " + reason);
        };
        // Encoded in memory (a window's picture is small), then written
        // whole: a full disk leaves no half picture. The path keeps its
        // bytes, whatever their encoding.
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QImageWriter writer(&png, "png");
        if (!writer.write(w->grab().toImage())) return cannot(writer.errorString().toStdString());
        const QByteArray& bytes = png.data();
        const auto written = writeWholeFile(path, {bytes.constData(), static_cast<std::size_t>(bytes.size())});
        if (!written) return cannot(written.why());
    }
    return {};
}

} // namespace rollumo
