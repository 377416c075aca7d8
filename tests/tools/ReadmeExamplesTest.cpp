// The README's examples as a new reader runs them: every command line of its code blocks (the two
// setup commands aside) in a scratch clone whose scripts, resources and build are this tree's, with
// a scratch home, exactly as written. Each must succeed and leave what the README says it leaves.
// The jobs draw one skin, small (SKIN, KINDS, WIDTH and HEIGHT, which the README offers for that).
#include "tests/support/TestSupport.h"
#include "tests/tools/RenderTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kb;

namespace {

QString sourceRoot() { return QDir(test::fixture(QStringLiteral("../.."))).canonicalPath(); }
QString buildRoot() { return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath(); }

// The command lines of the markdown's code blocks, a line ending in a backslash joined with the next.
QStringList codeBlockCommands(const QString& markdown) {
    QStringList commands;
    bool inBlock = false;
    QString pending;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("```"))) {
            inBlock = !inBlock;
            continue;
        }
        if (!inBlock) continue;
        pending += line;
        if (pending.endsWith(QLatin1Char('\\'))) {
            pending.chop(1);
            continue;
        }
        if (!pending.trimmed().isEmpty()) commands << pending.trimmed();
        pending.clear();
    }
    return commands;
}

// The command without its trailing comment, blanks collapsed.
QString bare(const QString& command) {
    const qsizetype hash = command.indexOf(QLatin1String(" #"));
    return (hash < 0 ? command : command.left(hash)).simplified();
}

struct Outcome {
    int status = -1;
    QString out, err;
};

Outcome runIn(const QString& folder, const QProcessEnvironment& env, const QString& program, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Outcome o;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        o.err = QStringLiteral("timed out");
        return o;
    }
    o.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

QStringList lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// A scratch clone and home: the tree's scripts and resources, its build as "build".
struct Scratch {
    QTemporaryDir dir;
    QString clone = dir.filePath(QStringLiteral("clone"));
    QString home = dir.filePath(QStringLiteral("home"));

    Scratch() {
        QDir().mkpath(clone);
        QDir().mkpath(home);
        for (const char* name : {"scripts", "resources", "README.md"})
            QFile::link(QDir(sourceRoot()).filePath(name), QDir(clone).filePath(name));
        QFile::link(buildRoot(), QDir(clone).filePath(QStringLiteral("build")));
    }

    // The reader's environment in the private test session: their home, the build the README's
    // scripts use, a fixed clock and the variables that keep each job to one small picture.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "KB_BUILD_DIR", "QT_QPA_PLATFORM",
                                 "SKIN", "KINDS", "WIDTH", "HEIGHT"})
            env.remove(name);
        env.insert("SKIN", "glass");
        env.insert("KINDS", "clock");
        env.insert("WIDTH", "48");
        env.insert("HEIGHT", "30");
        env.insert("KB_RENDER_TIME", test::fixedTime);
        return env;
    }

    QString expand(const QString& path) const {
        if (path.startsWith(QLatin1String("~/"))) return home + path.mid(1);
        return QDir(clone).filePath(path);
    }
};

// The folder after a job's flag in a command.
QString argumentAfter(const QString& command, const QString& flag) {
    const QStringList words = bare(command).split(QLatin1Char(' '));
    const qsizetype i = words.indexOf(flag);
    return i >= 0 && i + 1 < words.size() ? words[i + 1] : QString();
}

}  // namespace

