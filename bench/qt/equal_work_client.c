/* The floor the game's frames are measured against: a toolkit-free X
 * client that puts exactly the game's rectangles, frame by frame, from a
 * trace of rollumo_frame_probe --trace: same count, sizes and places, each
 * a flat colour filled into a buffer of the client and sent with PutImage
 * (no shared memory), one flush a frame, each frame at its time on a 64 Hz
 * grid of the monotonic clock. The trace plays over and over.
 *   equal_work_client TRACE [SECONDS]   (default: until killed)
 */
#define _POSIX_C_SOURCE 200809L
#include <xcb/xcb.h>

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct rect {
    int x, y, w, h;
};

/* One line of the trace. Its rectangles are count entries of the shared rects array from index
   first on; an index stays good when grow moves that array, where a pointer would not. */
struct frame {
    long long slot; /* the 64 Hz tick it belongs to */
    int first, count;
};

static void die(const char* what, const char* why)
{
    fprintf(stderr, "equal_work_client: %s: %s\n", what, why);
    exit(1);
}

/* Makes room for an element at index n and returns the array, which may have moved, so callers
   must store the result. Capacity goes 0, 256, 512 and so on, so a long trace costs few
   reallocations. */
static void* grow(void* p, size_t n, size_t* have, size_t size)
{
    if (n < *have) return p;
    *have = *have ? *have * 2 : 256;
    if (*have <= n) *have = n + 1;
    p = realloc(p, *have * size);
    if (!p) die("memory", strerror(errno));
    return p;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: equal_work_client TRACE [SECONDS]\n");
        return 2;
    }
    /* Zero means no limit, and atof also gives zero for text that is not a number. */
    const double seconds = argc > 2 ? atof(argv[2]) : 0;
    FILE* in = fopen(argv[1], "r");
    if (!in) die(argv[1], strerror(errno));
    int width = 0, height = 0;
    if (fscanf(in, "surface %d %d", &width, &height) != 2 || width <= 0 || height <= 0)
        die(argv[1], "no surface line");
    struct rect* rects = NULL;
    struct frame* frames = NULL;
    size_t nrects = 0, nframes = 0, haveRects = 0, haveFrames = 0;
    long long ns;
    int count;
    long long first = -1;
    /* Reading stops at the end of the file or at the first line that does not open with two
       numbers; a frame with fewer rectangles than its count ends the program instead. */
    while (fscanf(in, "%lld %d", &ns, &count) == 2) {
        frames = grow(frames, nframes, &haveFrames, sizeof *frames);
        if (first < 0) first = ns;
        /* Rounds to the nearest tick, half a second's worth of nanoseconds being the half: 23 ms
           after the first frame gives 1.972, so slot 1, and 24 ms gives 2.036, so slot 2. */
        frames[nframes].slot = ((ns - first) * 64 + 500000000LL) / 1000000000LL;
        frames[nframes].first = (int)nrects;
        frames[nframes].count = count;
        for (int i = 0; i < count; ++i) {
            rects = grow(rects, nrects, &haveRects, sizeof *rects);
            struct rect* r = &rects[nrects++];
            if (fscanf(in, "%d %d %d %d", &r->x, &r->y, &r->w, &r->h) != 4) die(argv[1], "a short frame");
        }
        ++nframes;
    }
    fclose(in);
    if (nframes == 0) die(argv[1], "no frames");

    int screenNumber;
    xcb_connection_t* c = xcb_connect(NULL, &screenNumber);
    if (xcb_connection_has_error(c)) die("display", "cannot connect");
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup);
    /* xcb_connect gives only the number of the default screen, so the iterator is stepped that
       many times to reach it. */
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&s);
    xcb_screen_t* screen = s.data;
    xcb_window_t window = xcb_generate_id(c);
    /* The values must stand in the order of their mask bits, back pixel before event mask. */
    const uint32_t values[] = {screen->black_pixel, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, (uint16_t)width, (uint16_t)height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                      values);
    const char title[] = "equal_work_client";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1,
                        title);
    xcb_map_window(c, window);
    xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t noExposures[] = {0};
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, noExposures);
    xcb_flush(c);

    /* Bands of at most this many bytes a request, as the game sends them. */
    const uint32_t maxBytes = (xcb_get_maximum_request_length(c) - 6) * 4;
    /* Room for the whole window, so any band of a rectangle inside it fits. The one buffer can be
       refilled as soon as xcb_put_image returns. */
    uint32_t* pixels = malloc((size_t)width * (size_t)height * 4);
    if (!pixels) die("memory", strerror(errno));
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long start = now.tv_sec * 1000000000LL + now.tv_nsec;
    const long long period = 1000000000LL / 64;
    /* The first slot is 0, so the extra tick keeps a round's first frame off the last frame of the
       round before: with a last slot of 99, round 1 starts at slot 100. */
    const long long lap = frames[nframes - 1].slot + 1;
    uint32_t colour = 0x203040;
    for (long long round = 0;; ++round)
        for (size_t f = 0; f < nframes; ++f) {
            /* Counted from the start and not from the last wake-up, so one late frame does not
               push back the ones after it. */
            const long long due = start + (round * lap + frames[f].slot) * period;
            if (seconds > 0 && due - start > (long long)(seconds * 1e9)) goto done;
            struct timespec t = {(time_t)(due / 1000000000LL), (long)(due % 1000000000LL)};
            /* The deadline is absolute, so a sleep cut short by a signal is simply begun again
               with the same time. A deadline already past returns at once. */
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) == EINTR) {
            }
            /* Events are taken only to empty the queue and free them; an expose does not cause a
               repaint, as the next frames come anyway. */
            xcb_generic_event_t* e;
            while ((e = xcb_poll_for_event(c))) free(e);
            if (xcb_connection_has_error(c)) die("display", "the connection broke");
            for (int i = 0; i < frames[f].count; ++i) {
                const struct rect* r = &rects[frames[f].first + i];
                /* Keeps each band within the pixel buffer and its numbers within the 16-bit fields
                   of the request. */
                if (r->w <= 0 || r->h <= 0 || r->x < 0 || r->y < 0 || r->x + r->w > width || r->y + r->h > height)
                    continue;
                const uint32_t rowBytes = (uint32_t)r->w * 4;
                /* Whole rows per request: a row 1016 pixels wide is 4064 bytes, so 262116 bytes
                   hold 64 rows, and a height of 657 goes out as ten bands of 64 and one of 17. */
                int band = (int)(maxBytes / rowBytes);
                if (band < 1) band = 1;
                /* One step per rectangle, wrapping at 32 bits, so all bands of a rectangle share a
                   colour. */
                colour = colour * 1103515245u + 12345u;
                for (int top = r->y; top < r->y + r->h; top += band) {
                    const int rows = top + band > r->y + r->h ? r->y + r->h - top : band;
                    const size_t n = (size_t)rows * (size_t)r->w;
                    for (size_t k = 0; k < n; ++k) pixels[k] = colour & 0xffffff;
                    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, (uint16_t)r->w, (uint16_t)rows,
                                  (int16_t)r->x, (int16_t)top, 0, screen->root_depth, rowBytes * (uint32_t)rows,
                                  (const uint8_t*)pixels);
                }
            }
            xcb_flush(c);
        }
done:
    free(pixels);
    xcb_disconnect(c);
    return 0;
}
