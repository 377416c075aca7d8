#pragma once
// The saved desktops of My Themes, newest first, persisted as JSON text under the user-defaults key
// "savedThemes.v1" after every change. Main thread only.
//
// Loading reads element by element: a saved desktop that cannot be read costs only itself. When the
// stored value held anything that could not be read, the whole stored value is copied aside under
// "savedThemes.v1.unreadable" (a list of such copies, oldest first) before the first write replaces
// it, so nothing the user saved is ever overwritten unread.
//
// The list may take `maxStoredBytes` of the settings file: a change that would make it larger is
// refused and changes nothing, so the settings file never grows past what the next start reads.
#include "main/themes/SavedTheme.h"

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUuid>
#include <vector>

namespace kb {

class UserDefaults;

class ThemeStore : public QObject {
    Q_OBJECT
public:
    static inline const QString key = QStringLiteral("savedThemes.v1");
    static inline const QString unreadableKey = QStringLiteral("savedThemes.v1.unreadable");

    // What the list may take of the settings file, counted as stored there (the list's JSON text
    // inside the settings document, escaped once more): three quarters of what the file may hold,
    // leaving the widget list and the other settings a quarter. A saved desktop of ten widgets takes
    // some 4 KB (room for 6,000 of them), one of 200 widgets whose longest texts are all quotes and
    // backslashes, which escaping doubles at each level, 480 KB (room for 52).
    static constexpr qint64 maxStoredBytes = 24 * 1024 * 1024;
    // The bytes `theme` adds to the stored list.
    static qint64 storedBytes(const SavedTheme& theme);
    // Whether saved desktops of `bytes` more (storedBytes of each) still fit.
    bool hasRoomFor(qint64 bytes) const;
    // The informative text of the alerts that refuse a saved desktop for want of room.
    static inline const QString fullText =
        QStringLiteral("The saved desktops are full. Delete some in My Themes to make room.");

    // Loads from `store`; nullptr means the shared user defaults (looked up at every use).
    explicit ThemeStore(UserDefaults* store = nullptr, QObject* parent = nullptr);

    // The process-wide store, created on first use.
    static ThemeStore& shared();
    // Replaces the shared instance (tests); the caller keeps ownership. nullptr restores the standard one.
    static void setShared(ThemeStore* store);

    const std::vector<SavedTheme>& themes() const { return themes_; }

    // Puts `theme` first and persists. False, and nothing changed, when it does not fit.
    bool add(SavedTheme theme);
    // Puts each of `themes` first in turn (the last ends first) and persists once. False, and
    // nothing changed, when they do not all fit.
    bool add(std::vector<SavedTheme> themes);
    // Removes every saved desktop with this id, keeping the others' order, and persists (also when
    // nothing matched).
    void remove(const QUuid& id);
    // Gives the first saved desktop with this id the name as given (no trimming, empty allowed) and
    // persists; false, and nothing written, when there is none or the longer name does not fit.
    bool rename(const QUuid& id, const QString& name);

    // Reads the stored list again (tests and tools).
    void reload();

signals:
    void themesChanged();

private:
    UserDefaults& defaults() const;
    // Makes `themes` the list when it fits (it is no larger than now, or within both limits).
    bool replace(std::vector<SavedTheme> themes);
    // Writes the list's text; false when the settings refused it as too large.
    bool persist(const QString& text);

    UserDefaults* store_;
    std::vector<SavedTheme> themes_;
    qint64 storedBytes_ = 0;  // what the list takes in the settings file
    // The stored value as loaded, while it held something that could not be read and has not yet
    // been copied aside.
    QJsonValue unread_ = QJsonValue(QJsonValue::Undefined);
};

}  // namespace kb
