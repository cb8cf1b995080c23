#pragma once

#include "platform/task.h"

#include <chrono>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <vector>

namespace corvalen::platform {

// How long a transfer may wait and how much it may take.
struct TransferLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds stallTimeout{30'000}; // no byte moved for this long: the transfer fails
    qint64 maxBodyBytes = qint64(64) << 20;         // a longer body is a failure, never cut content
    int maxRedirects = 5;
};

// What a finished transfer gives back: the whole body, or the reason it failed.
struct TransferOutcome {
    QByteArray body;
    QString error;   // "" on success; in words an operator can read ("cannot connect to ...: ...")
    long status = 0; // the HTTP status, or the last FTP reply code; 0 for file URLs
    // The server could not be reached or went silent (refused or timed-out connect, no data within
    // the stall time-out), as opposed to a server that answered with an error.
    bool serverUnreachable = false;

    bool ok() const { return error.isEmpty(); }
};

// One transfer, running off the window thread: a task, started by the `Transfers` that made it.
// It emits `progress` while bytes move and exactly one `finished`, on the thread that started it;
// the window keeps painting and handling events meanwhile. `cancel()` makes it finish soon with a
// failure. The owner deletes it after `finished` (deleting it earlier cancels it and waits for its
// worker to stop).
class Transfer : public Task {
    Q_OBJECT
public:
    using Task::cancel;
    using Task::Task;
    void cancel() { cancel(QStringLiteral("cancelled")); }

    // The outcome once `finished` went out through `finish`; empty before.
    const std::optional<TransferOutcome>& outcome() const { return m_outcome; }

signals:
    void step(const QString& operation); // FTP sessions: each operation as it starts
    void finished(const corvalen::platform::TransferOutcome& outcome);

protected:
    // Keeps the outcome and emits `finished`, once; backends finish through this, so that
    // `waitFor` called after the signal went out still returns.
    void finish(const TransferOutcome& outcome);

private:
    std::optional<TransferOutcome> m_outcome;
};

// An FTP account and the files one session stores.
struct FtpAccount {
    QUrl server; // "ftp://host:port/"
    QString user;
    QString password;
};
struct FtpPut {
    QString localPath;
    QString remoteName; // stored without surrounding blanks; the step's text shows it as given
};

// Starts transfers. Real: libcurl (http, https, ftp, file URLs). Tests run it against loopback
// servers on free ports.
class Transfers {
public:
    virtual ~Transfers() = default;

    // Gets the whole body of `url`. A reply other than 2xx is a failure, never content.
    virtual std::unique_ptr<Transfer> get(const QUrl& url, const TransferLimits& limits = {}) = 0;

    // One FTP session: log in, change to `folder`, store each file under its remote name in order,
    // close. Emits `step` with each operation's text; the first failure ends the session.
    virtual std::unique_ptr<Transfer> putFiles(const FtpAccount& account, const QString& folder,
                                               std::vector<FtpPut> files,
                                               const TransferLimits& limits = {}) = 0;
};

// Waits for a transfer while the calling thread's events keep running (a local event loop), and
// returns its outcome. For start-up steps that must finish before the next, and for tests.
TransferOutcome waitFor(Transfer& transfer);

} // namespace corvalen::platform

Q_DECLARE_METATYPE(corvalen::platform::TransferOutcome)
