// Audio: playback bookkeeping in real time, pause and loop, mixer decibels reaching the backend,
// the synthesised library's determinism and the game's sound list.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_cache.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/synth.h"
#include "test_scene.h"

namespace grapnel {
namespace {

// Drives audio playback through a real engine in fixed frames, and compares the text log of a
// recording device with the exact list of calls expected. The fixture writes the small sound
// library below to a temporary file, loads it, installs the recorder and begins the scene; a test
// then plays a source, runs frames and reads the log. The clip library and its cache are also
// tested without an engine, on the same JSON text. Clip lengths here are multiples of the 0.125 s
// frame, so playback ends exactly on a frame boundary.
constexpr const char* kTestSounds = R"({"sounds": {
  "beep": {"layers": [{"wave": "sine", "frequency": 440, "duration": 0.5}]},
  "tune": {"tempo": 120, "layers": [{"wave": "square", "volume": 0.2, "notes": "C4:1 E4+G4:0.5 -:0.5"}]},
  "hiss": {"layers": [{"wave": "noise", "frequency": 3000, "slideTo": 500, "duration": 0.25, "seed": 4}]}
}})";

/// Keeps what the audio system asked of the device.
class RecordingBackend : public AudioBackend {
 public:
  /// Shared, so the record outlives the backend and the backend outlives no record.
  std::shared_ptr<std::vector<std::string>> calls;
  explicit RecordingBackend(std::shared_ptr<std::vector<std::string>> out) : calls(std::move(out)) {}
  // Start is logged with the six decimals of std::to_string and gain with four, so a plain start
  // reads "Play 0 beep gain 1.0000 at 0.000000". The word "loop" appears for looping playback
  // alone.
  void Play(int voice, const AudioClip& clip, bool loop, float gain, float start) override {
    calls->push_back("Play " + std::to_string(voice) + " " + clip.name + (loop ? " loop" : "") + " gain " + Gain(gain) +
                     " at " + std::to_string(start));
  }
  void Stop(int voice) override { calls->push_back("Stop " + std::to_string(voice)); }
  void Pause(int voice) override { calls->push_back("Pause " + std::to_string(voice)); }
  void Resume(int voice) override { calls->push_back("Resume " + std::to_string(voice)); }
  void SetGain(int voice, float gain) override { calls->push_back("SetGain " + std::to_string(voice) + " " + Gain(gain)); }
  // Static, so a test can format its expected gain with the same rounding as the log. Four
  // decimals hide tiny float differences, but also mean that a gain just above zero prints as
  // 0.0000.
  static std::string Gain(float g) {
    char text[16];
    std::snprintf(text, sizeof text, "%.4f", g);
    return text;
  }
};

// Member order matters: engine, object and source are each initialised from the one before. The
// log is shared with the backend, so it stays readable after the backend has been replaced.
struct Fixture {
  // Process id and test name together keep test processes that run in parallel from overwriting
  // each other's file.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("grapnel_sounds_" + std::to_string(::getpid()) + "_" +
                                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
  std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
  std::unique_ptr<Engine> engine = testing::MakeEngine();
  SceneObject* object = engine->scene().CreateObject("Speaker");
  AudioSource* source = object->AddComponent<AudioSource>();

  Fixture() {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadLibrary reads it.
    std::ofstream(file) << kTestSounds;
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(audio().LoadLibrary(file.string()));
    audio().SetBackend(std::make_unique<RecordingBackend>(calls));
    source->clip_name = "beep";
    // Begin comes after the clip name and backend are set. The logs compared later open with the
    // test's own Play, so beginning the scene must not start the source.
    engine->scene().Begin("Test");
  }
  ~Fixture() { std::filesystem::remove(file); }
  AudioSystem& audio() { return engine->audio(); }
  /// Frames of an eighth of a second: exact in binary.
  void Run(int frames) { testing::RunFrames(*engine, frames, 0.125f); }
};

