#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "actors/player/prototype_player.h"
#include "engine/core/files.h"
#include "multiplayer/session_server.h"
#include "multiplayer/talvane_identity.h"
#include "multiplayer/talvane_save_folder.h"
#include "professions/prototype_progress.h"

// A dedicated server with Ana and Bea admitted over raw peers. `ask` sends
// one numbered request and returns its answer; saves of an account can be
// made to fail by a folder where its temporary file goes (CI runs as root,
// so permissions would not stop a write).
struct GameplayVillage {
    explicit GameplayVillage(std::function<void(const std::string&)> prepare = {}) : server(std::move(prepare)) {
        ana = server.join("Ana", secret_of('a'));
        bea = server.join("Bea", secret_of('b'));
        // Past the admission's gesture-free second, so windows start clean.
        server.pump(70);
    }

    TalvaneNetwork& net() { return server.session(); }
    AccountRecord& account(int id) { return *net().accounts.find(id); }
    PrototypeProgress& progress(int id) { return *account(id).progress; }
    PrototypePlayer& actor(int id) { return **net().actor_map.find(id); }
    RawPeer& peer(int id) { return *server.peers[id == ana ? 0 : 1]; }
    char digit(int id) const { return id == ana ? 'a' : 'b'; }
    std::string path(int id) {
        return TalvaneSaveFolder::account_path(net().save_directory,
                                               TalvaneIdentity::account_key(secret_of(digit(id))));
    }

    void stand(int id, Vec2 at, int level = 0, int slot = -1) {
        actor(id).set_boating(false);
        actor(id).set_elevation(level, slot);
        actor(id).set_position(at);
    }

    // The next request id of that player, sent with `args` after it. The
    // answer, or "<none>" when no receipt came. `steps` of 1/60 s pass after
    // the send: by default past every gesture gap.
    std::string ask(int id, std::string_view call, Value args, int steps = 21) {
        const int64_t request_id = ++ids[id];
        return ask_as(id, request_id, call, std::move(args), steps);
    }
    std::string ask_as(int id, int64_t request_id, std::string_view call, Value args, int steps = 21) {
        args.insert(args.begin(), request_id);
        peer(id).send(call, args);
        server.pump(steps);
        std::string answer = "<none>";
        for (const Value& receipt : peer(id).of("_receipt")) {
            if (receipt[0] == request_id) answer = receipt[1].get<std::string>();
        }
        return answer;
    }
    // The last receipt's progress as the client received it.
    Value last_state(int id) { return peer(id).of("_receipt").back()[2]; }

    void fail_saves(int id) { ASSERT_EQ(files::make_dirs(path(id) + ".tmp"), 0); }
    void mend_saves(int id) { std::filesystem::remove_all(files::native(path(id) + ".tmp")); }
    std::string file(int id) { return files::read_file(path(id), 1 << 22).value_or(""); }

    DedicatedServer server;
    int ana = 0;
    int bea = 0;
    std::map<int, int64_t> ids;
};
