#include "platform/sound/SoundPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using kb::ProcessSoundPlayer;

TEST(SoundPlayer, ShippedSoundsAndNames) {
    for (const char* name : {"Glass", "Hero"}) {
        const QString file = ProcessSoundPlayer::soundFile(name);
        ASSERT_FALSE(file.isEmpty()) << name;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE")) << name;
        EXPECT_LT(f.size(), 64 * 1024) << name;
    }
    EXPECT_TRUE(ProcessSoundPlayer::soundFile("Missing").isEmpty());
    EXPECT_TRUE(ProcessSoundPlayer::soundFile("../sounds/Glass").isEmpty());
    EXPECT_TRUE(ProcessSoundPlayer::soundFile("").isEmpty());
}

// The player program gets the file as one argument, without a shell in between.
TEST(SoundPlayer, RunsTheFirstPlayerFound) {
    QTemporaryDir dir;
    const QString out = dir.filePath("args");
    QFile script(dir.filePath("paplay"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Written aside and moved into place, so the test never reads half the arguments.
    script.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + ".part' && mv '" + out +
                  ".part' '" + out + "'\n").toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ProcessSoundPlayer player({dir.path()});
    const auto cmd = player.command("/x/y z.wav");
    EXPECT_EQ(QFileInfo(cmd.program).fileName(), "paplay");
    EXPECT_EQ(cmd.arguments, (QStringList{"--", "/x/y z.wav"}));

    player.play("Glass");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(out).size() > 0; }, 10000));
    QFile args(out);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), "--\n" + ProcessSoundPlayer::soundFile("Glass") + "\n");

    ProcessSoundPlayer none({dir.filePath("empty")});
    EXPECT_TRUE(none.command("/x.wav").program.isEmpty());
    none.play("Glass");  // nothing to play with: nothing happens
}
