/*
 * Holds the fixed English texts of the wizard as constant C strings: its page titles and
 * instructions, the summary lines, the button captions, the folder picker's title and the abort
 * dialog. The window and the summary builder use these texts as they are.
 */
#pragma once

// The texts of the wizard's pages, shown exactly as written here. The engine's questions and status
// lines have their own table (sfx/engine/prompt_texts.h).

namespace corvalen::sfx::wizard::texts {

inline constexpr const char* kClickNextToSelect = "Click 'Next' below to select the target directory";
inline constexpr const char* kClickNextToExtract = "Click 'Next' below to extract the files from the archive";
inline constexpr const char* kDestinationTitle = "Destination Directory";
inline constexpr const char* kWillBeExtractedTo = "The archive will be extracted to the following directory:";
// One sentence split across two constants, each holding one line of it.
inline constexpr const char* kOtherDirectory1 =
    "If you wish to extract the archive to a directory other than the one";
inline constexpr const char* kOtherDirectory2 =
    "displayed above, enter the new directory name and its full path.";
inline constexpr const char* kExtractingTitle = "Extracting Files";
inline constexpr const char* kPleaseWait = "Please wait while the files are extracted to the target folder.";
inline constexpr const char* kCompleteTitle = "Extraction Complete";
inline constexpr const char* kCompleteSuccess =
    "The files have been successfully extracted from the archive.";
inline constexpr const char* kCompleteFinish =
    "Select the 'Finish' button to close the archive and continue.";
inline constexpr const char* kCompleteClosing = "Thank you for using the Trivex Self-Extracting Archive.";

inline constexpr const char* kMultiVolumeSummary = "This is a multi-volume self-extracting archive.";
// Must keep exactly two conversions, in this order. summaryLine fills the first '%' with the entry
// count and the next '%' with the grouped byte total. fillIn skips the 'l' of %ld together with
// the '%'.
inline constexpr const char* kSummaryFormat = "This archive contains %ld file(s) totaling %s bytes";

inline constexpr const char* kBack = "< Back";
inline constexpr const char* kNext = "Next >";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kFinish = "Finish";
inline constexpr const char* kBrowse = "Browse";

inline constexpr const char* kBrowseTitle = "Select Destination Folder";

inline constexpr const char* kAbortTitle = "Abort Extraction";
inline constexpr const char* kAbortLine1 = "The archive has not yet been fully extracted.";
inline constexpr const char* kAbortLine2 =
    "If you would really like to cancel the extraction, press 'Cancel' below.  If you would like to continue "
    "the extraction, press 'Continue'.";
// The letter after '&' is the button's keyboard mnemonic, so the two buttons answer to C and N.
inline constexpr const char* kAbortContinue = "&Continue";
inline constexpr const char* kAbortCancel = "Ca&ncel";

} // namespace corvalen::sfx::wizard::texts
