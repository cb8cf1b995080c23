#include "stations/database_listing.h"

#include <algorithm>
#include <cmath>

namespace corvalen::stations {

namespace {

constexpr int kListingColumn = 30;
const QString kPictureSuffix = QStringLiteral(" Picture");

std::vector<ListingLine> linesOf(const StationTable& table, const QString& prefix, const QString& suffix,
                                 const HasPicture& hasPicture = {}) {
    std::vector<ListingLine> lines;
    for (const int n : listedSlots(table)) {
        const StationSlot& s = table.slot(n);
        QString text = prefix + stationLine(s) + suffix;
        if (hasPicture && hasPicture(s.call))
            text += kPictureSuffix;
        lines.push_back({n, text});
    }
    return lines;
}

} // namespace

QString stationLine(const StationRecord& s) {
    return QStringList{s.call, s.name, s.birthday, s.status, s.city, s.lastCheckIn}.join(QLatin1Char(' '));
}

std::vector<int> listedSlots(const StationTable& table) {
    std::vector<int> listed;
    for (int n = 1; n <= table.lastSearchableSlot(); ++n) {
        const QString& call = table.slot(n).call;
        if (call == endMarkerCall())
            break;
        if (!call.isEmpty())
            listed.push_back(n);
    }
    return listed;
}

void sortListing(std::vector<ListingLine>& lines) {
    std::stable_sort(lines.begin(), lines.end(), [](const ListingLine& a, const ListingLine& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
}

DatabaseDisplay databaseDisplay(const StationTable& table, bool sorted) {
    DatabaseDisplay display;
    if (!sorted) {
        for (const int n : listedSlots(table))
            display.shown << QStringLiteral("   %1 %2  ").arg(QString::number(n), stationLine(table.slot(n)));
        return display;
    }
    std::vector<ListingLine> lines = linesOf(table, QStringLiteral("   "), QStringLiteral("  "));
    sortListing(lines);
    for (const ListingLine& line : lines) {
        display.sortingBuffer << line.text;
        display.shown << QStringLiteral(" %1 %2").arg(QString::number(line.slot), trimSpaces(line.text));
    }
    return display;
}

namespace {

// One station of the printed listing: the number column, then the station line's fields and the
// picture mark, each printed at its own column.
struct PrintedRow {
    QStringList fields;
};

PrintedRow printedRow(const QString& number, const StationRecord& s, bool picture) {
    PrintedRow row{{number, s.call, s.name, s.birthday, s.status, s.city, s.lastCheckIn}};
    row.fields << (picture ? kPictureSuffix.trimmed() : QString());
    return row;
}

// Where each field starts: each one past the widest text of the field before it, as this job's
// font measures it, and a space. The first starts at the listing's column when the row fits the
// paper from there, else as far left as it needs to fit (but not before column 1): a field
// pushed past the edge would be broken into pieces below itself.
std::vector<int> fieldColumns(const platform::PrintJob& job, const std::vector<PrintedRow>& rows) {
    const PrintedRow headings{listingHeadings()};
    std::vector<int> columns{kListingColumn};
    qreal widest = 0;
    for (qsizetype f = 0; f < headings.fields.size(); ++f) {
        if (f > 0)
            columns.push_back(columns.back() +
                              int(std::ceil(widest + job.widthInColumns(QStringLiteral(" ")))));
        widest = job.widthInColumns(headings.fields[f]);
        for (const PrintedRow& row : rows)
            widest = std::max(widest, job.widthInColumns(row.fields[f]));
    }
    const qreal rowWidth = columns.back() - kListingColumn + widest;
    const int start = std::clamp(int(std::floor(job.lineWidthInColumns() - rowWidth)) + 1, 1, kListingColumn);
    for (int& column : columns)
        column += start - kListingColumn;
    return columns;
}

void printRow(platform::PrintJob& job, const std::vector<int>& columns, const PrintedRow& row) {
    for (std::size_t f = 0; f < columns.size(); ++f) {
        if (!row.fields[qsizetype(f)].isEmpty())
            job.printAt(columns[f], row.fields[qsizetype(f)]);
    }
}

} // namespace

QStringList listingHeadings() {
    return {QStringLiteral("SLOT"),    QStringLiteral("CALL"),   QStringLiteral("NAME"),
            QStringLiteral("BDAY"),    QStringLiteral("STATUS"), QStringLiteral("CITY"),
            QStringLiteral("LAST IN"), QStringLiteral("PICTURE")};
}

void printDatabaseListing(platform::PrintJob& job, const StationTable& table, bool sorted,
                          const HasPicture& hasPicture) {
    std::vector<PrintedRow> rows;
    if (!sorted) {
        for (const int n : listedSlots(table)) {
            const StationSlot& s = table.slot(n);
            rows.push_back(printedRow(QString::number(n) + QLatin1Char('.'), s, hasPicture(s.call)));
        }
    } else {
        // Sorted by the whole line as the sorting list holds it, picture mark included.
        std::vector<ListingLine> lines = linesOf(table, QStringLiteral(" "), QString(), hasPicture);
        sortListing(lines);
        for (const ListingLine& line : lines) {
            const StationSlot& s = table.slot(line.slot);
            rows.push_back(printedRow(QString::number(line.slot), s, line.text.endsWith(kPictureSuffix)));
        }
    }
    const std::vector<int> columns = fieldColumns(job, rows);
    printRow(job, columns, PrintedRow{listingHeadings()});
    job.repeatLineOnEveryPage();
    job.newLine();
    for (const PrintedRow& row : rows) {
        printRow(job, columns, row);
        job.newLine();
        job.newLine();
    }
}

} // namespace corvalen::stations
