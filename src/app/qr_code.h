#pragma once

#include "platform/expected.h"

#include <QImage>

namespace corvalen::app {

// `text` as a QR code (libqrencode, error correction level M), black on white with the quiet zone
// of four modules around it, each module `modulePixels` pixels square: to show on screen or print.
platform::Expected<QImage> qrCodeImage(const QString& text, int modulePixels);

} // namespace corvalen::app
