#pragma once

// The self-extractor's engine: finds the archive appended to an executable, reads its header and ZIP
// directory, and writes the entries into a destination folder. Plain C++ and zlib; no toolkit.
//
// Every question to the operator goes through ExtractorPrompts, every progress report through
// ExtractorObserver, so the wizard shows real dialogs and tests script the answers.

#include "extraction_policy.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvalen::sfx {

// The archive header that follows the marker. Texts are UTF-8 here (stored as Windows-1252).
struct ArchiveHeader {
    bool overwritePrompt = false; // ask before replacing an existing file
    bool unattended = false;      // extract at once, without the wizard
    bool spanned = false;         // the archive continues in further part files
    bool enciphered = false;      // the archive data is DES-enciphered as a whole
    std::string destination;      // may be empty; a Windows path such as "C:\Corvalen Net\System"
    std::string command;          // file to open in the destination when done; may be empty
    std::string title;            // the wizard's first page title
    std::string welcome;          // the wizard's first page box text
};

enum class OverwriteAnswer { Yes, YesToAll, No };

// The buttons of the "Extraction Error" box: Yes extracts the entry again, No goes on with the next
// entry, Cancel stops the extraction.
enum class ErrorAnswer { Retry, Skip, Cancel };

// The operator's side of every question the engine (or the wizard around it) asks. Texts to show are
// in prompt_texts.h. Paths and names are UTF-8.
class ExtractorPrompts {
public:
    virtual ~ExtractorPrompts() = default;

    // "The file %s is encrypted.  Please enter the decryption password." with the entry's name inside
    // the archive; an empty name when the whole archive is enciphered. nullopt is Cancel.
    virtual std::optional<std::string> password(const std::string& entryName) = 0;

    // "Please enter the location of part %d of the archive.", the edit field prefilled with
    // `suggestion` (the executable's path). The answer is a folder or a file in it; nullopt is Cancel.
    virtual std::optional<std::string> partLocation(int part, const std::string& suggestion) = 0;

    // "Please insert disk %d in drive %c:" (OK and Cancel), when the executable is on drive A or B.
    // true is OK.
    virtual bool insertDisk(int part, char drive) = 0;

    // "Confirm Overwrite": "The file \"%s\" already exists.  Overwrite it?"
    virtual OverwriteAnswer confirmOverwrite(const std::string& path) = 0;

    // "Extraction Error": "An error occurred extracting %s (this file might currently be in use). ..."
    virtual ErrorAnswer extractionError(const std::string& path) = 0;

    // "Destination Folder": "The folder %s does not exist.  Would you like to create it?" true is Yes.
    virtual bool createFolder(const std::string& path) = 0;

    // "Folder Creation Error": "The self-extractor was unable to create the folder %s.  Please enter
    // another folder name."
    virtual void folderCreationError(const std::string& path) = 0;

    // A damaged archive (directory or offset outside the file, unreadable part): `message` says what
    // went wrong; the extraction ends after it.
    virtual void archiveError(const std::string& message) = 0;
};

// Progress and status of a running extraction.
class ExtractorObserver {
public:
    virtual ~ExtractorObserver() = default;

    // Progress 0 to 1000; `status` replaces the status line when it is not empty (" Extracting: %s",
    // " Extraction Canceled").
    virtual void progress(int permille, const std::string& status) = 0;

    // The extraction finished successfully (the wizard then shows its last page).
    virtual void finished() = 0;

    // Called before each entry and after every 10,000 bytes decoded, so a window can handle its
    // pending events (a Cancel button calls Extractor::abort()).
    virtual void processEvents() {}
};

enum class OpenResult {
    Opened,
    NoArchive, // the file cannot be opened or holds no marker
    Damaged,   // the header or the enciphered data is damaged (cut short, last block's length out of
               // range), or the deciphered copy cannot be written
    Cancelled, // the operator cancelled the question for the archive's password
};

