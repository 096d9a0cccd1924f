// A window's pixels put straight from a 32-bit image in the client
// (PutImage, a rectangle at a time), with no pixmap on the server and no
// copy from one: what an X client that draws its own frames does, at the
// cost of the pixels alone. Only for a window whose depth takes the image's
// pixels as they are (24 or 32 bits of 8-bit red, green and blue, in the
// byte order of this machine); for any other, or without X11, none.
#pragma once

#include <QRect>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QImage;
class QWindow;

namespace rollumo {

class WindowImagePut {
public:
    // For `window`'s native window on Qt's X connection, or null.
    static std::unique_ptr<WindowImagePut> forWindow(QWindow& window);
    ~WindowImagePut();
    WindowImagePut(const WindowImagePut&) = delete;
    WindowImagePut& operator=(const WindowImagePut&) = delete;

    // Puts the rectangles (the image's pixels, the window's place) and
    // sends them at once. A rectangle wider than a row of its own is copied
    // into rows first; one too large for a request goes in bands.
    void put(const QImage& image, std::span<const QRect> rects);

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