TEST(AudioSource, EndsWhenItsClipHasPassedInRealTime) {
  Fixture f;
  f.engine->time.set_scale(0);  // playback does not care about the time scale
  f.source->Play();
  EXPECT_TRUE(f.source->IsPlaying());
  // Three frames of 0.125 s make 0.375 s of the 0.5 s beep; the fourth reaches its end.
  f.Run(3);
  EXPECT_TRUE(f.source->IsPlaying());
  EXPECT_DOUBLE_EQ(f.source->time(), 0.375);
  f.Run(1);
  EXPECT_FALSE(f.source->IsPlaying());
  // Comparing the whole log also shows that no SetGain is sent while the gain stays the same, and
  // that a clip running out sends Stop to its voice.
  EXPECT_EQ(*f.calls, (std::vector<std::string>{"Play 0 beep gain 1.0000 at 0.000000", "Stop 0"}));
}

TEST(AudioSource, LoopsKeepPlayingAndPauseHolds) {
  Fixture f;
  f.source->loop = true;
  f.source->Play();
  f.source->loop = false;  // read when playback starts
  f.Run(10);
  EXPECT_TRUE(f.source->IsPlaying());
  // Ten frames are 1.25 s, two full passes of the 0.5 s beep and 0.25 s into the third: time() is
  // the position within the clip, not the total played.
  EXPECT_DOUBLE_EQ(f.source->time(), 0.25);
  f.source->Pause();
  EXPECT_FALSE(f.source->IsPlaying());
  EXPECT_TRUE(f.source->IsPaused());
  f.Run(20);
  EXPECT_DOUBLE_EQ(f.source->time(), 0.25);
  f.source->UnPause();
  EXPECT_TRUE(f.source->IsPlaying());
  f.Run(1);
  EXPECT_DOUBLE_EQ(f.source->time(), 0.375);
  // A pause keeps the voice: the device gets Pause and Resume for voice 0, not Stop and a second
  // Play with a start position.
  EXPECT_EQ(*f.calls, (std::vector<std::string>{"Play 0 beep loop gain 1.0000 at 0.000000", "Pause 0", "Resume 0"}));
}

TEST(AudioSource, ClipChangesUnknownClipsAndDeactivationStopIt) {
  Fixture f;
  f.source->Play();
  f.source->SetClip("tune");
  EXPECT_FALSE(f.source->IsPlaying());
  EXPECT_EQ(f.source->clip(), "tune");
  f.source->Play();
  // Seven frames give 0.875 s, so the tune is still sounding; the eighth brings it to 1.0 s.
  f.Run(7);  // the tune lasts one second
  EXPECT_TRUE(f.source->IsPlaying());
  f.Run(1);
  EXPECT_FALSE(f.source->IsPlaying());
  f.source->SetClip("no such clip");
  // Playing an unknown name is harmless to the caller and simply leaves the source not playing.
  f.source->Play();
  EXPECT_FALSE(f.source->IsPlaying());
  f.source->SetClip("beep");
  f.source->Play();
  // No frame runs before the check, so deactivation must stop playback at once.
  f.object->SetActive(false);
  EXPECT_FALSE(f.source->IsPlaying());
  // A source that plays on awake starts when its object becomes active.
  f.source->play_on_awake = true;
  f.object->SetActive(true);
  EXPECT_TRUE(f.source->IsPlaying());
}

