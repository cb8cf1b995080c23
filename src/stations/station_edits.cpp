#include "station_edits.h"

#include "callsign.h"
#include "platform/short_date.h"

#include <QFile>

namespace corvalen::stations {

namespace {

QString normalisedCall(const QString& typed) {
    return trimSpaces(typed.toUpper());
}

// The record as the file will give it back: trimmed first, so a value is cut after its leading
// spaces are gone, then padded and cut to the field widths and read again.
StationRecord asStored(StationRecord r) {
    for (QString* field : {&r.call, &r.name, &r.birthday, &r.status, &r.city, &r.lastCheckIn})
        *field = trimSpaces(*field);
    return decodeRecord(encodeRecord(r));
}

StationRecord recordOf(const QString& call, const StationFields& f, const QString& lastCheckIn) {
    return asStored({call, f.name, f.birthday, f.status, f.city, lastCheckIn});
}

void storeInSlot(StationSlot& slot, const StationRecord& record) {
    static_cast<StationRecord&>(slot) = record;
}

} // namespace

QString StationEditor::pictureOf(const QString& call) const {
    return m_pictureFolder + call + QStringLiteral(".jpg");
}

AddOutcome StationEditor::add(const QString& call, const StationFields& fields, const QDate& today) {
    AddOutcome out;
    out.call = normalisedCall(call);
    if (!validateCall(out.call)) {
        out.kind = AddOutcome::Kind::InvalidCall;
        return out;
    }
    if (!validateNewCall(out.call)) {
        out.kind = AddOutcome::Kind::BlankInCall;
        return out;
    }
    if (const int existing = m_table.find(out.call)) {
        out.kind = AddOutcome::Kind::AlreadyExists;
        out.slot = existing;
        return out;
    }
    const StationRecord record = recordOf(out.call, fields, platform::shortDate(today));

    int free = 0;
    for (int n = 1; n <= m_table.lastSearchableSlot() && free == 0; ++n) {
        if (m_table.slot(n).call.isEmpty())
            free = n;
    }
    if (free == 0)
        return addAtEnd(std::move(out), record);

    if (const platform::Result written = m_file.writeRecord(free, record); !written) {
        out.kind = AddOutcome::Kind::WriteFailed;
        out.error = written.error();
        return out;
    }
    m_databaseChanged = true;
    StationSlot& slot = m_table.slot(free);
    storeInSlot(slot, record);
    // A reused slot may still hold the date of a station purged at this start; taking back the new
    // station's check-in must not bring that date back.
    slot.previousCheckIn = record.lastCheckIn;
    m_table.setMemberCount(m_table.memberCount() + 1);
    out.kind = AddOutcome::Kind::Inserted;
    out.slot = free;
    return out;
}

AddOutcome StationEditor::addAtEnd(AddOutcome out, const StationRecord& record) {
    const int end = m_table.endSlot();
    // The marker has to move up one record, and the file holds no more than kMaxRecords.
    if (end >= kMaxRecords) {
        out.kind = AddOutcome::Kind::DatabaseFull;
        return out;
    }
    if (end == 1 && !QFile::exists(m_file.path())) {
        // A table loaded from no file at all: the file starts here. Record writes never create
        // one, so that a file that vanished later is a failure rather than a fresh empty file.
        QFile created(m_file.path());
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            out.kind = AddOutcome::Kind::WriteFailed;
            out.error = QStringLiteral("cannot create %1: %2").arg(m_file.path(), created.errorString());
            return out;
        }
    }
    // The new marker goes first: until the station is written over the old one, the file still
    // ends where it did. A file without a marker gets one here.
    StationRecord marker;
    marker.call = endMarkerCall();
    platform::Result written = m_file.writeRecord(end + 1, marker);
    if (written)
        written = m_file.writeRecord(end, record);
    if (!written) {
        out.kind = AddOutcome::Kind::WriteFailed;
        out.error = written.error();
        return out;
    }
    m_databaseChanged = true;
    static_cast<StationRecord&>(m_table.slot(end + 1)) = marker;
    StationSlot& slot = m_table.slot(end);
    storeInSlot(slot, record);
    slot.previousCheckIn = record.lastCheckIn;
    m_table.setEndSlot(end + 1);
    m_table.setMemberCount(m_table.memberCount() + 1);
    out.kind = AddOutcome::Kind::Added;
    out.slot = end;
    return out;
}

