#pragma once

#include <functional>
#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace corvalen::testing {

// Looks at each modal window that opens while it lives, hands it to `seen`, then closes it with
// `close` (the default presses reject), so code that waits on a modal window can run in a test.
class ModalWatch {
public:
    explicit ModalWatch(
        std::function<void(QDialog*)> seen,
        std::function<void(QDialog*)> close = [](QDialog* d) { d->reject(); })
        : m_seen(std::move(seen)), m_close(std::move(close)) {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_last)
                return;
            m_last = dialog;
            ++count;
            m_seen(dialog);
            m_close(dialog);
        });
        m_poll.start();
    }

    int count = 0;

private:
    std::function<void(QDialog*)> m_seen;
    std::function<void(QDialog*)> m_close;
    QTimer m_poll;
    QDialog* m_last = nullptr;
};

} // namespace corvalen::testing
