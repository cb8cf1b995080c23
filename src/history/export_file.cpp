/*
 * Writes an export into a part file of its own beside the target, then moves it over the target in
 * one rename. Calls go in this order: construct, open(), any number of write() calls, then
 * commit(). Any failure leaves m_committed false, so the destructor removes the part file.
 */
#include "export_file.h"

#include <filesystem>
#include <QFileInfo>

namespace corvalen::history {

namespace {

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

ExportFile::ExportFile(const QString& target) {
    const QFileInfo info(target);
    // A link is resolved, so the rename replaces the file it points to and not the link itself.
    m_target = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
}

ExportFile::~ExportFile() {
    // The file is closed before it is removed. Removal happens only when open() left a name set.
    if (!m_committed && m_part.isOpen())
        m_part.close();
    if (!m_committed && !m_part.fileName().isEmpty())
        m_part.remove();
}

platform::Result ExportFile::failure(const char* what) const {
    return platform::Result::failure(
        QStringLiteral("%1 %2: %3").arg(QLatin1String(what), m_target, m_part.errorString()));
}

platform::Result ExportFile::open() {
    // A name no other writer holds: a second export to the same file, at the same time, writes
    // its own part.
    for (int n = 1; n <= 100; ++n) {
        // Tries ".part", then ".part2" up to ".part100".
        m_part.setFileName(m_target + (n == 1 ? QStringLiteral(".part") : QStringLiteral(".part%1").arg(n)));
        // NewOnly fails when the file already exists, so a part file held by another export is
        // never overwritten.
        if (m_part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        // A name already taken moves on to the next one. Any other failure clears the name so that
        // the destructor removes nothing.
        if (m_part.exists())
            continue;
        m_part.setFileName({});
        return failure("cannot write");
    }
    // Reached when all hundred names were taken.
    if (!m_part.isOpen())
        return failure("cannot write");
    // Copies permissions only when the target exists; a new target keeps the default permissions.
    if (QFileInfo::exists(m_target) && !m_part.setPermissions(QFile::permissions(m_target)))
        return failure("cannot set the permissions of");
    return platform::Result::success();
}

platform::Result ExportFile::write(QByteArrayView bytes) {
    // A short write counts as a failure.
    if (m_part.write(bytes.data(), bytes.size()) != bytes.size())
        return failure("cannot write");
    return platform::Result::success();
}

platform::Result ExportFile::commit() {
    if (!m_part.flush())
        return failure("cannot write");
    m_part.close();
    // close() can itself fail while writing out the buffer, so the error is checked after it.
    if (m_part.error() != QFileDevice::NoError)
        return failure("cannot write");
    // std::filesystem replaces an existing file in one step on every system (QFile::rename
    // refuses to).
    std::error_code error;
    std::filesystem::rename(nativePath(m_part.fileName()), nativePath(m_target), error);
    if (error)
        return platform::Result::failure(
            QStringLiteral("cannot replace %1: %2").arg(m_target, QString::fromLocal8Bit(error.message())));
    // Set only after the rename succeeds, so a failed commit still lets the destructor remove the
    // part file.
    m_committed = true;
    return platform::Result::success();
}

} // namespace corvalen::history
