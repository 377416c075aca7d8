#pragma once
// What clicking a widget opens: the related application or settings page of its kind. On Linux an
// application or settings page is a list of XDG desktop entries tried in order (GNOME, KDE, XFCE
// and common stand-alone applications); the first installed one is started, without a shell, and
// when none can be, the caller hears what was tried.
#include "main/core/WidgetKinds.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kb::WidgetActions {

bool hasAction(WidgetKind kind);

// The desktop entries tried for a kind, in order; `playingApp` is the now-playing track's player
// name (empty when nothing plays). Empty for kinds without an action.
QStringList candidates(WidgetKind kind, const QString& playingApp = {});

// What the user is told when a kind's action opened nothing: every candidate was missing or would
// not start. Plain text.
struct Failure {
    QString text;             // names what was tried as the user knows it: "Couldn't open the power settings"
    QString informativeText;  // names every program tried, as the user knows it ("Disk Usage Analyzer")
    bool operator==(const Failure&) const = default;
};
Failure failure(WidgetKind kind, const QString& playingApp = {});

// Starts the first installed candidate (off the main thread, unless a launcher is given, which runs
// at once). When none starts, `failed` hears it once, on the main thread. Does nothing for kinds
// without an action.
using Launcher = std::function<bool(const QStringList& desktopIds)>;
using Failed = std::function<void(const Failure&)>;
void open(WidgetKind kind, const QString& playingApp = {}, const Failed& failed = {}, const Launcher& launcher = {});

}  // namespace kb::WidgetActions
