#include "platform/local_file_get.h"

#include "platform/password_mask.h"

#include <QFile>
#include <QFileInfo>

namespace corvalen::platform {

namespace {

constexpr qint64 kBlockBytes = qint64(1) << 20;

bool onThisComputer(const QUrl& url) {
    const QString host = url.host().toLower();
    return host.isEmpty() || host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1");
}

} // namespace

TransferOutcome getLocalFile(TransferWork& transfer, const QUrl& url, const TransferLimits& limits) {
    TransferOutcome outcome;
    const auto failed = [&](const QString& reason) {
        outcome.body.clear();
        outcome.error = QStringLiteral("cannot get ") + shownAddress(url) + QStringLiteral(": ") + reason;
        return outcome;
    };
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0)
        return failed(QStringLiteral("not a file address"));
    if (!onThisComputer(url))
        return failed(QStringLiteral("the file is not on this computer (") + url.host() + QLatin1Char(')'));
    const QString path = url.toLocalFile();
    if (QFileInfo(path).isDir())
        return failed(QStringLiteral("cannot open ") + path + QStringLiteral(": it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot open ") + path + QStringLiteral(": ") + file.errorString());
    const qint64 size = file.size();
    const QString tooLong = QStringLiteral("the reply is longer than %1 bytes").arg(limits.maxBodyBytes);
    if (size > limits.maxBodyBytes)
        return failed(tooLong);
    // The size is what the file had when opened; one that grows meanwhile is read to its end and
    // still held to the limit.
    outcome.body.reserve(qsizetype(size));
    for (;;) {
        if (transfer.cancelSignal().cancelled())
            return failed(QStringLiteral("cancelled"));
        const QByteArray block = file.read(kBlockBytes);
        if (block.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return failed(QStringLiteral("cannot read ") + path + QStringLiteral(": ") +
                              file.errorString());
            break;
        }
        if (outcome.body.size() + block.size() > limits.maxBodyBytes)
            return failed(tooLong);
        outcome.body.append(block);
        transfer.reportProgress(outcome.body.size(), std::max(size, qint64(outcome.body.size())));
    }
    return outcome;
}

} // namespace corvalen::platform
