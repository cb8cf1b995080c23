#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"

#include <array>
#include <optional>
#include <QByteArrayView>
#include <QString>

namespace corvalen::roster {

// One post of the roster. A vacant post reads "VACANT"; a post without a call reads "NONE".
struct RosterPost {
    QString name;
    QString call;

    bool operator==(const RosterPost&) const = default;
};

inline const QString kVacant = QStringLiteral("VACANT");
inline const QString kNoCall = QStringLiteral("NONE");

// True for a real call: neither empty nor the "NONE" of a post without one.
bool hasCall(const QString& call);

// The line of a roster list: the name, two spaces, the call.
QString rosterLine(const RosterPost& post);

// The net's roster: a net control for each weekday, Sunday first, and five alternates.
struct Roster {
    std::array<RosterPost, 7> netControls;
    std::array<RosterPost, 5> alternates;
};

// "Sunday" ... "Saturday" for 0..6; the keys the roster is stored under.
QString weekdayKey(int sundayFirstIndex);

// The weekday named by `text` in any letter case ("wednesday" gives "Wednesday"); nothing for
// anything else ("wed").
std::optional<QString> weekdayNamed(const QString& text);

// The roster file: 30-byte records (day 9, call 6, name 15, space-padded), records 1-7 the net
// controls Sunday to Saturday, 8-12 the alternates. Missing records are vacant posts; records past
// the twelfth are not read. Nothing when the bytes are no roster (an error page, day fields that
// name no weekday).
inline constexpr int kRosterRecordSize = 30;
std::optional<Roster> parseRosterFile(QByteArrayView bytes);

// Stores the roster under the weekday keys and "1" to "5", and drops the obsolete alternates
// section when it still holds its key. Returns the first failure.
platform::Result storeRoster(platform::SettingsStore& store, const Roster& roster);

// The roster as the store holds it now; empty posts read as vacant.
Roster storedRoster(const platform::SettingsStore& store);

// Writes the built-in roster and manager when no net control is stored for Sunday, into the days
// (and the manager) that are empty.
// The roster window's choice of who runs this net.
struct NetControlChoice {
    RosterPost netControl;
    RosterPost manager;
    bool todaysOwnPost = false; // today's line of the net control list was chosen
};

platform::Result writeDefaultRosterIfMissing(platform::SettingsStore& store);

// The built-in roster: Thursday vacant without a call, Saturday's post also the net manager,
// Sunday's also the maintainer of the station database.
Roster defaultRoster();

// The maintainer of the station database: the built-in Sunday post.
RosterPost maintainer();

// The built-in net manager: the built-in Saturday post.
RosterPost defaultManager();

} // namespace corvalen::roster
