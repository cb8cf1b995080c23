#pragma once

#include "update_stage.h"

namespace corvalen::online {

// The first stage: a newer build on the server, checked to be a program for this system, is
// backed up against, saved and started; the program must then end at once.
class ProgramUpdateStage final : public UpdateStage {
    Q_OBJECT
public:
    using UpdateStage::UpdateStage;
    // True once the new build's installer was started.
    bool installerStarted() const { return m_installerStarted; }

protected:
    void runStage() override;
    std::chrono::milliseconds deadline() const override;

private:
    void install(const QByteArray& installer);

    bool m_installerStarted = false;
};

} // namespace corvalen::online
