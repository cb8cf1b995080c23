// Reads arbitrary bytes as the distribution server's small replies: a build number weighed against
// ours, and a date file. Checks the rules the start-up relies on: a build is never newer than
// itself, two builds are never each newer than the other, blanks and line ends change nothing, and
// a date that is read is a real day that reads back the same.
#include "online/build_number.h"
#include "online/server_date.h"
#include "platform/short_date.h"
#include "platform/text_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace corvalen;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

void checkBuild(const QString& build) {
    const QString own = QStringLiteral("7.8.4");
    check(!online::isNewerBuild(build, build));
    check(!(online::isNewerBuild(build, own) && online::isNewerBuild(own, build)));
    check(online::isNewerBuild(build + QStringLiteral(" \r\n"), own) == online::isNewerBuild(build, own));
}

void checkDate(const QByteArray& body) {
    const QDate today(2026, 3, 20);
    const auto date = online::serverDate(body, today);
    if (!date)
        return;
    check(date->isValid());
    check(online::serverDate(body + "\r\n", today) == date);
    const QByteArray again = platform::toWindows1252(platform::paddedDate(*date));
    check(online::serverDate(again, today) == date);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkBuild(platform::fromWindows1252(bytes));
    checkDate(bytes);
    return 0;
}
