#pragma once

#include "setting.h"

#include <array>
#include <QDate>
#include <QString>

// Every setting the program keeps, declared once: section, key, type and the text an empty value
// stands for. Code reads and writes settings through these declarations only, so each key
// string appears here and nowhere else.
namespace corvalen::settings {

// The operator and the net manager.
inline constexpr TextSetting kUserName{"Settings", "User Name"};
inline constexpr TextSetting kUserCall{"Settings", "User Call"};
inline constexpr TextSetting kNetManagerName{"Settings", "NetMgr"};
inline constexpr TextSetting kNetManagerCall{"Settings", "NetMgrCall"};

// The QRZ callsign service. "chkNoShow" is a check-box state: 1 = do not offer the login at start.
inline constexpr IntegerSetting kQrzLoginNotOffered{"Settings", "chkNoShow", "0"};
inline constexpr TextSetting kQrzId{"Settings", "QRZ ID"};
// The password ("password=" and the password) is kept in the desktop's secret store (Passwords).
inline constexpr SecretSetting kQrzPassword{"Settings", "QRZ PW"};
inline constexpr TextSetting kQrzSessionKey{"Settings", "QRZ Key"};
// Which callsign service the login above belongs to ("QRZ" or "HamQTH"), and where it is. Empty
// addresses mean the chosen service's own; a test or a mirror names another.
inline constexpr TextSetting kLookupService{"Lookup", "Service", "QRZ"};
inline constexpr TextSetting kLookupXmlUrl{"Lookup", "XmlURL"};
inline constexpr TextSetting kLookupWebUrl{"Lookup", "WebURL"};

// Set after the first unconditional download of the preamble and instructions.
inline constexpr BooleanSetting kTextsDownloaded{"Settings", "FileUpdate", "False"};
// A copy of the "Disable Birthday Sound" check mark kept by the error routine; never read.
inline constexpr BooleanSetting kBirthdaySoundDisabledCopy{"Settings", "Play", "False"};

// The Options menu's check marks.
inline constexpr BooleanSetting kDisableAutoInsert{"Options", "Disable_AI", "False"};
inline constexpr BooleanSetting kDisableBirthdaySound{"Options", "DisableBirthdaySound", "False"};
inline constexpr BooleanSetting kEnablePictureUpdate{"Options", "Enable_PictureUpdate", "False"};
inline constexpr BooleanSetting kDisableEnterKeyDing{"Options", "Disable_EnterKeyDing", "False"};
inline constexpr BooleanSetting kDisablePreambleWindow{"Options", "DisablePreambleWindow", "False"};
inline constexpr BooleanSetting kDisableWindowFlash{"Options", "Disable_WindowFlash", "False"};

// Empty until the first orderly shutdown, which writes "FALSE": marks the first run.
inline constexpr TextSetting kFirstTime{"First", "Firstime"};

// The monthly report's totals, and whether the report was reset this month.
inline constexpr IntegerSetting kReportSessions{"Report", "Sessions", "0"};
inline constexpr IntegerSetting kReportCheckIns{"Report", "Checkins", "0"};
inline constexpr IntegerSetting kReportTraffic{"Report", "Traffic", "0"};
inline constexpr BooleanSetting kReportResetThisMonth{"Report", "ResetReport", "True"};
// The sessions added to this month's totals ("<fingerprint> <name>" entries split by "|").
inline constexpr TextSetting kReportAddedSessions{"Report", "AddedSessions"};
// The number of the last radiogram the report window printed or wrote to a PDF; the window offers
// the next one.
inline constexpr IntegerSetting kReportLastMessageNumber{"Report", "LastMessageNumber", "0"};

// What the ADIF export says of the net: its name (each record's comment), and its frequency in
// MHz, band ("40M") and mode ("SSB"), each left out of the log while empty.
inline constexpr TextSetting kNetName{"Net", "Name", "Corvalen Section Net"};
inline constexpr TextSetting kNetFrequency{"Net", "Frequency"};
inline constexpr TextSetting kNetBand{"Net", "Band"};
inline constexpr TextSetting kNetMode{"Net", "Mode"};

// The roster: a net control name and call per weekday (keys from rosterKeyOf) and five
// alternates (keys from alternateRosterKey).
inline constexpr TextFamily kRosterNames{"NetCtl"};
inline constexpr TextFamily kRosterCalls{"NetCtlCall"};
inline constexpr int kRosterAlternates = 5;
QString rosterKeyOf(const QDate& day);  // "Sunday" ... "Saturday"
QString alternateRosterKey(int number); // "1" ... "5"

// The net's distribution server. Every web path ("updates/build.txt", "files/ncdb.txt") is
// relative to BaseURL; an empty BaseURL means the sample distribution installed with the program.
// An empty FtpURL means the FTP side of BaseURL's host. The account is the one the net's server
// gives the database upload.
inline constexpr TextSetting kServerBaseUrl{"Server", "BaseURL"};
inline constexpr TextSetting kServerFtpUrl{"Server", "FtpURL"};
inline constexpr TextSetting kServerFtpUser{"Server", "FtpUser", "TelRowan31"};
inline constexpr SecretSetting kServerFtpPassword{"Server", "FtpPassword", "Kd738PqZt!"};
// The maintainer's station database changed and has not reached the server yet; the orderly exit
// uploads it until an upload succeeds.
inline constexpr BooleanSetting kDatabaseUploadPending{"Server", "UploadPending", "False"};

// The net shared with other logging positions through an MQTT broker. BrokerURL is
// "mqtt://host[:port]/net" or "mqtts://..."; its net is the net shared unless Net names one. An
// empty Position means the broker's user, else the operator's call ("User Call"). User and
// Password are the broker's account (the password in the desktop's secret store, Passwords);
// CAFile, when given, is trusted for mqtts in place of the system's CA store. BrokerURL holds no
// password: one found there is moved to Password at start.
inline constexpr TextSetting kShareBrokerUrl{"Share", "BrokerURL"};
inline constexpr TextSetting kShareNet{"Share", "Net"};
inline constexpr TextSetting kSharePosition{"Share", "Position"};
inline constexpr TextSetting kShareUser{"Share", "User"};
inline constexpr SecretSetting kSharePassword{"Share", "Password"};
inline constexpr TextSetting kShareCaFile{"Share", "CAFile"};
// Where the broker serves the page the members follow the net on (http://host[:port]/ or
// https://...); empty: http://<the broker's host>:8080/.
inline constexpr TextSetting kSharePageUrl{"Share", "PageURL"};

// Every password the program keeps, each in the desktop's secret store where one answers, else in
// the settings file under its own section and key (settings/passwords.h).
inline constexpr std::array kPasswords{kQrzPassword, kSharePassword, kServerFtpPassword};

// Which Christmas tune plays next: 1 or 2.
inline constexpr IntegerSetting kChristmasSong{"Xmas", "Song", "1"};

// Appearance of the check-in lists and entry boxes.
inline constexpr TextSetting kScreenFont{"Screen", "Font"};
inline constexpr BooleanSetting kScreenBold{"Screen", "Bold", "False"};
inline constexpr BooleanSetting kScreenItalic{"Screen", "Italic", "False"};
// A size that reads as 0 (or is not a number) is 10.
inline constexpr IntegerSetting kScreenSize{"Screen", "Size", "10"};
// Colour keys are written "FGcolor"/"BGcolor" as the classic program wrote them; keys compare
// without regard to case, so "FGColor" and "FGCOLOR" in older files are the same key.
inline constexpr IntegerSetting kScreenTextColour{"Screen", "FGcolor"};
inline constexpr IntegerSetting kScreenBackgroundColour{"Screen", "BGcolor"};

// Appearance of the main window's captions and frames, and the colour of its painted lines.
// Colours are red + 256 green + 65536 blue (appearance/classic_colour.h).
inline constexpr TextSetting kFormFont{"Form", "Font"};
// With a font name stored, an empty Bold, Italic or Size is filled with its default text, as is.
inline constexpr BooleanSetting kFormBold{"Form", "Bold", "FALSE"};
inline constexpr BooleanSetting kFormItalic{"Form", "Italic", "FALSE"};
inline constexpr IntegerSetting kFormSize{"Form", "Size", "12"};
inline constexpr IntegerSetting kFormTextColour{"Form", "FGcolor"};
inline constexpr IntegerSetting kFormBackgroundColour{"Form", "BGcolor"};
inline constexpr IntegerSetting kFormLineColour{"Form", "LineColor", "0"};

// Appearance of the net figures (net manager, net control, check-in count); the member colour is
// the member count's.
inline constexpr TextSetting kFiguresFont{"FormData", "Font"};
inline constexpr BooleanSetting kFiguresBold{"FormData", "Bold", "False"};
inline constexpr BooleanSetting kFiguresItalic{"FormData", "Italic", "False"};
inline constexpr IntegerSetting kFiguresSize{"FormData", "Size"};
inline constexpr IntegerSetting kFiguresTextColour{"FormData", "FontColor"};
inline constexpr IntegerSetting kMemberCountColour{"FormData", "MemberColor"};

// The printer font; empty keys leave the printer's own.
inline constexpr TextSetting kPrintFont{"Print", "Font"};
inline constexpr BooleanSetting kPrintBold{"Print", "Bold", "False"};
inline constexpr BooleanSetting kPrintItalic{"Print", "Italic", "False"};
inline constexpr IntegerSetting kPrintSize{"Print", "Size"};

// The preamble panel's font, read only, all kept as text.
inline constexpr TextSetting kPreambleFontName{"Preamble", "FontName"};
inline constexpr TextSetting kPreambleBold{"Preamble", "Bold"};
inline constexpr TextSetting kPreambleItalic{"Preamble", "FontItalic"};
inline constexpr TextSetting kPreambleFontSize{"Preamble", "FontSize"};

// Keys of older versions, only ever removed at start-up.
inline constexpr TextSetting kLegacyNetManagerFlag{"Settings", "NMFlag"};
inline constexpr TextSetting kLegacyWindowTop{"Settings", "Top"};
inline constexpr TextSetting kLegacyWindowHeight{"Settings", "Height"};
inline constexpr TextSetting kLegacyWindowLeft{"Settings", "Left"};
inline constexpr TextSetting kLegacyWindowWidth{"Settings", "Width"};
inline constexpr TextSetting kLegacyAutoInsertChecked{"Settings", "AutoInsertChecked"};
inline constexpr TextSetting kLegacyAutoInsertEnabled{"Settings", "AutoInsertEnabled"};
inline constexpr TextSetting kLegacyDisableDing{"Settings", "DisableDing"};
inline constexpr TextSetting kLegacyDisableWindowFlash{"Settings", "DisableWindowFlash"};
// The old alternate net controls; the roster window removes the whole section.
inline constexpr TextSetting kLegacyAlternate{"AltNCS", "1"};
// The old new-member list under keys "1" ... "500"; the whole section is removed at start-up.
inline constexpr TextFamily kLegacyNewMembers{"NewMember"};
inline constexpr int kLegacyNewMemberKeys = 500;

} // namespace corvalen::settings