TEST(AudioMixer, DecibelParametersScaleTheirGroupAtTheBackend) {
  Fixture f;
  SceneObject* mixers = f.engine->scene().CreateObject("Mixers");
  auto* mixer = mixers->AddComponent<AudioMixer>();
  f.source->volume = 0.5f;
  f.source->Play();
  mixer->SetFloat("Volume", -6);
  EXPECT_FLOAT_EQ(mixer->GetFloat("Volume"), -6);
  f.Run(1);
  mixer->SetFloat("Music", -80);  // another group: no change here
  f.Run(1);
  mixer->SetFloat("Volume", -80);
  f.Run(1);
  // Three parameter changes give two SetGain entries, since "Music" does not touch this source.
  // The first is 0.5 * 10^(-6/20), about 0.2506: the source's own volume multiplied by the group's
  // gain.
  EXPECT_EQ(*f.calls, (std::vector<std::string>{"Play 0 beep gain 0.5000 at 0.000000",
                                                "SetGain 0 " + RecordingBackend::Gain(0.5f * std::pow(10.0f, -6 / 20.0f)),
                                                "SetGain 0 0.0000"}));
  EXPECT_FLOAT_EQ(AudioSystem::DecibelsToGain(0), 1);
  // Amplitude decibels, gain = 10^(dB/20), so -20 gives 0.1.
  EXPECT_FLOAT_EQ(AudioSystem::DecibelsToGain(-20), 0.1f);
  // An unset parameter reads as 0 dB, which is unity gain rather than silence.
  EXPECT_FLOAT_EQ(mixer->GetFloat("Never set"), 0);

  // Scene defaults apply only to parameters not yet set.
  SceneObject* more = f.engine->scene().CreateObject("MoreMixers");
  // Inactive while the component is added, so its parameters text is in place before activation
  // applies it.
  more->SetActive(false);
  more->AddComponent<AudioMixer>()->parameters = R"({"Volume": 0, "Ambience": -12})";
  more->SetActive(true);
  // Read from the audio system, not from either mixer: the value set through the first one wins
  // over the second one's default of 0.
  EXPECT_FLOAT_EQ(f.audio().Parameter("Volume"), -80);
  EXPECT_FLOAT_EQ(f.audio().Parameter("Ambience"), -12);
  EXPECT_FALSE(AudioMixer::ValidateParameters(R"({"Volume": "loud"})", nullptr));
}

TEST(AudioSystem, ANewBackendTakesOverPlaybackWhereItIs) {
  Fixture f;
  f.source->loop = true;
  f.source->Play();
  f.Run(2);
  auto fresh = std::make_shared<std::vector<std::string>>();
  f.audio().SetBackend(std::make_unique<RecordingBackend>(fresh));
  EXPECT_EQ(f.calls->back(), "Stop 0");
  // Two frames had passed, so the new device is told to start at 0.25 s, with the same voice, loop
  // flag and gain.
  EXPECT_EQ(*fresh, (std::vector<std::string>{"Play 0 beep loop gain 1.0000 at 0.250000"}));
}

TEST(ClipLibrary, SynthesisIsDeterministicAndTimedByItsDefinition) {
  ClipLibrary a, b;
  std::string error;
  ASSERT_TRUE(a.LoadText(kTestSounds, "test", &error)) << error;
  ASSERT_TRUE(b.LoadText(kTestSounds, "test", &error)) << error;
  for (const char* name : {"beep", "tune", "hiss"}) {
    // Samples are made on request, so both libraries must synthesise before Find can be used to
    // compare them.
    ASSERT_TRUE(a.Synthesized(name) && b.Synthesized(name)) << name;
    EXPECT_EQ(a.Find(name)->samples, b.Find(name)->samples) << name;
  }
  // 0.5 s at 44100 samples a second.
  EXPECT_EQ(a.Find("beep")->samples.size(), 22050u);
  // The notes last 1 + 0.5 + 0.5 beats, the chord counting once, and a beat at tempo 120 is 0.5 s.
  EXPECT_DOUBLE_EQ(a.Find("tune")->length(), 1.0) << "two beats at 120 per minute, the rest included";
  // Another noise seed is another sound.
  std::string reseeded = kTestSounds;
  // The 9 is the length of the text replaced. If the spacing in the test library changes, find
  // fails and replace throws.
  reseeded.replace(reseeded.find("\"seed\": 4"), 9, "\"seed\": 5");
  ClipLibrary c;
  ASSERT_TRUE(c.LoadText(reseeded, "test", &error));
  EXPECT_NE(a.Find("hiss")->samples, c.Synthesized("hiss")->samples);
  EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440);
  // C4 lies nine semitones below A4: 440 * 2^(-9/12).
  EXPECT_NEAR(NoteFrequency("C4"), 261.6256f, 1e-3);
  EXPECT_NEAR(NoteFrequency("Bb3"), NoteFrequency("A#3"), 1e-4);
}

