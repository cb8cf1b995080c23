// The program's history part: one built against another version of its interface is refused
// before any of its code runs, with a log line naming the file, the interface id it has and the
// one expected; the files after it are still tried.
#include "history/history_module_loader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvalen::history {
namespace {

const QString kPart = QStringLiteral(CORVALEN_HISTORY_PART);
const QString kStalePart = QStringLiteral(CORVALEN_STALE_HISTORY_PART);

// The warnings logged while it lives.
class WarningLog {
public:
    WarningLog() { s_previous = qInstallMessageHandler(&keep); }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    static QStringList lines;

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg)
            lines.append(QLatin1String(context.category) + QStringLiteral(": ") + text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};
QStringList WarningLog::lines;

class HistoryPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Where the program looks first: beside itself, under the part's own name.
        ASSERT_TRUE(QFile::copy(kStalePart, stale));
        qunsetenv("CORVALEN_STALE_PART_LOADED");
        WarningLog::lines.clear();
    }

    QTemporaryDir folder;
    const QString stale = folder.filePath(QStringLiteral("libcorvalen_history.so"));
};

TEST_F(HistoryPartTest, AStalePartIsRefusedWithALogLineAndNotRun) {
    const WarningLog log;
    HistoryModuleLoader loader({stale});
    const auto module = loader.module();

    ASSERT_FALSE(module.ok());
    EXPECT_TRUE(module.error().contains(stale)) << module.error().toStdString();
    const QString expected = QStringLiteral(CORVALEN_HISTORY_PART_IID);
    const auto refusal =
        std::find_if(WarningLog::lines.begin(), WarningLog::lines.end(),
                     [&](const QString& line) { return line.startsWith(u"qtx.parts: refused"); });
    ASSERT_NE(refusal, WarningLog::lines.end()) << WarningLog::lines.join(u'\n').toStdString();
    for (const QString& named : {stale, QStringLiteral("org.corvalen.Qtx.HistoryModule/0"), expected})
        EXPECT_TRUE(refusal->contains(named)) << refusal->toStdString();
    EXPECT_FALSE(qEnvironmentVariableIsSet("CORVALEN_STALE_PART_LOADED"));
    // Tried once: a second use fails the same way without looking again.
    WarningLog::lines.clear();
    EXPECT_FALSE(loader.module().ok());
    EXPECT_TRUE(WarningLog::lines.isEmpty());
}

TEST_F(HistoryPartTest, TheFilesAfterAStalePartAreTried) {
    HistoryModuleLoader loader({stale, kPart});
    const auto module = loader.module();
    ASSERT_TRUE(module.ok()) << module.error().toStdString();
    EXPECT_NE(*module, nullptr);
    EXPECT_FALSE(qEnvironmentVariableIsSet("CORVALEN_STALE_PART_LOADED"));
}

} // namespace
} // namespace corvalen::history
