#pragma once

#include "platform/prompts.h"
#include "platform/result.h"
#include "platform/settings_store.h"

#include <QString>

namespace corvalen::report {

// The sessions added to this month's totals, so that one net is not counted twice when its file
// is opened again (to print or export it) and the program ends once more. A session is known by
// its name (the file it was saved as, or its date) and by a fingerprint of its content; the list
// is emptied with the totals at the start of a month.
struct ReportedSession {
    QString name;
    QString fingerprint;
};

// A session offered to the month's report: which it is and what it adds.
struct SessionForReport {
    ReportedSession session;
    int checkIns = 0;
    int traffic = 0;
};

enum class EarlierReport {
    None,        // not added this month
    SameContent, // this very list was added (under any name)
    SameName,    // a session of this name was added, with other check-ins
};

EarlierReport earlierReportOf(const platform::SettingsStore& store, const ReportedSession& session);

// Adds the session's check-ins and traffic to the totals as stored now (not as they were at
// start-up: the report may have been reset or edited since) and records it as added, in one change
// of the store. Both are kept or neither: a failure leaves nothing that a later attempt would add
// a second time.
platform::Result addToReport(platform::SettingsStore& store, const SessionForReport& session);

// The question whether to add the session, under `title`: the plain one with Cancel as its
// default, or, when the session (or one of its name) was added already this month, one that says
// so with No as its default.
platform::Message reportQuestion(const QString& title, const ReportedSession& session, EarlierReport earlier);

struct ReportAnswer {
    platform::Answer answer = platform::Answer::Cancel;
    platform::Result added = platform::Result::success(); // on Yes: whether it was added
};

// Asks the question and, on Yes, adds the session (addToReport).
ReportAnswer offerToReport(platform::Prompts& prompts, platform::SettingsStore& store, const QString& title,
                           const SessionForReport& session);

// What the operator is told when the session could not be added.
platform::Message reportNotSaved(const QString& reason);

// A new month: nothing is reported yet.
platform::Result forgetReported(platform::SettingsStore& store);

} // namespace corvalen::report
