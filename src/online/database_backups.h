#pragma once

#include "platform/expected.h"
#include "platform/folders.h"
#include "platform/result.h"

#include <QDateTime>
#include <QString>
#include <vector>

// The dated copies of the station database in the dBBackup folder: one is made before the file is
// replaced (by a download or a restore), the last five are kept, and none ever overwrites another.
namespace corvalen::online {

inline constexpr int kKeptDatabaseBackups = 5;

struct DatabaseBackup {
    QString path;
    QDateTime madeAt;     // when the copy was made (from its name)
    int memberCount = -1; // -1 when the copy does not read as a station file
};

// The backups, newest first.
std::vector<DatabaseBackup> listDatabaseBackups(const platform::Folders& folders, const QDate& today);

// Copies the station file in use to a new dated backup, then drops the oldest beyond five. A
// missing station file has nothing to keep and succeeds without a copy. Gives the new copy's path
// ("" when there was nothing to copy).
platform::Expected<QString> backUpStationFile(const platform::Folders& folders, const QDateTime& now);

// Puts `bytes` (a checked station file) in place of the station file in use: a backup of the
// current file first, then one atomic replace, so whatever fails leaves a whole database.
platform::Result replaceStationFile(const platform::Folders& folders, const QByteArray& bytes,
                                    const QDateTime& now);

// Brings back one backup the same safe way; the backup must still read as a station file.
platform::Result restoreDatabaseBackup(const platform::Folders& folders, const QString& backupPath,
                                       const QDateTime& now);

} // namespace corvalen::online
