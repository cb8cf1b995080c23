#include "host.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <iterator>
#include <system_error>

namespace corvalen::sfx::wizard {

std::filesystem::path ownExecutable(const char* argv0) {
#ifdef _WIN32
    (void)argv0;
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, DWORD(std::size(buffer)));
    return std::filesystem::path(std::wstring(buffer, length));
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self;
    return std::filesystem::absolute(argv0 ? argv0 : "", error);
#endif
}

void openWithShell(const std::filesystem::path& file, const std::filesystem::path& workingFolder) {
#ifdef _WIN32
    // The working folder goes to the shell with the call; the process's own current folder stays.
    ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, workingFolder.c_str(), SW_SHOWNORMAL);
#else
    // Started detached, with no toolkit: the opener's parent ends at once, so it outlives this program
    // and leaves no child behind for it to wait on. Everything the child needs is made before the fork.
    std::string opener = "xdg-open";
    std::string argument = file.string();
    char* const arguments[] = {opener.data(), argument.data(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0 && chdir(workingFolder.c_str()) == 0)
            execvp(arguments[0], arguments);
        _exit(0);
    }
    if (child > 0)
        waitpid(child, nullptr, 0);
#endif
}

} // namespace corvalen::sfx::wizard
