#pragma once

#include "update_stage.h"

#include <QDate>

namespace corvalen::online {

// The third stage, when the operator enabled it: a newer picture bundle is downloaded and unpacked
// by the self-extractor installed with this program, confined to the system folder, to picture
// files and the picture date, and never running the bundle's own command.
class PictureUpdateStage final : public UpdateStage {
    Q_OBJECT
public:
    using UpdateStage::UpdateStage;
    QString caption() const override;

protected:
    void runStage() override;
    std::chrono::milliseconds deadline() const override;

private:
    void install(const QByteArray& bundle);
    void installed(const platform::Expected<int>& exitStatus);

    QByteArray m_serverDateFile;
};

// The self-extractor's arguments that unpack `bundle` into `systemFolder` and nowhere else.
QStringList confinedBundleArguments(const QString& systemFolder, const QString& bundle);

} // namespace corvalen::online
