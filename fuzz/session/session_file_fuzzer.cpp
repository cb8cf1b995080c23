// Reads arbitrary bytes as a session file, and checks what a read promises: a session or a reason,
// never both; every line begins with a space and names a station below the table's end or none;
// and a session that was read, saved again, reads back with the same lines.
#include "platform/text_codec.h"
#include "session/session_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QDate>

using namespace corvalen;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

stations::StationTable smallTable() {
    stations::StationTable table;
    table.slot(2).call = QStringLiteral("K1ABC");
    table.slot(3).call = QStringLiteral("W2XYZ");
    table.slot(5).call = QStringLiteral("N3QRS"); // after the end: never a line's station
    table.setEndSlot(4);
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const stations::StationTable table = smallTable();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const session::SessionFileRead read = session::readSessionFile(input, table);
    check(read.ok() == read.error().isEmpty());
    if (!read.ok())
        return 0;
    const session::SessionFileContents& c = *read;
    check(c.checkInCount == c.session.lineCount());
    check(c.checkInCount <= session::kMaxSessionFileLines);
    check(c.session.traffic >= 0);
    for (const session::CheckInLine& line : c.session.lines) {
        check(session::lineText(line).startsWith(QLatin1Char(' ')));
        check(line.slot == 0 || (line.slot >= 1 && line.slot < table.endSlot()));
    }

    const QByteArray saved = session::encodeSessionFile(c.session, QDate(2024, 3, 5));
    const session::SessionFileRead again = session::readSessionFile(saved, table);
    check(again.ok());
    QStringList kept;
    for (const session::CheckInLine& line : c.session.lines)
        if (const QString text = session::lineText(line); !text.endsWith(QLatin1Char('-')))
            kept.append(platform::fromWindows1252(platform::toWindows1252(text)));
    QStringList readAgain;
    for (const session::CheckInLine& line : again->session.lines)
        readAgain.append(session::lineText(line));
    check(readAgain == kept);
    check(again->session.traffic == c.session.traffic);
    return 0;
}
