#include "net_record.h"

#include "platform/short_date.h"
#include "stations/station_table.h"

#include <algorithm>
#include <deque>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace corvalen::history {

namespace {

QString withoutTrailing(QString text) {
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

CheckInRecord recordOf(const session::CheckInLine& line) {
    CheckInRecord r;
    r.call = line.call.trimmed();
    r.name = line.name.trimmed();
    r.city = line.city.trimmed();
    if (line.writtenAfterCall) // not the four fields: keep the words as the name, so nothing is lost
        r.name = line.writtenAfterCall->trimmed();
    r.loggedAt = line.loggedAt.isValid() ? line.loggedAt.toUTC() : QDateTime();
    r.slot = line.slot;
    return r;
}

// The six digits a session file's name starts with when the program named it: "yymmdd.txt", or
// "yymmdd-<n>.txt" for an earlier file kept beside a later one. Only two digits of the year: the
// name can confirm a date, never give its century.
std::optional<QString> sixDigitsOfName(const QString& fileName) {
    static const QRegularExpression form(QStringLiteral("^(\\d{6})(-\\d+)?\\.txt$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(fileName);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

// The net's first and last check-in times from its check-ins' times.
void spanOfTimes(NetRecord& net) {
    net.firstCheckIn = {};
    net.lastCheckIn = {};
    for (const CheckInRecord& c : net.checkIns) {
        if (!c.loggedAt.isValid())
            continue;
        if (!net.firstCheckIn.isValid() || c.loggedAt < net.firstCheckIn)
            net.firstCheckIn = c.loggedAt;
        if (!net.lastCheckIn.isValid() || c.loggedAt > net.lastCheckIn)
            net.lastCheckIn = c.loggedAt;
    }
}

} // namespace

void keepKnownTimes(NetRecord& net, const std::vector<CheckInRecord>& kept) {
    QHash<QString, std::deque<QDateTime>> timesOfCall;
    for (const CheckInRecord& c : kept)
        if (c.loggedAt.isValid())
            timesOfCall[c.call].push_back(c.loggedAt);
    if (timesOfCall.isEmpty())
        return;
    for (CheckInRecord& c : net.checkIns) {
        if (c.loggedAt.isValid())
            continue;
        const auto times = timesOfCall.find(c.call);
        if (times == timesOfCall.end() || times->empty())
            continue;
        c.loggedAt = times->front();
        times->pop_front();
    }
    spanOfTimes(net);
}

NetRecord netOfSession(const session::SessionState& session, const session::NetRole& netControl,
                       const session::NetRole& manager, const QDate& today, const QString& position) {
    NetRecord net;
    net.traffic = session.traffic;
    net.position = position;
    bool untimed = false;
    for (const session::CheckInLine& line : session.lines) {
        net.checkIns.push_back(recordOf(line));
        untimed = untimed || !net.checkIns.back().loggedAt.isValid();
    }
    spanOfTimes(net);
    // Lines without a time were read from the net's session file, so logged before any line that
    // has one: the net is of the file's day, whenever lines were added to it.
    net.date = net.firstCheckIn.isValid() && !untimed ? net.firstCheckIn.toLocalTime().date() : today;
    net.netControl = netControl.call.trimmed();
    net.netControlName = netControl.name.trimmed();
    if (net.netControl.isEmpty() && !net.checkIns.empty()) {
        net.netControl = net.checkIns.front().call;
        net.netControlName = net.checkIns.front().name;
    }
    const QString managerCall = manager.call.trimmed();
    net.manager = withoutTrailing(manager.name.trimmed() + QLatin1Char(' ') + managerCall).trimmed();
    return net;
}

NetRecord netOfRunningNet(const session::RunningNet& running, const QDate& today, const QString& position) {
    return netOfSession(running.session(), running.netControl(), running.manager(), today, position);
}

platform::Expected<NetRecord> netOfSessionFile(const QString& fileName, const QByteArray& bytes) {
    static const stations::StationTable noStations; // the history keeps the calls, not the slots
    const session::SessionFileRead read = session::readSessionFile(bytes, noStations);
    if (!read)
        return platform::Expected<NetRecord>::failure(read.error());
    // The date line is the net's own record of its date; the name was only derived from it.
    const std::optional<QDate> date = platform::parseShortDate(read->sessionDate, QDate::currentDate());
    if (!date)
        return platform::Expected<NetRecord>::failure(
            QStringLiteral("THE DATE LINE \"%1\" IS NOT A DATE").arg(read->sessionDate));
    const QString name = QFileInfo(fileName).fileName();
    if (const std::optional<QString> digits = sixDigitsOfName(name);
        digits && *digits != date->toString(QStringLiteral("yyMMdd")))
        return platform::Expected<NetRecord>::failure(
            QStringLiteral("THE FILE NAME %1 DOES NOT AGREE WITH ITS DATE LINE \"%2\"")
                .arg(name, read->sessionDate));
    NetRecord net = netOfSession(read->session, {}, {}, *date);
    return net;
}

Place placeOf(const QString& city) {
    const QString trimmed = city.trimmed();
    const qsizetype blank = trimmed.lastIndexOf(QLatin1Char(' '));
    const QString last = trimmed.mid(blank + 1);
    const bool isState = blank > 0 && last.size() == 2 &&
                         std::all_of(last.begin(), last.end(), [](QChar c) { return c.isLetter(); });
    if (!isState)
        return {trimmed, QString()};
    QString town = trimmed.left(blank).trimmed();
    if (town.endsWith(QLatin1Char(',')))
        town.chop(1);
    return {town, last.toUpper()};
}

} // namespace corvalen::history
