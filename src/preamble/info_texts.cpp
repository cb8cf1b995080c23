#include "info_texts.h"

#include "online/net_texts.h"
#include "platform/text_codec.h"
#include "rtf_reader.h"
#include "rtf_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvalen::preamble {

namespace {

const online::NetText& namesOf(InfoText text) {
    return text == InfoText::Preamble ? online::kPreamble : online::kInstructions;
}

std::optional<QByteArray> readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// The plain files come from the server with CR LF line ends; the document wants one paragraph
// per line.
QString plainLines(const QByteArray& bytes) {
    QString text = platform::fromWindows1252(bytes);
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
    if (QFileInfo::exists(copy)) {
        const std::optional<QByteArray> bytes = readAll(copy);
        if (bytes) {
            auto document = readRtf(*bytes);
            if (document) {
                shown.formatted = std::move(document).value();
                return shown;
            }
        }
        shown.notice = setAside(copy);
    }
    if (const std::optional<QByteArray> bytes = readAll(plainFile(text)))
        shown.plain = plainLines(*bytes);
    return shown;
}

QString InfoTexts::setAside(const QString& copy) {
    const QString name = QFileInfo(copy).fileName().toUpper();
    const QString aside = asideName(copy);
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
    return saveRtf(formattedCopy(text), document);
}

QString asideName(const QString& path) {
    const QString first = path + QStringLiteral(".damaged");
    if (!QFileInfo::exists(first))
        return first;
    for (int n = 2;; ++n) {
        const QString next = first + QLatin1Char('.') + QString::number(n);
        if (!QFileInfo::exists(next))
            return next;
    }
}

} // namespace corvalen::preamble
