#pragma once

#include "platform/printer.h"
#include "report_totals.h"

#include <array>
#include <QDate>
#include <QFont>
#include <QString>

namespace corvalen::report {

// The month a report made on `today` is for, as the radiogram spells it: during the first nine
// days of a month the report is for the month before. The table's "JANURARY" is the net's own
// spelling and stays.
QString reportMonthWord(const QDate& today);

// The town (city and state) the report's message comes from, by the user's call; "" for a call
// the net has no town for.
QString originTownOf(const QString& call);

// A radiogram's check: the number of words of its text, counted as the ARRL counts them. Every
// group of letters or figures between blanks is one word, and so is a punctuation mark written out
// ("X" for a full stop, "QUERY"); the address and the signature are not counted.
int radiogramCheck(const QString& text);

// Everything the monthly report's radiogram shows, but the message number the operator types.
struct Radiogram {
    QString precedence = QStringLiteral("ROUTINE");
    QString hx = QStringLiteral("G");
    QString stationOfOrigin; // the user's call
    QString check;           // radiogramCheck() of the words
    QString placeOfOrigin;
    QString date;                  // "mm/dd/yy"
    QString addressee;             // the net manager: name, two spaces, call
    std::array<QString, 17> words; // the message text, one word each
    QString signatureName;
    QString signatureCall;
};

struct ReportPeople {
    QString userName;
    QString userCall;
    QString managerName;
    QString managerCall;
};

Radiogram radiogramFor(const ReportTotals& totals, const ReportPeople& people, const QDate& today);

// The radiogram on paper (or in a PDF), line by line at the columns the net's report form uses;
// the signature (name and call) follows the text's last word and is never broken over two lines.
// The caller sets the font and ends the document.
void printRadiogram(platform::PrintJob& job, const Radiogram& message, const QString& number);

// The report prints in Times New Roman 12 (a metric twin stands in where it is not installed).
QFont radiogramPrintFont();

} // namespace corvalen::report
