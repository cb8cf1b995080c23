/*
 * Builds the dialog for correcting the month's three totals by hand and stores them when asked.
 * The boxes start from the totals stored when the dialog opens; a typed edit enables SAVE CHANGES,
 * and saveChanges checks all three boxes with editedTotal before writing any. A refused box or a
 * failed store is reported through the prompts, and EXIT disables saving and rejects the dialog.
 */
#include "report_editor.h"

#include "report/report_totals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::report {

ReportEditor::ReportEditor(platform::SettingsStore& settings, platform::Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompts(prompts) {
    setObjectName(QStringLiteral("frmReportEditor"));
    setWindowTitle(QStringLiteral("Report Editor"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const ReportTotals totals = storedTotals(settings);
    // Makes one caption and box in the given grid row, with the caption as the box's buddy, and
    // returns the box so the constructor can keep its pointer.
    const auto box = [&](int row, const char* caption, const char* labelName, const char* boxName,
                         int value) {
        auto* l = new QLabel(QLatin1String(caption), this);
        l->setObjectName(QLatin1String(labelName));
        auto* b = new QLineEdit(QString::number(value), this);
        b->setObjectName(QLatin1String(boxName));
        b->setMaxLength(7); // room for a wrong eighth digit to be refused, not silently cut
        l->setBuddy(b);
        grid->addWidget(l, row, 0);
        grid->addWidget(b, row, 1);
        return b;
    };
    m_sessions = box(0, "SESSIONS CALLED", "lblSessions", "txtSessions", totals.sessions);
    m_checkIns = box(1, "TOTAL CHECKINS", "lblcheckin", "txtCheckins", totals.checkIns);
    m_traffic = box(2, "TRAFFIC COUNT", "LBLTraffic", "txtTraffic", totals.traffic);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("SAVE CHANGES"), this);
    m_save->setObjectName(QStringLiteral("CmdSave"));
    m_save->setEnabled(false);
    auto* exit = new QPushButton(QStringLiteral("EXIT"), this);
    exit->setObjectName(QStringLiteral("cmdExit"));
    for (QPushButton* b : {m_save, exit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    for (QLineEdit* b : {m_sessions, m_checkIns, m_traffic})
        connect(b, &QLineEdit::textEdited, this, [this] { m_save->setEnabled(true); });
    connect(m_save, &QPushButton::clicked, this, [this] { (void)saveChanges(); });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_save->setEnabled(false);
        reject();
    });
}

bool ReportEditor::saveChanges() {
    QStringList wrong;
    // A refused box is named in the list and counts as 0, so all three boxes are checked and every
    // wrong one is named in a single message before anything is stored.
    const auto value = [&](QLineEdit* box, const QString& caption) {
        const std::optional<int> v = editedTotal(box->text());
        if (!v)
            wrong << caption;
        return v.value_or(0);
    };
    const ReportTotals totals{value(m_sessions, QStringLiteral("SESSIONS CALLED")),
                              value(m_checkIns, QStringLiteral("TOTAL CHECKINS")),
                              value(m_traffic, QStringLiteral("TRAFFIC COUNT"))};
    if (!wrong.isEmpty()) {
        m_prompts.ask({QStringLiteral("NOT SAVED"),
                       QStringLiteral("%1: A TOTAL IS A WHOLE NUMBER FROM 0 TO 999999.")
                           .arg(wrong.join(QStringLiteral(", "))),
                       platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::Exclamation});
        return false;
    }
    // storeTotals tries all three writes even after a failure, so some totals may be stored when
    // this reports failure; the first failure's text is shown.
    if (const platform::Result stored = storeTotals(m_settings, totals); !stored) {
        m_prompts.ask({QStringLiteral("NOT SAVED"), stored.error(), platform::Buttons::Ok,
                       platform::Answer::Ok, platform::Icon::Critical});
        return false;
    }
    return true; // the button stays enabled, as it always was
}

} // namespace corvalen::report

#include "moc_report_editor.cpp"
