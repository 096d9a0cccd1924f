#include "qt/x11/key_repeat.h"

#include <QGuiApplication>

#include <cstdlib>

#include <xcb/xcb.h>
// The XKB header names a member `explicit`; it is renamed here only.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

namespace rollumo {
namespace {

xcb_connection_t* xkbConnection()
{
    // The offscreen platform answers as X11 too, with no connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    return xkb && xkb->present ? connection : nullptr;
}

// Sets the flag when `change` holds it, and answers whether it is set.
bool perClientRepeatFlag(xcb_connection_t* connection, uint32_t change)
{
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_generic_error_t* error = nullptr;
    xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, change, change, 0, 0, 0), &error);
    const bool set = reply && (reply->value & flag);
    std::free(reply);
    std::free(error);
    return set;
}

} // namespace

void useDetectableKeyRepeat()
{
    // Qt has already asked for XKB on its connection.
    if (xcb_connection_t* connection = xkbConnection())
        perClientRepeatFlag(connection, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT);
}

bool hasDetectableKeyRepeat()
{
    xcb_connection_t* connection = xkbConnection();
    return connection && perClientRepeatFlag(connection, 0);
}

} // namespace rollumo
