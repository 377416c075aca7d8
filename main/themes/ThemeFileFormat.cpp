#include "main/themes/ThemeFileFormat.h"

#include "main/core/base/Numeric.h"
#include "main/core/base/OutsideText.h"
#include "main/themes/Composition.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <set>

namespace kb::ThemeFiles {

namespace {

// JSON integers that a 64-bit reader takes exactly.
constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53

// File names stay well under the usual 255-byte limit with the extension added.
constexpr int kMaxFileNameBytes = 200;

bool isIntegral(const QJsonValue& v) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    return std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= kMaxExactInteger;
}

std::optional<QString> safeText(const std::optional<QString>& text, int maxLength) {
    if (!text) return std::nullopt;
    return sanitizedOutsideText(*text, maxLength);
}

WidgetConfig safeConfig(WidgetConfig c) {
    // A file may not point a photo widget at a folder of this computer, nor place widgets on a
    // display remembered elsewhere.
    c.photoFolder.reset();
    c.forgetDisplay();
    c.origin = QPointF(clampFinite(c.origin.x(), -maxCoordinate, maxCoordinate, 0),
                       clampFinite(c.origin.y(), -maxCoordinate, maxCoordinate, 0));
    c.photoInterval = std::clamp(c.photoInterval, minPhotoInterval, maxPhotoInterval);
    // A vanishing shrink factor would make a widget without size; presets never shrink further.
    c.fit = std::clamp(c.normalized().fit, Composition::minimumFit, 1.0);
    c.timeZone = safeText(c.timeZone, maxTimeZoneLength);
    c.city = safeText(c.city, maxNameLength);
    c.countdownTitle = safeText(c.countdownTitle, maxNameLength);
    return c.normalized();
}

}  // namespace

QByteArray encode(const SavedTheme& theme, const QJsonObject& accentOverrides) {
    SavedTheme copy = theme;
    std::set<QString> used;
    for (SavedWidget& w : copy.widgets) {
        w.config.photoFolder.reset();
        used.insert(rawValue(w.config.skin));
    }
    QJsonObject accents;
    for (auto it = accentOverrides.begin(); it != accentOverrides.end(); ++it)
        if (used.count(it.key())) accents.insert(it.key(), it.value());

    QJsonObject envelope;
    if (!accents.isEmpty()) envelope.insert("accents", accents);
    envelope.insert("format", formatName);
    envelope.insert("theme", copy.toJsonObject());
    envelope.insert("version", formatVersion);
    return QJsonDocument(envelope).toJson(QJsonDocument::Indented);
}

std::optional<Contents> decode(const QByteArray& bytes) {
    if (bytes.size() > maxFileBytes) return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject envelope = doc.object();

    const QJsonValue format = envelope.value("format");
    if (!format.isString() || format.toString() != formatName) return std::nullopt;
    if (!isIntegral(envelope.value("version"))) return std::nullopt;

    const QJsonValue themeValue = envelope.value("theme");
    if (!themeValue.isObject()) return std::nullopt;
    // Count before decoding anything, so a huge list costs no work.
    const QJsonValue widgetsValue = themeValue.toObject().value("widgets");
    if (widgetsValue.isArray() && widgetsValue.toArray().size() > maxWidgets) return std::nullopt;
    auto theme = SavedTheme::fromJson(themeValue);
    if (!theme) return std::nullopt;

    QJsonObject accents;
    const QJsonValue accentsValue = envelope.value("accents");
    if (!accentsValue.isUndefined() && !accentsValue.isNull()) {
        if (!accentsValue.isObject()) return std::nullopt;
        const QJsonObject table = accentsValue.toObject();
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (!it.value().isString()) return std::nullopt;
            if (skinFromRaw(it.key())) accents.insert(it.key(), it.value());
        }
    }

    theme->name = sanitizedOutsideName(theme->name, maxNameLength);
    for (SavedWidget& w : theme->widgets) {
        w.config = safeConfig(std::move(w.config));
        w.fx = clampFinite(w.fx, -maxFraction, maxFraction, 0);
        w.fy = clampFinite(w.fy, -maxFraction, maxFraction, 0);
    }
    return Contents{std::move(*theme), std::move(accents)};
}

QString proposedFileName(const QString& themeName) {
    QString name;
    for (const QChar c : sanitizedOutsideName(themeName, maxNameLength))
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QLatin1Char(':')) name.append(c);
    qsizetype start = 0;
    // A leading "-" would make the file read as an option on a command line.
    while (start < name.size() && (name[start] == QLatin1Char('.') || name[start] == QLatin1Char('-') || name[start].isSpace()))
        ++start;
    name = name.mid(start).trimmed();
    while (name.toUtf8().size() > kMaxFileNameBytes) {
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
        name = name.trimmed();
    }
    if (name.isEmpty()) name = QStringLiteral("My Theme");
    return name + QLatin1Char('.') + fileExtension;
}

QString distinctName(const QString& name, const QSet<QString>& taken) {
    if (!taken.contains(name)) return name;
    static const QRegularExpression numbered(QStringLiteral("^(.*\\S) ([1-9][0-9]{0,8})$"));
    QString base = name;
    qint64 n = 2;
    if (const QRegularExpressionMatch m = numbered.match(name); m.hasMatch()) {
        base = m.captured(1);
        n = m.captured(2).toLongLong() + 1;
    }
    for (;; ++n) {
        const QString number = QString::number(n);
        const QString candidate =
            base.isEmpty() ? number : cutText(base, maxNameLength - 1 - int(number.size())) + QLatin1Char(' ') + number;
        if (!taken.contains(candidate)) return candidate;
    }
}

QString exportMessage(const QString& themeName) {
    return QStringLiteral("Export \u201C") + themeName + QStringLiteral("\u201D to share it or move it to another computer.");
}

Alert failureAlert(const QString& path, const QString& unreadBecause) {
    const QString fileName = sanitizedOutsideName(QFileInfo(path).fileName(), maxNameLength);
    return {QStringLiteral("Couldn't open \u201C") + fileName + QStringLiteral("\u201D"),
            unreadBecause.isEmpty() ? QStringLiteral("It isn't a Kestrelboard theme file, or it was made by a newer version.")
                                    : QStringLiteral("The file couldn't be read: ") + unreadBecause + QLatin1Char('.')};
}

}  // namespace kb::ThemeFiles
