#pragma once

#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace corvalen::report {

// frmReportEditor: the three totals corrected by hand. SAVE CHANGES is offered once a box
// changed; EXIT drops what was not saved.
class ReportEditor : public QDialog {
    Q_OBJECT
public:
    ReportEditor(platform::SettingsStore& settings, platform::Prompts& prompts, QWidget* parent = nullptr);

    // Stores the three boxes when each holds a whole number from 0 to 999,999; otherwise says which
    // does not and stores nothing. Returns whether they were stored.
    bool saveChanges();

private:
    platform::SettingsStore& m_settings;
    platform::Prompts& m_prompts;
    QLineEdit* m_sessions = nullptr; // txtSessions
    QLineEdit* m_checkIns = nullptr; // txtCheckins
    QLineEdit* m_traffic = nullptr;  // txtTraffic
    QPushButton* m_save = nullptr;   // CmdSave
};

} // namespace corvalen::report
