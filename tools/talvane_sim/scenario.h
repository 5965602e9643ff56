#pragma once

#include <string>
#include <string_view>
#include <vector>

// A whole-game flow written as lines, run headless on fake time.
//
// One command per line, words separated by blanks, "#" starts a comment; a
// word in double quotes keeps its blanks ("Coupe  ·  1 / 3"). Steps are
// fixed steps of 1/60 s; "the next step" is the first one that a following
// `run` plays. Commands:
//
//   unix T                    the fake Unix time, now
//   viewport W H              the screen size in pixels
//   game [ARG...]             the game scene as the program composes it, with
//                             those user arguments ("--test-mode"), an empty
//                             data folder of its own, and the recording HUD
//                             and session; its router, world and avatar are
//                             the ones the other commands reach. Before any
//                             ground, world or avatar.
//   save-file FILE            before `game`: the solo save it starts with, a
//                             file beside the scenario
//   close-character           the character screen start-up opens, closed
//   hud interact|cycle|home   a request of the HUD's buttons, as it emits it
//   hud storage OP ITEM N     the chest panel's request
//   world                     the whole world, built headless as the game does
//   hub                       only the hub's ground, relief and walls
//   player X Y                the screen's own avatar ("local") at a point
//   mode local|authority|replica
//   place X Y                 moves the avatar
//   elevation LEVEL SLOT
//   at-cell SLOT LEVEL X Y [DX DY]  the avatar at the middle of a cell of
//                             that plot's floor (+ DX DY), on that floor:
//                             outdoors on floor 0, in the house above it
//   hold KEY STEPS            KEY held from the next step for STEPS steps
//   tap KEY                   KEY pressed and let go before the next step
//   stick AXIS VALUE STEPS    left_x / left_y at VALUE for STEPS steps
//   touch X Y | autopilot X Y | command X Y [run]
//   run STEPS                 plays that many steps
//   mark                      remembers the position and the step number
//   dodge X Y | gesture TOOL | health N [silent] | down on|off
//   boat on|off [X Y]         sails from the dock at X Y
//   state X Y [LEVEL SLOT [MX MY]]  a snapshot for a replica; words are
//                             read as numbers, so "nan" and "1.5" reach
//                             the checks as a server could send them
//
//   expect position X Y [TOL]        expect moved DX DY [TOL] (from the mark)
//   expect travelled D [TOL]         expect invulnerable yes|no
//   expect inside X Y W H            the avatar stands in that rectangle
//   expect zone CODE                 expect limits L T R B
//   expect sounds NAME [S...]        steps after the mark when NAME played
//                                    (0: by a command before the next step)
//   expect animation NAME            expect rotation R
//   expect tint R G B [A]            expect health N
//   expect numbers [N...]            floating numbers, "+5" a heal, "-30" a loss
//   expect vibrations [MS...]        expect screen-sounds [NAME...]
//   expect level LEVEL SLOT          expect saved X Y
//   expect accepted yes|no           whether the last `state` was taken
//   expect resources N               expect resource ID KIND [X Y]
//   expect enemies N                 expect enemy ID KIND
//   expect safe-spawn X Y WX WY      where a player put at X Y is placed
//
// With a game scene (a wanted text ending in "*" matches by its beginning):
//   expect prompt TEXT               the interact prompt shown ("" for none)
//   expect toasts [TEXT...]          the toasts shown since the mark
//   expect calls PREFIX [LINE...]    the HUD calls since the mark whose line
//                                    begins with PREFIX ("show_storage:1:0:…")
//   expect save FIELD VALUE          a field of the save file on disk by its
//                                    dotted path (items.wood); VALUE is read
//                                    as JSON, else as a text
//   expect no-save                   no save file was written
//   expect record FIELD VALUE        the same of the record in use
//   expect log [TEXT...]             every warning and error logged
class Scenario {
public:
    // Every failed expectation and every line that cannot be read, each as
    // "NAME:LINE: what"; empty when the scenario passed.
    static std::vector<std::string> run(std::string_view text, std::string_view name);
    // The same for a file; a file that cannot be read is one failure.
    static std::vector<std::string> run_file(const std::string& path);
};
