#include "main/wallpapers/RenderWallpapersJob.h"

#include "main/core/Numeric.h"
#include "main/core/Skin.h"
#include "main/wallpapers/Wallpaper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>

namespace kb {

int runRenderWallpapers(const QString& dir, double width, double height, FILE* out, FILE* err) {
    const std::optional<Skin> only = qEnvironmentVariableIsSet("SKIN") ? skinFromRaw(qEnvironmentVariable("SKIN")) : std::nullopt;
    bool allWritten = true;
    for (const Skin skin : allSkins) {
        if (only && *only != skin) continue;
        QElapsedTimer timer;
        timer.start();
        const QString raw = rawValue(skin);
        QString why;
        const QByteArray data = Wallpaper::png(skin, QSizeF(width, height), &why);
        if (data.isEmpty()) {
            allWritten = false;
        } else {
            // The folder is not created; the file is replaced atomically.
            QSaveFile file(QDir(dir).filePath(raw + QStringLiteral(".png")));
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
                why = file.errorString();
                allWritten = false;
            } else {
                why.clear();
            }
        }
        const QByteArray line = (raw + QLatin1Char(' ') + formatFixed(timer.nsecsElapsed() / 1e9, 2) + QStringLiteral("s\n")).toUtf8();
        std::fputs(line.constData(), out);
        std::fflush(out);
        if (!why.isEmpty()) {
            const QByteArray message = (QStringLiteral("kestrelboard: wallpaper ") + raw + QStringLiteral(" not written: ") + why + QLatin1Char('\n')).toUtf8();
            std::fputs(message.constData(), err);
            std::fflush(err);
        }
    }
    return allWritten ? 0 : 1;
}

}  // namespace kb