EditOutcome StationEditor::edit(int slot, const QString& call, const StationFields& fields) {
    EditOutcome out;
    if (slot < 1 || slot > m_table.lastSearchableSlot() || call.isEmpty() || m_table.slot(slot).call != call)
        return out; // deleted or renamed since the panel was opened
    StationSlot& station = m_table.slot(slot);
    const StationRecord record = recordOf(call, fields, station.lastCheckIn);
    if (const platform::Result written = m_file.writeRecord(slot, record); !written) {
        out.kind = EditOutcome::Kind::WriteFailed;
        out.error = written.error();
        return out;
    }
    m_databaseChanged = true;
    storeInSlot(station, record);
    out.kind = EditOutcome::Kind::Updated;
    return out;
}

DeleteOutcome StationEditor::remove(int slot, const QString& call, const StatusRule& isNetControl) {
    DeleteOutcome out;
    if (call.isEmpty())
        return out;
    if (slot == 0)
        out.slot = m_table.find(call);
    else if (slot >= 1 && slot <= m_table.lastSearchableSlot() && m_table.slot(slot).call == call)
        out.slot = slot;
    if (out.slot == 0)
        return out; // no such station, or deleted or renamed since
    StationSlot& station = m_table.slot(out.slot);
    if (isNetControl && isNetControl(station.status)) {
        out.kind = DeleteOutcome::Kind::NetControl;
        return out;
    }
    // A free slot is all spaces, its date included.
    if (const platform::Result written = m_file.writeRecord(out.slot, StationRecord{}); !written) {
        out.kind = DeleteOutcome::Kind::WriteFailed;
        out.error = written.error();
        return out;
    }
    m_databaseChanged = true;
    storeInSlot(station, StationRecord{});
    m_table.setMemberCount(m_table.memberCount() - 1);
    // The picture is a nicety: one left behind is harmless and is replaced if the call returns.
    if (validateCall(call))
        QFile::remove(pictureOf(call));
    out.kind = DeleteOutcome::Kind::Deleted;
    return out;
}

ChangeCallOutcome StationEditor::changeCall(int slot, const QString& oldCall, const QString& newCall) {
    using Kind = ChangeCallOutcome::Kind;
    ChangeCallOutcome out;
    out.newCall = normalisedCall(newCall);
    if (!validateNewCall(out.newCall))
        return out;
    if (m_table.find(out.newCall) != 0) {
        out.kind = Kind::AlreadyExists;
        return out;
    }
    if (slot < 1 || slot > m_table.lastSearchableSlot() || oldCall.isEmpty() ||
        m_table.slot(slot).call != oldCall) {
        out.kind = Kind::NotFound;
        return out;
    }
    StationSlot& station = m_table.slot(slot);
    StationRecord record = station;
    record.call = out.newCall;
    record = asStored(record);
    if (const platform::Result written = m_file.writeRecord(slot, record); !written) {
        out.kind = Kind::WriteFailed;
        out.error = written.error();
        return out;
    }
    m_databaseChanged = true;
    storeInSlot(station, record);
    // The picture follows the call. Like a deleted station's, a picture left under the old name
    // costs nothing but its look-up, so a failed rename is not reported.
    if (validateCall(oldCall) && QFile::exists(pictureOf(oldCall))) {
        QFile::remove(pictureOf(out.newCall));
        QFile::rename(pictureOf(oldCall), pictureOf(out.newCall));
    }
    out.kind = Kind::Changed;
    return out;
}

namespace {

// The value of a part of the birthday; a part that is not all digits counts as 0.
int partValue(const QString& part) {
    if (part.isEmpty())
        return 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return part.toInt();
}

bool inRange(int v, int low, int high) {
    return v >= low && v <= high;
}

} // namespace

bool birthdayAccepted(const QString& text) {
    const qsizetype length = text.size();
    if (length <= 2)
        return true;
    if (length > kBirthdayWidth || !text.contains(QLatin1Char('-')))
        return false;
    const qsizetype dash = text.indexOf(QLatin1Char('-')) + 1; // 1-based, as the rule counts
    if (length == 3)
        return inRange(partValue(text.left(1)), 1, 9) && inRange(partValue(text.right(1)), 1, 31);
    if (length == 4 && dash == 2)
        return inRange(partValue(text.left(1)), 1, 9) && inRange(partValue(text.right(2)), 1, 31);
    if (length == 4)
        return inRange(partValue(text.left(2)), 1, 12) && inRange(partValue(text.right(1)), 1, 9);
    return inRange(partValue(text.left(2)), 1, 12) && inRange(partValue(text.right(2)), 1, 31);
}

} // namespace corvalen::stations
