// Launches of the real application (offscreen) sharing one settings folder: a later launch, whatever
// its runtime folder, waits for a busy first instance instead of becoming a second one, hands its
// files over and hears which were refused; it takes over when the first dies; a runtime folder that
// is not private gives way to one of the user's own; job modes stay quiet without XDG_RUNTIME_DIR;
// and a settings folder the running copy can't leave its address in still keeps one copy.
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString appBinary() { return QDir(QCoreApplication::applicationDirPath() + "/..").absoluteFilePath("kestrelboard"); }

// A home of its own per test: a config folder and a private runtime folder per name.
struct Home {
    QTemporaryDir dir;
    QString path(const QString& relative) const { return dir.path() + '/' + relative; }
    QByteArray bytes(const QByteArray& relative) const { return QFile::encodeName(dir.path()) + '/' + relative; }

    QProcessEnvironment env(const QString& config) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path(config));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    // The same with XDG_RUNTIME_DIR set to `runtime` (made private when it is a folder of the home's).
    QProcessEnvironment env(const QString& config, const QString& runtime) const {
        QProcessEnvironment e = env(config);
        if (!runtime.startsWith('/') && QDir(dir.path()).mkdir(runtime)) makePrivate(runtime);
        e.insert("XDG_RUNTIME_DIR", runtime.startsWith('/') ? runtime : path(runtime));
        return e;
    }
    void makePrivate(const QString& relative) const {
        QFile::setPermissions(path(relative), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    Home() {
        QDir(dir.path()).mkdir("runtime");
        makePrivate("runtime");
    }
    ~Home() {
        // By bytes: QTemporaryDir cannot spell a name that is not UTF-8.
        std::error_code ignored;
        std::filesystem::remove_all(dir.path().toStdString(), ignored);
    }
};

bool launched(const QString& config) { return QFile::exists(config + "/kestrelboard/defaults.json"); }

// The running instance's socket, as the address beside its settings names it.
QString socketOf(const QString& config) {
    QFile f(config + "/kestrelboard/kestrelboard.address");
    return f.open(QIODevice::ReadOnly) ? QFile::decodeName(f.readAll()) : QString();
}
bool listening(const QString& config) { return launched(config) && !socketOf(config).isEmpty() && QFile::exists(socketOf(config)); }
QStringList socketsIn(const QString& folder) { return QDir(folder).entryList({"*.socket"}, QDir::System); }

// Every process started here ends with the test, whatever it asserted.
struct Launches {
    std::vector<std::unique_ptr<QProcess>> all;
    QProcess& start(const QProcessEnvironment& env, const QStringList& args, bool quiet = false) {
        auto& p = all.emplace_back(std::make_unique<QProcess>());
        p->setProcessEnvironment(env);
        if (quiet) p->setStandardErrorFile(QProcess::nullDevice());
        p->start(appBinary(), args);
        return *p;
    }
    // The first instance, config "first", without its diagnostics.
    QProcess& startFirst(const Home& home) { return start(home.env("first"), {}, true); }
    static bool firstIsUp(const Home& home) {
        return QTest::qWaitFor([&] { return listening(home.path("first")); }, 20000);
    }
    ~Launches() {
        for (auto& p : all) {
            if (p->state() == QProcess::NotRunning) continue;
            ::kill(static_cast<pid_t>(p->processId()), SIGKILL);
            p->waitForFinished(5000);
        }
    }
};

int savedThemes(const QString& config) {
    QFile f(config + "/kestrelboard/defaults.json");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QJsonValue text = QJsonDocument::fromJson(f.readAll()).object().value("savedThemes.v1");
    return text.isString() ? static_cast<int>(QJsonDocument::fromJson(text.toString().toUtf8()).array().size()) : 0;
}

void writeBytes(const QByteArray& path, const QByteArray& bytes) {
    FILE* f = std::fopen(path.constData(), "wb");  // by its bytes: the name need not be UTF-8
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
    std::fclose(f);
}

QByteArray fixtureTheme() {
    QFile f(kb::test::fixture("themes/desk.kestrelboard"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(InstanceLaunch, ASecondLaunchWaitsForABusyFirstAndHearsWhichFilesWereRefused) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    Home home;
    Launches launches;
    QProcess& first = launches.startFirst(home);
    ASSERT_TRUE(launches.firstIsUp(home));

    // Every kind of file a launch may name; only the theme with a name that is not UTF-8 imports.
    const QByteArray files = home.bytes("files");
    ASSERT_EQ(::mkdir(files, 0700), 0);
    writeBytes(files + "/caf\xe9.kestrelboard", fixtureTheme());
    writeBytes(files + "/broken.kestrelboard", "{");
    ASSERT_EQ(::mkfifo(files + "/fifo.kestrelboard", 0600), 0);
    ASSERT_EQ(::mkdir(files + "/folder.kestrelboard", 0700), 0);
    ASSERT_EQ(::symlink("/dev/null", files + "/device.kestrelboard"), 0);
    ASSERT_EQ(::symlink(files + "/gone", files + "/dangling.kestrelboard"), 0);
    ASSERT_EQ(::symlink(files + "/loop.kestrelboard", files + "/loop.kestrelboard"), 0);
    const QStringList refused = {"broken.kestrelboard", "fifo.kestrelboard",   "folder.kestrelboard", "device.kestrelboard",
                                 "dangling.kestrelboard", "loop.kestrelboard", "missing.kestrelboard"};

    // The first is busy: stopped, it answers nothing until it runs again.
    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
    // Its runtime folder is another: it finds the first through the settings folder.
    QProcess second;
    second.setProcessEnvironment(home.env("first", "runtime-second"));
    second.setWorkingDirectory(QFile::decodeName(files));
    // Through the shell, so the name that is not UTF-8 reaches the program as its bytes.
    second.start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$(printf 'caf\\351.kestrelboard')\" \"$@\"", appBinary()} + refused);
    ASSERT_TRUE(second.waitForStarted());
    EXPECT_FALSE(second.waitForFinished(4000));
    EXPECT_EQ(socketsIn(home.path("runtime-second")), QStringList());  // it never became an instance of its own
    ::kill(static_cast<pid_t>(first.processId()), SIGCONT);

    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    for (const QString& name : refused) EXPECT_TRUE(said.contains(name + "\u201D: ")) << name.toStdString() << "\n" << said.toStdString();
    EXPECT_TRUE(said.contains("not a regular file")) << said.toStdString();
    EXPECT_FALSE(said.contains("caf")) << said.toStdString();
    EXPECT_EQ(said.count('\n'), refused.size()) << said.toStdString();
    EXPECT_EQ(socketsIn(home.path("runtime-second")), QStringList());
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThemes(home.path("first")) == 1; }, 10000));
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST(InstanceLaunch, AWaitingLaunchTakesOverWhenTheFirstDies) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    Home home;
    Launches launches;
    QProcess& first = launches.startFirst(home);
    ASSERT_TRUE(launches.firstIsUp(home));
    const QString theme = home.path("Desk.kestrelboard");
    writeBytes(QFile::encodeName(theme), fixtureTheme());

    ::kill(static_cast<pid_t>(first.processId()), SIGSTOP);
    QProcess& second = launches.start(home.env("first", "runtime-second"), {theme}, true);
    EXPECT_FALSE(second.waitForFinished(2000));
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    // The kernel let go of the first's lock: the waiting launch is the instance now, opens its file
    // and replaces the dead one's address with its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThemes(home.path("first")) == 1; }, 20000));
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_TRUE(QTest::qWaitFor([&] { return socketOf(home.path("first")).startsWith(home.path("runtime-second/")); }, 10000))
        << socketOf(home.path("first")).toStdString();
    EXPECT_TRUE(listening(home.path("first")));
}

