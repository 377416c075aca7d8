#pragma once
// The program itself on an X server of the test's own, with openbox: for what only a process of its
// own shows (screen scales are Qt's for the whole process, the decoration belongs to the shared
// widget manager). Its windows are read from the X server, as a user sees them.
#include "main/core/WidgetConfig.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace kb::test {

// The client windows of a process, their frames and bounding shapes, on a connection of our own.
class ServerWindows {
public:
    explicit ServerWindows(const QString& display) {
        const x11::OwnConnection own = x11::connectOwn(display.toLocal8Bit().constData());
        c_ = own.connection;
        root_ = own.root;
        if (!c_) return;
        for (auto [name, atom] : {std::pair{"_NET_CLIENT_LIST", &clientList_}, std::pair{"_NET_WM_PID", &pid_},
                                  std::pair{"_NET_WM_NAME", &name_}, std::pair{"UTF8_STRING", &utf8_}}) {
            x11::Reply<xcb_intern_atom_reply_t> r(
                xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
            *atom = r ? r->atom : XCB_NONE;
        }
    }
    ~ServerWindows() {
        if (c_) xcb_disconnect(c_);
    }
    ServerWindows(const ServerWindows&) = delete;
    ServerWindows& operator=(const ServerWindows&) = delete;
    bool connected() const { return c_ && !xcb_connection_has_error(c_); }

    std::vector<std::uint32_t> property(xcb_window_t w, xcb_atom_t atom) {
        std::vector<std::uint32_t> out;
        x11::Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, atom, XCB_ATOM_ANY, 0, 4096), nullptr));
        if (!r || r->format != 32) return out;
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
        out.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
        return out;
    }
    // The root window's property `name` (32-bit items; empty without it).
    std::vector<std::uint32_t> rootProperty(const char* name) {
        x11::Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, std::uint16_t(std::strlen(name)), name), nullptr));
        return r && r->atom != XCB_NONE ? property(root_, r->atom) : std::vector<std::uint32_t>{};
    }
    // The root window's text property `name` (8-bit items; empty without it).
    QByteArray rootText(const char* name) {
        x11::Reply<xcb_intern_atom_reply_t> a(
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, std::uint16_t(std::strlen(name)), name), nullptr));
        if (!a || a->atom == XCB_NONE) return {};
        x11::Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, a->atom, XCB_ATOM_ANY, 0, 1 << 16), nullptr));
        if (!r || r->format != 8) return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
    }
    // Root coordinates of each client window of process `pid`.
    std::vector<std::pair<xcb_window_t, QRect>> windowsOf(qint64 pid) {
        std::vector<std::pair<xcb_window_t, QRect>> out;
        for (std::uint32_t w : property(root_, clientList_)) {
            const auto owner = property(w, pid_);
            if (owner.empty() || owner[0] != std::uint32_t(pid)) continue;
            if (const QRect r = rect(w); r.isValid()) out.emplace_back(w, r);
        }
        return out;
    }
    struct Shown {
        xcb_window_t id;
        QString title;
        QRect rect;  // root pixels
    };
    // The shown client windows of process `pid`.
    std::vector<Shown> shownOf(qint64 pid) {
        std::vector<Shown> out;
        for (const auto& [w, r] : windowsOf(pid)) {
            x11::Reply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) out.push_back({w, title(w), r});
        }
        return out;
    }
    // The window manager's frame around `w` in root pixels; the window itself when it has none.
    QRect frameOf(xcb_window_t w) { return rect(topLevelOn(c_, w)); }
    // Whether the pointer lies over `w` and nothing of anyone's covers it there: a press now
    // reaches it.
    bool pointerOver(xcb_window_t w) {
        x11::Reply<xcb_query_pointer_reply_t> at(xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr));
        return at && at->child != XCB_NONE && at->child == topLevelOn(c_, w);
    }
    // Whether another client holds the pointer grabbed now (a press of its own, a menu, a drag):
    // a grab of ours is refused then.
    bool pointerGrabbedByOthers() {
        x11::Reply<xcb_grab_pointer_reply_t> r(xcb_grab_pointer_reply(
            c_, xcb_grab_pointer(c_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr));
        if (r && r->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        return r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    }
    // The shown client windows of process `pid` by title, in root pixels.
    std::multimap<QString, QRect> shownWindowsOf(qint64 pid) {
        std::multimap<QString, QRect> out;
        for (const Shown& w : shownOf(pid)) out.emplace(w.title, w.rect);
        return out;
    }
    // The window's shape of `kind` (window coordinates); its whole rectangle when it has none.
    QRegion shape(xcb_window_t w, xcb_shape_sk_t kind = XCB_SHAPE_SK_BOUNDING) { return shapeOn(c_, w, kind); }
    void setRootColor(std::uint32_t rgb) {
        xcb_change_window_attributes(c_, root_, XCB_CW_BACK_PIXEL, &rgb);
        xcb_clear_area(c_, 0, root_, 0, 0, 0, 0);
        xcb_flush(c_);
    }
    // What the screen shows (a 24-bit server: 32 bits a pixel), the whole of it or `area` of it.
    QImage screen(QRect area = {}) {
        x11::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, root_), nullptr));
        if (!g) return {};
        const QRect whole(0, 0, g->width, g->height);
        area = area.isNull() ? whole : area & whole;
        if (area.isEmpty()) return {};
        QImage image(area.size(), QImage::Format_RGB32);
        const int width = area.width();
        for (int y = 0; y < area.height(); y += 64) {
            const int rows = std::min(64, area.height() - y);
            x11::Reply<xcb_get_image_reply_t> r(xcb_get_image_reply(
                c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(area.x()), std::int16_t(area.y() + y),
                                  std::uint16_t(width), std::uint16_t(rows), ~0u),
                nullptr));
            if (!r || xcb_get_image_data_length(r.get()) < width * rows * 4) return {};
            for (int row = 0; row < rows; ++row)
                std::memcpy(image.scanLine(y + row), xcb_get_image_data(r.get()) + row * width * 4, size_t(width) * 4);
        }
        return image;
    }

