#pragma once

#include "platform/expected.h"
#include "platform/result.h"

#include <optional>
#include <QByteArray>
#include <QDate>
#include <QString>

// Small file and date helpers the update stages share.
namespace corvalen::online {

// The day a file was last written, local time; nothing when it does not exist.
std::optional<QDate> fileDate(const QString& path);

// Makes the folder and its parents when missing.
platform::Result makeFolder(const QString& folder);

// The whole file, or why it cannot be read.
platform::Expected<QByteArray> readWholeFile(const QString& path);

// Saves `bytes` and reads them back, so a copy that did not arrive whole (a full disk, a file
// system that cut it) is a failure and never passes for the original.
platform::Result saveCheckedCopy(const QString& path, const QByteArray& bytes);

} // namespace corvalen::online
