#pragma once

#include "platform/disk_sync.h"
#include "platform/result.h"
#include "session_state.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace corvalen::session {

// A station's last check-in date from before today's net, kept so a take-back after a crash can
// put it back: by then the station file holds today's date.
struct EarlierDate {
    int slot = 0;
    QString call;
    QString date;
    bool operator==(const EarlierDate&) const = default;
};

// What a journal gives back: the session as its last complete change left it.
struct JournalReplay {
    SessionState session;
    int changesRestored = 0; // records applied; the opening snapshot counts as one
    bool damaged = false;    // something after them could not be used
    QString damage;          // what and where, for the status line; "" when not damaged
    // The lists a new net control replaced before they were saved, oldest first (each as it was
    // at its restart).
    std::vector<SessionState> replacedLists;
    // The stations' dates from before the net, as kept (the first kept for a slot and call).
    std::vector<EarlierDate> earlierDates;
};

// The running session kept on the disk after every change, so a crash or a power cut loses no
// check-in. The file is an append-only log:
//
//   "CVSJRNL2"                                    8 bytes, once
//   record: length (u32 LE) | crc32 (u32 LE) | payload of `length` bytes     repeated
//
// The checksum covers the length bytes and the payload. A payload is UTF-8 text, fields split by
// one space. A check-in line is one field: "<slot>,<ms since the epoch UTC or empty>,F,<call>,
// <name>,<birthday>,<status>,<city>" (or "W,<call>,<words after the call as written>" for a line
// read from a session file), its texts percent-encoded, so they hold any character and never a
// space or a comma:
//   "SESSION <traffic>" then per line "\n<line>"   the whole session
//   "IN <line>"  "OUT <n>"  "RESTART [<unsaved lines replaced>]"  "LINE <n> <line>"  "TRAFFIC <count>"
//   "DATE <slot>,<call>,<date>"   a station's date from before the net (changes no line)
// A journal of the first format ("CVSJRNL1", lines as "<slot> <text>") is still read back.
//
// The first record a journal writes is the whole session, put down through a temporary file and
// a rename, so the file always starts complete; every later change is one appended record, synced
// before record() returns. When an append fails (the file vanished, the write fell short) the
// whole session is put down afresh instead, so nothing is ever appended after a stump.
class SessionJournal {
public:
    explicit SessionJournal(QString path, platform::DiskSync& sync = platform::systemDiskSync());

    // Makes `change` durable, with the earlier dates of the stations it gives today's date;
    // `sessionNow` is the session once the change is made (it is what the first record of the
    // file holds, followed by every earlier date kept so far).
    platform::Result record(const SessionChange& change, const SessionState& sessionNow,
                            const std::vector<EarlierDate>& earlier = {});
    // Earlier dates alone (a station given today's date by something else than a check-in here).
    platform::Result recordEarlierDates(const std::vector<EarlierDate>& earlier,
                                        const SessionState& sessionNow);
    // Dates kept by the journal a crash left, to be kept again in this one from its first record.
    void carryEarlierDates(const std::vector<EarlierDate>& earlier) { addEarlier(earlier); }
    const std::vector<EarlierDate>& earlierDates() const { return m_earlier; }

    // The session ended in order (saved, or the net closed): nothing is left to restore.
    platform::Result remove();
    bool exists() const;
    const QString& path() const { return m_path; }

    // Plays a journal back from an empty session, up to the first damage; never fails.
    static JournalReplay replay(QByteArrayView bytes);
    // A missing file restores nothing and is no damage.
    static JournalReplay replayFile(const QString& path);

private:
    platform::Result writeFresh(const SessionState& session);
    platform::Result append(const QByteArray& records);
    // The dates not kept yet, added to those kept.
    std::vector<EarlierDate> addEarlier(const std::vector<EarlierDate>& earlier);

    QString m_path;
    platform::DiskSync& m_sync;
    bool m_started = false;             // the file holds this run's session so far and may be appended to
    std::vector<EarlierDate> m_earlier; // every earlier date this journal keeps
};

} // namespace corvalen::session
