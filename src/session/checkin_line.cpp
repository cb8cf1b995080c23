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

namespace {

// `words` starts with the call, which ends at the blank at `callEnd` (-1: the call is all of it).
CheckInLine lineFromWords(const QString& words, qsizetype callEnd, int slot) {
    CheckInLine line;
    line.slot = slot;
    line.call = callEnd < 0 ? words : words.left(callEnd);
    const QString afterCall = callEnd < 0 ? QString() : words.mid(callEnd);
    // The four fields follow the call, one space before each; the city may hold spaces of its own.
    const QStringList fields = afterCall.mid(1).split(QLatin1Char(' '));
    if (callEnd >= 0 && fields.size() >= 4) {
        line.name = fields.at(0);
        line.birthday = fields.at(1);
        line.status = fields.at(2);
        line.city = fields.mid(3).join(QLatin1Char(' '));
    } else {
        line.writtenAfterCall = afterCall;
    }
    return line;
}

QString withoutLeadingSpaces(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    return text.mid(start);
}

} // namespace

CheckInLine lineFromText(const QString& text, int slot) {
    const QString words = withoutLeadingSpaces(text);
    return lineFromWords(words, words.indexOf(QLatin1Char(' ')), slot);
}

CheckInLine lineOfStation(const QString& text, const std::function<int(const QString&)>& slotOf) {
    const QString words = withoutLeadingSpaces(text);
    const qsizetype firstBlank = words.indexOf(QLatin1Char(' '));
    if (firstBlank < 0)
        return lineFromWords(words, -1, words.isEmpty() ? 0 : slotOf(words));
    // The longest call first: "K7 AB" before "K7".
    for (qsizetype end = stations::kCallWidth; end > firstBlank; --end) {
        if (end > words.size() || (end < words.size() && words.at(end) != QLatin1Char(' ')))
            continue;
        if (words.at(end - 1) == QLatin1Char(' '))
            continue; // a call never ends in a blank
        if (const int slot = slotOf(words.left(end)); slot > 0)
            return lineFromWords(words, end < words.size() ? end : -1, slot);
    }
    return lineFromWords(words, firstBlank, slotOf(words.left(firstBlank)));
}

CheckInLine withCall(CheckInLine line, QString call) {
    line.call = std::move(call);
    return line;
}

} // namespace corvalen::session
