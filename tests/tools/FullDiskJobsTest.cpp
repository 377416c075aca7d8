// The command-line jobs on a disk that takes no more: a full file system or a read-only one (a
// small tmpfs mounted for the job alone, in a mount namespace of its own). The job stops at the
// first write that fails so, with one line naming the cause, and status 1.
#include "tests/support/TestSupport.h"
#include "tests/tools/RenderTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct JobRun {
    int status = -1;
    QString out, err;
    bool mounted = true;
};

// `flag` into a fresh tmpfs mounted with `options` at a folder of `home`; the job sees nothing else
// of the mount.
JobRun runOnTmpfs(const QString& flag, const QString& options, const QTemporaryDir& home) {
    const QString disk = home.path() + "/disk";
    QDir().mkpath(disk);
    QDir().mkpath(home.path() + "/runtime");
    QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
    env.insert("KB_RENDER_TIME", kb::test::fixedTime);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess job;
    job.setProcessEnvironment(env);
    const QString script = QStringLiteral("mount -t tmpfs -o \"$3\" tmpfs \"$1\" 2>/dev/null || exit 77; exec \"$0\" \"$2\" \"$1\"");
    job.start("unshare", {"--user", "--map-root-user", "--mount", "sh", "-c", script, kb::test::program(), disk, flag, options});
    JobRun run;
    if (!job.waitForFinished(120000)) {
        job.kill();
        job.waitForFinished();
    }
    run.status = job.exitStatus() == QProcess::NormalExit ? job.exitCode() : -1;
    run.mounted = run.status != 77;
    run.out = QString::fromUtf8(job.readAllStandardOutput());
    run.err = QString::fromUtf8(job.readAllStandardError());
    return run;
}

}  // namespace

TEST(FullDiskJobs, StopAtTheFirstWriteWithOneLineNamingTheCause) {
    if (!QFile::exists(kb::test::program())) GTEST_SKIP() << "the application is not built";
    if (QStandardPaths::findExecutable("unshare").isEmpty()) GTEST_SKIP() << "no unshare to mount a file system of the job's own";
    const char* full = "No space left on device";
    const char* readOnly = "Read-only file system";
    struct Case {
        const char* flag;
        const char* options;
        const char* cause;
    } cases[] = {
        {"--export-site", "size=16k", full},  // some 730 files
        {"--export-site", "ro", readOnly},
        {"--render-previews", "size=16k", full},
        {"--render-wallpapers", "size=16k", full},
        {"--render-ui", "ro", readOnly},
        {"--render-window", "size=16k", full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " on " + c.options);
        QTemporaryDir home;
        const JobRun run = runOnTmpfs(c.flag, c.options, home);
        if (!run.mounted) GTEST_SKIP() << "cannot mount a tmpfs in a namespace of the job's own here";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("kestrelboard: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QStringLiteral(": %1; nothing more is written\n").arg(c.cause))) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains("exported")) << run.out.toStdString();
    }
}
