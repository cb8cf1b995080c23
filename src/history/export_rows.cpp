/*
 * Turns export rows into CSV lines and ADIF records, appended to a caller's byte array. Each field
 * takes a fast path when it is already in the program's form (an ISO date or time, printable
 * ASCII, or valid UTF-8 with nothing to quote), and only otherwise is it reparsed, re-encoded or
 * converted. put() and putRecord() size the output once and copy straight into it. AdifRecords
 * builds the net's closing fields once, in its constructor, and appends them to every record,
 * after the header written by appendHeader().
 */
#include "export_rows.h"

#include "net_record.h"

#include <charconv>
#include <QDateTime>
#include <QUtf8StringView>

namespace corvalen::history {

namespace {

// Returns -1 at the first non-digit, which makes the QDate and QTime validity checks fail. The
// caller must first make sure that from + digits fits in the text.
int number(QByteArrayView text, qsizetype from, qsizetype digits) {
    int value = 0;
    for (qsizetype i = from; i < from + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool isIsoDate(QByteArrayView t) {
    // Accepts longer text whose first ten characters are a date, which is how isIsoUtc() reuses
    // it. For "2024-03-07" the month read is 3.
    return t.size() >= 10 && t[4] == '-' && t[7] == '-' &&
           QDate::isValid(number(t, 0, 4), number(t, 5, 2), number(t, 8, 2));
}

bool isIsoUtc(QByteArrayView t) {
    return t.size() == 20 && isIsoDate(t) && t[10] == 'T' && t[13] == ':' && t[16] == ':' && t[19] == 'Z' &&
           QTime::isValid(number(t, 11, 2), number(t, 14, 2), number(t, 17, 2));
}

// The database holds dates and times as the program wrote them, and they are written as they
// stand; anything else (a file edited by another program) is read as ISO 8601 and written in the
// program's form, or left out. `normal` holds the text in that case.
QByteArrayView isoDate(QByteArrayView text, QByteArray& normal) {
    // Only exactly ten characters pass unchanged. Anything else is reparsed, and text that fails
    // to parse becomes empty, because an invalid QDate prints as an empty string.
    if (text.size() == 10 && isIsoDate(text))
        return text;
    normal = QDate::fromString(QString::fromUtf8(text), Qt::ISODate).toString(Qt::ISODate).toLatin1();
    return normal;
}

QByteArrayView isoUtc(QByteArrayView text, QByteArray& normal) {
    // An empty time stays empty. Other ISO text, such as one with an offset, is parsed and written
    // as UTC; text that fails to parse becomes empty.
    if (isIsoUtc(text) || text.isEmpty())
        return text;
    const QDateTime at = QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate);
    normal = at.isValid() ? at.toUTC().toString(Qt::ISODate).toLatin1() : QByteArray();
    return normal;
}

// The parts one after the other, with one growth of `out` (QByteArray's append takes its general
// insert path each time).
void put(QByteArray& out, std::initializer_list<QByteArrayView> parts) {
    qsizetype size = 0;
    for (const QByteArrayView part : parts)
        size += part.size();
    const qsizetype start = out.size();
    // One resize for the sum of all the parts, then plain copies into it.
    out.resize(start + size);
    char* p = out.data() + start;
    for (const QByteArrayView part : parts)
        p = std::copy(part.begin(), part.end(), p);
}

bool isDroppedControl(char c) {
    // Drops control characters below 0x20 except tab, CR and LF.
    return static_cast<uchar>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n';
}

// Whether a field goes into the CSV as it stands: UTF-8 without anything to quote or drop.
bool isPlainCsv(QByteArrayView value) {
    bool ascii = true;
    for (const char c : value) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n' || isDroppedControl(c))
            return false;
        ascii = ascii && static_cast<uchar>(c) < 0x80;
    }
    // Checks UTF-8 validity only when some byte is 0x80 or above. A tab counts as plain.
    return ascii || QUtf8StringView(value).isValidUtf8();
}

void appendCsvField(QByteArray& out, QByteArrayView value) {
    bool quoted = false;
    bool controls = false;
    bool ascii = true;
    for (const char c : value) {
        quoted = quoted || c == ',' || c == '"' || c == '\r' || c == '\n';
        controls = controls || isDroppedControl(c);
        ascii = ascii && static_cast<uchar>(c) < 0x80;
    }
    // Invalid UTF-8 is decoded and encoded again, and the recursive call then sees valid UTF-8, so
    // it recurses only once.
    if (!ascii && !QUtf8StringView(value).isValidUtf8()) {
        appendCsvField(out, QString::fromUtf8(value).toUtf8()); // each broken sequence one U+FFFD
        return;
    }
    if (!quoted && !controls) {
        put(out, {value});
        return;
    }
    // Quotes are added only for a comma, quote, CR or LF; controls alone are dropped without
    // quoting. For example, a"b becomes "a""b".
    if (quoted)
        out.append('"');
    for (const char c : value) {
        if (isDroppedControl(c))
            continue;
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    if (quoted)
        out.append('"');
}

bool isPrintableAscii(char16_t c) {
    return c >= 0x20 && c < 0x7f;
}

// Printable ASCII as it stands (nearly every value); otherwise letters without their accents.
QByteArray asAscii(const QString& text) {
    // NFD splits "é" into "e" plus a non-spacing accent, which is dropped, so "José" becomes
    // "Jose". Any other non-ASCII character becomes "?".
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return isPrintableAscii(c.unicode()); }))
        return text.toLatin1();
    QByteArray out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\r' || u == u'\n')
            out.append(' '); // a line end would break nothing, but no reader expects one
        else if (u >= 0x80)
            out.append(c.category() == QChar::Mark_NonSpacing ? QByteArrayView() : QByteArrayView("?"));
        else if (!isDroppedControl(static_cast<char>(u)))
            out.append(static_cast<char>(u));
    }
    return out;
}

