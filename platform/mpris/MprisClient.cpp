#include "platform/mpris/MprisClient.h"

#include "main/core/base/Numeric.h"
#include "main/core/base/OutsideText.h"
#include "platform/PlatformLog.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QSet>
#include <QMetaType>
#include <algorithm>
#include <cmath>

namespace kb {

namespace {

constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";

// Unwraps the variant and D-Bus argument layers QtDBus leaves around nested values.
QVariant unwrap(QVariant v) {
    for (int i = 0; i < 4; ++i) {
        if (v.metaType() == QMetaType::fromType<QDBusVariant>()) {
            v = v.value<QDBusVariant>().variant();
        } else {
            break;
        }
    }
    return v;
}

QVariantMap toMap(const QVariant& value) {
    const QVariant v = unwrap(value);
    if (v.metaType() == QMetaType::fromType<QVariantMap>()) return v.toMap();
    if (v.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto arg = v.value<QDBusArgument>();
        if (arg.currentType() != QDBusArgument::MapType) return {};
        QVariantMap map;
        arg >> map;
        return map;
    }
    return {};
}

QString toText(const QVariant& value) {
    const QVariant v = unwrap(value);
    if (v.metaType() == QMetaType::fromType<QString>()) return v.toString();
    return {};
}

// xesam:artist is a list of texts; some players send one text, or a list of variants.
QString toArtist(const QVariant& value) {
    const QVariant v = unwrap(value);
    QStringList parts;
    if (v.metaType() == QMetaType::fromType<QString>()) {
        parts << v.toString();
    } else if (v.metaType() == QMetaType::fromType<QStringList>()) {
        parts = v.toStringList();
    } else if (v.metaType() == QMetaType::fromType<QVariantList>()) {
        for (const QVariant& item : v.toList()) {
            const QString s = toText(item);
            if (!s.isEmpty()) parts << s;
        }
    } else if (v.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const auto arg = v.value<QDBusArgument>();
        if (arg.currentType() == QDBusArgument::ArrayType &&
            arg.currentSignature() == QLatin1String("as")) {
            arg >> parts;
        }
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

bool isPlayerName(const QString& name) {
    const QString prefix = QLatin1String(kMprisPrefix);
    return name.startsWith(prefix) && name.size() > prefix.size() && name != prefix + QLatin1String("playerctld");
}

QDBusMessage listNamesCall() {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
}

}  // namespace

// The players on the bus: listed once, then followed through the bus's NameOwnerChanged signals,
// which the bus sends only for names under the players' prefix. Main thread.
class DBusMprisBackend::PlayerNames : public QObject {
public:
    PlayerNames(const QDBusConnection& connection, int timeoutMs, std::function<void()> changed)
        : changed_(std::move(changed)) {
        // "name*" watches the name and every name below it; the watch is on the bus before the
        // names are listed, so no player slips between the two.
        auto* watcher = new QDBusServiceWatcher(QString::fromLatin1(kMprisPrefix).chopped(1) + u'*', connection,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString& name, const QString&, const QString& newOwner) {
                    if (!isPlayerName(name)) return;
                    // Before the list comes, the list tells.
                    if (!players) return;
                    if (newOwner.isEmpty()) {
                        players->remove(name);
                    } else {
                        players->insert(name);
                    }
                    changed_();
                });
        auto* call = new QDBusPendingCallWatcher(connection.asyncCall(listNamesCall(), timeoutMs), this);
        connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            const QDBusMessage reply = call->reply();
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                // Unknown, so the service keeps asking as it would without a watch.
                logOnce(lcDBus(), QtInfoMsg,
                        QStringLiteral("Players not followed: the session bus does not list its names (") +
                            reply.errorName() + u')');
                return;
            }
            QSet<QString> found;
            for (const QString& n : reply.arguments().first().toStringList()) {
                if (isPlayerName(n)) found.insert(n);
            }
            players = std::move(found);
            changed_();
        });
    }

    std::optional<QSet<QString>> players;  // unknown until the bus has listed its names

private:
    std::function<void()> changed_;
};

