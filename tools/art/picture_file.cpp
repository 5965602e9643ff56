/*
 * Saves generated pictures as PNG files, or checks that the files on disk still hold the same
 * pixels. A generator builds a PictureOutput from its command line, hands it each picture through
 * put, and ends with finish for the exit status. The check flag decides whether put goes to
 * write_picture or to picture_difference, and the two counters carry the results over to finish.
 */
#include "picture_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/files.h"

bool write_picture(const Image& image, const std::string& path, const char* tool) {
    // Everything before the last slash is the folder: "a/b/c.png" makes "a/b". A bare file name
    // has no slash, so no folder is made.
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) files::make_dirs(path.substr(0, slash));
    const std::string error = image.save_png_file(path);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", tool, path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Compares decoded pixels, not file bytes, so a PNG packed differently but with the same picture
// still counts as equal.
std::string picture_difference(const Image& image, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const std::optional<Image> shipped = Image::load_png(bytes, &error);
    if (!shipped) return "unreadable: " + error;
    // Sizes are compared before pixels so that the message can give both of them.
    if (shipped->width() != image.width() || shipped->height() != image.height()) {
        return "is " + std::to_string(shipped->width()) + " x " + std::to_string(shipped->height()) + ", painted " +
               std::to_string(image.width()) + " x " + std::to_string(image.height());
    }
    if (!(*shipped == image)) return "differs from what the painters draw now (run scripts/make-content)";
    return {};
}

std::optional<PictureOutput> PictureOutput::from_args(const char* tool, const std::string& default_game, int argc,
                                                      char** argv) {
    bool check = false;
    std::string game = default_game;
    int folders = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The flag may stand before or after the folder. A second folder, or another word starting
        // with "--", ends in the usage message.
        if (arg == "--check") {
            check = true;
        } else if (folders++ == 0 && arg.rfind("--", 0) != 0) {
            game = arg;
        } else {
            std::fprintf(stderr, "usage: %s [--check] [GAME_DIR]\n", tool);
            return std::nullopt;
        }
    }
    // The object keeps the bare tool pointer, so that text must outlive it; argv[0] or a literal
    // does.
    return PictureOutput(tool, game, check);
}

bool PictureOutput::put(const Image& image, const std::string& game_path) {
    ++_count;
    const std::string path = _game + "/" + game_path;
    if (!_check) return write_picture(image, path, _tool);
    // A stale picture still returns true, so one check run can name every stale file instead of
    // stopping at the first.
    const std::string why = picture_difference(image, path);
    if (!why.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", _tool, game_path.c_str(), why.c_str());
        ++_stale;
    }
    return true;
}

int PictureOutput::finish() const {
    if (!_check) {
        std::printf("%s: %d pictures written under %s\n", _tool, _count, _game.c_str());
        return 0;
    }
    if (_stale > 0) {
        std::fprintf(stderr, "%s: %d of %d pictures are not what the painters draw\n", _tool, _stale, _count);
        return 1;
    }
    std::printf("%s: the %d shipped pictures are what the painters draw\n", _tool, _count);
    return 0;
}
