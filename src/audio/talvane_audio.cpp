#include "audio/talvane_audio.h"

#include <utility>

namespace {

TalvaneAudio::SfxSink& sfx_sink() {
    static TalvaneAudio::SfxSink sink;
    return sink;
}

TalvaneAudio::ScreenSfxSink& screen_sink() {
    static TalvaneAudio::ScreenSfxSink sink;
    return sink;
}

TalvaneAudio::VibrateSink& vibrate_sink() {
    static TalvaneAudio::VibrateSink sink;
    return sink;
}

}  // namespace

void TalvaneAudio::sfx_at(std::string_view name, Vec2 point, double gain) {
    // A copy, so a sink that replaces itself while playing stays alive for the call.
    if (SfxSink sink = sfx_sink()) sink(name, point, gain);
}

void TalvaneAudio::install_sfx_sink(SfxSink sink) { sfx_sink() = std::move(sink); }

void TalvaneAudio::sfx(std::string_view name, double gain) {
    if (ScreenSfxSink sink = screen_sink()) sink(name, gain);
}

void TalvaneAudio::install_screen_sfx_sink(ScreenSfxSink sink) { screen_sink() = std::move(sink); }

void TalvaneAudio::vibrate(int milliseconds) {
    if (VibrateSink sink = vibrate_sink()) sink(milliseconds);
}

void TalvaneAudio::install_vibrate_sink(VibrateSink sink) { vibrate_sink() = std::move(sink); }
