#pragma once

#include "platform/printer.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace corvalen::platform {

// Readable failures for recorded lines: "@30 'text'", with " (one line)" for text kept on one line.
inline void PrintTo(const PrintedText& t, std::ostream* os) {
    *os << '@' << t.column << " '" << t.text.toStdString() << '\'' << (t.onOneLine ? " (one line)" : "");
}

} // namespace corvalen::platform

namespace corvalen::testing {

// A printed line holding one text at a column; an empty line is PrintedLine{}.
inline platform::PrintedLine at(int column, const QString& text) {
    return {{column, text}};
}

// A recorded line as a fixed-pitch printer would show it: each text from its column on (column 1
// is the first character), trailing spaces dropped. A text that starts before the end of the one
// before it is shown overlapping it, so an overlap is seen in the result.
inline QString fixedPitch(const platform::PrintedLine& line) {
    QString shown;
    for (const platform::PrintedText& t : line) {
        const qsizetype start = t.column - 1;
        if (shown.size() < start)
            shown = shown.leftJustified(start, QLatin1Char(' '));
        shown = shown.left(start) + t.text + shown.mid(start + t.text.size());
    }
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    return shown;
}

// The standard output of a poppler tool run on a PDF; fails the test when the tool is missing or
// refuses the file (the project's scripts install poppler-utils for the tests).
inline QString popplerOutput(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << p.readAllStandardError().toStdString()
                      << p.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF laid out as on the page: per page its lines, blank lines dropped.
inline QList<QStringList> pdfPages(const QString& pdf) {
    QList<QStringList> pages;
    const QString text =
        popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& page : text.split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
        QStringList lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines << line;
        }
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

// A word on a PDF page and where it starts and ends across, in points from the page's top left
// corner.
struct PdfWord {
    QString text;
    double x = 0;
    double y = 0;
    double right = 0;
};

// The words of a PDF in reading order.
inline QList<PdfWord> pdfWords(const QString& pdf) {
    const QString html =
        popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (const auto& m : word.globalMatch(html))
        words.push_back(
            {m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    return words;
}

// The number of pages pdfinfo reports.
inline int pdfPageCount(const QString& pdf) {
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

// Renders the first page at 60 dpi to `pngBase`.png for a person to look at.
inline void renderFirstPage(const QString& pdf, const QString& pngBase) {
    popplerOutput(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                   QStringLiteral("-singlefile"), pdf, pngBase});
}

} // namespace corvalen::testing
