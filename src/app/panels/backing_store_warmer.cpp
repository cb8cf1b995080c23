#include "backing_store_warmer.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#include <sys/mman.h>

namespace corvalen::app {

namespace {

// Where MADV_POPULATE_WRITE is unknown to the headers (Linux 5.14 brought it), its number.
#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;
#endif

} // namespace

BackingStoreWarmer::BackingStoreWarmer(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (!store || !window.windowHandle())
        return; // no native window yet: nothing to warm
    store->resize(window.size());
    // The raster backing store paints into an image; asked for it, the image is made at its size.
    const QRegion all(QRect(QPoint(0, 0), window.size()));
    store->beginPaint(all);
    QPaintDevice* device = store->paintDevice();
    const QImage* image =
        device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const uchar* bits = image ? image->constBits() : nullptr;
    const qsizetype bytes = image ? image->sizeInBytes() : 0;
    store->endPaint();
    if (!bits || bytes <= 0)
        return;
    const auto page = quintptr(4096);
    const quintptr from = quintptr(bits) & ~(page - 1);
    const quintptr to = (quintptr(bits) + quintptr(bytes) + page - 1) & ~(page - 1);
    // A kernel without the advice refuses it, and the first paint faults the pages in as before.
    m_thread = std::thread(
        [from, to] { (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); });
}

} // namespace corvalen::app
