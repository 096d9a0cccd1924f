#include "qt/x11/window_image_put.h"

#include <QGuiApplication>
#include <QImage>
#include <QSize>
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

int WindowImagePut::bandRows(int width) const
{
    // A band small enough to stay in the processor's cache between its
    // drawing and its sending, and within a request.
    constexpr std::uint32_t kBandBytes = 256 << 10;
    const auto rowBytes = static_cast<std::uint32_t>(std::max(1, width)) * 4;
    return static_cast<int>(std::max<std::uint32_t>(1, std::min(maxBytes_, kBandBytes) / rowBytes));
}

std::uint32_t* WindowImagePut::rows(const QRect& band)
{
    const std::size_t n = std::size_t(band.width()) * std::size_t(band.height());
    if (rows_.size() < n) rows_.resize(n);
    return rows_.data();
}

void WindowImagePut::putBand(const QRect& band)
{
    auto* c = static_cast<xcb_connection_t*>(connection_);
    const auto rowBytes = static_cast<std::uint32_t>(band.width()) * 4;
    // xcb has copied or written the rows by the time it returns.
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<std::uint16_t>(band.width()),
                  static_cast<std::uint16_t>(band.height()), static_cast<std::int16_t>(band.left()),
                  static_cast<std::int16_t>(band.top()), 0, depth_,
                  rowBytes * static_cast<std::uint32_t>(band.height()),
                  reinterpret_cast<const std::uint8_t*>(rows_.data()));
}

void WindowImagePut::flush() { xcb_flush(static_cast<xcb_connection_t*>(connection_)); }

QImage WindowImagePut::pixels(const QSize& size) const
{
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (size.isEmpty()) return {};
    xcb_generic_error_t* error = nullptr; // taken here, not reported by Qt
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c,
                                                       xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0,
                                                                     static_cast<std::uint16_t>(size.width()),
                                                                     static_cast<std::uint16_t>(size.height()), ~0u),
                                                       &error);
    std::free(error);
    if (!reply) return {};
    QImage image;
    if (xcb_get_image_data_length(reply) == size.width() * size.height() * 4) {
        image = QImage(size, QImage::Format_RGB32);
        const std::uint8_t* data = xcb_get_image_data(reply);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            const auto* from = reinterpret_cast<const std::uint32_t*>(data) +
                               std::size_t(y) * std::size_t(size.width());
            // A depth of 24 leaves the top byte undefined.
            for (int x = 0; x < size.width(); ++x) line[x] = from[x] | 0xff000000u;
        }
    }
    std::free(reply);
    return image;
}

} // namespace rollumo
