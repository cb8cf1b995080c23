/*
 * Sets nets aside as one compact JSON file each, in a folder beside the database, and reads them
 * back. encodeNet() and decodeNet() are each other's inverse, with times written in UTC.
 * decodeNet() refuses any file with a field missing, of the wrong type or out of range. setAside()
 * writes one net under a name made from its date, net control and position. unkeptNets() decodes
 * every file in the folder, oldest first, and lists the files it could not read.
 */
#include "unkept_nets.h"

#include "platform/durable_file.h"
#include "session/session_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvalen::history {

namespace {

// The largest file a net set aside makes: a net of 1,000 check-ins is well under 200 KB.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// An invalid time is written as JSON null; readTime() turns null back into an invalid time.
QJsonValue timeValue(const QDateTime& at) {
    return at.isValid() ? QJsonValue(at.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

// A time as the file holds it: null (not known) or UTC in ISO 8601.
bool readTime(const QJsonValue& value, QDateTime& at) {
    // Null is accepted and leaves `at` as it was, which is an invalid time in a new record.
    if (value.isNull())
        return true;
    // A value that is not a string reads as empty text, which parses to an invalid time and is
    // refused.
    at = QDateTime::fromString(value.toString(), Qt::ISODate).toUTC(); // not a text: no time either
    return at.isValid();
}

// On a missing or non-string key, `text` is set empty and false is returned.
bool readText(const QJsonObject& o, const char* key, QString& text) {
    const QJsonValue value = o.value(QLatin1String(key));
    text = value.toString();
    return value.isString();
}

// Accepts only whole numbers from 0 to `most`. For example, 2.5 gives a count of 2, which differs
// from n and is refused, and a missing key gives -1.
bool readCount(const QJsonObject& o, const char* key, int& count, int most) {
    const QJsonValue value = o.value(QLatin1String(key));
    const double n = value.toDouble(-1); // -1 for what is no number
    count = static_cast<int>(n);
    return n >= 0 && n <= most && n == count;
}

// One file per net: its date and a digest of its net control and position.
QString fileNameOf(const NetRecord& net) {
    // The newline keeps the parts apart, so "AB" + "C" and "A" + "BC" hash differently.
    const QByteArray key = (net.netControl + QLatin1Char('\n') + net.position).toUtf8();
    // The name is the ISO date, a hyphen, 16 hex digits of the hash and ".json". Two nets that
    // share a date, net control and position get the same name.
    return net.date.toString(Qt::ISODate) + QLatin1Char('-') +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16)) +
           QStringLiteral(".json");
}

// Every refusal carries the same prefix, followed by the reason.
platform::Expected<NetRecord> refused(const QString& why) {
    return platform::Expected<NetRecord>::failure(QStringLiteral("NOT A NET SET ASIDE: ") + why);
}

} // namespace

QString unkeptFolderOf(const QString& databasePath) {
    // The trailing slash lets setAside() append the file name directly.
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/history-unkept/");
}

QByteArray encodeNet(const NetRecord& net) {
    QJsonArray checkIns;
    for (const CheckInRecord& c : net.checkIns)
        checkIns.append(QJsonObject{{QStringLiteral("call"), c.call},
                                    {QStringLiteral("name"), c.name},
                                    {QStringLiteral("city"), c.city},
                                    {QStringLiteral("loggedAt"), timeValue(c.loggedAt)},
                                    {QStringLiteral("slot"), c.slot}});
    const QJsonObject o{{QStringLiteral("date"), net.date.toString(Qt::ISODate)},
                        {QStringLiteral("netControl"), net.netControl},
                        {QStringLiteral("netControlName"), net.netControlName},
                        {QStringLiteral("manager"), net.manager},
                        {QStringLiteral("traffic"), net.traffic},
                        {QStringLiteral("firstCheckIn"), timeValue(net.firstCheckIn)},
                        {QStringLiteral("lastCheckIn"), timeValue(net.lastCheckIn)},
                        {QStringLiteral("position"), net.position},
                        {QStringLiteral("checkIns"), checkIns}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

platform::Expected<NetRecord> decodeNet(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Malformed JSON, or a document that is not an object, is refused with the parser's message.
    if (!doc.isObject())
        return refused(error.errorString());
    const QJsonObject o = doc.object();
    NetRecord net;
    QString date;
    // The date must be a string that parses as an ISO date.
    if (!readText(o, "date", date) || !(net.date = QDate::fromString(date, Qt::ISODate)).isValid())
        return refused(QStringLiteral("no date"));
    if (!readText(o, "netControl", net.netControl) || !readText(o, "netControlName", net.netControlName) ||
        !readText(o, "manager", net.manager) || !readText(o, "position", net.position))
        return refused(QStringLiteral("a text missing"));
    if (!readCount(o, "traffic", net.traffic, 1'000'000))
        return refused(QStringLiteral("no traffic count"));
    if (!readTime(o.value(QLatin1String("firstCheckIn")), net.firstCheckIn) ||
        !readTime(o.value(QLatin1String("lastCheckIn")), net.lastCheckIn))
        return refused(QStringLiteral("a time that is none"));
    const QJsonValue checkIns = o.value(QLatin1String("checkIns"));
    // The number of check-ins is capped at the session file's own line limit.
    if (!checkIns.isArray() || checkIns.toArray().size() > session::kMaxSessionFileLines)
        return refused(QStringLiteral("no list of check-ins"));
    for (const QJsonValue& value : checkIns.toArray()) {
        // A value that is not an object becomes an empty object here; the isObject() check below
        // then refuses it.
        const QJsonObject c = value.toObject();
        CheckInRecord r;
        if (!value.isObject() || !readText(c, "call", r.call) || !readText(c, "name", r.name) ||
            !readText(c, "city", r.city) || !readTime(c.value(QLatin1String("loggedAt")), r.loggedAt) ||
            !readCount(c, "slot", r.slot, 1'000'000))
            return refused(QStringLiteral("a check-in that is none"));
        // One bad check-in refuses the whole net, so a net is never read in part.
        net.checkIns.push_back(std::move(r));
    }
    return net;
}

platform::Result setAside(const QString& folder, const NetRecord& net) {
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return platform::Result::failure(QStringLiteral("CANNOT MAKE THE FOLDER %1").arg(folder));
    return platform::saveWholeFile(folder + fileNameOf(net), encodeNet(net));
}

std::vector<UnkeptNet> unkeptNets(const QString& folder, QStringList& unreadable) {
    std::vector<UnkeptNet> nets;
    // Time order is newest first; Reversed makes it oldest first.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : files) {
        QFile file(info.absoluteFilePath());
        // The size is checked before reading, and the read is capped as well, in case the file
        // grows between the two.
        if (info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
            unreadable.append(QStringLiteral("%1: TOO LARGE OR UNREADABLE").arg(info.fileName()));
            continue;
        }
        platform::Expected<NetRecord> net = decodeNet(file.read(kMaxFileBytes));
        if (!net) {
            unreadable.append(QStringLiteral("%1: %2").arg(info.fileName(), net.error()));
            continue;
        }
        // The path is kept with the net, so the caller can find its file again.
        nets.push_back({info.absoluteFilePath(), std::move(*net)});
    }
    return nets;
}

} // namespace corvalen::history
