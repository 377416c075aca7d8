#include "platform/desktop/RootPixmapDesktopPicture.h"
#include "platform/x11/X11.h"

#include <xcb/xcb.h>

#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSysInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kb {

namespace {


struct Connection {
    xcb_connection_t* c = nullptr;
    explicit Connection(const QString& display) {
        int screen = 0;
        c = xcb_connect(display.isEmpty() ? nullptr : display.toLocal8Bit().constData(), &screen);
        if (c && xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            c = nullptr;
        }
        if (c) {
            xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
            for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
            root = it.rem ? it.data : nullptr;
        }
    }
    ~Connection() {
        if (c) xcb_disconnect(c);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    xcb_screen_t* root = nullptr;
};

struct Atoms {
    xcb_atom_t rootPmap = XCB_NONE, esetroot = XCB_NONE, record = XCB_NONE, utf8 = XCB_NONE;
};

Atoms intern(xcb_connection_t* c) {
    const char* names[] = {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID", "_KESTRELBOARD_DESKTOP_PICTURES", "UTF8_STRING"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i) cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t out[4];
    for (int i = 0; i < 4; ++i) {
        x11::Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookies[i], nullptr));
        out[i] = r ? r->atom : XCB_NONE;
    }
    return {out[0], out[1], out[2], out[3]};
}

xcb_pixmap_t pixmapProperty(xcb_connection_t* c, xcb_window_t root, xcb_atom_t atom) {
    if (atom == XCB_NONE) return XCB_NONE;
    x11::Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4) return XCB_NONE;
    xcb_pixmap_t id;
    std::memcpy(&id, xcb_get_property_value(r.get()), 4);
    return id;
}

// The pixmap's geometry; none when no pixmap is named or it is gone (its client left without
// retaining it).
x11::Reply<xcb_get_geometry_reply_t> geometryOf(xcb_connection_t* c, xcb_pixmap_t pixmap) {
    if (pixmap == XCB_NONE) return nullptr;
    xcb_generic_error_t* error = nullptr;
    x11::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), &error));
    std::free(error);
    return g;
}

struct Record {
    xcb_pixmap_t pixmap = XCB_NONE;
    QJsonObject screens;  // record key -> path
};

Record readRecord(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms) {
    Record out;
    if (atoms.record == XCB_NONE) return out;
    x11::Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atoms.record, atoms.utf8, 0, 1 << 16), nullptr));
    if (!r || r->format != 8) return out;
    const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    out.pixmap = static_cast<xcb_pixmap_t>(json.value(QStringLiteral("pixmap")).toDouble());
    out.screens = json.value(QStringLiteral("screens")).toObject();
    return out;
}

// Whether the root still shows the pixmap the record names.
bool showsRecorded(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms, const Record& record) {
    return record.pixmap != XCB_NONE && record.pixmap == pixmapProperty(c, root, atoms.rootPmap);
}

// The root's visual must be 8-bit true colour in 32-bit pixels, as every current X server uses.
QString checkFormat(const xcb_setup_t* setup, const xcb_screen_t* root) {
    bool found = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == root->root_depth) found = it.data->bits_per_pixel == 32;
    if (!found) return QStringLiteral("the X screen's pixel format is not supported");
    for (auto d = xcb_screen_allowed_depths_iterator(root); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == root->root_visual)
                return v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff
                           ? QString()
                           : QStringLiteral("the X screen's colour layout is not supported");
    return QStringLiteral("the X screen's visual was not found");
}

}  // namespace

QString RootPixmapDesktopPicture::recordKey(const DesktopScreen& screen) {
    return screen.name.isEmpty() ? QStringLiteral("%1,%2").arg(screen.geometry.x()).arg(screen.geometry.y()) : screen.name;
}

