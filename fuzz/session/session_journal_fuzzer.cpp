// Plays arbitrary bytes back as a session journal, and checks what a replay promises: a session
// whose lines and stations pair up, a cut copy restoring no more than the whole, and a restored
// session that, journalled afresh, reads back the same.
#include "session/session_journal.h"
#include "stations/station_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QFile>
#include <QTemporaryDir>

using namespace corvalen;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

void checkShape(const session::JournalReplay& r) {
    check(r.session.traffic >= 0);
    check(r.changesRestored >= 0);
    check(r.damaged == !r.damage.isEmpty());
    for (const session::CheckInLine& line : r.session.lines)
        check(line.slot >= 0 && line.slot <= stations::kMaxRecords);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const session::JournalReplay whole = session::SessionJournal::replay(input);
    checkShape(whole);

    const session::JournalReplay cut = session::SessionJournal::replay(QByteArrayView(input).first(size / 2));
    checkShape(cut);
    check(cut.changesRestored <= whole.changesRestored);

    // What a start-up does with a restored session: the running net takes it and journals it anew.
    if (whole.changesRestored > 0) {
        platform::RecordingDiskSync sync;
        session::SessionJournal journal(dir.filePath(QStringLiteral("session.journal")), sync);
        const session::SessionChange restored{
            session::SessionChange::Kind::Replaced, 0, 0, {}, whole.session};
        check(journal.record(restored, whole.session).ok());
        const session::JournalReplay again = session::SessionJournal::replayFile(journal.path());
        check(!again.damaged && again.changesRestored == 1);
        // Text decoded from broken UTF-8 is already repaired, so it survives the trip unchanged.
        check(again.session == whole.session);
        check(journal.remove().ok());
    }
    return 0;
}
