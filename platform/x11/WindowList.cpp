/*
 * Lists the window manager's client windows with their layer, process id, opacity and bounds in
 * logical pixels. `onScreen` reads the stacking list and the current workspace from the root,
 * sends the requests for all windows, then collects the replies and adds one entry a window, in
 * the list's order. `extraAtoms` supplies further atoms, kept between calls, and `values32` turns
 * a property reply into numbers.
 */
#include "platform/x11/WindowList.h"

#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kb::WindowList {

namespace {


struct ExtraAtoms {
    xcb_atom_t opacity = XCB_NONE, hidden = XCB_NONE, typeNormal = XCB_NONE, typeDialog = XCB_NONE,
               typeDock = XCB_NONE, typeDesktop = XCB_NONE, currentDesktop = XCB_NONE;
};

// Asks again only when the connection pointer changes, since atoms belong to one server. `c` must
// not be null: it would match the initial `internedFor` and return atoms never asked for.
ExtraAtoms extraAtoms(xcb_connection_t* c) {
    static xcb_connection_t* internedFor = nullptr;
    static ExtraAtoms atoms;
    if (internedFor == c) return atoms;
    const char* names[] = {"_NET_WM_WINDOW_OPACITY", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP",
                           "_NET_CURRENT_DESKTOP"};
    // Paired with `names` by index: both arrays must keep the same order.
    xcb_atom_t* fields[] = {&atoms.opacity, &atoms.hidden, &atoms.typeNormal, &atoms.typeDialog,
                            &atoms.typeDock, &atoms.typeDesktop, &atoms.currentDesktop};
    xcb_intern_atom_cookie_t cookies[std::size(names)];
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        x11::Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookies[i], nullptr));
        *fields[i] = r ? r->atom : XCB_NONE;
    }
    internedFor = c;
    return atoms;
}

QVector<std::uint32_t> values32(xcb_get_property_reply_t* reply) {
    QVector<std::uint32_t> out;
    // A window that is gone gives no reply, and a missing property has format 0; both end as an
    // empty list.
    if (!reply || reply->format != 32) return out;
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    const int n = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < n; ++i) out.append(data[i]);
    return out;
}

}  // namespace

QVector<WindowInfo> onScreen() {
    QVector<WindowInfo> result;
    xcb_connection_t* c = x11::connection();
    if (!c) return result;
    const auto& a = x11::atoms();
    const ExtraAtoms e = extraAtoms(c);
    const xcb_window_t root = x11::rootWindow();
    const QVector<std::uint32_t> clients = x11::property32(root, a.netClientListStacking);
    const std::uint32_t currentDesktop = x11::property32(root, e.currentDesktop).value(0, 0);
    const double scale = qGuiApp && qGuiApp->primaryScreen() ? qGuiApp->primaryScreen()->devicePixelRatio() : 1.0;

    // Filled by position below, and the six property cookies share one type, so swapping two would
    // compile unnoticed.
    struct Pending {
        xcb_get_property_cookie_t state, type, pid, opacity, desktop, extents;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
    };
    // Every request first, then every reply: one round trip for the whole list.
    std::vector<Pending> pending;
    pending.reserve(clients.size());
    auto prop = [&](xcb_window_t w, xcb_atom_t atom) {
        // Reads at most 64 values from the start of the property.
        return xcb_get_property(c, 0, w, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    };
    for (std::uint32_t w : clients) {
        pending.push_back({prop(w, a.netWmState), prop(w, a.netWmWindowType), prop(w, a.netWmPid), prop(w, e.opacity),
                           prop(w, a.netWmDesktop), prop(w, a.netFrameExtents), xcb_get_geometry(c, w),
                           xcb_translate_coordinates(c, w, root, 0, 0)});
    }
    for (const Pending& p : pending) {
        // Each reply is fetched even if an earlier one failed: one left uncollected would stay
        // stored in the connection.
        x11::Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(c, p.state, nullptr));
        x11::Reply<xcb_get_property_reply_t> type(xcb_get_property_reply(c, p.type, nullptr));
        x11::Reply<xcb_get_property_reply_t> pid(xcb_get_property_reply(c, p.pid, nullptr));
        x11::Reply<xcb_get_property_reply_t> opacity(xcb_get_property_reply(c, p.opacity, nullptr));
        x11::Reply<xcb_get_property_reply_t> desktop(xcb_get_property_reply(c, p.desktop, nullptr));
        x11::Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(c, p.extents, nullptr));
        x11::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, p.geometry, nullptr));
        x11::Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(c, p.origin, nullptr));

        WindowInfo info;
        const QVector<std::uint32_t> states = values32(state.get());
        const QVector<std::uint32_t> types = values32(type.get());
        const QVector<std::uint32_t> desk = values32(desktop.get());
        // A window without a workspace property counts as being on the current one; 0xFFFFFFFF
        // means all workspaces. A window not shown is still listed, with the layer `WindowInfo`
        // starts with.
        const bool shown = !states.contains(e.hidden) &&
                           (desk.isEmpty() || desk[0] == 0xFFFFFFFFu || desk[0] == currentDesktop);
        if (shown) {
            // Only the first type counts, and none means normal. The order of the tests decides: a
            // dock gets its own layer whatever its states, while a normal window kept above gets
            // 3.
            const std::uint32_t t = types.value(0, e.typeNormal);
            if (t == e.typeDock) info.layer = WindowInfo::dockLayer;
            else if (t == e.typeDesktop || states.contains(a.netWmStateBelow)) info.layer = -1;
            else if (states.contains(a.netWmStateAbove)) info.layer = 3;
            else if (t == e.typeNormal || t == e.typeDialog) info.layer = 0;
            else info.layer = 3;  // utility, toolbar, splash …: kept out of the ordinary layer
        }
        if (const auto v = values32(pid.get()); !v.isEmpty()) info.pid = v[0];
        // The full 32-bit range maps to 0 to 1: 0x7FFFFFFF gives about 0.5.
        if (const auto v = values32(opacity.get()); !v.isEmpty()) info.alpha = v[0] / double(0xFFFFFFFFu);
        // The geometry's own position is relative to the parent, which may be the manager's frame,
        // hence the origin translated to the root. Missing extents count as 0.
        if (geometry && origin) {
            const auto ext = values32(extents.get());  // left, right, top, bottom
            const double l = ext.value(0, 0), r = ext.value(1, 0), t = ext.value(2, 0), b = ext.value(3, 0);
            // Example: origin (102, 130), size 400 by 300, extents 2, 2, 28, 2 and scale 2 give
            // position (50, 51) and size 202 by 165.
            info.bounds = QRectF((origin->dst_x - l) / scale, (origin->dst_y - t) / scale,
                                 (geometry->width + l + r) / scale, (geometry->height + t + b) / scale);
        }
        result.append(info);
    }
    return result;
}

}  // namespace kb::WindowList
