// ClipLibrary: reads sound definitions from JSON and synthesises them into clips.
#include "platform/audio/clip_library.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/audio/synth.h"
#include "platform/json_keys.h"

namespace grapnel {

using json = nlohmann::json;

namespace {

// Turns a JSON sounds file into named clips in two stages. Loading checks the whole text and works
// out each clip's frame count and cache key without making samples. Synthesized later fills in one
// clip's samples, from the disk cache if it has them, otherwise by rendering and storing them. The
// parsing helpers report problems by throwing, and LoadText turns that into a false result and a
// message, leaving the previous clips in place.
constexpr double kSecondsPerMinute = 60;

// Thrown by Fail and caught in LoadText, so the nested parsers need no error returns.
struct SoundError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Callers extend `where` as they descend, so a message reads like: sounds.json: sound "hit": layer
// 0: envelope: what is wrong.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw SoundError(where + ": " + what); }

// A misspelt key is an error here; otherwise its setting would silently fall back to a default.
void CheckKeys(const json& j, const std::string& where, std::initializer_list<const char*> allowed) {
  if (auto key = FirstUnknownKey(j, allowed)) Fail(where, "unknown key \"" + *key + "\"");
}

// The fallback covers only an absent key; one that is present with another type, null included, is
// an error.
double NumberOr(const json& j, const char* key, double fallback, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) Fail(where, std::string("\"") + key + "\" must be a number");
  return it->get<double>();
}

/// A frequency given in hertz or as a note name.
float Pitch(const json& j, const std::string& where) {
  // A negative number falls through to the failure at the end, as does a name with no frequency
  // above 0.
  if (j.is_number() && j.get<float>() >= 0) return j.get<float>();
  if (j.is_string()) {
    float f = NoteFrequency(j.get<std::string>());
    if (f > 0) return f;
  }
  Fail(where, "a pitch is a number of hertz (0 or more) or a note name like \"A4\"");
}

Envelope ParseEnvelope(const json& j, const std::string& where) {
  Envelope e;
  // Reached when the layer has no "envelope" key, or has it as null; the Envelope's own defaults
  // then apply.
  if (j.is_null()) return e;
  if (!j.is_object()) Fail(where, "\"envelope\" is an object of attack, decay, sustain and release");
  CheckKeys(j, where, {"attack", "decay", "sustain", "release"});
  e.attack = static_cast<float>(NumberOr(j, "attack", e.attack, where));
  e.decay = static_cast<float>(NumberOr(j, "decay", e.decay, where));
  e.sustain = static_cast<float>(NumberOr(j, "sustain", e.sustain, where));
  e.release = static_cast<float>(NumberOr(j, "release", e.release, where));
  if (e.attack < 0 || e.decay < 0 || e.release < 0 || e.sustain < 0 || e.sustain > 1)
    Fail(where, "envelope times are not negative and the sustain level lies within 0..1");
  return e;
}

/// "C4:1 E4+G4:0.5 -:1 | ..." : notes (chords joined by '+') or rests ('-') with their beats;
/// '|' marks bars for the reader only.
/// Returns the time after the last note or rest.
double ParseNotes(const std::string& text, double start, double beat_seconds, float slide, int repeat,
                  const std::string& where, std::vector<SynthNote>* out) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;)
    if (token != "|") tokens.push_back(token);
  // With start 0 and 0.5 s beats, "C4:1 E4+G4:0.5 -:1" puts C4 at 0 for 0.5 s, E4 and G4 together
  // at 0.5 for 0.25 s, and rests from 0.75, so 1.25 is returned. Each repeat carries on from
  // there.
  double at = start;
  for (int r = 0; r < repeat; ++r) {
    for (const std::string& token : tokens) {
      std::size_t colon = token.find(':');
      std::string pitches = token.substr(0, colon);
      // A token without a colon lasts one beat.
      double beats = 1;
      if (colon != std::string::npos) {
        const char* first = token.data() + colon + 1;
        const char* last = token.data() + token.size();
        auto [end, ec] = std::from_chars(first, last, beats);
        // The number must use up the rest of the token, so "C4:0.5x" is rejected instead of being
        // read as 0.5.
        if (ec != std::errc() || end != last || beats <= 0) Fail(where, "bad beat count in \"" + token + "\"");
      }
      double seconds = beats * beat_seconds;
      if (pitches != "-") {
        std::size_t from = 0;
        // Equality is allowed so that a trailing '+', as in "C4+", still passes an empty last name
        // to the lookup instead of being ignored.
        while (from <= pitches.size()) {
          std::size_t plus = pitches.find('+', from);
          std::string name = pitches.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
          float f = NoteFrequency(name);
          if (f <= 0) Fail(where, "unknown note \"" + name + "\" in \"" + token + "\"");
          // `slide` is the ratio of end to start frequency: 1 holds the pitch, 0.5 ends an octave
          // lower.
          out->push_back({at, seconds, f, f * slide});
          if (plus == std::string::npos) break;
          from = plus + 1;
        }
      }
      at += seconds;
    }
  }
  return at;
}

