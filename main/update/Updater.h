#pragma once
// Self-update: reads the update feed on a schedule or on request, downloads a newer release over
// HTTPS, checks its digest, identity, version and the signature of every file against the keys
// pinned in Info.json, puts it beside the running version and switches to it, then restarts.
//
// Every failure ends in the `failed` phase with a sentence for the user; callers get no error.
// State lives on the main thread; hashing, unpacking and verifying run on a worker.
#include "platform/BundleInfo.h"
#include "platform/update/Download.h"
#include "platform/update/InstallLayout.h"
#include "platform/update/UpdateScratch.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kb {

class NetworkHttpClient;

class Updater : public QObject {
    Q_OBJECT
public:
    // The feed document.
    struct Release {
        QString version;
        QUrl url;
        QString sha256;
        bool operator==(const Release&) const = default;
        // One JSON object with the string values "version", "url" (a URL) and "sha256"; other
        // keys are ignored. Nullopt when a key is missing, of another type, or the URL is not one.
        static std::optional<Release> decode(const QByteArray& json);
    };

    enum class PhaseKind { idle, checking, upToDate, available, downloading, installing, failed };
    struct Phase {
        PhaseKind kind = PhaseKind::idle;
        QString message;  // failed only
        bool operator==(const Phase&) const = default;
    };

    // Everything the updater reads from outside, so tests can stand in for it.
    struct Environment {
        BundleInfo info;                    // the running version's Info.json
        QString bundle;                     // the running version's folder
        std::optional<InstallLayout> layout;  // set for a user install that can switch versions
        bool buildTree = false;             // running from a build folder: updating is off
        QString tempDir;
        DownloadLimits download;
        int feedTimeoutMs = 20000;
        std::function<QDateTime()> now;
        // Runs `action` after `ms`, once or every `ms` when `repeating`.
        std::function<void(int ms, bool repeating, std::function<void()> action)> arm;
        std::function<bool()> checkForUpdates, installUpdates, editing, mainWindowVisible;
        std::function<bool(const QString& folder)> writable;
        std::function<bool(const QString& program, const QStringList& args)> startDetached;
        std::function<void()> quit;
        qint64 pid = 0;  // the process the relaunch waits for
    };

    explicit Updater(Environment env, QObject* parent = nullptr);
    ~Updater() override;
    static Updater& shared();
    static Environment processEnvironment();

    // True when `candidate` is a newer version than `current`: dot-separated signed integers,
    // compared part by part, a missing or unreadable part counting as 0.
    static bool isNewer(const QString& candidate, const QString& current);
    // The feed address of an Info.json value: a valid absolute HTTPS URL, else none.
    static std::optional<QUrl> feedAddress(const QString& text);

    std::optional<QUrl> feed() const { return feed_; }
    bool isEnabled() const { return feed_.has_value(); }
    QString currentVersion() const { return env_.info.shortVersionOr(QStringLiteral("0")); }
    std::optional<Release> available() const;
    Phase phase() const { return phase_; }
    std::optional<Release> latest() const { return latest_; }
    std::optional<QDateTime> lastChecked() const { return lastChecked_; }
    bool isBusy() const;
    // Why this copy never updates itself (it runs from a build folder), or none.
    std::optional<QString> offReason() const;
    QString status() const;

    // Also removes the update leftovers in the temp folder that no running copy holds, as the end
    // of every check does.
    void start();
    // `done` runs when the check has ended, or at once when it was dropped.
    void check(std::function<void()> done = {});
    void install();
    void dryRun(std::function<void(const QString& report)> done);

    // What a failed fetch or installation reports: our own sentence, or the platform's text.
    struct Failure {
        bool own = false;
        QString text;
    };
    struct Fetched {
        QString bundle;  // the unpacked, verified bundle
        std::shared_ptr<UpdateScratch> scratch;  // its temporary folder and the download, locked
    };
    // Downloads and verifies `release`; exactly one of the callbacks runs, later.
    void fetch(const Release& release, std::function<void(const Fetched&)> ok, std::function<void(const Failure&)> failed);

    static QString relativeTime(const QDateTime& then, const QDateTime& now);

signals:
    void changed();

private:
    void setPhase(Phase phase);
    void checkInBackground();
    std::optional<Failure> replaceRunningApp(const Fetched& fetched, const Release& release);
    std::optional<Failure> relaunch();

    Environment env_;
    std::optional<QUrl> feed_;
    Phase phase_;
    std::optional<Release> latest_;
    std::optional<QDateTime> lastChecked_;
    NetworkHttpClient* feedClient_;
    QNetworkAccessManager* network_;
    std::shared_ptr<UpdateScratch> reported_;  // the dry run's unpacked copy, held while the process reports it
};

// The one-line report of `--check-update`; the exit status is 0 whatever it says.
int runCheckUpdate();

}  // namespace kb
