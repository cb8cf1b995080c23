#pragma once

#include "net_texts.h"
#include "update_stage.h"

#include <optional>
#include <QDate>
#include <vector>

namespace corvalen::online {

// The second stage: the preamble and the instructions kept current in the per-user data folder.
// The first start takes both and dates them like the server's copies, so later starts fetch a text
// only when the server dates it otherwise (the preamble) or later (the instructions). Every text is
// checked before it is written; a refused one leaves the plain and the formatted copy as they are.
class TextUpdateStage final : public UpdateStage {
    Q_OBJECT
public:
    using UpdateStage::UpdateStage;

protected:
    void runStage() override;
    std::chrono::milliseconds deadline() const override;

private:
    struct Wanted {
        const NetText* text;
        std::optional<QDate> serverDay;
        bool replacesLocal = false; // a local copy is there and is older: its formatted copy goes
        QByteArray body;
    };

    void fetchDates(std::size_t next);
    void decide();
    void fetchTexts(std::size_t next);
    void writeAll();

    bool m_firstStart = false;
    std::optional<QDate> m_serverDays[2];
    std::vector<Wanted> m_wanted;
};

} // namespace corvalen::online