// Builds one layer from either a note list or a single tone. "notes" takes precedence: when it is
// present the function returns before "frequency", "slideTo" and "duration" are read.
SynthLayer ParseLayer(const json& j, double sound_tempo, const std::string& where) {
  if (!j.is_object()) Fail(where, "a layer is a JSON object");
  CheckKeys(j, where, {"wave", "volume", "envelope", "seed", "start", "frequency", "slideTo", "duration",
                       "notes", "tempo", "slide", "repeat"});
  SynthLayer layer;
  auto wave = j.find("wave");
  if (wave == j.end() || !wave->is_string() || !ParseWaveform(wave->get<std::string>(), &layer.wave))
    Fail(where, "\"wave\" is sine, square, triangle, saw or noise");
  layer.volume = static_cast<float>(NumberOr(j, "volume", layer.volume, where));
  layer.envelope = ParseEnvelope(j.contains("envelope") ? j["envelope"] : json(), where + ": envelope");
  layer.seed = static_cast<std::uint64_t>(NumberOr(j, "seed", 1, where));
  double start = NumberOr(j, "start", 0, where);
  if (start < 0) Fail(where, "\"start\" must not be negative");

  auto notes = j.find("notes");
  if (notes != j.end()) {
    if (!notes->is_string()) Fail(where, "\"notes\" is a string of notes like \"C4:1 E4:0.5 -:1\"");
    // The layer's own tempo overrides the sound's. A sound without one passes 0, which is an error
    // only here, since single tones are timed in seconds.
    double tempo = NumberOr(j, "tempo", sound_tempo, where);
    if (tempo <= 0) Fail(where, "a note list needs a \"tempo\" (beats per minute)");
    double slide = NumberOr(j, "slide", 1, where);
    if (slide <= 0) Fail(where, "\"slide\" is a frequency ratio above 0");
    int repeat = static_cast<int>(NumberOr(j, "repeat", 1, where));
    if (repeat < 1) Fail(where, "\"repeat\" is at least 1");
    // The length is kept apart from the notes because a closing rest adds time but no note. At
    // tempo 120 a beat is 60 / 120 = 0.5 s.
    layer.length = ParseNotes(notes->get<std::string>(), start, kSecondsPerMinute / tempo, static_cast<float>(slide),
                              repeat, where, &layer.notes);
    return layer;
  }
  if (!j.contains("frequency") || !j.contains("duration"))
    Fail(where, "a layer has \"notes\", or a \"frequency\" and a \"duration\"");
  SynthNote tone;
  tone.start = start;
  tone.frequency = Pitch(j["frequency"], where);
  tone.frequency_end = j.contains("slideTo") ? Pitch(j["slideTo"], where) : tone.frequency;
  tone.duration = NumberOr(j, "duration", 0, where);
  if (tone.duration <= 0) Fail(where, "\"duration\" must be above 0");
  layer.notes.push_back(tone);
  return layer;
}

SoundDefinition ParseSound(const json& j, const std::string& where) {
  if (!j.is_object()) Fail(where, "a sound is a JSON object");
  CheckKeys(j, where, {"volume", "length", "tempo", "layers"});
  SoundDefinition sound;
  sound.volume = static_cast<float>(NumberOr(j, "volume", 1, where));
  sound.length = NumberOr(j, "length", 0, where);
  double tempo = NumberOr(j, "tempo", 0, where);
  auto layers = j.find("layers");
  if (layers == j.end() || !layers->is_array() || layers->empty()) Fail(where, "\"layers\" is a non-empty array");
  for (std::size_t i = 0; i < layers->size(); ++i)
    sound.layers.push_back(ParseLayer((*layers)[i], tempo, where + ": layer " + std::to_string(i)));
  return sound;
}

}  // namespace

bool ClipLibrary::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path, error);
}

bool ClipLibrary::LoadText(const std::string& text, const std::string& label, std::string* error) {
  try {
    json doc = json::parse(text);
    if (!doc.is_object()) Fail(label, "a sounds file is a JSON object");
    CheckKeys(doc, label, {"sounds"});
    auto sounds = doc.find("sounds");
    if (sounds == doc.end() || !sounds->is_object()) Fail(label, "\"sounds\" is an object of named sounds");
    // Filled on the side and moved into place only after every sound has parsed, so an error
    // midway leaves clips_ untouched.
    std::map<std::string, Entry, std::less<>> clips;
    for (auto it = sounds->begin(); it != sounds->end(); ++it) {
      Entry& entry = clips[it.key()];
      entry.definition = ParseSound(it.value(), label + ": sound \"" + it.key() + "\"");
      entry.clip.name = it.key();
      entry.clip.frame_count = SampleCount(entry.definition, entry.clip.sample_rate);
      // The dump is compact with sorted keys, so reformatting the file or reordering keys keeps
      // the cache key, while a changed value alters it. The name is not part of it: sounds with
      // equal definitions share a cache file.
      entry.cache_key = ClipKey(it.value().dump(), entry.clip.sample_rate);
    }
    // Destroys the old clips, so pointers obtained earlier from Find or Synthesized end here.
    clips_ = std::move(clips);
    return true;
  } catch (const SoundError& e) {
    if (error) *error = e.what();
  } catch (const json::exception& e) {
    if (error) *error = label + ": " + e.what();
  }
  return false;
}

const AudioClip* ClipLibrary::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second.clip;
}

const AudioClip* ClipLibrary::Synthesized(std::string_view name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return nullptr;
  Entry& entry = it->second;
  AudioClip& clip = entry.clip;
  // Order matters: samples already in memory skip the disk, and a clip of no frames is neither
  // loaded nor rendered. A failed Load leaves the samples empty for the synthesiser to fill.
  if (clip.samples.empty() && clip.frame_count > 0 && !cache_.Load(entry.cache_key, clip.frame_count, &clip.samples)) {
    clip.samples = Synthesize(entry.definition, clip.sample_rate);
    cache_.Store(entry.cache_key, clip.samples);
  }
  // Samples are filled in place, so a pointer that Find gave out earlier sees them too.
  return &clip;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : clips_) out.push_back(name);
  return out;
}

std::size_t ClipLibrary::synthesized_count() const {
  std::size_t n = 0;
  // Samples read from the cache count as well as rendered ones; a clip of no frames does not.
  for (const auto& [name, entry] : clips_) n += entry.clip.samples.empty() ? 0 : 1;
  return n;
}

}  // namespace grapnel
