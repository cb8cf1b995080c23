#pragma once

#include "online/update_progress.h"
#include "platform/prompts.h"

#include <QSize>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace corvalen::app {

// frmUpdate: "CHECKING FOR UPDATES" while the start-up downloads run (and while the database is
// uploaded at exit), with a bar for the transfer under way so a slow line visibly moves.
class UpdateWindow : public QWidget, public online::UpdateProgress {
    Q_OBJECT
public:
    explicit UpdateWindow(QSize screenPx, QWidget* parent = nullptr);

    void showCaption(const QString& caption, const QString& detail) override;
    void showTransfer(qint64 done, qint64 total) override;
    void setShown(bool shown) override;

private:
    // The transfers run in a local event loop, which paints; this only makes a change show before
    // the next transfer's first byte rather than after it.
    void paintSoon();

    QLabel* m_caption = nullptr; // lblUpdate
    QLabel* m_detail = nullptr;  // lblUpdate1
    QProgressBar* m_bar = nullptr;
};

// The questions and messages of the updates: the update window steps aside while one is open, so
// the box is never half hidden behind it, and comes back afterwards.
class PromptsOverUpdateWindow final : public platform::Prompts {
public:
    PromptsOverUpdateWindow(platform::Prompts& prompts, UpdateWindow& window)
        : m_prompts(prompts), m_window(window) {}

    platform::Answer ask(const platform::Message& message) override;
    QString chooseSaveFile(const platform::FileDialog& dialog) override {
        return m_prompts.chooseSaveFile(dialog);
    }
    QString chooseOpenFile(const platform::FileDialog& dialog) override {
        return m_prompts.chooseOpenFile(dialog);
    }

private:
    platform::Prompts& m_prompts;
    UpdateWindow& m_window;
};

} // namespace corvalen::app
