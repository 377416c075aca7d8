#include "platform/SystemAppearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QTimer>

namespace kb {

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
constexpr int kTimeoutMs = 2000;

// Portal values arrive as variants, sometimes wrapped twice.
QVariant unwrap(QVariant v) {
    for (int i = 0; i < 3 && v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>(); ++i)
        v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}
}  // namespace

SystemAppearance::SystemAppearance(QDBusConnection bus, QString service, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), service_(std::move(service)) {
    if (!bus_.isConnected()) return;
    bus_.connect(service_, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                 SLOT(onSettingChanged(QDBusMessage)));
    refresh();
}

SystemAppearance& SystemAppearance::shared() {
    static auto* instance = new SystemAppearance();
    return *instance;
}

bool SystemAppearance::isDarkScheme(const QVariant& colorScheme) {
    bool ok = false;
    const uint v = unwrap(colorScheme).toUInt(&ok);
    return ok && v == 1;
}

void SystemAppearance::refresh() {
    read(kAppearance, QStringLiteral("color-scheme"));
    read(kGnomeInterface, QStringLiteral("enable-animations"));
}

void SystemAppearance::read(const QString& ns, const QString& key) {
    if (!bus_.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("Read"));
    call << ns << key;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kTimeoutMs), this);
    const quint64 seen = announced(ns, key);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, ns, key, seen](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (announced(ns, key) != seen) return;  // a change came after this read was asked
        const QDBusMessage reply = w->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            apply(ns, key, reply.arguments().front());
        else if (ns == kAppearance && useGsettingsFallback_)
            readGsettingsScheme();
    });
}

void SystemAppearance::readGsettingsScheme() {
    // Desktops without the portal: GNOME's own setting, read once.
    auto* process = new QProcess(this);
    const quint64 seen = announced(kAppearance, QStringLiteral("color-scheme"));
    connect(process, &QProcess::finished, this, [this, process, seen](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0) return;
        if (announced(kAppearance, QStringLiteral("color-scheme")) != seen) return;
        const bool dark = isDarkGsettingsScheme(QString::fromUtf8(process->readAllStandardOutput()));
        if (dark != dark_) {
            dark_ = dark;
            emit changed();
        }
    });
    connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    // A tool that hangs is ended; nothing ever waits for it.
    QTimer::singleShot(kTimeoutMs, process, [process] { process->kill(); });
    process->start(QStringLiteral("gsettings"),
                   {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme")});
}

bool SystemAppearance::isDarkGsettingsScheme(const QString& output) {
    return output.trimmed() == QLatin1String("'prefer-dark'");
}

void SystemAppearance::onSettingChanged(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() != 3) return;
    const QString ns = args[0].toString(), key = args[1].toString();
    ++announced_[ns + u'\n' + key];
    apply(ns, key, args[2]);
}

void SystemAppearance::apply(const QString& ns, const QString& key, const QVariant& value) {
    const bool oldDark = dark_, oldReduce = reduceMotion_;
    if (ns == kAppearance && key == QLatin1String("color-scheme")) {
        dark_ = isDarkScheme(value);
    } else if (ns == kGnomeInterface && key == QLatin1String("enable-animations")) {
        const QVariant v = unwrap(value);
        if (v.userType() == QMetaType::Bool) reduceMotion_ = !v.toBool();
    } else {
        return;
    }
    if (dark_ != oldDark || reduceMotion_ != oldReduce) emit changed();
}

}  // namespace kb
