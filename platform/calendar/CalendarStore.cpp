#include "platform/calendar/CalendarStore.h"

#include "main/core/base/OutsideText.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

namespace kb {

namespace {

// A calendar file larger than this is not read: it would stall every reload.
constexpr qint64 kMaxCalendarBytes = 64 * 1024 * 1024;

QString dataHome() {
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : env;
}

QString configHome() {
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : env;
}

QString smallTextFile(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.read(4096)).trimmed();
}

// The few keys we read from an Evolution .source file (a key file, "Key=Value" in sections).
struct SourceInfo {
    QString name;
    QString color;
};

SourceInfo evolutionSource(const QString& sourcesDir, const QString& uid) {
    SourceInfo info;
    const QString content = smallTextFile(sourcesDir + QLatin1Char('/') + uid + QStringLiteral(".source"));
    QString section;
    for (const QString& raw : content.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == QLatin1String("[Data Source]") && key == QLatin1String("DisplayName")) info.name = value;
        if ((section == QLatin1String("[Calendar]") || section == QLatin1String("[Task List]")) &&
            key == QLatin1String("Color")) {
            info.color = value;
        }
    }
    return info;
}

std::optional<QColor> parseColor(const QString& text) {
    QString t = text.trimmed();
    // #RRGGBBAA (alpha last, as CSS writes it) -> QColor's #AARRGGBB
    if (t.size() == 9 && t.startsWith(QLatin1Char('#'))) t = QLatin1Char('#') + t.mid(7, 2) + t.mid(1, 6);
    if (t.isEmpty() || t.size() > 32) return std::nullopt;
    const QColor c = QColor::fromString(t);
    if (!c.isValid()) return std::nullopt;
    return c;
}

QStringList icsFiles(const QDir& dir) {
    QStringList out;
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name)) {
        out << fi.absoluteFilePath();
    }
    return out;
}

// A folder with a "displayname" or "color" file is a calendar of its own, even with no events yet.
bool isNamedFolder(const QString& path) {
    const QDir dir(path);
    return QFileInfo(path).isDir() && (QFileInfo::exists(dir.filePath(QStringLiteral("displayname"))) ||
                                       QFileInfo::exists(dir.filePath(QStringLiteral("color"))));
}

void addFolder(const QString& folder, std::vector<CalendarInfo>& out) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return;
    auto vdir = [&](const QDir& d) {
        CalendarInfo cal;
        cal.id = d.absolutePath();
        cal.files = icsFiles(d);
        cal.title = sanitizedOutsideText(smallTextFile(d.filePath(QStringLiteral("displayname"))));
        if (cal.title.isEmpty()) cal.title = sanitizedOutsideText(d.dirName());
        cal.color = parseColor(smallTextFile(d.filePath(QStringLiteral("color"))));
        out.push_back(std::move(cal));
    };
    if (isNamedFolder(dir.absolutePath())) {
        vdir(dir);
        return;
    }
    for (const QString& file : icsFiles(dir)) {
        CalendarInfo cal;
        cal.id = file;
        cal.files = {file};
        cal.title = sanitizedOutsideText(QFileInfo(file).completeBaseName());
        out.push_back(std::move(cal));
    }
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir subDir(dir.filePath(sub));
        if (!icsFiles(subDir).isEmpty()) vdir(subDir);
    }
}

}  // namespace

std::vector<CalendarInfo> discoverCalendars(const CalendarStore::Locations& loc) {
    std::vector<CalendarInfo> out;
    if (!loc.evolutionData.isEmpty()) {
        for (const auto& [kind, file] : {std::pair{"calendar", "calendar.ics"}, std::pair{"tasks", "tasks.ics"}}) {
            const QDir dir(loc.evolutionData + QLatin1Char('/') + QLatin1String(kind));
            for (const QString& uid : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                const QString path = dir.absoluteFilePath(uid + QLatin1Char('/') + QLatin1String(file));
                if (!QFileInfo(path).isFile()) continue;
                const SourceInfo src = evolutionSource(loc.evolutionSources, uid);
                CalendarInfo cal;
                cal.id = path;
                cal.files = {path};
                cal.title = sanitizedOutsideText(src.name);
                if (cal.title.isEmpty()) {
                    cal.title = uid == QLatin1String("system") ? QStringLiteral("Personal") : sanitizedOutsideText(uid);
                }
                cal.color = parseColor(src.color);
                out.push_back(std::move(cal));
            }
        }
    }
    addFolder(loc.ownFolder, out);
    for (const QString& folder : loc.userFolders) addFolder(QDir::cleanPath(folder), out);
    // A folder listed twice (or inside another listed one) counts once.
    std::vector<CalendarInfo> unique;
    QSet<QString> seen;
    for (auto& cal : out) {
        if (seen.contains(cal.id)) continue;
        seen.insert(cal.id);
        unique.push_back(std::move(cal));
    }
    return unique;
}