QByteArrayView asAscii(QByteArrayView utf8, QByteArray& converted) {
    // Returns the input view itself when no conversion is needed; appendRecord() relies on this by
    // comparing data pointers.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return isPrintableAscii(static_cast<uchar>(c)); }))
        return utf8;
    converted = asAscii(QString::fromUtf8(utf8));
    return converted;
}

// "<NAME:length>value ".
void appendAdifField(QByteArray& out, const char* name, QByteArrayView ascii) {
    // An empty value writes nothing at all.
    if (ascii.isEmpty())
        return;
    char length[16];
    const auto [lengthEnd, error] = std::to_chars(length, length + sizeof length, ascii.size());
    // For example, "<CALL:5>W1ABC ".
    put(out, {"<", name, ":", QByteArrayView(length, lengthEnd - length), ">", ascii, " "});
}

// A record's fields ("<TAG:" and its value, left out when empty) and its end, with one growth of
// `out`: a dozen small appends to a record would take as long as reading it.
struct AdifField {
    // Holds the "<" and ":" of the field, so only the length and ">" are written after it.
    QByteArrayView tag;
    QByteArrayView value;
};

void putRecord(QByteArray& out, std::initializer_list<AdifField> fields, QByteArrayView end) {
    constexpr qsizetype kLengthDigits = 20;
    // An upper bound: each field's tag, 20 digits (enough for any 64-bit length), its value, ">"
    // and " ". Empty fields are counted but not written.
    qsizetype most = end.size();
    for (const AdifField& f : fields)
        most += f.tag.size() + kLengthDigits + f.value.size() + 2;
    const qsizetype start = out.size();
    out.resize(start + most);
    char* p = out.data() + start;
    for (const AdifField& f : fields) {
        if (f.value.isEmpty())
            continue;
        p = std::copy(f.tag.begin(), f.tag.end(), p);
        p = std::to_chars(p, p + kLengthDigits, f.value.size()).ptr;
        *p++ = '>';
        p = std::copy(f.value.begin(), f.value.end(), p);
        *p++ = ' ';
    }
    p = std::copy(end.begin(), end.end(), p);
    // Shrinks the array back to what was actually written.
    out.resize(p - out.constData());
}

// placeOf() for a city of printable ASCII, without a copy: the town, and the state in capitals
// in `state`.
QByteArrayView asciiPlace(QByteArrayView city, char (&state)[2], QByteArrayView& stateShown) {
    // "Springfield, il" gives the town "Springfield" and the state "IL". A city with no blank, or
    // whose last word is not two letters (such as "Boston"), is returned whole as the town with no
    // state. `state` is the caller's buffer, and stateShown points into it.
    const QByteArrayView trimmed = city.trimmed();
    const qsizetype blank = trimmed.lastIndexOf(' ');
    const QByteArrayView last = trimmed.sliced(blank + 1);
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    stateShown = {};
    if (blank <= 0 || last.size() != 2 || !letter(last[0]) || !letter(last[1]))
        return trimmed;
    QByteArrayView town = trimmed.first(blank).trimmed();
    if (town.endsWith(','))
        town.chop(1);
    for (int i = 0; i < 2; ++i)
        state[i] = static_cast<char>(last[i] >= 'a' ? last[i] - 'a' + 'A' : last[i]);
    stateShown = QByteArrayView(state, 2);
    return town;
}

