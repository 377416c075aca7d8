#pragma once
// Where the program's file choosers open. A chooser given no folder shows the process's working
// folder, which means nothing to the user: each opens where the user last chose in it while that
// folder is still there, else in the user's own folder for its files (Pictures for pictures and
// photos, where the system names one that exists; home for theme files), else in home. The last
// folders are kept in the user defaults, one key a chooser. Main thread only.
#include <QString>

#include <optional>

namespace kb {

class UserDefaults;

namespace ChooserFolders {

enum class Chooser {
    photos,      // the photo widget's folder
    pictures,    // pictures added to the wallpapers
    themeFiles,  // theme files exported and imported
};

// The first of `last` and `usual` that is a folder now, else `home`.
QString pick(const std::optional<QString>& last, const QString& usual, const QString& home);
// Where `chooser` opens now (nullptr: the shared user defaults).
QString start(Chooser chooser, UserDefaults* store = nullptr);
// Keeps `folder` as where `chooser` opens next; for a chosen file, pass the folder it is in.
void remember(Chooser chooser, const QString& folder, UserDefaults* store = nullptr);

}  // namespace ChooserFolders
}  // namespace kb
