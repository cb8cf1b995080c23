#pragma once

#include "platform/expected.h"
#include "platform/settings_store.h"
#include "platform/transfer.h"

#include <QString>
#include <QUrl>

namespace corvalen::app {

// A server address as the program uses it (ending in "/", so server paths resolve below it), or
// why the text it came from is not one, in words the operator can read.
using ServerAddress = platform::Expected<QUrl>;

// Reads a web-side address: an http, https, ftp or file URL, or a folder path (made a file URL; a
// relative path is taken from workingFolder, and refused when that is empty). A missing "/" at
// the end of the path is added: "https://net.example/dist" and ".../dist/" are the same server.
ServerAddress parseServerUrl(const QString& text, const QString& workingFolder);

// The folder of the sample distribution installed next to the program.
QString sampleDistributionFolder(const QString& programFolder);

// Where the program's data (the sounds and the sample distribution) lives: beside the program in the
// build tree, or in ../share/corvalen when the program is installed (usr/bin/Qtx and
// usr/share/corvalen/).
QString dataFolder(const QString& programFolder);

// Where the distribution server is for this run: the command line's --server (for this run only,
// relative paths taken from workingFolder), else the stored "BaseURL", else the sample
// distribution folder. A refused text is never replaced by the next choice: a mistyped address of
// the net's own server must not quietly turn into the sample data.
ServerAddress serverBaseUrl(const platform::SettingsStore& settings, const QString& commandLineOverride,
                            const QString& sampleFolder, const QString& workingFolder);

// The FTP account of the database upload, or why there is none.
using FtpChoice = platform::Expected<platform::FtpAccount>;

// The stored "FtpURL" ("ftp://host:port/" or a bare host), else the FTP side of the web side's
// host; the user as stored, else the net's; `password` the kept one (Passwords, "FtpPassword").
FtpChoice ftpAccount(const platform::SettingsStore& settings, const QString& password, const QUrl& baseUrl);

} // namespace corvalen::app
