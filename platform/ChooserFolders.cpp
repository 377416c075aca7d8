#include "platform/ChooserFolders.h"

#include "platform/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kb::ChooserFolders {

namespace {

QString key(Chooser chooser) {
    switch (chooser) {
    case Chooser::photos: return QStringLiteral("photoChooserFolder");
    case Chooser::pictures: return QStringLiteral("pictureChooserFolder");
    case Chooser::themeFiles: return QStringLiteral("themeChooserFolder");
    }
    return {};
}

UserDefaults& storeOr(UserDefaults* store) { return store ? *store : UserDefaults::shared(); }

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

QString pick(const std::optional<QString>& last, const QString& usual, const QString& home) {
    if (last && isFolder(*last)) return *last;
    if (isFolder(usual)) return usual;
    return home;
}

QString start(Chooser chooser, UserDefaults* store) {
    // The system names a Pictures folder whether or not it exists (a fresh account has none).
    const QString usual = chooser == Chooser::themeFiles ? QDir::homePath()
                                                         : QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pick(storeOr(store).stringValue(key(chooser)), usual, QDir::homePath());
}

void remember(Chooser chooser, const QString& folder, UserDefaults* store) {
    if (folder.isEmpty()) return;
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    UserDefaults& s = storeOr(store);
    if (s.stringValue(key(chooser)) != clean) s.set(key(chooser), clean);
}

}  // namespace kb::ChooserFolders
