#include "platform/LocalZone.h"

#include <QFileInfo>
#include <QTimer>

#include <unicode/timezone.h>

#include <sys/stat.h>

#include <ctime>
#include <mutex>

namespace kb::LocalZone {

namespace {

constexpr int lookEveryMs = 60 * 1000;

// What identifies one state of the zone file: where its link points and the file it reaches.
struct Stamp {
    QString target;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    off_t size = -1;

    bool operator==(const Stamp& o) const {
        return target == o.target && device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && size == o.size;
    }
};

struct State {
    std::mutex mutex;
    QTimeZone zone;
    bool taken = false;
    QString file = QStringLiteral("/etc/localtime");
    Stamp stamp;
    // TZ as this module set it; empty when TZ is the user's (or unset because no name was found).
    QByteArray ours;
    // TZ as last seen, and whether it was set at all.
    QByteArray seen;
    bool seenSet = false;
};

State& state() {
    static State s;
    return s;
}

Stamp stampOf(const QString& file) {
    Stamp s;
    s.target = QFileInfo(file).symLinkTarget();
    struct stat st{};
    if (::stat(QFile::encodeName(file).constData(), &st) == 0) {
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.modified = st.st_mtim;
        s.size = st.st_size;
    }
    return s;
}

// The zone the file names: its link target below "zoneinfo/", else Qt's reading of the system's
// zone with TZ unset (/etc/timezone and the like). Empty when none is found.
QByteArray systemZoneName(const QString& file, const Stamp& stamp) {
    const int at = stamp.target.lastIndexOf(QStringLiteral("/zoneinfo/"));
    if (at >= 0) {
        QString name = stamp.target.mid(at + 10);
        for (const QString& prefix : {QStringLiteral("posix/"), QStringLiteral("right/")})
            if (name.startsWith(prefix)) name = name.mid(prefix.size());
        if (!name.isEmpty()) return name.toUtf8();
    }
    if (file != QStringLiteral("/etc/localtime")) return {};
    const QByteArray id = QTimeZone::systemTimeZoneId();
    return QTimeZone(id).isValid() ? id : QByteArray();
}

// Sets TZ to the system zone's name, or leaves it unset when none is found. Caller holds nothing
// else: qputenv and tzset take the environment's own lock.
void pinSystemZone(State& s) {
    qunsetenv("TZ");
    s.ours = systemZoneName(s.file, s.stamp);
    if (!s.ours.isEmpty()) qputenv("TZ", s.ours);
}

void take(State& s) {
    tzset();
    QTimeZone zone = QTimeZone::systemTimeZone();
    // ICU keeps the zone it found first; it reads TZ again when asked.
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    s.seen = qgetenv("TZ");
    s.seenSet = qEnvironmentVariableIsSet("TZ");
    const std::lock_guard lock(s.mutex);
    s.zone = std::move(zone);
    s.taken = true;
}

}  // namespace

QTimeZone current() {
    State& s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (s.taken) return s.zone;
    }
    return QTimeZone::systemTimeZone();
}

bool refresh() {
    State& s = state();
    const Stamp stamp = stampOf(s.file);
    const QByteArray tz = qgetenv("TZ");
    const bool tzSet = qEnvironmentVariableIsSet("TZ");
    if (!s.taken) {
        s.stamp = stamp;
        if (!tzSet) pinSystemZone(s);
        take(s);
        return false;
    }
    const bool tzChanged = tz != s.seen || tzSet != s.seenSet;
    const bool fileChanged = !(stamp == s.stamp);
    s.stamp = stamp;
    if (tzChanged) {
        // Someone else set TZ (or cleared it): theirs rules; cleared, the system zone does again.
        s.ours.clear();
        if (!tzSet) pinSystemZone(s);
    } else if (fileChanged && (s.ours.isEmpty() ? !tzSet : tz == s.ours)) {
        pinSystemZone(s);
    } else {
        return false;
    }
    take(s);
    return true;
}

void watch() {
    static QTimer* timer = nullptr;
    if (timer) return;
    refresh();
    timer = new QTimer();
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(lookEveryMs);
    QObject::connect(timer, &QTimer::timeout, [] { refresh(); });
    timer->start();
}

void setZoneFile(const QString& path) {
    State& s = state();
    s.file = path.isEmpty() ? QStringLiteral("/etc/localtime") : path;
}

}  // namespace kb::LocalZone
