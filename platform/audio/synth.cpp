// Synth: oscillators, seeded noise, envelopes and pitch slides mixed into one mono buffer.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/random.h"

namespace grapnel {
namespace {

// Turns a sound definition into one mono buffer. Synthesize sizes the buffer through SampleCount,
// which rests on SoundLength, then RenderNote adds every note of each layer on top of what is
// already there. Sound volume and the clamp to -1..1 come after the last layer, so the running mix
// may go past 1 in between. The sine table is built on first use and shared by later calls.
// ParseWaveform and NoteFrequency stand apart from rendering and turn text into definition values.
constexpr double kTwoPi = 6.283185307179586;
constexpr float kConcertA = 440;
constexpr int kConcertAMidi = 69;
constexpr int kSemitonesPerOctave = 12;
/// Entries of the sine table; linear interpolation between them is far below audible error.
constexpr int kSineTableSize = 4096;

/// One period of sine, with a guard entry so interpolation never wraps.
const std::vector<float>& SineTable() {
  static const std::vector<float> table = [] {
    std::vector<float> t(kSineTableSize + 1);
    for (int i = 0; i <= kSineTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
    return t;
  }();
  return table;
}

/// sin(2 pi phase) for a phase in [0, 1).
float Sine(const std::vector<float>& table, double phase) {
  // A phase of 0.25 lands on entry 1024, the peak. Below 1 the index stays at 4095 or less, so i +
  // 1 reaches the guard entry at most.
  double at = phase * kSineTableSize;
  auto i = static_cast<int>(at);
  float frac = static_cast<float>(at - i);
  return table[i] + (table[i + 1] - table[i]) * frac;
}

// With attack 0.1, decay 0.1 and sustain 0.5, t = 0.15 gives 1 - 0.5 * 0.05 / 0.1 = 0.75. An
// attack or decay of zero fails its comparison, so neither division sees a zero.
float Level(const Envelope& e, double t, double duration) {
  double level = e.sustain;
  if (t < e.attack) level = t / e.attack;
  else if (t < e.attack + e.decay) level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  // Release scales whatever level was reached, so a note shorter than its attack still fades to
  // zero at its end.
  if (e.release > 0) level *= std::clamp((duration - t) / e.release, 0.0, 1.0);
  return static_cast<float>(level);
}

void RenderNote(const SynthLayer& layer, const SynthNote& note, int sample_rate, Random& noise,
                std::vector<float>& mix) {
  // A negative start moves the whole note to 0 without shortening it.
  const auto begin = static_cast<std::size_t>(std::llround(std::max(0.0, note.start) * sample_rate));
  const auto count = static_cast<std::size_t>(std::llround(std::max(0.0, note.duration) * sample_rate));
  if (count == 0 || begin >= mix.size()) return;
  // Only the loop is cut at the buffer's end; slide and envelope still use the full duration, so a
  // truncated note sounds like the beginning of the whole one.
  const std::size_t end = std::min(mix.size(), begin + count);
  double frequency = note.frequency;
  // An exponential slide, as one factor per sample.
  double slide = 1;
  // The early return above keeps count from being zero here. From 440 to 880 over 4 samples the
  // factor is 2^(1/4), about 1.189. If either frequency is 0 or less, the pitch stays at its start
  // value.
  if (note.frequency > 0 && note.frequency_end > 0 && note.frequency_end != note.frequency)
    slide = std::pow(static_cast<double>(note.frequency_end) / note.frequency, 1.0 / static_cast<double>(count));
  const std::vector<float>& sine = SineTable();
  double phase = 0;
  // Other waveforms draw nothing, so the layer's generator advances for noise only.
  float held = layer.wave == Waveform::Noise ? noise.Range(-1.0f, 1.0f) : 0.0f;
  for (std::size_t i = begin; i < end; ++i) {
    double t = static_cast<double>(i - begin) / sample_rate;
    float wave = 0;
    switch (layer.wave) {
      case Waveform::Sine: wave = Sine(sine, phase); break;
      case Waveform::Square: wave = phase < 0.5 ? 1.0f : -1.0f; break;
      case Waveform::Triangle: wave = static_cast<float>(4 * std::abs(phase - 0.5) - 1); break;
      case Waveform::Saw: wave = static_cast<float>(2 * phase - 1); break;
      case Waveform::Noise: wave = held; break;
    }
    mix[i] += wave * Level(layer.envelope, t, note.duration) * layer.volume;
    // Phase is accumulated rather than computed from t, which keeps the wave continuous while the
    // frequency slides.
    phase += frequency / sample_rate;
    bool wrapped = phase >= 1;
    // Subtracting the floor, not 1, also handles frequencies above the sample rate, where one step
    // spans several cycles.
    if (wrapped) phase -= std::floor(phase);
    // At 11025 Hz and 44100 samples per second the phase wraps every fourth sample, so each random
    // value is held for 4.
    if (layer.wave == Waveform::Noise && (wrapped || frequency <= 0)) held = noise.Range(-1.0f, 1.0f);
    frequency *= slide;
  }
}

}  // namespace

// Matching is exact and case-sensitive; on failure `out` keeps its old value.
bool ParseWaveform(std::string_view name, Waveform* out) {
  struct Named {
    std::string_view name;
    Waveform wave;
  };
  static constexpr Named kNames[] = {{"sine", Waveform::Sine}, {"square", Waveform::Square},
                                     {"triangle", Waveform::Triangle}, {"saw", Waveform::Saw},
                                     {"noise", Waveform::Noise}};
  for (const Named& n : kNames)
    if (n.name == name) {
      *out = n.wave;
      return true;
    }
  return false;
}

float NoteFrequency(std::string_view name) {
  // Semitones count up from C, where octave numbers change, so A is 9 and B is 11.
  static constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
  int semitone = kLetterSemitones[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  bool negative = i < name.size() && name[i] == '-';
  if (negative) ++i;
  if (i >= name.size()) return 0;
  int octave = 0;
  for (; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    octave = octave * 10 + (name[i] - '0');
  }
  if (negative) octave = -octave;
  // "A4" gives 5 * 12 + 9 = 69, hence 440 Hz; "Cb4" gives 60 - 1 = 59, the same as "B3".
  int midi = (octave + 1) * kSemitonesPerOctave + semitone;
  return kConcertA * std::pow(2.0f, static_cast<float>(midi - kConcertAMidi) / kSemitonesPerOctave);
}

double SoundLength(const SoundDefinition& sound) {
  // An explicit length wins even when notes run past it; RenderNote then cuts them.
  if (sound.length > 0) return sound.length;
  double end = 0;
  for (const SynthLayer& layer : sound.layers) {
    end = std::max(end, layer.length);
    for (const SynthNote& note : layer.notes) end = std::max(end, note.start + note.duration);
  }
  return end;
}

std::size_t SampleCount(const SoundDefinition& sound, int sample_rate) {
  return static_cast<std::size_t>(std::llround(SoundLength(sound) * sample_rate));
}

std::vector<float> Synthesize(const SoundDefinition& sound, int sample_rate) {
  std::vector<float> mix(SampleCount(sound, sample_rate), 0.0f);
  for (const SynthLayer& layer : sound.layers) {
    // One generator per layer, shared by its notes in order: editing one layer leaves the noise of
    // the others alone, but reordering noise notes changes their values.
    Random noise(layer.seed);
    for (const SynthNote& note : layer.notes) RenderNote(layer, note, sample_rate, noise, mix);
  }
  for (float& s : mix) s = std::clamp(s * sound.volume, -1.0f, 1.0f);
  return mix;
}

}  // namespace grapnel
