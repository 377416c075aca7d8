#pragma once
// The local time zone, looked up once and again only when it changes. Left alone, the C library
// (and so every local time Qt computes) checks /etc/localtime on each clock read; with TZ naming
// the zone it reads the zone once. So TZ is set to the zone /etc/localtime names, unless the user
// set TZ, and set afresh when /etc/localtime changes.
#include <QString>
#include <QTimeZone>

namespace kb::LocalZone {

// The zone in force, as of the last look.
QTimeZone current();

// Looks at TZ and the zone file now and, when either changed since the last look, makes the C
// library, Qt and ICU take the new zone. Returns whether the zone was taken afresh. The first
// call only takes the zone. Main thread.
bool refresh();

// Looks once a minute from now on (main thread; later calls do nothing).
void watch();

// The file that names the system zone (tests; empty restores /etc/localtime). Its link target
// below a "zoneinfo" folder is the zone's name.
void setZoneFile(const QString& path);

}  // namespace kb::LocalZone
