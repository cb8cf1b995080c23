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
        : steps_(std::move(steps)), timer_(std::make_unique<QTimer>()) {
        timer_->setInterval(5);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { poll(); });
        timer_->start();
    }
    explicit DialogScript(const QString& buttonText) : DialogScript(std::deque<Step>{click(buttonText)}) {}

    std::vector<QString> titles; // of the dialogs handled, in order
    std::vector<QString> texts;  // their main texts, where they are message boxes

    bool done() const { return steps_.empty(); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (steps_.empty() || !modal || !modal->isVisible() || modal == last_.data())
            return;
        last_ = modal;
        titles.push_back(modal->windowTitle());
        texts.push_back(modal->property("text").toString());
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
    }

    std::deque<Step> steps_;
    std::unique_ptr<QTimer> timer_;
    QPointer<QWidget> last_;
};

// Closes a modal dialog that nobody answers within two seconds, so a test that did not expect it
// fails instead of hanging.
class UnansweredDialogGuard {
public:
    UnansweredDialogGuard() : timer_(std::make_unique<QTimer>()) {
        timer_->setInterval(2000);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal == seen_.data()) {
                unanswered.push_back(modal->windowTitle());
                modal->close();
            }
            seen_ = modal;
        });
        timer_->start();
    }
    std::vector<QString> unanswered;

private:
    std::unique_ptr<QTimer> timer_;
    QPointer<QWidget> seen_;
};

} // namespace corvalen::sfx::wizard::testing
