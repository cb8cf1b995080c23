#pragma once

#include "online/update_progress.h"
#include "platform/prompts.h"

#include <functional>
#include <QElapsedTimer>
#include <QSize>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvalen::app {

// frmUpdate: "CHECKING FOR UPDATES" while the start-up downloads run (and while the database is
// uploaded at exit), with a bar, the bytes received and the rate of the transfer under way so a
// slow line visibly moves, and a SKIP button (and Escape) that ends the updates at once.
class UpdateWindow : public QWidget, public online::UpdateProgress {
    Q_OBJECT
public:
    explicit UpdateWindow(QSize screenPx, QWidget* parent = nullptr);

    void showCaption(const QString& caption, const QString& detail) override;
    void showTransfer(qint64 done, qint64 total) override;
    void setShown(bool shown) override;

    // What SKIP and Escape do; the button shows only once there is something to skip.
    void setSkipAction(std::function<void()> skip);

    // Whether it was ever drawn on the screen: then it, not the splash, was the first window.
    bool wasDrawn() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window while something can be skipped is the operator's way out too.
    void closeEvent(QCloseEvent* event) override;

private:
    void skip();

    QLabel* m_caption = nullptr;  // lblUpdate
    QLabel* m_detail = nullptr;   // lblUpdate1
    QLabel* m_received = nullptr; // lblTransfer: bytes received and the rate
    QProgressBar* m_bar = nullptr;
    QPushButton* m_skipButton = nullptr; // cmdSkip
    std::function<void()> m_skip;
    QElapsedTimer m_transferClock;
    bool m_drawn = false;
};

// "12,345 BYTES RECEIVED - 6.1 KB/S": what the window says of a transfer under way.
QString receivedText(qint64 bytes, qint64 elapsedMs);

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
    QString chooseFolder(const platform::FileDialog& dialog) override {
        return m_prompts.chooseFolder(dialog);
    }

private:
    platform::Prompts& m_prompts;
    UpdateWindow& m_window;
};

} // namespace corvalen::app
