#include "text_update.h"

#include "platform/durable_file.h"
#include "platform/event_log.h"
#include "settings/catalogue.h"
#include "stage_files.h"
#include "validators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvalen::online {

namespace {

// The dates are asked in this order, and the texts of later starts fetched in it; the first start
// takes the instructions first.
const NetText* const kTexts[2] = {&kPreamble, &kInstructions};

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

QString noticeFor(const NetText& text) {
    return &text == &kPreamble
               ? QStringLiteral("THE PREAMBLE ON THE SERVER IS NOT TEXT - NOT INSTALLED")
               : QStringLiteral("THE INSTRUCTIONS ON THE SERVER ARE NOT TEXT - NOT INSTALLED");
}

} // namespace

std::chrono::milliseconds TextUpdateStage::deadline() const {
    return 2 * m_services.budgets.smallFile.deadline + 2 * m_services.budgets.text.deadline;
}

void TextUpdateStage::runStage() {
    const QString& dataFolder = m_services.folders.dataFolder;
    if (dataFolder.isEmpty() || !QDir().mkpath(dataFolder)) {
        finish(platform::Result::failure(QStringLiteral("no data folder for the texts")));
        return;
    }
    m_firstStart = !settings::read(m_services.settings, settings::kTextsDownloaded);
    fetchDates(0);
}

// Both dates are known (or known to be unknown) before any text is fetched.
void TextUpdateStage::fetchDates(std::size_t next) {
    if (next == 2) {
        decide();
        return;
    }
    fetch(
        kTexts[next]->serverDateFile, m_services.budgets.smallFile,
        [](const QByteArray&) { return platform::Result::success(); },
        [this, next](platform::Expected<QByteArray> body) {
            if (body)
                m_serverDays[next] = checkServerDate(*body, m_services.clock.today());
            if (!m_serverDays[next])
                qCWarning(lcOnline).noquote() << "no date for" << kTexts[next]->serverFile << "-"
                                              << (body ? QStringLiteral("not a date") : body.error());
            if (m_fetcher.serverGone()) {
                finish(platform::Result::failure(m_fetcher.goneReason()));
                return;
            }
            fetchDates(next + 1);
        });
}

void TextUpdateStage::decide() {
    const std::size_t order[2] = {m_firstStart ? 1u : 0u, m_firstStart ? 0u : 1u};
    for (std::size_t i : order) {
        const NetText& text = *kTexts[i];
        const std::optional<QDate>& server = m_serverDays[i];
        const std::optional<QDate> local = fileDate(m_services.folders.dataFolder + text.plainFile);
        bool wanted = false;
        if (m_firstStart || !local) {
            wanted = true; // nothing worth keeping yet
        } else if (server) {
            // The net may go back to an older preamble; the instructions only ever move forward.
            wanted = &text == &kPreamble ? *server != *local : *server > *local;
        }
        // An unknown server date is never newer.
        if (wanted)
            m_wanted.push_back({&text, server, !m_firstStart && local.has_value(), {}});
    }
    fetchTexts(0);
}

void TextUpdateStage::fetchTexts(std::size_t next) {
    if (next == m_wanted.size()) {
        writeAll();
        return;
    }
    fetch(m_wanted[next].text->serverFile, m_services.budgets.text, checkNetText,
          [this, next](platform::Expected<QByteArray> body) {
              if (!body) {
                  if (!m_fetcher.serverGone())
                      refuse(noticeFor(*m_wanted[next].text), body.error());
                  // A refused text is dropped; the other still comes.
                  m_wanted.erase(m_wanted.begin() + qsizetype(next));
                  if (m_fetcher.serverGone()) {
                      finish(body.result());
                      return;
                  }
                  fetchTexts(next);
                  return;
              }
              m_wanted[next].body = *body;
              fetchTexts(next + 1);
          });
}

void TextUpdateStage::writeAll() {
    const QString& dataFolder = m_services.folders.dataFolder;
    // The first start takes both or neither, so a failure leaves no half-done set behind.
    if (m_firstStart && m_wanted.size() < 2) {
        finish(platform::Result::failure(QStringLiteral("the first start needs both texts")));
        return;
    }
    platform::Result result = platform::Result::success();
    int written = 0;
    for (const Wanted& w : m_wanted) {
        const QString plain = dataFolder + w.text->plainFile;
        platform::Result saved = platform::saveWholeFile(plain, w.body);
        if (saved && w.serverDay)
            saved = dateLikeServer(plain, *w.serverDay);
        const QString rich = dataFolder + w.text->richFile;
        if (saved && w.replacesLocal && QFileInfo::exists(rich) && !QFile::remove(rich))
            saved = platform::Result::failure(QStringLiteral("cannot delete ") + rich);
        if (saved)
            ++written;
        result.keepFirstFailure(saved);
    }
    // The first start is done once both texts are here; until then the next start tries again.
    if (m_firstStart && written == 2)
        result.keepFirstFailure(settings::write(m_services.settings, settings::kTextsDownloaded, true));
    if (!result)
        qCWarning(lcOnline).noquote() << "texts not updated:" << result.error();
    finish(result);
}

} // namespace corvalen::online

#include "moc_text_update.cpp"