void appendAdifText(QByteArray& out, const char* name, const QString& text) {
    appendAdifField(out, name, asAscii(text));
}

} // namespace

void appendCsvHeader(QByteArray& out) {
    // CSV lines end in CR LF.
    out.append("Net date,Net control,Call,Name,City,Time UTC\r\n");
}

void appendCsvRow(QByteArray& out, const ExportRow& row) {
    // These buffers hold any normalised date or time, and the views in `fields` point into them.
    QByteArray date;
    QByteArray time;
    const QByteArrayView fields[] = {isoDate(row.netDate, date), row.netControl, row.call, row.name, row.city,
                                     isoUtc(row.loggedUtc, time)};
    // When every field is plain, the whole line is written in one growth.
    if (std::all_of(std::begin(fields), std::end(fields), isPlainCsv)) {
        put(out, {fields[0], ",", fields[1], ",", fields[2], ",", fields[3], ",", fields[4], ",", fields[5],
                  "\r\n"});
        return;
    }
    for (const QByteArrayView field : fields) {
        appendCsvField(out, field);
        out.append(',');
    }
    // Removes the comma written after the last field.
    out.chop(1);
    out.append("\r\n");
}

AdifRecords::AdifRecords(const AdifNet& about) : m_about(about) {
    // The net's COMMENT, FREQ, BAND and MODE fields, with any empty one left out, followed by
    // <EOR>; every record ends with this text.
    appendAdifText(m_end, "COMMENT", about.netName);
    appendAdifText(m_end, "FREQ", about.frequency);
    appendAdifText(m_end, "BAND", about.band);
    appendAdifText(m_end, "MODE", about.mode);
    m_end.append("<EOR>\r\n");
}

void AdifRecords::appendHeader(QByteArray& out) const {
    out.append("Check-ins of the net's history, written by Qtx\r\n");
    appendAdifField(out, "ADIF_VER", "3.1.0");
    appendAdifField(out, "PROGRAMID", "Qtx");
    appendAdifText(out, "PROGRAMVERSION", m_about.programVersion);
    // Written in UTC as "yyyyMMdd HHmmss".
    appendAdifText(out, "CREATED_TIMESTAMP",
                   m_about.created.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")));
    out.append("<EOH>\r\n");
}

void AdifRecords::appendRecord(QByteArray& out, const ExportRow& row) const {
    QByteArray normalTime;
    const QByteArrayView at = isoUtc(row.loggedUtc, normalTime);
    QByteArray normalDate;
    // The date comes from the logged UTC time when there is one, and otherwise from the net's
    // local date. A date that fails to parse is empty and leaves QSO_DATE out.
    const QByteArrayView day = at.isEmpty() ? isoDate(row.netDate, normalDate) : at;
    // "yyyy-mm-ddThh:mm:ssZ" -> "yyyymmdd", "hhmmss".
    char yyyymmdd[8] = {};
    if (day.size() >= 10)
        for (const int i : {0, 1, 2, 3, 5, 6, 8, 9})
            yyyymmdd[i - (i > 4) - (i > 7)] = day[i];
    char hhmmss[6] = {};
    if (!at.isEmpty())
        for (const int i : {11, 12, 14, 15, 17, 18})
            hhmmss[i - 11 - (i > 13) - (i > 16)] = at[i];
    // Declared here so that the views passed to putRecord() stay valid through the call.
    QByteArray call, name, station, city, town, state;
    char letters[2];
    QByteArrayView townShown;
    QByteArrayView stateShown;
    // Equal pointers mean the city was already printable ASCII (an empty city included), so it is
    // split in place without a copy. Otherwise placeOf() splits the decoded text, and each part is
    // converted on its own.
    if (const QByteArrayView ascii = asAscii(row.city, city); ascii.data() == row.city.data()) {
        townShown = asciiPlace(ascii, letters, stateShown);
    } else {
        const Place place = placeOf(QString::fromUtf8(row.city));
        townShown = town = asAscii(place.town);
        stateShown = state = asAscii(place.state);
    }
    putRecord(out,
              {{"<CALL:", asAscii(row.call, call)},
               {"<QSO_DATE:", day.size() >= 10 ? QByteArrayView(yyyymmdd, 8) : QByteArrayView()},
               {"<TIME_ON:", at.isEmpty() ? QByteArrayView() : QByteArrayView(hhmmss, 6)},
               {"<NAME:", asAscii(row.name, name)},
               {"<QTH:", townShown},
               {"<STATE:", stateShown},
               {"<STATION_CALLSIGN:", asAscii(row.netControl, station)}},
              m_end);
}

} // namespace corvalen::history
