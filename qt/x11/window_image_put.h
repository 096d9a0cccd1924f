// A window's pixels put straight from rows of 32-bit pixels in the client
// (PutImage, a band of a rectangle at a time), with no pixmap on the
// server and no copy from one: what an X client that draws its own frames
// does, at the cost of the pixels alone. The caller draws each band into
// rows the put keeps, packed as the request wants them, so that a frame
// touches no more memory than its own pixels and allocates nothing. Only
// for a window whose depth takes RGB32 pixels as they are (24 or 32 bits of
// 8-bit red, green and blue, in the byte order of this machine); for any
// other, or without X11, none.
#pragma once

#include <QRect>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QImage;
class QSize;
class QWindow;

namespace rollumo {

class WindowImagePut {
public:
    // For `window`'s native window on Qt's X connection, or null.
    static std::unique_ptr<WindowImagePut> forWindow(QWindow& window);
    ~WindowImagePut();
    WindowImagePut(const WindowImagePut&) = delete;
    WindowImagePut& operator=(const WindowImagePut&) = delete;

    // A rectangle goes in bands of this many rows (at least one), each of
    // them one request.
    int bandRows(int width) const;
    // Rows for `band`'s pixels, packed (a row's stride is its width), to
    // draw into before putBand(band); valid until the next call.
    std::uint32_t* rows(const QRect& band);
    // Puts the rows drawn for `band` at its place in the window.
    void putBand(const QRect& band);
    // Sends what was put.
    void flush();

    // The window's pixels as the server holds them, RGB32 (opaque), or
    // null if it holds none (not mapped).
    QImage pixels(const QSize& size) const;

    // The native window it puts to.
    std::uint32_t window() const { return window_; }

private:
    struct Connection;
    WindowImagePut(void* connection, std::uint32_t window, std::uint32_t gc, std::uint8_t depth,
                   std::uint32_t maxBytes);

    void* connection_; // xcb_connection_t
    std::uint32_t window_;
    std::uint32_t gc_;
    std::uint8_t depth_;
    std::uint32_t maxBytes_;          // of pixels in one request
    std::vector<std::uint32_t> rows_; // kept: a frame allocates nothing
};

} // namespace rollumo
