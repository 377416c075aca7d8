#pragma once
// A user install that can update itself:
//   <root>/current -> versions/<version>   the path launchers and autostart use
//   <root>/versions/<version>/            one bundle: bin/kestrelboard, share/kestrelboard/...
// A new version is copied next to the others, checked again there, and `current` is switched
// with one rename, so an interrupted update leaves the old version in place. The old version
// stays until the new one has started.
#include <QString>
#include <functional>
#include <optional>

namespace kb {

struct InstallLayout {
    QString root;
    QString bundle;  // the running version's folder

    // The layout around `bundle` (the running binary's folder's parent): its parent must be a
    // folder named "versions" whose sibling `current` is a link to it. Nullopt otherwise.
    static std::optional<InstallLayout> locate(const QString& bundle);
    // True when `binaryFolder` lies in a CMake build tree (scripts/run.sh runs from there).
    static bool isBuildTree(const QString& binaryFolder);

    QString currentLink() const { return root + "/current"; }
    QString versionFolder(const QString& version) const { return root + "/versions/" + version; }
    QString launcher() const { return currentLink() + "/bin/kestrelboard"; }

    // Copies `newBundle` to versions/<version>, calls `verify` on the copy, then points `current`
    // at it. False with `error` set when anything fails; `current` then still points where it did.
    bool install(const QString& newBundle, const QString& version, const std::function<bool(const QString&)>& verify,
                 QString* error) const;
    // Removes every version but the one `current` points to, and leftovers of broken updates.
    void removeOtherVersions() const;
};

// Copies a tree without following links, keeping permission bits. False on the first failure.
bool copyTree(const QString& from, const QString& to, QString* error);

}  // namespace kb
