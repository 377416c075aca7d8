#include "platform/x11/WindowPixels.h"

#include "platform/x11/X11.h"

#include <QAbstractEventDispatcher>
#include <QBitmap>
#include <QFile>
#include <QGuiApplication>
#include <QTransform>
#include <QtEndian>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace kb::x11 {

namespace {

std::uint64_t putRequests = 0;  // sent so far

const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id, std::uint8_t& depth) {
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == id) {
                    depth = d.data->depth;
                    return v.data;
                }
    return nullptr;
}

// One graphics context for 32-bit windows of the connection (a put needs one; any will do).
xcb_gcontext_t contextFor(xcb_connection_t* c, xcb_window_t window) {
    static xcb_connection_t* madeFor = nullptr;
    static xcb_gcontext_t gc = XCB_NONE;
    if (madeFor != c) {
        gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, window, 0, nullptr);
        madeFor = c;
    }
    return gc;
}

// Rows `r` of `image` one after another at `to` (what a put request carries).
void packRows(std::uint8_t* to, const QImage& image, const QRect& r) {
    const size_t rowBytes = size_t(r.width()) * 4;
    for (int i = 0; i < r.height(); ++i)
        std::memcpy(to + rowBytes * size_t(i), image.constScanLine(r.top() + i) + size_t(r.left()) * 4, rowBytes);
}

// A ring of memory shared with the X server: a small put is copied into it and the server reads
// it from there, so its pixels never cross the connection and a tick's puts for every window leave
// in one write. Bytes are used again only once the server has read them: a fence (a request with a
// reply) follows what was put once the writer has filled three quarters of the ring since the last
// fence, and the bytes before a fence are free again once its reply has come, long before the
// writer has filled the last quarter. A fence's reply wakes the connection's reader thread, so
// fences come only as often as the ring must be used again, never with every frame: a desktop of
// frost rims puts about one and a half megabytes a second, two fences a second. Without room the
// server is done with, the caller sends through the connection.
//
// Made only for a desktop that puts many pixels a second (a frost rim turning on every widget):
// for the rest, the ring's memory and the fences' replies would cost more than the copies saved.
class SharedRing {
public:
    static constexpr size_t size = 1024 * 1024;
    static constexpr size_t fenceEvery = size / 4 * 3;
    static constexpr std::chrono::seconds span{2};
    static inline size_t threshold = 2 * 1024 * 1024;  // bytes of small puts within `span`

    // The ring of `c` if it was made.
    static SharedRing* of(xcb_connection_t* c) { return state().madeFor == c ? state().ring.get() : nullptr; }

    // Counts a put of `bytes`; the ring of `c` once the small puts within the span reached the
    // threshold (nullptr before, and where the server cannot read our memory: no MIT-SHM 1.2, or a
    // connection that is not a local socket, over which no memory can be passed).
    static SharedRing* counting(xcb_connection_t* c, size_t bytes) {
        State& st = state();
        if (st.madeFor == c) return st.ring.get();
        if (st.countedFor != c) {
            st = State{};
            st.countedFor = c;
        }
        if (bytes > size / 4) return nullptr;
        const auto now = std::chrono::steady_clock::now();
        if (now - st.since > span) {
            st.since = now;
            st.bytes = 0;
        }
        st.bytes += bytes;
        if (st.bytes < threshold) return nullptr;
        st.madeFor = c;
        st.ring = make(c);
        return st.ring.get();
    }

    // Queues rows `r` of `image` for `drawable` at `target`; false, with nothing queued, when the
    // rows do not fit in what the server has read.
    bool put(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc, const QImage& image, const QRect& r, QPoint target) {
        const size_t bytes = size_t(r.width()) * size_t(r.height()) * 4;
        if (bytes > size / 4) return false;
        retire(c);
        std::uint64_t at = head_;
        if (at % size + bytes > size) at += size - at % size;  // the rows lie in one piece
        if (at + bytes > read_ + size) return false;
        packRows(base_ + at % size, image, r);
        xcb_shm_put_image(c, drawable, gc, std::uint16_t(r.width()), std::uint16_t(r.height()), 0, 0,
                          std::uint16_t(r.width()), std::uint16_t(r.height()), std::int16_t(target.x()),
                          std::int16_t(target.y()), 32, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, std::uint32_t(at % size));
        ++putRequests;
        head_ = at + bytes;
        return true;
    }