TEST(ClipLibrary, EachClipIsSynthesisedOnItsFirstUseOnly) {
  ClipLibrary library;
  ASSERT_TRUE(library.LoadText(kTestSounds, "test", nullptr));
  EXPECT_EQ(library.synthesized_count(), 0u) << "loading makes no samples";
  const AudioClip* tune = library.Find("tune");
  ASSERT_NE(tune, nullptr);
  double length = tune->length();
  EXPECT_DOUBLE_EQ(length, 1.0) << "the length is known before the samples";
  // The same pointer as Find gave: samples are filled into the existing clip, so a pointer taken
  // earlier sees them.
  EXPECT_EQ(library.Synthesized("tune"), tune);
  EXPECT_EQ(library.synthesized_count(), 1u) << "only the clip asked for";
  EXPECT_DOUBLE_EQ(tune->length(), length);
  const float* samples = tune->samples.data();
  library.Synthesized("tune");
  EXPECT_EQ(tune->samples.data(), samples) << "made once and kept";
  EXPECT_EQ(library.Synthesized("nothing"), nullptr);
}

TEST(AudioSystem, AHeadlessRunSynthesisesNothingAndTimesClipsAlike) {
  // The same playback with and without a device that needs samples.
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "device" : "headless");
    Fixture f;
    // Replaces the recorder before anything plays; timing must then rest on the clip's defined
    // length alone.
    if (!device) f.audio().SetBackend(nullptr);
    f.source->Play();
    f.Run(3);
    EXPECT_TRUE(f.source->IsPlaying());
    f.Run(1);
    EXPECT_FALSE(f.source->IsPlaying()) << "half a second of beep has passed";
    EXPECT_EQ(f.audio().library().synthesized_count(), device ? 1u : 0u);
  }
}

TEST(ClipLibrary, BadDefinitionsAreRefusedWithTheSoundNamed) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"sounds": {"zap": {"layers": [{"wave": "sinus", "frequency": 1, "duration": 1}]}}})", "\"wave\""},
      {R"({"sounds": {"zap": {"layers": [{"wave": "sine", "notes": "C4:1"}]}}})", "tempo"},
      {R"({"sounds": {"zap": {"tempo": 60, "layers": [{"wave": "sine", "notes": "H4:1"}]}}})", "unknown note \"H4\""},
      {R"({"sounds": {"zap": {"layers": [{"wave": "sine", "frequency": 1}]}}})", "\"duration\""},
      {R"({"sounds": {"zap": {"layers": []}}})", "non-empty"},
      {R"({"sounds": )", "test"},
  };
  for (const Case& c : cases) {
    ClipLibrary library;
    // A good library is loaded first, so the last check can show that a failed load did not
    // discard it.
    ASSERT_TRUE(library.LoadText(kTestSounds, "test", nullptr));
    std::string error;
    EXPECT_FALSE(library.LoadText(c.text, "test", &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    EXPECT_NE(library.Find("beep"), nullptr) << "a refused file leaves the library as it was";
  }
}

TEST(ClipLibrary, TheGameHasEverySoundItNamesAndNoneClips) {
  AudioSystem audio;
  audio.SetAssetDir(GRAPNEL_ASSET_DIR);
  ClipLibrary& library = audio.library();
  for (const char* name : {"throw", "chain", "pull", "stick", "reject", "death", "respawn", "pickup", "typing", "click",
                           "unlock", "trap", "ability", "win", "music_menu", "music_level", "music_finale"}) {
    const AudioClip* clip = library.Synthesized(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length(), 0) << name;
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 1.0f) << name << " reaches full scale";
    EXPECT_GT(peak, 0.05f) << name << " is nearly silent";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (std::string(name).rfind("music_", 0) == 0) {
      EXPECT_GE(clip->length(), 8) << name;
      EXPECT_LE(clip->length(), 16) << name;
    }
  }
}

/// A folder of its own for one test's cache, removed afterwards.
struct CacheFolder {
  // Only the path is made here; the folder comes into being when the cache first stores a clip.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("grapnel_cache_" + std::to_string(::getpid()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ~CacheFolder() { std::filesystem::remove_all(path); }
};

