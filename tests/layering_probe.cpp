// Links talvane_game and the engine core and nothing else, so that its
// dynamic dependencies are exactly theirs.
int main() { return 0; }
