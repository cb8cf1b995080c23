/*
 * Draws a text as a QR code image: its UTF-8 bytes are encoded by libqrencode, and each module is
 * blown up to a square of pixels inside a white border four modules wide.
 */
#include "qr_code.h"

#include <memory>
#include <qrencode.h>

namespace corvalen::app {

platform::Expected<QImage> qrCodeImage(const QString& text, int modulePixels) {
    const QByteArray bytes = text.toUtf8();
    // A version of 0 lets libqrencode choose the smallest symbol that holds the bytes. The pointer
    // frees the code on each return, and null means encoding failed, as when there are too many
    // bytes.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return platform::Expected<QImage>::failure(
            QStringLiteral("no QR code for %1 bytes").arg(bytes.size()));
    constexpr int quiet = 4;
    // For example, a 21-module code at 3 pixels a module is (21 + 8) * 3 = 87 pixels a side.
    const int side = (code->width + 2 * quiet) * modulePixels;
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if ((code->data[y * code->width + x] & 1) == 0)
                continue; // bit 0: a dark module
            for (int dy = 0; dy < modulePixels; ++dy)
                for (int dx = 0; dx < modulePixels; ++dx)
                    image.setPixel((x + quiet) * modulePixels + dx, (y + quiet) * modulePixels + dy, 1);
        }
    }
    return image;
}

} // namespace corvalen::app
