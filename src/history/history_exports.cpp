/*
 * Checks where an export may go, then writes the chosen check-ins there as CSV or ADIF, building
 * the rows in an in-memory chunk that goes to an ExportFile each time it reaches 64 KiB.
 * exportHistory calls checkExportTarget first, then opens the file, writes the header and takes
 * rows from readExportRows. It commits the file only after every read and write has succeeded; any
 * earlier failure returns without a commit.
 */
#include "history_exports.h"

#include "export_file.h"
#include "export_rows.h"

#include <QDir>
#include <QFileInfo>

namespace corvalen::history {

namespace {

// Rows gather in memory up to this much, then go to the file.
constexpr qsizetype kChunk = 64 * 1024;

} // namespace

platform::Result checkExportTarget(const QString& path, const QString& historyPath) {
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (target.exists() && !target.isFile())
        return platform::Result::failure(
            QStringLiteral("%1 IS NOT A FILE: AN EXPORT GOES TO A FILE OR A NEW NAME").arg(shown));
    // exists() follows a link, so a link whose target is gone reads as absent yet still counts as
    // a link.
    if (!target.exists() && target.isSymLink())
        return platform::Result::failure(
            QStringLiteral("%1 IS A LINK TO NOTHING: AN EXPORT GOES TO A FILE OR A "
                           "NEW NAME")
                .arg(shown));
    // canonicalFilePath is empty for a name that does not exist yet, so a new name never matches
    // the history, its -wal or its -shm file.
    const QString written = target.canonicalFilePath();
    const QString history = QFileInfo(historyPath).canonicalFilePath();
    for (const QLatin1String journal : {QLatin1String(""), QLatin1String("-wal"), QLatin1String("-shm")})
        if (!written.isEmpty() && !history.isEmpty() && written == history + journal)
            return platform::Result::failure(QStringLiteral("%1 IS THE HISTORY ITSELF").arg(shown));
    return platform::Result::success();
}

platform::Expected<int> exportHistory(const HistoryDatabase& history, ExportFormat format, const QDate& from,
                                      const QDate& to, const QString& path, const AdifNet& about) {
    using Written = platform::Expected<int>;
    if (platform::Result target = checkExportTarget(path, history.path()); !target)
        return Written::failure(target);
    ExportFile file(path);
    if (platform::Result opened = file.open(); !opened)
        return Written::failure(opened);
    const bool csv = format == ExportFormat::Csv;
    const AdifRecords adif(about);
    QByteArray chunk;
    // The extra room past kChunk holds the row that carries the chunk over it.
    chunk.reserve(kChunk + 4 * 1024);
    csv ? appendCsvHeader(chunk) : adif.appendHeader(chunk);
    int rows = 0;
    platform::Result written = platform::Result::success();
    const platform::Result read = readExportRows(history.path(), from, to, [&](const ExportRow& row) {
        csv ? appendCsvRow(chunk, row) : adif.appendRecord(chunk, row);
        ++rows;
        if (chunk.size() >= kChunk) {
            written = file.write(chunk);
            chunk.resize(0);
        }
        // The callback's answer tells the reader whether writing still succeeds.
        return written.ok();
    });
    if (!read)
        return Written::failure(read); // the new file is dropped, the old one left as it was
    // The rest of the chunk goes out here, and keepFirstFailure combines its result with the
    // result of the earlier writes.
    written.keepFirstFailure(file.write(chunk));
    if (!written)
        return Written::failure(written);
    if (platform::Result committed = file.commit(); !committed)
        return Written::failure(committed);
    return rows;
}

} // namespace corvalen::history
