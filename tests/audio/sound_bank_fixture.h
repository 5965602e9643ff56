#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/talvane_audio.h"
#include "audio/talvane_sound_table.h"
#include "engine/audio/mixer.h"
#include "engine/audio/ogg_writer.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/clock.h"
#include "engine/scene/headless_runner.h"
#include "engine/scene/scene_tree.h"
#include "engine/vfs/game_data.h"
#include "support/temp_dir.h"

// A game folder holding every file of the sound table as a made-up tone
// (two seconds for effects, so ten of them are still playing together), a
// tree whose mixer records into memory, and a fake clock for the guard.
class SoundBankTest : public ::testing::Test {
protected:
    static constexpr int RATE = 44100;

    static void write_tone(const std::string& path, double seconds, double hz) {
        std::vector<float> samples(static_cast<size_t>(seconds * RATE));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<float>(0.5 * std::sin(2.0 * std::acos(-1.0) * hz * double(i) / RATE));
        }
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << OggWriter::encode(samples, 1, RATE).value();
    }

    void SetUp() override {
        for (const auto& sound : talvane_sound_table::SOUNDS) {
            for (int i = 0; i < sound.variant_count; ++i) {
                write_tone(_game.file(std::string(talvane_sound_table::SOUND_FOLDER) +
                                      std::string(sound.variants[size_t(i)]) + ".ogg"),
                           2.0, 440.0);
            }
        }
        for (const auto& track : talvane_sound_table::MUSIC) write_tone(_game.file(std::string(track.path)), 1.0, 220.0);
        write_tone(_game.file(std::string(talvane_sound_table::RAIN)), 1.0, 110.0);
        GameData::shutdown();
        ASSERT_EQ(GameData::mount_base(_game.path()), "");
        tree.services().mixer = &mixer;
    }

    void TearDown() override {
        GameData::shutdown();
    }

    // The bank as the game scene adds it.
    TalvaneAudio& add_bank(bool silent = false) {
        auto bank = std::make_unique<TalvaneAudio>(silent);
        bank->seed(7);
        return *tree.root()->add_child(std::move(bank));
    }

    int started() const {
        int n = 0;
        for (const VoiceEvent& e : backend.events()) n += e.kind == VoiceEvent::Kind::started;
        return n;
    }

    ScopedDataDir data;
    TempDir _game;
    RecordingAudioBackend backend;
    Mixer mixer{backend};
    SceneTree tree;
    HeadlessRunner runner{tree};
};
