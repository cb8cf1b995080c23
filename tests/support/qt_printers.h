#pragma once

#include <ostream>
#include <QByteArray>
#include <QString>

// Readable test failure messages for Qt text types.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << '"';
}
