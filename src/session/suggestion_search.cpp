/*
 * Finds known calls that resemble an unknown one by comparing only the letters after the area
 * digit. digitPosition locates that digit in both calls, suffixMatches applies a rule chosen by
 * the two suffix lengths, and suggestionSearch walks the table in slot order, then drops every
 * later slot of a call already matched.
 */
#include "suggestion_search.h"

#include "stations/station_record.h"

#include <algorithm>
#include <vector>

namespace corvalen::session {

int digitPosition(const QString& call) {
    int position = 0;
    for (char k = '0'; k <= '9'; ++k) {
        // A digit at the third place is tested after the second within each pass, so "N12" gives
        // 3.
        if (call.size() >= 2 && call[1] == QLatin1Char(k))
            position = 2;
        if (call.size() >= 3 && call[2] == QLatin1Char(k))
            position = 3;
    }
    return position;
}

namespace {

// Does the table suffix d look like the unknown suffix u, by the rule of their two lengths?
bool suffixMatches(QStringView u, QStringView d) {
    const qsizetype su = u.size();
    const qsizetype sd = d.size();
    if (su == 3 && sd == 3) {
        const QChar a = u[0], b = u[1], c = u[2];
        // With "ABC" unknown, "ABX", "XBC", "AXC", "AXB" and "CAB" all match.
        return d == u || d.first(2) == u.first(2) || d.last(2) == u.last(2) || (d[0] == a && d[2] == c) ||
               (d[0] == a && d[2] == b) || (d.contains(a) && d.contains(b) && d.contains(c));
    }
    if (su == 2 && sd == 3)
        return d.first(2) == u || d.last(2) == u;
    if (su == 2 && sd == 2)
        return d == u || d.contains(u[0]) || d.contains(u[1]);
    if (su == 1 && sd == 2)
        return d.startsWith(u) || d.endsWith(u);
    if (su == 1 && sd == 1)
        return true;
    // Any other pair of lengths never matches.
    return false;
}

} // namespace

QStringList suggestionSearch(const QString& unknown, const stations::StationTable& table) {
    QStringList found;
    const int pu = digitPosition(unknown);
    // An unknown call with no digit at its second or third place gets no suggestions.
    if (pu == 0)
        return found;
    const QStringView uSuffix = QStringView(unknown).sliced(pu);

    std::vector<int> matches;
    const int last = std::min(table.endSlot(), stations::kMaxRecords);
    for (int n = 1; n <= last; ++n) {
        const QString& d = table.slot(n).call;
        if (d == stations::endMarkerCall())
            break;
        const int pd = digitPosition(d);
        if (pd == 0)
            continue;
        const QStringView dSuffix = QStringView(d).sliced(pd);
        // A table suffix shorter than the unknown one is skipped before any rule is tried.
        if (dSuffix.size() >= uSuffix.size() && suffixMatches(uSuffix, dSuffix))
            matches.push_back(n);
    }

    // A call the table holds twice is suggested once, at its first slot.
    std::vector<int> byCall = matches;
    // The stable sort keeps slot order among equal calls, so the first slot of a repeated call
    // comes first and only the later ones are marked.
    std::stable_sort(byCall.begin(), byCall.end(),
                     [&](int a, int b) { return table.slot(a).call < table.slot(b).call; });
    // Indexed by slot number, 1 to last.
    std::vector<bool> repeated(std::size_t(last) + 1, false);
    for (std::size_t i = 1; i < byCall.size(); ++i) {
        if (table.slot(byCall[i]).call == table.slot(byCall[i - 1]).call)
            repeated[std::size_t(byCall[i])] = true;
    }
    found.reserve(qsizetype(matches.size()));
    for (int n : matches) {
        if (!repeated[std::size_t(n)])
            found.append(table.slot(n).call);
    }
    return found;
}

} // namespace corvalen::session
