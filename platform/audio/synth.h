// Synth: renders sound definitions (oscillator and noise notes under envelopes) into samples.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace grapnel {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

/// "sine", "square", "triangle", "saw" or "noise"; false when unknown.
bool ParseWaveform(std::string_view name, Waveform* out);

/// Attack, decay and release in seconds, sustain as a level 0..1. Every note runs its own, and
/// its release ends with the note.
struct Envelope {
  float attack = 0.005f;
  float decay = 0;
  float sustain = 1;
  float release = 0.02f;
};

struct SynthNote {
  double start = 0;
  double duration = 0;
  /// Hertz; the pitch slides exponentially from `frequency` to `frequency_end` over the note. For
  /// noise it is the rate of new random values (0 or less: a new value every sample).
  float frequency = 440;
  float frequency_end = 440;
};

/// Notes of one waveform, volume and envelope (a single tone is a layer of one note).
struct SynthLayer {
  Waveform wave = Waveform::Sine;
  float volume = 0.5f;
  Envelope envelope;
  /// Seeds the noise of this layer.
  std::uint64_t seed = 1;
  std::vector<SynthNote> notes;
  /// Seconds the layer lasts, rests after its last note included; the end of its last note when
  /// shorter.
  double length = 0;
};

struct SoundDefinition {
  std::vector<SynthLayer> layers;
  /// Seconds; 0 ends the sound with its last note.
  double length = 0;
  float volume = 1;
};

/// Hertz of a note name in equal temperament with A4 at 440: "C4", "F#3", "Bb2". 0 when unknown.
float NoteFrequency(std::string_view name);

/// Seconds the definition lasts.
double SoundLength(const SoundDefinition& sound);

/// The number of samples Synthesize makes for the definition at `sample_rate`.
std::size_t SampleCount(const SoundDefinition& sound, int sample_rate);

/// Mono samples at `sample_rate`, clamped to -1..1; the same definition gives the same samples.
std::vector<float> Synthesize(const SoundDefinition& sound, int sample_rate);

}  // namespace grapnel
