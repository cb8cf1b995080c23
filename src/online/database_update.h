#pragma once

#include "update_stage.h"

#include <optional>
#include <QDate>

namespace corvalen::online {

// The last stage: the server's database date, and a newer station database, checked whole before
// the operator is asked, put in place of the local one after a dated backup of it.
class DatabaseUpdateStage final : public UpdateStage {
    Q_OBJECT
public:
    using UpdateStage::UpdateStage;
    // The server's database date "mm/dd/yy"; "" when none was found.
    const QString& dbDate() const { return m_dbDate; }

protected:
    void runStage() override;
    std::chrono::milliseconds deadline() const override;

private:
    void offer(const QByteArray& database);

    QString m_dbDate;
    std::optional<QDate> m_localDay;
};

inline const QString kDamagedDatabaseText =
    QStringLiteral("THE DATABASE ON THE SERVER IS DAMAGED - NOT INSTALLED");

} // namespace corvalen::online
