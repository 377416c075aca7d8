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

qint64 ThemeStore::storedBytes(const SavedTheme& theme) {
    // Its text inside the list's, escaped as the list's is, and a comma.
    return UserDefaults::storedSize(QString::fromUtf8(theme.encoded())) - 2 + 1;
}

bool ThemeStore::hasRoomFor(qint64 bytes) const {
    return storedBytes_ + bytes <= maxStoredBytes && bytes <= defaults().room();
}

void ThemeStore::reload() {
    themes_.clear();
    unread_ = QJsonValue(QJsonValue::Undefined);
    const QJsonValue stored = defaults().value(key);
    if (!stored.isUndefined()) {
        SavedThemeList list;
        if (stored.isString()) list = decodeSavedThemes(stored.toString().toUtf8());
        else list.complete = false;
        themes_ = std::move(list.themes);
        if (!list.complete) unread_ = stored;
    }
    // As the next write will store it, which need not be as it was stored (by hand, or in part).
    storedBytes_ = UserDefaults::storedSize(QString::fromUtf8(encodeSavedThemes(themes_)));
    emit themesChanged();
}

bool ThemeStore::add(SavedTheme theme) {
    std::vector<SavedTheme> one;
    one.push_back(std::move(theme));
    return add(std::move(one));
}

bool ThemeStore::add(std::vector<SavedTheme> themes) {
    if (themes.empty()) return true;
    std::vector<SavedTheme> next;
    next.reserve(themes.size() + themes_.size());
    next.insert(next.end(), std::make_move_iterator(themes.rbegin()), std::make_move_iterator(themes.rend()));
    next.insert(next.end(), themes_.begin(), themes_.end());
    return replace(std::move(next));
}

void ThemeStore::remove(const QUuid& id) {
    std::vector<SavedTheme> next = themes_;
    std::erase_if(next, [&](const SavedTheme& t) { return t.id == id; });
    replace(std::move(next));  // never larger
}

bool ThemeStore::rename(const QUuid& id, const QString& name) {
    for (size_t i = 0; i < themes_.size(); ++i)
        if (themes_[i].id == id) {
            std::vector<SavedTheme> next = themes_;
            next[i].name = name;
            return replace(std::move(next));
        }
    return false;
}

bool ThemeStore::replace(std::vector<SavedTheme> themes) {
    const QString text = QString::fromUtf8(encodeSavedThemes(themes));
    const qint64 bytes = UserDefaults::storedSize(text);
    const qint64 growth = bytes - storedBytes_;
    // A list already past the limit (written by hand) may still shrink.
    if (growth > 0 && (bytes > maxStoredBytes || growth > defaults().room())) return false;
    if (!persist(text)) return false;
    themes_ = std::move(themes);
    storedBytes_ = bytes;
    emit themesChanged();
    return true;
}

bool ThemeStore::persist(const QString& text) {
    UserDefaults& d = defaults();
    if (!unread_.isUndefined()) {
        // Without the copy on disk the unread data stays where it is; the change lives in memory.
        if (!d.keepAside(unreadableKey, unread_)) return true;
        unread_ = QJsonValue(QJsonValue::Undefined);
    }
    d.set(key, text);
    // Not held when the settings file would have grown past what the next start reads.
    return d.value(key) == QJsonValue(text);
}

}  // namespace kb
