#include "qt_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace corvalen::platform {

namespace {

QMessageBox::StandardButton toButton(Answer a) {
    switch (a) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons toButtons(Buttons b) {
    switch (b) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(Icon i) {
    switch (i) {
    case Icon::None:
        return QMessageBox::NoIcon;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtPrompts::giveTheKeyboardBack() {
    // The window under the question takes the keyboard again, its menus' access keys included,
    // also where no window manager hands the focus back.
    if (m_owner && m_owner->isVisible())
        m_owner->activateWindow();
}

Answer QtPrompts::ask(const Message& message) {
    QMessageBox box(toIcon(message.icon), message.title, message.text, toButtons(message.buttons), m_owner);
    box.setDefaultButton(toButton(message.defaultAnswer));
    const int chosen = box.exec();
    giveTheKeyboardBack();
    switch (chosen) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return message.buttons == Buttons::Ok || message.buttons == Buttons::OkCancel ? Answer::Ok
                                                                                      : Answer::Cancel;
    }
}

QString QtPrompts::chooseSaveFile(const FileDialog& dialog) {
    const CapsLockReleased released(m_keyboard);
    const QString start = dialog.fileName.isEmpty() ? dialog.folder : dialog.folder + dialog.fileName;
    // Qt's dialog asks before replacing an existing file.
    const QString chosen = QFileDialog::getSaveFileName(m_owner, dialog.title, start, dialog.filter);
    giveTheKeyboardBack();
    return chosen;
}

QString QtPrompts::chooseOpenFile(const FileDialog& dialog) {
    const CapsLockReleased released(m_keyboard);
    const QString chosen = QFileDialog::getOpenFileName(m_owner, dialog.title, dialog.folder, dialog.filter);
    giveTheKeyboardBack();
    return chosen;
}

QString QtPrompts::chooseFolder(const FileDialog& dialog) {
    const CapsLockReleased released(m_keyboard);
    const QString chosen = QFileDialog::getExistingDirectory(m_owner, dialog.title, dialog.folder);
    giveTheKeyboardBack();
    return chosen;
}

} // namespace corvalen::platform
