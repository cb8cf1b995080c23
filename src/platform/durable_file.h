#pragma once

#include "disk_sync.h"
#include "result.h"

#include <optional>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace corvalen::platform {

// An existing file changed in place: open, any number of writes at their offsets, one sync.
// Nothing is ever created, so a file that vanished stays gone instead of coming back sparse.
// The file closes with the object; the writes are on the disk only once sync() succeeded.
class InPlaceFile {
public:
    InPlaceFile(const QString& path, DiskSync& sync) : m_file(path), m_sync(sync) {}

    Result open();
    Result writeAt(qint64 offset, QByteArrayView bytes);
    Result sync();

private:
    Result failure(const QString& what) const;

    QFile m_file;
    DiskSync& m_sync;
};

// Writes bytes at an offset of an existing file and returns once they are on the disk.
Result writeDurablyAt(const QString& path, qint64 offset, QByteArrayView bytes,
                      DiskSync& sync = systemDiskSync());

// Replaces the whole file (made when missing, its folder must exist) through a temporary file and
// an atomic rename: whoever reads it sees the old contents or the new, never a mix or a stump.
// The one whole-file writer of the program. With `permissions`, the new file has exactly those
// from its first byte on; otherwise those of the file it replaces.
Result saveWholeFile(const QString& path, QByteArrayView bytes,
                     std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace corvalen::platform