TEST(ClipCache, ALaterRunReadsTheSamplesAndIgnoresADamagedFile) {
  CacheFolder folder;
  ClipLibrary first;
  first.set_cache(ClipCache(folder.path.string()));
  ASSERT_TRUE(first.LoadText(kTestSounds, "test", nullptr));
  const std::vector<float> made = first.Synthesized("hiss")->samples;

  ClipCache cache(folder.path.string());
  // Must match the key the library computes. Parsing and dumping gives compact JSON with sorted
  // keys, so the layout of the source text has no effect.
  std::uint64_t key = ClipKey(nlohmann::json::parse(kTestSounds)["sounds"]["hiss"].dump(), AudioClip::kSampleRate);
  std::vector<float> read;
  ASSERT_TRUE(cache.Load(key, made.size(), &read)) << "the clip was kept under its key";
  EXPECT_EQ(read, made);

  // Each way of damaging the file makes it unreadable; the next synthesis writes it anew.
  const std::string path = cache.PathFor(key);
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  } damages[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() - 3); }},
      {"a sample changed", [](std::string& b) { b[b.size() / 2] ^= 0x40; }},
      {"another header", [](std::string& b) { b[0] = 'X'; }},
      {"longer than it says", [](std::string& b) { b += "tail"; }},
      {"empty", [](std::string& b) { b.clear(); }},
  };
  // Each round starts from a sound file, because the library in the previous round has written it
  // anew. Changing one bit keeps size and header intact, so the contents must be checked too.
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    d.apply(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(cache.Load(key, made.size(), &read));
    ClipLibrary again;
    again.set_cache(cache);
    ASSERT_TRUE(again.LoadText(kTestSounds, "test", nullptr));
    EXPECT_EQ(again.Synthesized("hiss")->samples, made) << "synthesised again, alike";
    EXPECT_TRUE(cache.Load(key, made.size(), &read)) << "and kept again";
  }
  EXPECT_FALSE(cache.Load(key, made.size() + 1, &read)) << "a clip of another length is not this one";
  EXPECT_FALSE(ClipCache().Load(key, made.size(), &read)) << "no folder, no cache";
}

TEST(ClipCache, KeysFollowTheDefinitionAndTheRate) {
  EXPECT_EQ(ClipKey("{\"layers\":[]}", 44100), ClipKey("{\"layers\":[]}", 44100));
  EXPECT_NE(ClipKey("{\"layers\":[]}", 44100), ClipKey("{\"layers\":[1]}", 44100));
  EXPECT_NE(ClipKey("{\"layers\":[]}", 44100), ClipKey("{\"layers\":[]}", 22050));
  // The key is padded to 16 hex digits, the full width of 64 bits.
  EXPECT_EQ(ClipCache("/c").PathFor(0xabc), "/c/sounds/0000000000000abc.clip") << "named by the key alone";
}

TEST(ClipCache, TheFolderFollowsXdgCacheHome) {
  // The environment belongs to the whole process, so the old values are copied here and put back
  // at the end. An empty optional records that a variable was unset, which differs from set but
  // empty.
  std::optional<std::string> old_home, old_xdg;
  if (const char* h = std::getenv("HOME")) old_home = h;
  if (const char* x = std::getenv("XDG_CACHE_HOME")) old_xdg = x;
  setenv("HOME", "/home/player", 1);
  struct Case {
    const char* xdg;
    const char* expected;
  } cases[] = {{"/var/cache/me", "/var/cache/me/grapnel"},
               {nullptr, "/home/player/.cache/grapnel"},
               {"relative", "/home/player/.cache/grapnel"}};
  for (const Case& c : cases) {
    if (c.xdg) setenv("XDG_CACHE_HOME", c.xdg, 1);
    else unsetenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored as if unset. EXPECT lets a failing case go on to the
    // restoring code below.
    EXPECT_EQ(DefaultCacheDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  if (old_home) setenv("HOME", old_home->c_str(), 1);
  else unsetenv("HOME");
  if (old_xdg) setenv("XDG_CACHE_HOME", old_xdg->c_str(), 1);
  else unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace grapnel
