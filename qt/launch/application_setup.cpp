#include "qt/launch/application_setup.h"

#include "qt/accessibility/accessible_screen.h"
#include "qt/launch/small_scale_paint.h"
#include "qt/launch/window_frames.h"
#include "qt/render/font_mapping.h"
#include "qt/windows/game_icon.h"
#include "qt/windows/game_style.h"
#include "qt/x11/key_repeat.h"

#include <QApplication>

namespace rollumo {

void prepareApplication(QApplication& app, std::optional<double> scale)
{
    auto* style = new GameStyle;
    app.setStyle(style);
    app.setPalette(style->standardPalette());
    // Every window shows the game's icon, message boxes too.
    app.setWindowIcon(gameIcon());
    installFontSubstitutions();
    Font defaultFont; // the screens' default: MS Sans Serif, 8.25 pt
    app.setFont(toQFont(defaultFont));
    // Play! unloads the start screen before it shows the play screen; no
    // window is open in between, and the game goes on.
    app.setQuitOnLastWindowClosed(false);
    useDetectableKeyRepeat();
    // Painted labels and the windows' roles, for screen readers.
    installScreenAccessibility();
    // Below a ratio of 1 the widgets are drawn through scaled painters.
    app.installEventFilter(new SmallScalePaint(&app));
    new WindowFrames(app, scale ? std::optional(QString::number(*scale).toStdString()) : std::nullopt);
}

} // namespace rollumo
