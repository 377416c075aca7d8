#pragma once
// What clicking a widget opens: the related application or settings page of its kind. On Linux an
// application or settings page is a list of XDG desktop entries tried in order (GNOME, KDE, XFCE
// and common stand-alone applications); the first installed one is started, without a shell.
#include "main/core/WidgetKinds.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kb::WidgetActions {

bool hasAction(WidgetKind kind);

// The desktop entries tried for a kind, in order; `playingApp` is the now-playing track's player
// name (empty when nothing plays). Empty for kinds without an action.
QStringList candidates(WidgetKind kind, const QString& playingApp = {});

// Starts the first installed candidate. Reports nothing; does nothing for kinds without an action.
using Launcher = std::function<bool(const QStringList& desktopIds)>;
void open(WidgetKind kind, const QString& playingApp = {}, const Launcher& launcher = {});

}  // namespace kb::WidgetActions
