/*
 * Builds the monthly report dialog: the stored totals, and a radiogram reporting them, laid out as
 * preamble, addressee, a grid of words and a signature. The constructor reads the totals once,
 * derives the radiogram from them, the people and today's date, builds and fills the widgets, and
 * offers the next message number. Printing and PDF export both output the same content, made from
 * the radiogram and the number in the box at the click, and only a successful output records that
 * number as used. Resetting clears the stored totals after a confirmation.
 */
#include "report_window.h"

#include "platform/event_log.h"
#include "platform/printer_commands.h"
#include "report/message_number.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::report {

namespace {

// The serif style hint lets Qt pick another serif face where Times New Roman is not installed.
QFont times(int points, bool bold = false) {
    QFont f(QStringLiteral("Times New Roman"), points);
    f.setStyleHint(QFont::Serif);
    f.setBold(bold);
    return f;
}

// Every text in the window uses this 12-point serif; bold marks headings and the shown totals.
QLabel* label(const QString& text, const char* name, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(times(12, bold));
    return l;
}

} // namespace

ReportWindow::ReportWindow(ReportWindowServices services, const ReportPeople& people, QWidget* parent)
    : QDialog(parent), m_s(services) {
    setObjectName(QStringLiteral("FrmReport"));
    setWindowTitle(QStringLiteral("CSPN MONTHLY REPORT"));
    const ReportTotals totals = storedTotals(m_s.settings);
    // The radiogram must exist before build(), which copies its fields into labels, and build()
    // must run before showTotals and setText, which use the widgets it creates.
    m_message = radiogramFor(totals, people, m_s.clock.today());
    build();
    showTotals(totals);
    m_number->setText(nextMessageNumber(m_s.settings));
}

