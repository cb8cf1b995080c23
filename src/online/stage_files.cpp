/*
 * Shared file helpers for the update stages: a file's last-written day, folder creation,
 * whole-file reads that report path and reason, and a save that is read back and checked before it
 * counts.
 */
#include "stage_files.h"

#include "platform/durable_file.h"
#include "platform/short_date.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvalen::online {

std::optional<QDate> fileDate(const QString& path) {
    const QFileInfo info(path);
    // A folder or a missing path both fail isFile, so either gives nothing.
    if (!info.isFile())
        return std::nullopt;
    return info.lastModified().date();
}

platform::Result makeFolder(const QString& folder) {
    // mkpath also succeeds when the folder is already there.
    if (QDir().mkpath(folder))
        return platform::Result::success();
    return platform::Result::failure(QStringLiteral("cannot make the folder ") + folder);
}

platform::Expected<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    const auto failed = [&] {
        return platform::Expected<QByteArray>::failure(QStringLiteral("cannot read ") + path +
                                                       QStringLiteral(": ") + file.errorString());
    };
    if (!file.open(QIODevice::ReadOnly))
        return failed();
    QByteArray bytes = file.readAll();
    // readAll still returns whatever arrived on an error, so the device error is checked on its
    // own.
    if (file.error() != QFileDevice::NoError)
        return failed();
    return bytes;
}

platform::Result saveCheckedCopy(const QString& path, const QByteArray& bytes) {
    if (platform::Result saved = platform::saveWholeFile(path, bytes); !saved)
        return saved;
    const platform::Expected<QByteArray> back = readWholeFile(path);
    if (!back)
        return back.result();
    // Only the sizes are compared: 1000 bytes saved and 600 read back fail as "holds 600 bytes
    // instead of 1000".
    if (back->size() != bytes.size())
        return platform::Result::failure(
            QStringLiteral("%1 holds %2 bytes instead of %3").arg(path).arg(back->size()).arg(bytes.size()));
    return platform::Result::success();
}

} // namespace corvalen::online
