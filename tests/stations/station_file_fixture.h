/*
 * Builds station records and their encoded bytes for the station tests, and gives each test a
 * temporary home whose station file it can overwrite, read back whole, or read one record at a
 * time. Every record passes through encodeRecord, so the bytes are exactly what the file stores.
 */
#pragma once

#include "stations/station_record.h"
#include "support/temp_home.h"

#include <initializer_list>
#include <QByteArray>
#include <QFile>
#include <QString>

namespace corvalen::testing {

// One station in the file, written as the file keeps it.
inline stations::StationRecord station(const char* call, const char* name, const char* lastCheckIn = "",
                                       const char* city = "") {
    stations::StationRecord r;
    r.call = QLatin1String(call);
    r.name = QLatin1String(name);
    r.city = QLatin1String(city);
    r.lastCheckIn = QLatin1String(lastCheckIn);
    return r;
}

inline stations::StationRecord endMarker() {
    stations::StationRecord r;
    r.call = stations::endMarkerCall();
    return r;
}

inline QByteArray recordsOf(std::initializer_list<stations::StationRecord> records) {
    QByteArray bytes;
    for (const auto& r : records)
        bytes += stations::encodeRecord(r);
    return bytes;
}

// A home with its station file at the usual place.
struct StationFileHome {
    TempHome home;

    QString path() const { return home.folders.stationFile(); }

    void write(const QByteArray& bytes) const {
        QFile f(path());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write the station file");
    }

    QByteArray bytes() const {
        QFile f(path());
        // A missing or unreadable file reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Records count from 1, so record 1 starts at byte 0; past the file's end, mid returns a short
    // or empty array.
    QByteArray record(int n) const { return bytes().mid(qsizetype(n - 1) * stations::kRecordSize, 72); }
};

} // namespace corvalen::testing
