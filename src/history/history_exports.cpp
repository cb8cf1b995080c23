#include "history_exports.h"

#include "platform/durable_file.h"

#include <QStringList>

namespace corvalen::history {

namespace {

QString csvField(const QString& value) {
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(value.begin(), value.end(), [](QChar c) { return special.contains(c); }))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvRow(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields)
        out.append(csvField(f));
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString asAscii(const QString& text) {
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.unicode() < 0x80) {
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
                out.append(c);
            else
                out.append(QLatin1Char(' ')); // a line end would break nothing, but no reader expects one
        } else if (c.category() != QChar::Mark_NonSpacing) {
            out.append(QLatin1Char('?'));
        }
    }
    return out;
}

void adifField(QString& out, const char* name, const QString& value) {
    const QString ascii = asAscii(value);
    if (ascii.isEmpty())
        return;
    out += QStringLiteral("<%1:%2>%3 ").arg(QLatin1String(name)).arg(ascii.size()).arg(ascii);
}

} // namespace

QByteArray encodeCsv(const std::vector<NetRecord>& nets) {
    QString text = csvRow({QStringLiteral("Net date"), QStringLiteral("Net control"), QStringLiteral("Call"),
                           QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Time UTC")});
    for (const NetRecord& net : nets)
        for (const CheckInRecord& c : net.checkIns)
            text += csvRow({net.date.toString(Qt::ISODate), net.netControl, c.call, c.name, c.city,
                            c.loggedAt.isValid() ? c.loggedAt.toUTC().toString(Qt::ISODate) : QString()});
    return text.toUtf8();
}

QByteArray encodeAdif(const std::vector<NetRecord>& nets, const AdifNet& about) {
    QString out = QStringLiteral("Check-ins of the net's history, written by Qtx\r\n");
    adifField(out, "ADIF_VER", QStringLiteral("3.1.0"));
    adifField(out, "PROGRAMID", QStringLiteral("Qtx"));
    adifField(out, "PROGRAMVERSION", about.programVersion);
    adifField(out, "CREATED_TIMESTAMP", about.created.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss")));
    out += QStringLiteral("<EOH>\r\n");
    for (const NetRecord& net : nets) {
        for (const CheckInRecord& c : net.checkIns) {
            const Place place = placeOf(c.city);
            const bool timed = c.loggedAt.isValid();
            const QDate day = timed ? c.loggedAt.toUTC().date() : net.date;
            adifField(out, "CALL", c.call);
            adifField(out, "QSO_DATE", day.toString(QStringLiteral("yyyyMMdd")));
            if (timed)
                adifField(out, "TIME_ON", c.loggedAt.toUTC().toString(QStringLiteral("HHmmss")));
            adifField(out, "NAME", c.name);
            adifField(out, "QTH", place.town);
            adifField(out, "STATE", place.state);
            adifField(out, "STATION_CALLSIGN", net.netControl);
            adifField(out, "COMMENT", about.netName);
            adifField(out, "FREQ", about.frequency);
            adifField(out, "BAND", about.band);
            adifField(out, "MODE", about.mode);
            out += QStringLiteral("<EOR>\r\n");
        }
    }
    return out.toLatin1(); // ASCII by now
}

platform::Expected<int> exportHistory(const HistoryDatabase& history, ExportFormat format, const QDate& from,
                                      const QDate& to, const QString& path, const AdifNet& about) {
    const platform::Expected<std::vector<NetRecord>> nets = history.nets(from, to);
    if (!nets)
        return platform::Expected<int>::failure(nets.error());
    const QByteArray bytes = format == ExportFormat::Csv ? encodeCsv(*nets) : encodeAdif(*nets, about);
    if (const platform::Result saved = platform::saveWholeFile(path, bytes); !saved)
        return platform::Expected<int>::failure(saved);
    int checkIns = 0;
    for (const NetRecord& net : *nets)
        checkIns += static_cast<int>(net.checkIns.size());
    return checkIns;
}

} // namespace corvalen::history
