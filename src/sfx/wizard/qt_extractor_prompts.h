#pragma once

#include "sfx/engine/extractor.h"

#include <functional>
#include <QPointer>
#include <QWidget>

namespace corvalen::sfx::wizard {

// The engine's questions as real dialogs and message boxes, owned by the wizard window when there is
// one and by no window in an unattended run.
class QtExtractorPrompts final : public ExtractorPrompts {
public:
    // `beforeDialog` runs before any dialog is made, so an unattended run starts the window system
    // only when it has something to ask.
    explicit QtExtractorPrompts(std::function<void()> beforeDialog = {});

    void setOwner(QWidget* owner) { m_owner = owner; }
    QWidget* owner() const { return m_owner; }

    std::optional<std::string> password(const std::string& entryName) override;
    std::optional<std::string> partLocation(int part, const std::string& suggestion) override;
    bool insertDisk(int part, char drive) override;
    OverwriteAnswer confirmOverwrite(const std::string& path) override;
    ErrorAnswer extractionError(const std::string& path) override;
    bool createFolder(const std::string& path) override;
    void folderCreationError(const std::string& path) override;
    void archiveError(const std::string& message) override;

private:
    std::optional<std::string> askText(const QString& label, const QString& prefill, bool masked);
    void ready() const;

    std::function<void()> m_beforeDialog;
    QPointer<QWidget> m_owner;
};

} // namespace corvalen::sfx::wizard
