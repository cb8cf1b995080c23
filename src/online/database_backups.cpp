/*
 * Keeps dated copies of the station file in the backup folder and brings them back. readName
 * parses a backup's name and backupsOldestFirst sorts the copies oldest first; both the listing
 * and the pruning use that order. backUpStationFile writes a new copy under the first free count
 * for the current second, then removes the oldest beyond kKeptDatabaseBackups. replaceStationFile
 * always backs up before it saves, and restoreDatabaseBackup checks the chosen copy before handing
 * it to replaceStationFile.
 */
#include "database_backups.h"

#include "platform/durable_file.h"
#include "platform/event_log.h"
#include "stage_files.h"
#include "validators.h"

#include <algorithm>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace corvalen::online {

namespace {

// "qtx-20260320-071502-1.dat": the time the copy was made and a count that keeps two copies of
// the same second apart.
const QString kStampForm = QStringLiteral("yyyyMMdd-HHmmss");

// The parts read from a backup's name; backups sort by madeAt, then by count.
struct BackupName {
    QDateTime madeAt;
    int count = 0;
};

std::optional<BackupName> readName(const QString& fileName) {
    // The count has 1 to 6 digits, so toInt cannot overflow; a stamp that is not a real time, such
    // as month 13, fails the isValid check below.
    static const QRegularExpression form(QStringLiteral("^qtx-(\\d{8}-\\d{6})-(\\d{1,6})\\.dat$"));
    const QRegularExpressionMatch m = form.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    const QDateTime madeAt = QDateTime::fromString(m.captured(1), kStampForm);
    if (!madeAt.isValid())
        return std::nullopt;
    return BackupName{madeAt, m.captured(2).toInt()};
}

struct NamedBackup {
    QString path;
    BackupName name;
};

// Oldest first.
std::vector<NamedBackup> backupsOldestFirst(const QString& folder) {
    std::vector<NamedBackup> found;
    // The glob only narrows the list and readName decides, so other files matching qtx-*.dat are
    // skipped.
    const QStringList files = QDir(folder).entryList({QStringLiteral("qtx-*.dat")}, QDir::Files);
    for (const QString& file : files) {
        if (const auto name = readName(file))
            found.push_back({folder + file, *name});
    }
    // Equal times fall back to the count, so the -1 and -2 copies of one second keep the order
    // they were made in.
    std::sort(found.begin(), found.end(), [](const NamedBackup& a, const NamedBackup& b) {
        return a.name.madeAt != b.name.madeAt ? a.name.madeAt < b.name.madeAt : a.name.count < b.name.count;
    });
    return found;
}

} // namespace

std::vector<DatabaseBackup> listDatabaseBackups(const platform::Folders& folders, const QDate& today) {
    std::vector<DatabaseBackup> list;
    for (const NamedBackup& backup : backupsOldestFirst(folders.dbBackupFolder)) {
        // memberCount stays -1 when the copy cannot be read or does not pass checkStationFile.
        DatabaseBackup entry{backup.path, backup.name.madeAt, -1};
        const platform::Expected<QByteArray> bytes = readWholeFile(backup.path);
        if (bytes) {
            if (const auto summary = checkStationFile(*bytes, today))
                entry.memberCount = summary->memberCount;
        }
        list.push_back(entry);
    }
    // Reversed at the end, so the newest comes first.
    std::reverse(list.begin(), list.end());
    return list;
}

platform::Expected<QString> backUpStationFile(const platform::Folders& folders, const QDateTime& now) {
    // No station file gives success with an empty path, and nothing is pruned.
    if (!QFile::exists(folders.stationFile()))
        return QString();
    const platform::Expected<QByteArray> current = readWholeFile(folders.stationFile());
    if (!current)
        return platform::Expected<QString>::failure(current.error());
    if (platform::Result made = makeFolder(folders.dbBackupFolder); !made)
        return platform::Expected<QString>::failure(made);
    const QString stamp = now.toString(kStampForm);
    QString path;
    // Counts up from 1 until a name is free, so no copy is overwritten: a second copy made at
    // 07:15:02 gets -2.
    for (int count = 1;; ++count) {
        path = folders.dbBackupFolder + QStringLiteral("qtx-%1-%2.dat").arg(stamp).arg(count);
        if (!QFile::exists(path))
            break;
    }
    if (platform::Result saved = saveCheckedCopy(path, *current); !saved)
        return platform::Expected<QString>::failure(saved);
    // Listed again after the save, so the new copy counts. With seven copies, i runs over 0 and 1
    // and the two oldest go, leaving five.
    std::vector<NamedBackup> all = backupsOldestFirst(folders.dbBackupFolder);
    for (std::size_t i = 0; i + kKeptDatabaseBackups < all.size(); ++i) {
        // A copy that cannot be dropped only takes room; the new one is made all the same.
        if (!QFile::remove(all[i].path))
            qCWarning(lcOnline).noquote() << "cannot drop the old database backup" << all[i].path;
    }
    return path;
}

platform::Result replaceStationFile(const platform::Folders& folders, const QByteArray& bytes,
                                    const QDateTime& now) {
    // A failed backup stops here, before the station file is touched; a missing station file backs
    // up nothing and the save goes ahead.
    const platform::Expected<QString> backup = backUpStationFile(folders, now);
    if (!backup)
        return backup.result();
    return platform::saveWholeFile(folders.stationFile(), bytes);
}

platform::Result restoreDatabaseBackup(const platform::Folders& folders, const QString& backupPath,
                                       const QDateTime& now) {
    const platform::Expected<QByteArray> chosen = readWholeFile(backupPath);
    if (!chosen)
        return chosen.result();
    // Checked against the date of `now`; a failure names the backup's path before the reason.
    if (const auto checked = checkStationFile(*chosen, now.date()); !checked)
        return platform::Result::failure(backupPath + QStringLiteral(": ") + checked.error());
    return replaceStationFile(folders, *chosen, now);
}

} // namespace corvalen::online
