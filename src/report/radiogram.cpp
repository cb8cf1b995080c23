/*
 * Turns a month's report totals and the people concerned into a radiogram, and prints it on the
 * net's form. radiogramFor fills the header fields, looking up the town from a fixed table of
 * calls. It sets seventeen text words that carry the report month and the three totals, and counts
 * the check from those words. printRadiogram writes captions and values at fixed columns. It puts
 * the first thirteen words on one line and the last four with the signature on the next.
 */
#include "radiogram.h"

#include <QHash>
#include <QStringList>

namespace corvalen::report {

namespace {

const std::array<const char*, 12> kMonthWords = {"JANURARY",  "FEBRUARY", "MARCH",    "APRIL",
                                                 "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                 "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};

// Members of the net who send the report, and the towns their messages come from.
const QHash<QString, QString>& originTowns() {
    static const QHash<QString, QString> towns = {
        {QStringLiteral("K7MHL"), QStringLiteral("CORVALLIS OR")},
        {QStringLiteral("W7DGR"), QStringLiteral("ALBANY OR")},
        {QStringLiteral("N7LKT"), QStringLiteral("SALEM OR")},
        {QStringLiteral("KB7HJ"), QStringLiteral("EUGENE OR")},
        {QStringLiteral("KG7RQ"), QStringLiteral("CORVALLIS OR")},
        {QStringLiteral("AD7GW"), QStringLiteral("NEWPORT OR")},
        {QStringLiteral("W7PXL"), QStringLiteral("LEBANON OR")},
        {QStringLiteral("K7OTR"), QStringLiteral("SALEM OR")},
        {QStringLiteral("N7BEN"), QStringLiteral("MONMOUTH OR")},
    };
    return towns;
}

} // namespace

QString reportMonthWord(const QDate& today) {
    // On days 1 to 9 the table gives the previous month, and January wraps to December. So 5 March
    // gives index 1, "FEBRUARY", and 5 January gives index 11, "DECEMBER".
    if (today.day() <= 9) {
        const int previous = today.month() == 1 ? 12 : today.month() - 1;
        return QLatin1String(kMonthWords[std::size_t(previous - 1)]);
    }
    // Spelled out in full, as the calendar has it ("JANUARY" here: the table is only for the
    // month before).
    return QLocale(QLocale::English).monthName(today.month()).toUpper();
}

// simplified() trims the ends and turns each run of whitespace into one blank, so the split counts
// groups. "  A  B C " gives 3, and an empty text gives 0.
int radiogramCheck(const QString& text) {
    return static_cast<int>(text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

QString originTownOf(const QString& call) {
    // The call is trimmed and uppercased before lookup, so " k7mhl " finds "K7MHL". An unlisted
    // call gives an empty string.
    return originTowns().value(call.trimmed().toUpper());
}

Radiogram radiogramFor(const ReportTotals& totals, const ReportPeople& people, const QDate& today) {
    Radiogram r;
    r.stationOfOrigin = people.userCall;
    r.placeOfOrigin = originTownOf(people.userCall);
    r.date = today.toString(QStringLiteral("MM/dd/yy"));
    r.addressee = people.managerName + QStringLiteral("  ") + people.managerCall;
    const QString sessions = QString::number(totals.sessions);
    const QString checkIns = QString::number(totals.checkIns);
    const QString traffic = QString::number(totals.traffic);
    r.words = {QStringLiteral("CORVALEN"),
               QStringLiteral("NET"),
               QStringLiteral("REPORT"),
               QStringLiteral("FOR"),
               reportMonthWord(today),
               QStringLiteral("X"),
               sessions,
               QStringLiteral("SESSIONS"),
               QStringLiteral("CALLED"),
               QStringLiteral("X"),
               checkIns,
               QStringLiteral("CHECKINS"),
               QStringLiteral("X"),
               QStringLiteral("TRAFFIC"),
               QStringLiteral("COUNT"),
               traffic,
               QStringLiteral("73")};
    // Each entry is a single word: the literals, the month names and the numbers all lack blanks.
    // So the check counted from them always comes out "17".
    r.check =
        QString::number(radiogramCheck(QStringList(r.words.begin(), r.words.end()).join(QLatin1Char(' '))));
    r.signatureName = people.userName;
    r.signatureCall = people.userCall;
    return r;
}

void printRadiogram(platform::PrintJob& job, const Radiogram& m, const QString& number) {
    const QString three = QStringLiteral("   ");
    job.newLine();
    job.printAt(1, QStringLiteral("NUMBER"));
    job.printAt(15, QStringLiteral("PRECEDENCE"));
    job.printAt(34, QStringLiteral("HX"));
    job.printAt(40, QStringLiteral("STATION OF ORIGIN"));
    job.printAt(64, QStringLiteral("CHECK"));
    job.printAt(74, QStringLiteral("PLACE OF ORIGIN"));
    job.printAt(97, QStringLiteral("DATE"));
    job.newLine();
    job.printAt(1, number);
    job.printAt(18, m.precedence);
    job.printAt(35, m.hx);
    job.printAt(45, m.stationOfOrigin);
    job.printAt(67, m.check);
    job.printAt(74, m.placeOfOrigin);
    job.printAt(97, m.date);
    job.newLine();
    job.newLine();
    job.printAt(1, QStringLiteral("TO:  ") + m.addressee);
    job.newLine();
    job.newLine();
    // The first word is followed by two blanks, and words 1 to 12 are each preceded by three. The
    // bound 12 leaves words 13 to 16 for the signature line.
    QString text = m.words[0] + QStringLiteral("  ");
    for (std::size_t i = 1; i <= 12; ++i)
        text += three + m.words[i];
    job.printAt(1, text);
    job.newLine();
    // The last words of the text and the signature: the form puts the sender's name after "73",
    // and the call goes with it on the same line rather than below it on its own.
    job.printOnOneLine(1, m.words[13] + three + m.words[14] + three + m.words[15] + three + m.words[16] +
                              QStringLiteral("  ") + m.signatureName + QStringLiteral("  ") +
                              m.signatureCall);
    job.newLine();
}

QFont radiogramPrintFont() {
    QFont f(QStringLiteral("Times New Roman"), 12);
    f.setStyleHint(QFont::Serif);
    return f;
}

} // namespace corvalen::report
