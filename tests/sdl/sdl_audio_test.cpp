// Sound: clips converted to the device's format, and voices played on the dummy device.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/audio_clip.h"
#include "tests/sdl/sdl_test_support.h"

namespace grapnel {
namespace {

TEST(SdlAudioTest, ConvertsMonoFloatToInterleavedDeviceSamples) {
  std::vector<float> mono = {0.0f, 0.5f, -1.0f, 2.0f};
  auto f = ConvertSamples(mono, 0, false, 2, true);
  ASSERT_EQ(f.size(), 4 * 2 * sizeof(float));
  float out[8];
  std::memcpy(out, f.data(), sizeof out);
  EXPECT_EQ(out[2], 0.5f);
  EXPECT_EQ(out[3], 0.5f);
  EXPECT_EQ(out[7], 1.0f);  // clipped
  auto s = ConvertSamples(mono, 1, false, 1, false);
  ASSERT_EQ(s.size(), 3 * sizeof(std::int16_t));
  std::int16_t pcm[3];
  std::memcpy(pcm, s.data(), sizeof pcm);
  EXPECT_EQ(pcm[0], 16384);
  EXPECT_EQ(pcm[1], -32767);
  EXPECT_EQ(pcm[2], 32767);
  // A loop started part-way plays on through the beginning.
  auto r = ConvertSamples(mono, 2, true, 1, false);
  ASSERT_EQ(r.size(), 4 * sizeof(std::int16_t));
  std::int16_t rotated[4];
  std::memcpy(rotated, r.data(), sizeof rotated);
  EXPECT_EQ(rotated[0], -32767);
  EXPECT_EQ(rotated[2], 0);
  EXPECT_EQ(rotated[3], 16384);
}

TEST(SdlAudioTest, VoicesPlayPauseAndStopOnTheirChannels) {
  testing::UseHeadlessDrivers();
  ASSERT_EQ(SDL_Init(0), 0);
  auto backend = SdlAudioBackend::Open();
  ASSERT_NE(backend, nullptr) << "the dummy sound device opens";
  AudioClip clip;
  clip.name = "beep";
  // Long enough that the sound device (which plays on its own thread) is still on it however
  // slowly this test runs.
  clip.samples.assign(AudioClip::kSampleRate * 30, 0.25f);
  backend->Play(20, clip, false, 0.5f, 0);  // beyond the first channels: more are made
  EXPECT_EQ(Mix_Playing(20), 1);
  EXPECT_EQ(Mix_Volume(20, -1), MIX_MAX_VOLUME / 2);
  backend->SetGain(20, 1.0f);
  EXPECT_EQ(Mix_Volume(20, -1), MIX_MAX_VOLUME);
  backend->Pause(20);
  EXPECT_EQ(Mix_Paused(20), 1);
  backend->Resume(20);
  EXPECT_EQ(Mix_Paused(20), 0);
  backend->Play(20, clip, true, 1, 0.5f);  // replaces what the voice played
  EXPECT_EQ(Mix_Playing(20), 1);
  backend->Stop(20);
  EXPECT_EQ(Mix_Playing(20), 0);
  backend->Play(3, clip, false, 1, 31.0f);  // starting past the end plays nothing
  EXPECT_EQ(Mix_Playing(3), 0);
  backend.reset();
  SDL_Quit();
}

}  // namespace
}  // namespace grapnel