    // Before a flush: a fence after what was put since the last one, once that is enough.
    void fence(xcb_connection_t* c) {
        if (head_ - fenced_ < fenceEvery) return;
        fences_.push_back({xcb_get_input_focus(c).sequence, head_});
        fenced_ = head_;
    }

    ~SharedRing() { munmap(base_, size); }

private:
    struct State {
        xcb_connection_t* countedFor = nullptr;
        xcb_connection_t* madeFor = nullptr;  // made (or found impossible) for this connection
        std::unique_ptr<SharedRing> ring;
        std::chrono::steady_clock::time_point since{};
        size_t bytes = 0;
    };
    static State& state() {
        static State st;
        return st;
    }

    struct Fence {
        unsigned int sequence;
        std::uint64_t end;  // the server has read everything before this once the fence's reply came
    };

    static std::unique_ptr<SharedRing> make(xcb_connection_t* c) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            address.ss_family != AF_UNIX)
            return nullptr;
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        if (!shm || !shm->present) return nullptr;
        Reply<xcb_shm_query_version_reply_t> version(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
        if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 2)) return nullptr;
        const int fd = memfd_create("kestrelboard-pixels", MFD_CLOEXEC);
        if (fd < 0) return nullptr;
        void* base = ftruncate(fd, off_t(size)) == 0 ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
        if (base == MAP_FAILED) {
            close(fd);
            return nullptr;
        }
        std::unique_ptr<SharedRing> ring(new SharedRing);
        ring->base_ = static_cast<std::uint8_t*>(base);
        ring->segment_ = xcb_generate_id(c);
        // xcb closes the descriptor once it is sent; the server maps it read-only.
        Reply<xcb_generic_error_t> failed(xcb_request_check(c, xcb_shm_attach_fd_checked(c, ring->segment_, fd, 1)));
        if (failed) return nullptr;
        return ring;
    }

    void retire(xcb_connection_t* c) {
        while (!fences_.empty()) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (!xcb_poll_for_reply(c, fences_.front().sequence, &reply, &error)) return;
            std::free(reply);
            std::free(error);
            read_ = fences_.front().end;
            fences_.pop_front();
        }
    }

    std::uint8_t* base_ = nullptr;
    xcb_shm_seg_t segment_ = 0;
    std::uint64_t head_ = 0;    // bytes written so far
    std::uint64_t read_ = 0;    // the server has read every byte before this
    std::uint64_t fenced_ = 0;  // head_ at the last fence
    std::deque<Fence> fences_;
};

// Writes out what was put, after a fence for the ring.
void flushPuts() {
    xcb_connection_t* c = connection();
    if (!c) return;
    if (SharedRing* ring = SharedRing::of(c)) ring->fence(c);
    xcb_flush(c);
}

// What was put leaves before the event loop waits, with whatever else was put meanwhile (a tick's
// puts for every window in one write, and no event posted to wake the loop once more for it).
void queueFlush() {
    static bool queued = false;
    static QMetaObject::Connection hook;
    if (!hook) {
        // None yet, or its event loop is gone with what it had to write out.
        queued = false;
        QAbstractEventDispatcher* loop = qGuiApp ? QAbstractEventDispatcher::instance(qGuiApp->thread()) : nullptr;
        if (!loop) return flushPuts();
        hook = QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, qGuiApp, [] {
            if (!std::exchange(queued, false)) return;
            flushPuts();
        });
    }
    queued = true;
}

}  // namespace

bool WindowPixels::takesArgb32(std::uint32_t window) {
    xcb_connection_t* c = connection();
    if (!c || !window || QSysInfo::ByteOrder != QSysInfo::LittleEndian) return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    bool formatFits = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 32) formatFits = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!formatFits) return false;
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes) return false;
    std::uint8_t depth = 0;
    const xcb_visualtype_t* v = findVisual(setup, attributes->visual, depth);
    return v && depth == 32 && v->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v->red_mask == 0xff0000 &&
           v->green_mask == 0xff00 && v->blue_mask == 0xff && v->bits_per_rgb_value == 8;
}

