/*
 * Builds the Share Net form from the saved settings. It keeps the shown page address and its QR
 * code in step with the broker URL, Net and Page URL fields as they are typed. Join and Leave both
 * accept the dialog and record which was pressed; Cancel rejects it and leaves the choice at
 * Cancel. The caller reads values(), choice() and pageAddress() after it closes.
 */
#include "share_net_dialog.h"

#include "common/spoken_names.h"
#include "qr_code.h"
#include "share/net_view.h"
#include "share/share_address.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalen::app {

using common::named;

ShareNetDialog::ShareNetDialog(const ShareSettings& v, bool sharing, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmShareNet"));
    setWindowTitle(QStringLiteral("SHARE NET"));
    auto* form = new QFormLayout;
    // Each field is a line edit with its object name and spoken label, put in a form row titled by
    // that same label.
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
    m_pageUrl = field(v.pageUrl, "txtSharePageURL", "Page URL");
    m_pageUrl->setPlaceholderText(QStringLiteral("http://<broker host>:%1/").arg(share::kNetPagePort));
    m_page = named(new QLabel(this), "lblSharePage", "The net's page");
    m_page->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // On one line, the dialog as wide as it needs: a wrapped address was cut at the foot of its row.
    m_page->setWordWrap(false);
    form->addRow(QStringLiteral("The net's page"), m_page);
    m_qr = named(new QLabel(this), "lblShareQR", "QR code of the net's page");
    m_qr->setAlignment(Qt::AlignCenter);
    // Only these three fields change the page address, so only they redraw it. showPage runs once
    // here so the opening values show at once.
    for (QLineEdit* edit : {m_url, m_net, m_pageUrl})
        connect(edit, &QLineEdit::textChanged, this, &ShareNetDialog::showPage);
    showPage();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* join =
        named(buttons->addButton(QStringLiteral("&Join"), QDialogButtonBox::AcceptRole), "cmdShareJoin");
    QPushButton* leave = named(
        buttons->addButton(QStringLiteral("&Leave"), QDialogButtonBox::DestructiveRole), "cmdShareLeave");
    // Leave can be pressed only while a shared net is joined.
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
    layout->addWidget(m_qr);
    layout->addWidget(buttons);
}

ShareSettings ShareNetDialog::values() const {
    // The aggregate's order must follow ShareSettings' members, the same fields the constructor
    // reads from v.
    return {m_url->text(),      m_net->text(),    m_position->text(), m_user->text(),
            m_password->text(), m_caFile->text(), m_pageUrl->text()};
}

void ShareNetDialog::showPage() {
    // Cleared first so that any failing step below leaves no address.
    m_pageAddress.clear();
    const platform::Expected<share::ShareAddress> broker =
        share::parseShareAddress(share::takeAccountOut(m_url->text().trimmed()).address);
    if (broker) {
        const QString net = m_net->text().trimmed().isEmpty() ? broker->net : m_net->text().trimmed();
        // An address is kept only when the page URL yields one for the broker's host and the net
        // is a valid name.
        if (const platform::Expected<QString> page =
                share::netPageAddress(m_pageUrl->text(), broker->account.host, net);
            page && share::isValidName(net))
            m_pageAddress = *page;
    }
    m_page->setText(m_pageAddress.isEmpty() ? QStringLiteral("(given by the broker URL and the page URL)")
                                            : m_pageAddress);
    // With no address, no image is made. The QR label is hidden whenever there is no image,
    // including when encoding fails.
    const platform::Expected<QImage> qr = m_pageAddress.isEmpty()
                                              ? platform::Expected<QImage>::failure(QString())
                                              : qrCodeImage(m_pageAddress, 5);
    m_qr->setPixmap(qr ? QPixmap::fromImage(*qr) : QPixmap());
    m_qr->setVisible(qr.ok());
}

} // namespace corvalen::app

#include "moc_share_net_dialog.cpp"
