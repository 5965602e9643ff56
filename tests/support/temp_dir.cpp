/*
 * Makes uniquely named folders for tests and can point the data folder variable at one; an empty
 * _path marks a folder that could not be made.
 */
#include "temp_dir.h"  // the support library sees only src/ as its include root

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

namespace {
constexpr const char* DATA_DIR_VARIABLE = "TALVANE_DATA_DIR";
}

TempDir::TempDir() {
    std::string pattern = "/tmp/talvane-test-XXXXXX";
    // mkdtemp() writes the final name over the X's, so it needs a writable string.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder";
        return;
    }
    _path = pattern;
}

TempDir::~TempDir() {
    if (_path.empty()) {
        return;
    }
    // Errors go into `ec`, because a destructor must not throw.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::file(std::string_view name) const {
    std::string out = _path;
    out += '/';
    out += name;
    return out;
}

ScopedDataDir::ScopedDataDir() {
    if (const char* previous = std::getenv(DATA_DIR_VARIABLE)) {
        // Copied, since setenv() may invalidate getenv()'s pointer.
        _previous = previous;
    }
    ::setenv(DATA_DIR_VARIABLE, _dir.path().c_str(), 1);
}

ScopedDataDir::~ScopedDataDir() {
    if (_previous) {
        ::setenv(DATA_DIR_VARIABLE, _previous->c_str(), 1);
    } else {
        ::unsetenv(DATA_DIR_VARIABLE);
    }
}
