/*
 * Turns share messages, summaries, the positions index and the net's day into the bytes and topic
 * names that positions exchange through the broker. Every encoder writes through JsonWriter, which
 * emits keys in the order they are called, so each encoder lists its keys alphabetically and equal
 * content gives equal bytes at every position. Change and summary topics run
 * corvalen/<net>/<position>/<day>/ followed by the change number or "summary"; net-wide topics put
 * an "@" level where a position would stand. dayText formats dates by hand in the usual range and
 * hands the rest to Qt.
 */
#include "share_message.h"

#include <QRegularExpression>
#include <QStringList>

namespace corvalen::share {

namespace {

QString kindName(ShareChange::Kind kind) {
    switch (kind) {
    case ShareChange::Kind::CheckIn:
        return QStringLiteral("checkin");
    case ShareChange::Kind::TakeBack:
        return QStringLiteral("takeback");
    case ShareChange::Kind::Restart:
        return QStringLiteral("restart");
    }
    // A value outside the three kinds yields an empty name rather than failing.
    return {};
}

// A JSON object written key by key in the order given (the callers give them sorted), compact,
// texts in UTF-8 with JSON's escapes and whole numbers as integers: every position writes the same
// bytes for the same message, and compares them (a conflict keeps the message whose bytes sort
// first).
class JsonWriter {
public:
    JsonWriter() { m_out.reserve(256); }
    // With a key, the object becomes that key's value; without one, it is the outermost object.
    // Resetting m_first keeps a comma off its first member.
    JsonWriter& open(const char* key = nullptr) {
        this->key(key);
        m_out += '{';
        m_first = true;
        return *this;
    }
    JsonWriter& close() {
        m_out += '}';
        // Once a nested object closes, the next key at the outer level needs a comma before it.
        m_first = false;
        return *this;
    }
    JsonWriter& text(const char* key, const QString& value) {
        this->key(key);
        quoted(value);
        return *this;
    }
    JsonWriter& number(const char* key, qint64 value) {
        this->key(key);
        m_out += QByteArray::number(value);
        return *this;
    }
    // Takes a runtime key, such as a position name in "seen", so the key goes through quoted() and
    // its escapes rather than being copied as a literal.
    JsonWriter& number(const QString& key, qint64 value) {
        comma();
        quoted(key);
        m_out += ':';
        m_out += QByteArray::number(value);
        return *this;
    }
    JsonWriter& texts(const char* key, const QStringList& values) {
        this->key(key);
        m_out += '[';
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                m_out += ',';
            quoted(values[i]);
        }
        m_out += ']';
        return *this;
    }
    QByteArray take() { return std::move(m_out); }

private:
    // Puts a separator before every member except the first of the current object.
    void comma() {
        if (!m_first)
            m_out += ',';
        m_first = false;
    }
    // A null key writes nothing, which is how open() starts the outermost object with no name in
    // front of it.
    void key(const char* key) {
        if (!key)
            return;
        comma();
        m_out += '"';
        m_out += key;
        m_out += "\":";
    }
    void quoted(const QString& s) {
        m_out += '"';
        for (const QChar ch : s) {
            const char16_t u = ch.unicode();
            // Printable ASCII other than the quote and the backslash is copied byte for byte;
            // every other character is escaped or encoded below.
            if (u >= 0x20 && u < 0x7f && u != u'"' && u != u'\\') {
                m_out += char(u);
                continue;
            }
            switch (u) {
            case u'"':
                m_out += "\\\"";
                break;
            case u'\\':
                m_out += "\\\\";
                break;
            case u'\t':
                m_out += "\\t";
                break;
            case u'\n':
                m_out += "\\n";
                break;
            case u'\r':
                m_out += "\\r";
                break;
            default:
                if (u < 0x20)
                    m_out += "\\u00" + QByteArray::number(u, 16).rightJustified(2, '0');
                else
                    m_out += QString(ch).toUtf8();
            }
        }
        m_out += '"';
    }

    QByteArray m_out;
    bool m_first = true;
};

// Ends with a slash so the caller appends the last level, either the change number or "summary".
QString topicLevels(const QString& net, const QString& position, QDate day) {
    return QStringLiteral("corvalen/") + net + u'/' + position + u'/' + dayText(day) + u'/';
}

} // namespace

