#include "qt/application_setup.h"

#include "qt/font_mapping.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace rollumo {

void prepareApplication(QApplication& app)
{
    if (QStyle* fusion = QStyleFactory::create("Fusion")) {
        app.setStyle(fusion);
        app.setPalette(fusion->standardPalette());
    }
    installFontSubstitutions();
    Font defaultFont;   // the screens' default: MS Sans Serif, 8.25 pt
    app.setFont(toQFont(defaultFont));
    // Play! unloads the start screen before it shows the play screen; no
    // window is open in between, and the game goes on.
    app.setQuitOnLastWindowClosed(false);
}

} // namespace rollumo
