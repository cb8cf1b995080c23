#pragma once

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/printer_commands.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "report/radiogram.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalen::report {

struct ReportWindowServices {
    platform::SettingsStore& settings;
    platform::Prompts& prompts;
    platform::Printers& printers;
    const platform::Folders& folders;
    const platform::Clock& clock;
};

// FrmReport: the month's totals, and the radiogram that reports them to the net manager. Reads
// the store when it opens; not refreshed while open. The message number box offers the number
// after the last one printed or written to a PDF.
class ReportWindow : public QDialog {
    Q_OBJECT
public:
    ReportWindow(ReportWindowServices services, const ReportPeople& people, QWidget* parent = nullptr);

    const Radiogram& radiogram() const { return m_message; }

    void printReport();  // PRINT REPORT
    QString exportPdf(); // EXPORT TO PDF; the file written, "" when none was
    void resetReport();  // RESET REPORT

private:
    void build();
    void showTotals(const ReportTotals& totals);
    platform::PrintContent content(const QString& number) const;
    void numberUsed(const QString& number);

    ReportWindowServices m_s;
    Radiogram m_message;
    QLineEdit* m_number = nullptr;     // TxtNum
    QLabel* m_sessions = nullptr;      // lblSC
    QLabel* m_checkIns = nullptr;      // lblTchkin
    QLabel* m_traffic = nullptr;       // lblTC
    std::array<QLabel*, 19> m_words{}; // lblWord1 ... lblWord19
    QPushButton* m_print = nullptr;    // cmdPrint
    QPushButton* m_reset = nullptr;    // cmdReset
};

} // namespace corvalen::report
