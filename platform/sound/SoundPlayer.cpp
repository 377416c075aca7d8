#include "platform/sound/SoundPlayer.h"

#include "platform/Resources.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThreadPool>

namespace kb {

ProcessSoundPlayer::ProcessSoundPlayer(QStringList searchPaths) : searchPaths_(std::move(searchPaths)) {}

QString ProcessSoundPlayer::soundFile(const QString& name) {
    // Names are ours, but a path must never come out of one.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plain.match(name).hasMatch()) return {};
    const QString file = Resources::path(QStringLiteral("sounds/") + name + QStringLiteral(".wav"));
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

ProcessSoundPlayer::Command ProcessSoundPlayer::command(const QString& file) const {
    // PipeWire's player first, then PulseAudio's (also served by PipeWire), then plain ALSA.
    struct Candidate {
        const char* program;
        QStringList options;
    };
    const Candidate candidates[] = {
        {"pw-play", {}},
        {"paplay", {}},
        {"aplay", {QStringLiteral("-q")}},
    };
    for (const Candidate& c : candidates) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(c.program), searchPaths_);
        if (!path.isEmpty()) return {path, c.options + QStringList{QStringLiteral("--"), file}};
    }
    return {};
}

void ProcessSoundPlayer::play(const QString& name) {
    const QString file = soundFile(name);
    if (file.isEmpty()) return;
    const Command cmd = command(file);
    if (cmd.program.isEmpty()) return;
    // Starting a program waits for it to be under way: not on the main thread.
    QThreadPool::globalInstance()->start([cmd] { QProcess::startDetached(cmd.program, cmd.arguments); });
}

}  // namespace kb