TEST(ReadmeExamples, EveryCommandRunsAsWritten) {
    QFile readme(QDir(sourceRoot()).filePath(QStringLiteral("README.md")));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList commands = codeBlockCommands(QString::fromUtf8(readme.readAll()));

    Scratch scratch;
    const QProcessEnvironment env = scratch.environment();

    // What each command must leave besides its status 0, by its first words; every command of the
    // README is one of these, so a new example cannot go unchecked.
    using Check = std::function<void(const QString& command, const Outcome& o)>;
    auto pictures = [&scratch](const QString& flag, const QStringList& expected, QSize size) -> Check {
        return [&scratch, flag, expected, size](const QString& command, const Outcome& o) {
            const QString folder = scratch.expand(argumentAfter(command, flag));
            QStringList names;
            for (const QString& line : lines(o.out)) {
                static const QRegularExpression wallpaperLine(QStringLiteral("^(\\w+) \\d+\\.\\d\\ds$"));
                const QRegularExpressionMatch m = wallpaperLine.match(line);
                names << (m.hasMatch() ? m.captured(1) + QStringLiteral(".png") : line.mid(6));
                EXPECT_TRUE(m.hasMatch() || line.startsWith(QLatin1String("wrote "))) << line.toStdString();
            }
            EXPECT_EQ(names, expected);
            for (const QString& name : expected) {
                const QImage picture(QDir(folder).filePath(name));
                EXPECT_FALSE(picture.isNull()) << name.toStdString();
                if (size.isValid()) {
                    EXPECT_EQ(picture.size(), size) << name.toStdString();
                }
            }
        };
    };
    const std::vector<std::pair<QString, Check>> checks = {
        {"scripts/run.sh --render-wallpapers", pictures("--render-wallpapers", {"glass.png"}, QSize(48, 30))},
        {"scripts/run.sh --render-previews", pictures("--render-previews", {"glass.png"}, QSize(1580, 2660))},
        {"scripts/run.sh --render-window", pictures("--render-window", {"live-glass-clock.png"}, QSize())},
        {"scripts/run.sh --render-ui", pictures("--render-ui", {"preset-glass.png"}, QSize(1440, 900))},
        {"scripts/run.sh --check-update",
         [](const QString&, const Outcome& o) {
             EXPECT_EQ(o.out, "Checks the website for new versions (this is 1.0)\n");
         }},
        {"openssl genpkey",
         [&scratch](const QString&, const Outcome&) {
             EXPECT_TRUE(QFileInfo::exists(scratch.expand("~/kestrelboard-release.pem")));
         }},
        {"scripts/devtool.sh MakeRelease --public-key",
         [](const QString&, const Outcome& o) {
             EXPECT_EQ(QByteArray::fromBase64(o.out.trimmed().toLatin1()).size(), 32) << o.out.toStdString();
         }},
        {"cmake --install build",
         [&scratch](const QString&, const Outcome&) {
             EXPECT_TRUE(QFileInfo(scratch.expand("~/kestrelboard-stage/kestrelboard/bin/kestrelboard")).isExecutable());
         }},
        {"scripts/devtool.sh MakeRelease --key",
         [&scratch](const QString&, const Outcome& o) {
             EXPECT_TRUE(QFileInfo::exists(scratch.expand("~/kestrelboard-release/feed.json"))) << o.out.toStdString();
         }},
    };

    int ran = 0;
    for (const QString& command : commands) {
        // The two setup commands install packages and build everything: what this suite is run by.
        if (bare(command) == "scripts/run.sh" || bare(command) == "scripts/test.sh") continue;
        const auto check = std::find_if(checks.begin(), checks.end(),
                                        [&](const auto& c) { return bare(command).startsWith(c.first); });
        if (check == checks.end()) {
            ADD_FAILURE() << "the README shows a command this test does not check: " << command.toStdString();
            continue;
        }
        SCOPED_TRACE(command.toStdString());
        const Outcome o = runIn(scratch.clone, env, QStringLiteral("bash"), {QStringLiteral("-c"), command});
        ++ran;
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        check->second(command, o);
    }
    EXPECT_EQ(ran, int(checks.size()));
}

// What the README says of jobs that cannot do all they were asked, run on the program directly
// (its wrapper would make the missing folder): the lines, where they go and the status.
TEST(ReadmeExamples, JobsThatCannotDoEverything) {
    Scratch scratch;
    const QString program = QDir(buildRoot()).filePath(QStringLiteral("kestrelboard"));
    const QString missing = scratch.expand(QStringLiteral("absent"));
    const QString folder = scratch.expand(QStringLiteral("out"));
    QDir().mkpath(folder);
    struct Case {
        const char* what;
        QStringList args;
        std::map<QString, QString> env;  // an empty value removes the variable
        int status;
        int outLines, errLines;
        QString errStart;
    };
    const std::vector<Case> cases = {
        {"a missing folder", {"--render-wallpapers", missing}, {}, 1, 1, 1,
         "kestrelboard: could not write " + missing + "/glass.png: "},
        {"an unknown skin renders every skin", {"--render-wallpapers", folder}, {{"SKIN", "Glass"}}, 0, 30, 1,
         "kestrelboard: SKIN \"Glass\" names no skin"},
        {"a job needs no display", {"--render-wallpapers", folder}, {{"DISPLAY", ""}}, 0, 1, 0, ""},
        {"the application needs one", {}, {{"DISPLAY", ""}}, 1, 0, 1, "kestrelboard: "},
        {"an option that is none", {"--render-previews=out"}, {}, 1, 0, -1, "kestrelboard: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = scratch.environment();
        for (const auto& [name, value] : c.env) value.isEmpty() ? env.remove(name) : env.insert(name, value);
        const Outcome o = runIn(scratch.clone, env, program, c.args);
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        EXPECT_EQ(lines(o.out).size(), c.outLines) << o.out.toStdString();
        if (c.errLines >= 0) {
            EXPECT_EQ(lines(o.err).size(), c.errLines) << o.err.toStdString();
        }
        if (!c.errStart.isEmpty()) {
            EXPECT_TRUE(o.err.startsWith(c.errStart)) << o.err.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(test::entries(folder).size(), 30);
}
