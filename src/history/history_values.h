#pragma once

// Plain values of the history that the program hands to its history module and gets back: no
// code of their own beyond what the header holds, so either side may make them.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvalen::history {

// What an import of session files did.
struct ImportResult {
    struct Skipped {
        QString file; // the file's name
        QString reason;
    };
    int files = 0;        // session files found
    int added = 0;        // nets new to the history
    int alreadyThere = 0; // nets the history held already (left as they were)
    int empty = 0;        // files of a session without check-ins: no net to keep
    QList<Skipped> damaged;
    QString failure; // why the import stopped before its end (database, cancel, deadline); "" when it did not

    // Every file was read and every net is in the history.
    bool complete() const { return failure.isEmpty() && damaged.isEmpty(); }
};

// What keeping a net in the history did.
struct KeepOutcome {
    QString failure;        // why the net is not in the history now; "" when it is
    bool setAside = false;  // not kept now: set aside beside the history, kept with the next net kept
    int earlierKept = 0;    // nets set aside before, kept with this one
    QStringList unreadable; // files among those set aside that hold no net, with the reasons (left alone)

    bool kept() const { return failure.isEmpty(); }
};

// What an ADIF log says about the net beyond its check-ins; empty values are left out.
struct AdifNet {
    QString netName;   // each record's COMMENT
    QString frequency; // MHz, as the operator wrote it
    QString band;
    QString mode;
    QDateTime created; // the header's CREATED_TIMESTAMP (UTC)
    QString programVersion;
};

enum class ExportFormat { Csv, Adif };

// "history.sqlite" in the data folder: every net the program recorded or imported.
inline QString historyDatabasePath(const QString& dataFolder) {
    return dataFolder + QStringLiteral("history.sqlite");
}

} // namespace corvalen::history
