/*
 * Turns the engine's questions into modal Qt dialogs. Each public answer first calls ready(),
 * which runs the beforeDialog callback so the window system exists. It then builds a dialog
 * parented to the owner window, which may be null. Texts come from the engine's prompt texts. Each
 * dialog's result maps onto the engine's answer types, and a dismissed dialog maps to the refusing
 * answer.
 */
#include "qt_extractor_prompts.h"

#include "sfx/engine/prompt_texts.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace corvalen::sfx::wizard {

namespace {

namespace engine_texts = corvalen::sfx::texts;

// Fixed texts arrive as string_view, which need not be null-terminated, so the size is passed
// explicitly.
QString text(std::string_view fixed) {
    return QString::fromUtf8(fixed.data(), qsizetype(fixed.size()));
}
QString text(const std::string& filled) {
    return QString::fromStdString(filled);
}

// adjustSize comes first so that rect() holds the dialog's final size when its centre is aligned
// with the screen's.
void centreOnScreen(QWidget& dialog) {
    dialog.adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
}

} // namespace

QtExtractorPrompts::QtExtractorPrompts(std::function<void()> beforeDialog)
    : m_beforeDialog(std::move(beforeDialog)) {}

void QtExtractorPrompts::ready() const {
    if (m_beforeDialog)
        m_beforeDialog();
}

// Returns nullopt when the dialog is cancelled or closed. An accepted empty field returns an empty
// string, which is distinct from a cancel.
std::optional<std::string> QtExtractorPrompts::askText(const QString& label, const QString& prefill,
                                                       bool masked) {
    ready();
    QInputDialog dialog(m_owner);
    // The object names tell the password dialog from the next-part dialog.
    dialog.setObjectName(masked ? QStringLiteral("dlgPassword") : QStringLiteral("dlgNextPart"));
    dialog.setWindowTitle(text(engine_texts::kProgramTitle));
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setLabelText(label);
    dialog.setTextValue(prefill);
    dialog.setOkButtonText(QStringLiteral("&OK"));
    dialog.setCancelButtonText(QStringLiteral("&Cancel"));
    centreOnScreen(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtExtractorPrompts::password(const std::string& entryName) {
    // The password field starts empty and echoes masked characters.
    return askText(text(engine_texts::passwordText(entryName)), {}, true);
}

std::optional<std::string> QtExtractorPrompts::partLocation(int part, const std::string& suggestion) {
    // The suggested location is prefilled and shown in clear text.
    return askText(text(engine_texts::partLocationText(part)), QString::fromStdString(suggestion), false);
}

bool QtExtractorPrompts::insertDisk(int part, char drive) {
    ready();
    QMessageBox box(QMessageBox::NoIcon, text(engine_texts::kProgramTitle),
                    text(engine_texts::insertDiskText(part, drive)), QMessageBox::Ok | QMessageBox::Cancel,
                    m_owner);
    // Only OK counts as inserted; Cancel or closing the box answers false.
    return box.exec() == QMessageBox::Ok;
}

OverwriteAnswer QtExtractorPrompts::confirmOverwrite(const std::string& path) {
    ready();
    // Starts with no standard buttons so the three custom captions can be added with their roles.
    QMessageBox box(QMessageBox::Question, text(engine_texts::kOverwriteTitle),
                    text(engine_texts::overwriteText(path)), QMessageBox::NoButton, m_owner);
    box.setObjectName(QStringLiteral("dlgOverwrite"));
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* yesToAll = box.addButton(QStringLiteral("&Yes to All"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    // No is both the default and the escape button, so Enter or Esc declines the overwrite.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    centreOnScreen(box);
    box.exec();
    // The answer comes from which button was clicked, and anything other than the two Yes buttons
    // falls through to No.
    if (box.clickedButton() == yes)
        return OverwriteAnswer::Yes;
    if (box.clickedButton() == yesToAll)
        return OverwriteAnswer::YesToAll;
    return OverwriteAnswer::No;
}

ErrorAnswer QtExtractorPrompts::extractionError(const std::string& path) {
    ready();
    QMessageBox box(QMessageBox::Warning, text(engine_texts::kExtractionErrorTitle),
                    text(engine_texts::extractionErrorText(path)),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_owner);
    // Application-modal, so no other window takes input while the error is pending.
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Yes);
    // Yes retries the entry and No skips it. Cancel, Escape or closing the box cancels the
    // extraction.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ErrorAnswer::Retry;
    case QMessageBox::No:
        return ErrorAnswer::Skip;
    default:
        return ErrorAnswer::Cancel;
    }
}

bool QtExtractorPrompts::createFolder(const std::string& path) {
    ready();
    QMessageBox box(QMessageBox::Question, text(engine_texts::kDestinationFolderTitle),
                    text(engine_texts::createFolderText(path)), QMessageBox::Yes | QMessageBox::No, m_owner);
    // Yes is the default, so Enter creates the folder; any other close answers false.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

// Informational only: the box returns nothing and the caller decides what follows.
void QtExtractorPrompts::folderCreationError(const std::string& path) {
    ready();
    QMessageBox box(QMessageBox::Critical, text(engine_texts::kFolderCreationErrorTitle),
                    text(engine_texts::folderCreationErrorText(path)), QMessageBox::Ok, m_owner);
    box.exec();
}

void QtExtractorPrompts::archiveError(const std::string& message) {
    ready();
    QMessageBox box(QMessageBox::Critical, text(engine_texts::kProgramTitle), QString::fromStdString(message),
                    QMessageBox::Ok, m_owner);
    box.exec();
}

} // namespace corvalen::sfx::wizard
