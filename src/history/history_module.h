#pragma once

// What the program asks of its history module (the database, the import of session files, the
// History window and the command line's import and export), kept to plain values and interfaces:
// the module holds its own copies of the libraries both sides link, so nothing but the values of
// these headers (whose code is all inline) and these interfaces crosses between them.
#include "history_values.h"
#include "net_record.h"
#include "platform/expected.h"
#include "platform/result.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <QDate>
#include <QObject>
#include <QString>

class QWidget;

namespace corvalen::platform {
class Prompts;
}

namespace corvalen::history {

// An import of session files while it runs. Destroying it stops the import without a word.
class ImportRun {
public:
    virtual ~ImportRun() = default;
    // Stops the import; `finished` still comes, with the cancel as its failure.
    virtual void cancel() = 0;
};

struct ImportCallbacks {
    std::function<void(int done, int total)> progress;
    // Another program holds the history's write lock: the import waits for it.
    std::function<void()> waiting;
    // Exactly once, unless the run is destroyed first; the run may be destroyed from here.
    std::function<void(const ImportResult& result)> finished;
};

// A net's keeping while it waits for another program's write lock. Destroying it stops the wait:
// the net is set aside, without a word, to be kept with the next net kept.
class KeepRun {
public:
    virtual ~KeepRun() = default;
};

struct KeepCallbacks {
    // Another program holds the history's write lock: the keeping waits for it.
    std::function<void()> waiting;
    // Exactly once, unless the run is destroyed first; the run may be destroyed from here.
    std::function<void(const KeepOutcome& outcome)> finished;
};

// Reports > History as the program opens it.
struct HistoryWindowRequest {
    QDate today;
    // The exports' file dialogs and messages: the program's own, called through their interface
    // with the plain request values of prompts.h.
    platform::Prompts* prompts = nullptr;
    std::function<AdifNet()> adif; // the ADIF header's values at the time of each export
    QWidget* parent = nullptr;
};

// --import-sessions or --export, with what the program read from its settings.
struct HistoryCommand {
    enum class Action { ImportSessions, Export };
    Action action = Action::ImportSessions;
    QString importFolder;
    ExportFormat format = ExportFormat::Adif;
    QDate from; // both days included
    QDate to;
    QString exportFile;
    AdifNet about;
};

// One opened history database.
class History {
public:
    virtual ~History() = default;
    // Records the net in one transaction; the same net again replaces it, keeping the check-in
    // times the history has where the net lacks them. Without another writer the net is kept
    // before this returns: `finished` has come and the answer is null. Otherwise the answer waits
    // for the write lock (up to 10 s) off the caller's stack; a net not kept then is set aside
    // and kept with the next net kept, and `finished` says so.
    virtual std::unique_ptr<KeepRun> keepNet(const NetRecord& net, KeepCallbacks callbacks) = 0;
    // Every session file ("*.txt") of `folder`, a few per turn of the event loop.
    virtual std::unique_ptr<ImportRun>
    importSessions(const QString& folder, std::chrono::milliseconds deadline, ImportCallbacks callbacks) = 0;
    // The History window over this database, not yet shown; it must not outlive this object.
    virtual QWidget* makeWindow(const HistoryWindowRequest& request) = 0;
};

class HistoryModule {
public:
    virtual ~HistoryModule() = default;
    // The database at `path`, made or migrated as needed; or why it cannot be opened.
    virtual platform::Expected<std::unique_ptr<History>> open(const QString& path) = 0;
    // Runs the command through the running application's event loop, reporting on `out` and
    // `err`; the program's exit status (0 all done, 2 damaged session files skipped, 1 failed).
    virtual int runCommand(const QString& databasePath, const HistoryCommand& command, std::FILE* out,
                           std::FILE* err) = 0;
};

} // namespace corvalen::history

// The module's root object implements HistoryModule and lives as long as the process. The number
// changes with any change to these interfaces or to the values that cross them.
#define CORVALEN_HISTORY_PART_IID "org.corvalen.Qtx.HistoryModule/1"
Q_DECLARE_INTERFACE(corvalen::history::HistoryModule, CORVALEN_HISTORY_PART_IID)
