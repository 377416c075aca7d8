/*
 * Unpacks tar and ZIP archives under strict checks, and writes gzip-compressed tars, through
 * libarchive functions looked up at run time. extract runs a reader and a disk writer side by
 * side: it takes each header from the reader, checks its name, type, mode, link target and size,
 * rewrites its mode and path, and only then hands it to the writer and copies the data blocks. A
 * byte total and an entry count run across the whole archive. writeTarGz goes the other way, from
 * items in memory to one file, and makes none of these checks.
 */
#include "platform/update/SafeArchive.h"

#include "platform/update/BundleManifest.h"
#include "platform/update/SharedLibrary.h"

#include <QFile>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

// The members get their types from the header at build time, so the header and the library opened
// at run time must share a major version. The version number holds the major version in its
// millions.
static_assert(ARCHIVE_VERSION_NUMBER / 1000000 == 3, "libarchive is opened as libarchive.so.13");

namespace kb::SafeArchive {

namespace {

// A libarchive call used in this namespace needs its name here; a single name the library lacks
// makes archiveLibrary() return null.
#define KB_ARCHIVE_FUNCTIONS(F)                                                                                \
    F(archive_entry_filetype) F(archive_entry_free) F(archive_entry_hardlink) F(archive_entry_new)              \
    F(archive_entry_pathname) F(archive_entry_perm) F(archive_entry_set_filetype)                               \
    F(archive_entry_set_pathname) F(archive_entry_set_perm) F(archive_entry_set_size)                           \
    F(archive_entry_set_symlink) F(archive_entry_size) F(archive_entry_symlink) F(archive_error_string)         \
    F(archive_read_data_block) F(archive_read_free) F(archive_read_new) F(archive_read_next_header)             \
    F(archive_read_open_filename) F(archive_read_support_filter_gzip) F(archive_read_support_filter_xz)         \
    F(archive_read_support_format_tar) F(archive_read_support_format_zip) F(archive_write_add_filter_gzip)      \
    F(archive_write_close) F(archive_write_data) F(archive_write_data_block) F(archive_write_disk_new)          \
    F(archive_write_disk_set_options) F(archive_write_finish_entry) F(archive_write_free)                       \
    F(archive_write_header) F(archive_write_new) F(archive_write_open_filename)                                 \
    F(archive_write_set_format_pax_restricted)

struct Archive {
    explicit Archive(SharedLibrary& library) { KB_ARCHIVE_FUNCTIONS(KB_LIBRARY_RESOLVE) }
    KB_ARCHIVE_FUNCTIONS(KB_LIBRARY_MEMBER)
};

// libarchive's functions, or null when it cannot be opened.
const Archive* archiveLibrary() { return SharedLibrary::functions<Archive>("libarchive.so.13"); }

struct ReadFree {
    void operator()(archive* a) const { archiveLibrary()->archive_read_free(a); }
};
// Frees the disk writer in extract as well as the tar writer in writeTarGz, including on early
// returns where neither was closed.
struct WriteFree {
    void operator()(archive* a) const { archiveLibrary()->archive_write_free(a); }
};
struct EntryFree {
    void operator()(archive_entry* e) const { archiveLibrary()->archive_entry_free(e); }
};

// The entry's name without a leading "./", or empty when it may not be unpacked.
QString safeName(const char* raw) {
    // libarchive gives null when an entry has no name or one it cannot convert.
    if (!raw) return {};
    QString name = QString::fromUtf8(raw);
    while (name.startsWith(QLatin1String("./"))) name.remove(0, 2);
    while (name.endsWith('/')) name.chop(1);
    // Tested after the stripping, because ".//etc" only shows itself as the absolute "/etc" then.
    // A bare "./" is stripped to nothing and refused too.
    if (name.isEmpty() || name.startsWith('/') || name.contains(QChar(0))) return {};
    // Compares whole parts: "a/../b" is refused although it would stay inside, while "a..b" is an
    // ordinary name.
    for (const QString& part : name.split('/'))
        if (part == QLatin1String("..")) return {};
    return name;
}

}  // namespace

bool extract(const QString& archivePath, const QString& destination, const Limits& limits, QString* error) {
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    const Archive* a = archiveLibrary();
    if (!a) return fail(QStringLiteral("libarchive is not available"));
    std::unique_ptr<archive, ReadFree> in(a->archive_read_new());
    // Only these formats and filters are switched on, so the reader does not recognise any other
    // kind of archive. Uncompressed tar needs no filter.
    a->archive_read_support_format_tar(in.get());
    a->archive_read_support_format_zip(in.get());
    a->archive_read_support_filter_gzip(in.get());
    a->archive_read_support_filter_xz(in.get());
    if (a->archive_read_open_filename(in.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK)
        return fail(QString::fromUtf8(a->archive_error_string(in.get())));

    std::unique_ptr<archive, WriteFree> out(a->archive_write_disk_new());
    // Permissions as given (after the checks below); no owners, ACLs, attributes or flags.
    a->archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                  ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_NO_OVERWRITE);

    // Bytes of file data unpacked so far, over all entries.
    qint64 total = 0;
    int count = 0;
    archive_entry* entry = nullptr;
    for (;;) {
        // The entry belongs to the reader and is reused for the next header, so it is not freed
        // here. Warnings count as failures, since anything but ARCHIVE_OK ends the run.
        const int r = a->archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK) return fail(QString::fromUtf8(a->archive_error_string(in.get())));
        // Counts before comparing: with a limit of 100000, entry 100000 passes and the next one is
        // refused.
        if (++count > limits.maxEntries) return fail(QStringLiteral("too many entries"));

        const QString name = safeName(a->archive_entry_pathname(entry));
        if (name.isEmpty()) return fail(QStringLiteral("an entry's path leaves the folder"));
        // A tar hard link can carry the type of a plain file, so the type check below would not
        // catch it.
        if (a->archive_entry_hardlink(entry)) return fail(name + ": hard links are not accepted");
        const mode_t type = a->archive_entry_filetype(entry);
        if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK) return fail(name + ": not a file, folder or link");
        const mode_t perm = a->archive_entry_perm(entry);
        // 07000 covers set-user-id (04000), set-group-id (02000) and sticky (01000); 04755 is
        // refused, not trimmed to 0755.
        if (perm & 07000) return fail(name + ": set-id or sticky bits");
        if (type == AE_IFLNK) {
            const char* target = a->archive_entry_symlink(entry);
            // The link's own name is needed as well, because a relative target is resolved from
            // the folder the link lies in.
            if (!target || !BundleManifest::linkStaysInside(name, QString::fromUtf8(target)))
                return fail(name + ": the link leads out of the folder");
        }
        if (type == AE_IFREG) {
            // Compares with what is left instead of adding to the total, so a huge declared size
            // cannot overflow. With a 1024 MiB limit and 1000 MiB used, a 25 MiB file is refused
            // before it is created.
            if (a->archive_entry_size(entry) < 0 || a->archive_entry_size(entry) > limits.maxBytes - total)
                return fail(QStringLiteral("the archive is too large"));
        }
        // 0777 becomes 0755 and 0664 becomes 0644.
        a->archive_entry_set_perm(entry, perm & 0755);
        a->archive_entry_set_pathname(entry, QFile::encodeName(destination + '/' + name).constData());
        if (a->archive_write_header(out.get(), entry) != ARCHIVE_OK)
            return fail(name + ": " + QString::fromUtf8(a->archive_error_string(out.get())));
        if (type == AE_IFREG) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            for (;;) {
                const int d = a->archive_read_data_block(in.get(), &block, &size, &offset);
                if (d == ARCHIVE_EOF) break;
                if (d != ARCHIVE_OK) return fail(QString::fromUtf8(a->archive_error_string(in.get())));
                // Counts the bytes really delivered, because the size in the header may be missing
                // or too small. The test comes before the write, so file data beyond the limit
                // never reaches the disk.
                total += qint64(size);
                if (total > limits.maxBytes) return fail(QStringLiteral("the archive is too large"));
                // The offset is passed on because blocks of a sparse file can leave gaps between
                // them.
                if (a->archive_write_data_block(out.get(), block, size, offset) != ARCHIVE_OK)
                    return fail(name + ": " + QString::fromUtf8(a->archive_error_string(out.get())));
            }
        }
        if (a->archive_write_finish_entry(out.get()) != ARCHIVE_OK)
            return fail(name + ": " + QString::fromUtf8(a->archive_error_string(out.get())));
    }
    // Closing applies work the disk writer put off, such as final folder permissions. Leaving it
    // to the deleter would lose any error.
    if (a->archive_write_close(out.get()) != ARCHIVE_OK) return fail(QString::fromUtf8(a->archive_error_string(out.get())));
    return true;
}

