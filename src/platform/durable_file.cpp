#include "durable_file.h"

#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace corvalen::platform {

namespace {

bool syncToDisk(QFile& file) {
    if (!file.flush())
        return false;
#if defined(Q_OS_UNIX)
    return ::fdatasync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(file.handle()) == 0;
#else
    return true;
#endif
}

// A file just created is only safe once its folder entry is on the disk too.
void syncFolderOf(const QString& path) {
#if defined(Q_OS_UNIX)
    const int fd =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

} // namespace

bool writeDurablyAt(const QString& path, qint64 offset, QByteArrayView bytes, QString* error) {
    QFile file(path);
    const bool created = !file.exists();
    auto fail = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral(": ") + file.errorString();
        return false;
    };
    if (!file.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("cannot open ") + path);
    if (!file.seek(offset))
        return fail(QStringLiteral("cannot seek in ") + path);
    if (file.write(bytes.data(), bytes.size()) != bytes.size())
        return fail(QStringLiteral("cannot write ") + path);
    if (!syncToDisk(file))
        return fail(QStringLiteral("cannot flush ") + path);
    file.close();
    if (created)
        syncFolderOf(path);
    return true;
}

} // namespace corvalen::platform
