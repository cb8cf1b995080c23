/*
 * Shows Qt message boxes and file dialogs for the Prompts interface, mapping its answers, button
 * sets and icons onto QMessageBox values. Each prompt picks its parent with asker() and runs
 * modally. It then calls giveTheKeyboardBack, so the keyboard returns to that window, or to the
 * owner when that window has closed meanwhile. File dialogs also hold a CapsLockReleased for as
 * long as they are open.
 */
#include "qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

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
    // Reached only for a value outside the listed enumerators.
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

QWidget* QtPrompts::asker() const {
    // The window that has the keyboard when the question comes (the main window, or one beside it:
    // a report, the History): the question stands over it and hands the keyboard back to it.
    QWidget* active = QApplication::activeWindow();
    // An active window that is hidden is passed over; the owner may itself be null, and the box
    // then has no parent.
    return active && active->isVisible() ? active : m_owner;
}

void QtPrompts::giveTheKeyboardBack(QWidget* asker) {
    // Also where no window manager hands the focus back; the menus' access keys work again at once.
    QWidget* back = asker && asker->isVisible() ? asker : m_owner;
    if (back && back->isVisible())
        back->activateWindow();
}

Answer QtPrompts::ask(const Message& message) {
    // Held as a QPointer because the asking window can be destroyed while the box runs; it then
    // reads as null and giveTheKeyboardBack falls back to the owner.
    const QPointer<QWidget> from = asker();
    QMessageBox box(toIcon(message.icon), message.title, message.text, toButtons(message.buttons), from);
    box.setDefaultButton(toButton(message.defaultAnswer));
    const int chosen = box.exec();
    giveTheKeyboardBack(from);
    switch (chosen) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Any other result counts as Ok when the buttons offered Ok, and as Cancel for the Yes/No
    // sets.
    default:
        return message.buttons == Buttons::Ok || message.buttons == Buttons::OkCancel ? Answer::Ok
                                                                                      : Answer::Cancel;
    }
}

QString QtPrompts::chooseSaveFile(const FileDialog& dialog) {
    const CapsLockReleased released(m_keyboard);
    const QPointer<QWidget> from = asker();
    // The folder is joined to the name as it is, so it must end in a separator: "/home/x/" and
    // "a.txt" start at "/home/x/a.txt".
    const QString start = dialog.fileName.isEmpty() ? dialog.folder : dialog.folder + dialog.fileName;
    // Qt's dialog asks before replacing an existing file.
    const QString chosen = QFileDialog::getSaveFileName(from, dialog.title, start, dialog.filter);
    giveTheKeyboardBack(from);
    // An empty string when the operator cancels.
    return chosen;
}

QString QtPrompts::chooseOpenFile(const FileDialog& dialog) {
    const CapsLockReleased released(m_keyboard);
    const QPointer<QWidget> from = asker();
    const QString chosen = QFileDialog::getOpenFileName(from, dialog.title, dialog.folder, dialog.filter);
    giveTheKeyboardBack(from);
    return chosen;
}

QString QtPrompts::chooseFolder(const FileDialog& dialog) {
    const CapsLockReleased released(m_keyboard);
    const QPointer<QWidget> from = asker();
    // Only a folder to start in: there is no file name to offer.
    const QString chosen = QFileDialog::getExistingDirectory(from, dialog.title, dialog.folder);
    giveTheKeyboardBack(from);
    return chosen;
}

} // namespace corvalen::platform
