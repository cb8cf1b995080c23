/*
 * Turns the broker's refusals and the client library's connection errors into short sentences for
 * an operator. refusalProblem maps MQTT 3.1.1 connect return codes and MQTT 5 reason codes onto
 * the same sentences. connectionProblem singles out TLS, system errors and keepalive timeouts.
 * Both fall back to the library's own strings through `api`.
 */
#include "share_problem.h"

#include "mosquitto_library.h"

#include <mqtt_protocol.h>

namespace corvalen::share {

QString refusalProblem(const MosquittoLibrary& api, int returnCode, bool withUser) {
    // Each case pairs a 3.1.1 return code with its MQTT 5 counterparts, so both protocol versions
    // give one sentence.
    switch (returnCode) {
    case 1:
    case MQTT_RC_UNSUPPORTED_PROTOCOL_VERSION:
        return QStringLiteral("the broker does not speak MQTT 3.1.1");
    case 2:
    case MQTT_RC_CLIENTID_NOT_VALID:
        return QStringLiteral("the broker refused this position's client name (is the position "
                              "name in use on another computer?)");
    case 3:
    case MQTT_RC_SERVER_UNAVAILABLE:
    case MQTT_RC_SERVER_BUSY:
        return QStringLiteral("the broker is not taking connections just now");
    case 4:
    case 5:
    case MQTT_RC_BAD_USERNAME_OR_PASSWORD:
    case MQTT_RC_NOT_AUTHORIZED:
        // Mosquitto answers a wrong password with 5 ("not authorised"), other brokers with 4.
        return withUser ? QStringLiteral("the broker refused the user name or password")
                        : QStringLiteral("the broker wants a user name and password");
    default:
        // Codes from 0x80 up get the MQTT 5 reason string; any lower unmatched code gets the
        // connack string.
        return QStringLiteral("the broker refused the connection: ") +
               QString::fromUtf8(returnCode >= 0x80 ? api.mosquitto_reason_string(returnCode)
                                                    : api.mosquitto_connack_string(returnCode));
    }
}

QString connectionProblem(const MosquittoLibrary& api, int code, const QString& libraryError,
                          const QString& errnoText) {
    // A certificate verification failure gets its own hint; any other TLS failure adds the
    // library's log line after a colon, only when there is one.
    if (code == MOSQ_ERR_TLS) {
        if (libraryError.contains(QStringLiteral("certificate verify failed")))
            return QStringLiteral("the broker's certificate is not trusted (is the CA file the "
                                  "one that signed it?)");
        return QStringLiteral("the secure connection to the broker failed") +
               (libraryError.isEmpty() ? QString() : QStringLiteral(": ") + libraryError);
    }
    if (code == MOSQ_ERR_ERRNO)
        return QStringLiteral("lost the broker: ") + errnoText;
    if (code == MOSQ_ERR_KEEPALIVE)
        return QStringLiteral("the broker stopped answering");
    return QStringLiteral("lost the broker: ") + QString::fromUtf8(api.mosquitto_strerror(code));
}

} // namespace corvalen::share
