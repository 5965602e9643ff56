#pragma once

// The modes of a network session. Their numbers are the acting modes of the
// call table, so they never change.
enum class SessionMode : int {
    OFFLINE = 0,     // no session: solo play
    SERVER = 1,      // hosting (listen or dedicated); the transport listens
    CONNECTING = 2,  // client transport made, waiting for the connection and the welcome
    CLIENT = 3,      // admitted client; own peer id known
};
