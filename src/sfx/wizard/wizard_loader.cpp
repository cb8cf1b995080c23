#include "wizard_loader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstddef>
#include <dlfcn.h>
#include <vector>
#endif

namespace corvalen::sfx::wizard {

#ifndef _WIN32
namespace {

// The folders where the program's own libraries are looked for, its run path among them, asked of
// the program itself: a dlopen() that a sanitizer's runtime makes on the program's behalf searches
// the runtime's run path, not the program's. Only absolute folders: a relative one would be the
// working folder's.
std::vector<std::string> programLibraryFolders() {
    std::vector<std::string> folders;
    void* program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size;
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return folders;
    std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFO, info) != 0)
        return folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        if (const std::string folder = info->dls_serpath[i].dls_name; folder.starts_with('/'))
            folders.push_back(folder);
    return folders;
}

void* openModule(const char* moduleFile) {
    if (std::string(moduleFile).find('/') == std::string::npos)
        for (const std::string& folder : programLibraryFolders())
            if (void* module = dlopen((folder + '/' + moduleFile).c_str(), RTLD_NOW | RTLD_LOCAL))
                return module;
    // Where the folders did not have it, the loader's own search says why.
    return dlopen(moduleFile, RTLD_NOW | RTLD_LOCAL);
}

} // namespace
#endif

LoadedWizard loadWizard(const char* moduleFile) {
    LoadedWizard loaded;
#ifdef _WIN32
    HMODULE module = LoadLibraryA(moduleFile);
    if (!module) {
        loaded.failure =
            std::string(moduleFile) + " cannot be loaded (error " + std::to_string(GetLastError()) + ")";
        return loaded;
    }
    const FARPROC entry = GetProcAddress(module, kWizardEntryName);
#else
    // Never closed: the window system's own state lives in it until the process ends.
    void* module = openModule(moduleFile);
    if (!module) {
        loaded.failure = dlerror();
        return loaded;
    }
    void* entry = dlsym(module, kWizardEntryName);
#endif
    if (!entry) {
        loaded.failure = std::string(moduleFile) + " has no " + kWizardEntryName + ": another build's module";
        return loaded;
    }
    loaded.entry = reinterpret_cast<WizardEntry>(entry);
    return loaded;
}

} // namespace corvalen::sfx::wizard
