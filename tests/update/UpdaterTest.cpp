// The updater against a loopback HTTPS server with a throwaway certificate authority: checks,
// the schedule, a full update from 1.0 to 1.1 with its relaunch, and a table of attacks that must
// each be refused with the running install left as it was.
#include "UpdateTestSupport.h"
#include "main/update/Updater.h"
#include "platform/update/Ed25519.h"
#include "platform/update/ReleasePackage.h"
#include "platform/update/SafeArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTimer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {
namespace {

using test::TestHttpsServer;

// Written by infoJson into each bundle's Info.json unless a caller passes another identifier. The
// installed version carries it, so a release that differs here is refused even when its signature
// is good; the "another application" case shows this.
const QString kIdentifier = QStringLiteral("com.halvorine.kestrelboard");

// Trust for the loopback server, set once for the whole test program.
const test::TestCertificates& certificates() {
    // A function-local static, so the lambda runs once, at the first call. SetUp makes that call
    // before it builds the server, which puts the trust in place before a test makes an Updater.
    static const test::TestCertificates certs = [] {
        test::TestCertificates made = test::TestCertificates::make();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificate(made.ca);
        // The default configuration is what Qt gives to requests that set none of their own. The
        // authority is added to the existing defaults, so system authorities still count.
        QSslConfiguration::setDefaultConfiguration(config);
        // Without this, a proxy configured on the machine could take the loopback requests and
        // they would not reach the test server.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        return made;
    }();
    return certs;
}

// Missing parent folders are made and an existing file is overwritten. The mode is set by chmod
// after writing, so the umask has no say in it, which matters because snapshots and signed
// manifests depend on modes. ASSERT_TRUE leaves only this helper when opening fails: the test is
// marked as failed, but its caller runs on.
void writeFile(const QString& path, const QByteArray& data, int mode = 0644) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode_t(mode));
}

// A file that can't be opened and an empty file both give an empty array, so callers that need to
// tell them apart must check for existence themselves.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The values go into the JSON unescaped, so they must hold no quotes or backslashes. The
// four-value arg() call replaces all places in one pass, which keeps a percent sign inside a URL
// from being taken for another place. The public key is written as base64.
QByteArray infoJson(const QString& version, const QString& feed, const QByteArray& publicKey,
                    const QString& identifier = kIdentifier) {
    return QStringLiteral(R"({"CFBundleIdentifier":"%1","CFBundleShortVersionString":"%2","KBUpdateFeedURL":"%3",)"
                          R"("KBUpdatePublicKeys":["%4"]})")
        .arg(identifier, version, feed, QString::fromLatin1(publicKey.toBase64()))
        .toUtf8();
}

// A bundle as `cmake --install` lays it out; its program is a script that records how it was started.
void makeBundle(const QString& folder, const QString& version, const QByteArray& info) {
    // The version goes straight into the printf format, so it must hold no percent sign or quote.
    // `readlink -f "$0"` resolves links, so the marker names the real version folder even if the
    // program was started through the `current` link. The marker's path comes from the environment
    // that SetUp fills.
    writeFile(folder + "/bin/kestrelboard",
              "#!/bin/sh\nprintf 'version " + version.toUtf8() +
                  " at %s\\n' \"$(readlink -f \"$0\")\" > \"$KB_RELAUNCH_MARKER\"\n",
              0755);
    writeFile(folder + "/share/kestrelboard/resources/Info.json", info);
    writeFile(folder + "/share/kestrelboard/resources/skin.txt", "skin of " + version.toUtf8());
    writeFile(folder + "/lib/libkb.so.1", "library");
    // The link text is relative, so it stays right wherever the bundle is unpacked or moved. It
    // also gives each good release one symlink that stays inside the tree, so a rule that refused
    // all links would fail the successful update too.
    QFile::link("libkb.so.1", folder + "/lib/libkb.so");
}

// Lower-case hex, the form serve() writes into the feed. DryRunReports turns it into capitals to
// show that both are accepted.
QString sha256Of(const QString& path) {
    return QString::fromLatin1(QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex());
}

// Every file of a tree with its mode and content, to show that nothing changed.
QStringList snapshot(const QString& root) {
    // Calls itself for folders and puts the folder's name before each inner line, so a file reads
    // like `versions/1.0/bin/kestrelboard 100755 <digest>`. Times and owners are not recorded, so
    // a change to those alone does not show.
    QStringList out;
    QDir dir(root);
    // Sorting by name gives two snapshots of the same tree the same order, so lists can be
    // compared directly. Hidden and System bring in dot files, broken links and pipes, which would
    // otherwise slip past the comparison.
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = root + '/' + name;
        const QFileInfo info(path);
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        // The mode comes from lstat, so a link shows its own mode and not its target's. It is
        // printed in octal with the file type bits: a regular file of mode 0644 gives 100644.
        QString line = name + ' ' + QString::number(st.st_mode, 8);
        // Links must be tested before folders, because isDir() follows them: `current` would
        // otherwise be walked as a folder, and a change of its target would be harder to see.
        if (info.isSymLink()) line += " -> " + info.symLinkTarget();
        else if (info.isDir()) {
            for (const QString& inner : snapshot(path)) out << name + '/' + inner;
        } else line += ' ' + sha256Of(path);
        // A folder's own line follows those of its contents, so an empty folder is recorded too.
        out << line;
    }
    return out;
}

