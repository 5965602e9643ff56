#include "picture_file.h"

#include <cstdio>

#include "engine/core/files.h"

bool write_picture(const Image& image, const std::string& path, const char* tool) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) files::make_dirs(path.substr(0, slash));
    const std::string error = image.save_png_file(path);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s: %s\n", tool, path.c_str(), error.c_str());
        return false;
    }
    return true;
}
