#pragma once

#include <QString>
#include <QStringView>

namespace corvalen::online {

// What the update window says while the start-up updates run.
inline constexpr QStringView kCheckingCaption = u"CHECKING FOR UPDATES";
inline constexpr QStringView kCheckingDetail = u"THIS MAY TAKE A WHILE - DEPENDING ON YOUR INTERNET SPEED";

// Where the start-up updates and the database upload show how far they are (the small window
// "CHECKING FOR UPDATES"). The updates call it on the window thread.
class UpdateProgress {
public:
    virtual ~UpdateProgress() = default;
    // The window's first line ("CHECKING FOR UPDATES", "UPLOADING dB TO SERVER"); `detail` is the
    // second line, hidden when empty.
    virtual void showCaption(const QString& caption, const QString& detail) = 0;
    // The transfer under way: `total` is -1 while its size is unknown (the bar then only shows
    // that something moves); done == total == 0 clears the bar between transfers.
    virtual void showTransfer(qint64 done, qint64 total) = 0;
    // The window steps aside while a question is asked, and comes back afterwards.
    virtual void setShown(bool shown) = 0;
};

// Shows nothing; for runs without a window.
class NoProgress final : public UpdateProgress {
public:
    void showCaption(const QString&, const QString&) override {}
    void showTransfer(qint64, qint64) override {}
    void setShown(bool) override {}
};

} // namespace corvalen::online