// Holds an installation on disk, a server for the feed and archive, and the switches that
// environment() hands to an Updater as callbacks. A test usually stages a release, makes an
// Updater from environment(), checks, installs, then compares the tree with `before_`. Each test
// gets a fresh fixture, so request counts start at zero.
class UpdaterFixture : public ::testing::Test {
protected:
    // The order matters: the server's address and the public key go into the installed Info.json,
    // so both must exist before the bundle is made, and the snapshot comes last so that it covers
    // the finished tree.
    void SetUp() override {
        server_ = std::make_unique<TestHttpsServer>(certificates());
        key_ = test::newSigningKey();
        publicKey_ = Ed25519::publicKeyOf(key_);
        root_ = tmp_.path() + "/root";
        temp_ = tmp_.path() + "/tmp";
        QDir().mkpath(temp_);
        // The installed version pins `publicKey_`, the partner of `key_`. A release passes
        // verification only when signed with `key_`; one signed with another new key is refused.
        makeBundle(root_ + "/versions/1.0", "1.0", infoJson("1.0", server_->url("/feed.json"), publicKey_));
        // The relative link is the switch between versions: an update changes it to `versions/1.1`
        // and the 1.0 folder stays for the time being.
        QFile::link("versions/1.0", root_ + "/current");
        marker_ = tmp_.path() + "/relaunched.txt";
        // Set in this process so that the relaunched program inherits it through startDetached and
        // its script knows where to write.
        qputenv("KB_RELAUNCH_MARKER", QFile::encodeName(marker_));
        before_ = snapshot(root_);
    }

    // Builds what an Updater needs from the version folder on disk, so "1.1" works only after an
    // update has put that folder there. The callbacks capture the fixture and read its members
    // when called, so a test can change a switch after the Updater is made. The Updater must not
    // outlive the fixture.
    Updater::Environment environment(const QString& version = "1.0") {
        Updater::Environment env;
        env.info = BundleInfo::fromJson(readFile(root_ + "/versions/" + version + "/share/kestrelboard/resources/Info.json"));
        env.bundle = root_ + "/versions/" + version;
        env.layout = InstallLayout::locate(env.bundle);
        env.tempDir = temp_;
        // Short, so a stalled server fails in seconds, yet long enough that a loaded machine's TLS
        // handshake or unpacking is not taken for silence.
        env.download = {3000, 20000, 4 * 1024 * 1024};
        env.now = [] { return QDateTime::currentDateTime(); };
        // Records the timer instead of starting it, so nothing runs on its own schedule. Both
        // lists grow together: entry i of `armed_` describes the timer whose action is entry i of
        // `actions_`, and a test fires it by calling that action.
        env.arm = [this](int ms, bool repeating, std::function<void()> action) {
            armed_.push_back({ms, repeating});
            actions_.push_back(std::move(action));
        };
        env.checkForUpdates = [this] { return checkForUpdates_; };
        env.installUpdates = [this] { return installUpdates_; };
        env.editing = [this] { return editing_; };
        env.mainWindowVisible = [this] { return mainWindowVisible_; };
        // Answered by a switch rather than by real permissions, since root can write to a folder
        // whatever its mode and the result would then depend on who runs the tests.
        env.writable = [this](const QString&) { return writable_; };
        // Really starts the process, so tests that install successfully also exercise the
        // relaunch. One test replaces this to make the start fail.
        env.startDetached = [](const QString& program, const QStringList& args) {
            return QProcess::startDetached(program, args);
        };
        // Only counts, so the test program lives on and can look at the state an install leaves.
        // `quits_` is also the sign of success that installAndWait looks for.
        env.quit = [this] { ++quits_; };
        // The relaunch waits for this process to end. As the test program itself does not end
        // during a test, tests that want to see the relaunch put in the pid of a short-lived
        // process.
        env.pid = QCoreApplication::applicationPid();
        return env;
    }

    // A signed release of version `version`, served at /release.tar.gz, with its feed.
    QString stageRelease(const QString& version, const QByteArray& key,
                         const std::function<void(const QString& bundle)>& afterSigning = {},
                         const QString& identifier = kIdentifier) {
        // The folder name becomes the first part of each member's path in the archive. serveWith
        // builds the same path to reach the signed bundle, so the two must change together.
        const QString bundle = tmp_.path() + "/stage-" + version + "/Kestrelboard.app";
        // The bundle names `publicKey_` even when `key` is a different one, so signing with a
        // foreign key changes only the signature.
        makeBundle(bundle, version, infoJson(version, server_->url("/feed.json"), publicKey_, identifier));
        QString error;
        const auto made = ReleasePackage::make(bundle, key, QUrl(server_->url("/release.tar.gz")),
                                               tmp_.path() + "/out-" + version, &error);
        // EXPECT and a plain return, because the ASSERT macros can't be used in a function that
        // returns a value. On failure the path is empty and nothing is served.
        EXPECT_TRUE(made) << qPrintable(error);
        if (!made) return {};
        // The manifest and its signature are already in the bundle when the callback runs, and
        // nothing is signed again. The archive is then rewritten in place and serve() takes its
        // digest afterwards, so the checksum is right and the refusal has to come from a later
        // step.
        if (afterSigning) {
            // Repack what the signer signed, then changed.
            afterSigning(bundle);
            const auto items = ReleasePackage::itemsOf(bundle, "Kestrelboard.app", &error);
            EXPECT_TRUE(SafeArchive::writeTarGz(made->archive, items, &error)) << qPrintable(error);
        }
        serve(version, made->archive);
        return made->archive;
    }

    // An empty `url` means the server's own address and an empty `sha` the archive's true digest,
    // so a case replaces just the part it is about. The archive is read now and served at the
    // usual path whatever `url` says; later changes to the file on disk have no effect until
    // serve() is called again.
    void serve(const QString& version, const QString& archive, const QString& url = {}, QString sha = {}) {
        if (sha.isEmpty()) sha = sha256Of(archive);
        const QString address = url.isEmpty() ? server_->url("/release.tar.gz") : url;
        server_->route("/feed.json", {200, QStringLiteral(R"({"version":"%1","url":"%2","sha256":"%3"})")
                                               .arg(version, address, sha)
                                               .toUtf8()});
        server_->route("/release.tar.gz", {200, readFile(archive)});
    }

