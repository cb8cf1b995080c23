#pragma once

#include "online/update_progress.h"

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

} // namespace corvalen::app
