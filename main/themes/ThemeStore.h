#pragma once
// The saved desktops of My Themes, newest first, persisted as JSON text under the user-defaults key
// "savedThemes.v1" after every change. Main thread only.
//
// Loading reads element by element: a saved desktop that cannot be read costs only itself. When the
// stored value held anything that could not be read, the whole stored value is copied aside under
// "savedThemes.v1.unreadable" (a list of such copies, oldest first) before the first write replaces
// it, so nothing the user saved is ever overwritten unread.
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

    // Loads from `store`; nullptr means the shared user defaults (looked up at every use).
    explicit ThemeStore(UserDefaults* store = nullptr, QObject* parent = nullptr);

    // The process-wide store, created on first use.
    static ThemeStore& shared();
    // Replaces the shared instance (tests); the caller keeps ownership. nullptr restores the standard one.
    static void setShared(ThemeStore* store);

    const std::vector<SavedTheme>& themes() const { return themes_; }

    // Puts `theme` first and persists.
    void add(SavedTheme theme);
    // Puts each of `themes` first in turn (the last ends first) and persists once.
    void add(std::vector<SavedTheme> themes);
    // Removes every saved desktop with this id, keeping the others' order, and persists (also when
    // nothing matched).
    void remove(const QUuid& id);
    // Gives the first saved desktop with this id the name as given (no trimming, empty allowed) and
    // persists; false, and nothing written, when there is none.
    bool rename(const QUuid& id, const QString& name);

    // Reads the stored list again (tests and tools).
    void reload();

signals:
    void themesChanged();

private:
    UserDefaults& defaults() const;
    void persist();

    UserDefaults* store_;
    std::vector<SavedTheme> themes_;
    // The stored value as loaded, while it held something that could not be read and has not yet
    // been copied aside.
    QJsonValue unread_ = QJsonValue(QJsonValue::Undefined);
};

}  // namespace kb