    // Runs the event loop until the check reports back. The callback also comes, at once, when a
    // check is dropped, so returning is no proof that the feed was asked; tests look at the phase
    // or the request count for that. Static, so that a lambda without the fixture can call it.
    static void checkAndWait(Updater& updater) {
        bool done = false;
        updater.check([&] { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }

    // Waits for one of two ends: a failed phase or a request to quit. An install that does nothing
    // reaches neither and would run into the 30 second limit, so tests of that call install()
    // themselves. `quits_` must be zero beforehand, or the wait ends at once.
    void installAndWait(Updater& updater) {
        updater.install();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return updater.phase().kind == Updater::PhaseKind::failed || quits_ > 0; }, 30000));
    }

    // The link's own text.
    QString currentTarget() const {
        char raw[4096];
        // readlink adds no closing zero, so the text is cut by the returned length. The result is
        // the relative text, such as `versions/1.1`, and empty if the link can't be read.
        const ssize_t n = ::readlink(QFile::encodeName(root_ + "/current").constData(), raw, sizeof raw);
        return n < 0 ? QString() : QString::fromUtf8(raw, int(n));
    }

    // Holds the installation, the temp folder, staged releases and the marker. Members are
    // destroyed in reverse order, so as the first one it is removed last, after the server has
    // gone.
    QTemporaryDir tmp_;
    std::unique_ptr<TestHttpsServer> server_;
    QByteArray key_, publicKey_;
    QString root_, temp_, marker_;
    QStringList before_;
    // Delay in milliseconds and whether the timer repeats.
    std::vector<std::pair<int, bool>> armed_;
    std::vector<std::function<void()>> actions_;
    // The defaults are the state in which an update found by the schedule installs itself: both
    // settings on, no editing, no visible main window.
    bool checkForUpdates_ = true, installUpdates_ = true, editing_ = false, mainWindowVisible_ = false;
    bool writable_ = true;
    int quits_ = 0;
};

