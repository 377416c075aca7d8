#include "main/themes/ThemeStore.h"

#include "platform/UserDefaults.h"

namespace kb {

namespace {
ThemeStore* g_override = nullptr;
}

ThemeStore::ThemeStore(UserDefaults* store, QObject* parent) : QObject(parent), store_(store) { reload(); }

ThemeStore& ThemeStore::shared() {
    if (g_override) return *g_override;
    static ThemeStore* standard = new ThemeStore();
    return *standard;
}

void ThemeStore::setShared(ThemeStore* store) { g_override = store; }

UserDefaults& ThemeStore::defaults() const { return store_ ? *store_ : UserDefaults::shared(); }

void ThemeStore::reload() {
    themes_.clear();
    unread_ = QJsonValue(QJsonValue::Undefined);
    const QJsonValue stored = defaults().value(key);
    if (stored.isUndefined()) {
        emit themesChanged();
        return;
    }
    SavedThemeList list;
    if (stored.isString()) list = decodeSavedThemes(stored.toString().toUtf8());
    else list.complete = false;
    themes_ = std::move(list.themes);
    if (!list.complete) unread_ = stored;
    emit themesChanged();
}

void ThemeStore::add(SavedTheme theme) {
    std::vector<SavedTheme> one;
    one.push_back(std::move(theme));
    add(std::move(one));
}

void ThemeStore::add(std::vector<SavedTheme> themes) {
    if (themes.empty()) return;
    themes_.insert(themes_.begin(), std::make_move_iterator(themes.rbegin()), std::make_move_iterator(themes.rend()));
    emit themesChanged();
    persist();
}

void ThemeStore::remove(const QUuid& id) {
    std::erase_if(themes_, [&](const SavedTheme& t) { return t.id == id; });
    emit themesChanged();
    persist();
}

bool ThemeStore::rename(const QUuid& id, const QString& name) {
    for (SavedTheme& t : themes_)
        if (t.id == id) {
            t.name = name;
            emit themesChanged();
            persist();
            return true;
        }
    return false;
}

void ThemeStore::persist() {
    UserDefaults& d = defaults();
    if (!unread_.isUndefined()) {
        // Without the copy on disk the unread data stays where it is; the change lives in memory.
        if (!d.keepAside(unreadableKey, unread_)) return;
        unread_ = QJsonValue(QJsonValue::Undefined);
    }
    d.set(key, QString::fromUtf8(encodeSavedThemes(themes_)));
}

}  // namespace kb
