#pragma once

#include "platform/result.h"

#include <functional>
#include <QByteArrayView>
#include <QDate>
#include <QString>

namespace corvalen::history {

// One check-in as the export's query gives it: the texts as the database holds them (UTF-8, as
// far as the file is sound), valid until the next row.
struct ExportRow {
    QByteArrayView netDate; // yyyy-mm-dd, the net's local date
    QByteArrayView netControl;
    QByteArrayView call;
    QByteArrayView name;
    QByteArrayView city;
    QByteArrayView loggedUtc; // yyyy-mm-ddThh:mm:ssZ, empty when not known
};

// Reads the check-ins of the nets of [from, to] from the history at `path`, by date and each net's
// list order, handing each row to `row` as it is read; `row` returns false to stop there. Through
// SQLite's own interface on a read-only connection of its own: the text comes as the file holds
// it, without a copy per value, which Qt's driver would make twice (UTF-16, then a QString).
platform::Result readExportRows(const QString& path, const QDate& from, const QDate& to,
                                const std::function<bool(const ExportRow& row)>& row);

} // namespace corvalen::history
