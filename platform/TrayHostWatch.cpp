#include "platform/TrayHostWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace kb {

namespace {
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;
}  // namespace

TrayHostWatch::TrayHostWatch(QDBusConnection bus, const char* display, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    if (bus_.isConnected()) {
        watcher_ = new QDBusServiceWatcher(kWatcherService, bus_, QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, &TrayHostWatch::recheck);
        bus_.connect(kWatcherService, kWatcherPath, kWatcherService, QStringLiteral("StatusNotifierHostRegistered"), this,
                     SLOT(recheck()));
    }
    openDisplay(display);
}

TrayHostWatch::~TrayHostWatch() {
    if (bus_.isConnected())
        bus_.disconnect(kWatcherService, kWatcherPath, kWatcherService, QStringLiteral("StatusNotifierHostRegistered"),
                        this, SLOT(recheck()));
    delete notifier_;
    if (x_) xcb_disconnect(x_);
}

void TrayHostWatch::openDisplay(const char* display) {
    xcb_connection_t* c = xcb_connect(display, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    // The tray selection of screen 0, the one Qt docks into, and the root window it announces on.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) {
        xcb_disconnect(c);
        return;
    }
    const char* selection = "_NET_SYSTEM_TRAY_S0";
    const char* manager = "MANAGER";
    const auto selectionCookie = xcb_intern_atom(c, 0, std::strlen(selection), selection);
    const auto managerCookie = xcb_intern_atom(c, 0, std::strlen(manager), manager);
    Reply<xcb_intern_atom_reply_t> selectionAtom(xcb_intern_atom_reply(c, selectionCookie, nullptr));
    Reply<xcb_intern_atom_reply_t> managerAtom(xcb_intern_atom_reply(c, managerCookie, nullptr));
    if (!selectionAtom || !managerAtom) {
        xcb_disconnect(c);
        return;
    }
    x_ = c;
    root_ = screen->root;
    selection_ = selectionAtom->atom;
    manager_ = managerAtom->atom;
    // MANAGER goes to the root window with StructureNotifyMask; listening starts before the first
    // look at the selection, so a tray that comes up in between is not missed.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x_);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(x_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TrayHostWatch::drain);
}

bool TrayHostWatch::present() { return statusNotifierHost() || xembedTray(); }

bool TrayHostWatch::statusNotifierHost() {
    // Asking for the name first keeps the bus from starting a watcher that is installed but not
    // running.
    if (!bus_.isConnected() || !bus_.interface() || !bus_.interface()->isServiceRegistered(kWatcherService).value())
        return false;
    QDBusMessage m = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
    m << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus_.call(m, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
    return reply.arguments().front().value<QDBusVariant>().variant().toBool();
}

bool TrayHostWatch::xembedTray() {
    if (!x_ || xcb_connection_has_error(x_)) return false;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x_, xcb_get_selection_owner(x_, selection_), nullptr));
    // A reply can bring events along; they are read at the next turn.
    QMetaObject::invokeMethod(this, &TrayHostWatch::drain, Qt::QueuedConnection);
    return owner && owner->owner != XCB_NONE;
}

void TrayHostWatch::recheck() {
    if (present()) emit appeared();
}

void TrayHostWatch::drain() {
    if (!x_) return;
    if (xcb_connection_has_error(x_)) {
        // The X server went away: its socket stays readable for ever, so stop listening.
        notifier_->setEnabled(false);
        return;
    }
    bool announced = false;
    while (xcb_generic_event_t* raw = xcb_poll_for_event(x_)) {
        Reply<xcb_generic_event_t> ev(raw);
        if ((ev->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
        const auto* msg = reinterpret_cast<const xcb_client_message_event_t*>(ev.get());
        if (msg->type == manager_ && msg->format == 32 && msg->data.data32[1] == selection_) announced = true;
    }
    if (announced) recheck();
}

}  // namespace kb
