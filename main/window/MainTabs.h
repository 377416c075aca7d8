#pragma once
// Where the tabs' views come from. The main window builds the Themes tab itself; the Widgets,
// Wallpapers and Settings tabs and the Themes tab's "My Themes" section are made by the makers the
// composition root sets here. A tab without a maker shows an empty page. A maker is called each
// time its tab (or section) is shown, and the window owns and deletes what it returns.
#include "main/window/MainWindowModel.h"

#include <QWidget>
#include <functional>

namespace kb::MainTabs {

using Maker = std::function<QWidget*(QWidget* parent)>;

void setMaker(MainTab tab, Maker maker);
void setMyThemesMaker(Maker maker);

// The tab's view from its maker, else an empty page (the Themes tab is not made here).
QWidget* make(MainTab tab, QWidget* parent);
// The "My Themes" section from its maker, else an empty page.
QWidget* makeMyThemes(QWidget* parent);

}  // namespace kb::MainTabs
