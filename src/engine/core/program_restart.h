#pragma once

#include <string>
#include <vector>

// Starting the program again once it has finished (an update is installed by
// the boot screen at the next start). The program is named by the absolute
// path the system gives for the running file, never looked up on PATH and
// never run through a shell, so nothing placed elsewhere can stand in for it.
class ProgramRestart {
public:
    ProgramRestart() = delete;

    // The absolute path of the running program; empty when the system cannot
    // tell. Read it at start: a program file replaced on disk later no longer
    // has that name.
    static std::string own_executable();
    // Runs `executable` (an absolute path) with `arguments` after its own
    // name. On Linux this process becomes the new run and the call returns
    // only on failure; on Windows the new run is started beside this one and
    // 0 is returned. Otherwise the error number (ENOENT for a path that is
    // not absolute).
    static int exec(const std::string& executable, const std::vector<std::string>& arguments);
};
