/*
 * Writes a window's Motif hints and reads the X screen's size over Qt's own XCB connection;
 * without a connection both return early.
 */
#include "qt/x11/frame_hints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace rollumo {

namespace {

xcb_connection_t* connection()
{
    // The offscreen platform answers as X11 too, with no connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The Motif window manager hints, as window managers still read them.
enum : uint32_t {
    kHintsFunctions = 1u << 0,
    kHintsDecorations = 1u << 1,
    kFuncMove = 1u << 2,
    kFuncMinimize = 1u << 3,
    kFuncClose = 1u << 5,
    kDecorBorder = 1u << 1,
    kDecorTitle = 1u << 3,
    kDecorMenu = 1u << 4,
    kDecorMinimize = 1u << 5,
};

} // namespace

void askFixedFrame(QWidget& window, bool minimizable)
{
    xcb_connection_t* c = connection();
    if (!c || !window.isWindow()) return;
    const char name[] = "_MOTIF_WM_HINTS";
    // The 0 lets the server create the atom if no client has named it yet. The reply is allocated
    // by XCB and freed below.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    if (!atom) return;
    // 4 + 32 = 36 for functions and 2 + 8 + 16 = 26 for decorations; a minimizable window gets 44
    // and 58.
    uint32_t functions = kFuncMove | kFuncClose, decorations = kDecorBorder | kDecorTitle | kDecorMenu;
    if (minimizable) {
        functions |= kFuncMinimize;
        decorations |= kDecorMinimize;
    }
    // The first word, 1 + 2 = 3, says that only the functions and decorations words count.
    const std::array<uint32_t, 5> hints{kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
    // winId() creates the native window if there is none yet, so the property can be set before
    // mapping.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom->atom, atom->atom, 32,
                        hints.size(), hints.data());
    std::free(atom);
    // XCB buffers requests; the flush sends this one now.
    xcb_flush(c);
}

std::optional<QSize> xScreenPixels()
{
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    if (!it.rem) return std::nullopt;
    return QSize(it.data->width_in_pixels, it.data->height_in_pixels);
}

} // namespace rollumo
