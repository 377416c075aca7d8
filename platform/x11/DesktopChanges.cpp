/*
 * Watches the X server over a connection of its own and turns what it hears into three Qt signals.
 * `connect` selects the events first and asks for the present state afterwards, so a change
 * falling between the two still comes as an event; from then on a socket notifier runs `drain` and
 * a timer runs `checkMonitors`. Both feed `setBlank`, which merges the two reasons for a dark
 * screen and signals only when the merged value flips.
 */
#include "platform/x11/DesktopChanges.h"

#include "platform/PlatformLog.h"
#include "platform/x11/X11.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <xcb/dpms.h>
#include <xcb/screensaver.h>
#include <xcb/xfixes.h>
#include <xcb/xcb.h>

namespace kb {

DesktopChanges& DesktopChanges::shared() {
    // Made on the first call and never destroyed. The fallback object has no `conn_` and keeps its
    // defaults, so `checkMonitors` returns at once on it.
    static DesktopChanges* instance = [] {
        if (auto watcher = x11::connection() ? connect() : nullptr) return watcher.release();
        return new DesktopChanges;
    }();
    return *instance;
}

std::unique_ptr<DesktopChanges> DesktopChanges::connect(const char* display) {
    const x11::OwnConnection own = x11::connectOwn(display);
    if (!own.connection) return nullptr;
    xcb_connection_t* c = own.connection;
    const xcb_window_t root = own.root;
    std::unique_ptr<DesktopChanges> w(new DesktopChanges);
    // From here `w` owns the connection: its destructor disconnects.
    w->conn_ = c;
    // Top-level windows are the root's children: their maps, moves and restacks reach the root's
    // substructure listeners; the client list and workspace are root properties.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const auto* ss = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (ss && ss->present) {
        w->screensaverEvent_ = ss->first_event;
        xcb_screensaver_select_input(c, root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
        x11::Reply<xcb_screensaver_query_info_reply_t> info(
            xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, root), nullptr));
        // Set directly, without a signal: nobody can be connected to `w` yet. A failed query
        // counts as not blank.
        w->saver_ = w->blank_ = info && info->state == XCB_SCREENSAVER_STATE_ON;
    } else {
        qCWarning(lcX11, "The X server has no MIT-SCREEN-SAVER extension: widgets keep drawing while the screen is blank");
    }
    // The compositing manager owns the selection _NET_WM_CM_S0 while it runs.
    const auto* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        x11::Reply<xcb_xfixes_query_version_reply_t> version(
            xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        static const char name[] = "_NET_WM_CM_S0";
        // The 0 creates the atom if nobody has yet, so a compositing manager started later is
        // still noticed.
        x11::Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr));
        if (version && atom) {
            w->xfixesEvent_ = xfixes->first_event;
            xcb_xfixes_select_selection_input(c, root, atom->atom,
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                                  XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
            x11::Reply<xcb_get_selection_owner_reply_t> owner(
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr));
            w->compositor_ = owner && owner->owner != XCB_NONE;
        }
    }
    const auto* dpms = xcb_get_extension_data(c, &xcb_dpms_id);
    if (dpms && dpms->present) {
        w->dpms_ = true;
        w->checkMonitors();
        auto* timer = new QTimer(w.get());
        timer->setTimerType(Qt::VeryCoarseTimer);
        QObject::connect(timer, &QTimer::timeout, w.get(), &DesktopChanges::checkMonitors);
        timer->start(10'000);
    }
    // The selecting requests have no reply to wait for; left in the output buffer they would bring
    // no events.
    xcb_flush(c);
    w->notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, w.get());
    QObject::connect(w->notifier_, &QSocketNotifier::activated, w.get(), &DesktopChanges::drain);
    return w;
}

DesktopChanges::~DesktopChanges() {
    // Goes before the disconnect closes its descriptor; left to QObject's clean-up of children, it
    // would outlive the socket it watches.
    delete notifier_;
    if (conn_) xcb_disconnect(conn_);
}

void DesktopChanges::drain() {
    if (xcb_connection_has_error(conn_)) {
        // The X server went away: its socket stays readable for ever, so stop listening.
        if (notifier_) notifier_->setEnabled(false);
        return;
    }
    // The queue is emptied before anything is signalled, so a burst of window moves gives one
    // `windowsChanged`, and of several saver or compositor events the last one counts.
    bool windows = false;
    std::optional<bool> blank, compositor;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(conn_)) {
        x11::Reply<xcb_generic_event_t> ev(raw);
        const std::uint8_t type = ev->response_type & 0x7f;
        // The test for zero matters: the notify offset is 0 and X errors arrive here with type 0,
        // so without the extension an error would pass for a saver event.
        if (screensaverEvent_ && type == screensaverEvent_ + XCB_SCREENSAVER_NOTIFY) {
            const auto* n = reinterpret_cast<const xcb_screensaver_notify_event_t*>(ev.get());
            blank = n->state == XCB_SCREENSAVER_STATE_ON;
            continue;
        }
        if (xfixesEvent_ && type == xfixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
            compositor = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(ev.get())->owner != XCB_NONE;
            continue;
        }
        switch (type) {
        case XCB_MAP_NOTIFY:
        case XCB_UNMAP_NOTIFY:
        case XCB_CONFIGURE_NOTIFY:
        case XCB_DESTROY_NOTIFY:
        case XCB_PROPERTY_NOTIFY: windows = true; break;
        default: break;
        }
    }
    if (blank) setBlank(*blank, monitorsOff_);
    if (compositor && *compositor != compositor_) {
        compositor_ = *compositor;
        emit compositorChanged(compositor_);
    }
    if (windows) emit windowsChanged();
}

void DesktopChanges::checkMonitors() {
    if (!dpms_ || !conn_ || xcb_connection_has_error(conn_)) return;
    x11::Reply<xcb_dpms_info_reply_t> info(xcb_dpms_info_reply(conn_, xcb_dpms_info(conn_), nullptr));
    if (!info) return;
    // The power level counts only while DPMS is enabled (`state`); `saver_` is handed back
    // unchanged.
    setBlank(saver_, info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON);
}

// Example: the saver starts (`blank_` turns true, signal), the monitors go to sleep (still true,
// silent), the saver ends while they sleep (silent); the signal with false comes once
// `checkMonitors` finds them on.
void DesktopChanges::setBlank(bool saver, bool monitorsOff) {
    saver_ = saver;
    monitorsOff_ = monitorsOff;
    if ((saver_ || monitorsOff_) == blank_) return;
    blank_ = saver_ || monitorsOff_;
    emit screenBlankChanged(blank_);
}

}  // namespace kb
