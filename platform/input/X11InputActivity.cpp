#include "platform/input/X11InputActivity.h"

#include "platform/PlatformLog.h"
#include "platform/x11/X11.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <xcb/randr.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace kb {

std::unique_ptr<InputActivity> InputActivity::create() {
    if (auto x11 = X11InputActivity::connect()) return x11;
    qCWarning(lcX11, "Activity tracking unavailable: no X server with XInput 2");
    return std::make_unique<NullInputActivity>();
}

std::unique_ptr<X11InputActivity> X11InputActivity::connect(const char* display) {
    const x11::OwnConnection own = x11::connectOwn(display);
    if (!own.connection) return nullptr;
    xcb_connection_t* c = own.connection;
    const xcb_window_t root = own.root;

    // Ask for both extensions before reading either answer.
    xcb_prefetch_extension_data(c, &xcb_input_id);
    xcb_prefetch_extension_data(c, &xcb_screensaver_id);
    const auto* xi = xcb_get_extension_data(c, &xcb_input_id);
    const auto* ss = xcb_get_extension_data(c, &xcb_screensaver_id);
    if (!xi || !xi->present) {
        qCWarning(lcX11, "The X server has no XInput extension");
        xcb_disconnect(c);
        return nullptr;
    }
    const auto versionCookie = xcb_input_xi_query_version(c, 2, 2);
    x11::Reply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(c, versionCookie, nullptr));
    if (!version || version->major_version < 2) {
        qCWarning(lcX11, "The X server's XInput is older than version 2");
        xcb_disconnect(c);
        return nullptr;
    }
    // Without it there is no idle time, so the activity widget credits no active hours.
    if (!ss || !ss->present) qCWarning(lcX11, "Active hours unavailable: the X server has no MIT-SCREEN-SAVER extension");
    return std::unique_ptr<X11InputActivity>(new X11InputActivity(c, root, xi->major_opcode, ss && ss->present));
}

X11InputActivity::X11InputActivity(xcb_connection_t* c, std::uint32_t root, std::uint8_t xiOpcode, bool screensaver)
    : conn_(c), root_(root), xiOpcode_(xiOpcode), hasScreensaver_(screensaver) {
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(conn_), QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, &X11InputActivity::drain);
    coalesce_.setSingleShot(true);
    coalesce_.setInterval(50);
    QObject::connect(&coalesce_, &QTimer::timeout, this, [this] {
        if (!running_) return;
        if (const auto p = pointer(); p && !overOwnWindow(*p)) emit moved(*p);
    });
}

X11InputActivity::~X11InputActivity() {
    delete notifier_;
    xcb_disconnect(conn_);
}

void X11InputActivity::start() {
    if (running_) return;
    running_ = true;
    x11::selectRawEvents(conn_, root_, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_MOTION);
}

void X11InputActivity::stop() {
    if (!running_) return;
    running_ = false;
    coalesce_.stop();
    x11::selectRawEvents(conn_, root_, 0);
}

void X11InputActivity::drain() {
    if (xcb_connection_has_error(conn_)) {
        // The X server went away: its socket stays readable for ever, so stop listening.
        if (notifier_) notifier_->setEnabled(false);
        coalesce_.stop();
        return;
    }
    while (xcb_generic_event_t* raw = xcb_poll_for_event(conn_)) {
        x11::Reply<xcb_generic_event_t> ev(raw);
        if ((ev->response_type & 0x7f) != XCB_GE_GENERIC || !running_) continue;
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(ev.get());
        if (ge->extension != xiOpcode_) continue;
        if (ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
            const auto* b = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(ev.get());
            if (b->detail != 1 && b->detail != 3) continue;
            const auto p = pointer();
            if (!p || !overOwnWindow(*p)) emit clicked();
        } else if (ge->event_type == XCB_INPUT_RAW_MOTION) {
            if (!coalesce_.isActive()) coalesce_.start();
        }
    }
}

std::optional<QPointF> X11InputActivity::pointer() {
    x11::Reply<xcb_query_pointer_reply_t> r(xcb_query_pointer_reply(conn_, xcb_query_pointer(conn_, root_), nullptr));
    // Replies can bring queued events along; they are handled at the next notifier turn.
    QMetaObject::invokeMethod(this, &X11InputActivity::drain, Qt::QueuedConnection);
    if (!r || !r->same_screen) return std::nullopt;
    return QPointF(r->root_x, r->root_y);
}

bool X11InputActivity::overOwnWindow(QPointF position) const {
    if (!skipOwnWindows_ || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    const QPointF logical = position / qGuiApp->devicePixelRatio();
    return QGuiApplication::topLevelAt(logical.toPoint()) != nullptr;
}

std::optional<double> X11InputActivity::idleSeconds() {
    if (!hasScreensaver_) return std::nullopt;
    x11::Reply<xcb_screensaver_query_info_reply_t> r(
        xcb_screensaver_query_info_reply(conn_, xcb_screensaver_query_info(conn_, root_), nullptr));
    QMetaObject::invokeMethod(this, &X11InputActivity::drain, Qt::QueuedConnection);
    if (!r) return std::nullopt;
    return r->ms_since_user_input / 1000.0;
}

std::optional<DisplayWidth> X11InputActivity::displayWidth() {
    // The primary output's physical width over its mode's width; else the screen's own figures.
    const auto primaryCookie = xcb_randr_get_output_primary(conn_, root_);
    x11::Reply<xcb_randr_get_output_primary_reply_t> primary(xcb_randr_get_output_primary_reply(conn_, primaryCookie, nullptr));
    if (primary && primary->output) {
        x11::Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            conn_, xcb_randr_get_output_info(conn_, primary->output, XCB_CURRENT_TIME), nullptr));
        if (info && info->crtc && info->mm_width > 0) {
            x11::Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
                conn_, xcb_randr_get_crtc_info(conn_, info->crtc, XCB_CURRENT_TIME), nullptr));
            if (crtc && crtc->width > 0) return DisplayWidth{double(info->mm_width), double(crtc->width)};
        }
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (; it.rem; xcb_screen_next(&it)) {
        if (it.data->root != root_) continue;
        if (it.data->width_in_millimeters > 0 && it.data->width_in_pixels > 0)
            return DisplayWidth{double(it.data->width_in_millimeters), double(it.data->width_in_pixels)};
    }
    return std::nullopt;
}

}  // namespace kb