CalendarStore::Locations CalendarStore::standardLocations() {
    Locations loc;
    loc.evolutionData = dataHome() + QStringLiteral("/evolution");
    loc.evolutionSources = configHome() + QStringLiteral("/evolution/sources");
    loc.ownFolder = dataHome() + QStringLiteral("/kestrelboard/calendars");
    return loc;
}

CalendarStore& CalendarStore::shared() {
    static auto* store = new CalendarStore();
    return *store;
}

CalendarStore::CalendarStore(Locations locations, QObject* parent)
    : QObject(parent), locations_(std::move(locations)), watcher_(new QFileSystemWatcher(this)),
      debounce_(new QTimer(this)) {
    debounce_->setSingleShot(true);
    debounce_->setInterval(300);
    connect(debounce_, &QTimer::timeout, this, [this] {
        rescan();
        emit changed();
    });
    connect(watcher_, &QFileSystemWatcher::fileChanged, debounce_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, debounce_, qOverload<>(&QTimer::start));
    rescan();
}

CalendarStore::~CalendarStore() = default;

void CalendarStore::setUserFolders(const QStringList& folders) {
    locations_.userFolders = folders;
    rescan();
}

void CalendarStore::requestAccess(std::function<void(bool)> done) {
    QMetaObject::invokeMethod(this, [done = std::move(done)] { done(true); }, Qt::QueuedConnection);
}

std::shared_ptr<const ICalendarFile> CalendarStore::parsed(const QString& path) const {
    // Called with mutex_ held.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxCalendarBytes) {
        if (info.isFile())
            logOnce(lcFiles(), QtWarningMsg, QStringLiteral("Calendar left out: larger than %1 bytes: %2").arg(kMaxCalendarBytes).arg(path));
        cache_.erase(path);
        return nullptr;
    }
    const auto found = cache_.find(path);
    if (found != cache_.end() && found->second.modified == info.lastModified() && found->second.size == info.size()) {
        return found->second.file;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        logOnce(lcFiles(), QtWarningMsg, QStringLiteral("Calendar left out: cannot open ") + path + QStringLiteral(" (") + f.errorString() + u')');
        return nullptr;
    }
    auto file = std::make_shared<const ICalendarFile>(f.read(kMaxCalendarBytes));
    cache_[path] = {info.lastModified(), info.size(), file};
    return file;
}

void CalendarStore::rescan() {
    const std::vector<CalendarInfo> found = discoverCalendars(locations_);
    std::vector<CalendarInfo> cals;
    {
        QMutexLocker lock(&mutex_);
        for (CalendarInfo cal : found) {
            // Files that cannot be read, are empty or hold no calendar are left out; a calendar
            // with none left is not one, unless it is a folder that names itself.
            QStringList usable;
            for (const QString& path : cal.files) {
                const auto file = parsed(path);
                if (file && file->isCalendar()) usable << path;
            }
            if (usable.isEmpty() && !isNamedFolder(cal.id)) continue;
            const bool single = cal.files.size() == 1;
            cal.files = usable;
            for (const QString& path : cal.files) {
                const auto file = parsed(path);
                cal.hasEvents = cal.hasEvents || file->hasEvents();
                cal.hasTodos = cal.hasTodos || file->hasTodos();
                if (single) {
                    const CalendarHeader h = file->header();
                    if (!h.name.isEmpty()) cal.title = h.name;
                    if (!cal.color && !h.color.isEmpty()) cal.color = parseColor(h.color);
                }
            }
            cals.push_back(std::move(cal));
        }
        // Drop cached files that no calendar holds any more.
        QSet<QString> live;
        for (const auto& cal : found)
            for (const auto& f : cal.files) live.insert(f);
        for (auto it = cache_.begin(); it != cache_.end();) it = live.contains(it->first) ? std::next(it) : cache_.erase(it);
        calendars_ = cals;
        scanned_ = true;
    }
    // Left-out files stay watched: once written properly they are calendars.
    watch(found);
}

