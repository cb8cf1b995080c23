#include "stations/database_listing.h"

#include <algorithm>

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

void printDatabaseListing(platform::PrintJob& job, const StationTable& table, bool sorted,
                          const HasPicture& hasPicture) {
    const auto printStation = [&job](const QString& text) {
        job.printAt(kListingColumn, text);
        job.newLine();
        job.newLine();
    };
    if (!sorted) {
        for (const int n : listedSlots(table)) {
            const StationSlot& s = table.slot(n);
            QString text = QStringLiteral("   %1. %2").arg(QString::number(n), stationLine(s));
            if (hasPicture(s.call))
                text += kPictureSuffix;
            printStation(text);
        }
        return;
    }
    std::vector<ListingLine> lines = linesOf(table, QStringLiteral(" "), QString(), hasPicture);
    sortListing(lines);
    for (const ListingLine& line : lines)
        printStation(QStringLiteral("%1 %2").arg(QString::number(line.slot), line.text));
}

} // namespace corvalen::stations
