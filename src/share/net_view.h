#pragma once

#include "merged_net.h"
#include "platform/expected.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace corvalen::share {

// One line of the net as the positions show it.
struct NetViewLine {
    QString call;
    QString name;
    QString birthday;
    QString status;
    QString city;
    qint64 timeMs = 0; // when it was logged (0: not known)
    QString position;  // the position that logged it ("" when not known)
    bool operator==(const NetViewLine&) const = default;
};

struct NetViewPosition {
    QString name;
    bool online = false;
    bool operator==(const NetViewPosition&) const = default;
};

// The running net as a page shows it to everyone: what the positions' window shows, in the order
// it shows it. The positions keep one retained copy of it per net and day on the broker; the page
// only draws it.
struct NetView {
    QString net;
    QDate date;
    QString netControlCall;
    QString netControlName;
    QString managerCall;
    QString managerName;
    std::vector<NetViewLine> lines;
    int traffic = 0;
    std::vector<NetViewPosition> positions; // sorted by name
    qint64 updatedMs = 0;                   // the last change, by the clock of the position that sent it
    bool ended = false;                     // "73": the net is over
    bool operator==(const NetView&) const = default;
};

// corvalen/<net>/@view/<yyyy-MM-dd>: beside the positions' own topics, under a level no position
// has ("@" is in no position's name), so a broker's access list can give it to readers alone.
QString netViewTopic(const QString& net, QDate day);
// Beside it, "1" once a position ended the net ("73"): only the position that ended it knows, and
// the others' views (which say nothing of it) must not take it back.
QString netEndedTopic(const QString& net, QDate day);
// The view as JSON (UTF-8, compact, keys sorted; see docs/sharing.md), without its heading, which
// travels on its own (below): every position sends the same view of the same changes.
QByteArray encodeNetView(const NetView& view);

// Beside the view, who heads the net (net control and manager), as the window of the position
// that started the list shows it: each position's heading is its own (its roster), so one
// position alone sends it, the one headingPosition() names.
QString netHeadingTopic(const QString& net, QDate day);
QByteArray encodeNetHeading(const NetView& view, const QString& position);
// The position that made the day's latest restart of the list (a new net control), else the one
// that made its first change; "" when there is no change. Every position works out the same one
// from the same changes.
QString headingPosition(const ShareMessages& messages);

// The port a broker serves the page on where no address for it is set (docs/sharing.md).
inline constexpr int kNetPagePort = 8080;
// The page's address for `net`: `pageUrl` (where the broker serves the page: http or https, no
// query or fragment), else http://<brokerHost>:8080/, followed by "?net=<net>". An address that is
// no such URL is the error.
platform::Expected<QString> netPageAddress(const QString& pageUrl, const QString& brokerHost,
                                           const QString& net);

} // namespace corvalen::share
