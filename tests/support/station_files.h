#pragma once

#include "stations/station_record.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <initializer_list>
#include <QByteArray>
#include <QFile>
#include <QList>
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

// A member with a status (a weekday's net control, say) as the check-in list shows it.
inline stations::StationRecord member(const char* call, const char* name = "", const char* status = "",
                                      const char* city = "", const char* lastCheckIn = "") {
    stations::StationRecord r = station(call, name, lastCheckIn, city);
    r.status = QLatin1String(status);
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

// Writes a station file holding these records in order, then the end marker when asked.
inline void writeStationFile(const QString& path, const QList<stations::StationRecord>& records,
                             bool withEndMarker = true) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    for (const auto& r : records)
        f.write(stations::encodeRecord(r));
    if (withEndMarker)
        f.write(stations::encodeRecord(endMarker()));
}

// The record n (1-based) as it is on the disk now.
inline QByteArray recordOnDisk(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(qint64(n - 1) * stations::kRecordSize);
    return f.read(stations::kRecordSize);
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
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QByteArray record(int n) const { return recordOnDisk(path(), n); }
};

} // namespace corvalen::testing
