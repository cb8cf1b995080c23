/*
 * Reads, stores and defaults the weekly roster: seven net controls, one per weekday from Sunday,
 * and the alternates, each a name and a call. parseRosterFile reads twelve fixed-size Windows-1252
 * records; storeRoster and storedRoster map the roster to settings keys named by weekday or
 * alternate number; writeDefaultRosterIfMissing fills empty places from defaultRoster when the
 * store has no Sunday name. Blank names and calls are replaced by kVacant and kNoCall.
 */
#include "roster.h"

#include "platform/text_codec.h"
#include "settings/catalogue.h"

namespace corvalen::roster {

namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr int kRecords = 12;

// Returns a field's trimmed text, cut short when the record ends inside it and empty when the
// record ends before it starts, so a short last record still parses.
QString field(QByteArrayView record, int offset, int width) {
    if (record.size() <= offset)
        return {};
    return platform::fromWindows1252(
               record.sliced(offset, std::min<qsizetype>(width, record.size() - offset)))
        .trimmed();
}

// Empty values are replaced by kVacant and kNoCall.
RosterPost postOf(QString name, QString call) {
    return {name.isEmpty() ? kVacant : std::move(name), call.isEmpty() ? kNoCall : std::move(call)};
}

} // namespace

// Blanks and the kNoCall placeholder, in any letter case, both count as no call.
bool hasCall(const QString& call) {
    return !call.trimmed().isEmpty() && call.trimmed().compare(kNoCall, Qt::CaseInsensitive) != 0;
}

QString rosterLine(const RosterPost& post) {
    return post.name + QStringLiteral("  ") + post.call;
}

QString weekdayKey(int sundayFirstIndex) {
    return QLatin1String(kWeekdays.at(static_cast<std::size_t>(sundayFirstIndex)));
}

std::optional<QString> weekdayNamed(const QString& text) {
    for (const char* day : kWeekdays) {
        if (text.compare(QLatin1String(day), Qt::CaseInsensitive) == 0)
            return QLatin1String(day);
    }
    return std::nullopt;
}

std::optional<Roster> parseRosterFile(QByteArrayView bytes) {
    Roster roster;
    bool namesAWeekday = false;
    // Records past the end of the data read as empty and give vacant posts instead of failing.
    // Records 0 to 6 are Sunday to Saturday and the rest are alternates; each holds the day in
    // bytes 0 to 8, the call in 9 to 14 and the name in 15 to 29.
    for (int n = 0; n < kRecords; ++n) {
        const qsizetype offset = qsizetype(n) * kRosterRecordSize;
        const QByteArrayView record =
            offset < bytes.size()
                ? bytes.sliced(offset, std::min<qsizetype>(kRosterRecordSize, bytes.size() - offset))
                : QByteArrayView();
        const QString day = field(record, 0, 9);
        const RosterPost post = postOf(field(record, 15, 15), field(record, 9, 6));
        if (n < 7) {
            // A day field names its weekday or is blank; anything else is not a roster.
            if (!day.isEmpty() && weekdayNamed(day) != weekdayKey(n))
                return std::nullopt;
            namesAWeekday = namesAWeekday || !day.isEmpty();
            roster.netControls[std::size_t(n)] = post;
        } else {
            roster.alternates[std::size_t(n - 7)] = post;
        }
    }
    // A file whose seven day fields are all blank is refused, so at least one must name its own
    // weekday.
    if (!namesAWeekday)
        return std::nullopt;
    return roster;
}

platform::Result storeRoster(platform::SettingsStore& store, const Roster& roster) {
    using namespace settings;
    platform::Result result = platform::Result::success();
    const auto keep = [&](platform::Result r) { result.keepFirstFailure(std::move(r)); };
    for (int d = 0; d < 7; ++d) {
        const RosterPost& post = roster.netControls[std::size_t(d)];
        keep(write(store, kRosterNames, weekdayKey(d), post.name));
        keep(write(store, kRosterCalls, weekdayKey(d), post.call));
    }
    for (int a = 1; a <= kRosterAlternates; ++a) {
        const RosterPost& post = roster.alternates[std::size_t(a - 1)];
        keep(write(store, kRosterNames, alternateRosterKey(a), post.name));
        keep(write(store, kRosterCalls, alternateRosterKey(a), post.call));
    }
    // The old single-alternate section is removed only when it holds a value, after the new keys'
    // writes were attempted.
    if (!read(store, kLegacyAlternate).isEmpty())
        keep(removeSectionOf(store, kLegacyAlternate));
    return result;
}

Roster storedRoster(const platform::SettingsStore& store) {
    using namespace settings;
    Roster roster;
    for (int d = 0; d < 7; ++d)
        roster.netControls[std::size_t(d)] =
            postOf(read(store, kRosterNames, weekdayKey(d)), read(store, kRosterCalls, weekdayKey(d)));
    for (int a = 1; a <= kRosterAlternates; ++a)
        roster.alternates[std::size_t(a - 1)] = postOf(read(store, kRosterNames, alternateRosterKey(a)),
                                                       read(store, kRosterCalls, alternateRosterKey(a)));
    return roster;
}

Roster defaultRoster() {
    // The net controls of the sample distribution, so a new installation's first net finds its
    // net control in the sample station file.
    Roster r;
    r.netControls = {{{QStringLiteral("MARGARET"), QStringLiteral("K7MHL")},
                      {QStringLiteral("DOUG"), QStringLiteral("W7DGR")},
                      {QStringLiteral("LINDA"), QStringLiteral("N7LKT")},
                      {QStringLiteral("HAROLD"), QStringLiteral("KB7HJ")},
                      {kVacant, QString()},
                      {QStringLiteral("ROSA"), QStringLiteral("KG7RQ")},
                      {QStringLiteral("GLENN"), QStringLiteral("AD7GW")}}};
    return r;
}

platform::Result writeDefaultRosterIfMissing(platform::SettingsStore& store) {
    using namespace settings;
    // A stored Sunday name counts as a present roster, and then nothing is written, not even the
    // manager.
    if (!read(store, kRosterNames, weekdayKey(0)).isEmpty())
        return platform::Result::success();
    // Only empty places are filled: a day or a manager someone entered by hand stays.
    const Roster roster = defaultRoster();
    platform::Result result = platform::Result::success();
    for (int d = 0; d < 7; ++d) {
        const RosterPost& post = roster.netControls[std::size_t(d)];
        // Once a write fails, the remaining days and the manager are skipped.
        if (result && read(store, kRosterNames, weekdayKey(d)).isEmpty()) {
            result.keepFirstFailure(write(store, kRosterNames, weekdayKey(d), post.name));
            result.keepFirstFailure(write(store, kRosterCalls, weekdayKey(d), post.call));
        }
    }
    const RosterPost manager = defaultManager();
    if (result && read(store, kNetManagerName).isEmpty()) {
        result.keepFirstFailure(write(store, kNetManagerName, manager.name));
        result.keepFirstFailure(write(store, kNetManagerCall, manager.call));
    }
    return result;
}

// The maintainer is Sunday's default post and the default manager Saturday's, indices 0 and 6 of
// the default roster.
RosterPost maintainer() {
    return defaultRoster().netControls[0];
}

RosterPost defaultManager() {
    return defaultRoster().netControls[6];
}

} // namespace corvalen::roster
