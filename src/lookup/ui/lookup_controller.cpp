#include "lookup_controller.h"

#include "settings/catalogue.h"
#include "stations/entry_ui/member_panel.h"
#include "stations/entry_ui/station_entry_controller.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

namespace corvalen::lookup {

LookupController::LookupController(QListWidget* unknownList, stations::StationEntryController& entry,
                                   LookupServices services, std::chrono::milliseconds timeLimit,
                                   QObject* parent)
    : QObject(parent), m_list(unknownList), m_entry(entry), m_s(services),
      m_session(services.transfers, services.settings, services.passwords, timeLimit) {
    m_listViewport = unknownList->viewport();
    m_listViewport->installEventFilter(this);
    connect(&m_session, &LookupSession::finished, this, &LookupController::answered);
    connect(&m_session, &LookupSession::storeFailed, this, [this](const QString& reason) {
        m_s.prompts.ask({QStringLiteral("SETTINGS NOT SAVED"), reason, platform::Buttons::Ok,
                         platform::Answer::Ok, platform::Icon::Critical});
    });
}

bool LookupController::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the viewport also reports events while the list is being taken down, when
    // the list may no longer be looked at.
    if (event->type() == QEvent::MouseButtonPress && watched == m_listViewport && m_list) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            if (QListWidgetItem* item = m_list->itemAt(press->position().toPoint())) {
                m_list->setCurrentItem(item);
                lookUp(m_s.net.unknownCalls().value(m_list->row(item)));
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LookupController::lookUp(const QString& call) {
    // One lookup at a time: a second click while the answer is awaited would only race the first
    // for the same panel.
    if (call.isEmpty() || m_session.busy() || m_fetching)
        return;
    m_entry.openAddFor(call);
    if (!m_entry.panelOpen())
        return; // the panel was taken down with the window
    // Whether a login is stored is known once its password is: the secret store answers later.
    m_fetching = true;
    m_s.passwords.fetch({settings::kQrzPassword}, this, [this, call] {
        m_fetching = false;
        if (!loginStored(m_s.passwords)) {
            const ServiceAddresses where = serviceAddresses(m_s.settings);
            // Without a browser the operator still has the panel open with the call: nothing to say.
            (void)m_s.shell.openAddress(webPageUrl(where.service, where.web, call));
            return;
        }
        (void)m_session.start(call);
    });
}

void LookupController::answered(const LookupOutcome& outcome) {
    // The operator may have cancelled, saved or started something else meanwhile: the answer
    // belongs only in the panel it was asked for.
    stations::MemberPanel* panel = m_entry.madePanel();
    if (!panel || m_entry.mode() != stations::EntryMode::Add || panel->call->text() != outcome.call)
        return;
    switch (outcome.kind) {
    case LookupOutcome::Kind::ServiceError:
        m_s.prompts.ask(
            {QString(), outcome.text, platform::Buttons::Ok, platform::Answer::Ok, platform::Icon::None});
        break;
    case LookupOutcome::Kind::Answered:
        if (outcome.fill.call)
            panel->call->setText(*outcome.fill.call);
        if (outcome.fill.name)
            panel->name->setText(*outcome.fill.name);
        if (outcome.fill.city)
            panel->city->setText(*outcome.fill.city);
        break;
    case LookupOutcome::Kind::Failed:
        // The panel stays open with the call: the operator types the rest, as without a login.
        break;
    }
}

} // namespace corvalen::lookup

#include "moc_lookup_controller.cpp"
