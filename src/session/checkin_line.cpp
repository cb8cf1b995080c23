#include "checkin_line.h"

#include <QStringList>

namespace corvalen::session {

CheckInLine checkInLineOf(const stations::StationRecord& s, int slot, QDateTime at) {
    return {slot, s.call, s.name, s.birthday, s.status, s.city, std::move(at), std::nullopt};
}

QString lineText(const CheckInLine& l) {
    const QChar sp = QLatin1Char(' ');
    if (l.writtenAfterCall)
        return sp + l.call + *l.writtenAfterCall;
    return sp + l.call + sp + l.name + sp + l.birthday + sp + l.status + sp + l.city;
}

CheckInLine lineFromText(const QString& text, int slot) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const QString words = text.mid(start);
    const qsizetype space = words.indexOf(QLatin1Char(' '));
    CheckInLine line;
    line.slot = slot;
    line.call = space < 0 ? words : words.left(space);
    const QString afterCall = space < 0 ? QString() : words.mid(space);
    // The four fields follow the call, one space before each; the city may hold spaces of its own.
    const QStringList fields = afterCall.mid(1).split(QLatin1Char(' '));
    if (space >= 0 && fields.size() >= 4) {
        line.name = fields.at(0);
        line.birthday = fields.at(1);
        line.status = fields.at(2);
        line.city = fields.mid(3).join(QLatin1Char(' '));
    } else {
        line.writtenAfterCall = afterCall;
    }
    return line;
}

CheckInLine withCall(CheckInLine line, QString call) {
    line.call = std::move(call);
    return line;
}

} // namespace corvalen::session