// Launches for one settings folder whose XDG_RUNTIME_DIR differs (another private folder, none,
// a relative path): the first runs, a later one hands its theme file to it and ends, and nothing
// else starts. A value that can't be used gets one line saying which folder is used instead.
TEST(InstanceLaunch, ALaterLaunchFindsTheRunningCopyWhateverItsRuntimeFolder) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    const QString unset;  // no XDG_RUNTIME_DIR at all
    struct Case {
        const char* name;
        QString first, second;  // XDG_RUNTIME_DIR: a folder of the home, a relative path, or unset
        QString said;           // the later launch's standard error; %1: the fallback folder
    } cases[] = {
        {"the same runtime folder", "runtime", "runtime", ""},
        {"another runtime folder", "runtime", "other", ""},
        {"none for the later launch", "runtime", unset, "kestrelboard: XDG_RUNTIME_DIR is not used: it is not set. Using %1 instead.\n"},
        {"a relative one", "runtime", "./runtime",
         "kestrelboard: XDG_RUNTIME_DIR is not used: \u201C./runtime\u201D is not an absolute path. Using %1 instead.\n"},
        {"none for the first", unset, "runtime", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        ASSERT_TRUE(QDir(home.dir.path()).mkdir("tmp"));
        const QString fallback = home.path("tmp/kestrelboard-") + QString::number(getuid());
        const auto env = [&](const QString& runtime) {
            QProcessEnvironment e = runtime.isNull() ? home.env("config") : home.env("config", runtime);
            if (runtime.isNull()) e.remove("XDG_RUNTIME_DIR");
            if (runtime.startsWith('.')) e.insert("XDG_RUNTIME_DIR", runtime);
            e.insert("TMPDIR", home.path("tmp"));
            return e;
        };
        Launches launches;
        QProcess& first = launches.start(env(c.first), {}, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listening(home.path("config")); }, 20000));
        const QString socket = socketOf(home.path("config"));
        const QString theme = home.path("Desk.kestrelboard");
        writeBytes(QFile::encodeName(theme), fixtureTheme());

        QProcess second;
        second.setProcessEnvironment(env(c.second));
        second.setWorkingDirectory(home.dir.path());  // where "./runtime" is the first's folder
        second.start(appBinary(), {theme});
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(second.readAllStandardError()), c.said.contains("%1") ? c.said.arg(fallback) : c.said);
        EXPECT_TRUE(QTest::qWaitFor([&] { return savedThemes(home.path("config")) == 1; }, 10000));
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_EQ(socketOf(home.path("config")), socket);
        QStringList sockets;
        for (const QString& folder : {home.path("runtime"), home.path("other"), fallback})
            for (const QString& name : socketsIn(folder)) sockets << folder + '/' + name;
        EXPECT_EQ(sockets, QStringList{socket});
    }
}

