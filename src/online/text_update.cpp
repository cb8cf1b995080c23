#include "text_update.h"

#include "net_texts.h"
#include "platform/durable_file.h"
#include "server_date.h"
#include "settings/catalogue.h"
#include "stage_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvalen::online {

namespace {

// Every failure below ends the stage without a message: the texts on hand serve until a later
// start finds the server again.

std::optional<QDate> fetchServerDate(UpdateFetcher& fetcher, const NetText& text, const QDate& today) {
    const Fetched body = fetcher.get(text.serverDateFile);
    if (!body.ok())
        return std::nullopt;
    return serverDate(body.body, today);
}

// Dates the text like the server's copy, at noon so that no shift of the clock or time zone moves
// it to another day, and the next start finds both on the same day.
platform::Result dateLikeServer(const QString& path, const QDate& serverDay) {
    QFile file(path);
    // Windows lets only a handle open for writing change the time; nothing is truncated.
    if (!file.open(QIODevice::ReadWrite) ||
        !file.setFileTime(QDateTime(serverDay, QTime(12, 0)), QFileDevice::FileModificationTime))
        return platform::Result::failure(QStringLiteral("cannot date ") + path + QStringLiteral(": ") +
                                         file.errorString());
    return platform::Result::success();
}

// Replaces the local copy with the server's and drops the formatted copy, which showed the old text.
platform::Result refetch(UpdateFetcher& fetcher, const QString& dataFolder, const NetText& text,
                         const QDate& serverDay) {
    const Fetched fetched = fetcher.get(text.serverFile);
    if (!fetched.ok())
        return platform::Result::failure(fetched.error);
    const QString plain = dataFolder + text.plainFile;
    platform::Result result = platform::saveWholeFile(plain, fetched.body);
    if (!result)
        return result;
    const QString rich = dataFolder + text.richFile;
    if (QFileInfo::exists(rich) && !QFile::remove(rich))
        return platform::Result::failure(QStringLiteral("cannot delete ") + rich);
    return dateLikeServer(plain, serverDay);
}

// The first start takes both texts as they are, without asking their dates.
platform::Result fetchBoth(UpdateServices& services, UpdateFetcher& fetcher, const QString& dataFolder) {
    // Both arrive before either is written, so a failure leaves no half-done set behind.
    const Fetched instructions = fetcher.get(kInstructions.serverFile);
    if (!instructions.ok())
        return platform::Result::failure(instructions.error);
    const Fetched preamble = fetcher.get(kPreamble.serverFile);
    if (!preamble.ok())
        return platform::Result::failure(preamble.error);
    platform::Result result =
        platform::saveWholeFile(dataFolder + kInstructions.plainFile, instructions.body);
    if (result)
        result = platform::saveWholeFile(dataFolder + kPreamble.plainFile, preamble.body);
    if (result)
        result = settings::write(services.settings, settings::kTextsDownloaded, true);
    return result;
}

// Later starts fetch what the server dated otherwise: the preamble on any change of day, since the
// net may go back to an older one; the instructions only when newer.
platform::Result fetchChanged(UpdateServices& services, UpdateFetcher& fetcher, const QString& dataFolder) {
    const QDate today = services.clock.today();
    // All four dates are known before anything is fetched.
    const auto serverPreamble = fetchServerDate(fetcher, kPreamble, today);
    if (!serverPreamble)
        return platform::Result::failure(QStringLiteral("no date for the preamble"));
    const auto serverInstructions = fetchServerDate(fetcher, kInstructions, today);
    if (!serverInstructions)
        return platform::Result::failure(QStringLiteral("no date for the instructions"));
    const auto localPreamble = fileDate(dataFolder + kPreamble.plainFile);
    const auto localInstructions = fileDate(dataFolder + kInstructions.plainFile);

    // A copy that is gone is fetched again: without it the net would have no preamble (or no
    // instructions) at any later start.
    if (!localPreamble || *serverPreamble != *localPreamble) {
        platform::Result result = refetch(fetcher, dataFolder, kPreamble, *serverPreamble);
        if (!result)
            return result;
    }
    if (!localInstructions || *serverInstructions > *localInstructions)
        return refetch(fetcher, dataFolder, kInstructions, *serverInstructions);
    return platform::Result::success();
}

} // namespace

void runTextUpdate(UpdateServices& services, UpdateFetcher& fetcher) {
    const QString& dataFolder = services.folders.dataFolder;
    if (dataFolder.isEmpty() || !QDir().mkpath(dataFolder))
        return;
    // The result is dropped on purpose: a failed stage is silent (see above), and a first start that
    // failed leaves the flag unset so the next start tries again.
    if (!settings::read(services.settings, settings::kTextsDownloaded))
        (void)fetchBoth(services, fetcher, dataFolder);
    else
        (void)fetchChanged(services, fetcher, dataFolder);
}

} // namespace corvalen::online
