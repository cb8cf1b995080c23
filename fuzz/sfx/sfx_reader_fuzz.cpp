// Fuzz target over the self-extractor's reader: the input is a whole bundle (stub, marker, header,
// archive). It is opened and extracted into a scratch folder with answers that never loop; nothing
// may be written outside the destination. A second run confines the same input as the picture update
// does: only files of the allowed names may appear, and no folder entry is made.
#include "sfx/engine/extractor.h"
#include "sfx/engine/unasked_prompts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace corvalen::sfx;

namespace {

class FuzzPrompts final : public ExtractorPrompts {
public:
    std::optional<std::string> password(const std::string&) override {
        // One guess (the seeds' password), then Cancel: a wrong password would otherwise be asked forever.
        if (passwordsAsked++ == 0)
            return std::string("x");
        return std::nullopt;
    }
    std::optional<std::string> partLocation(int, const std::string&) override { return std::nullopt; }
    bool insertDisk(int, char) override { return false; }
    OverwriteAnswer confirmOverwrite(const std::string&) override { return OverwriteAnswer::Yes; }
    ErrorAnswer extractionError(const std::string&) override { return ErrorAnswer::Skip; }
    bool createFolder(const std::string&) override { return true; }
    void folderCreationError(const std::string&) override {}
    void archiveError(const std::string&) override {}
    int passwordsAsked = 0;
};

// A folder of this run's own, removed at exit.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "sfx-fuzz-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// What the picture update allows, into `folder`.
ExtractionPolicy picturePolicy(const fs::path& folder) {
    ExtractionPolicy policy;
    policy.forcedDestination = folder;
    policy.allowedNames = {"*.jpg", "*.png", "PixDate.txt"};
    policy.runCommand = false;
    return policy;
}

const fs::path& scratch() {
    static const Scratch folder;
    return folder.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = scratch();
    const fs::path bundle = root / "in.exe";
    const fs::path dest = root / "dest" / "inner";
    {
        std::ofstream out(bundle, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::create_directories(dest);
    fs::create_directories(root / "work");
    {
        FuzzPrompts prompts;
        // Parts are looked for in the scratch folder only, and drive-letter paths land there too.
        Extractor extractor(prompts, {root, root});
        extractor.setWorkFolder(root / "work");
        if (extractor.open(bundle) == OpenResult::Opened) {
            (void)extractor.header();
            extractor.extractAll(dest);
        }
    }
    // The same input confined: a forced folder, picture names only, nobody asked.
    const fs::path confined = root / "dest" / "confined";
    {
        UnaskedPrompts prompts;
        Extractor extractor(prompts, {root, root});
        extractor.setWorkFolder(root / "work");
        extractor.setPolicy(picturePolicy(confined));
        if (extractor.open(bundle) == OpenResult::Opened)
            extractor.runUnattended(confined, [](const fs::path&, const fs::path&) { std::abort(); });
    }
    std::error_code walk;
    for (auto it = fs::recursive_directory_iterator(confined, walk);
         !walk && it != fs::recursive_directory_iterator(); it.increment(walk)) {
        // Folders are made only on the way to an allowed file (and stay when its data was bad).
        if (it->is_symlink(walk) ||
            (!it->is_directory(walk) && !picturePolicy(confined).admitsFile(it->path().filename().string())))
            std::abort();
    }
    // Everything written must be inside the destination.
    for (const auto& entry : fs::directory_iterator(root)) {
        const auto name = entry.path().filename();
        if (name != "in.exe" && name != "dest" && name != "work")
            std::abort();
    }
    for (const auto& entry : fs::directory_iterator(root / "dest"))
        if (entry.path().filename() != "inner" && entry.path().filename() != "confined")
            std::abort();
    std::error_code ec;
    fs::permissions(dest, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dest, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root / "dest", ec);
    fs::remove_all(root / "work", ec);
    return 0;
}
