#include "qt/launch/x_transport.h"

#include <QByteArray>
#include <QtGlobal>

namespace rollumo {

void chooseXTransport()
{
    // A frame of the play window is a few small dirty rectangles. Sent over
    // the X connection (PutImage) they cost less than through MIT-SHM,
    // where every paint over the last frame's rectangles first waits a
    // round trip for the server to have read the shared segment. Measured
    // with bench/qt/cpu_side.sh (60 s of play on Easy at 1x, the game and
    // its X server together): 2.83 % of a core through MIT-SHM, 2.42 %
    // over the connection. A player who sets the variable keeps it.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

} // namespace rollumo
