#pragma once
// The temporary files of one update fetch in the temp folder: the folder
// "Kestrelboard-update-<id>" the release is unpacked into, and its download
// "Kestrelboard-update-<id>.download" beside it. The folder is made first and holds a kernel lock
// (flock) for as long as its UpdateScratch lives, so that every copy of the program can tell the
// files of a fetch in progress (or of a dry run whose process still reports them) from leftovers:
// a download the program's end interrupted, the unpacked copy of an ended `--check-update`, what a
// failed fetch left behind.
#include <QString>
#include <memory>

namespace kb {

class UpdateScratch {
public:
    static constexpr const char* prefix = "Kestrelboard-update-";
    static constexpr const char* downloadSuffix = ".download";

    // Makes a new folder (mode 0700) in `tempDir` and locks it; nullptr, with `error`, when that fails.
    static std::unique_ptr<UpdateScratch> create(const QString& tempDir, QString* error = nullptr);
    ~UpdateScratch();  // unlocks; removes nothing
    UpdateScratch(const UpdateScratch&) = delete;
    UpdateScratch& operator=(const UpdateScratch&) = delete;

    QString folder() const { return folder_; }
    QString download() const { return folder_ + downloadSuffix; }
    // Removes the download, and the folder unless `keepFolder`, while the lock still holds.
    void remove(bool keepFolder = false) const;

    // Removes the fetch files in `tempDir` that are this user's and that no running copy holds:
    // folders nobody has locked, downloads whose folder is gone or unlocked. Others' files, links
    // and anything else by those names stay. The number of entries removed.
    static int removeLeftovers(const QString& tempDir);

private:
    UpdateScratch(QString folder, int lock) : folder_(std::move(folder)), lock_(lock) {}
    QString folder_;
    int lock_;
};

}  // namespace kb
