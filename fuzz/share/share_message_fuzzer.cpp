// Reads arbitrary bytes as a message from the broker: the first line is the topic, the rest the
// payload. What the parser takes must write back to the same message, and merging it must keep
// the list's promise of one line per call.
#include "share/merged_net.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QSet>

using namespace corvalen;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static share::ShareLog log; // grows across inputs, so take-backs meet earlier check-ins
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    const QString topic = QString::fromUtf8(newline < 0 ? QByteArray() : input.left(newline));
    const QByteArray payload = newline < 0 ? input : input.mid(newline + 1);
    const share::ParseContext context{QStringLiteral("MORNING"), QDate(2026, 3, 5)};

    const share::Parsed parsed = share::parseMessage(topic, payload, context);
    if (!parsed.message) {
        check(!parsed.detail.isEmpty());
        return 0;
    }
    const share::ShareMessage& m = *parsed.message;
    check(share::topicOf(m) == topic);
    const share::Parsed again = share::parseMessage(topic, share::encodeMessage(m), context);
    check(again.message && *again.message == m);

    if (log.messages().size() > 500)
        log = share::ShareLog();
    log.add(m);
    const share::MergedNet net = log.merged();
    QSet<QString> calls;
    for (const share::MergedLine& line : net.lines) {
        check(!line.line.call.isEmpty() && !calls.contains(line.line.call));
        calls.insert(line.line.call);
    }
    check(net.traffic >= 0);
    return 0;
}
