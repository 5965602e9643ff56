#include <cstdio>

#include "engine/core/user_options.h"

// The program plays every role of the game; each role is given to it by the
// options. Until the scenes exist, it reads the options and says what this
// build can do, so that scripts which start it do not hang or fail silently.
int main(int argc, char** argv) {
    UserOptions options = UserOptions::from_main(argc, argv);
    if (options.flag("server")) {
        std::fprintf(stderr, "talvane: this build has no dedicated server yet (port %lld requested).\n",
                     static_cast<long long>(options.leading_whole("port", 24980)));
        return 2;
    }
    std::puts("talvane: this build holds the engine and the game's rules; the game has no window yet.");
    return 0;
}