TEST_F(UpdaterFixture, ChecksFindNewerSameOrNothing) {
    Updater updater(environment());
    stageRelease("1.1", key_);
    checkAndWait(updater);
    EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::available);
    EXPECT_EQ(updater.status(), "Version 1.1 is available");
    // Kept to show that a failed check leaves both the last good answer and its time as they were.
    const auto latest = updater.latest();
    const auto checked = updater.lastChecked();

    // One body is no JSON at all; the other is valid JSON whose version is a number instead of a
    // string. Both end in the same message as being offline.
    for (const QByteArray& body : {QByteArray("<html>maintenance</html>"), QByteArray(R"({"version":2})")}) {
        server_->route("/feed.json", {200, body});
        checkAndWait(updater);
        EXPECT_EQ(updater.phase(), (Updater::Phase{Updater::PhaseKind::failed, "Couldn't check for updates. Are you online?"}));
        EXPECT_EQ(updater.latest(), latest);
        EXPECT_EQ(updater.lastChecked(), checked);
        EXPECT_EQ(updater.available()->version, "1.1");  // an earlier find still counts
    }
    server_->route("/feed.json", {404, "gone"});
    checkAndWait(updater);
    EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::failed);

    // A server whose certificate no trusted authority signed is not asked twice.
    TestHttpsServer stranger(test::TestCertificates::make());
    // Version 9.0 would be offered if this answer were accepted, so an empty latest() afterwards
    // shows that the body was not used.
    stranger.route("/feed.json", {200, R"({"version":"9.0","url":"https://127.0.0.1/x","sha256":"00"})"});
    Updater::Environment env = environment();
    env.info.updateFeedUrl = stranger.url("/feed.json");
    Updater misled(std::move(env));
    checkAndWait(misled);
    EXPECT_EQ(misled.status(), "Couldn't check for updates. Are you online?");
    EXPECT_FALSE(misled.latest());

    // 1.0.0 counts as equal to the running 1.0, so a missing part compares as zero. This check
    // succeeds, and unlike the failed ones it therefore replaces the earlier find of 1.1.
    server_->route("/feed.json", {200, R"({"version":"1.0.0","url":"https://127.0.0.1/x","sha256":"00"})"});
    checkAndWait(updater);
    EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::upToDate);
    EXPECT_FALSE(updater.available());
    // Only the start is compared, because the rest tells the time of the check.
    EXPECT_TRUE(updater.status().startsWith(QStringLiteral("Up to date \u00B7 checked ")));
}

TEST_F(UpdaterFixture, ScheduleAndTheConditionsForInstallingByItself) {
    {
        Updater updater(environment());
        updater.start();
        // One check after 30 seconds, then a repeating one: 43,200,000 ms is 12 × 3600 × 1000, so
        // every 12 hours.
        EXPECT_EQ(armed_, (std::vector<std::pair<int, bool>>{{30000, false}, {43200000, true}}));
    }
    // The four switches stand in the order in which they are assigned below. `after` tells how far
    // the scheduled check went: idle means it asked nothing, available that it stopped at the
    // find, failed that it went on to install.
    struct Case {
        bool check, install, editing, window;
        Updater::PhaseKind after;
    };
    // An install that starts here ends at the download, which this case serves as 404.
    const Case cases[] = {
        {false, true, false, false, Updater::PhaseKind::idle},
        {true, true, false, false, Updater::PhaseKind::failed},
        {true, false, false, false, Updater::PhaseKind::available},
        {true, true, true, false, Updater::PhaseKind::available},
        {true, true, false, true, Updater::PhaseKind::available},
    };
    stageRelease("1.1", key_);
    // Replaces the archive but not the feed, so 1.1 is still found. The installation stays
    // untouched and can serve all the cases in turn.
    server_->route("/release.tar.gz", {404, "gone"});
    for (const Case& c : cases) {
        armed_.clear();
        actions_.clear();
        Updater updater(environment());
        updater.start();
        ASSERT_EQ(actions_.size(), 2u);
        // Set after start() on purpose: the switches count at the moment the timer fires, not when
        // it was armed.
        std::tie(checkForUpdates_, installUpdates_, editing_, mainWindowVisible_) =
            std::tuple(c.check, c.install, c.editing, c.window);
        // The server's count runs on through all the cases, so each one compares with the number
        // before it: one more with checking on, none with it off.
        const int feedRequests = server_->requests("/feed.json");
        actions_[0]();  // the check 30 seconds after start
        // Waiting for idle rather than for the check's end also covers the install that follows it
        // in the second case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !updater.isBusy(); }, 5000));
        EXPECT_EQ(updater.phase().kind, c.after) << c.check << c.install << c.editing << c.window;
        EXPECT_EQ(server_->requests("/feed.json"), feedRequests + (c.check ? 1 : 0));
        if (c.after == Updater::PhaseKind::failed) {
            EXPECT_EQ(updater.status(), "The download failed.");
        }
    }
    EXPECT_EQ(currentTarget(), "versions/1.0");
}

TEST_F(UpdaterFixture, UpdatesFrom10To11AndRelaunches) {
    // The old process the relaunch waits for.
    QProcess old;
    // A real process that ends by itself after a second. The relaunch can be seen to hold back
    // while it runs and to go ahead once it is gone.
    old.start("/bin/sleep", {"1"});
    ASSERT_TRUE(old.waitForStarted());
    Updater::Environment env = environment();
    env.pid = old.processId();
    Updater updater(std::move(env));
    stageRelease("1.1", key_);
    checkAndWait(updater);
    updater.install();
    EXPECT_EQ(updater.status(), "Downloading version 1.1\u2026");
    // While it downloads, another check or installation does nothing.
    bool dropped = false;
    // A dropped check still calls back, and does so before check() returns, so a caller waiting
    // for it is not left hanging.
    updater.check([&] { dropped = true; });
    EXPECT_TRUE(dropped);
    updater.install();
    EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::downloading);
    // Still the single request of the first check, which proves that the dropped one did not reach
    // the server.
    EXPECT_EQ(server_->requests("/feed.json"), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater.phase().kind == Updater::PhaseKind::failed || quits_ > 0; }, 10000));
    EXPECT_EQ(server_->requests("/release.tar.gz"), 1);
    EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::installing) << qPrintable(updater.status());
    EXPECT_EQ(quits_, 1);
    EXPECT_EQ(currentTarget(), "versions/1.1");
    // The old version stays until the new one has started.
    EXPECT_TRUE(QFileInfo::exists(root_ + "/versions/1.0/bin/kestrelboard"));
    EXPECT_FALSE(QFileInfo::exists(marker_));  // still waiting for the old process
    // Both the download and the unpacked copy must be gone by the time the updater asks to quit.
    EXPECT_TRUE(QDir(temp_).isEmpty()) << qPrintable(QDir(temp_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' '));

    ASSERT_TRUE(old.waitForFinished(5000));
    // Waits for content, not for existence: the shell creates the marker empty before printf
    // writes to it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker_).size() > 0; }, 5000));
    // The script prints a path with all links resolved, so the expected path is made canonical as
    // well; the temp folder may itself lie behind a link.
    EXPECT_EQ(readFile(marker_), "version 1.1 at " + QFile::encodeName(QFileInfo(root_).canonicalFilePath()) +
                                     "/versions/1.1/bin/kestrelboard\n");

    // The new version starts: it reports 1.1, finds itself current, and clears the old one away.
    Updater next(environment("1.1"));
    EXPECT_EQ(next.currentVersion(), "1.1");
    // start() removes the old version before it returns, as the next line looks without waiting.
    // The timers it arms are only recorded, so the check that follows is made by hand.
    next.start();
    EXPECT_FALSE(QFileInfo::exists(root_ + "/versions/1.0"));
    checkAndWait(next);
    EXPECT_EQ(next.phase().kind, Updater::PhaseKind::upToDate);
}

// The automatic install quits the application. The network objects go as it quits, while the
// application still exists: the shared updater is a child of the application object, and its
// network torn down after it made Qt complain on standard error (a connection the download left
// open asks for the application as it closes).
TEST_F(UpdaterFixture, TheNetworkEndsAsTheInstallQuitsTheApplication) {
    QProcess old;  // the old process the relaunch waits for
    old.start("/bin/sleep", {"1"});
    ASSERT_TRUE(old.waitForStarted());
    Updater::Environment env = environment();
    env.pid = old.processId();
    // The real quit instead of the counter, as this test is about what happens when the
    // application's event loop ends.
    env.quit = [] { QCoreApplication::quit(); };
    Updater updater(std::move(env));
    stageRelease("1.1", key_);
    checkAndWait(updater);
    // Makes sure there is a network object to lose; otherwise the empty list expected later would
    // prove nothing.
    ASSERT_FALSE(updater.findChildren<QNetworkAccessManager*>().isEmpty());
    // Posted so that install() runs inside exec(). A quit asked for before the loop runs would
    // have no effect.
    QTimer::singleShot(0, &updater, [&updater] { updater.install(); });
    QTimer stuck;
    stuck.setSingleShot(true);
    // A guard against a hang: exit code 1 after 20 seconds tells a stuck install from the
    // updater's own quit, which gives 0.
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(20000);
    EXPECT_EQ(QCoreApplication::exec(), 0) << qPrintable(updater.status());
    EXPECT_EQ(currentTarget(), "versions/1.1");
    EXPECT_TRUE(updater.findChildren<QNetworkAccessManager*>().isEmpty());
    // Once quitting, nothing more goes out.
    bool done = false;
    updater.check([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(server_->requests("/feed.json"), 1);
    // The relaunched script writes into the temporary directory, so the test waits for the marker
    // before the fixture removes that directory.
    ASSERT_TRUE(old.waitForFinished(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker_).size() > 0; }, 5000));
}