// A settings save killed between writing and renaming its temporary leaves it beside the file;
// the next instance removes it and nothing else there.
TEST(InstanceLaunch, TemporariesOfAKilledSettingsSaveGoAtTheNextStart) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    Home home;
    const QString folder = home.path("first/kestrelboard");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(QFile::encodeName(folder + "/defaults.json"), "{}");
    writeBytes(QFile::encodeName(folder + "/defaults.json.q7Xz0B"), "{\"widgets.v2\":");
    writeBytes(QFile::encodeName(folder + "/defaults.json.unreadable-20260304-050607"), "{");
    Launches launches;
    launches.startFirst(home);
    ASSERT_TRUE(launches.firstIsUp(home));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(folder + "/defaults.json.q7Xz0B"); }, 10000));
    EXPECT_TRUE(QFile::exists(folder + "/defaults.json.unreadable-20260304-050607"));
}

// Without XDG_RUNTIME_DIR, a folder of the temp folder's name that is not private (another user
// made it first) gives way to one in the user's cache; when that one is not private either, the
// launch stops and says why.
TEST(InstanceLaunch, ARuntimeFolderThatIsNotPrivateGivesWayToOneOfTheUsersOwn) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    struct Case {
        const char* name;
        const char* said;
        bool ownBroken;  // the folder in the cache is not private either
    } cases[] = {{"mode 0755", "mode 0755; it must be 0700", false},
                 {"a link", "is a link", false},
                 {"another owner", "belongs to another user", false},
                 {"another owner", "belongs to another user", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.ownBroken ? ", own folder too" : ""));
        Home home;
        const QByteArray tmp = home.bytes("tmp"), folder = tmp + "/kestrelboard-" + QByteArray::number(getuid());
        const QByteArray own = home.bytes("cache/com.halvorine.kestrelboard/runtime");
        ASSERT_EQ(::mkdir(tmp, 0700), 0);
        if (QByteArray(c.name) == "a link") {
            ASSERT_EQ(::mkdir(tmp + "/elsewhere", 0700), 0);
            ASSERT_EQ(::symlink(tmp + "/elsewhere", folder), 0);
        } else {
            ASSERT_EQ(::mkdir(folder, 0700), 0);
            if (QByteArray(c.name) == "mode 0755") ASSERT_EQ(::chmod(folder, 0755), 0);
            else if (::chown(folder, 65534, 65534) != 0) {
                GTEST_LOG_(INFO) << "skipped: giving a folder to another user needs root";
                continue;
            }
        }
        if (c.ownBroken) {
            ASSERT_TRUE(QDir().mkpath(QFile::decodeName(own)));
            ASSERT_EQ(::chmod(own, 0755), 0);
        }
        QProcessEnvironment env = home.env("config");
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", QFile::decodeName(tmp));
        Launches launches;
        QProcess& launch = launches.start(env, {});
        if (c.ownBroken) {
            ASSERT_TRUE(launch.waitForFinished(20000));
            EXPECT_EQ(launch.exitCode(), 1);
            const QString said = QString::fromUtf8(launch.readAllStandardError());
            EXPECT_TRUE(said.contains(QFile::decodeName(folder))) << said.toStdString();
            EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
            EXPECT_TRUE(said.contains(QFile::decodeName(own) + " can be entered")) << said.toStdString();
            EXPECT_TRUE(said.contains("it does not start")) << said.toStdString();
            EXPECT_FALSE(launched(home.path("config")));
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return listening(home.path("config")); }, 20000));
        EXPECT_EQ(QFileInfo(socketOf(home.path("config"))).path(), QFile::decodeName(own));
        EXPECT_EQ(launch.state(), QProcess::Running);
        struct stat st {};
        ASSERT_EQ(::lstat(own, &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(socketsIn(QFile::decodeName(folder)), QStringList());
    }
}