void CalendarStore::watch(const std::vector<CalendarInfo>& cals) {
    QStringList wanted;
    auto addDir = [&](const QString& d) {
        if (QFileInfo(d).isDir()) wanted << d;
    };
    addDir(locations_.evolutionData + QStringLiteral("/calendar"));
    addDir(locations_.evolutionData + QStringLiteral("/tasks"));
    addDir(locations_.ownFolder);
    for (const QString& f : locations_.userFolders) addDir(QDir::cleanPath(f));
    for (const auto& cal : cals) {
        for (const QString& f : cal.files) {
            wanted << f;
            addDir(QFileInfo(f).absolutePath());  // atomic replacements show as folder changes
        }
    }
    wanted.removeDuplicates();
    const QStringList current = watcher_->files() + watcher_->directories();
    QStringList stale;
    for (const QString& p : current)
        if (!wanted.contains(p)) stale << p;
    if (!stale.isEmpty()) watcher_->removePaths(stale);
    QStringList added;
    for (const QString& p : wanted)
        if (!current.contains(p)) added << p;
    if (!added.isEmpty()) watcher_->addPaths(added);
}

std::vector<CalendarInfo> CalendarStore::calendars() const {
    QMutexLocker lock(&mutex_);
    return calendars_;
}

std::vector<StoredEvent> CalendarStore::events(const QDateTime& from, const QDateTime& to,
                                               const QSet<QString>& calendarIds) const {
    std::vector<StoredEvent> out;
    QMutexLocker lock(&mutex_);
    for (const CalendarInfo& cal : calendars_) {
        if (!calendarIds.contains(cal.id)) continue;
        for (const QString& path : cal.files) {
            const auto file = parsed(path);
            if (!file) continue;
            for (CalendarEvent& e : file->events(from, to)) out.push_back({std::move(e), cal.id, path});
        }
    }
    return out;
}

std::vector<StoredTodo> CalendarStore::openTodos() const {
    std::vector<StoredTodo> out;
    QMutexLocker lock(&mutex_);
    for (const CalendarInfo& cal : calendars_) {
        for (const QString& path : cal.files) {
            const auto file = parsed(path);
            if (!file) continue;
            int index = 0;
            for (CalendarTodo& t : file->openTodos()) {
                // Without a UID a to-do cannot be found again; it still shows, by position.
                const QString key = t.uid.isEmpty() ? QStringLiteral("@%1").arg(index) : t.uid;
                ++index;
                out.push_back({std::move(t), path + QLatin1Char('#') + key, cal.id});
            }
        }
    }
    return out;
}

CalendarStore::CompleteResult CalendarStore::complete(const QString& todoId, const QDateTime& when) {
    const qsizetype hash = todoId.indexOf(QLatin1Char('#'));
    if (hash <= 0) return CompleteResult::gone;
    const QString path = todoId.left(hash);
    const QString uid = todoId.mid(hash + 1);
    {
        QMutexLocker lock(&mutex_);
        bool known = false;
        for (const auto& cal : calendars_) known = known || cal.files.contains(path);
        if (!known) return CompleteResult::gone;
    }
    if (uid.startsWith(QLatin1Char('@'))) return CompleteResult::failed;

    QMutexLocker lock(&mutex_);
    // Another program may write the file while we do: read, edit, and write only if the file is
    // still what we read; otherwise start again from its new content.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) return CompleteResult::gone;
        const QByteArray original = in.read(kMaxCalendarBytes + 1);
        in.close();
        if (original.size() > kMaxCalendarBytes) return CompleteResult::failed;
        bool advanced = false;
        const std::optional<QByteArray> edited = markTodoCompleted(original, uid, when, &advanced);
        if (!edited) {
            const ICalendarFile file(original);
            const auto todos = file.openTodos();
            const bool stillOpen = std::any_of(todos.begin(), todos.end(), [&](const CalendarTodo& t) { return t.uid == uid; });
            return stillOpen ? CompleteResult::failed : CompleteResult::gone;
        }
        AtomicFile out(path);
        if (!out.open(QFileInfo(path).permissions()) || !out.write(*edited)) return CompleteResult::failed;
        QFile check(path);
        if (!check.open(QIODevice::ReadOnly) || check.read(kMaxCalendarBytes + 1) != original) {
            out.cancel();
            continue;
        }
        if (!out.commit()) return CompleteResult::failed;
        cache_.erase(path);
        return advanced ? CompleteResult::advanced : CompleteResult::completed;
    }
    return CompleteResult::failed;
}

}  // namespace kb
