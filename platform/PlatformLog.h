#pragma once
// The platform layer's logging categories, and the one-line report of a source that fails.
//
// Every layer declares its categories in one header (this one; platform/view/ViewLog.h;
// main/services/ServicesLog.h), all named "kb.<layer>[.<part>]", so QT_LOGGING_RULES can pick
// them: "kb.*.info=true" says why a widget is blank. What is always there on a working system
// (a /proc file, an X extension) is reported as a warning, shown by default; what may simply be
// absent (a D-Bus peer, the network) as info, shown only when asked for.
#include <QLoggingCategory>
#include <QString>

namespace kb {

Q_DECLARE_LOGGING_CATEGORY(lcX11)   // "kb.platform.x11": the X server and its extensions
Q_DECLARE_LOGGING_CATEGORY(lcDBus)  // "kb.platform.dbus": bus peers (BlueZ, GeoClue, players, notifications)
Q_DECLARE_LOGGING_CATEGORY(lcFiles)  // "kb.platform.files": the user's files we read (calendars), ours we refuse to write

// Writes `what` to `category` at `type` the first time this text is reported in this process and
// never again, so a source that fails on every tick says so once. Thread-safe; costs nothing
// while the category's level is off.
void logOnce(const QLoggingCategory& category, QtMsgType type, const QString& what);

}  // namespace kb
