#include "platform/x11/WindowPixels.h"

#include "platform/x11/X11.h"

#include <QFile>
#include <QGuiApplication>
#include <QtEndian>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kb::x11 {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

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
        for (int i = 0; i < n; ++i)
            std::memcpy(rows.data() + rowBytes * size_t(i), image.constScanLine(y + i) + size_t(r.left()) * 4, rowBytes);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc, std::uint16_t(r.width()), std::uint16_t(n),
                      std::int16_t(target.x()), std::int16_t(target.y() + (y - r.top())), 0, 32,
                      std::uint32_t(rows.size()), rows.data());
    }
    if (rows.capacity() > 64 * 1024) std::vector<std::uint8_t>().swap(rows);  // a whole window's, once
    static bool queued = false;
    if (queued) return;
    queued = true;
    QMetaObject::invokeMethod(qGuiApp, [] {
        queued = false;
        if (xcb_connection_t* c = connection()) xcb_flush(c);
    }, Qt::QueuedConnection);
}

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

}  // namespace kb::x11
