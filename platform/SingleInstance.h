#pragma once
// One running application per settings folder, whatever the environment of a launch. Ownership is
// an exclusive flock on the settings folder itself and then on "<name>.lock" beside the settings
// file: the kernel releases both when the owner ends, however it ends, so a busy owner is never
// mistaken for a dead one, and every launch takes the folder's lock whatever it can write. The owner
// listens on a socket in its private runtime folder (RuntimeFolder.h) and writes that socket's path
// to "<name>.address" beside the lock as soon as it holds it, so a launch whose XDG_RUNTIME_DIR
// differs still finds it. A later launch finds the lock taken, reads the address, connects only to a
// socket of its own user in a private folder, hands over the files it was asked to open (none means
// "show yourself") and waits for the answer: which files were refused and why. Each side checks the
// other's peer credentials; a connection from another user is dropped. It also looks for the owner's
// socket in its own runtime folder, so an owner that could not write its address (a read-only or full
// folder, one it may not write) is reached from there; from elsewhere, a launch that finds no address
// within kStartUpAllowanceMs says why it can't reach the owner. Where the settings folder cannot be
// locked (some network file systems), the lock moves to the runtime folder and a reachable address
// still counts.
//
// One line of JSON each way. Paths travel as percent-encoded bytes, so a file name that is not
// UTF-8 arrives as it is on disk:
//   launch → owner   {"files":["/home/u/Desk%20one.kestrelboard",…]}
//   owner → launch   {"refused":[{"file":"/…","reason":"…"},…]}   or   {"error":"…"}
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace kb {

struct RefusedFile {
    QByteArray path;  // native bytes, as sent
    QString reason;   // a short phrase for the sender's message, e.g. "not a regular file"
    bool operator==(const RefusedFile&) const = default;
};

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnswerTimeoutMs = 30000;  // a later launch's whole wait
    static constexpr int kMessageTimeoutMs = 5000;  // a message begun must be complete by then
    static constexpr qint64 kMaxMessage = 1 << 20;
    // How long a running owner may go without a usable address before a later launch that can't
    // reach it otherwise says why and gives up.
    static constexpr int kStartUpAllowanceMs = 2000;

    // `folder`: the settings folder (native bytes), made when missing.
    explicit SingleInstance(QByteArray folder, QString name = QStringLiteral("kestrelboard"), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Outcome {
        owner,       // this process is the running instance now (error: later launches can't reach it)
        handedOver,  // another instance took the request and answered
        failed,      // neither: error says why (no usable runtime folder, no answer in time, …)
    };
    struct Launch {
        Outcome outcome = Outcome::failed;
        QString error;
        std::vector<RefusedFile> refused;  // handedOver: the files the running instance refused
        QString note;                      // any outcome: the settings folder could not be locked
    };
    // Becomes the running instance when nobody holds the lock; otherwise hands `files` (absolute
    // native paths) to the instance that does and waits up to `timeoutMs` for its answer. Never
    // becomes the owner while another holds the lock; it does when that one ends during the wait.
    Launch launch(const QList<QByteArray>& files, int timeoutMs = kAnswerTimeoutMs);

    // The owner's side: a message's files, and the function to call once each was tried (any time
    // later, at most once; a sender that has gone by then is not told).
    using Reply = std::function<void(const std::vector<RefusedFile>& refused)>;
    using FilesHandler = std::function<void(const QList<QByteArray>& files, Reply reply)>;
    void setFilesHandler(FilesHandler handler) { handler_ = std::move(handler); }
    // The owner's wait for a message begun to be complete (tests shorten it).
    int messageTimeoutMs = kMessageTimeoutMs;

    // The messages (pure). A request that is not one, or names a path that is not absolute, reads
    // as nothing; so does an answer, which then may carry the owner's error text.
    static QByteArray encodeRequest(const QList<QByteArray>& files);
    static std::optional<QList<QByteArray>> decodeRequest(const QByteArray& line);
    static QByteArray encodeAnswer(const std::vector<RefusedFile>& refused);
    static QByteArray encodeError(const QString& error);
    static std::optional<std::vector<RefusedFile>> decodeAnswer(const QByteArray& line, QString* error = nullptr);

signals:
    // A later launch without files.
    void reopened();

private:
    QByteArray inFolder(const char* suffix) const;  // "<folder>/<name><suffix>"
    // The owner's socket and the lock's place when the settings folder cannot be locked: named after
    // the settings folder, as owners for other settings folders may share the runtime folder.
    QByteArray runtimeName(const char* suffix) const;
    Launch becomeOwner(QString note);
    // The running owner's socket as its address file names it, when that is a socket of this user
    // in a private folder; otherwise why not (empty while there is no address yet).
    std::optional<QByteArray> address(QString* whyNot) const;
    // Where an owner of this settings folder listens in `runtimeFolder`.
    QByteArray socketIn(const QByteArray& runtimeFolder) const;
    // The folder's lock, then the lock file's: 0 when both are taken, EWOULDBLOCK while another holds
    // either, else the error.
    int tryLocks() const;
    // Why a running owner without an address can't be reached from this launch, whose own runtime
    // folder's socket for it is `nearbyPath` (empty without a runtime folder).
    QString noAddress(const QByteArray& nearbyPath) const;
    // `path` when a socket of this user is there (a private runtime folder's, so nobody else's).
    static std::optional<QByteArray> ownSocket(const QByteArray& path);
    // One attempt to hand the request to the socket at `socketPath`: nullopt when nobody answered
    // there (not listening yet or any more).
    std::optional<Launch> handOver(const QByteArray& socketPath, const QByteArray& request, int timeoutMs);
    QString publish(const QByteArray& socketPath);
    QString listen(const QByteArray& socketPath);
    void accept();
    void serve(QLocalSocket* socket);

    QByteArray folder_;
    QString name_;
    int folderFd_ = -1;  // the settings folder, locked first (-1 where folders can't be locked)
    int lockFd_ = -1;    // the lock file (-1 where the folder takes no new file and has none)
    bool published_ = false;  // this owner wrote the address file
    QLocalServer* server_ = nullptr;
    FilesHandler handler_;
};

}  // namespace kb
