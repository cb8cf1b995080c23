#pragma once

#include "appearance/appearance_dialogs.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "preamble/info_texts.h"

#include <optional>
#include <QGroupBox>

class QBoxLayout;
class QRadioButton;
class QTextEdit;

namespace corvalen::preamble {

struct InfoPanelServices {
    QString dataFolder;
    appearance::AppearanceDialogs& dialogs;
    const platform::SettingsStore& settings; // the "Preamble" keys, read only
    platform::Prompts& prompts;              // whether to save changes before another text shows
    bool screenIs1024x768 = false;
};

// fraInfo: the preamble or the instructions in a rich-text box the operator may format and save.
// Clicking an option shows its text with the insertion point at the start; " PREAMBLE" then gives
// the keyboard to the call box, " INSTRUCTIONS" leaves it where it was.
// The text is read, not typed into, until the operator chooses to edit it (a click into it, or
// Edit Text); Escape ends that and gives the keyboard back to the call box, and so does leaving
// the text. Tab always moves on.
class InfoPanel : public QGroupBox {
    Q_OBJECT
public:
    // `callBox` takes the keyboard after the preamble is shown and after a font is chosen.
    InfoPanel(InfoPanelServices services, QWidget* callBox, QWidget* parent = nullptr);

    // Selects the text's option and shows it without moving the keyboard, as at start-up. The
    // notice about a formatted copy set aside is returned, not said.
    QString select(InfoText text);
    // What clicking the text's option does: unsaved changes are saved or dropped as the operator
    // answers (Cancel keeps everything as it was), then the text is shown. A text whose files are
    // both missing leaves the panel and its option as they were, and says so.
    void choose(InfoText text);
    InfoText selected() const;

    // Format > Preamble: the font dialog and the colour dialog for the selected text, and Save
    // Changes (the panel as the formatted copy of the selected text). Cancel changes nothing.
    void chooseFont();
    void chooseColour();
    // Writes the panel as the formatted copy of the text it shows; false (and the reason said)
    // when that failed.
    bool saveChanges();
    // Format > Preamble > Edit Text: the keyboard goes into the text, which takes it.
    void editText();

    // Whether the operator is editing the text: only then do its keys stay in it.
    bool editing() const { return m_editing; }
    // The controls that take the keyboard: the two options and the text.
    QList<QWidget*> keyboardControls() const;
    QRadioButton* preambleOption() const { return m_preamble; }         // optPreamble
    QRadioButton* instructionsOption() const { return m_instructions; } // optInstructions
    QTextEdit* textBox() const { return m_text; }                       // rtfInfo

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // For the status line.
    void notice(const QString& text);

private:
    // Loads the text into the box; false, and the box as it was, when the text is missing.
    bool show(InfoText text);
    // Asks about unsaved changes; false when the operator cancelled or the save failed.
    bool settleChanges();
    void checkOptionOfShownText();
    static QString captionOf(InfoText text);
    void giveKeyboardToCallBox();
    void setEditing(bool editing);

    InfoPanelServices m_s;
    InfoTexts m_texts;
    QWidget* m_callBox;
    QBoxLayout* m_options;
    QRadioButton* m_preamble;
    QRadioButton* m_instructions;
    QTextEdit* m_text;
    bool m_editing = false;
    std::optional<InfoText> m_shown; // the text the box holds; none before the first was shown
    QString m_shownNotice;           // about the last text shown: a formatted copy set aside
};

} // namespace corvalen::preamble
