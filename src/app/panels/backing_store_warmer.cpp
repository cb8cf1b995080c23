#include "backing_store_warmer.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace corvalen::app {

BackingStoreWarmer::BackingStoreWarmer(QWidget& window) {
#ifdef MADV_POPULATE_WRITE
    QBackingStore* store = window.backingStore();
    if (!store || !window.windowHandle())
        return; // no native window yet: nothing to warm
    store->resize(window.size());
    // The raster backing store paints into an image; asked for it, the image is made at its size.
    const QRegion all(QRect(QPoint(0, 0), window.size()));
    store->beginPaint(all);
    const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
    const uchar* bits = image ? image->constBits() : nullptr;
    const qsizetype bytes = image ? image->sizeInBytes() : 0;
    store->endPaint();
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!bits || bytes <= 0 || pageSize <= 0)
        return;
    const auto page = quintptr(pageSize);
    const quintptr from = quintptr(bits) & ~(page - 1);
    const quintptr to = (quintptr(bits) + quintptr(bytes) + page - 1) & ~(page - 1);
    // A kernel without the advice (before Linux 5.14) refuses it, and the first paint faults the
    // pages in as before.
    m_thread = std::thread(
        [from, to] { (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE); });
#else
    (void)window; // a system without the advice: the first paint faults the pages in
#endif
}

} // namespace corvalen::app
