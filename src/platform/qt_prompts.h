#pragma once

#include "keyboard_locks.h"
#include "prompts.h"

class QWidget;

namespace corvalen::platform {

// Message boxes and file dialogs over the window that has the keyboard when they come up (the
// owner when none has), which has the keyboard again after them. With the keyboard given, Caps Lock is off
// while a file dialog is open, so a typed file name is not turned into capitals.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* owner, KeyboardLocks* keyboard = nullptr)
        : m_owner(owner), m_keyboard(keyboard) {}
    Answer ask(const Message& message) override;
    QString chooseSaveFile(const FileDialog& dialog) override;
    QString chooseOpenFile(const FileDialog& dialog) override;
    QString chooseFolder(const FileDialog& dialog) override;
    void setOwner(QWidget* owner) { m_owner = owner; }

private:
    QWidget* asker() const;
    void giveTheKeyboardBack(QWidget* asker);
    QWidget* m_owner;
    KeyboardLocks* m_keyboard;
};

} // namespace corvalen::platform
