#pragma once
// "--render-ui": the pictures of the application's own interface. Every skin's preset desktop as
// the Themes tab shows it ("preset-<skin>.png", 1440 × 900), then the main window's four tabs and
// the My Themes section, each laid out whole in one tall picture ("ui-<tab>.png", "ui-mythemes.png").
// The window's view tree is built exactly as the window builds it (the tabs through the makers the
// application installs), under the snapshot flag: scroll areas stand unrolled, nothing shows a
// hover and no menu opens. No window reaches a screen.
//
// Like the other render modes (PreviewRenderer.h): sample data, the fixed clock of KB_RENDER_TIME,
// one standard-output line per file and, for each file that could not be written, a line on
// standard error and status 1. With SKIN naming a skin only that skin's preset desktop is drawn.
#include "main/core/CommandLine.h"
#include "main/window/MainWindowModel.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <ostream>
#include <vector>

namespace kb::InterfaceScreens {

inline constexpr double presetScale = 1;
inline constexpr double screenScale = 1.5;

// One picture of the main window: its file, what the window model shows, and the window's frame
// in points (the content beyond its bottom is cut off).
struct Screen {
    QString file;
    MainTab tab = MainTab::themes;
    ThemesSection section = ThemesSection::themes;
    bool welcome = false;
    QSize size;
};
// The screens in the order they are written: the four tabs in tab order (the Themes tab with its
// welcome banner), then My Themes.
std::vector<Screen> screens();

// The main window's view on `model`, as it stands now, laid out at `size` points and drawn at
// `scale` pixels per point (pixel ratio 1 in the result).
QImage renderWindow(MainWindowModel& model, QSize size, double scale);

int run(const QString& folder, const Environment& env, std::ostream& out, std::ostream& err);
// As the command line runs it: process environment, standard output and error.
int run(const QString& folder);

}  // namespace kb::InterfaceScreens
