#pragma once

#include "lookup_requests.h"

#include <optional>
#include <QByteArray>
#include <QString>

namespace corvalen::lookup {

// The text of a reply: UTF-8 as both services send it; bytes that are not UTF-8 are read as
// Windows-1252, as an older reply may have been written.
QString replyText(const QByteArray& bytes);

// The value of the first <tag> in `text`: everything up to the next </tag>, its character
// entities decoded. Tags are found by plain, case-sensitive search; no other XML is read, so a
// reply that is not well-formed still gives what it holds. Empty when the tag or its end is missing.
std::optional<QString> tagValue(const QString& text, const QString& tag);

// "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and numeric references ("&#233;", "&#xE9;");
// anything else is left as written.
QString decodeEntities(const QString& text);

struct LoginReply {
    std::optional<QString> key; // the session key or id; missing when the login was refused
    QString error;              // the service's words, if it gave any
};

struct LookupReply {
    std::optional<QString> error;
    std::optional<QString> call;
    std::optional<QString> firstName;
    std::optional<QString> town;
    std::optional<QString> state;
    // The session is no longer good: the next lookup logs in again.
    bool sessionLost = false;
};

LoginReply parseLoginReply(Service service, const QByteArray& bytes);
LookupReply parseLookupReply(Service service, const QByteArray& bytes);

// What a reply puts into the member panel; a missing box is left as it is.
struct PanelFill {
    std::optional<QString> call;
    std::optional<QString> name; // the first word of the first name, in capitals
    std::optional<QString> city; // the town in capitals, a space and the state unless it is "MS"
};

// Every text in the station file's character set, so that what the panel shows is what is saved.
PanelFill panelFill(const LookupReply& reply);

} // namespace corvalen::lookup
