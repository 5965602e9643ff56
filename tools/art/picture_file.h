#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/canvas/image.h"

// Writes a generated picture into the game data, making its folders first.
// On failure it prints the path and the reason after `tool`'s name and
// returns false, so a generator can stop at the first file it cannot write.
bool write_picture(const Image& image, const std::string& path, const char* tool);

// Why the file at the native `path` is not `image`: "missing", unreadable, of
// another size or other pixels; empty when it is the same picture.
std::string picture_difference(const Image& image, const std::string& path);

// Where a generator's pictures go: written into the game folder, or, when
// checking, compared with the files already there, each stale one named.
class PictureOutput {
public:
    PictureOutput(const char* tool, std::string game, bool check)
        : _tool(tool), _game(std::move(game)), _check(check) {}

    // Reads "[--check] [GAME_DIR]" after the program name; nothing (after
    // printing the usage) for anything else.
    static std::optional<PictureOutput> from_args(const char* tool, const std::string& default_game, int argc,
                                                  char** argv);

    const std::string& game() const { return _game; }
    // False when a file could not be written; a stale file only counts.
    bool put(const Image& image, const std::string& game_path);
    // Prints what was done and gives the exit status: 1 if anything was
    // stale or failed.
    int finish() const;

private:
    const char* _tool;
    std::string _game;
    bool _check;
    int _count = 0;
    int _stale = 0;
};