// `stage` prepares the server, and `status` is the exact sentence the user must then see. Trouble
// with unpacking and trouble with verifying share one sentence. `stage` takes the base fixture
// because AttackTest is declared only below; each entry casts back to it, which holds because the
// loop passes an AttackTest.
struct Attack {
    const char* name;
    std::function<void(UpdaterFixture&)> stage;
    const char* status;
};

// Adds no state of its own. The using lines make protected members public, since the table's
// lambdas reach them through an AttackTest reference, which protected access would not allow.
class AttackTest : public UpdaterFixture {
public:
    using UpdaterFixture::environment;
    using UpdaterFixture::serve;
    using UpdaterFixture::server_;
    using UpdaterFixture::stageRelease;
    using UpdaterFixture::tmp_;
    using UpdaterFixture::key_;

    // An archive made by hand, as an attacker would, served with its true digest.
    void serveItems(QList<SafeArchive::Item> items) {
        const QString archive = tmp_.path() + "/crafted.tar.gz";
        QString error;
        ASSERT_TRUE(SafeArchive::writeTarGz(archive, items, &error)) << qPrintable(error);
        serve("1.1", archive);
    }
    // A correctly signed release, then with one entry added to its archive.
    void serveWith(const SafeArchive::Item& extra) {
        // The signed bundle on disk is listed as it is and the extra entry goes last, so the
        // signed files and their signature stay intact. stageRelease first serves the good
        // archive; serveItems then replaces both the feed and the archive.
        const QString bundle = tmp_.path() + "/stage-1.1/Kestrelboard.app";
        stageRelease("1.1", key_);
        QString error;
        QList<SafeArchive::Item> items = ReleasePackage::itemsOf(bundle, "Kestrelboard.app", &error);
        items << extra;
        serveItems(items);
    }
};

