#include "database_update.h"

#include "database_backups.h"
#include "platform/event_log.h"
#include "roster/roster.h"
#include "settings/catalogue.h"
#include "stage_files.h"
#include "validators.h"

namespace corvalen::online {

namespace {

const QString kDateFilePath = QStringLiteral("updates/dBupdate.txt");
const QString kDatabasePath = QStringLiteral("updates/qtx.dat");
const QString kDatabaseUpdateTitle = QStringLiteral("DATABASE UPDATE");

QString comparedForm(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yy"));
}

bool userIsMaintainer(const platform::SettingsStore& settings) {
    return settings::read(settings, settings::kUserName) == roster::maintainer().name;
}

// Whether the operator is offered the server's database; `localDate` is nothing without a local
// file, which is then offered so the program gets one at all.
bool offered(const platform::SettingsStore& settings, const std::optional<QDate>& localDate,
             const QDate& serverDate) {
    if (!localDate)
        return true;
    const qint64 days = localDate->daysTo(serverDate);
    if (days < 0)
        return false;
    // The maintainer uploaded today's copy himself.
    if (days == 0)
        return !userIsMaintainer(settings);
    return true;
}

platform::Message tell(const QString& text) {
    return {kDatabaseUpdateTitle, text, platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None};
}

} // namespace

std::chrono::milliseconds DatabaseUpdateStage::deadline() const {
    return m_services.budgets.smallFile.deadline + m_services.budgets.database.deadline;
}

void DatabaseUpdateStage::runStage() {
    // Without the server's date the stage has nothing to compare, and the caption says so.
    fetchServerDate(kDateFilePath, QStringLiteral("database"), [this](QDate serverDay, const QByteArray&) {
        m_dbDate = comparedForm(serverDay);
        m_localDay = fileDate(m_services.folders.stationFile());
        if (!offered(m_services.settings, m_localDay, serverDay)) {
            finish(platform::Result::success());
            return;
        }
        // Checked whole before the operator is asked: a damaged file is never offered.
        fetch(
            kDatabasePath, m_services.budgets.database,
            [this](const QByteArray& file) {
                return checkStationFile(file, m_services.clock.today()).result();
            },
            [this](platform::Expected<QByteArray> database) {
                if (database) {
                    offer(*database);
                    return;
                }
                if (m_fetcher.serverGone()) {
                    qCWarning(lcOnline).noquote() << "no database update:" << database.error();
                } else {
                    refuse(kDamagedDatabaseText, database.error());
                    (void)ask(tell(kDamagedDatabaseText));
                }
                finish(database.result());
            });
    });
}

void DatabaseUpdateStage::offer(const QByteArray& database) {
    const platform::Answer answer =
        ask({kDatabaseUpdateTitle,
             QStringLiteral("THE PROGRAM HAS DETERMINED THAT YOUR DATABASE IS  \r\nOUTDATED. "
                            "WOULD YOU LIKE THE PROGRAM TO UPDATE YOUR DATABASE?"),
             platform::Buttons::YesNo, platform::Answer::No, platform::Icon::Exclamation});
    if (answer != platform::Answer::Yes) {
        finish(platform::Result::success());
        return;
    }
    const platform::Result replaced =
        replaceStationFile(m_services.folders, database, m_services.clock.now());
    if (replaced) {
        (void)ask(tell(QStringLiteral("THE DATABASE UPDATED SUCCESSFULY")));
        finish(replaced);
        return;
    }
    // The net's words for this stay as they are; the reason goes to the log. The old database is
    // whole: the replace is atomic.
    qCWarning(lcOnline).noquote() << "database not replaced:" << replaced.error();
    (void)ask(tell(QStringLiteral("THE DATABASE UPDATE WAS UNSUCCESSFUL NOTIFY OREN K0OXN")));
    m_dbDate = m_localDay ? comparedForm(*m_localDay) : QString();
    finish(replaced);
}

} // namespace corvalen::online

#include "moc_database_update.cpp"
