#pragma once

#include "station_file.h"
#include "station_table.h"

#include <functional>
#include <QDate>
#include <QString>

namespace corvalen::stations {

// What the operator typed for a station besides its call, as typed (trimmed and cut on save).
struct StationFields {
    QString name;
    QString birthday;
    QString status;
    QString city;
};

struct AddOutcome {
    enum class Kind {
        Inserted,      // into the first free slot
        Added,         // at the end; the end marker moved up one record
        AlreadyExists, // nothing written
        InvalidCall,   // nothing written
        BlankInCall,   // the call passes the callsign test but holds a blank; nothing written
        DatabaseFull,  // no free slot and no room to move the end marker; nothing written
        WriteFailed,   // the table is as it was; `error` says why
    };
    Kind kind = Kind::InvalidCall;
    QString call; // upper-cased and trimmed
    int slot = 0; // the new station's slot (Inserted, Added) or the existing one (AlreadyExists)
    QString error;
};

struct EditOutcome {
    enum class Kind { Updated, NotFound, WriteFailed };
    Kind kind = Kind::NotFound;
    QString error;
};

struct DeleteOutcome {
    enum class Kind {
        Deleted,
        NotFound,   // no station with the call: nothing written
        NetControl, // a weekday's net control is never deleted
        WriteFailed,
    };
    Kind kind = Kind::NotFound;
    int slot = 0;
    QString error;
};

struct ChangeCallOutcome {
    enum class Kind { Changed, InvalidCall, AlreadyExists, NotFound, WriteFailed };
    Kind kind = Kind::InvalidCall;
    QString newCall; // upper-cased and trimmed
    QString error;
};

// Adds, edits, deletes and renames stations: each change reaches the disk before the table
// follows it, so what the program shows is what the next start will read. Every field is stored as
// the file keeps it (trimmed, cut to its width).
class StationEditor {
public:
    StationEditor(StationTable& table, const StationFile& file, QString pictureFolder)
        : m_table(table), m_file(file), m_pictureFolder(std::move(pictureFolder)) {}

    // A new station, dated `today`. The call is looked for among the stations before a free slot
    // is taken, so it is never stored twice.
    AddOutcome add(const QString& call, const StationFields& fields, const QDate& today);

    // New name, birthday, status and city for the station in `slot`, which must still be `call`.
    // The call and the last check-in stay.
    EditOutcome edit(int slot, const QString& call, const StationFields& fields);

    // Whether a station's status makes it a weekday's net control (the check-in list's rule).
    using StatusRule = std::function<bool(const QString& status)>;

    // Clears the station in `slot`, which must still be `call`, to a free slot and deletes its
    // picture; without a slot (0) the first station named `call` is cleared. A station whose status
    // `isNetControl` holds is refused.
    DeleteOutcome remove(int slot, const QString& call, const StatusRule& isNetControl);

    // The station in `slot`, which must still be `oldCall`, takes `newCall`; its picture follows.
    ChangeCallOutcome changeCall(int slot, const QString& oldCall, const QString& newCall);

    // The station file changed in this run (the maintainer's copy is to be uploaded).
    bool databaseChanged() const { return m_databaseChanged; }

private:
    AddOutcome addAtEnd(AddOutcome out, const StationRecord& record);
    QString pictureOf(const QString& call) const;

    StationTable& m_table;
    const StationFile& m_file;
    QString m_pictureFolder;
    bool m_databaseChanged = false;
};

// The birthday box's rule: month-dash-day with one- or two-digit parts (month 1..12, day 1..31,
// not checked against the month's length), or any text of at most two characters.
bool birthdayAccepted(const QString& text);

} // namespace corvalen::stations
