#pragma once

// Snapcrate's exit status: what a program that starts a bundle learns of the run. Plain C++ with
// nothing to link, so such a program includes this header alone.

namespace corvalen::sfx {

enum class ExitStatus : int {
    // Every entry was written (an existing file the operator chose not to replace counts as done).
    Extracted = 0,
    // The file cannot be opened or holds no archive.
    NoArchive = 1,
    // An entry could not be written and was given up, or the archive could not be read: a damaged
    // header, directory or enciphered data, a part that cannot be had, or no directory at all.
    Failed = 2,
    // The operator cancelled: the wizard, a question (password, part, extraction error) or the
    // extraction itself.
    Cancelled = 3,
};

// The command line is wrong (an unknown option, an option without its value): nothing was opened.
// Kept apart from ExitStatus, which says how a bundle's run ended.
inline constexpr int kCommandLineExitStatus = 4;

} // namespace corvalen::sfx