std::optional<double> mprisNumber(const QVariant& value) {
    const QVariant v = unwrap(value);
    double d = 0;
    switch (v.metaType().id()) {
    case QMetaType::Int: d = v.toInt(); break;
    case QMetaType::UInt: d = v.toUInt(); break;
    case QMetaType::LongLong: d = static_cast<double>(v.toLongLong()); break;
    case QMetaType::ULongLong: d = static_cast<double>(v.toULongLong()); break;
    case QMetaType::Short: d = v.value<short>(); break;
    case QMetaType::UShort: d = v.value<ushort>(); break;
    case QMetaType::UChar: d = v.value<uchar>(); break;
    case QMetaType::Double: d = v.toDouble(); break;
    case QMetaType::QString: {
        bool ok = false;
        d = parseDouble(v.toString().trimmed(), &ok);
        if (!ok) return std::nullopt;
        break;
    }
    default: return std::nullopt;
    }
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<MprisReading> decodeMprisPlayer(const QVariantMap& properties) {
    const QString status = toText(properties.value(QStringLiteral("PlaybackStatus")));
    MprisReading r;
    if (status == QLatin1String("Playing")) {
        r.isPlaying = true;
    } else if (status != QLatin1String("Paused")) {
        return std::nullopt;  // "Stopped", missing or unknown
    }
    const QVariantMap meta = toMap(properties.value(QStringLiteral("Metadata")));
    r.title = sanitizedOutsideText(toText(meta.value(QStringLiteral("xesam:title"))));
    if (r.title.trimmed().isEmpty()) return std::nullopt;
    r.artist = sanitizedOutsideText(toArtist(meta.value(QStringLiteral("xesam:artist"))));
    // Lengths and positions are microseconds.
    if (auto len = mprisNumber(meta.value(QStringLiteral("mpris:length")))) r.duration = *len / 1e6;
    if (auto pos = mprisNumber(properties.value(QStringLiteral("Position")))) r.position = *pos / 1e6;
    const QString art = toText(meta.value(QStringLiteral("mpris:artUrl")));
    // A URL is kept only when it is plain text of sane length; the loader checks the scheme.
    if (!art.isEmpty() && art.size() <= 8192 && sanitizedOutsideText(art, 8192) == art) {
        r.artworkURL = art;
    }
    return r;
}

QStringList orderMprisPlayers(const QStringList& busNames) {
    QStringList others;
    bool spotify = false;
    for (const QString& name : busNames) {
        if (!isPlayerName(name)) continue;
        if (name == QLatin1String(kSpotifyBusName)) {
            spotify = true;
        } else {
            others << name;
        }
    }
    others.sort();
    others.removeDuplicates();
    if (spotify) others.prepend(QLatin1String(kSpotifyBusName));
    return others;
}

DBusMprisBackend::DBusMprisBackend(QDBusConnection connection, int timeoutMs)
    : connection_(std::move(connection)), timeoutMs_(timeoutMs) {}

DBusMprisBackend::~DBusMprisBackend() {
    if (names_) names_->deleteLater();
}

bool DBusMprisBackend::mayHavePlayers() {
    // Without a bus no player can be found; without a watch or before the list, any may be there.
    if (!connection_.isConnected()) return false;
    return !names_ || !names_->players || !names_->players->isEmpty();
}

void DBusMprisBackend::watchPlayers(std::function<void()> changed) {
    if (names_ || !connection_.isConnected()) return;
    names_ = new PlayerNames(connection_, timeoutMs_, std::move(changed));
}

QStringList DBusMprisBackend::listPlayers() {
    if (!connection_.isConnected()) {
        logOnce(lcDBus(), QtInfoMsg, QStringLiteral("Players unavailable: no session bus"));
        return {};
    }
    const QDBusMessage reply = connection_.call(listNamesCall(), QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        logOnce(lcDBus(), QtInfoMsg, QStringLiteral("Players unavailable: the session bus does not list its names (") +
                                         reply.errorName() + u')');
        return {};
    }
    QStringList names;
    for (const QString& n : reply.arguments().first().toStringList()) {
        if (n.startsWith(QLatin1String(kMprisPrefix))) names << n;
    }
    return names;
}

std::optional<MprisReading> DBusMprisBackend::read(const QString& busName) {
    if (!connection_.isConnected()) return std::nullopt;
    auto msg = QDBusMessage::createMethodCall(busName, QLatin1String(kObjectPath),
                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                              QStringLiteral("GetAll"));
    msg << QLatin1String(kPlayerInterface);
    const QDBusMessage reply = connection_.call(msg, QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return decodeMprisPlayer(toMap(reply.arguments().first()));
}

bool DBusMprisBackend::send(const QString& busName, MprisCommand command) {
    if (!connection_.isConnected()) return false;
    const char* method = command == MprisCommand::PlayPause ? "PlayPause"
                         : command == MprisCommand::Next    ? "Next"
                                                            : "Previous";
    auto msg = QDBusMessage::createMethodCall(busName, QLatin1String(kObjectPath),
                                              QLatin1String(kPlayerInterface),
                                              QLatin1String(method));
    const QDBusMessage reply = connection_.call(msg, QDBus::Block, timeoutMs_);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace kb
