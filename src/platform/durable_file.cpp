/*
 * Writes files so their data outlasts a power cut. InPlaceFile overwrites bytes of an existing
 * file and syncs them through a DiskSync, and writeDurablyAt chains open, write and sync, stopping
 * at the first failure. saveWholeFile replaces a whole file through QSaveFile's temporary file and
 * rename, then syncs the folder so the new entry lasts too. Failures name the action, the path and
 * Qt's error text.
 */
#include "durable_file.h"

#include <QFileInfo>
#include <QSaveFile>

namespace corvalen::platform {

Result InPlaceFile::failure(const QString& what) const {
    return Result::failure(what + QLatin1Char(' ') + m_file.fileName() + QStringLiteral(": ") +
                           m_file.errorString());
}

Result InPlaceFile::open() {
    // ExistingOnly refuses to create the file, so a missing file fails here.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return failure(QStringLiteral("cannot open"));
    return Result::success();
}

Result InPlaceFile::writeAt(qint64 offset, QByteArrayView bytes) {
    if (!m_file.isOpen())
        return Result::failure(QStringLiteral("cannot write %1: it is not open").arg(m_file.fileName()));
    if (!m_file.seek(offset))
        return failure(QStringLiteral("cannot seek in"));
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
        return failure(QStringLiteral("cannot write"));
    return Result::success();
}

Result InPlaceFile::sync() {
    if (!m_file.isOpen())
        return Result::failure(QStringLiteral("cannot sync %1: it is not open").arg(m_file.fileName()));
    // Qt buffers writes; without the flush the sync could miss bytes still held in that buffer.
    if (!m_file.flush())
        return failure(QStringLiteral("cannot write"));
    return m_sync.syncData(m_file);
}

Result writeDurablyAt(const QString& path, qint64 offset, QByteArrayView bytes, DiskSync& sync) {
    InPlaceFile file(path, sync);
    if (Result opened = file.open(); !opened)
        return opened;
    if (Result written = file.writeAt(offset, bytes); !written)
        return written;
    return file.sync();
}

Result saveWholeFile(const QString& path, QByteArrayView bytes,
                     std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    auto failure = [&](const char* what) {
        return Result::failure(QLatin1String(what) + QLatin1Char(' ') + path + QStringLiteral(": ") +
                               file.errorString());
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure("cannot write");
    // Set on the temporary file before writing, so the replaced file takes them at commit.
    if (permissions && !file.setPermissions(*permissions))
        return failure("cannot set the permissions of");
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return failure("cannot write"); // the temporary file goes away with `file`
    if (!file.commit())
        return failure("cannot replace");
    // The new file is in place under the old name; make that entry outlast a power cut too.
    return systemDiskSync().syncFolder(QFileInfo(path).absolutePath());
}

} // namespace corvalen::platform
