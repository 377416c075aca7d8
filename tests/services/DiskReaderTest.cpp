// Volumes from mountinfo: which mounts are volumes, labels, escapes, ordering, capacities.
#include "main/services/DiskReader.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;

TEST(DiskReader, ParsesMountinfoFieldsAndUndoesEscapes) {
    const auto entries = parseMountinfo(
        "33 26 8:17 / /run/media/u/USB\\040STICK rw,nosuid shared:40 master:2 - vfat /dev/sdb1 rw\n"
        "42 26 8:7 /sub /mnt/odd\\011tab\\134back rw - ext4 /dev/sda7 rw\n"
        "43 26 8:8 / /mnt/damaged rw shared:50 ext4 /dev/sda8 rw\n"
        "short line\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (MountEntry{"8:17", "/", "/run/media/u/USB STICK", "vfat", "/dev/sdb1"}));
    EXPECT_EQ(entries[1].mountPoint, QStringLiteral("/mnt/odd\ttab\\back"));
    EXPECT_EQ(entries[1].root, QStringLiteral("/sub"));
}

TEST(DiskReader, ListsVolumesOfTheFixtureInOrder) {
    // Every mount answers with 100 units and 25 free, except one with no capacity and one network
    // mount whose server does not answer.
    const DiskReader::StatFunction stat = [](const MountEntry& m) -> std::optional<VolumeCapacity> {
        if (m.mountPoint == QLatin1String("/mnt/zero")) return VolumeCapacity{0, 0};
        if (m.mountPoint == QLatin1String("/mnt/gone")) return std::nullopt;
        return VolumeCapacity{100, 25};
    };
    const auto disks = DiskReader::read(test::fixture("proc/laptop"), stat);
    QStringList names, paths;
    for (const auto& d : disks) {
        names << d.name;
        paths << d.path;
    }
    // Among the others: code-point order, a capital initial before the same name in lower case.
    EXPECT_EQ(names, (QStringList{"Hard Disk", "Backup", "Data", "USB STICK", "backup", "nas", "oddtab\\back", "share"}));
    EXPECT_EQ(paths, (QStringList{"/", "/media/Backup", "/data", "/run/media/u/USB STICK", "/media/backup",
                                  "/mnt/nas", "/mnt/odd\ttab\\back", "/mnt/share"}));
    ASSERT_FALSE(disks.empty());
    EXPECT_TRUE(disks[0].isRoot);
    EXPECT_EQ(disks[0].used(), 75);
    EXPECT_DOUBLE_EQ(disks[0].usedFraction(), 0.75);
    for (std::size_t i = 1; i < disks.size(); ++i) EXPECT_FALSE(disks[i].isRoot);
}

namespace {
// A root folder holding a mount table and the label links of /dev/disk/by-label (label -> device).
struct MountTree {
    QTemporaryDir dir;
    MountTree(const QByteArray& mountinfo, const QList<std::pair<QString, QString>>& labels) {
        QDir(dir.path()).mkpath("proc/self");
        QDir(dir.path()).mkpath("dev/disk/by-label");
        test::writeBytes(dir.path() + "/proc/self/mountinfo", mountinfo);
        for (const auto& [label, device] : labels) {
            test::writeBytes(dir.path() + "/dev/" + device, {});
            QFile::link("../../" + device, dir.path() + "/dev/disk/by-label/" + label);
        }
    }
    QStringList names() const {
        const auto stat = [](const MountEntry&) { return std::optional<VolumeCapacity>(VolumeCapacity{10, 5}); };
        QStringList out;
        for (const DiskInfo& d : DiskReader::read(dir.path(), stat)) out << d.name;
        return out;
    }
};
}  // namespace

TEST(DiskReader, RootComesFirstEvenWhenAnotherNameSortsBefore) {
    // A root labelled "zroot" and a volume whose name sorts before it.
    const MountTree tree("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 8:2 / /mnt/!first rw - ext4 /dev/sda2 rw\n",
                         {{"zroot", "sda1"}});
    EXPECT_EQ(tree.names(), (QStringList{"zroot", "!first"}));
}

TEST(DiskReader, TheComputersOwnDiskIsNamedByItsLabelElseHardDisk) {
    struct Case {
        const char* what;
        QByteArray mountinfo;
        QList<std::pair<QString, QString>> labels;
        QStringList names;
    } cases[] = {
        {"unlabelled root", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n", {}, {"Hard Disk"}},
        {"labelled root", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n", {{"Studio", "sda1"}}, {"Studio"}},
        {"root without a device (a container's overlay)", "1 0 0:30 / / rw - overlay overlay rw\n", {}, {"Hard Disk"}},
        {"a volume keeps its folder's name", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 8:2 / /srv/media rw - ext4 /dev/sda2 rw\n",
         {}, {"Hard Disk", "media"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MountTree(c.mountinfo, c.labels).names(), c.names) << c.what;
}

TEST(DiskReader, VolumeMountsTable) {
    struct Case {
        const char* what;
        const char* mountinfo;
        QStringList mountPoints;
    };
    const Case cases[] = {
        {"an early rootfs under the real root is not a second root",
         "1 1 0:1 / / rw - rootfs rootfs rw\n26 1 8:2 / / rw - ext4 /dev/sda2 rw\n", {"/"}},
        {"the root's device mounted elsewhere first is still listed as the root",
         "20 1 8:2 / /mnt/early rw - ext4 /dev/sda2 rw\n26 1 8:2 / / rw - ext4 /dev/sda2 rw\n", {"/"}},
        {"a container's overlay root counts; its bind-mounted files do not",
         "500 400 0:50 / / rw - overlay overlay rw\n"
         "501 500 254:0 /docker/hosts /etc/hosts rw - ext4 /dev/vda rw\n", {"/"}},
        {"no root listed: the others still are", "30 1 8:3 / /data rw - ext4 /dev/sda3 rw\n", {"/data"}},
        {"/run/media is a volume, the rest of /run is not",
         "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 8:17 / /run/media/u/Stick rw - vfat /dev/sdb1 rw\n"
         "3 1 8:18 / /run/mount/x rw - vfat /dev/sdb2 rw\n4 1 8:19 / /running rw - vfat /dev/sdb3 rw\n",
         {"/", "/run/media/u/Stick", "/running"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList got;
        for (const auto& m : volumeMounts(parseMountinfo(c.mountinfo))) got << m.mountPoint;
        EXPECT_EQ(got, c.mountPoints);
    }
}

TEST(DiskReader, CapacityEdgeCases) {
    DiskInfo d{"x", "/x", 0, 0, false};
    EXPECT_EQ(d.usedFraction(), 0.0);  // no capacity: no fraction
    d = {"x", "/x", 100, 0, false};
    EXPECT_EQ(d.usedFraction(), 1.0);  // nothing free
    d = {"x", "/x", 100, 150, false};
    EXPECT_EQ(d.used(), 0);            // never negative
}

TEST(DiskReader, MissingMountTableGivesNoVolumes) {
    EXPECT_TRUE(DiskReader::read(test::fixture("proc/no-such-tree")).empty());
}

TEST(DiskReader, RealSystemListsTheRootVolumeFirst) {
    const auto disks = DiskReader::read();
    ASSERT_FALSE(disks.empty());
    EXPECT_TRUE(disks[0].isRoot);
    EXPECT_EQ(disks[0].path, QStringLiteral("/"));
    EXPECT_GT(disks[0].total, 0);
}
