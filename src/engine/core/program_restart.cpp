/*
 * Finds the path of the running program and starts a program from such a path, with one pair of
 * functions for Windows and one for other systems. Both versions of exec refuse a path that is not
 * absolute before they start anything. The Windows version creates a second process and returns,
 * while the other replaces this process, so code after a successful call runs only on Windows.
 */
#include "engine/core/program_restart.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <limits.h>
#include <unistd.h>
#endif

#ifdef _WIN32

std::string ProgramRestart::own_executable() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A result as long as the buffer means the path was cut short, so it is refused like a
    // failure.
    if (length == 0 || length >= path.size()) return {};
    path.resize(length);
    return std::filesystem::path(path).u8string();
}

int ProgramRestart::exec(const std::string& executable, const std::vector<std::string>& arguments) {
    const std::filesystem::path program = std::filesystem::u8path(executable);
    if (!program.is_absolute()) return ENOENT;
    // The module path as the application name: no search, no shell.
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const std::string& argument : arguments) {
        line += L" \"" + std::filesystem::u8path(argument).wstring() + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return static_cast<int>(GetLastError());
    }
    // Closing the handles does not end the new process; it only gives up this process's hold on
    // it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

#else

std::string ProgramRestart::own_executable() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    // The length is tested first, since after a failed readlink the buffer holds nothing to look
    // at. readlink writes no ending NUL, so the string is built from the length.
    if (length <= 0 || path[0] != '/') return {};
    return std::string(path, static_cast<size_t>(length));
}

int ProgramRestart::exec(const std::string& executable, const std::vector<std::string>& arguments) {
    if (executable.empty() || executable.front() != '/') return ENOENT;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null. The pointers borrow from `executable` and
    // `arguments`, which outlive the call.
    argv.push_back(nullptr);
    // execv, not execvp: the path is used as it is.
    execv(executable.c_str(), argv.data());
    // Reached only when execv failed, as a successful call does not return. Nothing may run in
    // between that could change errno.
    return errno;
}

#endif