// XDG_RUNTIME_DIR set to a folder the program cannot keep private (what `su` or `sudo -E` leave
// behind): the launch runs from the private fallback, as without the variable, and says why once.
TEST(InstanceLaunch, ASetRuntimeFolderThatIsNotPrivateGivesWayToTheFallback) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    struct Case {
        const char* name;
        const char* said;
    } cases[] = {{"mode 0755", "mode 0755; it must be 0700"}, {"another user's", "belongs to another user"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        const QByteArray runtime = home.bytes("runtime"), tmp = home.bytes("tmp");
        ASSERT_EQ(::mkdir(tmp, 0700), 0);
        if (QByteArray(c.name) == "mode 0755") {
            ASSERT_EQ(::chmod(runtime, 0755), 0);
        } else if (::chown(runtime, 65534, 65534) != 0) {
            GTEST_LOG_(INFO) << "skipped: giving a folder to another user needs root";
            continue;
        }
        QProcessEnvironment env = home.env("config");
        env.insert("TMPDIR", QFile::decodeName(tmp));
        const QString fallback = QFile::decodeName(tmp) + "/kestrelboard-" + QString::number(getuid());
        Launches launches;
        QProcess& launch = launches.start(env, {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return listening(home.path("config")); }, 20000));
        EXPECT_EQ(QFileInfo(socketOf(home.path("config"))).path(), fallback);
        EXPECT_EQ(launch.state(), QProcess::Running);
        EXPECT_EQ(socketsIn(home.path("runtime")), QStringList());
        ::kill(static_cast<pid_t>(launch.processId()), SIGTERM);
        ASSERT_TRUE(launch.waitForFinished(10000));
        const QString said = QString::fromUtf8(launch.readAllStandardError());
        EXPECT_EQ(said.count("XDG_RUNTIME_DIR"), 1) << said.toStdString();
        EXPECT_TRUE(said.contains("XDG_RUNTIME_DIR is not used: The folder " + home.path("runtime"))) << said.toStdString();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_TRUE(said.contains("Using " + fallback + " instead.")) << said.toStdString();
    }
}

TEST(InstanceLaunch, JobModesSayNothingOnStandardErrorWithoutARuntimeFolder) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    Home home;
    QDir(home.dir.path()).mkdir("tmp");
    QDir(home.dir.path()).mkdir("out");
    QProcessEnvironment env = home.env("config");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", home.path("tmp"));
    env.insert("KINDS", "clock");
    env.insert("SKIN", "glass");
    QProcess job;
    job.setProcessEnvironment(env);
    job.start(appBinary(), {"--render-previews", home.path("out")});
    ASSERT_TRUE(job.waitForFinished(60000));
    EXPECT_EQ(job.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(job.readAllStandardError()), "");
}

