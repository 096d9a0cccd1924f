#include "qt/application_setup.h"

#include "qt/font_mapping.h"
#include "qt/game_icon.h"
#include "qt/game_style.h"
#include "qt/key_repeat.h"

#include <QApplication>

namespace rollumo {

void prepareApplication(QApplication& app)
{
    auto* style = new GameStyle;
    app.setStyle(style);
    app.setPalette(style->standardPalette());
    // Every window shows the game's icon, message boxes too.
    app.setWindowIcon(gameIcon());
    installFontSubstitutions();
    Font defaultFont;   // the screens' default: MS Sans Serif, 8.25 pt
    app.setFont(toQFont(defaultFont));
    // Play! unloads the start screen before it shows the play screen; no
    // window is open in between, and the game goes on.
    app.setQuitOnLastWindowClosed(false);
    useDetectableKeyRepeat();
}

} // namespace rollumo
