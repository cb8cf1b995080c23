/*
 * Finds the known calls that contain a typed text, without regard to case, and ranks them for a
 * type-ahead list. Each searchable slot's call is tested, ranked, and kept as a pointer into the
 * table; the matches are then sorted, duplicates are dropped, and the first `limit` are copied
 * out.
 */
#include "call_matches.h"

#include "suggestion_search.h"

#include <algorithm>
#include <vector>

namespace corvalen::session {

namespace {

// Enumerator order is ranking order: the sort compares ranks with <, so Prefix comes before
// Suffix, and Suffix before Contains.
enum class Rank { Prefix, Suffix, Contains };

struct Match {
    Rank rank;
    // Points into the table, which must not change while the matches are built.
    const QString* call;
};

} // namespace

QStringList callMatches(const QString& typed, const stations::StationTable& table, int limit) {
    const QString text = typed.trimmed();
    if (text.isEmpty() || limit <= 0)
        return {};

    std::vector<Match> matches;
    for (int n = 1; n <= table.lastSearchableSlot(); ++n) {
        const QString& call = table.slot(n).call;
        const qsizetype at = call.indexOf(text, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue; // a free slot's empty call never holds a text
        Rank rank = Rank::Contains;
        // A match at the very start wins over the suffix test; only a positive digitPosition is
        // tried as the start of a suffix.
        if (at == 0)
            rank = Rank::Prefix;
        else if (const int digit = digitPosition(call);
                 digit > 0 && QStringView(call).sliced(digit).startsWith(text, Qt::CaseInsensitive))
            rank = Rank::Suffix;
        matches.push_back({rank, &call});
    }

    // Sorting by rank, then call, puts equal calls side by side, since a call's rank depends only
    // on its text; unique can then drop every repeat.
    std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        return a.rank != b.rank ? a.rank < b.rank : *a.call < *b.call;
    });
    // A call the file holds twice is offered once.
    matches.erase(std::unique(matches.begin(), matches.end(),
                              [](const Match& a, const Match& b) { return *a.call == *b.call; }),
                  matches.end());

    QStringList out;
    // The limit is applied after duplicates are gone, so up to `limit` distinct calls are offered.
    const std::size_t count = std::min(matches.size(), std::size_t(limit));
    out.reserve(qsizetype(count));
    for (std::size_t i = 0; i < count; ++i)
        out.append(*matches[i].call);
    return out;
}

} // namespace corvalen::session
