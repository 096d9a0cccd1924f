#include "qt/replay/demo_controls.h"

#include "program/program.h"
#include "qt/replay/replay.h"
#include "qt/windows/screen_window.h"

#include <QApplication>
#include <QKeyEvent>

namespace rollumo {

namespace {

QString screenCaption(const ScreenWindow& w)
{
    const auto& caption = w.screen().look().caption;
    return QString::fromUtf8(caption.data(), qsizetype(caption.size()));
}

} // namespace

QString DemoControls::captionOf(const QString& screenCaption)
{
    return screenCaption + QStringLiteral(" - demo, Escape to leave");
}

DemoControls::DemoControls(Program& program, Replay& demo) : program_(program), demo_(demo)
{
    qApp->installEventFilter(this);
    demo_.onPlayerTakesOver([this] {
        qApp->removeEventFilter(this);
        captionsAsScreens();
    });
}

DemoControls::~DemoControls()
{
    qApp->removeEventFilter(this);
    demo_.onPlayerTakesOver({});
}

bool DemoControls::eventFilter(QObject* watched, QEvent* event)
{
    // A window takes the demo's caption as it shows.
    if (event->type() == QEvent::Show)
        if (auto* w = qobject_cast<ScreenWindow*>(watched); w && w->isWindow())
            w->setWindowTitle(captionOf(screenCaption(*w)));
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Not while a box holds the program: its handler is still running.
        if (key->key() == Qt::Key_Escape && !QApplication::activeModalWidget()) {
            if (!key->isAutoRepeat()) leave();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DemoControls::leave()
{
    // The script stops first, so that nothing of it runs on the new start
    // screen.
    demo_.stop();
    program_.backToStart();
}

void DemoControls::captionsAsScreens()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<ScreenWindow*>(top)) w->setWindowTitle(screenCaption(*w));
}

} // namespace rollumo
