#pragma once

#include <QString>
#include <QUrl>

namespace corvalen::platform {

// What is put in place of a password wherever one would show.
inline constexpr QLatin1String kMaskedPassword{"***"};

// `text` with every password of an address in it masked, whether or not the address is valid:
// the password of "scheme://user:password@host" and the value of a password argument of a query
// ("?username=ann;password=..." or "?u=ann&p=..."). Everything else is left as it is, so a
// refused address can still be named in a message, a log line or the status line.
QString withoutPasswords(const QString& text);

// An address as a message, the log or the status line may show it: the user without the password,
// and password arguments masked.
QString shownAddress(const QUrl& url);

} // namespace corvalen::platform
