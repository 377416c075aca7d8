#pragma once
// Unpacking an archive from the network without trusting it (libarchive, in process), and packing
// one. Only plain files, folders and relative links that stay inside the folder are unpacked:
// absolute paths, ".." parts, hard links, devices, pipes, set-id and sticky bits and writes
// through links are refused; group and world write bits are dropped; size and entry count are
// capped. Reads tar (plain, gzip, xz) and ZIP.
#include <QByteArray>
#include <QList>
#include <QString>

namespace kb::SafeArchive {

struct Limits {
    qint64 maxBytes = qint64(1) << 30;  // unpacked file data
    int maxEntries = 100000;
};

// Unpacks `archive` into the existing folder `destination`. False with `error` set on the first
// refused entry or read failure; what was written before stays.
bool extract(const QString& archive, const QString& destination, const Limits& limits, QString* error);

struct Item {
    enum class Type { file, dir, symlink, fifo };
    QString path;
    Type type = Type::file;
    int mode = 0644;
    QByteArray data;   // files
    QString target;    // links
};

// Writes `items` in this order as a gzip-compressed tar archive.
bool writeTarGz(const QString& archive, const QList<Item>& items, QString* error);

}  // namespace kb::SafeArchive
