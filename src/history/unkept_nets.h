#pragma once

#include "net_record.h"
#include "platform/expected.h"
#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvalen::history {

// Nets the program meant to keep in the history and could not (another program held the write
// lock past the wait, or the write failed): each waits in a file of its own beside the database
// until the next keeping of a net writes it. A net set aside again replaces its earlier file.

// "<the database's folder>/history-unkept/".
QString unkeptFolderOf(const QString& databasePath);

platform::Result setAside(const QString& folder, const NetRecord& net);

struct UnkeptNet {
    QString file; // its path, to remove once the net is kept
    NetRecord net;
};

// Every net set aside, oldest file first. A file that is no such net (damaged, or not ours) is
// left where it is and named in `unreadable` with the reason.
std::vector<UnkeptNet> unkeptNets(const QString& folder, QStringList& unreadable);

// A net as its file holds it (JSON, UTF-8), and back; the file is checked whole.
QByteArray encodeNet(const NetRecord& net);
platform::Expected<NetRecord> decodeNet(const QByteArray& bytes);

} // namespace corvalen::history
