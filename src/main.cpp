#include <cstdio>

int main() {
    std::puts("talvane: the game has no window yet; this build holds the engine core and its tests.");
    return 0;
}
