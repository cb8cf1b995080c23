#pragma once

#include "appearance/appearance_dialogs.h"
#include "platform/settings_store.h"
#include "preamble/info_texts.h"

#include <QGroupBox>

class QBoxLayout;
class QRadioButton;
class QTextEdit;

namespace corvalen::preamble {

struct InfoPanelServices {
    QString dataFolder;
    appearance::AppearanceDialogs& dialogs;
    const platform::SettingsStore& settings; // the "Preamble" keys, read only
    bool screenIs1024x768 = false;
};

// fraInfo: the preamble or the instructions in a rich-text box the operator may format and save.
// Clicking an option shows its text with the insertion point at the start; " PREAMBLE" then gives
// the keyboard to the call box, " INSTRUCTIONS" leaves it where it was.
class InfoPanel : public QGroupBox {
    Q_OBJECT
public:
    // `callBox` takes the keyboard after the preamble is shown and after a font is chosen.
    InfoPanel(InfoPanelServices services, QWidget* callBox, QWidget* parent = nullptr);

    // Selects the text's option and shows it without moving the keyboard, as at start-up. The
    // notice about a formatted copy set aside is returned, not said.
    QString select(InfoText text);
    InfoText selected() const;

    // Format > Preamble: the font dialog and the colour dialog for the selected text, and Save
    // Changes (the panel as the formatted copy of the selected text). Cancel changes nothing.
    void chooseFont();
    void chooseColour();
    void saveChanges();

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // For the status line.
    void notice(const QString& text);

private:
    QString show(InfoText text);
    void giveKeyboardToCallBox();

    InfoPanelServices m_s;
    InfoTexts m_texts;
    QWidget* m_callBox;
    QBoxLayout* m_options;
    QRadioButton* m_preamble;
    QRadioButton* m_instructions;
    QTextEdit* m_text;
};

} // namespace corvalen::preamble
