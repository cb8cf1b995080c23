// Every menu of the main window and its commands, registered in one place.
#include "appearance/ui/appearance_appliers.h"
#include "appearance/ui/format_menu.h"
#include "lookup/ui/qrz_login_window.h"
#include "main_window.h"
#include "online/ui/restore_backup_dialog.h"
#include "panels/main_panels.h"
#include "panels/panel_surface.h"
#include "platform/event_log.h"
#include "platform/text_codec.h"
#include "preamble/ui/info_panel.h"
#include "preamble/ui/preamble_menu.h"
#include "program_values.h"
#include "reminders/ui/info_windows.h"
#include "report/ui/report_editor.h"
#include "session/session_printout.h"
#include "session/ui/status_presenter.h"
#include "stations/ui/database_commands.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace corvalen::app {

namespace {

// The & in a caption marks the Alt mnemonic letter. The object name lets the action be found with
// findChild.
QAction* addNamedAction(QMenu* menu, const char* caption, const char* objectName) {
    QAction* a = menu->addAction(QLatin1String(caption));
    a->setObjectName(QLatin1String(objectName));
    return a;
}

} // namespace

void MainWindow::buildMenus() {
    // The bar shows menus in the order of these calls: File, Edit, Format, Reports, one bare
    // command, Options, Help.
    const auto menu = [this](const char* caption, const char* objectName) {
        QMenu* m = menuBar()->addMenu(QLatin1String(caption));
        m->setObjectName(QLatin1String(objectName));
        return m;
    };
    m_menus.file = menu("&File", "mnuFile");
    m_menus.edit = menu("&Edit", "mnuEdit");
    m_menus.format = menu("For&mat", "mnuFormat"); // filled once the status line exists; Alt+O is Options
    m_menus.reports = menu("&Reports", "mnuReports");
    // This command sits directly on the menu bar rather than in a menu, and triggering it opens
    // the roster window.
    QAction* roster = menuBar()->addAction(QStringLiteral("Change &Net Ctl/Mgr"));
    roster->setObjectName(QStringLiteral("mnuChgCtl"));
    connect(roster, &QAction::triggered, this, [this] { openRosterWindow(true); });
    m_menus.options = menu("&Options", "mnuOptions");
    m_menus.help = menu("&Help", "mnuHelp");

    // The File menu is filled now. Format stays empty until buildFormatMenu runs.
    buildFileMenu();

    // These four Edit actions are only collected into m_entryMenus. No handler is connected to
    // them here.
    m_entryMenus.editMenu = m_menus.edit;
    m_entryMenus.add = addNamedAction(m_menus.edit, "&Add", "mnuEditAdd");
    m_entryMenus.edit = addNamedAction(m_menus.edit, "&Edit", "mnuEditEdit");
    m_entryMenus.remove = addNamedAction(m_menus.edit, "&Delete", "mnuEditDelete");
    m_menus.edit->addSeparator();
    m_entryMenus.changeCall = addNamedAction(m_menus.edit, "Change &CallSign", "mnuChgCall");

    connect(addNamedAction(m_menus.reports, "&Monthly Report", "mnuReportsMonthly"), &QAction::triggered,
            this, &MainWindow::showMonthlyReport);
    connect(addNamedAction(m_menus.reports, "&History", "mnuReportsHistory"), &QAction::triggered, this,
            &MainWindow::openHistoryWindow);
    connect(addNamedAction(m_menus.reports, "&Report Editor", "mnuReportEditor"), &QAction::triggered, this,
            [this] {
                report::ReportEditor e(m_s.settings, m_s.prompts, this);
                e.exec();
            });

    // The option entries come first, so the separator and the login command always end the Options
    // menu.
    buildOptionsMenu();
    m_menus.options->addSeparator();
    connect(addNamedAction(m_menus.options, "Change &QRZ Login", "mnuOptionsChangeQRZLogin"),
            &QAction::triggered, this, &MainWindow::changeLookupLogin);

    connect(addNamedAction(m_menus.help, "A&bout", "mnuAbout"), &QAction::triggered, this, [this] {
        // Made on the heap and not modal. WA_DeleteOnClose frees it when closed, and each click
        // opens a new window.
        auto* window = new reminders::AboutWindow(QLatin1String(kProgramVersion), m_s.screenPx, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
    // The log of what went wrong where nobody saw it, for the operator to read or send.
    connect(addNamedAction(m_menus.help, "Show &Log", "mnuHelpShowLog"), &QAction::triggered, this, [this] {
        const QString log = platform::eventLogFile(m_s.folders.dataFolder);
        // A missing log file gets its own status message instead of a failure from the shell.
        if (!QFile::exists(log)) {
            m_status->say(platform::kCrLf + QStringLiteral("THE LOG IS EMPTY"));
            return;
        }
        // The if-initialiser keeps the result scoped to the check. On failure the shell's error
        // text follows the prefix on the status line.
        if (const platform::Result opened = m_s.shell.openAddress(QUrl::fromLocalFile(log)); !opened)
            m_status->say(platform::kCrLf + QStringLiteral("LOG NOT OPENED: ") + opened.error());
    });
    connect(addNamedAction(m_menus.help, "In &Memorial", "mnuMemorial"), &QAction::triggered, this, [this] {
        auto* window = new reminders::MemorialWindow(m_s.folders.systemFolder, m_s.screenPx, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}

void MainWindow::buildFileMenu() {
    QMenu* file = m_menus.file;
    connect(addNamedAction(file, "&Open", "mnuFileOpen"), &QAction::triggered, this,
            &MainWindow::openSession);
    connect(addNamedAction(file, "&Save", "mnuFileSave"), &QAction::triggered, this,
            [this] { saveSession(false); });
    connect(addNamedAction(file, "Save &As", "mnuFileSaveAs"), &QAction::triggered, this,
            [this] { saveSession(true); });
    connect(addNamedAction(file, "&Import Sessions", "mnuFileImportSessions"), &QAction::triggered, this,
            &MainWindow::importSessions);
    connect(addNamedAction(file, "S&hare Net...", "mnuFileShareNet"), &QAction::triggered, this,
            &MainWindow::openShareNetDialog);
    file->addSeparator();
    m_menus.print = file->addMenu(QStringLiteral("Pri&nt")); // "P" is PrintDatabase's
    m_menus.print->setObjectName(QStringLiteral("mnuFilePrint"));
    connect(addNamedAction(m_menus.print, "&Session", "mnuFilePrintSession"), &QAction::triggered, this,
            [this] { m_sessionPrint->printSession(sessionPrintout()); });
    // The texts' printing faults go unannounced, as they always did; the log keeps them.
    const auto printText = [this](const preamble::TextPrintout& text) {
        if (const platform::Result printed = m_textPrint->print(text); !printed)
            qCWarning(lcWindow).noquote() << "printing" << text.title << "failed:" << printed.error();
    };
    connect(addNamedAction(m_menus.print, "P&reamble", "mnuFilePrintPreamble"), &QAction::triggered, this,
            [this, printText] { printText(preamble::preamblePrintout(m_s.folders)); });
    connect(addNamedAction(m_menus.print, "&Instructions", "mnuFilePrintInstructions"), &QAction::triggered,
            this, [this, printText] { printText(preamble::instructionsPrintout(m_s.folders)); });
    m_menus.print->addSeparator();
    // Font and page setup go through the platform helpers and are not tied to any one printout.
    connect(addNamedAction(m_menus.print, "&Font", "mnuFilePrintFont"), &QAction::triggered, this,
            [this] { platform::choosePrintFont(m_s.printers, m_s.printSetupDialogs, m_s.prompts); });
    connect(addNamedAction(m_menus.print, "&Page Setup", "mnuFilePrintPageSetup"), &QAction::triggered, this,
            [this] { platform::choosePageSetup(m_s.printers, m_s.printSetupDialogs, m_s.prompts); });
    connect(addNamedAction(file, "&Display Database", "mnuFileDisplayDatabase"), &QAction::triggered, this,
            [this] { m_databaseCommands->displayDatabase(); });
    // The mnemonic here is P, which is why Print uses n.
    connect(addNamedAction(file, "&PrintDatabase", "mnuFilePrintDatabase"), &QAction::triggered, this,
            [this] { m_databaseCommands->printDatabase(); });
    // For operators without a printer: the same pages, into a file.
    QMenu* pdf = file->addMenu(QStringLiteral("&Export to PDF"));
    pdf->setObjectName(QStringLiteral("mnuFileExportPdf"));
    // The command told the operator of a failure; the file written is not needed here.
    connect(addNamedAction(pdf, "&Session", "mnuFileExportPdfSession"), &QAction::triggered, this, [this] {
        (void)m_sessionPrint->exportSessionPdf(sessionPrintout(), m_ws->sessionCommands().sessionFileName());
    });
    connect(addNamedAction(pdf, "&Database", "mnuFileExportPdfDatabase"), &QAction::triggered, this,
            [this] { (void)m_databaseCommands->exportDatabasePdf(); });
    connect(addNamedAction(pdf, "P&reamble", "mnuFileExportPdfPreamble"), &QAction::triggered, this,
            [this] { (void)m_textPrint->exportPdf(preamble::preamblePrintout(m_s.folders)); });
    connect(addNamedAction(pdf, "&Instructions", "mnuFileExportPdfInstructions"), &QAction::triggered, this,
            [this] { (void)m_textPrint->exportPdf(preamble::instructionsPrintout(m_s.folders)); });
    connect(addNamedAction(file, "&Restore Database Backup", "mnuFileRestoreBackup"), &QAction::triggered,
            this, [this] {
                // Each trigger shows a new dialog and connects to it. Qt drops the connection when
                // the dialog is destroyed.
                auto* dialog =
                    online::ui::showRestoreDatabaseBackup(this, m_s.folders, m_s.clock, m_s.prompts);
                connect(dialog, &online::ui::RestoreBackupDialog::restored, this, [this] {
                    // After a restore the stations are reloaded from disk. The loader's own status
                    // text, when there is any, replaces the generic message.
                    const stations::LoadReport report = m_ws->reloadStations();
                    m_status->say(report.statusText.isEmpty()
                                      ? platform::kCrLf + QStringLiteral("DATABASE BACKUP RESTORED")
                                      : report.statusText);
                });
            });
    file->addSeparator();
    // Exit runs endTheNet rather than just closing the window.
    connect(addNamedAction(file, "E&xit", "mnuFileExit"), &QAction::triggered, this, &MainWindow::endTheNet);
}

void MainWindow::buildFormatMenu() {
    // FormatMenu fills the Format menu that already exists. m_status, m_surface, m_appearance and
    // m_info must exist by now, because connect makes no connection with a null sender or
    // receiver.
    auto* format = new appearance::FormatMenu(m_menus.format,
                                              {m_s.settings, m_s.appearanceDialogs, *m_appearance}, this);
    connect(format, &appearance::FormatMenu::notice, m_status, &session::StatusPresenter::say);
    // The painted lines take the new colour at once.
    connect(format, &appearance::FormatMenu::lineColourChanged, m_surface, &PanelSurface::placePanels);
    // After an appearance is applied, the panels are placed again so sizes and lines follow it.
    connect(format, &appearance::FormatMenu::applied, m_surface, &PanelSurface::placePanels);
    // The preamble entries are added to the same Format menu, after FormatMenu's own.
    preamble::addPreambleMenu(m_menus.format, m_info);
    connect(m_info, &preamble::InfoPanel::notice, m_status, &session::StatusPresenter::say);
}

void MainWindow::buildOptionsMenu() {
    RunOptions& options = m_ws->options();
    // Each row of kOptionEntries gives one checkable action, stored in optionActions at the enum's
    // value. The array therefore needs a slot for every Option listed.
    for (const OptionEntry& e : kOptionEntries) {
        QAction* a = addNamedAction(m_menus.options, e.caption, e.objectName);
        a->setCheckable(true);
        const Option o = e.option;
        m_menus.optionActions[static_cast<std::size_t>(o)] = a;
        // options is a reference into m_ws, held by the lambda for as long as the connection
        // lasts.
        connect(a, &QAction::triggered, this, [this, &options, o](bool checked) {
            // A failed store is only reported. This handler does not reset the check mark.
            if (const platform::Result stored = options.choose(o, checked); !stored)
                m_status->say(platform::kCrLf + QStringLiteral("SETTINGS NOT SAVED: ") + stored.error());
        });
    }
    // The menu shows the options; it is never read back.
    connect(&options, &RunOptions::changed, this, [this, &options](Option o) {
        // Each change sets the check mark from the stored value and greys out a locked option,
        // whatever set it.
        QAction* a = optionAction(o);
        a->setChecked(options.isOn(o));
        a->setEnabled(!options.isLocked(o));
        // The line under the preamble panel reaches as far as the panel is shown.
        if (o == Option::DisablePreambleWindow)
            m_surface->placePanels();
    });
}

// The lookup is by the enum's numeric value. For example, an Option whose value is 2 reads slot 2,
// which buildOptionsMenu filled.
QAction* MainWindow::optionAction(Option option) const {
    return m_menus.optionActions[static_cast<std::size_t>(option)];
}

} // namespace corvalen::app
