#pragma once
// What the window tests read of the X server and do to it: a window's id, its EWMH states and
// place in the stacking order, the real pointer driven by xdotool, the program under test.
#include "platform/x11/X11.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace kb::test {

inline xcb_window_t idOf(QWidget* w) { return static_cast<xcb_window_t>(w->windowHandle()->winId()); }
inline xcb_window_t idOf(QWidget& w) { return idOf(&w); }

inline bool hasState(QWidget* w, xcb_atom_t state) { return x11::property32(idOf(w), x11::atoms().netWmState).contains(state); }
inline bool hasState(QWidget& w, xcb_atom_t state) { return hasState(&w, state); }

// Position of a window in the manager's bottom-to-top stacking list (-1 when absent).
inline int stackIndex(QWidget* w) {
    return x11::property32(x11::rootWindow(), x11::atoms().netClientListStacking).indexOf(idOf(w));
}
inline int stackIndex(QWidget& w) { return stackIndex(&w); }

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
