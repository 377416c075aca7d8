// Makes a signed release of an installed bundle folder for the self-update feed.
//
//   cmake --install build --prefix /tmp/stage/Kestrelboard.app
//   MakeRelease --key release-key.pem --bundle /tmp/stage/Kestrelboard.app
//               --url https://example.org/Kestrelboard-1.1.tar.gz --out /tmp/release
//   MakeRelease --public-key release-key.pem    # the base64 text to pin in KBUpdatePublicKeys
//
// The key is an Ed25519 private key in PEM form (openssl genpkey -algorithm ed25519) kept outside
// the repository. The bundle's group and world write bits are dropped before signing.
#include "platform/update/Ed25519.h"
#include "platform/update/ReleasePackage.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {
int usage() {
    std::fprintf(stderr,
                 "usage: MakeRelease --key KEY.pem --bundle DIR --url ARCHIVE_URL --out DIR\n"
                 "       MakeRelease --public-key KEY.pem\n");
    return 2;
}

QByteArray readKey(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    auto value = [&](const char* flag) {
        const qsizetype i = args.indexOf(QLatin1String(flag));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    if (!value("--public-key").isEmpty()) {
        const QByteArray key = kb::Ed25519::publicKeyOf(readKey(value("--public-key")));
        if (key.isEmpty()) {
            std::fprintf(stderr, "MakeRelease: not an Ed25519 private key\n");
            return 1;
        }
        std::printf("%s\n", key.toBase64().constData());
        return 0;
    }
    const QString keyPath = value("--key"), bundle = value("--bundle"), url = value("--url"), out = value("--out");
    if (keyPath.isEmpty() || bundle.isEmpty() || url.isEmpty() || out.isEmpty()) return usage();
    const QUrl archiveUrl(url, QUrl::StrictMode);
    if (!archiveUrl.isValid() || archiveUrl.scheme() != QLatin1String("https")) {
        std::fprintf(stderr, "MakeRelease: the archive URL must be an https address\n");
        return 1;
    }
    QString error;
    const auto made = kb::ReleasePackage::make(bundle, readKey(keyPath), archiveUrl, out, &error);
    if (!made) {
        std::fprintf(stderr, "MakeRelease: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n%s\nversion %s sha256 %s\n", qPrintable(made->archive), qPrintable(made->feed),
                qPrintable(made->version), qPrintable(made->sha256));
    return 0;
}
