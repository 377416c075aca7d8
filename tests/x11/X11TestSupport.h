#pragma once
// What the window tests read of the X server and do to it: a window's id, its EWMH states and
// place in the stacking order, the real pointer driven by xdotool, the program under test.
#include "platform/x11/X11.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace kb::test {

// An X server of a test's own (Xvfb, no window manager, no compositor), on a free display.
class PrivateXServer {
public:
    explicit PrivateXServer(const QString& size = QStringLiteral("1920x1080")) {
        for (int n = 600 + QRandomGenerator::global()->bounded(300); n < 1000; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            display_ = QStringLiteral(":%1").arg(n);
            break;
        }
        // -noreset: monitors set with xrandr stay when the client that set them leaves.
        xvfb_.start(QStringLiteral("Xvfb"), {display_, "-screen", "0", size + "x24", "-nolisten", "tcp", "-noreset"});
        xvfb_.waitForStarted();
    }
    ~PrivateXServer() {
        xvfb_.terminate();
        xvfb_.waitForFinished(3000);
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const QString& display() const { return display_; }
    // Runs `program` against this server, waiting for it to end.
    void run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        ASSERT_TRUE(p.waitForFinished(5000));
        ASSERT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    }
    void xdotool(const QStringList& args) { run(QStringLiteral("xdotool"), args); }
    // What `program` prints on this server (empty when it fails).
    QString output(const QString& program, const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        if (!p.waitForFinished(5000) || p.exitCode() != 0) return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    QProcessEnvironment environment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        return env;
    }

private:
    QString display_;
    QProcess xvfb_;
};

inline xcb_window_t idOf(QWidget* w) { return static_cast<xcb_window_t>(w->windowHandle()->winId()); }
inline xcb_window_t idOf(QWidget& w) { return idOf(&w); }

inline bool hasState(QWidget* w, xcb_atom_t state) { return x11::property32(idOf(w), x11::atoms().netWmState).contains(state); }
inline bool hasState(QWidget& w, xcb_atom_t state) { return hasState(&w, state); }

// Position of a window in the manager's bottom-to-top stacking list (-1 when absent).
inline int stackIndex(QWidget* w) {
    return x11::property32(x11::rootWindow(), x11::atoms().netClientListStacking).indexOf(idOf(w));
}
inline int stackIndex(QWidget& w) { return stackIndex(&w); }

// What the X server holds for `window` (premultiplied ARGB32, as it lies in memory here): the
// window's own pixels, not the composited screen. Null when it cannot be read.
inline QImage serverPixels(xcb_window_t window, QSize size) {
    xcb_connection_t* c = x11::connection();
    if (!c) return {};
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(size.width()), uint16_t(size.height()), ~0u),
        nullptr);
    if (!reply) return {};
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    const uint8_t* data = xcb_get_image_data(reply);
    if (xcb_get_image_data_length(reply) >= size.width() * size.height() * 4)
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(out.scanLine(y), data + size_t(y) * size.width() * 4, size_t(size.width()) * 4);
    else
        out = QImage();
    std::free(reply);
    return out;
}

// Runs xdotool (pointer moves and clicks through the X server, as a user's).
inline void xdotool(const QStringList& args) { QProcess::execute(QStringLiteral("xdotool"), args); }

// A window that counts the presses it receives.
class ClickCounter : public QWidget {
public:
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

// The program itself, beside the test programs' folder.
inline QString appBinary() {
    return QDir(QCoreApplication::applicationDirPath() + "/..").absoluteFilePath(QStringLiteral("kestrelboard"));
}

}  // namespace kb::test
