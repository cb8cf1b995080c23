// Reads arbitrary bytes as rich text, and checks what a read promises: a document exactly when the
// bytes begin as RTF, and a document that was read, written again, reads back with the same text and
// the same bold, italic, underline, size and colour on every character.
#include "preamble/rtf_reader.h"
#include "preamble/rtf_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextFragment>

using namespace corvalen;

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

// Each character's text and look, apart from its font (the writer keeps the font table's names
// but not every character a hostile name may hold).
QString looks(const QTextDocument& document) {
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QBrush brush = f.foreground();
            const QString look =
                QStringLiteral("[%1 %2%3%4 %5]")
                    .arg(f.fontPointSize())
                    .arg(f.fontWeight() >= QFont::DemiBold)
                    .arg(f.fontItalic())
                    .arg(f.fontUnderline())
                    .arg(brush.style() == Qt::NoBrush ? QStringLiteral("auto") : brush.color().name());
            for (const QChar c : it.fragment().text())
                out += c + look;
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "rtf_reader_fuzzer";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv); // fonts need the application
    (void)offscreen;

    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto read = preamble::readRtf(input);
    check(read.ok() == input.trimmed().startsWith("{\\rtf"));
    check(read.ok() == read.error().isEmpty());
    if (!read.ok())
        return 0;

    const auto again = preamble::readRtf(preamble::encodeRtf(**read));
    check(again.ok());
    check((*again)->toPlainText() == (*read)->toPlainText());
    check(looks(**again) == looks(**read));
    return 0;
}
