#pragma once
// Short sounds shipped in the resource folder ("sounds/<name>.wav"), played by the desktop's
// sound server through its command-line player (pw-play, paplay or aplay), started without a
// shell. Where neither the sound nor a player exists, nothing plays and nothing is reported.
#include <QString>
#include <QStringList>

namespace kb {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays a shipped sound by name ("Glass"); an unknown name is skipped.
    virtual void play(const QString& name) = 0;
};

class ProcessSoundPlayer : public SoundPlayer {
public:
    // `searchPaths` restricts where the player program is looked for (tests); empty means $PATH.
    explicit ProcessSoundPlayer(QStringList searchPaths = {});

    void play(const QString& name) override;

    // The file of a shipped sound, or an empty string when there is none.
    static QString soundFile(const QString& name);
    // The program and arguments that play `file`, or an empty program when no player exists.
    struct Command {
        QString program;
        QStringList arguments;
    };
    Command command(const QString& file) const;

private:
    QStringList searchPaths_;
};

}  // namespace kb
