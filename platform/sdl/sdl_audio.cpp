// SdlAudioBackend: device opening, sample conversion and channel control.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

#include "platform/audio/audio_clip.h"

namespace grapnel {
namespace {

constexpr int kDeviceFrequency = AudioClip::kSampleRate;
constexpr int kDeviceChannels = 2;
/// Sample frames per device buffer: about 23 ms, small enough for snappy sounds.
constexpr int kChunkFrames = 1024;
constexpr int kInitialChannels = 16;
// Largest positive 16-bit value, so both ends of the range fit: 1.0 becomes 32767 and -1.0 becomes
// -32767.
constexpr float kInt16Scale = 32767.0f;

}  // namespace

// One mixer channel's sound; the index in `voices_` is the channel number. The chunk points into
// `samples` without copying them, so the buffer must not change or go away while the channel
// plays.
struct SdlAudioBackend::Voice {
  Mix_Chunk* chunk = nullptr;
  std::vector<unsigned char> samples;
};

// Converts mono floats to the device's sample type, repeating each sample for every channel. From
// start 2 of 5 samples, `rotate` gives 2, 3, 4, 0, 1 and otherwise 2, 3, 4 remain. Empty input
// gives an empty buffer, and the loop with its `% n` does not run.
std::vector<unsigned char> ConvertSamples(const std::vector<float>& mono, std::size_t start, bool rotate, int channels,
                                          bool as_float) {
  std::size_t n = mono.size();
  start = std::min(start, n);
  std::size_t count = rotate ? n : n - start;
  std::size_t bytes_per = as_float ? sizeof(float) : sizeof(std::int16_t);
  std::vector<unsigned char> out(count * static_cast<std::size_t>(channels) * bytes_per);
  unsigned char* p = out.data();
  for (std::size_t i = 0; i < count; ++i) {
    float v = std::clamp(mono[(start + i) % n], -1.0f, 1.0f);
    for (int c = 0; c < channels; ++c) {
      if (as_float) {
        std::memcpy(p, &v, sizeof v);
      } else {
        auto s = static_cast<std::int16_t>(std::lround(v * kInt16Scale));
        std::memcpy(p, &s, sizeof s);
      }
      p += bytes_per;
    }
  }
  return out;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "grapnel: no sound (" << SDL_GetError() << "); playing silently\n";
    return nullptr;
  }
  // The channel count alone may differ from the request; SDL converts frequency and format itself.
  // The real values are therefore queried below rather than assumed.
  if (Mix_OpenAudioDevice(kDeviceFrequency, AUDIO_F32SYS, kDeviceChannels, kChunkFrames, nullptr,
                          SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    std::cerr << "grapnel: no sound device (" << Mix_GetError() << "); playing silently\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  if (frequency != kDeviceFrequency || (format != AUDIO_F32SYS && format != AUDIO_S16SYS) || channels < 1) {
    // The mixer took a format we do not convert to: reopen at 16-bit stereo, converted by SDL.
    Mix_CloseAudio();
    if (Mix_OpenAudioDevice(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kChunkFrames, nullptr, 0) != 0) {
      std::cerr << "grapnel: no sound device (" << Mix_GetError() << "); playing silently\n";
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    Mix_QuerySpec(&frequency, &format, &channels);
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  backend->frequency_ = frequency;
  backend->channels_ = channels;
  // Picks the branch ConvertSamples takes, so it has to match the format the mixer reports.
  backend->float_samples_ = format == AUDIO_F32SYS;
  Mix_AllocateChannels(kInitialChannels);
  backend->EnsureVoices(kInitialChannels);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Playback stops first because the mixer reads straight from the voices' buffers. Chunks and
  // buffers go next, and the device closes last.
  Mix_HaltChannel(-1);
  for (auto& v : voices_)
    if (v->chunk) Mix_FreeChunk(v->chunk);
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::EnsureVoices(int count) {
  if (count <= static_cast<int>(voices_.size())) return;
  // An argument of -1 just returns the current count. Growth at least doubles: voice 20 needs 21
  // channels, so 16 become 32.
  if (count > Mix_AllocateChannels(-1)) Mix_AllocateChannels(std::max(count, Mix_AllocateChannels(-1) * 2));
  while (static_cast<int>(voices_.size()) < count) voices_.push_back(std::make_unique<Voice>());
}

void SdlAudioBackend::Play(int voice, const AudioClip& clip, bool loop, float gain, float start_seconds) {
  if (voice < 0) return;
  EnsureVoices(voice + 1);
  Voice& v = *voices_[static_cast<std::size_t>(voice)];
  // The channel must be silent before its chunk is freed and its samples are replaced. An empty
  // clip or a start past the end therefore still stops the old sound.
  Mix_HaltChannel(voice);
  if (v.chunk) {
    Mix_FreeChunk(v.chunk);
    v.chunk = nullptr;
  }
  if (clip.samples.empty() || clip.sample_rate <= 0) return;
  auto start = static_cast<std::size_t>(std::max(0.0, static_cast<double>(start_seconds)) * clip.sample_rate);
  if (start >= clip.samples.size() && !loop) return;
  // Wraps a late start into the clip: sample 66150 of a 44100-sample loop becomes 22050. The
  // buffer is rotated to begin there, so each repeat is a plain replay of the whole buffer.
  if (loop) start %= clip.samples.size();
  // Our clips are made at the device rate; others are played as they are.
  v.samples = ConvertSamples(clip.samples, start, loop, channels_, float_samples_);
  if (v.samples.empty()) return;
  v.chunk = Mix_QuickLoad_RAW(v.samples.data(), static_cast<Uint32>(v.samples.size()));
  if (!v.chunk) return;
  // Set before playing, so the sound does not begin at the channel's previous volume. A gain of
  // 0.5 gives 64 of 128.
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // A loop count of -1 repeats until halted, 0 plays once.
  Mix_PlayChannel(voice, v.chunk, loop ? -1 : 0);
}

void SdlAudioBackend::Stop(int voice) {
  // The range check matters for negative numbers too, since the mixer takes -1 to mean every
  // channel. The samples stay held until the next Play or the destructor.
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) Mix_HaltChannel(voice);
}

void SdlAudioBackend::Pause(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) Mix_Pause(voice);
}

void SdlAudioBackend::Resume(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) Mix_Resume(voice);
}

// Acts on a sound already playing; the next Play on this voice replaces the value with its own
// gain.
void SdlAudioBackend::SetGain(int voice, float gain) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size()))
    Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace grapnel