void WindowPixels::put(std::uint32_t drawable, const QImage& image, const QRect& source, QPoint target) {
    xcb_connection_t* c = connection();
    const QRect r = source & image.rect();
    if (!c || r.isEmpty() || image.format() != QImage::Format_ARGB32_Premultiplied) return;
    target += r.topLeft() - source.topLeft();
    const xcb_gcontext_t gc = contextFor(c, drawable);
    // The request's header is 24 bytes; the length limit counts 4-byte units (asked once: xcb locks
    // its connection for it).
    static xcb_connection_t* limitOf = nullptr;
    static size_t limit = 0;
    if (limitOf != c) {
        limit = size_t(xcb_get_maximum_request_length(c)) * 4;
        limitOf = c;
    }
    if (SharedRing* ring = SharedRing::counting(c, size_t(r.width()) * size_t(r.height()) * 4);
        ring && ring->put(c, drawable, gc, image, r, target))
        return queueFlush();
    const size_t rowBytes = size_t(r.width()) * 4;
    // Each request is copied out of the picture first: a bounded copy, whatever the area.
    constexpr size_t chunk = 256 * 1024;
    const int rowsPer = int(std::max<size_t>(1, std::min(limit - 24, chunk) / rowBytes));
    if (rowBytes + 24 > limit) return;  // a row wider than the server takes: never for a widget
    // Kept between requests: a moving piece sends a few small ones many times a second.
    static std::vector<std::uint8_t> rows;
    for (int y = r.top(); y <= r.bottom(); y += rowsPer) {
        const int n = std::min(rowsPer, r.bottom() + 1 - y);
        rows.resize(rowBytes * size_t(n));
        packRows(rows.data(), image, QRect(r.left(), y, r.width(), n));
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, std::uint16_t(r.width()), std::uint16_t(n),
                      std::int16_t(target.x()), std::int16_t(target.y() + (y - r.top())), 0, 32,
                      std::uint32_t(rows.size()), rows.data());
        ++putRequests;
    }
    if (rows.capacity() > 64 * 1024) std::vector<std::uint8_t>().swap(rows);  // a whole window's, once
    queueFlush();
}

std::uint64_t WindowPixels::putCount() { return putRequests; }

void WindowPixels::flush() { flushPuts(); }

bool WindowPixels::putsShareMemory() {
    xcb_connection_t* c = connection();
    return c && SharedRing::of(c);
}

void WindowPixels::setSharedMemoryThreshold(size_t bytes) { SharedRing::threshold = bytes; }

bool WindowPixels::inSharedMemory(const void* address) {
    // Each line of the map: "start-end perms offset dev inode path"; a shared mapping's perms end in 's'.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!address || !maps.open(QIODevice::ReadOnly)) return false;
    const auto at = quintptr(address);
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int dash = line.indexOf('-'), space = line.indexOf(' ');
        if (dash <= 0 || space <= dash || line.size() < space + 5) continue;
        bool ok1 = false, ok2 = false;
        const quintptr start = line.left(dash).toULongLong(&ok1, 16);
        const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&ok2, 16);
        if (ok1 && ok2 && at >= start && at < end) return line.at(space + 4) == 's';
    }
    return false;
}

bool WindowPixels::setBackground(std::uint32_t window, const QImage& image) {
    xcb_connection_t* c = connection();
    if (!c || image.isNull() || image.width() > 0x7fff || image.height() > 0x7fff ||
        image.format() != QImage::Format_ARGB32_Premultiplied || !takesArgb32(window))
        return false;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    Reply<xcb_generic_error_t> failed(xcb_request_check(
        c, xcb_create_pixmap_checked(c, 32, pixmap, window, std::uint16_t(image.width()), std::uint16_t(image.height()))));
    if (failed) return false;
    put(pixmap, image, image.rect(), QPoint());
    const std::uint32_t background = pixmap;
    xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXMAP, &background);
    xcb_free_pixmap(c, pixmap);  // the window keeps it while it is its background
    xcb_clear_area(c, 0, window, 0, 0, 0, 0);
    xcb_flush(c);
    return true;
}

QRegion WindowPixels::opaqueArea(const QImage& picture, int alphaThreshold) {
    const QImage argb = picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied
                            ? picture
                            : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (argb.isNull()) return {};
    QImage mask(argb.size(), QImage::Format_MonoLSB);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    bool any = false;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) >= alphaThreshold) {
                mask.setPixel(x, y, 1);
                any = true;
            }
    }
    if (!any) return {};
    QRegion region(QBitmap::fromImage(mask));
    const double ratio = picture.devicePixelRatio();
    if (ratio != 1) region = QTransform::fromScale(1 / ratio, 1 / ratio).map(region);
    return region;
}

}  // namespace kb::x11
