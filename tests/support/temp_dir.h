#pragma once

#include <optional>
#include <string>
#include <string_view>

// A fresh folder under /tmp for one test, removed with everything in it when
// the object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    // The path of an entry inside the folder (nothing is created).
    std::string file(std::string_view name) const;

private:
    std::string _path;
};

// Points the per-user data folder (TALVANE_DATA_DIR) at a temporary folder
// for the lifetime of the object, then restores the variable as it was.
class ScopedDataDir {
public:
    ScopedDataDir();
    ~ScopedDataDir();
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    const std::string& path() const { return _dir.path(); }
    std::string file(std::string_view name) const { return _dir.file(name); }

private:
    TempDir _dir;
    std::optional<std::string> _previous;
};
