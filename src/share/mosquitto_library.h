#pragma once

#include <mosquitto.h>
#include <QString>
#include <QStringList>

namespace corvalen::share {

// The MQTT client library's functions the shared net uses. Each member has the library's own name
// and type.
#define CORVALEN_MOSQUITTO_FUNCTIONS(X)                                                                      \
    X(mosquitto_lib_init)                                                                                    \
    X(mosquitto_new)                                                                                         \
    X(mosquitto_destroy)                                                                                     \
    X(mosquitto_strerror)                                                                                    \
    X(mosquitto_connack_string)                                                                              \
    X(mosquitto_connect_callback_set)                                                                        \
    X(mosquitto_disconnect_callback_set)                                                                     \
    X(mosquitto_log_callback_set)                                                                            \
    X(mosquitto_publish_v5_callback_set)                                                                     \
    X(mosquitto_int_option)                                                                                  \
    X(mosquitto_reason_string)                                                                               \
    X(mosquitto_subscribe_v5)                                                                                \
    X(mosquitto_unsubscribe)                                                                                 \
    X(mosquitto_message_callback_set)                                                                        \
    X(mosquitto_reconnect_delay_set)                                                                         \
    X(mosquitto_will_set)                                                                                    \
    X(mosquitto_username_pw_set)                                                                             \
    X(mosquitto_tls_set)                                                                                     \
    X(mosquitto_connect_async)                                                                               \
    X(mosquitto_loop_start)                                                                                  \
    X(mosquitto_loop_stop)                                                                                   \
    X(mosquitto_disconnect)                                                                                  \
    X(mosquitto_subscribe)                                                                                   \
    X(mosquitto_publish)

struct MosquittoLibrary {
#define CORVALEN_MOSQUITTO_MEMBER(name) decltype(&::name) name = nullptr;
    CORVALEN_MOSQUITTO_FUNCTIONS(CORVALEN_MOSQUITTO_MEMBER)
#undef CORVALEN_MOSQUITTO_MEMBER
};

// The library is loaded when the first position joins a shared net, not with the program: it
// brings OpenSSL, which a net logged at one position never needs.
inline constexpr char kMosquittoLibrary[] = "libmosquitto.so.1";

// The library from the first of `files` that loads and has every function, set up for the
// process; null with the reasons in `error`. Loads and sets it up once per file.
const MosquittoLibrary* loadMosquitto(const QStringList& files, QString* error);

// The shared net's client's library (kMosquittoLibrary), loaded and set up once; null with the
// reason in `error`.
const MosquittoLibrary* loadMosquittoForClient(QString* error);

} // namespace corvalen::share
