#pragma once

#include <QString>

namespace corvalen::share {

struct MosquittoLibrary;

// What the indicator's tooltip says when the broker cannot be used, in an operator's words. All the
// client library's codes are turned into words here and nowhere else.

// The broker answered the connect and refused it (an MQTT 3.1.1 connect return code, 1 to 5, or an
// MQTT 5 reason code, 0x80 and up).
// `withUser`: this position gave a user name.
QString refusalProblem(const MosquittoLibrary& api, int returnCode, bool withUser);

// The connection failed or went: `code` is the client library's error, `libraryError` its
// error-level log line that told it ("" when none; for TLS, what OpenSSL refused), `errnoText` the
// system's words for MOSQ_ERR_ERRNO.
QString connectionProblem(const MosquittoLibrary& api, int code, const QString& libraryError,
                          const QString& errnoText);

} // namespace corvalen::share