bool writeTarGz(const QString& archivePath, const QList<Item>& items, QString* error) {
    const Archive* a = archiveLibrary();
    if (!a) {
        if (error) *error = QStringLiteral("libarchive is not available");
        return false;
    }
    std::unique_ptr<archive, WriteFree> out(a->archive_write_new());
    // Writes plain tar headers where they suffice and adds pax headers only for what does not fit,
    // such as very long names.
    a->archive_write_set_format_pax_restricted(out.get());
    a->archive_write_add_filter_gzip(out.get());
    if (a->archive_write_open_filename(out.get(), QFile::encodeName(archivePath).constData()) != ARCHIVE_OK) {
        if (error) *error = QString::fromUtf8(a->archive_error_string(out.get()));
        return false;
    }
    for (const Item& item : items) {
        std::unique_ptr<archive_entry, EntryFree> e(a->archive_entry_new());
        a->archive_entry_set_pathname(e.get(), item.path.toUtf8().constData());
        a->archive_entry_set_perm(e.get(), mode_t(item.mode));
        switch (item.type) {
        case Item::Type::file:
            a->archive_entry_set_filetype(e.get(), AE_IFREG);
            // The size goes into the tar header, ahead of the data, so it must be set before the
            // header is written.
            a->archive_entry_set_size(e.get(), item.data.size());
            break;
        case Item::Type::dir: a->archive_entry_set_filetype(e.get(), AE_IFDIR); break;
        case Item::Type::symlink:
            a->archive_entry_set_filetype(e.get(), AE_IFLNK);
            a->archive_entry_set_symlink(e.get(), item.target.toUtf8().constData());
            break;
        // Can be packed, but extract refuses this type.
        case Item::Type::fifo: a->archive_entry_set_filetype(e.get(), AE_IFIFO); break;
        }
        // An empty file has only a header. For others the returned byte count must match the
        // data's size, which catches short writes as well as errors.
        if (a->archive_write_header(out.get(), e.get()) != ARCHIVE_OK ||
            (item.type == Item::Type::file && !item.data.isEmpty() &&
             a->archive_write_data(out.get(), item.data.constData(), size_t(item.data.size())) != item.data.size())) {
            if (error) *error = QString::fromUtf8(a->archive_error_string(out.get()));
            return false;
        }
    }
    // The last compressed data and the end of the archive are written here, so success is known
    // only after this call.
    if (a->archive_write_close(out.get()) != ARCHIVE_OK) {
        if (error) *error = QString::fromUtf8(a->archive_error_string(out.get()));
        return false;
    }
    return true;
}

}  // namespace kb::SafeArchive
