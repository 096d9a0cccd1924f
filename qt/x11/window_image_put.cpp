#include "qt/x11/window_image_put.h"

#include <QGuiApplication>
#include <QImage>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace rollumo {

namespace {

xcb_connection_t* qtConnection()
{
    // The offscreen platform answers as X11 too, with no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Whether the server takes a 32-bit RGB32 pixel at `depth` as it is: 32
// bits a pixel, rows padded to 32 bits, this machine's byte order, and a
// TrueColor visual of 8-bit channels where an RGB32 pixel has them.
bool takesRgb32(xcb_connection_t* c, std::uint8_t depth, xcb_visualid_t visual)
{
    if (depth != 24 && depth != 32) return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool little = std::endian::native == std::endian::little;
    if (setup->image_byte_order != (little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST)) return false;
    bool format = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == depth) format = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!format) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                           v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    return false;
}

} // namespace

std::unique_ptr<WindowImagePut> WindowImagePut::forWindow(QWindow& window)
{
    xcb_connection_t* c = qtConnection();
    if (!c) return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id),
                                                                                    nullptr);
    const bool fits = geometry && attributes && takesRgb32(c, geometry->depth, attributes->visual);
    const std::uint8_t depth = geometry ? geometry->depth : 0;
    std::free(geometry);
    std::free(attributes);
    if (!fits) return nullptr;
    const xcb_gcontext_t gc = xcb_generate_id(c);
    // No GraphicsExpose or NoExpose events: a put never needs them.
    const std::uint32_t values[] = {0};
    xcb_create_gc(c, gc, id, XCB_GC_GRAPHICS_EXPOSURES, values);
    // The longest request, in 4-byte units, less PutImage's own 24 bytes.
    const std::uint32_t longest = xcb_get_maximum_request_length(c);
    const std::uint32_t maxBytes = longest > 64 ? (longest - 6) * 4 : 0;
    if (maxBytes == 0) return nullptr;
    return std::unique_ptr<WindowImagePut>(new WindowImagePut(c, id, gc, depth, maxBytes));
}

WindowImagePut::WindowImagePut(void* connection, std::uint32_t window, std::uint32_t gc, std::uint8_t depth,
                               std::uint32_t maxBytes)
    : connection_(connection), window_(window), gc_(gc), depth_(depth), maxBytes_(maxBytes)
{
}

WindowImagePut::~WindowImagePut()
{
    auto* c = static_cast<xcb_connection_t*>(connection_);
    xcb_free_gc(c, gc_);
    xcb_flush(c);
}

void WindowImagePut::put(const QImage& image, std::span<const QRect> rects)
{
    auto* c = static_cast<xcb_connection_t*>(connection_);
    const QRect all = image.rect();
    for (const QRect& asked : rects) {
        const QRect r = asked & all;
        if (r.isEmpty()) continue;
        const auto rowBytes = static_cast<std::uint32_t>(r.width()) * 4;
        const int band = static_cast<int>(std::max<std::uint32_t>(1, maxBytes_ / rowBytes));
        // Whole rows of the image are already as the request wants them.
        const bool wholeRows = r.width() == image.width() && image.bytesPerLine() == qsizetype(rowBytes);
        for (int top = r.top(); top <= r.bottom(); top += band) {
            const int rows = std::min(band, r.bottom() + 1 - top);
            const std::uint8_t* data = image.constScanLine(top) + std::size_t(r.left()) * 4;
            if (!wholeRows) {
                rows_.resize(std::max(rows_.size(), std::size_t(rows) * std::size_t(r.width())));
                for (int y = 0; y < rows; ++y)
                    std::memcpy(rows_.data() + std::size_t(y) * std::size_t(r.width()),
                                image.constScanLine(top + y) + std::size_t(r.left()) * 4, rowBytes);
                data = reinterpret_cast<const std::uint8_t*>(rows_.data());
            }
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(r.width()),
                          static_cast<std::uint16_t>(rows), static_cast<std::int16_t>(r.left()),
                          static_cast<std::int16_t>(top), 0, depth_, rowBytes * static_cast<std::uint32_t>(rows), data);
        }
    }
    xcb_flush(c);
}

} // namespace rollumo
