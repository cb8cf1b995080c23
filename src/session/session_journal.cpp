/*
 * Keeps a crash journal of the running session: an eight-byte heading, then framed records, each
 * carrying its length and a CRC-32 over that length and its payload. A journal is always started
 * with a whole-session snapshot; later changes and earlier check-in dates are appended and synced.
 * When no journal is started or an append fails, the whole file is rewritten through a temporary
 * file and a rename. Replay applies the frames in order to an empty session and collects the
 * dates, stopping at the first cut, damaged or unfitting record while keeping what was restored
 * before it.
 */
#include "session_journal.h"

#include "stations/station_record.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtEndian>
#include <zlib.h>

namespace corvalen::session {

namespace {

using Kind = SessionChange::Kind;

// The current format's heading; replay also accepts kFirstMagic, which has the same length, so one
// slice of the bytes compares against either.
constexpr QByteArrayView kMagic("CVSJRNL2");
// The first format kept each line as its text; a journal left by it is still read back.
constexpr QByteArrayView kFirstMagic("CVSJRNL1");
// Frame header: the payload length, then the CRC-32 of those four length bytes and the payload,
// both little-endian.
constexpr qsizetype kFrameHeader = 8; // length and checksum
// A whole session of 1000 lines, every character percent-encoded, stays far below this; a larger
// length is a damaged length field, not a record to wait for.
constexpr quint32 kMaxPayload = 16u * 1024 * 1024;

// The length bytes are part of the checksum, so a damaged length field fails the check even when
// it points at a plausible payload end.
quint32 checksumOf(QByteArrayView lengthBytes, QByteArrayView payload) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(lengthBytes.data()), uInt(lengthBytes.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(payload.data()), uInt(payload.size()));
    return quint32(crc);
}

QByteArray framed(const QByteArray& payload) {
    QByteArray frame(kFrameHeader, '\0');
    // Example: the 9-byte payload "TRAFFIC 3" gets the length 09 00 00 00 and then its checksum,
    // making a 17-byte frame.
    qToLittleEndian(quint32(payload.size()), frame.data());
    qToLittleEndian(checksumOf(QByteArrayView(frame).first(4), payload), frame.data() + 4);
    return frame + payload;
}

QByteArray textField(const QString& text) {
    // Percent-encoding leaves only letters, digits and - . _ ~ as they are, so an encoded field
    // never holds a comma, a space or a newline: the separators the readers split on.
    return text.toUtf8().toPercentEncoding();
}

// A line as one field: its slot, its time (milliseconds since the epoch, UTC; "" when unknown),
// then "F" and the call and the four fields, or "W" and the call and the words after it as
// written; the parts percent-encoded and split by commas.
QByteArray lineField(const CheckInLine& l) {
    // The time field is written even when empty, so the tag is always the third part and lineFrom
    // can count parts per tag.
    QList<QByteArray> parts{QByteArray::number(l.slot),
                            l.loggedAt.isValid() ? QByteArray::number(l.loggedAt.toMSecsSinceEpoch())
                                                 : QByteArray()};
    if (l.writtenAfterCall)
        parts << "W" << textField(l.call) << textField(*l.writtenAfterCall);
    else
        parts << "F" << textField(l.call) << textField(l.name) << textField(l.birthday) << textField(l.status)
              << textField(l.city);
    return parts.join(',');
}

QByteArray payloadOf(const SessionState& s) {
    // A snapshot is the heading row "SESSION <traffic>", then one row per line in list order; an
    // empty list is the heading row alone.
    QByteArray p = "SESSION " + QByteArray::number(s.traffic);
    for (const CheckInLine& line : s.lines)
        p += '\n' + lineField(line);
    return p;
}

QByteArray payloadOf(const SessionChange& c) {
    switch (c.kind) {
    case Kind::CheckedIn:
        return "IN " + lineField(c.entry);
    case Kind::TakenBack:
        return "OUT " + QByteArray::number(c.line);
    case Kind::Restarted:
        // A positive line is written after the tag; replay treats a restart carrying one as
        // dropping an unsaved list and keeps that list.
        return c.line > 0 ? "RESTART " + QByteArray::number(c.line) : QByteArray("RESTART");
    case Kind::LineChanged:
        return "LINE " + QByteArray::number(c.line) + ' ' + lineField(c.entry);
    case Kind::Traffic:
        return "TRAFFIC " + QByteArray::number(c.traffic);
    case Kind::Replaced:
        return payloadOf(c.state);
    }
    return {};
}

QByteArray datePayload(const EarlierDate& d) {
    // Slot, call and date as three comma-separated fields after "DATE ".
    return "DATE " + QByteArray::number(d.slot) + ',' + textField(d.call) + ',' + textField(d.date);
}

std::optional<EarlierDate> dateFrom(const QByteArray& payload);

// Numbers are written as plain decimal digits; anything else is not one of ours.
std::optional<int> number(const QByteArray& field) {
    // More than ten digits cannot fit an int; ten-digit values above the int range, such as
    // "4294967296", pass the digit check and fail toInt instead.
    if (field.isEmpty() || field.size() > 10)
        return std::nullopt;
    for (const char ch : field)
        if (ch < '0' || ch > '9')
            return std::nullopt;
    bool ok = false;
    const int n = field.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> slotNumber(const QByteArray& field) {
    const auto n = number(field);
    // Slot 0 passes here, for a line without a station; dateFrom refuses it itself.
    return n && *n <= stations::kMaxRecords ? n : std::nullopt;
}

QString text(const QByteArray& field) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field));
}

