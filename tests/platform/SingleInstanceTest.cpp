// The single-instance messages, the runtime folder's checks, and hand-overs between two owners of
// the lock in one process (flock treats each open of the lock file as a separate holder).
#include "platform/RuntimeFolder.h"
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrent>
#include <gtest/gtest.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using kb::RefusedFile;
using kb::SingleInstance;

TEST(SingleInstance, MessagesCarryAnyPathBytes) {
    const QList<QByteArray> files = {"/home/u/caf\xe9 100%.kestrelboard", "/a\nb/\"q\".kestrelboard", "/"};
    EXPECT_EQ(SingleInstance::decodeRequest(SingleInstance::encodeRequest(files)), files);
    EXPECT_EQ(SingleInstance::decodeRequest(SingleInstance::encodeRequest({})), QList<QByteArray>{});
    for (const char* bad : {"{\"files\":[\"relative/path\"]}", "{\"files\":[1]}", "{\"files\":[\"/a%00b\"]}",
                            "{\"files\":[\"/caf\xc3\xa9\"]}", "{\"open\":[\"/a\"]}", "garbage", ""})
        EXPECT_FALSE(SingleInstance::decodeRequest(bad)) << bad;

    const std::vector<RefusedFile> refused = {{"/x/caf\xe9.kestrelboard", "not a regular file"}, {"/y", "No such file"}};
    EXPECT_EQ(SingleInstance::decodeAnswer(SingleInstance::encodeAnswer(refused)), refused);
    QString error;
    EXPECT_FALSE(SingleInstance::decodeAnswer(SingleInstance::encodeError("too long"), &error));
    EXPECT_EQ(error, "too long");
}

TEST(RuntimeFolder, OnlyAPrivateFolderOfTheUserIsUsed) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const uid_t me = getuid();
    ASSERT_EQ(::mkdir(d + "/private", 0700), 0);
    ASSERT_EQ(::mkdir(d + "/open", 0700), 0);
    ASSERT_EQ(::chmod(d + "/open", 0755), 0);
    ASSERT_EQ(::symlink(d + "/private", d + "/link"), 0);
    QFile(dir.path() + "/file").open(QIODevice::WriteOnly);
    ASSERT_EQ(::mkdir(d + "/theirs", 0700), 0);
    // Another owner: a real one where this test may give the folder away, else another uid asked for.
    const bool canChown = ::chown(d + "/theirs", 65534, 65534) == 0;
    struct Case {
        const char* name;
        uid_t uid;
        bool create;
        const char* error;  // part of the message; empty: accepted
    } cases[] = {
        {"private", me, false, ""},
        {"made", me, true, ""},
        {"missing", me, false, "can't be used"},
        {"open", me, true, "mode 0755; it must be 0700"},
        {"link", me, true, "is a link"},
        {"file", me, true, "is not a folder"},
        {"theirs", canChown ? me : me + 1, true, "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = kb::RuntimeFolder::checkPrivate(d + '/' + c.name, c.uid, c.create);
        if (*c.error == 0) EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    }
    struct stat st {};
    ASSERT_EQ(::lstat(d + "/made", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

}

// Without XDG_RUNTIME_DIR the folder is made in the temp folder; when someone took that name there
// first, in the user's cache folder; when neither can be used, the launch hears about both.
TEST(RuntimeFolder, WithoutXdgRuntimeDirTheTempFolderThenTheUsersCache) {
    QTemporaryDir dir;
    const QByteArray d = QFile::encodeName(dir.path());
    const QByteArray shared = d + "/tmp/kestrelboard-" + QByteArray::number(getuid());
    const QByteArray own = d + "/cache/com.halvorine.kestrelboard/runtime";
    ASSERT_EQ(::mkdir(d + "/tmp", 0777), 0);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), tmp = qgetenv("TMPDIR"), cache = qgetenv("XDG_CACHE_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", d + "/tmp");
    qputenv("XDG_CACHE_HOME", d + "/cache");
    const kb::RuntimeFolder::Result first = kb::RuntimeFolder::resolve();

    ASSERT_EQ(::chmod(shared, 0755), 0);  // as good as another's: others may enter it
    const kb::RuntimeFolder::Result taken = kb::RuntimeFolder::resolve();
    struct stat st {};
    const bool ownMade = ::lstat(own, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 07777) == 0700;

    ASSERT_EQ(::chmod(own, 0711), 0);
    const kb::RuntimeFolder::Result neither = kb::RuntimeFolder::resolve();
    qputenv("XDG_RUNTIME_DIR", runtime);
    tmp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmp);
    cache.isNull() ? qunsetenv("XDG_CACHE_HOME") : qputenv("XDG_CACHE_HOME", cache);

    EXPECT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.path, shared);
    EXPECT_TRUE(taken.ok()) << taken.error.toStdString();
    EXPECT_EQ(taken.path, own);
    EXPECT_TRUE(ownMade);
    EXPECT_FALSE(neither.ok());
    EXPECT_TRUE(neither.error.contains(QFile::decodeName(shared) + " can be entered")) << neither.error.toStdString();
    EXPECT_TRUE(neither.error.contains(QFile::decodeName(own) + " can be entered")) << neither.error.toStdString();
}

