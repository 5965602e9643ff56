#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/talvane_version.h"
#include "engine/core/file_lock.h"
#include "engine/core/json.h"
#include "engine/scene/node.h"

class HttpRequest;
class HttpTransport;
class Label;
class ProgressBar;
struct HttpResult;

// The boot screen: the first scene of a game with a display. Before the game
// scene opens it looks for a content update on the maker's server, downloads
// and checks it, and mounts it over the packaged game files, so that
// everything the game scene loads comes from the update. Whatever fails, the
// game starts: with the package recorded on the device while it still
// verifies, else as built. Each step is a status line on screen and a
// "TALVANE_UPDATE " line on standard output; every path ends in one hand-over
// to the game scene.
//
// The update host is a build setting (TALVANE_UPDATE_HOST). The project has
// no public host, so it is empty by default, and an empty host means no
// manifest address at all: no request is ever made.
//
// The old package is never given up before the new one works: a download is
// verified, its archive checked, moved to its final name, recorded and
// mounted, and only then is the previous package deleted; a failure on the
// way deletes the new file and puts the previous record back. Two games
// started at once would race over the same files, so the check holds an
// operating-system lock on a file in "updates" until the hand-over, and a
// second game leaves the network and the files alone.
class TalvaneBoot : public Node {
public:
    static constexpr std::string_view MANIFEST_FOLDER = "/wp-content/uploads/zudevudo/";
    static constexpr std::string_view MANIFEST_NAME = "update.json";
    static const std::string_view UPDATE_HOST;
    // The version of the game as built (TALVANE_BASE_VERSION), which a
    // manifest's "minimum_base" is checked against. It must stay equal to
    // TalvaneVersion::VERSION; a test says so.
    static const std::string_view BASE_VERSION;
    static constexpr std::string_view PACKAGE_EXTENSION = ".zip";
    static constexpr int64_t MAX_BYTES = int64_t{200} * 1024 * 1024;
    static constexpr double CHECK_TIMEOUT = 6.0;
    static constexpr double DOWNLOAD_TIMEOUT = 180.0;

    // The words of validate_manifest, shown as "Mise à jour ignorée (%s).".
    static constexpr std::string_view UNREADABLE = "manifeste illisible";
    static constexpr std::string_view BAD_VERSION = "version invalide";
    static constexpr std::string_view NO_PLATFORM = "plateforme absente";
    static constexpr std::string_view BAD_ADDRESS = "adresse refusée";
    static constexpr std::string_view BAD_DIGEST = "empreinte invalide";
    static constexpr std::string_view BAD_SIZE = "taille invalide";

    // The reading and ordering of version texts: the version record's own,
    // so the boot screen and the notice never disagree on what is newer.
    static TalvaneVersion::Parts version_parts(std::string_view value) { return TalvaneVersion::parse(value); }
    static int compare(std::string_view a, std::string_view b) { return TalvaneVersion::compare(a, b); }

    // "https://<host>/wp-content/uploads/zudevudo/update.json", or empty
    // without a host. The host is the build's unless a test gives one.
    static std::string manifest_url(std::string_view host = UPDATE_HOST);
    // The folder of manifest_url(), with its trailing "/"; empty without a host.
    static std::string trusted_prefix(std::string_view host = UPDATE_HOST);
    // Packages must lie under the folder of the manifest they came from:
    // trusted_prefix() for the built-in address, else the given address (an
    // "update-url") up to and with its last "/".
    static std::string trusted_prefix_for(std::string_view url, std::string_view host = UPDATE_HOST);

    // An empty text when `data` is a usable manifest for `platform` with its
    // package under `trusted`, else the first rule's word that it breaks.
    static std::string validate_manifest(const Value& data, std::string_view platform,
                                         std::string_view trusted);
    // The same with trusted_prefix().
    static std::string validate_manifest(const Value& data, std::string_view platform);

    // A package address passes only when it is https under `trusted`, ends
    // with the package extension, and holds no "..", "%2e" in either case,
    // backslash, blank or control character, any of which could leave the
    // trusted folder once a server or a proxy decodes the path.
    static bool package_url_allowed(std::string_view url, std::string_view trusted);

    // Hashing reads the package in blocks of this size, never whole.
    static constexpr size_t VERIFY_BLOCK = 65'536;
    // True when the file at `path` is exactly `bytes` long and its SHA-256,
    // in hexadecimal, is `sha256` in either letter case. An empty path, a
    // missing or unreadable file, or a negative size (an absent one) is false.
    static bool verify(std::string_view path, std::string_view sha256, int64_t bytes);
    // The package name for a version: "talvane-<version>-<platform>.zip".
    static std::string package_name(std::string_view version, std::string_view platform);
    // The recorded "file" of installed.json is trusted only when it names a
    // package directly in "updates" ("updates/talvane-<valid version>-
    // <platform>.zip", relative to the data folder); anything else names no
    // file, so a tampered record can make the boot screen neither delete nor
    // mount a file elsewhere.
    static bool recorded_file_allowed(std::string_view file, std::string_view platform);

    // The installed record ("updates/installed.json") is a handful of
    // fields; a larger file is no record of ours.
    static constexpr size_t MAX_RECORD_BYTES = 64 * 1024;
    struct Record {
        std::string version;
        std::string file;  // relative to the data folder, "updates/talvane-…zip"
        std::string sha256;
        int64_t bytes = 0;
        std::string base;
    };
    // The record as a JSON object, or an empty object when the file is
    // missing, too large, not JSON or not an object: an unreadable record
    // counts as no record.
    static Value read_record(std::string_view path);
    // Writes the record with the shared atomic write, so a crash leaves the
    // old record or the new one; 0 or the error of files::write_atomic.
    static int write_record(std::string_view path, const Record& record);

