#pragma once

#include "platform/expected.h"
#include "platform/result.h"
#include "platform/task.h"
#include "update_fetch.h"
#include "update_progress.h"
#include "update_services.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QProcess>
#include <QTimer>

namespace corvalen::online {

// One stage of the start-up updates as a task driven by the event loop: `start()` begins it,
// `transfer` tells how a download moves, `finished` comes exactly once with the stage's result, and
// `cancel(reason)` ends it at once with the reason as its failure; what it fetched so far is
// dropped. Every stage has an overall deadline; a download has its own within it.
// A stage gathers and checks everything it needs before it changes anything local, and its local
// changes happen in one go at its end, so a stage that is cancelled or runs out of time leaves
// every file as it was.
class UpdateStage : public platform::Task {
    Q_OBJECT
public:
    UpdateStage(UpdateServices& services, UpdateFetcher& fetcher, QObject* parent = nullptr);
    ~UpdateStage() override;

    // The stage's caption in the update window ("CHECKING FOR UPDATES").
    virtual QString caption() const;

signals:
    void transfer(qint64 done, qint64 total);
    // A download was refused: what the operator is told about it (one line).
    void refused(const QString& notice);
    void finished(const corvalen::platform::Result& result);

protected:
    using Check = std::function<platform::Result(const QByteArray& body)>;
    using Then = std::function<void(platform::Expected<QByteArray> body)>;

    virtual void runStage() = 0;
    // The whole stage may take this long; the sum of its downloads' deadlines and its programs'.
    virtual std::chrono::milliseconds deadline() const = 0;

    // Downloads `path`, checks the whole body with `check` and hands it on, or the reason it was
    // refused. `then` is called on the window thread, and only while the stage still runs.
    void fetch(const QString& path, const FetchBudget& budget, Check check, Then then);
    // Downloads the server's date file at `path` and hands on its date and the file. A date the server cannot
    // give, or one that is no date, ends the stage with "no <what> date" (logged, no message): the
    // stage has nothing to compare.
    void fetchServerDate(const QString& path, const QString& what,
                         std::function<void(QDate serverDay, const QByteArray& dateFile)> then);
    // Runs a program to its end within `limit` and hands on its exit status.
    void runProgram(const QString& program, const QStringList& arguments, std::chrono::milliseconds limit,
                    std::function<void(platform::Expected<int> exitStatus)> then);
    // The operator's answer; the stage's clock stops while the question is open.
    platform::Answer ask(const platform::Message& message);
    // Writes the refusal to the log and tells the window.
    void refuse(const QString& notice, const QString& reason);

    void finish(const platform::Result& result);

    UpdateServices& m_services;
    UpdateFetcher& m_fetcher;

private:
    void run() final;
    void stop(const QString& reason) final;
    void timedOut() final;
    void stopWork();

    std::unique_ptr<platform::Transfer> m_transfer;
    std::unique_ptr<QProcess> m_process;
    QTimer m_workClock; // the download or program under way
};

} // namespace corvalen::online