void ReportWindow::build() {
    auto* layout = new QVBoxLayout(this);

    auto* totalsFrame = new QGroupBox(QStringLiteral("PARTICIPATION REPORT"), this);
    totalsFrame->setObjectName(QStringLiteral("fraMR"));
    totalsFrame->setFont(times(12, true));
    auto* totalsGrid = new QGridLayout(totalsFrame);
    totalsGrid->addWidget(label(QStringLiteral("SESSIONS CALLED:"), "lblSessions", totalsFrame), 0, 0);
    totalsGrid->addWidget(m_sessions = label(QString(), "lblSC", totalsFrame, true), 0, 1);
    totalsGrid->addWidget(label(QStringLiteral("TOTAL CHECKINS:"), "Label1", totalsFrame), 1, 0);
    totalsGrid->addWidget(m_checkIns = label(QString(), "lblTchkin", totalsFrame, true), 1, 1);
    totalsGrid->addWidget(label(QStringLiteral("TRAFFIC COUNT:"), "Label2", totalsFrame), 2, 0);
    totalsGrid->addWidget(m_traffic = label(QString(), "lblTC", totalsFrame, true), 2, 1);
    totalsGrid->setColumnStretch(2, 1);
    layout->addWidget(totalsFrame);

    // The radiogram's preamble: headings over their values, as on the net's message form.
    auto* preamble = new QGridLayout;
    // Each preamble field's heading goes in row 0 and its value in row 1 of the same column;
    // NUMBER takes column 0, so the six fields take columns 1 to 6.
    const struct {
        const char* heading;
        const char* headingName;
        const char* valueName;
        QString value;
    } fields[] = {{"PRECEDENCE", "lblPres", "lblPresf", m_message.precedence},
                  {"HX", "lblHX", "lblHXf", m_message.hx},
                  {"STATION OF ORIGIN", "lblSOO", "lblSoc", m_message.stationOfOrigin},
                  {"CHECK", "lblChk", "lblCheck", m_message.check},
                  {"PLACE OF ORIGIN", "lblPOO", "lblPOOD", m_message.placeOfOrigin},
                  {"DATE", "lblDate", "lblDateD", m_message.date}};
    preamble->addWidget(label(QStringLiteral("NUMBER"), "lblNumber", this, true), 0, 0);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("TxtNum"));
    m_number->setAccessibleName(QStringLiteral("Message number"));
    m_number->setFont(times(12));
    m_number->setMaximumWidth(90);
    preamble->addWidget(m_number, 1, 0);
    int column = 1;
    for (const auto& f : fields) {
        preamble->addWidget(label(QLatin1String(f.heading), f.headingName, this, true), 0, column);
        preamble->addWidget(label(f.value, f.valueName, this), 1, column);
        ++column;
    }
    layout->addLayout(preamble);

    auto* to = new QHBoxLayout;
    to->addWidget(label(QStringLiteral("TO:"), "lblTO", this, true));
    to->addWidget(label(m_message.addressee, "lblNetMgr", this));
    to->addStretch(1);
    layout->addLayout(to);

    // The text, five words to a line as a radiogram is written; then the signature.
    auto* text = new QGridLayout;
    // Seventeen words laid out five to a row: word i goes to row i / 5, column i % 5, so i = 11
    // lands in row 2, column 1, and the last row holds two words.
    for (int i = 0; i < 17; ++i) {
        m_words[std::size_t(i)] =
            label(m_message.words[std::size_t(i)],
                  QStringLiteral("lblWord%1").arg(i + 1).toLatin1().constData(), this, true);
        text->addWidget(m_words[std::size_t(i)], i / 5, i % 5);
    }
    layout->addLayout(text);
    // The last two of the nineteen labels hold the signature, set on their own right-aligned line
    // instead of in the word grid.
    m_words[17] = label(m_message.signatureName, "lblWord18", this, true);
    m_words[18] = label(m_message.signatureCall, "lblWord19", this, true);
    auto* signature = new QHBoxLayout;
    signature->addStretch(1);
    signature->addWidget(m_words[17]);
    signature->addWidget(m_words[18]);
    layout->addLayout(signature);

    auto* buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("PRINT REPORT"), this);
    m_print->setObjectName(QStringLiteral("cmdPrint"));
    auto* pdf = new QPushButton(QStringLiteral("EXPORT TO PDF"), this);
    pdf->setObjectName(QStringLiteral("cmdPdf"));
    m_reset = new QPushButton(QStringLiteral("RESET REPORT"), this);
    m_reset->setObjectName(QStringLiteral("cmdReset"));
    auto* close = new QPushButton(QStringLiteral("&CLOSE"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {m_print, pdf, m_reset, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Without a printer there is nothing to print on; the PDF needs none.
    m_print->setEnabled(m_s.printers.count() > 0);
    connect(m_print, &QPushButton::clicked, this, &ReportWindow::printReport);
    connect(pdf, &QPushButton::clicked, this, [this] { (void)exportPdf(); });
    connect(m_reset, &QPushButton::clicked, this, &ReportWindow::resetReport);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void ReportWindow::showTotals(const ReportTotals& totals) {
    m_sessions->setText(QString::number(totals.sessions));
    m_checkIns->setText(QString::number(totals.checkIns));
    m_traffic->setText(QString::number(totals.traffic));
}

platform::PrintContent ReportWindow::content(const QString& number) const {
    // The init-capture copies the radiogram and the number, so the job prints what the window held
    // at the click even if the box is edited afterwards.
    return [message = m_message, number](platform::PrintJob& job) { printRadiogram(job, message, number); };
}

// A number counts as used once a radiogram carrying it has gone out, on paper or as a PDF; opening
// the report only to look at the totals uses none.
void ReportWindow::numberUsed(const QString& number) {
    // Not worth a message box: the radiogram itself went out, and the next opening merely offers
    // an older number, which the operator sees and can type over.
    if (const platform::Result kept = rememberMessageNumber(m_s.settings, number); !kept)
        qCWarning(lcReport).noquote() << "message number not kept:" << kept.error();
}

void ReportWindow::printReport() {
    const QString number = m_number->text();
    // Only when printOnPrinter returns true is the number remembered as used.
    if (platform::printOnPrinter(m_s.printers, m_s.prompts, {windowTitle(), m_s.clock.today()},
                                 radiogramPrintFont(), content(number)))
        numberUsed(number);
}

QString ReportWindow::exportPdf() {
    // The default file name carries today's date as two-digit year, month and day, in the sessions
    // folder; an empty returned path means nothing was written, and then no number is used.
    const QString name =
        QStringLiteral("Report %1.pdf").arg(m_s.clock.today().toString(QStringLiteral("yyMMdd")));
    const QString number = m_number->text();
    const QString written =
        platform::exportPdf(m_s.printers, m_s.prompts, {m_s.folders.sessionsFolder, name},
                            {windowTitle(), m_s.clock.today()}, radiogramPrintFont(), content(number));
    if (!written.isEmpty())
        numberUsed(number);
    return written;
}

void ReportWindow::resetReport() {
    const platform::Answer a =
        m_s.prompts.ask({QStringLiteral("DELETE MONTHLY REPORT"), QStringLiteral("ARE YOU SURE!"),
                         platform::Buttons::YesNo, platform::Answer::No, platform::Icon::Question});
    if (a != platform::Answer::Yes)
        return;
    // On failure the labels are refreshed from the store, since resetTotals may have cleared some
    // keys before the failing one.
    if (const platform::Result reset = resetTotals(m_s.settings); !reset) {
        m_s.prompts.ask({QStringLiteral("REPORT NOT RESET"), reset.error(), platform::Buttons::Ok,
                         platform::Answer::Ok, platform::Icon::Critical});
        showTotals(storedTotals(m_s.settings)); // what the store holds now
        return;
    }
    // On success the shown totals become zero without rereading the store, and RESET REPORT stays
    // disabled for the rest of this window's life.
    showTotals({});
    m_reset->setEnabled(false);
}

} // namespace corvalen::report

#include "moc_report_window.cpp"
