#include "share_net_dialog.h"

#include "common/spoken_names.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::app {

using common::named;

ShareNetDialog::ShareNetDialog(const ShareSettings& v, bool sharing, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmShareNet"));
    setWindowTitle(QStringLiteral("SHARE NET"));
    auto* form = new QFormLayout;
    const auto field = [&](const QString& text, const char* name, const char* label) {
        auto* edit = named(new QLineEdit(text, this), name, label);
        form->addRow(QLatin1String(label), edit);
        return edit;
    };
    m_url = field(v.brokerUrl, "txtShareURL", "Broker URL");
    m_url->setPlaceholderText(QStringLiteral("mqtt://host[:port]/net or mqtts://..."));
    m_net = field(v.net, "txtShareNet", "Net");
    m_net->setPlaceholderText(QStringLiteral("the URL's"));
    m_position = field(v.position, "txtSharePosition", "Position");
    m_position->setPlaceholderText(QStringLiteral("your call"));
    m_user = field(v.user, "txtShareUser", "User");
    m_password = field(v.password, "txtSharePassword", "Password");
    m_password->setEchoMode(QLineEdit::Password);
    m_caFile = field(v.caFile, "txtShareCAFile", "CA file");
    m_caFile->setPlaceholderText(QStringLiteral("the system's"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* join =
        named(buttons->addButton(QStringLiteral("&Join"), QDialogButtonBox::AcceptRole), "cmdShareJoin");
    QPushButton* leave = named(
        buttons->addButton(QStringLiteral("&Leave"), QDialogButtonBox::DestructiveRole), "cmdShareLeave");
    leave->setEnabled(sharing);
    buttons->addButton(QDialogButtonBox::Cancel);
    join->setDefault(true);
    connect(join, &QPushButton::clicked, this, [this] {
        m_choice = Choice::Join;
        accept();
    });
    connect(leave, &QPushButton::clicked, this, [this] {
        m_choice = Choice::Leave;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

ShareSettings ShareNetDialog::values() const {
    return {m_url->text(),  m_net->text(),      m_position->text(),
            m_user->text(), m_password->text(), m_caFile->text()};
}

} // namespace corvalen::app