    // ---- the scene ---------------------------------------------------------
    static constexpr std::string_view FOLDER = "updates";
    static constexpr std::string_view STATE = "updates/installed.json";
    // Held from the start of the check to the hand-over; its presence alone
    // means nothing.
    static constexpr std::string_view LOCK = "updates/update.lock";
    // A manifest is a few hundred bytes; a larger body is no manifest.
    static constexpr uint64_t MAX_MANIFEST_BYTES = 1024 * 1024;
    static constexpr double FULL_RELEASE_WAIT = 3.0;
    static constexpr double TITLE_FONT_SIZE = 64.0;
    static constexpr double STATUS_FONT_SIZE = 18.0;
    static constexpr double COLUMN_WIDTH = 460.0;
    static constexpr double BAR_HEIGHT = 14.0;

    // Status lines ("…" is the one ellipsis character).
    static constexpr const char* CHECKING = "Recherche de mises à jour…";
    static constexpr const char* NO_CONNECTION = "Pas de connexion : version installée.";
    static constexpr const char* UNREACHABLE = "Serveur de mise à jour injoignable : version installée.";
    static constexpr const char* IGNORED = "Mise à jour ignorée (%s).";
    static constexpr const char* UP_TO_DATE = "Jeu à jour (%s).";
    static constexpr const char* FULL_RELEASE =
        "Une nouvelle version complète (%s) est disponible sur le site.\n"
        "Le jeu installé démarre ; le jeu en ligne demandera la mise à jour.";
    static constexpr const char* DOWNLOADING = "Mise à jour vers %s…";
    static constexpr const char* DOWNLOAD_CANNOT_START = "Téléchargement impossible : version installée.";
    static constexpr const char* DOWNLOAD_INCOMPLETE =
        "Téléchargement de la mise à jour incomplet : version installée.";
    static constexpr const char* CANNOT_STORE = "Mise à jour impossible à enregistrer : version installée.";
    static constexpr const char* READY = "Version %s prête.";
    static constexpr const char* UNREADABLE_PACKAGE = "Paquet de mise à jour illisible : version installée.";
    static constexpr const char* LOADED_FROM_DEVICE = "Version %s chargée depuis l'appareil.";
    static constexpr const char* OTHER_WINDOW =
        "Mise à jour déjà en cours dans une autre fenêtre : version installée.";
    static constexpr const char* TITLE = "TALVANE";
    static constexpr const char* LINE_PREFIX = "TALVANE_UPDATE ";

    // What the program (or a test) gives the screen.
    struct Setup {
        // Makes the game scene at the hand-over, once the screen is done, so
        // that it loads after any mount. Null: the screen only ends.
        std::function<std::unique_ptr<Node>()> make_game_scene;
        // The HTTPS client; null makes the real one on the system's CA store.
        std::function<std::unique_ptr<HttpTransport>()> make_transport;
        // The update host of the built-in manifest address.
        std::string host = std::string(UPDATE_HOST);
        std::string base_version = std::string(BASE_VERSION);
        // The per-user data folder; empty for files::user_data_dir().
        std::string data_dir;
        // Mounts a package over the game data, giving an error text; null is
        // GameData::mount_package. Tests make it fail.
        std::function<std::string(const std::string&)> mount_package;
    };

    explicit TalvaneBoot(Setup setup);
    ~TalvaneBoot() override;

    // ---- what tests and the program read ----------------------------------
    bool started() const { return _started; }
    const std::string& manifest_url_in_use() const { return _manifest_url; }
    const std::string& platform() const { return _platform; }
    const Value& manifest() const { return _manifest; }
    const std::string& download_path() const { return _download_path; }
    // Absent when the check was skipped.
    Label* status_label() const { return _status; }
    ProgressBar* bar() const { return _bar; }
    HttpRequest* request() const { return _request.get(); }

protected:
    void _enter_tree() override;
    void _process(double delta) override;

private:
    void _build_screen();
    void _say(const std::string& line);
    void _manifest_received(const HttpResult& result);
    void _download(const Value& entry, const std::string& target);
    void _downloaded(const HttpResult& result, const Value& entry, const std::string& target);
    void _load_pack(const std::string& file, const std::string& version);
    bool _load_installed();
    void _fallback(const std::string& line);
    void _clear_patches();
    void _start();

    // A data-folder path of the record ("updates/…") as a native one.
    std::string _native(std::string_view relative) const;
    // The record's "file" when it may be touched, else empty.
    std::string _recorded_file(const Value& record) const;
    // Checks the archive and mounts it; whether it is mounted.
    bool _mount(const std::string& relative_file, const std::string& version);

    Setup _setup;
    std::string _data_dir;
    std::string _base_version;
    std::string _platform;
    std::string _manifest_url;
    std::string _trusted;
    Value _manifest = Value::object();
    std::string _download_path;  // relative to the data folder
    bool _started = false;
    double _wait = -1.0;  // seconds left before a delayed hand-over
    FileLock _lock;
    std::unique_ptr<HttpRequest> _request;
    Label* _status = nullptr;
    ProgressBar* _bar = nullptr;
};
