#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace corvalen::stations {

// One station as the station file keeps it: six space-padded fields in 72 bytes.
struct StationRecord {
    QString call;
    QString name;
    QString birthday;
    QString status;
    QString city;
    QString lastCheckIn;

    bool operator==(const StationRecord&) const = default;
    bool isBlank() const;
};

inline constexpr int kRecordSize = 72;
inline constexpr int kMaxRecords = 1000;
inline constexpr int kCallWidth = 6;
inline constexpr int kNameWidth = 15;
inline constexpr int kBirthdayWidth = 5;
inline constexpr int kStatusWidth = 11;
inline constexpr int kCityWidth = 25;
inline constexpr int kLastCheckInWidth = 10;

// The call of the one record that ends the station list.
QString endMarkerCall();

// Each value padded with spaces or cut to its field's width; always kRecordSize bytes.
QByteArray encodeRecord(const StationRecord& record);

// The six fields of a kRecordSize-byte record, each with leading and trailing spaces removed.
StationRecord decodeRecord(QByteArrayView bytes);

// Removes leading and trailing space characters only (not tabs or other blanks).
QString trimSpaces(const QString& text);

} // namespace corvalen::stations
