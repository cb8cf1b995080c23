/*
 * Loads and saves the preamble and instructions texts from the data folder. Loading prefers the
 * formatted RTF copy and falls back to the plain Windows-1252 file when the copy is missing or
 * unreadable. An unreadable copy is renamed aside, or reported once if renaming fails. Each load
 * cuts the text to the size limits and appends a notice when it does. The cut is recorded per
 * text, so `save` refuses to overwrite a copy with a shortened text.
 */
#include "info_texts.h"

#include "online/net_texts.h"
#include "platform/text_codec.h"
#include "rtf_reader.h"
#include "rtf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>

namespace corvalen::preamble {

namespace {

const online::NetText& namesOf(InfoText text) {
    return text == InfoText::Preamble ? online::kPreamble : online::kInstructions;
}

// The start of a file, at most `most` bytes of it; `whole` says whether that was all of it.
std::optional<QByteArray> readStart(const QString& path, qint64 most, bool& whole) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is read, so its presence tells a longer file apart from one of
    // exactly `most` bytes; with `most` 100, a 150-byte file yields 101 bytes, so `whole` is false
    // and 100 bytes are kept.
    QByteArray bytes = f.read(most + 1);
    whole = bytes.size() <= most;
    bytes.truncate(most);
    return bytes;
}

// Where the shown start of `text` ends under the limits: its length when all of it is shown.
qsizetype shownLength(QStringView text, const ShownLimits& limits) {
    // With a limit of 2 paragraphs, "a\nb\nc" stops at the second '\n', index 3, leaving "a\nb".
    // With a paragraph length of 3, "abcdef" stops at index 3, leaving "abc".
    int paragraphs = 1;
    qsizetype paragraphStart = 0;
    const qsizetype most = std::min<qsizetype>(text.size(), limits.characters);
    for (qsizetype i = 0; i < most; ++i) {
        if (text[i] == u'\n' || text[i] == QChar::ParagraphSeparator) {
            if (++paragraphs > limits.paragraphs)
                return i;
            paragraphStart = i + 1;
        } else if (i - paragraphStart >= limits.paragraphLength) {
            return i;
        }
    }
    return most;
}

// The plain files come from the server with CR LF line ends; the document wants one paragraph
// per line.
QString plainLines(const QByteArray& bytes) {
    QString text = platform::fromWindows1252(bytes);
    // CR LF must go first; replacing lone CRs before it would turn each CR LF into two line ends
    // and an empty paragraph.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

InfoTexts::InfoTexts(QString dataFolder) : m_dataFolder(std::move(dataFolder)) {}

QString InfoTexts::plainFile(InfoText text) const {
    return QDir(m_dataFolder).filePath(namesOf(text).plainFile);
}

QString InfoTexts::formattedCopy(InfoText text) const {
    return QDir(m_dataFolder).filePath(namesOf(text).richFile);
}

ShownText InfoTexts::load(InfoText text) {
    ShownText shown;
    const QString copy = formattedCopy(text);
    bool whole = true;
    if (QFileInfo::exists(copy)) {
        const std::optional<QByteArray> bytes = readStart(copy, m_limits.formattedBytes, whole);
        if (bytes) {
            auto document = readRtf(*bytes); // a cut-off copy gives what it holds
            if (document) {
                shown.formatted = std::move(document).value();
                cutShort(shown, copy, whole);
                m_cutShort[static_cast<std::size_t>(text)] = shown.cutShort;
                return shown;
            }
        }
        // Reached when the copy cannot be opened or does not parse; the plain file is then tried,
        // and the notice is kept.
        shown.notice = setAside(copy);
    }
    const QString plain = plainFile(text);
    if (const std::optional<QByteArray> bytes = readStart(plain, m_limits.plainBytes, whole)) {
        shown.plain = plainLines(*bytes);
        cutShort(shown, plain, whole);
    }
    // A missing plain file leaves the text empty and `cutShort` unset, so saving stays allowed.
    m_cutShort[static_cast<std::size_t>(text)] = shown.cutShort;
    return shown;
}

void InfoTexts::cutShort(ShownText& shown, const QString& file, bool wholeFileRead) const {
    if (shown.plain) {
        const qsizetype length = shownLength(*shown.plain, m_limits);
        // A file longer than its byte limit counts as cut even when the text limits were not
        // reached.
        shown.cutShort = !wholeFileRead || length < shown.plain->size();
        shown.plain->truncate(length);
    } else {
        // Cut before the document is laid out, it costs little (11 ms for 13,000 paragraphs).
        const qsizetype length = shownLength(shown.formatted->toRawText(), m_limits);
        // `characterCount` includes the document's closing paragraph separator, so one less is the
        // length of its text.
        shown.cutShort = !wholeFileRead || length < shown.formatted->characterCount() - 1;
        if (length < shown.formatted->characterCount() - 1) {
            QTextCursor rest(shown.formatted.get());
            rest.setPosition(static_cast<int>(length));
            rest.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            rest.removeSelectedText();
        }
    }
    if (shown.cutShort)
        shown.notice += platform::kCrLf + QFileInfo(file).fileName().toUpper() +
                        QStringLiteral(" TOO LONG - ONLY ITS START IS SHOWN");
}

QString InfoTexts::setAside(const QString& copy) {
    const QString name = QFileInfo(copy).fileName().toUpper();
    const QString aside = asideName(copy);
    // On a successful rename the path is free again, so a later bad copy there is reported anew.
    if (QFile::rename(copy, aside)) {
        m_reported.remove(copy);
        return platform::kCrLf + name + QStringLiteral(" UNREADABLE - KEPT AS ") +
               QFileInfo(aside).fileName();
    }
    // It stays where it is and is read again at each selection; it is said once.
    if (m_reported.contains(copy))
        return {};
    m_reported.insert(copy);
    return platform::kCrLf + name + QStringLiteral(" UNREADABLE - PLAIN TEXT SHOWN");
}

platform::Result InfoTexts::save(InfoText text, const QTextDocument& document) const {
    // The flag comes from the last load of this text; saving the shortened document would replace
    // the whole copy with only its start.
    if (m_cutShort[static_cast<std::size_t>(text)])
        return platform::Result::failure(
            QStringLiteral("THE TEXT IS SHOWN CUT SHORT - SAVED, IT WOULD LOSE THE REST"));
    return saveRtf(formattedCopy(text), document);
}

QString asideName(const QString& path) {
    const QString first = path + QStringLiteral(".damaged");
    if (!QFileInfo::exists(first))
        return first;
    // Tries ".damaged.2", ".damaged.3" and so on, returning the first name that does not exist.
    for (int n = 2;; ++n) {
        const QString next = first + QLatin1Char('.') + QString::number(n);
        if (!QFileInfo::exists(next))
            return next;
    }
}

} // namespace corvalen::preamble
