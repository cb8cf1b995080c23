// Reads arbitrary bytes as each thing the distribution server sends and checks what the start-up
// relies on: a check never crashes; a build number taken is a dotted number that is itself again;
// a text taken has no NUL and is not over 1 MB; a station file taken is whole records with its end
// marker among the first 1000 and a member count that fits before it; a date taken is a real day;
// an executable taken is of a plausible size and starts with its header.
#include "online/validators.h"
#include "stations/station_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace corvalen;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDate today(2026, 3, 20);

    if (const auto build = online::checkBuildNumber(bytes)) {
        check(!build->isEmpty() && build->at(0).isDigit());
        check(online::checkBuildNumber(build->toLatin1()).ok());
    }
    if (online::checkNetText(bytes)) {
        check(!bytes.contains('\0'));
        check(bytes.size() <= online::kLargestNetText);
    }
    if (const auto file = online::checkStationFile(bytes, today)) {
        check(bytes.size() % stations::kRecordSize == 0);
        check(file->endRecord >= 1 && file->endRecord <= stations::kMaxRecords);
        check(file->memberCount < file->endRecord);
    }
    if (const auto date = online::checkServerDate(bytes, today))
        check(date->isValid());
    for (const auto format : {online::ExecutableFormat::Elf, online::ExecutableFormat::Pe}) {
        if (online::checkExecutable(bytes, format))
            check(bytes.size() >= online::kSmallestProgram && (bytes.startsWith("\x7F"
                                                                                "ELF") ||
                                                               bytes.startsWith("MZ")));
    }
    // The station file's check over the same bytes padded to whole records with an end marker.
    QByteArray padded = bytes.left(stations::kRecordSize * 8);
    padded.resize((padded.size() / stations::kRecordSize) * stations::kRecordSize);
    stations::StationRecord end;
    end.call = stations::endMarkerCall();
    (void)online::checkStationFile(padded + stations::encodeRecord(end), today);
    return 0;
}
