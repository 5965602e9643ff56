#pragma once

// A UDP port that no socket of this machine holds right now, for a server
// started in another process: the system picks it, so parallel test runs do
// not clash. A test that can ask its own server for port 0 should do that
// instead; between this call and the bind another program could take it.
// 0 when no socket could be made.
int free_udp_port();
