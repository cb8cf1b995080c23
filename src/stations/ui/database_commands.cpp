/*
 * Runs the station database listing commands. Each command asks a yes/no/cancel sort question
 * first. Cancel ends the command, and Yes selects the sorted listing. Display fills one
 * SortWindow, made on first use and reused after that. Print and PDF export share heading() and
 * listing(), so paper and file get the same pages. The listing closure reads the table through
 * this when the job runs, not when the command starts.
 */
#include "stations/ui/database_commands.h"

#include "platform/printer_commands.h"
#include "stations/ui/sort_window.h"

#include <QFileInfo>

namespace corvalen::stations {

namespace {

platform::Message sortQuestion(const QString& title, const QString& text, platform::Icon icon) {
    platform::Message m;
    m.title = title;
    m.text = text;
    m.buttons = platform::Buttons::YesNoCancel;
    // Taking the default answer cancels, so the command does nothing.
    m.defaultAnswer = platform::Answer::Cancel;
    m.icon = icon;
    return m;
}

// Print and export ask the same question and differ only in the title.
platform::Message printSortedQuestion(const QString& title) {
    return sortQuestion(title, QStringLiteral("PRINT SORTED?"), platform::Icon::Information);
}

} // namespace

DatabaseCommands::DatabaseCommands(platform::Prompts& prompts, platform::Printers& printers,
                                   const platform::Folders& folders, const platform::Clock& clock,
                                   const StationTable& table, QWidget* parent)
    : m_prompts(prompts), m_printers(printers), m_folders(folders), m_clock(clock), m_table(table),
      m_parent(parent) {}

void DatabaseCommands::displayDatabase() {
    const platform::Answer answer = m_prompts.ask(
        sortQuestion(QStringLiteral("Display Database"), QStringLiteral("Do you want to Sort the Database?"),
                     platform::Icon::Question));
    if (answer == platform::Answer::Cancel)
        return;
    // m_window is a QPointer, so it becomes null if the window is destroyed, and a new one is made
    // here.
    if (!m_window)
        m_window = new SortWindow(m_parent);
    m_window->showListing(databaseDisplay(m_table, answer == platform::Answer::Yes));
}

void DatabaseCommands::printDatabase() {
    // Returns before any question is asked, so with no printer the command shows nothing.
    if (m_printers.count() == 0)
        return;
    const platform::Answer answer = m_prompts.ask(printSortedQuestion(QStringLiteral("Print Database")));
    if (answer == platform::Answer::Cancel)
        return;
    platform::printOnPrinter(m_printers, m_prompts, heading(), m_printers.font(),
                             listing(answer == platform::Answer::Yes));
}

QString DatabaseCommands::exportDatabasePdf() {
    const platform::Answer answer = m_prompts.ask(printSortedQuestion(QStringLiteral("Export to PDF")));
    if (answer == platform::Answer::Cancel)
        return {};
    // The name has a two-digit year, month and day, so every export on the same day is offered the
    // same file name.
    const QString name = QStringLiteral("Database ") + m_clock.today().toString(QStringLiteral("yyMMdd")) +
                         QStringLiteral(".pdf");
    return platform::exportPdf(m_printers, m_prompts, {m_folders.sessionsFolder, name}, heading(),
                               m_printers.font(), listing(answer == platform::Answer::Yes));
}

platform::PrintHeading DatabaseCommands::heading() const {
    return {QStringLiteral("STATION DATABASE"), m_clock.today()};
}

platform::PrintContent DatabaseCommands::listing(bool sorted) const {
    // The closure captures this, so this object must still exist when the job calls it.
    return [this, sorted](platform::PrintJob& job) {
        job.newLine();
        job.newLine();
        // The callback checks, for each call at print time, whether that station's picture file
        // exists under the folders' picture path.
        printDatabaseListing(job, m_table, sorted, [this](const QString& call) {
            return QFileInfo::exists(m_folders.pictureOf(call));
        });
    };
}

} // namespace corvalen::stations