private:
    QRect rect(xcb_window_t w) {
        x11::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
        x11::Reply<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr));
        return g && t ? QRect(t->dst_x, t->dst_y, g->width, g->height) : QRect();
    }
    QString title(xcb_window_t w) {
        x11::Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, name_, utf8_, 0, 1024), nullptr));
        if (!r || r->format != 8) return {};
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                 xcb_get_property_value_length(r.get()));
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t clientList_ = XCB_NONE, pid_ = XCB_NONE, name_ = XCB_NONE, utf8_ = XCB_NONE;
};

// Whether `condition` comes to hold and keeps holding over every look for a second, within 60 s:
// Qt may resize or move a window again after it showed.
template <typename F>
bool holds(F condition) {
    QElapsedTimer since;
    return QTest::qWaitFor([&] {
        if (!condition()) since.invalidate();
        else if (!since.isValid()) since.start();
        return since.isValid() && since.elapsed() >= 1000;
    }, 60000);
}

// An X server of the test's own of `size` with openbox, settings of the test's own and the program
// started on it. Every step answers whether it worked; the program and openbox end with it.
class ProgramSession {
public:
    explicit ProgramSession(const QString& size) : server_(size) {
        ready_ = QTest::qWaitFor([&] { return (windows_ = std::make_unique<ServerWindows>(server_.display()))->connected(); }, 20000);
        if (!ready_) return;
        openbox_.setProcessEnvironment(server_.environment());
        openbox_.start(QStringLiteral("openbox"), {});
        ready_ = windowManagerTakesWindows(server_.display());
        // A compositing manager, as every desktop has.
        compositor_.setProcessEnvironment(server_.environment());
        compositor_.start(QStringLiteral("xcompmgr"), {});
        ready_ = ready_ && compositor_.waitForStarted();
    }
    ~ProgramSession() {
        for (QProcess* p : {&app_, &compositor_, &openbox_}) {
            if (p->state() == QProcess::NotRunning) continue;
            ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
            p->waitForFinished(5000);
        }
    }
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;

