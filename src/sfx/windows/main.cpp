// Snapcrate for Windows: the self-extractor with a plain Win32 window. It reads the archive appended to
// its own file and extracts it, at once when the archive asks for that, otherwise through the wizard.
// The exit status says how the run ended (sfx/engine/exit_status.h); --help lists the options.
#include "sfx/engine/disk.h"
#include "sfx/engine/prompt_texts.h"
#include "sfx/wizard/snapcrate_start.h"
#include "win_engine_side.h"
#include "win_prompts.h"
#include "win_text.h"
#include "win_window.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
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

// The arguments after the program's name, as UTF-8.
std::vector<std::string> commandArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(narrow(list[i]));
    LocalFree(list);
    return arguments;
}

// A windowed program has no console: the command line's texts come in a message box.
void showCommandLineText(const std::string& text, bool isError) {
    MessageBoxW(nullptr, widen(text).c_str(), widen(std::string(texts::kProgramTitle)).c_str(),
                MB_OK | (isError ? MB_ICONERROR : MB_ICONINFORMATION));
}

int runSnapcrate() {
    // The program is the bundle: a bare argument names no other file.
    const wizard::CommandLine line = wizard::readCommandLine(commandArguments(), false);
    if (const auto status = wizard::answerCommandLine(line, false, showCommandLineText))
        return *status;

    WinPrompts operatorPrompts;
    UnaskedPrompts unasked;
    ExtractorPrompts& prompts = wizard::promptsFor(line.policy, operatorPrompts, unasked);
    HostPlaces places;
    places.partSearchFolder = disk::workingFolder();
    Extractor extractor(prompts, places);
    extractor.setPolicy(line.policy);
    const wizard::StartResult start = wizard::startSnapcrate(
        extractor, ownExecutable(), environmentFolder(L"TEMP"), openWithShell, prompts);
    if (start.exitStatus)
        return *start.exitStatus;

    WinEngineSide side(extractor);
    const wizard::WizardStart& wizard = start.wizard;
    WizardWindow::Setup setup{widen(wizard.title), widen(wizard.welcome), widen(wizard.summary),
                              wizard.topmost};
    WizardWindow window(std::move(setup), wizard.flow, side, operatorPrompts);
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
