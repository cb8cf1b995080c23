#pragma once

// Answers, in order, the modal dialogs a window opens while a test waits on it.

#include <deque>
#include <functional>
#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace corvalen::sfx::wizard::testing {

// The button of `dialog` whose caption is `text` (mnemonics included), or null.
inline QAbstractButton* buttonNamed(QWidget* dialog, const QString& text) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class DialogScript {
public:
    using Step = std::function<void(QWidget*)>;

    // Clicks the button captioned `text`.
    static Step click(const QString& text) {
        return [text](QWidget* dialog) {
            if (QAbstractButton* b = buttonNamed(dialog, text))
                b->click();
        };
    }

    // Each step handles one dialog, the first step the first dialog that appears.
    explicit DialogScript(std::deque<Step> steps)
        : m_steps(std::move(steps)), m_timer(std::make_unique<QTimer>()) {
        m_timer->setInterval(5);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { poll(); });
        m_timer->start();
    }
    explicit DialogScript(const QString& buttonText) : DialogScript(std::deque<Step>{click(buttonText)}) {}

    std::vector<QString> titles; // of the dialogs handled, in order
    std::vector<QString> texts;  // their main texts, where they are message boxes

    bool done() const { return m_steps.empty(); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_steps.empty() || !modal || !modal->isVisible() || modal == m_last.data())
            return;
        m_last = modal;
        titles.push_back(modal->windowTitle());
        texts.push_back(modal->property("text").toString());
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(modal);
    }

    std::deque<Step> m_steps;
    std::unique_ptr<QTimer> m_timer;
    QPointer<QWidget> m_last;
};

// Closes a modal dialog that nobody answers within two seconds, so a test that did not expect it
// fails instead of hanging.
class UnansweredDialogGuard {
public:
    UnansweredDialogGuard() : m_timer(std::make_unique<QTimer>()) {
        m_timer->setInterval(2000);
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal == m_seen.data()) {
                unanswered.push_back(modal->windowTitle());
                modal->close();
            }
            m_seen = modal;
        });
        m_timer->start();
    }
    std::vector<QString> unanswered;

private:
    std::unique_ptr<QTimer> m_timer;
    QPointer<QWidget> m_seen;
};

} // namespace corvalen::sfx::wizard::testing
