#pragma once
// The program's dialogs (alerts, confirmations, file choosers) over its own layers: each dialog
// window is kept above as it shows and stacked over the edit backdrops and the floating widgets,
// so it is seen and takes the mouse wherever it was asked from; when it closes, the widgets are
// stacked above the backdrops again (the window manager raises a backdrop clicked meanwhile), and
// the keyboard goes back to the window of ours that held it as the dialog showed (while editing, to
// a backdrop, so that Escape still ends edit mode). One application-wide event filter does it for
// every dialog, whoever shows it. While editing, other windows of ours join them under the dialogs
// (`keepOver`): edit mode's hints, and the main window brought up meanwhile, which would otherwise
// open under the dimmed backdrop and take the keyboard there. Main thread only.
#include <QList>

class QWidget;

namespace kb::DialogsAbove {

// Starts watching the application's windows and connects the widget manager's hook.
void install();
// While editing: keeps `window`, shown now, over the edit backdrops and the floating widgets, under
// the dialogs, until it hides or edit mode ends; a window that was not kept above by itself goes
// back to its own layer then. When it hides holding the keyboard, the keyboard goes back to where it
// was as it was kept (a backdrop). `overTheOthers` keeps it over the other windows kept too (edit
// mode's hints, which must stay in sight). Outside edit mode it does nothing.
void keepOver(QWidget* window, bool overTheOthers = false);
// The windows kept over, in the order they came (those over the others last), then the dialogs shown
// now, in the order they showed.
QList<QWidget*> windows();

}  // namespace kb::DialogsAbove
