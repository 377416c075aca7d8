#pragma once
// The user's accent overrides: at most one colour per skin replacing the skin's own accent.
//
// The table lives in memory behind the system's one lock, loaded on first use from the user
// defaults key "themeAccents" (skin raw value → "#RRGGBB"); `color(for:)` may be called from any
// thread. Changes go through `set` on the main thread, which persists them and raises `revision`;
// every widget redraws on `revisionChanged`, and the scene decoration refreshes on it.
//
// Reading is lenient per entry: an entry whose key names no skin, whose text is no colour, or
// whose value is not a text is skipped and costs the others nothing.
#include "main/core/Skin.h"

#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kb {

// One swatch of the accent picker; no colour means the skin's own accent ("Original").
struct AccentChoice {
    QString name;  // also the identity
    std::optional<QColor> color;
    QString id() const { return name; }
};

class ThemeAccent : public QObject {
    Q_OBJECT
public:
    static ThemeAccent& shared();

    int revision() const { return revision_; }

    // The override of a skin, or none. Any thread.
    static std::optional<QColor> color(Skin skin);
    // Sets (a colour) or removes (none) the skin's override, rewrites "themeAccents", raises the
    // revision. Main thread.
    void set(const std::optional<QColor>& color, Skin skin);
    // Applies a theme file's accent table as set() would entry by entry, with one write; entries
    // whose key names no skin, or whose value is not a colour text, are skipped.
    void apply(const QJsonObject& hexes);

    // The current overrides in stored text form (skin raw value → "#RRGGBB").
    static QJsonObject hexOverrides();
    // "#RRGGBB" with each sRGB component clamped to 0…1, times 255, rounded half away from zero;
    // none for an invalid colour.
    static std::optional<QString> hex(const QColor& color);
    // The colour of a colour text: number signs at either end are ignored, the rest must be six
    // hexadecimal digits (either case; a leading "+", or "-" followed only by zeros, is read as an
    // unsigned number would be). Opacity 1.
    static std::optional<QColor> colorFromHex(const QString& text);

    // Runs `body` with the skin's in-memory override temporarily `color` (none = no override);
    // nothing is stored and the revision does not change.
    static void withPreview(const std::optional<QColor>& color, Skin skin, const std::function<void()>& body);

    // Forgets the in-memory table so that the next use loads it again from the shared user
    // defaults (tests and tools).
    static void reload();

signals:
    void revisionChanged(int revision);

private:
    // Sets or removes each skin's override in order, with one write of the stored table.
    void store(const std::vector<std::pair<Skin, std::optional<QColor>>>& changes);

    int revision_ = 0;
};

}  // namespace kb
