#pragma once
// The program's dialogs (alerts, confirmations, file choosers) over its own layers: each dialog
// window is kept above as it shows and stacked over the edit backdrops and the floating widgets,
// so it is seen and takes the mouse wherever it was asked from; when it closes, the widgets are
// stacked above the backdrops again (the window manager raises a backdrop clicked meanwhile), and
// the keyboard goes back to the window of ours that held it as the dialog showed (while editing, to
// a backdrop, so that Escape still ends edit mode). One application-wide event filter does it for
// every dialog, whoever shows it. Main thread only.
#include <QList>

class QWidget;

namespace kb::DialogsAbove {

// Starts watching the application's windows and connects the widget manager's hook.
void install();
// The dialogs shown now, in the order they showed.
QList<QWidget*> windows();

}  // namespace kb::DialogsAbove
