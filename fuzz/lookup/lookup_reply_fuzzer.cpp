// Reads arbitrary bytes as a reply of either callsign service, and checks what may reach the
// member panel: one line of text the station file can hold, a name of one word in capitals.
#include "lookup/lookup_replies.h"
#include "platform/text_codec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace corvalen::lookup;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

void checkStorable(const std::optional<QString>& text) {
    if (!text)
        return;
    check(corvalen::platform::fromWindows1252(corvalen::platform::toWindows1252(*text)) == *text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const Service service : {Service::Qrz, Service::HamQth}) {
        const LoginReply login = parseLoginReply(service, bytes);
        if (login.key)
            check(!login.key->contains(QLatin1String("</")));
        const LookupReply reply = parseLookupReply(service, bytes);
        check(!reply.sessionLost || reply.error);
        const PanelFill fill = panelFill(reply);
        checkStorable(fill.call);
        checkStorable(fill.name);
        checkStorable(fill.city);
        if (fill.name) {
            check(!fill.name->isEmpty() && !fill.name->contains(QLatin1Char(' ')));
            check(*fill.name == fill.name->toUpper());
        }
    }
    return 0;
}
