#pragma once

#include <QLatin1StringView>

namespace corvalen::online {

// One of the net's two texts: where the server keeps it and its date, and the user's copies in the
// per-user data folder. The panel that shows the texts finds them by these names too.
struct NetText {
    QLatin1StringView serverFile;     // relative to the distribution server's base URL
    QLatin1StringView serverDateFile; // its publication date
    QLatin1StringView plainFile;      // the plain text, dated like the server's copy
    QLatin1StringView richFile;       // the operator's formatted copy; dropped when a new text arrives
};

inline constexpr NetText kPreamble{QLatin1StringView("files/Preamble.txt"),
                                   QLatin1StringView("updates/PreambleDate.txt"),
                                   QLatin1StringView("Preamble.txt"), QLatin1StringView("Preamble.rtf")};
inline constexpr NetText kInstructions{QLatin1StringView("files/QtxInst.txt"),
                                       QLatin1StringView("updates/InstDate.txt"),
                                       QLatin1StringView("QtxInst.txt"), QLatin1StringView("QtxInst.rtf")};

} // namespace corvalen::online
