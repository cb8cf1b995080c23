#pragma once

#include <QByteArray>

namespace corvalen::testing {

// One record of the roster file as the net publishes it: day 9, call 6, name 15, space-padded.
inline QByteArray rosterRecord(const char* day, const char* call, const char* name) {
    QByteArray bytes = QByteArray(day).leftJustified(9, ' ', true);
    bytes.append(QByteArray(call).leftJustified(6, ' ', true));
    bytes.append(QByteArray(name).leftJustified(15, ' ', true));
    return bytes;
}

} // namespace corvalen::testing
