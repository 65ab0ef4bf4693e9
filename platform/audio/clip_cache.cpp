// ClipCache: a small header (magic, key, sample count, checksum) before the raw float samples,
// written to a temporary file and renamed into place.
#include "platform/audio/clip_cache.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace grapnel {
namespace fs = std::filesystem;

namespace {

/// Raise when the synthesiser's output changes, so no run plays samples of the old one.
constexpr int kSynthVersion = 1;
constexpr char kMagic[8] = {'G', 'R', 'P', 'C', 'L', 'I', 'P', '1'};
constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

struct Header {
  char magic[8];
  std::uint64_t key;
  std::uint64_t count;
  std::uint64_t checksum;
};

std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = kFnvOffset) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * kFnvPrime;
  return h;
}

/// A checksum of the samples, a word at a time: samples are megabytes, and this only has to catch
/// a damaged file.
std::uint64_t Checksum(const std::vector<float>& samples) {
  std::uint64_t h = kFnvOffset;
  for (float s : samples) {
    std::uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    h = (h ^ bits) * kFnvPrime;
  }
  return h ^ samples.size();
}

}  // namespace

std::string DefaultCacheDir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "grapnel").string();
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) home = env;
  else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  else return {};
  return (fs::path(home) / ".cache" / "grapnel").string();
}

std::uint64_t ClipKey(std::string_view definition, int sample_rate) {
  int header[2] = {kSynthVersion, sample_rate};
  return Fnv(definition.data(), definition.size(), Fnv(header, sizeof header));
}

std::string ClipCache::PathFor(std::uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(key));
  return (fs::path(folder_) / "sounds" / name).string();
}

bool ClipCache::Load(std::uint64_t key, std::size_t frame_count, std::vector<float>* samples) const {
  if (!enabled() || frame_count == 0) return false;
  std::ifstream in(PathFor(key), std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.count != frame_count) return false;
  std::vector<float> read(frame_count);
  if (!in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(frame_count * sizeof(float))))
    return false;
  if (in.peek() != std::char_traits<char>::eof()) return false;  // longer than it says
  if (Checksum(read) != h.checksum) return false;
  *samples = std::move(read);
  return true;
}

void ClipCache::Store(std::uint64_t key, const std::vector<float>& samples) const {
  if (!enabled() || samples.empty()) return;
  std::error_code ec;
  fs::path path = PathFor(key);
  fs::create_directories(path.parent_path(), ec);
  if (ec) return;
  // Another run may write the same clip at the same time: each writes its own file, and the
  // rename replaces whole files only.
  fs::path temp = path;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.count = samples.size();
    h.checksum = Checksum(samples);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace grapnel
