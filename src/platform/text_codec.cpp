/*
 * Converts between Windows-1252 bytes and QString, one byte per UTF-16 unit in each direction, so
 * input and output always have the same length. Bytes 0x80 to 0x9F go through the shared table,
 * and every other byte keeps its own value as a code point.
 */
#include "text_codec.h"

#include "common/windows1252.h"

namespace corvalen::platform {

QString fromWindows1252(QByteArrayView bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The table is indexed by the byte minus 0x80; bytes outside 0x80 to 0x9F map straight to
        // the same code point.
        dst[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kWindows1252From80To9F[b - 0x80]) : QChar(char16_t(b));
    }
    return out;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // These code points are written as bytes unchanged; everything else, including 0x80 to
        // 0x9F themselves, is searched for in the table.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            dst[i] = static_cast<char>(u);
            continue;
        }
        // A unit found nowhere in the table stays '?', so the output never lengthens.
        char mapped = '?';
        for (std::size_t k = 0; k < kWindows1252From80To9F.size(); ++k) {
            if (kWindows1252From80To9F[k] == u) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        dst[i] = mapped;
    }
    return out;
}

} // namespace corvalen::platform
