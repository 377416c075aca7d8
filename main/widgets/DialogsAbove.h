#pragma once
// The program's dialogs (alerts, confirmations, file choosers) over its own layers: each dialog
// window is kept above as it shows and stacked over the edit backdrops and the floating widgets,
// so it is seen and takes the mouse wherever it was asked from; when it closes, the widgets are
// stacked above the backdrops again (the window manager raises a backdrop clicked meanwhile), and
// the keyboard goes back to the window of ours that held it as the dialog showed (while editing, to
// a backdrop, so that Escape still ends edit mode). One application-wide event filter does it for
// every dialog, whoever shows it. Other windows of ours join them under the dialogs (`keepOver`):
// edit mode's hints, and the main window, which the floating widgets would otherwise cover with
// the very switch that puts them back (the On top layer, a pinned widget), and which, brought up
// while editing, would open under the dimmed backdrop and take the keyboard there. Main thread only.
#include <QList>

class QWidget;

namespace kb::DialogsAbove {

// Starts watching the application's windows and connects the widget manager's hooks.
void install();
// Keeps `window`, shown now, over the floating widgets and the edit backdrops, under the dialogs,
// until the program hides it: while editing when it came (or came up again) in edit mode, else while
// a widget floats above other windows. Meanwhile it is in the kept-above layer; otherwise it is in
// its own, so a window that edit mode finds open lies under the dimmed backdrops, and with no widget
// floating the main window stacks with other programs' windows as any window does. When it hides
// holding the keyboard while editing, the keyboard goes back to where it was as it was kept (a
// backdrop). `overTheOthers` keeps it over the other windows kept too (edit mode's hints, which
// must stay in sight).
void keepOver(QWidget* window, bool overTheOthers = false);
// The windows kept over take the kept-above layer or leave it as edit mode and the widgets' levels
// now ask (the widget manager calls it before every restack).
void followLevels();
// The windows kept over and in the kept-above layer now, shown and not minimised, in the order they
// came (those over the others last), then the dialogs shown now, in the order they showed.
QList<QWidget*> windows();

}  // namespace kb::DialogsAbove
