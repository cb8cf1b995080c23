#pragma once

#include <QByteArrayView>
#include <QString>

namespace corvalen::platform {

// Writes bytes at an offset of a file (created when missing) and returns only once they are on
// the disk: a power cut after a successful return loses nothing. The file is not held open.
// On failure returns false and fills error.
bool writeDurablyAt(const QString& path, qint64 offset, QByteArrayView bytes, QString* error);

} // namespace corvalen::platform