TEST_F(AttackTest, EachIsRefusedAndTheRunningInstallStays) {
    using Item = SafeArchive::Item;
    const Attack attacks[] = {
        {"plain http",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             const QString archive = t.stageRelease("1.1", t.key_);
             // Same archive and right digest, only the scheme differs. The loop's last check shows
             // that the address is refused before a request for the archive goes out.
             t.serve("1.1", archive, QStringLiteral("http://127.0.0.1:%1/release.tar.gz").arg(t.server_->port()));
         },
         "The update isn't served securely."},
        {"wrong checksum",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             // As long as a real SHA-256 digest in hex, so it is the comparison that fails and not
             // the length.
             t.serve("1.1", t.stageRelease("1.1", t.key_), {}, QString(64, 'a'));
         },
         "The download didn't match its checksum, so it wasn't installed."},
        {"checksum with a trailing space",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             const QString archive = t.stageRelease("1.1", t.key_);
             // The digest is right but for the space, so the comparison must not trim what the
             // feed says. Capitals, by contrast, are accepted.
             t.serve("1.1", archive, {}, sha256Of(archive) + ' ');
         },
         "The download didn't match its checksum, so it wasn't installed."},
        {"wrong signature",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             t.stageRelease("1.1", t.key_, [](const QString& bundle) {
                 QByteArray sig = readFile(bundle + "/_CodeSignature/Manifest.sig");
                 // Flips the lowest bit of one byte. The signature keeps its length, so only the
                 // verification itself can notice.
                 sig[10] = char(sig[10] ^ 1);
                 writeFile(bundle + "/_CodeSignature/Manifest.sig", sig);
             });
         },
         "The update couldn't be unpacked or verified."},
        {"key not pinned",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             // The signature is valid for its own key, but the installed version pins a different
             // one.
             t.stageRelease("1.1", test::newSigningKey());
         },
         "The update couldn't be unpacked or verified."},
        {"extra file",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             // The listed files are unchanged; the refusal comes from a file the signed manifest
             // does not know.
             t.stageRelease("1.1", t.key_, [](const QString& bundle) { writeFile(bundle + "/bin/helper", "x", 0755); });
         },
         "The update couldn't be unpacked or verified."},
        {"changed file",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             t.stageRelease("1.1", t.key_, [](const QString& bundle) {
                 writeFile(bundle + "/bin/kestrelboard", "#!/bin/sh\necho owned\n", 0755);
             });
         },
         "The update couldn't be unpacked or verified."},
        {"changed mode",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             // Only the mode changes, from 0644 to 0755, while the content stays. This shows that
             // the manifest covers modes too.
             t.stageRelease("1.1", t.key_, [](const QString& bundle) {
                 ::chmod(QFile::encodeName(bundle + "/share/kestrelboard/resources/skin.txt").constData(), 0755);
             });
         },
         "The update couldn't be unpacked or verified."},
        {"symlink out of the tree",
         [](UpdaterFixture& f) {
             // The link lies in `Kestrelboard.app/share`. Its first `..` leads to the bundle, the
             // second to the folder around it, and the third and fourth lead out of that, so the
             // target is outside the unpacked tree.
             static_cast<AttackTest&>(f).serveWith({"Kestrelboard.app/share/etc", Item::Type::symlink, 0777, {}, "../../../../etc"});
         },
         "The update couldn't be unpacked or verified."},
        {"absolute symlink",
         [](UpdaterFixture& f) {
             static_cast<AttackTest&>(f).serveWith({"Kestrelboard.app/share/etc", Item::Type::symlink, 0777, {}, "/etc"});
         },
         "The update couldn't be unpacked or verified."},
        {"../ member",
         [](UpdaterFixture& f) {
             // From the bundle, the two `..` climb past the folder it is unpacked in. With the
             // layout a dry run reports, the file would land in `temp_`, where the loop's check
             // for an empty folder would find it.
             static_cast<AttackTest&>(f).serveWith({"Kestrelboard.app/../../escaped.txt", Item::Type::file, 0644, "x", {}});
         },
         "The update couldn't be unpacked or verified."},
        {"absolute member",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             // Points at the exact path whose absence the loop checks after each case.
             t.serveWith({t.tmp_.path() + "/escaped.txt", Item::Type::file, 0644, "x", {}});
         },
         "The update couldn't be unpacked or verified."},
        {"set-id bit",
         [](UpdaterFixture& f) {
             // 04755 is an ordinary 0755 program with the set-user-id bit on top.
             static_cast<AttackTest&>(f).serveWith({"Kestrelboard.app/bin/su", Item::Type::file, 04755, "x", {}});
         },
         "The update couldn't be unpacked or verified."},
        {"named pipe",
         [](UpdaterFixture& f) {
             static_cast<AttackTest&>(f).serveWith({"Kestrelboard.app/bin/pipe", Item::Type::fifo, 0644, {}, {}});
         },
         "The update couldn't be unpacked or verified."},
        {"another application",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             // Signed with the right key and of the right version, so it passes verification and
             // is stopped by the identifier. That is why its sentence differs.
             t.stageRelease("1.1", t.key_, {}, "org.example.other");
         },
         "The download isn't the expected version of Kestrelboard."},
        {"truncated download",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             const QByteArray whole = readFile(t.stageRelease("1.1", t.key_));
             // Half the bytes are sent while the full length is declared, so the connection ends
             // before the promised end.
             t.server_->route("/release.tar.gz", {200, whole.left(whole.size() / 2), whole.size()});
         },
         "The update couldn't be installed."},
        {"slow server past the timeout",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             const QByteArray whole = readFile(t.stageRelease("1.1", t.key_));
             t.server_->route("/release.tar.gz", {200, whole, -1, true});
         },
         "The update couldn't be installed."},
        {"redirect to plain http",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             t.stageRelease("1.1", t.key_);
             // The address in the feed is https and passes the first test, so the scheme must be
             // judged again when the server redirects.
             t.server_->route("/release.tar.gz",
                              {302, {}, -1, false,
                               QStringLiteral("Location: http://127.0.0.1:%1/plain.tar.gz\r\n").arg(t.server_->port()).toUtf8()});
         },
         "The update isn't served securely."},
        {"10 GB Content-Length",
         [](UpdaterFixture& f) {
             auto& t = static_cast<AttackTest&>(f);
             t.stageRelease("1.1", t.key_);
             // Declares 10 × 2^30 = 10,737,418,240 bytes and sends 1024. The cast comes before the
             // shift because the result does not fit in 32 bits.
             t.server_->route("/release.tar.gz", {200, QByteArray(1024, 'x'), qint64(10) << 30, true});
         },
         "The download failed."},
    };
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.name);
        // Needed for installAndWait, which would return at once if an earlier case had left a
        // count behind.
        quits_ = 0;
        attack.stage(*this);
        Updater updater(environment());
        checkAndWait(updater);
        // The check itself succeeds in every case, so each refusal comes from the install and not
        // from the feed.
        ASSERT_EQ(updater.phase().kind, Updater::PhaseKind::available);
        const int downloads = server_->requests("/release.tar.gz");
        installAndWait(updater);
        EXPECT_EQ(updater.status(), attack.status);
        EXPECT_EQ(quits_, 0);
        EXPECT_EQ(updater.available()->version, "1.1");  // offered again, for another try
        // Compares names, modes, link targets and contents of the whole installation, including
        // the `current` link and any new version folder.
        EXPECT_EQ(snapshot(root_), before_);
        EXPECT_TRUE(QDir(temp_).isEmpty()) << qPrintable(QDir(temp_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' '));
        EXPECT_FALSE(QFileInfo::exists(tmp_.path() + "/escaped.txt"));
        if (QString(attack.name) == "plain http") {
            EXPECT_EQ(server_->requests("/release.tar.gz"), downloads);
        }
    }
}

TEST_F(UpdaterFixture, OlderOrSameVersionNeverInstallsWhateverItsSignature) {
    // An older version, the same one, and the same one written with an extra zero. All are signed
    // with the pinned key, so only the comparison of versions holds them back.
    for (const char* version : {"0.9", "1.0", "1.0.0"}) {
        stageRelease(version, key_);
        Updater updater(environment());
        checkAndWait(updater);
        EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::upToDate) << version;
        // Called directly, as installAndWait would wait in vain: with nothing available, install()
        // leaves the phase alone.
        updater.install();
        EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::upToDate);
        EXPECT_EQ(server_->requests("/release.tar.gz"), 0);
    }
    EXPECT_EQ(snapshot(root_), before_);
}

TEST_F(UpdaterFixture, WhenTheNewVersionCannotBeStartedTheOldOneKeepsRunning) {
    Updater::Environment env = environment();
    // The start fails after the new version is in place and the link has been switched. The
    // updater must then report failure and must not quit, or the user would be left with no
    // running program.
    env.startDetached = [](const QString&, const QStringList&) { return false; };
    Updater updater(std::move(env));
    stageRelease("1.1", key_);
    checkAndWait(updater);
    installAndWait(updater);
    EXPECT_EQ(updater.status(), "The update couldn't be installed.");
    EXPECT_EQ(quits_, 0);
    EXPECT_EQ(currentTarget(), "versions/1.1");  // in place for the next start
}