namespace {
QString uniqueName(const char* what) { return QStringLiteral("kb-test-%1-%2").arg(what).arg(QCoreApplication::applicationPid()); }

// The settings folder of one test's launches.
struct Settings {
    QTemporaryDir dir;
    QByteArray folder() const { return QFile::encodeName(dir.path()); }
    QByteArray address(const QString& name) const {
        QFile f(dir.path() + '/' + name + ".address");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A later launch runs on another thread: it blocks while it waits for the owner's answer.
QFuture<SingleInstance::Launch> laterLaunch(const Settings& settings, const QString& name, QList<QByteArray> files, int timeoutMs) {
    return QtConcurrent::run([=, folder = settings.folder()] { return SingleInstance(folder, name).launch(files, timeoutMs); });
}
}  // namespace

TEST(SingleInstance, LaterLaunchesWaitForABusyOwnerAndHearWhatItRefused) {
    const QString name = uniqueName("handoff");
    Settings settings;
    SingleInstance owner(settings.folder(), name);
    ASSERT_EQ(owner.launch({}).outcome, SingleInstance::Outcome::owner);
    QList<QByteArray> handed;
    int reopened = 0;
    owner.setFilesHandler([&](const QList<QByteArray>& files, SingleInstance::Reply reply) {
        handed = files;
        // Answered later, as the import queue does.
        QTimer::singleShot(50, [files, reply] { reply({{files.back(), "not a regular file"}}); });
    });
    QObject::connect(&owner, &SingleInstance::reopened, [&] { ++reopened; });

    // The owner is busy (its event loop does not run) for longer than a second: the launch waits.
    auto launch = laterLaunch(settings, name, {"/t/one.kestrelboard", "/t/fifo.kestrelboard"}, 20000);
    QThread::msleep(1500);
    EXPECT_FALSE(launch.isFinished());
    ASSERT_TRUE(QTest::qWaitFor([&] { return launch.isFinished(); }, 10000));
    EXPECT_EQ(launch.result().outcome, SingleInstance::Outcome::handedOver);
    EXPECT_EQ(launch.result().refused, (std::vector<RefusedFile>{{"/t/fifo.kestrelboard", "not a regular file"}}));
    EXPECT_EQ(handed, (QList<QByteArray>{"/t/one.kestrelboard", "/t/fifo.kestrelboard"}));

    auto plain = laterLaunch(settings, name, {}, 20000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain.isFinished(); }, 10000));
    EXPECT_EQ(plain.result().outcome, SingleInstance::Outcome::handedOver);
    EXPECT_EQ(reopened, 1);

    // An owner that stays busy past the launch's wait: the launch says so and never takes over.
    auto late = laterLaunch(settings, name, {"/t/one.kestrelboard"}, 700);
    late.waitForFinished();
    EXPECT_EQ(late.result().outcome, SingleInstance::Outcome::failed);
    EXPECT_TRUE(late.result().error.contains("did not answer")) << late.result().error.toStdString();
    QTest::qWait(100);  // its message, read now, is still taken; nobody hears the answer
}