enum class Format { First, Current };

std::optional<CheckInLine> lineFrom(const QByteArray& field) {
    const QList<QByteArray> p = field.split(',');
    if (p.size() < 3)
        return std::nullopt;
    const auto slot = slotNumber(p[0]);
    if (!slot)
        return std::nullopt;
    CheckInLine l;
    l.slot = *slot;
    // An empty time field leaves loggedAt invalid, as lineField wrote it; a stored millisecond
    // count comes back through fromMSecsSinceEpoch.
    if (!p[1].isEmpty()) {
        bool ok = false;
        const qint64 ms = p[1].toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        l.loggedAt = QDateTime::fromMSecsSinceEpoch(ms);
    }
    // Each tag has a fixed part count, 5 for "W" and 8 for "F"; any other tag or count refuses the
    // line, and with it the whole record.
    if (p[2] == "W" && p.size() == 5) {
        l.call = text(p[3]);
        l.writtenAfterCall = text(p[4]);
    } else if (p[2] == "F" && p.size() == 8) {
        l.call = text(p[3]);
        l.name = text(p[4]);
        l.birthday = text(p[5]);
        l.status = text(p[6]);
        l.city = text(p[7]);
    } else {
        return std::nullopt;
    }
    return l;
}

// The first format's line: "<slot> <text>" in two fields.
std::optional<CheckInLine> firstFormatLine(const QByteArray& slotField, const QByteArray& textField) {
    const auto slot = slotNumber(slotField);
    if (!slot)
        return std::nullopt;
    return lineFromText(text(textField), *slot);
}

std::optional<SessionState> sessionFrom(const QByteArray& payload, Format format) {
    const QList<QByteArray> rows = payload.split('\n');
    // split always yields at least one element, so first() exists even for an empty payload.
    const QList<QByteArray> head = rows.first().split(' ');
    const auto traffic = head.size() == 2 ? number(head[1]) : std::nullopt;
    if (!traffic)
        return std::nullopt;
    SessionState s;
    s.traffic = *traffic;
    // A row that does not parse refuses the whole snapshot, so a replaced session is never applied
    // in part.
    for (qsizetype k = 1; k < rows.size(); ++k) {
        std::optional<CheckInLine> line;
        if (format == Format::Current) {
            line = lineFrom(rows[k]);
        } else if (const QList<QByteArray> f = rows[k].split(' '); f.size() == 2) {
            line = firstFormatLine(f[0], f[1]);
        }
        if (!line)
            return std::nullopt;
        s.lines.push_back(std::move(*line));
    }
    return s;
}

