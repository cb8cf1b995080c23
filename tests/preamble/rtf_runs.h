#pragma once

#include <QColor>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

namespace corvalen::testing {

// A document as its reader sees it: per paragraph, runs of text with the formatting they show
// (font, size, bold, italic, underline, colour), a run's unset font and size taken from the
// document's default. Two documents that look the same give the same list.
inline QStringList shownRuns(const QTextDocument& document) {
    QStringList runs;
    int paragraph = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++paragraph) {
        QString last;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            const QBrush brush = f.foreground();
            const QString look =
                QStringLiteral("%1 %2pt%3%4%5 %6")
                    .arg(families.isEmpty() ? document.defaultFont().family() : families.first())
                    .arg(f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                                   : document.defaultFont().pointSizeF())
                    .arg(f.fontWeight() >= QFont::DemiBold ? QStringLiteral(" bold") : QString())
                    .arg(f.fontItalic() ? QStringLiteral(" italic") : QString())
                    .arg(f.fontUnderline() ? QStringLiteral(" underline") : QString())
                    .arg(brush.style() == Qt::NoBrush ? QStringLiteral("auto") : brush.color().name());
            if (look == last && !runs.isEmpty()) {
                runs.last().insert(runs.last().indexOf(QLatin1String("\" [")), it.fragment().text());
            } else {
                runs.append(QStringLiteral("%1: \"%2\" [%3]").arg(paragraph).arg(it.fragment().text(), look));
                last = look;
            }
        }
        if (block.begin().atEnd())
            runs.append(QStringLiteral("%1: empty").arg(paragraph));
    }
    return runs;
}

} // namespace corvalen::testing
