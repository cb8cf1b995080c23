#pragma once

#include "export_reader.h"
#include "history_values.h"

#include <QByteArray>

namespace corvalen::history {

// CSV: RFC 4180 (fields holding a comma, a quote or a line end quoted, quotes doubled, CR LF after
// every row), UTF-8; the net's date is its local date, the check-in's time is UTC. Control
// characters other than tab and line ends (a NUL) are left out; bytes that are not UTF-8 become
// U+FFFD.
void appendCsvHeader(QByteArray& out);
void appendCsvRow(QByteArray& out, const ExportRow& row);

// ADIF 3.1 (.adi): a header, then one record per check-in. QSO_DATE and TIME_ON are the check-in's
// UTC date and time; a check-in without a time has the net's date and no TIME_ON. An .adi file is
// ASCII: accented letters lose their accents, other characters become "?", tabs and line ends a
// space; other control characters (a NUL) are left out. Empty values are left out.
class AdifRecords {
public:
    explicit AdifRecords(const AdifNet& about);
    void appendHeader(QByteArray& out) const;
    void appendRecord(QByteArray& out, const ExportRow& row) const;

private:
    AdifNet m_about;
    QByteArray m_end; // what every record ends with: the net's fields and <EOR>
};

} // namespace corvalen::history
