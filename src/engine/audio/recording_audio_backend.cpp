/*
 * Extends the recording and lets the attached source mix into the new part under the mutex.
 */
#include "engine/audio/recording_audio_backend.h"

#include <algorithm>

void RecordingAudioBackend::attach(AudioSource* source) {
    std::lock_guard<std::mutex> guard(_mutex);
    _source = source;
}

size_t RecordingAudioBackend::render(int frames) {
    size_t start = this->frames();
    if (frames <= 0) return start;
    // The zero fill leaves silence when no source is attached.
    _output.resize(_output.size() + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::mutex> guard(_mutex);
    if (_source) _source->render(&_output[start * 2], frames);
    return start;
}