    bool ready() const { return ready_; }
    // Whether openbox still runs, and how it ended otherwise ("exit 1", "crashed").
    QString windowManagerState() const {
        if (openbox_.state() != QProcess::NotRunning) return QStringLiteral("running");
        return openbox_.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                             : QStringLiteral("exit %1").arg(openbox_.exitCode());
    }
    PrivateXServer& server() { return server_; }
    ServerWindows& windows() { return *windows_; }

    bool xrandr(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(server_.environment());
        p.start(QStringLiteral("xrandr"), args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // Waits until the server lists exactly these monitors (names), in any order.
    bool monitorsAre(QStringList names) {
        names.sort();
        return QTest::qWaitFor([&] {
            QStringList listed;
            for (const QString& line : server_.output(QStringLiteral("xrandr"), {"--listmonitors"}).split('\n').mid(1))
                if (const QString name = line.section(' ', 1, 1, QString::SectionSkipEmpty).remove('*').remove('+');
                    !name.isEmpty())
                    listed << name;
            listed.sort();
            return listed == names;
        }, 20000);
    }

    // Starts the program with `widgets` and `settings` stored (launched before, unless `settings`
    // say otherwise) and `more` in its environment.
    bool start(const std::vector<WidgetConfig>& widgets, const QProcessEnvironment& more = {},
               QJsonObject settings = {}) {
        if (!ready_ || !QFile::exists(appBinary())) return false;
        if (!QDir().mkpath(QFileInfo(settingsPath()).path())) return false;
        if (!settings.contains("hasLaunchedBefore")) settings.insert("hasLaunchedBefore", true);
        settings.insert("widgets.v2", QString::fromUtf8(WidgetConfig::encodeList(widgets)));
        writeBytes(settingsPath(), QJsonDocument(settings).toJson());
        return launch(more);
    }
    // Ends the program at once, as a logout does, and starts it again on the settings it left, with
    // `more` in its environment.
    bool restart(const QProcessEnvironment& more = {}) {
        if (app_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(app_.processId()), SIGKILL);
            app_.waitForFinished(5000);
        }
        return launch(more);
    }
    // The settings as the program keeps them now.
    QJsonObject settings() const {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    // The stored widget list.
    std::vector<WidgetConfig> storedWidgets() const {
        return WidgetConfig::decodeList(settings().value("widgets.v2").toString().toUtf8()).value_or(std::vector<WidgetConfig>{});
    }
    // Launches the program again as a user does while it runs: the running copy shows its main
    // window and the new one hands over and ends. Whether it ended so.
    bool launchAgain() {
        QProcess again;
        again.setProcessEnvironment(app_.processEnvironment());
        again.setProcessChannelMode(QProcess::ForwardedChannels);
        again.start(appBinary(), {});
        return again.waitForFinished(60000) && again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0;
    }
    qint64 pid() const { return app_.processId(); }
    // Waits up to `ms` for the program to end by itself; whether it ended so, with exit code 0.
    bool endsCleanly(int ms) {
        return app_.waitForFinished(ms) && app_.exitStatus() == QProcess::NormalExit && app_.exitCode() == 0;
    }
    // Keys and pointer through this server, as a user's.
    void xdotool(const QStringList& args) { server_.xdotool(args); }
    // The program's shown windows by title, in the server's pixels.
    std::multimap<QString, QRect> shown() { return windows_->shownWindowsOf(pid()); }

private:
    QString settingsPath() const { return home_.path() + "/config/kestrelboard/defaults.json"; }
    bool launch(const QProcessEnvironment& more) {
        QProcessEnvironment env = launchEnvironment(home_.path(), qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        env.insert("DISPLAY", server_.display());
        for (const QString& key : more.keys()) env.insert(key, more.value(key));
        app_.setProcessEnvironment(env);
        app_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app_.start(appBinary(), {});
        return app_.waitForStarted();
    }

    PrivateXServer server_;
    std::unique_ptr<ServerWindows> windows_;
    QProcess openbox_;
    QProcess compositor_;
    QTemporaryDir home_;
    QProcess app_;
    bool ready_ = false;
};

}  // namespace kb::test