TEST(SingleInstance, TheLockPassesWhenItsOwnerEnds) {
    const QString name = uniqueName("takeover");
    Settings settings;
    auto owner = std::make_unique<SingleInstance>(settings.folder(), name);
    ASSERT_EQ(owner->launch({}).outcome, SingleInstance::Outcome::owner);
    auto launch = laterLaunch(settings, name, {"/t/one.kestrelboard"}, 20000);
    QThread::msleep(300);
    owner.reset();  // the owner ends without answering
    launch.waitForFinished();
    EXPECT_EQ(launch.result().outcome, SingleInstance::Outcome::owner);
}

TEST(SingleInstance, HalfSentAndOversizedMessagesAreDropped) {
    const QString name = uniqueName("partial");
    Settings settings;
    SingleInstance owner(settings.folder(), name);
    owner.messageTimeoutMs = 1000;
    ASSERT_EQ(owner.launch({}).outcome, SingleInstance::Outcome::owner);
    const QString socketPath = QFile::decodeName(settings.address(name));

    QLocalSocket half;
    half.connectToServer(socketPath);
    ASSERT_TRUE(half.waitForConnected(2000));
    half.write("{\"files\":[\"/t/a");
    half.flush();
    EXPECT_FALSE(QTest::qWaitFor([&] { return half.state() != QLocalSocket::ConnectedState; }, owner.messageTimeoutMs - 500));
    EXPECT_TRUE(QTest::qWaitFor([&] { return half.state() != QLocalSocket::ConnectedState; }, 3000));

    QLocalSocket huge;
    huge.connectToServer(socketPath);
    ASSERT_TRUE(huge.waitForConnected(2000));
    huge.write(QByteArray(SingleInstance::kMaxMessage + 10, 'x'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return huge.canReadLine(); }, 5000));
    QString error;
    EXPECT_FALSE(SingleInstance::decodeAnswer(huge.readLine(), &error));
    EXPECT_TRUE(error.contains("longer than")) << error.toStdString();

    // The owner still answers.
    auto plain = laterLaunch(settings, name, {}, 20000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain.isFinished(); }, 10000));
    EXPECT_EQ(plain.result().outcome, SingleInstance::Outcome::handedOver);
}

// The lock is the settings folder's: owners of two folders sharing one runtime folder each keep
// their own socket, a dead owner's address is replaced, and a later launch ends when it stops.
TEST(SingleInstance, EachSettingsFolderHasOneOwnerFoundThroughItsAddress) {
    const QString name = uniqueName("folders");
    Settings one, two;
    // A crashed owner's address, naming a socket long gone.
    const QByteArray runtime = kb::RuntimeFolder::resolve().path;
    {
        QFile stale(one.dir.path() + '/' + name + ".address");
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(runtime + "/gone.socket");
    }
    SingleInstance ownerOne(one.folder(), name), ownerTwo(two.folder(), name);
    ASSERT_EQ(ownerOne.launch({}).outcome, SingleInstance::Outcome::owner);
    ASSERT_EQ(ownerTwo.launch({}).outcome, SingleInstance::Outcome::owner);
    EXPECT_NE(one.address(name), two.address(name));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(one.dir.path() + '/' + name + ".address"), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    int reopenedOne = 0, reopenedTwo = 0;
    QObject::connect(&ownerOne, &SingleInstance::reopened, [&] { ++reopenedOne; });
    QObject::connect(&ownerTwo, &SingleInstance::reopened, [&] { ++reopenedTwo; });
    for (const Settings* s : {&one, &two, &two}) {
        auto launch = laterLaunch(*s, name, {}, 20000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return launch.isFinished(); }, 10000));
        EXPECT_EQ(launch.result().outcome, SingleInstance::Outcome::handedOver);
    }
    EXPECT_EQ(reopenedOne, 1);
    EXPECT_EQ(reopenedTwo, 2);
}

