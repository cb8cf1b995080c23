/*
 * Holds the fixed question, title and status texts as string_view constants and builds finished
 * messages by putting a value into each text's placeholder. Each helper calls fill once per
 * placeholder, and each call of fill replaces a single placeholder.
 */
#pragma once

// The fixed texts of the engine's questions and status lines, used exactly as written (spaces
// included), and the small formatting that fills them in.

#include <string>
#include <string_view>

namespace corvalen::sfx::texts {

inline constexpr std::string_view kProgramTitle = "Trivex Self-Extracting Archive";
inline constexpr std::string_view kPasswordFormat =
    "The file %s is encrypted.  Please enter the decryption password.";
inline constexpr std::string_view kPartLocationFormat =
    "Please enter the location of part %d of the archive.";
inline constexpr std::string_view kInsertDiskFormat = "Please insert disk %d in drive %c:";
inline constexpr std::string_view kOverwriteTitle = "Confirm Overwrite";
inline constexpr std::string_view kOverwriteFormat = "The file \"%s\" already exists.  Overwrite it?";
inline constexpr std::string_view kExtractionErrorTitle = "Extraction Error";
// Adjacent literals are joined into one string at compile time.
inline constexpr std::string_view kExtractionErrorFormat =
    "An error occurred extracting %s (this file might currently be in use).  Would you like to try copying "
    "the file again?";
inline constexpr std::string_view kDestinationFolderTitle = "Destination Folder";
inline constexpr std::string_view kCreateFolderFormat =
    "The folder %s does not exist.  Would you like to create it?";
inline constexpr std::string_view kFolderCreationErrorTitle = "Folder Creation Error";
inline constexpr std::string_view kFolderCreationErrorFormat =
    "The self-extractor was unable to create the folder %s.  Please enter another folder name.";
inline constexpr std::string_view kExtractingFormat = " Extracting: %s";
inline constexpr std::string_view kExtractionCanceled = " Extraction Canceled";

// Replaces the first "%s", "%d" or "%c" of `format` by `value`.
inline std::string fill(std::string_view format, std::string_view value) {
    std::string out(format);
    // Searches for "%s", then "%d", then "%c", and replaces only the first kind found before
    // returning. A format with none of them comes back unchanged.
    for (const char* placeholder : {"%s", "%d", "%c"}) {
        const auto at = out.find(placeholder);
        if (at != std::string::npos)
            return out.replace(at, 2, value);
    }
    return out;
}

inline std::string passwordText(std::string_view entryName) {
    return fill(kPasswordFormat, entryName);
}
inline std::string partLocationText(int part) {
    return fill(kPartLocationFormat, std::to_string(part));
}
inline std::string insertDiskText(int part, char drive) {
    // This takes two passes. The inner fill finds no "%s" and replaces "%d" with the part number,
    // and the outer one then replaces "%c" with the drive. Part 2 on drive A gives "Please insert
    // disk 2 in drive A:".
    return fill(fill(kInsertDiskFormat, std::to_string(part)), std::string(1, drive));
}
inline std::string overwriteText(std::string_view path) {
    return fill(kOverwriteFormat, path);
}
inline std::string extractionErrorText(std::string_view path) {
    return fill(kExtractionErrorFormat, path);
}
inline std::string createFolderText(std::string_view path) {
    return fill(kCreateFolderFormat, path);
}
inline std::string folderCreationErrorText(std::string_view path) {
    return fill(kFolderCreationErrorFormat, path);
}
inline std::string extractingText(std::string_view path) {
    return fill(kExtractingFormat, path);
}

} // namespace corvalen::sfx::texts