QImage RootPixmapDesktopPicture::compose(QSize root, const QList<PictureAssignment>& assignments, QStringList* errors) {
    QImage out(root, QImage::Format_RGB32);
    if (out.isNull()) {
        if (errors) *errors = QStringList(assignments.size(), QStringLiteral("out of memory for the root picture"));
        return out;
    }
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PictureAssignment& a : assignments) {
        QImageReader reader(a.path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull()) {
            if (errors) *errors << QStringLiteral("cannot read %1: %2").arg(a.path, reader.errorString());
            continue;
        }
        const QRect target = a.screen.pixelRect();
        const double s = std::max(double(target.width()) / image.width(), double(target.height()) / image.height());
        const QSizeF drawn(image.width() * s, image.height() * s);
        painter.save();
        painter.setClipRect(target);
        painter.drawImage(QRectF(target.x() + (target.width() - drawn.width()) / 2, target.y() + (target.height() - drawn.height()) / 2,
                                 drawn.width(), drawn.height()),
                          image);
        painter.restore();
        if (errors) *errors << QString();
    }
    return out;
}

QStringList RootPixmapDesktopPicture::set(const QList<PictureAssignment>& assignments) {
    if (assignments.isEmpty()) return {};
    auto failAll = [&](const QString& why) { return QStringList(assignments.size(), why); };
    Connection x(display_);
    if (!x.c || !x.root) return failAll(QStringLiteral("no X display to set the desktop picture on"));
    xcb_connection_t* c = x.c;
    const xcb_window_t root = x.root->root;
    if (const QString why = checkFormat(xcb_get_setup(c), x.root); !why.isEmpty()) return failAll(why);
    const Atoms atoms = intern(c);

    // Screens not named keep the picture we gave them, while our pixmap is still the root's.
    const Record record = readRecord(c, root, atoms);
    const bool ours = showsRecorded(c, root, atoms, record);
    QList<PictureAssignment> all = assignments;
    QStringList named;
    for (const PictureAssignment& a : assignments) named << recordKey(a.screen);
    if (ours)
        for (const DesktopScreen& s : screens.isEmpty() ? DesktopScreen::all() : screens)
            if (!named.contains(recordKey(s)) && record.screens.contains(recordKey(s)))
                all << PictureAssignment{s, record.screens.value(recordKey(s)).toString()};

    const QSize size(x.root->width_in_pixels, x.root->height_in_pixels);
    QStringList allErrors;
    const QImage picture = compose(size, all, &allErrors);
    if (picture.isNull()) return failAll(QStringLiteral("out of memory for the root picture"));
    const QStringList errors = allErrors.mid(0, assignments.size());
    if (std::all_of(errors.cbegin(), errors.cend(), [](const QString& e) { return !e.isEmpty(); })) return errors;

    // The pixmap the root shows now, looked up before ours exists: a gone one's id may come back as
    // one of this connection's own.
    const xcb_pixmap_t oldRoot = pixmapProperty(c, root, atoms.rootPmap);
    const xcb_pixmap_t oldEsetroot = pixmapProperty(c, root, atoms.esetroot);
    const xcb_pixmap_t shown = oldRoot != XCB_NONE ? oldRoot : oldEsetroot;
    const x11::Reply<xcb_get_geometry_reply_t> shownGeometry = geometryOf(c, shown);

    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    if (x11::Reply<xcb_generic_error_t> e{xcb_request_check(
            c, xcb_create_pixmap_checked(c, x.root->root_depth, pixmap, root, uint16_t(size.width()), uint16_t(size.height())))})
        return failAll(QStringLiteral("the X server refused a pixmap of the screen's size"));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t gcValues[] = {x.root->black_pixel, 0};
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);

    // What the root shows now stays outside the screens being set: the current root picture,
    // whoever set it, else black, as an X server shows a root without one.
    const xcb_rectangle_t everything{0, 0, uint16_t(size.width()), uint16_t(size.height())};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &everything);
    if (shownGeometry && shownGeometry->depth == x.root->root_depth)
        xcb_copy_area(c, shown, pixmap, gc, 0, 0, 0, 0, std::min<uint16_t>(shownGeometry->width, everything.width),
                      std::min<uint16_t>(shownGeometry->height, everything.height));

    // The screens drawn now, each in its own rectangle.
    const bool swap = (xcb_get_setup(c)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST) !=
                      (QSysInfo::ByteOrder == QSysInfo::BigEndian);
    const qsizetype maxBytes = qsizetype(xcb_get_maximum_request_length(c)) * 4 - 64;
    QByteArray chunk;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QRect area = all[i].screen.pixelRect() & picture.rect();
        if (!allErrors[i].isEmpty() || area.isEmpty()) continue;
        const qsizetype stride = qsizetype(area.width()) * 4;
        const int rowsPerChunk = int(std::clamp<qsizetype>(maxBytes / stride, 1, 256));
        for (int y = area.top(); y <= area.bottom(); y += rowsPerChunk) {
            const int rows = std::min(rowsPerChunk, area.bottom() + 1 - y);
            chunk.resize(stride * rows);
            for (int r = 0; r < rows; ++r)
                std::memcpy(chunk.data() + r * stride, picture.constScanLine(y + r) + qsizetype(area.left()) * 4, size_t(stride));
            if (swap) {
                auto* words = reinterpret_cast<uint32_t*>(chunk.data());
                for (qsizetype w = 0; w < chunk.size() / 4; ++w) words[w] = __builtin_bswap32(words[w]);
            }
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(area.width()), uint16_t(rows), int16_t(area.left()),
                          int16_t(y), 0, x.root->root_depth, uint32_t(chunk.size()),
                          reinterpret_cast<const uint8_t*>(chunk.constData()));
        }
    }
    xcb_free_gc(c, gc);

    // The previous setter's pixmap goes (once copied) when it followed the same convention (both
    // properties name it); otherwise it belongs to a live program and is left alone. A pixmap that
    // is gone is not asked for: its client's resource ids may be another client's by now, ours too.
    if (oldEsetroot != XCB_NONE && oldEsetroot == oldRoot && shownGeometry) xcb_kill_client(c, oldEsetroot);

    const uint32_t background = pixmap;
    xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, &background);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atoms.rootPmap, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atoms.esetroot, XCB_ATOM_PIXMAP, 32, 1, &pixmap);

    QJsonObject recorded;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (i >= assignments.size() || errors[i].isEmpty()) recorded.insert(recordKey(all[i].screen), all[i].path);
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("pixmap"), double(pixmap)}, {QStringLiteral("screens"), recorded}})
                                .toJson(QJsonDocument::Compact);
    if (atoms.record != XCB_NONE && atoms.utf8 != XCB_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atoms.record, atoms.utf8, 8, uint32_t(json.size()), json.constData());

    // Shown once the properties name the new pixmap, with exposures: a compositor paints the root
    // again from what the properties name when it hears of them, and one that has put off its
    // repaint after the property change (xcompmgr) repaints on the exposure.
    xcb_clear_area(c, 1, root, 0, 0, 0, 0);

    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    // A round trip, so every request has reached the server before the connection closes.
    x11::Reply<xcb_get_input_focus_reply_t> sync(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!sync) return failAll(QStringLiteral("the X connection broke while setting the desktop picture"));
    return errors;
}

std::optional<QString> RootPixmapDesktopPicture::current(const DesktopScreen& screen) {
    Connection x(display_);
    if (!x.c || !x.root) return std::nullopt;
    const Atoms atoms = intern(x.c);
    const Record record = readRecord(x.c, x.root->root, atoms);
    if (!showsRecorded(x.c, x.root->root, atoms, record)) return std::nullopt;
    const QString path = record.screens.value(recordKey(screen)).toString();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

bool RootPixmapDesktopPicture::showsNoPicture() {
    Connection x(display_);
    if (!x.c || !x.root) return false;
    const Atoms atoms = intern(x.c);
    // A property outlives the pixmap it names when its setter's resources went (a setter that did
    // not retain them, a killed client): the root then shows none.
    for (const xcb_atom_t property : {atoms.rootPmap, atoms.esetroot})
        if (geometryOf(x.c, pixmapProperty(x.c, x.root->root, property))) return false;
    return true;
}

}  // namespace kb