// Settings folders a copy cannot leave its address in, each as users met it. Every launch takes
// the same lock whatever it can write, so one copy runs; four launched at once after it: those
// sharing its runtime folder hand over, those that don't (another folder, none set) say why in one
// line within the owner's start-up allowance instead of waiting 30 s for an answer that can't come.
// Mounts live in mount namespaces of the launches' own, so nothing is left mounted here.
TEST(InstanceLaunch, EveryFolderStateKeepsOneCopyAndALaunchThatCannotReachItSaysWhy) {
    if (!QFile::exists(appBinary())) GTEST_SKIP() << "the application is not built";
    if (QProcess::execute("unshare", {"-m", "true"}) != 0) GTEST_SKIP() << "no mount namespace of the test's own here";
    enum class State { readOnly, readOnlyThenWritable, noInodesThenFreed, fullDisk, mode0500 };
    struct Case {
        const char* name;
        State state;
        QString reason;  // what the launch from elsewhere says of the settings folder; %1: the folder
    } cases[] = {
        {"read-only after a run", State::readOnly, "its settings folder %1 can't be written: Read-only file system"},
        {"read-only at the first run, then writable", State::readOnlyThenWritable, "it left no address in its settings folder %1"},
        {"no free inodes at the first run, then freed", State::noInodesThenFreed, "it left no address in its settings folder %1"},
        {"a full disk", State::fullDisk, "its settings folder %1 is full"},
        {"mode 0500, as a user", State::mode0500, "its settings folder %1 can't be written: Permission denied"},
    };
    const QByteArray readOnlyBind = R"(mount --bind "$0" "$0" && mount -o remount,ro,bind "$0" && exec "$@")";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        const QString settings = home.path("config/kestrelboard");
        ASSERT_TRUE(QDir().mkpath(settings));
        ASSERT_TRUE(QDir(home.dir.path()).mkdir("tmp"));
        ASSERT_TRUE(QDir(home.dir.path()).mkdir("other"));
        home.makePrivate("other");
        const auto touch = [](const QString& path) { writeBytes(QFile::encodeName(path), ""); };
        // Before the launches: one killed as they go still reports its end here.
        QElapsedTimer clock;
        std::vector<qint64> took;
        Launches launches;
        // What a launch runs under: a read-only bind, the namespace holding a small tmpfs, another user.
        QStringList firstPrefix, laterPrefix;
        uid_t uid = getuid();
        QString fs;  // the settings folder as this process sees the tmpfs mounted on it
        if (c.state == State::readOnly || c.state == State::readOnlyThenWritable) {
            if (c.state == State::readOnly) touch(settings + "/kestrelboard.lock");  // a run left it
            firstPrefix = {"unshare", "-m", "sh", "-c", readOnlyBind, settings};
            if (c.state == State::readOnly) laterPrefix = firstPrefix;
        } else if (c.state == State::noInodesThenFreed || c.state == State::fullDisk) {
            QProcess& holder = *launches.all.emplace_back(std::make_unique<QProcess>());
            const QString options = c.state == State::fullDisk ? "size=256k" : "size=1m,nr_inodes=16";
            holder.start("unshare", {"-m", "sh", "-c", R"(mount -t tmpfs -o "$1" tmpfs "$0" && echo up && exec sleep 100000)", settings, options});
            ASSERT_TRUE(QTest::qWaitFor([&] { return holder.canReadLine() || holder.state() == QProcess::NotRunning; }, 10000));
            ASSERT_EQ(holder.readLine(), "up\n") << holder.readAllStandardError().toStdString();
            firstPrefix = laterPrefix = {"nsenter", "--target", QString::number(holder.processId()), "--mount"};
            fs = QStringLiteral("/proc/%1/root").arg(holder.processId()) + settings;
            if (c.state == State::fullDisk) {
                touch(fs + "/kestrelboard.lock");
                QFile fill(fs + "/fill");
                ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
                const QByteArray page(4096, 'x');
                int pages = 0;
                while (pages < 1024 && fill.write(page) == page.size() && fill.flush()) ++pages;
                ASSERT_LT(pages, 1024);
            } else {
                int files = 0;
                while (files < 1024 && QFile(fs + "/fill-" + QString::number(files)).open(QIODevice::WriteOnly)) ++files;
                ASSERT_LT(files, 1024);
            }
        } else {
            // A user who can't write the folder where a run left the lock file. Root writes anyway.
            uid = 65534;
            touch(settings + "/kestrelboard.lock");
            for (const auto& e : std::filesystem::recursive_directory_iterator(home.dir.path().toStdString()))
                ASSERT_EQ(::lchown(e.path().c_str(), uid, uid), 0);
            ASSERT_EQ(::chown(QFile::encodeName(home.dir.path()), uid, uid), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(settings), 0500), 0);
            firstPrefix = laterPrefix = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
        }
        const QString fallback = home.path("tmp/kestrelboard-") + QString::number(uid);
        const auto env = [&](const QString& runtime) {
            QProcessEnvironment e = runtime.isNull() ? home.env("config") : home.env("config", runtime);
            if (runtime.isNull()) e.remove("XDG_RUNTIME_DIR");
            e.insert("TMPDIR", home.path("tmp"));
            e.insert("HOME", home.dir.path());
            return e;
        };
        const auto start = [&](const QProcessEnvironment& e, const QStringList& prefix, bool quiet) -> QProcess& {
            QProcess& p = *launches.all.emplace_back(std::make_unique<QProcess>());
            p.setProcessEnvironment(e);
            if (quiet) p.setStandardErrorFile(QProcess::nullDevice());
            if (prefix.isEmpty()) p.start(appBinary(), {});
            else p.start(prefix.front(), prefix.mid(1) + QStringList{appBinary()});
            return p;
        };

        QProcess& first = start(env("runtime"), firstPrefix, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return socketsIn(home.path("runtime")).size() == 1 || first.state() == QProcess::NotRunning; }, 20000));
        ASSERT_EQ(first.state(), QProcess::Running);
        // It listens before it writes its address: the folder changes only once it has said it could
        // not, or it might write it after all.
        QByteArray said;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (said += first.readAllStandardError()).contains("can't write"); }, 20000))
            << said.toStdString();
        EXPECT_FALSE(QFile::exists((fs.isEmpty() ? settings : fs) + "/kestrelboard.address"));
        if (c.state == State::noInodesThenFreed) {
            for (const QString& name : QDir(fs).entryList({"fill-*"}, QDir::Files)) ASSERT_TRUE(QFile::remove(fs + '/' + name));
        }

        struct Later {
            const char* name;
            QString runtime;  // null: XDG_RUNTIME_DIR unset
            bool reaches;     // shares the first's runtime folder
        } later[] = {{"the same runtime folder", "runtime", true},
                     {"the same runtime folder at once", "runtime", true},
                     {"another runtime folder", "other", false},
                     {"no XDG_RUNTIME_DIR", QString(), false}};
        clock.start();
        std::vector<QProcess*> started;
        took.assign(std::size(later), -1);
        for (size_t i = 0; i < std::size(later); ++i) {
            QProcess& p = start(env(later[i].runtime), laterPrefix, false);
            QObject::connect(&p, &QProcess::finished, [&took, &clock, i] { took[i] = clock.elapsed(); });
            started.push_back(&p);
        }
        // Well past the 30 s a launch waits for a busy owner, so such a wait shows as one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::ranges::all_of(took, [](qint64 t) { return t >= 0; }); }, 40000));
        for (size_t i = 0; i < std::size(later); ++i) {
            SCOPED_TRACE(later[i].name);
            QProcess& p = *started[i];
            const QString said = QString::fromUtf8(p.readAllStandardError());
            if (p.state() != QProcess::NotRunning) {
                ADD_FAILURE() << "a second copy\n" << said.toStdString();
                continue;
            }
            RecordProperty(std::string(c.name) + ", " + later[i].name + " ms", int(took[i]));
            if (later[i].reaches) {
                EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
                EXPECT_EQ(said, QString());
                EXPECT_LT(took[i], 10000);
                continue;
            }
            EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
            const QString line = "kestrelboard: Kestrelboard is running but can't be reached: " + c.reason.arg(settings);
            QStringList lines = said.split('\n');
            EXPECT_EQ(lines.takeLast(), QString()) << said.toStdString();
            EXPECT_TRUE(!lines.isEmpty() && lines.back().startsWith(line)) << said.toStdString();
            // Without XDG_RUNTIME_DIR the launch also says which folder it used, as always.
            EXPECT_EQ(lines.size(), later[i].runtime.isNull() ? 2 : 1) << said.toStdString();
            // The owner's start-up allowance and a launch's own start, far from the 30 s.
            EXPECT_LT(took[i], 15000);
        }
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_EQ(socketsIn(home.path("runtime")).size(), 1);
        EXPECT_EQ(socketsIn(home.path("other")) + socketsIn(fallback), QStringList());
    }
}
