#include "info_panel.h"

#include "common/spoken_names.h"
#include "platform/text_codec.h"
#include "preamble/info_font.h"

#include <QBoxLayout>
#include <QKeyEvent>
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
    m_text->setTabChangesFocus(true);
    m_text->installEventFilter(this);
    m_text->viewport()->installEventFilter(this);
    setEditing(false);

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

    connect(m_preamble, &QRadioButton::clicked, this, [this] { choose(InfoText::Preamble); });
    connect(m_instructions, &QRadioButton::clicked, this, [this] { choose(InfoText::Instructions); });
}

void InfoPanel::choose(InfoText text) {
    if (!settleChanges()) {
        checkOptionOfShownText(); // cancelled: the panel and its option stay as they were
        return;
    }
    if (!show(text)) {
        // Neither file of that text is there: the panel keeps what it shows, under its own option.
        checkOptionOfShownText();
        emit notice(platform::kCrLf + captionOf(text) + QStringLiteral(" NOT FOUND"));
        return;
    }
    if (text == InfoText::Preamble)
        giveKeyboardToCallBox();
    if (!m_shownNotice.isEmpty())
        emit notice(m_shownNotice);
}

bool InfoPanel::settleChanges() {
    if (!m_text->document()->isModified())
        return true;
    const QString name = captionOf(m_shown.value_or(selected()));
    const platform::Answer answer =
        m_s.prompts.ask({name, QStringLiteral("SAVE THE CHANGES TO THE %1?").arg(name),
                         platform::Buttons::YesNoCancel, platform::Answer::Yes, platform::Icon::Question});
    if (answer == platform::Answer::Yes)
        return saveChanges();
    return answer == platform::Answer::No;
}

void InfoPanel::checkOptionOfShownText() {
    if (m_shown)
        (*m_shown == InfoText::Preamble ? m_preamble : m_instructions)->setChecked(true);
}

QString InfoPanel::captionOf(InfoText text) {
    return text == InfoText::Preamble ? QStringLiteral("PREAMBLE") : QStringLiteral("INSTRUCTIONS");
}

QList<QWidget*> InfoPanel::keyboardControls() const {
    return {m_preamble, m_instructions, m_text};
}

void InfoPanel::setEditing(bool editing) {
    m_editing = editing;
    m_text->setReadOnly(!editing);
    // Read only, the text still shows its insertion point and is selected with the keyboard, so a
    // part of it can be formatted without editing it.
    if (!editing)
        m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void InfoPanel::editText() {
    setEditing(true);
    m_text->setFocus(Qt::OtherFocusReason);
}

bool InfoPanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == m_text->viewport())
            setEditing(true); // a click into the text is the choice to edit it
        break;
    case QEvent::KeyPress:
        if (watched == m_text && m_editing && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            setEditing(false);
            giveKeyboardToCallBox();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // A menu or a dialog over the text (Format > Preamble > Font) leaves the editing on.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (watched == m_text && why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
            setEditing(false);
        break;
    }
    default:
        break;
    }
    return QGroupBox::eventFilter(watched, event);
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
    (void)show(text); // a text that is missing leaves the panel empty at the start: nothing to say
    return m_shownNotice;
}

InfoText InfoPanel::selected() const {
    return m_preamble->isChecked() ? InfoText::Preamble : InfoText::Instructions;
}

bool InfoPanel::show(InfoText text) {
    ShownText shown = m_texts.load(text);
    m_shownNotice = shown.notice;
    if (shown.empty())
        return false;
    // What the text shown before had at the insertion point is not carried over: a plain text is
    // in the box's own font, as is what the operator types into it.
    m_text->setCurrentCharFormat(QTextCharFormat());
    if (shown.formatted) {
        // The box keeps its own document (and with it its default font); the text and its
        // formatting are copied in.
        m_text->clear();
        QTextCursor(m_text->document()).insertFragment(QTextDocumentFragment(shown.formatted.get()));
    } else {
        m_text->setPlainText(*shown.plain);
    }
    m_text->moveCursor(QTextCursor::Start);
    m_text->document()->setModified(false);
    m_shown = text;
    return true;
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

bool InfoPanel::saveChanges() {
    // Filed under the text the panel holds, which is the selected one unless nothing was shown yet.
    const InfoText text = m_shown.value_or(selected());
    if (const platform::Result saved = m_texts.save(text, *m_text->document()); !saved) {
        emit notice(platform::kCrLf + QStringLiteral("CHANGES NOT SAVED: ") + saved.error());
        return false;
    }
    m_text->document()->setModified(false);
    m_shown = text;
    return true;
}

void InfoPanel::giveKeyboardToCallBox() {
    if (m_callBox)
        m_callBox->setFocus(Qt::OtherFocusReason);
}

} // namespace corvalen::preamble

#include "moc_info_panel.cpp"