QString dropReasonText(DropReason reason) {
    switch (reason) {
    case DropReason::Oversize:
        return QStringLiteral("oversize");
    case DropReason::Malformed:
        return QStringLiteral("malformed");
    case DropReason::Version:
        return QStringLiteral("unknown version");
    case DropReason::OtherNet:
        return QStringLiteral("another net");
    case DropReason::OtherDay:
        return QStringLiteral("another day");
    case DropReason::WrongPosition:
        return QStringLiteral("wrong position");
    case DropReason::Contradiction:
        return QStringLiteral("self-contradictory");
    case DropReason::Conflict:
        return QStringLiteral("conflicting sequence number");
    case DropReason::NotMadeHere:
        return QStringLiteral("not made by this position");
    }
    return {};
}

int DropCounts::total() const {
    int sum = 0;
    for (int n : counts)
        sum += n;
    return sum;
}

bool isValidName(const QString& name) {
    // A name is 1 to 40 letters, digits, dots, underscores or hyphens. It therefore holds no '/',
    // '+', '#' or '@', so it fits as a single topic level.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._-]{1,40}$"));
    return pattern.match(name).hasMatch();
}

QString dayText(QDate day) {
    // As QDate::toString(Qt::ISODate) writes it, without its formatting machinery: a check-in
    // writes it twice.
    if (!day.isValid() || day.year() < 0 || day.year() > 9999)
        return day.toString(Qt::ISODate);
    char text[11];
    // Writes `value` right-aligned in `digits` places, padding with zeros: month 3 at offset 5
    // with 2 digits fills places 5 and 6 with "03".
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, day.year(), 4);
    text[4] = '-';
    put(5, day.month(), 2);
    text[7] = '-';
    put(8, day.day(), 2);
    return QString::fromLatin1(text, 10);
}

// For change 7 this is corvalen/<net>/<position>/<day>/7, one retained topic per change.
QString topicOf(const ShareMessage& m) {
    return topicLevels(m.net, m.position, m.date) + QString::number(m.seq);
}

QString summaryTopicOf(const QString& net, const QString& position, QDate day) {
    return topicLevels(net, position, day) + QStringLiteral("summary");
}

// The "@positions" level stands where a position name would, and no valid name contains '@', so
// the index never collides with a position's topics.
QString indexTopicOf(const QString& net, QDate day) {
    return QStringLiteral("corvalen/") + net + QStringLiteral("/@positions/") + dayText(day);
}

QString netDayTopicOf(const QString& net) {
    return QStringLiteral("corvalen/") + net + QStringLiteral("/@day");
}

// Keys follow sorted order: change, date, line (check-ins only), net, of (take-backs only), order,
// position, seen (all but check-ins), seq, time and v. This keeps the bytes identical at every
// position.
QByteArray encodeMessage(const ShareMessage& m) {
    const ShareChange& c = m.change;
    JsonWriter json;
    json.open().text("change", kindName(c.kind)).text("date", dayText(m.date));
    if (c.kind == ShareChange::Kind::CheckIn) {
        json.open("line")
            .text("birthday", c.line.birthday)
            .text("call", c.line.call)
            .text("city", c.line.city)
            .text("name", c.line.name)
            .text("status", c.line.status)
            .close();
    }
    json.text("net", m.net);
    if (c.kind == ShareChange::Kind::TakeBack)
        json.open("of").text("position", c.ofPosition).number("seq", c.ofSeq).close();
    json.number("order", m.orderMs).text("position", m.position);
    if (c.kind != ShareChange::Kind::CheckIn) {
        json.open("seen"); // a std::map: sorted by name
        for (const auto& [position, seq] : c.seen)
            json.number(position, seq);
        json.close();
    }
    json.number("seq", m.seq).number("time", m.timeMs).number("v", kMessageVersion).close();
    return json.take();
}

QByteArray encodeSummary(const ShareSummary& s) {
    JsonWriter json;
    json.open()
        .text("date", dayText(s.date))
        .number("last", s.last)
        .text("net", s.net)
        .text("position", s.position)
        .number("rev", s.rev)
        .number("traffic", s.traffic)
        .number("v", kMessageVersion)
        .close();
    return json.take();
}

// Sorting and then removing duplicates make the index bytes independent of the order in which
// positions were learnt and of any repeats.
QByteArray encodeIndex(const QStringList& positions) {
    QStringList sorted = positions;
    sorted.sort();
    sorted.removeDuplicates();
    JsonWriter json;
    json.open().texts("positions", sorted).number("v", kMessageVersion).close();
    return json.take();
}

QByteArray encodeNetDay(QDate day) {
    JsonWriter json;
    json.open().text("date", dayText(day)).number("v", kMessageVersion).close();
    return json.take();
}

} // namespace corvalen::share
