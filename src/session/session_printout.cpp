/*
 * Lays out the session printout and sends the same pages to the printer or to a PDF file.
 * printSessionPages draws a heading line and then one numbered row per check-in line, and both
 * commands pass it as the page-drawing callback with the same heading and the printers' font, so
 * paper and PDF match.
 */
#include "session/session_printout.h"

#include "platform/printer_commands.h"
#include "platform/short_date.h"

#include <cmath>
#include <QFileInfo>

namespace corvalen::session {

namespace {
// The heading and the line numbers both start at this column.
constexpr int kPrintColumn = 30;
} // namespace

void printSessionPages(platform::PrintJob& job, const SessionPrintout& s) {
    for (int i = 0; i < 3; ++i)
        job.newLine();
    // The opened file's date wins; before there is one, today's date is shown in its short form.
    const QString date = s.sessionDate.isEmpty() ? platform::shortDate(s.today) : s.sessionDate;
    job.printAt(kPrintColumn, QStringLiteral("CORVALEN SECTION NET SESSION    ") + date +
                                  QStringLiteral("  Checkins: ") + QString::number(s.checkIns) +
                                  QStringLiteral(" Traffic: ") + QString::number(s.traffic));
    job.newLine();
    job.newLine();
    // The lines start where the widest number and its space end, so the calls stand in one column
    // from line 1 to the last whatever the font ("9 " is narrower than "10 ").
    const QString widest = QString::number(s.lines.size()) + QLatin1Char(' ');
    // Rounding up keeps a part-column width from putting a line over its number: with 12 lines, a
    // "12 " that measures 2.4 columns puts every line at column 33.
    const int lineColumn = kPrintColumn + int(std::ceil(job.widthInColumns(widest)));
    for (std::size_t k = 1; k <= s.lines.size(); ++k) {
        const QString number = QString::number(k);
        const QString line = lineText(s.lines[k - 1]);
        // A numbered line whose eighth character is "-" stays off the paper, as it always has.
        if (QString(number + QLatin1Char(' ') + line).mid(7, 1) == QLatin1String("-"))
            continue;
        job.printAt(kPrintColumn, number);
        job.printAt(lineColumn, line);
        job.newLine();
    }
}

platform::PrintHeading sessionHeading(const SessionPrintout& s) {
    return {QStringLiteral("CORVALEN SECTION NET SESSION"), s.today};
}

void SessionPrintCommands::printSession(const SessionPrintout& session) {
    platform::printOnPrinter(m_printers, m_prompts, sessionHeading(session), m_printers.font(),
                             [&session](platform::PrintJob& job) { printSessionPages(job, session); });
}

QString SessionPrintCommands::exportSessionPdf(const SessionPrintout& session,
                                               const QString& sessionFileName) {
    // The PDF takes the session file's name without its last extension ("a.b.ssn" gives "a.b"), or
    // today's date as yyMMdd when there is no file.
    const QString base = sessionFileName.isEmpty() ? session.today.toString(QStringLiteral("yyMMdd"))
                                                   : QFileInfo(sessionFileName).completeBaseName();
    return platform::exportPdf(m_printers, m_prompts,
                               {m_folders.sessionsFolder, base + QStringLiteral(".pdf")},
                               sessionHeading(session), m_printers.font(),
                               [&session](platform::PrintJob& job) { printSessionPages(job, session); });
}

} // namespace corvalen::session
