#include "wizard_loader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace corvalen::sfx::wizard {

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
    void* module = dlopen(moduleFile, RTLD_NOW | RTLD_LOCAL);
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