TEST_F(UpdaterFixture, AFolderThatCannotBeWrittenFailsWhileInstalling) {
    // Checking is not affected by this; it is the install that asks, and it must stop before it
    // touches the tree.
    writable_ = false;
    Updater updater(environment());
    stageRelease("1.1", key_);
    checkAndWait(updater);
    installAndWait(updater);
    EXPECT_EQ(updater.status(), "Kestrelboard can't write to " + root_ + ". Download the new version from the website instead.");
    EXPECT_EQ(snapshot(root_), before_);
}

TEST_F(UpdaterFixture, FromABuildFolderUpdatingIsOff) {
    Updater::Environment env = environment();
    // Without an installed layout there is no link to switch, so start() arms no timer and
    // install() does nothing, while a check by hand still works.
    env.layout.reset();
    env.buildTree = true;
    Updater updater(std::move(env));
    EXPECT_TRUE(updater.isEnabled());
    EXPECT_EQ(updater.status(), "Updates are off while Kestrelboard runs from its build folder.");
    updater.start();
    EXPECT_TRUE(armed_.empty());
    stageRelease("1.1", key_);
    checkAndWait(updater);  // asked for by hand, a check still tells what is out there
    EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::available);
    updater.install();
    EXPECT_EQ(updater.phase().kind, Updater::PhaseKind::available);
    EXPECT_EQ(server_->requests("/release.tar.gz"), 0);
}

TEST_F(UpdaterFixture, DryRunReports) {
    Updater updater(environment());
    const QString archive = stageRelease("1.1", key_);
    serve("1.1", archive, {}, sha256Of(archive).toUpper());  // the feed may write its digest in capitals
    QString report;
    // One call does the check, the download, the verification and the unpacking, with no earlier
    // check() needed. The result comes as a single text, for success and failure alike.
    updater.dryRun([&](const QString& text) { report = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report.isEmpty(); }, 10000));
    // temp_ is escaped because a path may hold characters with a meaning in a pattern. The 36
    // capitals, digits and hyphens are a UUID, which gives each run its own folder.
    const QRegularExpression done("^Version 1\\.1 downloaded, verified and unpacked at " +
                                  QRegularExpression::escape(temp_) +
                                  "/Kestrelboard-update-[0-9A-F-]{36}/Kestrelboard\\.app$");
    EXPECT_TRUE(done.match(report).hasMatch()) << qPrintable(report);
    EXPECT_EQ(snapshot(root_), before_);
    // Its folder is the user's alone, and the next run gets a folder of its own.
    const QString folder = QFileInfo(report.section(' ', -1)).path();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The wait ends as soon as the text is not empty, so the old report has to go before each
    // further run.
    report.clear();
    updater.dryRun([&](const QString& text) { report = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report.isEmpty(); }, 10000));
    EXPECT_NE(QFileInfo(report.section(' ', -1)).path(), folder);

    // The feed keeps the digest of the real archive, so the new body no longer matches it.
    server_->route("/release.tar.gz", {200, "not the archive"});
    report.clear();
    updater.dryRun([&](const QString& text) { report = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report.isEmpty(); }, 10000));
    EXPECT_EQ(report, "Failed: The download didn't match its checksum, so it wasn't installed.");
}

