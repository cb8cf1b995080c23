/*
 * Converts between a StationRecord and its fixed-width bytes. kFields gives each of the six fields
 * an offset and a width. encodeRecord writes each value through the Windows-1252 codec into a
 * buffer already filled with spaces. decodeRecord cuts the same slices back out and strips their
 * spaces before converting.
 */
#include "station_record.h"

#include "platform/text_codec.h"

#include <array>

namespace corvalen::stations {

namespace {

struct Field {
    int offset;
    int width;
};

// Each offset is the previous offset plus its width (0+6=6, 6+15=21, … 37+25=62), so the fields
// touch with no gaps. The order must match the values array in encodeRecord and the brace order in
// decodeRecord.
constexpr std::array<Field, 6> kFields = {{{0, kCallWidth},
                                           {6, kNameWidth},
                                           {21, kBirthdayWidth},
                                           {26, kStatusWidth},
                                           {37, kCityWidth},
                                           {62, kLastCheckInWidth}}};

// Only the end of the last field is checked, so a width changed without moving the later offsets
// still compiles if it leaves that end at 72.
static_assert(62 + kLastCheckInWidth == kRecordSize);

} // namespace

QString endMarkerCall() {
    return QStringLiteral("**EOF*");
}

bool StationRecord::isBlank() const {
    return call.isEmpty() && name.isEmpty() && birthday.isEmpty() && status.isEmpty() && city.isEmpty() &&
           lastCheckIn.isEmpty();
}

// An all-space or empty text yields an empty string: the first loop runs begin up to end, and the
// second loop does not run.
QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QByteArray encodeRecord(const StationRecord& record) {
    const std::array<const QString*, 6> values = {&record.call,   &record.name, &record.birthday,
                                                  &record.status, &record.city, &record.lastCheckIn};
    QByteArray out(kRecordSize, ' ');
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        // A value longer than its width is cut. A shorter one leaves the spaces from the buffer's
        // initial fill after it.
        const QByteArray bytes = platform::toWindows1252(*values[i]).left(kFields[i].width);
        // The replaced length equals the inserted length, so the buffer stays kRecordSize bytes.
        out.replace(kFields[i].offset, bytes.size(), bytes);
    }
    return out;
}

StationRecord decodeRecord(QByteArrayView bytes) {
    // Spaces are trimmed from the bytes before they are converted: one string per field.
    auto field = [&](std::size_t i) {
        // The input must be at least kRecordSize bytes for every slice to fall inside it.
        QByteArrayView f = bytes.sliced(kFields[i].offset, kFields[i].width);
        while (!f.isEmpty() && f.front() == ' ')
            f = f.sliced(1);
        while (!f.isEmpty() && f.back() == ' ')
            f.chop(1);
        return platform::fromWindows1252(f);
    };
    return {field(0), field(1), field(2), field(3), field(4), field(5)};
}

} // namespace corvalen::stations
