#pragma once

#include "platform/result.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace corvalen::history {

// The file an export writes: a new file beside its target ("<name>.part", made for this export
// alone) that takes the target's place in one rename when it is complete, with the permissions of
// the file it replaces; whoever reads the target sees the old file or the new, never a stump. Not
// synced to the disk, unlike the program's own files: an export is a copy of what the history
// keeps, which nothing else of the program reads (the sync was a tenth to a half of an export's
// time; see the development notes). A target that is a link to a file is written through the link.
class ExportFile {
public:
    explicit ExportFile(const QString& target);
    ~ExportFile(); // a file never committed is removed
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    platform::Result open();
    platform::Result write(QByteArrayView bytes);
    platform::Result commit();

private:
    platform::Result failure(const char* what) const;

    QString m_target;
    QFile m_part;
    bool m_committed = false;
};

} // namespace corvalen::history
