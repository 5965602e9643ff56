// Linked with every object of the game's and the core engine's archives and
// nothing else: a reference from them to SDL or GL cannot resolve, and its
// dynamic dependencies are exactly theirs.
int main() { return 0; }
