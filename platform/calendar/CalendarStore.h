#pragma once
// The user's calendars and task lists as iCalendar files on disk:
//   - Evolution's local stores: $XDG_DATA_HOME/evolution/calendar/<source>/calendar.ics and
//     .../tasks/<source>/tasks.ics, titled and coloured from $XDG_CONFIG_HOME/evolution/sources;
//   - our own folder, $XDG_DATA_HOME/kestrelboard/calendars;
//   - folders handed to setUserFolders() (the application hands none so far).
// In our folder and those, every *.ics file is one calendar, and every sub-folder of .ics
// files (a vdir, as vdirsyncer and khal keep them, with optional "displayname" and "color" files)
// is one calendar; a folder that itself has a "displayname" or "color" file is one vdir.
// A file that cannot be read, is empty or holds no VCALENDAR is no calendar and no part of one.
//
// A calendar's identifier is the absolute path of its file or folder. Files are parsed once and
// cached by modification time and size; the folders and files are watched, and `changed()` comes
// shortly after anything changes. Reads may run on any thread; discovery and watching run on the
// store's thread.
#include "platform/calendar/ICalendarFile.h"

#include <QColor>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kb {

struct CalendarInfo {
    QString id;     // absolute path of the file or folder
    QString title;  // plain text
    std::optional<QColor> color;
    bool hasEvents = false;
    bool hasTodos = false;
    QStringList files;  // the .ics files that hold a calendar, in name order

    bool operator==(const CalendarInfo&) const = default;
};

struct StoredEvent {
    CalendarEvent event;
    QString calendarId;
    QString file;
};

struct StoredTodo {
    CalendarTodo todo;
    QString id;  // "<file>#<uid>": identifies the to-do for completion
    QString calendarId;
};

class CalendarStore : public QObject {
    Q_OBJECT
public:
    struct Locations {
        QString evolutionData;    // …/evolution (holds calendar/ and tasks/)
        QString evolutionSources; // …/evolution/sources (the .source files)
        QString ownFolder;        // …/kestrelboard/calendars
        QStringList userFolders;
    };
    static Locations standardLocations();

    static CalendarStore& shared();
    explicit CalendarStore(Locations locations = standardLocations(), QObject* parent = nullptr);
    ~CalendarStore() override;

    // The folders the user added (replaces the previous list; rescans).
    void setUserFolders(const QStringList& folders);
    // Our own folder of calendar files (it never changes; any thread).
    QString ownFolder() const { return locations_.ownFolder; }

    // Asks for access. Local files need no grant: the answer is yes, delivered on the next turn
    // of the event loop. A subclass may answer otherwise.
    virtual void requestAccess(std::function<void(bool)> done);

    // Finds the calendars again and updates the watches (store thread).
    void rescan();
    // The calendars of the last scan, in discovery order (any thread).
    std::vector<CalendarInfo> calendars() const;
    // Event occurrences overlapping [from, to) of the given calendars, in calendar, file and
    // component order (any thread).
    std::vector<StoredEvent> events(const QDateTime& from, const QDateTime& to, const QSet<QString>& calendarIds) const;
    // Every open to-do of every calendar (any thread).
    std::vector<StoredTodo> openTodos() const;

    enum class CompleteResult { completed, advanced, gone, failed };
    // Marks the to-do completed and writes its file atomically; every other byte of the file stays.
    // advanced: a repeating to-do moved on to its next occurrence and stays open (see
    // markTodoCompleted); gone: the to-do is no longer in the file (or no longer open); failed: the
    // file could not be written, so it is still open.
    virtual CompleteResult complete(const QString& todoId, const QDateTime& when);

signals:
    void changed();

private:
    std::shared_ptr<const ICalendarFile> parsed(const QString& path) const;
    void watch(const std::vector<CalendarInfo>& cals);

    Locations locations_;
    mutable QMutex mutex_;  // guards calendars_, cache_ and every libical call
    std::vector<CalendarInfo> calendars_;
    bool scanned_ = false;
    struct CacheEntry {
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<const ICalendarFile> file;
    };
    mutable std::map<QString, CacheEntry> cache_;
    QFileSystemWatcher* watcher_;
    QTimer* debounce_;
};

// The calendars under the given locations (pure over the file system).
std::vector<CalendarInfo> discoverCalendars(const CalendarStore::Locations& locations);

}  // namespace kb
