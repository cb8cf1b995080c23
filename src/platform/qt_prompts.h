#pragma once

#include "prompts.h"

class QWidget;

namespace corvalen::platform {

// Message boxes owned by a window.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget* owner) : m_owner(owner) {}
    Answer ask(const Message& message) override;
    QString chooseSaveFile(const FileDialog& dialog) override;
    QString chooseOpenFile(const FileDialog& dialog) override;
    void setOwner(QWidget* owner) { m_owner = owner; }

private:
    QWidget* m_owner;
};

} // namespace corvalen::platform
