// A shared list can grow past what a net holds when the positions log more between them than the
// station table has slots (calls unknown here come in too): the first 1,000 lines stand, the
// operator is told, and the session file written reads back.
#include "session/session_file.h"
#include "shared_net_fixture.h"

#include <QFile>

namespace corvalen::app {
namespace {

TEST_F(SharedNetTest, AListOverWhatANetHoldsShowsItsFirstThousandLinesAndSavesAFileThatReadsBack) {
    Position& a = position("A");
    Position& b = position("B");
    QStringList notices;
    QObject::connect(a.shared.get(), &SharedNet::notice, [&](const QString& text) { notices << text; });
    ASSERT_TRUE(waitUntil([&] { return a.shared->client().status().positions == 2; }));
    for (int i = 0; i < session::kMaxSessionFileLines + 5; ++i) {
        share::ShareChange c;
        c.line.call = QStringLiteral("K%1X").arg(i);
        c.line.name = QStringLiteral("VISITOR");
        b.shared->client().publish(c, QDateTime(kDay, QTime(7, 0)).toMSecsSinceEpoch() + i);
    }
    ASSERT_TRUE(waitUntil([&] { return a.shared->client().log().messages().size() == 1005u; }));
    ASSERT_TRUE(waitUntil([&] { return a.ws.net().lineCount() == session::kMaxSessionFileLines; }));
    ASSERT_EQ(notices.size(), 1);
    // Said once, when the list first outgrew the net (the count is the lines merged by then).
    EXPECT_TRUE(notices.front().contains(QStringLiteral("SHARED LIST FULL: ")) &&
                notices.front().endsWith(QStringLiteral(" LINES, THE FIRST 1000 SHOWN")))
        << notices.front().toStdString();

    const QString file = a.home->folders.programFolder + QStringLiteral("full.txt");
    ASSERT_TRUE(session::saveSessionFile(file, a.ws.net().session(), kDay).ok());
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const session::SessionFileRead read = session::readSessionFile(saved.readAll(), a.ws.table());
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(int(read->session.lines.size()), session::kMaxSessionFileLines);

    // One line more than a net holds is never written.
    session::SessionState over = a.ws.net().session();
    over.lines.push_back(over.lines.back());
    EXPECT_FALSE(session::saveSessionFile(file + QStringLiteral(".over"), over, kDay).ok());
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".over")));
}

} // namespace
} // namespace corvalen::app