std::optional<SessionChange> changeFrom(const QByteArray& payload, Format format) {
    if (payload.startsWith("SESSION ")) {
        auto s = sessionFrom(payload, format);
        if (!s)
            return std::nullopt;
        SessionChange c{Kind::Replaced, 0, 0, {}, std::move(*s)};
        return c;
    }
    const QList<QByteArray> f = payload.split(' ');
    const QByteArray& tag = f[0];
    SessionChange c;
    // "RESTART" stands alone or with one number; a number that is not plain digits refuses the
    // record.
    if (tag == "RESTART" && f.size() <= 2) {
        c.kind = Kind::Restarted;
        if (f.size() == 2) {
            const auto unsaved = number(f[1]);
            if (!unsaved)
                return std::nullopt;
            c.line = *unsaved;
        }
        return c;
    }
    // IN is kept out of this branch because a current-format check-in also has two parts, "IN
    // <field>", and is read below.
    if (f.size() == 2 && tag != "IN") {
        const auto n = number(f[1]);
        if (!n)
            return std::nullopt;
        if (tag == "OUT") {
            c.kind = Kind::TakenBack;
            c.line = *n;
        } else if (tag == "TRAFFIC") {
            c.kind = Kind::Traffic;
            c.traffic = *n;
        } else {
            return std::nullopt;
        }
        return c;
    }
    std::optional<CheckInLine> entry;
    if (tag == "IN" && format == Format::Current && f.size() == 2) {
        entry = lineFrom(f[1]);
        c.kind = Kind::CheckedIn;
    } else if (tag == "IN" && format == Format::First && f.size() == 3) {
        entry = firstFormatLine(f[1], f[2]);
        c.kind = Kind::CheckedIn;
    } else if (tag == "LINE" && f.size() == 3) {
        const auto line = number(f[1]);
        if (!line)
            return std::nullopt;
        c.kind = Kind::LineChanged;
        c.line = *line;
        // The first format kept no slot with a changed line: the line keeps the slot it had.
        entry = format == Format::Current ? lineFrom(f[2]) : lineFromText(text(f[2]), -1);
    }
    // A tag not matched above, or a part count that does not fit its tag, leaves entry empty and
    // refuses the record.
    if (!entry)
        return std::nullopt;
    c.entry = std::move(*entry);
    return c;
}

std::optional<EarlierDate> dateFrom(const QByteArray& payload) {
    // mid(5) drops "DATE "; exactly three fields are needed, with a slot of at least 1.
    const QList<QByteArray> p = payload.mid(5).split(',');
    const auto slot = p.size() == 3 ? slotNumber(p[0]) : std::nullopt;
    if (!slot || *slot < 1)
        return std::nullopt;
    return EarlierDate{*slot, text(p[1]), text(p[2])};
}

QString damageText(const char* what, int restored) {
    // Example: 1 restored gives "AFTER 1 CHANGE", 3 give "AFTER 3 CHANGES"; the S follows every
    // count but 1.
    return QStringLiteral("THE SESSION JOURNAL %1 AFTER %2 CHANGE%3")
        .arg(QLatin1String(what))
        .arg(restored)
        .arg(restored == 1 ? QString() : QStringLiteral("S"));
}

platform::Result fileFailure(const char* what, const QFile& file) {
    return platform::Result::failure(QLatin1String(what) + QLatin1Char(' ') + file.fileName() +
                                     QStringLiteral(": ") + file.errorString());
}

