#include "platform/x11/DesktopChanges.h"

#include "platform/PlatformLog.h"
#include "platform/x11/X11.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <xcb/dpms.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace kb {

DesktopChanges& DesktopChanges::shared() {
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
        w->saver_ = w->blank_ = info && info->state == XCB_SCREENSAVER_STATE_ON;
    } else {
        qCWarning(lcX11, "The X server has no MIT-SCREEN-SAVER extension: widgets keep drawing while the screen is blank");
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
    xcb_flush(c);
    w->notifier_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, w.get());
    QObject::connect(w->notifier_, &QSocketNotifier::activated, w.get(), &DesktopChanges::drain);
    return w;
}

DesktopChanges::~DesktopChanges() {
    delete notifier_;
    if (conn_) xcb_disconnect(conn_);
}

void DesktopChanges::drain() {
    if (xcb_connection_has_error(conn_)) {
        // The X server went away: its socket stays readable for ever, so stop listening.
        if (notifier_) notifier_->setEnabled(false);
        return;
    }
    bool windows = false;
    std::optional<bool> blank;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(conn_)) {
        x11::Reply<xcb_generic_event_t> ev(raw);
        const std::uint8_t type = ev->response_type & 0x7f;
        if (screensaverEvent_ && type == screensaverEvent_ + XCB_SCREENSAVER_NOTIFY) {
            const auto* n = reinterpret_cast<const xcb_screensaver_notify_event_t*>(ev.get());
            blank = n->state == XCB_SCREENSAVER_STATE_ON;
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
    if (windows) emit windowsChanged();
}

void DesktopChanges::checkMonitors() {
    if (!dpms_ || !conn_ || xcb_connection_has_error(conn_)) return;
    x11::Reply<xcb_dpms_info_reply_t> info(xcb_dpms_info_reply(conn_, xcb_dpms_info(conn_), nullptr));
    if (!info) return;
    setBlank(saver_, info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON);
}

void DesktopChanges::setBlank(bool saver, bool monitorsOff) {
    saver_ = saver;
    monitorsOff_ = monitorsOff;
    if ((saver_ || monitorsOff_) == blank_) return;
    blank_ = saver_ || monitorsOff_;
    emit screenBlankChanged(blank_);
}

}  // namespace kb