enum class ExtractResult {
    Completed,  // every entry written (or kept by the operator's "No" to overwriting, or left out by the
                // policy); finished() was sent
    Incomplete, // the loop ran to its end but an entry was given up after an error (or refused for its
                // name), or the archive has no directory to name its entries; finished() was sent
    Cancelled,  // the operator cancelled or abort() was called
    Failed,     // the archive could not be read; archiveError() told why
};

enum class UnattendedResult { Completed, Incomplete, Cancelled, Failed, FolderNotCreated };

// The places the engine takes from the process around it, handed in so that the engine never reads
// the environment or the working folder for itself.
struct HostPlaces {
    // Where a destination with a drive letter lands on Linux: "C:\Corvalen Net" is home/"Corvalen Net".
    // Empty stands for the root folder.
    std::filesystem::path home;
    // Searched for the parts of a spanned archive after the executable's own folder (the program
    // passes its working folder). Empty: not searched.
    std::filesystem::path partSearchFolder;
};

class Extractor {
public:
    Extractor(ExtractorPrompts& prompts, HostPlaces places);
    ~Extractor();
    Extractor(const Extractor&) = delete;
    Extractor& operator=(const Extractor&) = delete;

    // Progress goes nowhere without an observer (the unattended run).
    void setObserver(ExtractorObserver* observer);

    // What this run may do (the default: everything the header asks). Set before extracting.
    void setPolicy(ExtractionPolicy policy);
    const ExtractionPolicy& policy() const;

    // Where the temporary files of enciphered archives ("temp%d.zme") go. Default: a private folder
    // made under the system's temporary folder, removed by close().
    void setWorkFolder(const std::filesystem::path& folder);

    // Finds the marker, reads the header, deciphers an enciphered archive (asking for its password)
    // and counts the entries.
    OpenResult open(const std::filesystem::path& executable);

    const ArchiveHeader& header() const;

    // From the ZIP directory, read by open(): entry count and total uncompressed size. A spanned
    // archive, or one without an end record, counts 0.
    std::uint32_t entryCount() const;
    std::uint64_t totalSize() const;

    // Writes every entry under `destination`, which must exist. Runs on the caller's thread. Clears the
    // abort flag as it starts. May be run again on the same open archive, except a spanned one (its
    // parts are read once, in order).
    ExtractResult extractAll(const std::filesystem::path& destination);

    // Stops a running extraction before the next entry or during decoding. Safe from another thread.
    void abort();
    bool aborted() const;

    // The run without a wizard: create `destination` with its parents (FolderNotCreated when that
    // fails: the caller shows the folder error and opens the wizard), extract all, then open the
    // post-extraction command as openCommand() does.
    using OpenCommand =
        std::function<void(const std::filesystem::path& file, const std::filesystem::path& workingFolder)>;
    UnattendedResult runUnattended(const std::filesystem::path& destination, const OpenCommand& openCommand);

    // Hands the header's post-extraction command, if there is one and the policy lets it run, to
    // `open` with the destination as working folder.
    void openCommand(const std::filesystem::path& destination, const OpenCommand& open) const;

    // hostFolder() with this extractor's home.
    std::filesystem::path hostPath(const std::string& windowsPath) const;

    // Closes the archive and deletes the temporary files. The destructor calls it too.
    void close();

    // What went wrong last, for logs and tests (empty after success).
    const std::string& lastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Creates `folder` with all missing parents; true when it exists as a folder afterwards.
bool makeFolder(const std::filesystem::path& folder);

// The folder on this machine for a destination written as a Windows path in the header. On Windows
// the path itself. On Linux "X:\rest\of\path" becomes home/rest/of/path (so "C:\Corvalen Net\System"
// is the program's System folder) and backslashes become "/"; relative paths stay relative.
std::filesystem::path hostFolder(const std::string& windowsPath, const std::filesystem::path& home);

} // namespace corvalen::sfx