// A copy that could lock only the settings folder itself (it could not create the lock file then)
// keeps its place against a launch that can, and the running owner holds both: every launch takes
// the same lock whatever it can write.
TEST(SingleInstance, TheFolderItselfIsLockedByEveryLaunch) {
    const QString name = uniqueName("folderlock");
    Settings settings;
    const QByteArray lockFile = settings.folder() + '/' + QFile::encodeName(name) + ".lock";
    const auto held = [](const QByteArray& path) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        const bool taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (fd >= 0) ::close(fd);
        return taken;
    };
    {
        const int folder = ::open(settings.folder().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
        auto launch = laterLaunch(settings, name, {}, 60000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return launch.isFinished(); }, 20000));
        EXPECT_EQ(launch.result().outcome, SingleInstance::Outcome::failed);
        EXPECT_TRUE(launch.result().error.contains("left no address")) << launch.result().error.toStdString();
        ::close(folder);
    }
    SingleInstance owner(settings.folder(), name);
    ASSERT_EQ(owner.launch({}).outcome, SingleInstance::Outcome::owner);
    EXPECT_TRUE(held(settings.folder()));
    EXPECT_TRUE(held(lockFile));
}

// An address a later launch must not follow: it gives an owner that is starting a moment to write a
// usable one, then says why it can't reach the running one, long before its whole wait is over, and
// never becomes a second owner. An owner listening in the launch's own runtime folder is reached
// there all the same.
TEST(SingleInstance, ALaterLaunchConnectsOnlyToASocketOfItsUserInAPrivateFolder) {
    const QString name = uniqueName("address");
    Settings settings;
    SingleInstance owner(settings.folder(), name);
    ASSERT_EQ(owner.launch({}).outcome, SingleInstance::Outcome::owner);
    const QString file = settings.dir.path() + '/' + name + ".address";
    // Out of the runtime folder's usual place, the owner can be reached through its address alone.
    const QByteArray ownerSocket = settings.address(name);
    ASSERT_EQ(::rename(ownerSocket, ownerSocket + ".aside"), 0);
    QTemporaryDir elsewhere;
    const QByteArray open = QFile::encodeName(elsewhere.path()) + "/open", plain = QFile::encodeName(elsewhere.path()) + "/plain";
    ASSERT_EQ(::mkdir(open, 0700), 0);
    QLocalServer exposed;  // a socket that answers, in a folder others may enter
    ASSERT_TRUE(exposed.listen(QFile::decodeName(open + "/kb.socket")));
    ASSERT_EQ(::chmod(open, 0755), 0);
    QFile(QFile::decodeName(plain)).open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(elsewhere.path()), 0700);
    struct Case {
        const char* name;
        QByteArray address;
        QString said;
    } cases[] = {
        {"a socket in a folder others may enter", open + "/kb.socket", "mode 0755; it must be 0700"},
        {"a plain file", plain, QFile::decodeName(plain) + " is not a socket of this user."},
        {"nothing", QFile::encodeName(elsewhere.path()) + "/none.socket", "can't be used: No such file or directory"},
        {"a relative path", "run/kb.socket", file + " names no socket."},
        // Whatever kept the owner from writing one (a full disk, a folder it could not write then).
        {"no address at all", QByteArray(), "it left no address in its settings folder " + settings.dir.path()},
    };
    int reopened = 0;
    QObject::connect(&owner, &SingleInstance::reopened, [&] { ++reopened; });
    for (const bool aside : {true, false}) {
        // Back in its place: whatever the address says, the launch finds it there.
        if (!aside) {
            ASSERT_EQ(::rename(ownerSocket + ".aside", ownerSocket), 0);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (aside ? ", the socket aside" : ", the socket in place"));
            QFile f(file);
            if (c.address.isNull()) {
                f.remove();
            } else {
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(c.address);
                f.close();
            }
            auto launch = laterLaunch(settings, name, aside ? QList<QByteArray>{"/t/one.kestrelboard"} : QList<QByteArray>{}, 60000);
            ASSERT_TRUE(QTest::qWaitFor([&] { return launch.isFinished(); }, 20000));
            EXPECT_FALSE(exposed.waitForNewConnection(0));
            const QString error = launch.result().error;
            if (!aside) {
                EXPECT_EQ(launch.result().outcome, SingleInstance::Outcome::handedOver) << error.toStdString();
                continue;
            }
            EXPECT_EQ(launch.result().outcome, SingleInstance::Outcome::failed);
            EXPECT_TRUE(error.startsWith("Kestrelboard is running but can't be reached: ")) << error.toStdString();
            EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
        }
    }
    EXPECT_EQ(reopened, int(std::size(cases)));
}
