#pragma once
// A saved desktop ("My Themes"): a named copy of one screen's widgets with their positions stored as
// fractions of the free travel inside the screen's visible frame, so it can be applied on a screen
// of another size.
//
// Fractions: fx is 0 at the left edge and 1 at the right edge, fy 0 at the top edge and 1 at the
// bottom edge, over the visible frame's size less the widget's. They are stored as computed (a
// widget sticking out gives values outside 0…1) and clamped only when applied.
//
// JSON form (the saved-desktop list "savedThemes.v1" and theme files): an object with "id"
// (upper-case UUID text), "name", "created" (seconds since 2001-01-01 00:00:00 UTC), "wallpaper"
// (a skin raw value, left out when absent) and "widgets" (objects with "config", the widget
// record's JSON object, and the numbers "fx", "fy"). Reading requires every key but "wallpaper";
// a wrong type, a wallpaper that names no skin or a widget record that its own decoder drops makes
// the saved desktop unreadable as a whole. Keys the record does not define are ignored.
#include "main/core/Skin.h"
#include "main/core/WidgetConfig.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace kb {

struct SavedWidget {
    WidgetConfig config;
    double fx = 0;
    double fy = 0;
};

struct SavedTheme {
    QUuid id;
    QString name;
    QDateTime created;  // UTC
    std::optional<Skin> wallpaper;  // the skin whose wallpaper was the desktop picture
    std::vector<SavedWidget> widgets;

    // A new saved desktop with a fresh id, created now (the shared clock).
    static SavedTheme make(QString name, std::optional<Skin> wallpaper, std::vector<SavedWidget> widgets);

    // The skin of most widgets; on a tie the one that comes first in catalogue order; glass when
    // there are no widgets.
    Skin dominantSkin() const;

    // Compact JSON object text, keys in the order id, name, created, wallpaper, widgets. A widget
    // whose record cannot be written (a non-finite origin) is left out, as in the widget list.
    QByteArray encoded() const;
    // The same as a QJsonObject (keys sorted by Qt), for theme files.
    QJsonObject toJsonObject() const;

    // One saved desktop; nullopt when unreadable (see above).
    static std::optional<SavedTheme> fromJson(const QJsonValue& value);
};

// The compact JSON array of saved desktops in list order.
QByteArray encodeSavedThemes(const std::vector<SavedTheme>& themes);

// A stored list read element by element: a saved desktop that cannot be read costs only itself.
struct SavedThemeList {
    std::vector<SavedTheme> themes;
    // False when the bytes were no JSON array or any element was skipped: the stored data then
    // holds more than `themes` and must not be overwritten without keeping a copy.
    bool complete = true;
};
SavedThemeList decodeSavedThemes(const QByteArray& json);

}  // namespace kb
