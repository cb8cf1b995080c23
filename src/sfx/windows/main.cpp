// Snapcrate for Windows: the self-extractor with a plain Win32 window. It reads the archive appended to
// its own file and extracts it, at once when the archive asks for that, otherwise through the wizard.
// The exit status says how the run ended (sfx/engine/exit_status.h).
#include "sfx/engine/disk.h"
#include "sfx/wizard/destination.h"
#include "sfx/wizard/summary.h"
#include "win_engine_side.h"
#include "win_prompts.h"
#include "win_text.h"
#include "win_window.h"

#include <commctrl.h>
#include <objbase.h>
#include <windows.h>

namespace {

using namespace corvalen::sfx;
using namespace corvalen::sfx::windows;

std::filesystem::path ownExecutable() {
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    buffer.resize(length);
    return std::filesystem::path(buffer);
}

std::optional<std::string> environmentFolder(const wchar_t* name) {
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return std::nullopt;
    return narrow(value);
}

int runSnapcrate() {
    WinPrompts prompts;
    HostPlaces places;
    places.partSearchFolder = disk::workingFolder();
    Extractor extractor(prompts, places);
    if (const OpenResult opened = extractor.open(ownExecutable()); opened != OpenResult::Opened)
        return int(exitStatusOf(opened));
    const ArchiveHeader& header = extractor.header();
    const std::string destination =
        wizard::initialDestination(header.destination, header.unattended, environmentFolder(L"TEMP"));

    if (header.unattended) {
        const UnattendedResult result = extractor.runUnattended(pathFromUtf8(destination), openWithShell);
        if (result != UnattendedResult::FolderNotCreated)
            return int(exitStatusOf(result));
        prompts.folderCreationError(destination);
    }

    WinEngineSide side(extractor);
    WizardWindow::Setup setup{
        widen(header.title), widen(header.welcome),
        widen(wizard::summaryLine(header.spanned, extractor.entryCount(), extractor.totalSize())),
        !header.unattended};
    WizardWindow window(std::move(setup), {destination, header.unattended, header.unattended}, side, prompts);
    side.attach(window.handle());
    window.run();
    side.attach(nullptr);
    extractor.close();
    return int(side.exitStatus());
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The folder picker wants COM on the window's thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const int status = runSnapcrate();
    if (SUCCEEDED(com))
        CoUninitialize();
    return status;
}