std::filesystem::path nativePath(const QString& path) {
    // The path goes over as UTF-16, so names outside the local code page reach std::filesystem
    // whole.
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

SessionJournal::SessionJournal(QString path, platform::DiskSync& sync)
    : m_path(std::move(path)), m_sync(sync) {}

platform::Result SessionJournal::record(const SessionChange& change, const SessionState& sessionNow,
                                        const std::vector<EarlierDate>& earlier) {
    // Dates not yet journalled are framed ahead of the change, and both go out in a single append.
    QByteArray records;
    for (const EarlierDate& date : addEarlier(earlier))
        records += framed(datePayload(date));
    records += framed(payloadOf(change));
    if (m_started && append(records).ok())
        return platform::Result::success();
    // No journal yet, or the append failed and may have left a stump: put the session down whole.
    platform::Result written = writeFresh(sessionNow);
    // m_started follows the rewrite: after a failed rewrite the next record tries a rewrite again
    // rather than an append. The rewrite stores sessionNow and every date in m_earlier, which
    // already holds this call's new ones.
    m_started = written.ok();
    return written;
}

platform::Result SessionJournal::recordEarlierDates(const std::vector<EarlierDate>& earlier,
                                                    const SessionState& sessionNow) {
    QByteArray records;
    for (const EarlierDate& date : addEarlier(earlier))
        records += framed(datePayload(date));
    // No new date means success without touching the file, even before the journal has started.
    if (records.isEmpty() || (m_started && append(records).ok()))
        return platform::Result::success();
    platform::Result written = writeFresh(sessionNow);
    m_started = written.ok();
    return written;
}

// A date is new unless one with the same slot and call was already journalled; the first date kept
// for a pair stays, and a later date for that pair is dropped.
std::vector<EarlierDate> SessionJournal::addEarlier(const std::vector<EarlierDate>& earlier) {
    std::vector<EarlierDate> added;
    for (const EarlierDate& date : earlier) {
        const bool known = std::any_of(m_earlier.begin(), m_earlier.end(), [&](const EarlierDate& d) {
            return d.slot == date.slot && d.call == date.call;
        });
        if (!known) {
            m_earlier.push_back(date);
            added.push_back(date);
        }
    }
    return added;
}

platform::Result SessionJournal::writeFresh(const SessionState& session) {
    // The snapshot is written to "<journal>.new" first, so a crash during the write leaves the old
    // journal whole.
    const QString temporary = m_path + QStringLiteral(".new");
    {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fileFailure("cannot write", file);
        // Heading and snapshot go out in one write; replay reads a heading with no record after it
        // as cut short.
        QByteArray bytes = kMagic.toByteArray() + framed(payloadOf(session));
        for (const EarlierDate& date : m_earlier)
            bytes += framed(datePayload(date));
        if (file.write(bytes) != bytes.size() || !file.flush())
            return fileFailure("cannot write", file);
        // The file is closed at the end of this block, before the rename.
        if (platform::Result synced = m_sync.syncData(file); !synced)
            return synced;
    }
    // std::filesystem replaces an existing journal in one step on every system (QFile::rename
    // refuses to).
    std::error_code error;
    std::filesystem::rename(nativePath(temporary), nativePath(m_path), error);
    if (error)
        return platform::Result::failure(
            QStringLiteral("cannot replace %1: %2").arg(m_path, QString::fromLocal8Bit(error.message())));
    // The journal's name in its folder must outlast a power cut as well as its bytes.
    return m_sync.syncFolder(QFileInfo(m_path).absolutePath());
}

platform::Result SessionJournal::append(const QByteArray& bytes) {
    QFile file(m_path);
    // ExistingOnly keeps a removed journal from being recreated without its heading; the failure
    // sends record to a fresh write.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return fileFailure("cannot append to", file);
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fileFailure("cannot append to", file);
    return m_sync.syncData(file);
}

platform::Result SessionJournal::remove() {
    // Clearing m_started and m_earlier makes the next record write a fresh journal with every date
    // again.
    m_started = false;
    m_earlier.clear();
    QFile::remove(m_path + QStringLiteral(".new")); // a stump of a failed first write, if any
    QFile file(m_path);
    if (file.exists() && !file.remove())
        return fileFailure("cannot remove", file);
    return platform::Result::success();
}

bool SessionJournal::exists() const {
    return QFile::exists(m_path);
}

JournalReplay SessionJournal::replay(QByteArrayView bytes) {
    JournalReplay out;
    // Each stop marks the replay damaged, names the number of changes restored so far and returns
    // everything applied before the bad record.
    auto stop = [&](const char* what) {
        out.damaged = true;
        out.damage = damageText(what, out.changesRestored);
        return out;
    };
    // An empty file is an empty replay, not a damaged one.
    if (bytes.isEmpty())
        return out;
    // A file shorter than the heading is cut short when it could be the start of either heading,
    // and otherwise is not a journal.
    if (bytes.size() < kMagic.size())
        return kMagic.startsWith(bytes) || kFirstMagic.startsWith(bytes) ? stop("IS CUT SHORT")
                                                                         : stop("IS NOT A JOURNAL");
    Format format = Format::Current;
    if (bytes.first(kMagic.size()) == kFirstMagic)
        format = Format::First;
    else if (bytes.first(kMagic.size()) != kMagic)
        return stop("IS NOT A JOURNAL");

    qsizetype at = kMagic.size();
    if (at == bytes.size())
        return stop("IS CUT SHORT"); // never written so: the first record goes with the heading
    while (at < bytes.size()) {
        if (bytes.size() - at < kFrameHeader)
            return stop("IS CUT SHORT");
        const quint32 length = qFromLittleEndian<quint32>(bytes.data() + at);
        const quint32 checksum = qFromLittleEndian<quint32>(bytes.data() + at + 4);
        // The length is checked before the bytes it claims, so a garbled length reads as damage
        // rather than as a file cut short.
        if (length > kMaxPayload)
            return stop("HAS A DAMAGED RECORD");
        // The comparison is made in 64 bits, so the remaining byte count against a 32-bit length
        // cannot wrap.
        if (quint64(bytes.size() - at - kFrameHeader) < length)
            return stop("IS CUT SHORT");
        const QByteArrayView payload = bytes.sliced(at + kFrameHeader, qsizetype(length));
        if (checksumOf(bytes.sliced(at, 4), payload) != checksum)
            return stop("HAS A DAMAGED RECORD");
        // Dates are collected apart from the session and are not counted as restored changes; of
        // two dates with the same slot and call, the first is kept.
        if (format == Format::Current && payload.startsWith("DATE ")) {
            const std::optional<EarlierDate> date = dateFrom(payload.toByteArray());
            if (!date)
                return stop("HAS AN UNKNOWN RECORD");
            const bool known =
                std::any_of(out.earlierDates.begin(), out.earlierDates.end(), [&](const EarlierDate& d) {
                    return d.slot == date->slot && d.call == date->call;
                });
            if (!known)
                out.earlierDates.push_back(*date);
            at += kFrameHeader + qsizetype(length);
            continue;
        }
        std::optional<SessionChange> change = changeFrom(payload.toByteArray(), format);
        if (!change)
            return stop("HAS AN UNKNOWN RECORD");
        if (change->kind == Kind::LineChanged && change->entry.slot < 0) {
            const int line = change->line;
            change->entry.slot = line >= 1 && line <= out.session.lineCount()
                                     ? out.session.lines[std::size_t(line - 1)].slot
                                     : 0;
        }
        // A restart carrying a number while the list has lines keeps that list in replacedLists
        // before the change empties it.
        if (change->kind == Kind::Restarted && change->line > 0 && out.session.lineCount() > 0)
            out.replacedLists.push_back(out.session); // dropped unsaved: still to be given back
        // A change applyChange refuses stops the replay, and the changes before it stay applied.
        if (!applyChange(out.session, *change))
            return stop("HAS A CHANGE THAT DOES NOT FIT");
        ++out.changesRestored;
        at += kFrameHeader + qsizetype(length);
    }
    return out;
}

JournalReplay SessionJournal::replayFile(const QString& path) {
    QFile file(path);
    // A missing journal gives an empty, undamaged replay: there is nothing to restore.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        JournalReplay out;
        out.damaged = true;
        out.damage = QStringLiteral("THE SESSION JOURNAL CANNOT BE READ: %1").arg(file.errorString());
        return out;
    }
    return replay(file.readAll());
}

} // namespace corvalen::session
