#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

// The local HTTPS server of tests/fixtures/https_server.py, serving the files
// of a folder at https://127.0.0.1:<port>/files/<name> with a throw-away CA.
// It runs for the lifetime of the object; closing its standard input stops it,
// so it also goes when the test process dies.
class HttpsFixtureServer {
public:
    explicit HttpsFixtureServer(std::string_view served_folder);
    ~HttpsFixtureServer();
    HttpsFixtureServer(const HttpsFixtureServer&) = delete;
    HttpsFixtureServer& operator=(const HttpsFixtureServer&) = delete;

    // False when python3 or openssl could not set the server up.
    bool ready() const { return _port > 0; }
    int port() const { return _port; }
    // "https://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path) const;
    // The CA that signed the server's certificate, and one that did not.
    const std::string& ca_file() const { return _ca_file; }
    const std::string& other_ca_file() const { return _other_ca_file; }

private:
    pid_t _pid = -1;
    int _stdin = -1;
    int _port = 0;
    std::string _ca_file;
    std::string _other_ca_file;
};