// Update leftovers in the temp folder go at the start and at the end of every check: a download the
// program's end interrupted, an ended dry run's unpacked copy. What a running copy is fetching stays,
// and so does everything that is not the user's own leftover by those names.
TEST_F(UpdaterFixture, LeftoversGoAtTheStartAndAfterEachCheckButNotWhatARunningCopyUses) {
    const QString id = "Kestrelboard-update-0F8A3C2E-6B1D-4E8F-9A2B-";
    // Adding n to 100000000000 keeps the last group at twelve digits, so the 24 characters of `id`
    // plus 12 make a full UUID of 36. A shorter number would not look like one of the updater's
    // names.
    auto name = [&](int n) { return id + QString::number(100000000000LL + n); };
    struct Entry {
        const char* what;
        QString path;
        bool stays;
    };
    // The same entries are laid out once for each trigger, since starting and checking must both
    // clean up by the same rules.
    const std::function<void(Updater&)> triggers[] = {[](Updater& u) { u.start(); }, [](Updater& u) { checkAndWait(u); }};
    const QByteArray whole = readFile(stageRelease("1.1", key_));
    for (const auto& trigger : triggers) {
        // A dry run of another copy, in the middle of its download.
        server_->route("/release.tar.gz", {200, whole, -1, true});
        // Held by pointer so that reset() can end this copy in the middle of its work, as the end
        // of its process would.
        auto running = std::make_unique<Updater>(environment());
        QString report;
        // The second pass starts with requests already counted, so the wait is for one more than
        // now.
        const int asked = server_->requests("/release.tar.gz");
        running->dryRun([&](const QString& text) { report = text; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return server_->requests("/release.tar.gz") > asked; }, 10000));
        const QStringList downloads = QDir(temp_).entryList({"*.download"}, QDir::Files);
        // Exactly one, which holds in the second pass only because the loop empties the folder at
        // its end.
        ASSERT_EQ(downloads.size(), 1);
        const QString fetching = temp_ + '/' + downloads.front();

        // The lines below create the entries by index, so the order counts, and the other user's
        // file must stay last for pop_back to drop the right one. `.download` has nine characters,
        // so chopped(9) turns a download's path into that of its folder.
        std::vector<Entry> entries = {
            {"an interrupted download", temp_ + '/' + name(1) + ".download", false},
            {"its folder", temp_ + '/' + name(1), false},
            {"a download without its folder", temp_ + '/' + name(2) + ".download", false},
            {"an ended dry run's copy", temp_ + '/' + name(3) + "/Kestrelboard.app/bin/kestrelboard", false},
            {"a running copy's download", fetching, true},
            {"its folder", fetching.chopped(9), true},
            {"a name of another kind", temp_ + "/Kestrelboard-update-notes.txt", true},
            {"a link by our name", temp_ + '/' + name(4), true},
            {"another user's", temp_ + '/' + name(5) + ".download", true},
        };
        writeFile(entries[0].path, QByteArray(4096, 'x'));
        QDir().mkpath(entries[1].path);
        writeFile(entries[2].path, "partial");
        writeFile(entries[3].path, "program", 0755);
        writeFile(entries[6].path, "notes");
        // The link points at the installation. A cleanup that followed it would delete the running
        // version, which the check for `current` below would show.
        QFile::link(tmp_.path() + "/root", entries[7].path);
        writeFile(entries[8].path, "theirs");
        if (::chown(QFile::encodeName(entries[8].path).constData(), 65534, 65534) != 0)
            entries.pop_back();  // only root can give a file away

        Updater updater(environment());
        trigger(updater);
        for (const Entry& e : entries)
            EXPECT_EQ(QFileInfo::exists(e.path) || QFileInfo(e.path).isSymLink(), e.stays) << e.what;
        EXPECT_TRUE(QFileInfo::exists(tmp_.path() + "/root/current"));  // the link was not followed
        // The other copy has neither finished nor failed, so the cleanup did not disturb its
        // download.
        EXPECT_TRUE(report.isEmpty());

        // That copy ends mid-download: what it leaves goes at the next check.
        running.reset();
        checkAndWait(updater);
        EXPECT_FALSE(QFileInfo::exists(fetching));
        EXPECT_FALSE(QFileInfo::exists(fetching.chopped(9)));

        // A dry run that ends well keeps its unpacked copy while its process reports it.
        server_->route("/release.tar.gz", {200, whole});
        running = std::make_unique<Updater>(environment());
        running->dryRun([&](const QString& text) { report = text; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !report.isEmpty(); }, 10000));
        ASSERT_TRUE(report.startsWith("Version 1.1 downloaded")) << qPrintable(report);
        // The folder around the unpacked bundle, which is what the cleanup removes as a whole.
        const QString unpacked = QFileInfo(report.section(' ', -1)).path();
        checkAndWait(updater);
        EXPECT_TRUE(QFileInfo::exists(unpacked + "/Kestrelboard.app/bin/kestrelboard"));
        // With its owner gone the same folder counts as a leftover, so what protects it is the
        // live updater and not its name or its content.
        running.reset();
        checkAndWait(updater);
        EXPECT_FALSE(QFileInfo::exists(unpacked));
        for (const QString& left : QDir(temp_).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(temp_ + '/' + left);
    }
}

// A server that sends a byte now and then is never silent for long, yet would hold the download for
// the whole cap: under the floor over a window it ends as timed out. (Windows of a second here.)
TEST_F(UpdaterFixture, ADownloadThatTricklesIsStoppedAsTimedOut) {
    Updater::Environment env = environment();
    // The second limit is 120 seconds while the wait below allows 15, so the test passes only if
    // the two added values, the floor and its window of 1000 ms, end the download much sooner.
    env.download = {2000, 120000, 4 * 1024 * 1024, 1024, 1000};
    Updater updater(std::move(env));
    const QByteArray whole = readFile(stageRelease("1.1", key_));
    server_->route("/release.tar.gz", {200, whole, -1, false, {}, 50});
    QString report;
    updater.dryRun([&](const QString& text) { report = text; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !report.isEmpty(); }, 15000));
    EXPECT_EQ(report, "Failed: The request timed out.");
    // A download stopped by a time limit cleans up after itself, without waiting for the next
    // check.
    EXPECT_TRUE(QDir(temp_).isEmpty());
}

// The real program's --check-update, where no trust needs injecting.
TEST(CheckUpdateCommand, PrintsOneLineAndExitsZero) {
    QTemporaryDir resources;
    // Port 0 lets the system choose a free port. Once the probe is closed nothing listens there,
    // so a connection is refused at once instead of waiting for a timeout.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    const std::pair<QString, QString> cases[] = {
        {"", "Checks the website for new versions (this is 1.4)\n"},
        {QStringLiteral("https://127.0.0.1:%1/feed.json").arg(closedPort),
         "Couldn't check for updates. Are you online? (this is 1.4)\n"},
    };
    for (const auto& [feed, expected] : cases) {
        writeFile(resources.path() + "/Info.json",
                  QStringLiteral(R"({"CFBundleShortVersionString":"1.4","KBUpdateFeedURL":"%1"})").arg(feed).toUtf8());
        QProcess program;
        // Starts from the full environment, because the child may need things like the library
        // path; only the two values below are added.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KESTRELBOARD_RESOURCES", resources.path());
        // Lets Qt start without a display, so the test also runs on a machine that has none.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        // The path is taken from the test program's own folder, so the main program must be built
        // one level above it.
        program.start(QCoreApplication::applicationDirPath() + "/../kestrelboard", {"--check-update"});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // Also zero when the feed can't be reached: the command reports the trouble in its text
        // and not through the exit code.
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()), expected);
        // Even a warning from Qt would fail this. Converted to std::string so that a mismatch is
        // printed as readable text.
        EXPECT_EQ(program.readAllStandardError().toStdString(), "");
    }
}

}  // namespace
}  // namespace kb
