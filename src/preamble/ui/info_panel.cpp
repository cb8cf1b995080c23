#include "info_panel.h"

#include "common/spoken_names.h"
#include "platform/text_codec.h"
#include "preamble/info_font.h"

#include <QBoxLayout>
#include <QRadioButton>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace corvalen::preamble {

using common::named;

InfoPanel::InfoPanel(InfoPanelServices services, QWidget* callBox, QWidget* parent)
    : QGroupBox(parent), m_s(std::move(services)), m_texts(m_s.dataFolder), m_callBox(callBox) {
    setObjectName(QStringLiteral("fraInfo"));
    m_preamble = named(new QRadioButton(QStringLiteral(" PREAMBLE"), this), "optPreamble");
    m_instructions = named(new QRadioButton(QStringLiteral(" INSTRUCTIONS"), this), "optInstructions");
    m_text = named(new QTextEdit(this), "rtfInfo", "Preamble and instructions text");
    m_text->setAcceptRichText(true);
    m_text->setFont(QFont(QStringLiteral("Times New Roman"), 10));

    m_options = new QBoxLayout(QBoxLayout::LeftToRight);
    for (QRadioButton* option : {m_preamble, m_instructions}) {
        // A caption is never cut: a narrow panel puts the options one above the other.
        option->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_options->addWidget(option);
    }
    m_options->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 4);
    column->setSpacing(2);
    column->addLayout(m_options);
    column->addWidget(m_text, 1);

    connect(m_preamble, &QRadioButton::clicked, this, [this] {
        const QString said = show(InfoText::Preamble);
        giveKeyboardToCallBox();
        if (!said.isEmpty())
            emit notice(said);
    });
    connect(m_instructions, &QRadioButton::clicked, this, [this] {
        if (const QString said = show(InfoText::Instructions); !said.isEmpty())
            emit notice(said);
    });
}

void InfoPanel::resizeEvent(QResizeEvent* event) {
    const QMargins inner = layout()->contentsMargins();
    const int sideBySide = m_preamble->sizeHint().width() + m_instructions->sizeHint().width() +
                           m_options->spacing() + inner.left() + inner.right() + width() -
                           contentsRect().width();
    m_options->setDirection(sideBySide <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    QGroupBox::resizeEvent(event);
}

QString InfoPanel::select(InfoText text) {
    (text == InfoText::Preamble ? m_preamble : m_instructions)->setChecked(true);
    return show(text);
}

InfoText InfoPanel::selected() const {
    return m_preamble->isChecked() ? InfoText::Preamble : InfoText::Instructions;
}

QString InfoPanel::show(InfoText text) {
    ShownText shown = m_texts.load(text);
    if (shown.formatted) {
        // The box keeps its own document (and with it its default font); the text and its
        // formatting are copied in.
        m_text->clear();
        QTextCursor(m_text->document()).insertFragment(QTextDocumentFragment(shown.formatted.get()));
    } else if (shown.plain) {
        m_text->setPlainText(*shown.plain);
    }
    if (!shown.empty())
        m_text->moveCursor(QTextCursor::Start);
    return shown.notice;
}

void InfoPanel::chooseFont() {
    const QFont selection = m_text->currentCharFormat().font().resolve(m_text->document()->defaultFont());
    const std::optional<QFont> chosen =
        m_s.dialogs.chooseFont(fontDialogStart(selection, heldFontKeys(m_s.settings), m_s.screenIs1024x768));
    if (!chosen || chosen->family().isEmpty())
        return;
    m_text->mergeCurrentCharFormat(chosenFontFormat(*chosen));
    giveKeyboardToCallBox();
}

void InfoPanel::chooseColour() {
    const std::optional<QColor> chosen = m_s.dialogs.chooseColour(QColor(Qt::black));
    if (!chosen || !chosen->isValid())
        return;
    QTextCharFormat f;
    f.setForeground(*chosen);
    m_text->mergeCurrentCharFormat(f);
}

void InfoPanel::saveChanges() {
    if (const platform::Result saved = m_texts.save(selected(), *m_text->document()); !saved)
        emit notice(platform::kCrLf + QStringLiteral("CHANGES NOT SAVED: ") + saved.error());
}

void InfoPanel::giveKeyboardToCallBox() {
    if (m_callBox)
        m_callBox->setFocus(Qt::OtherFocusReason);
}

} // namespace corvalen::preamble
