#include "server_date.h"

#include "platform/short_date.h"
#include "platform/text_codec.h"

namespace corvalen::online {

std::optional<QDate> serverDate(const QByteArray& body, const QDate& today) {
    // Notepad's "UTF-8" puts a byte-order mark before the date; the date itself is plain ASCII.
    const QByteArrayView utf8Mark("\xEF\xBB\xBF");
    const QByteArrayView text =
        body.startsWith(utf8Mark) ? QByteArrayView(body).sliced(utf8Mark.size()) : QByteArrayView(body);
    return platform::parseShortDate(platform::fromWindows1252(text).trimmed(), today);
}

} // namespace corvalen::online
