// PictureLibrary: parsing picture files (palettes, defs, pictures, chapter copies).
#include "platform/sdl/picture_library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/hex_color.h"
#include "platform/json_keys.h"

namespace grapnel {

using json = nlohmann::json;

namespace {

/// "use" may nest this deep; deeper is taken for a cycle.
constexpr int kMaxUseDepth = 8;
constexpr const char* kCommonPalette = "common";
/// Chapter palettes are named c1, c2, ...
constexpr const char* kChapterPrefix = "c";
/// Point lists (x, y pairs) longer than this many numbers are taken for a broken file.
constexpr std::size_t kMaxPointNumbers = 100000;

// Thrown by the parsing helpers and caught for each picture in Finish, which puts the file label
// and picture name in front. One bad picture therefore does not stop the others.
struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Never returns, so code after a failed check may rely on the condition that was checked.
[[noreturn]] void Fail(const std::string& what) { throw PictureError(what); }

/// "c" and a number.
bool IsChapterPalette(std::string_view name) {
  // The size test is needed because all_of is true for an empty range, which would let a bare "c"
  // through. "c12" passes; "common" fails at its "o".
  if (name.size() < 2 || name.rfind(kChapterPrefix, 0) != 0) return false;
  return std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Raw input gathered by AddText until Finish builds from it. Nothing is built earlier, because a
// picture may use palettes, defs and pictures from a file that is added later.
struct PictureLibrary::Pending {
  struct Source {
    std::string label;
    std::string name;
    json body;
  };
  /// Palette name → colour name → colour text.
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> palettes;
  // Shape lists by name, kept as JSON: they are parsed afresh at each use, with the palette and
  // placement of the picture using them. A later def of the same name replaces the earlier one.
  std::map<std::string, json, std::less<>> defs;
  // Must not grow once Finish has filled `bodies`, whose pointers lead into these elements.
  std::vector<Source> sources;
  // Picture name to its body in `sources`, so "use" can find a picture whatever the order of the
  // files.
  std::map<std::string, const json*, std::less<>> bodies;
};

namespace {

/// What a picture is being built with: its palette and the shared defs.
struct BuildContext {
  // The picture's own palette, searched before the common one; null when the picture names none.
  const std::map<std::string, std::string, std::less<>>* chapter = nullptr;
  // Null when no file defines the common palette.
  const std::map<std::string, std::string, std::less<>>* common = nullptr;
  // ParseUse follows this and `bodies` without a null test, so both must be set before parsing.
  const std::map<std::string, json, std::less<>>* defs = nullptr;
  const std::map<std::string, const json*, std::less<>>* bodies = nullptr;

  // Splits an optional "/alpha" off first, then reads the rest as a hex colour or a palette name.
  // "@grass/0.5" looks up "grass" and halves the alpha of the colour found.
  Color ResolveColor(const json& j) const {
    if (!j.is_string()) Fail("a colour must be a string (\"#rrggbb\", \"#rrggbbaa\" or \"@name\")");
    std::string text = j.get<std::string>();
    float alpha = 1;
    if (auto slash = text.find('/'); slash != std::string::npos) {
      try {
        // stof throws when no number follows the slash or it is out of range; both are reported as
        // a bad alpha.
        alpha = std::stof(text.substr(slash + 1));
      } catch (const std::exception&) {
        Fail("bad alpha in colour \"" + text + "\"");
      }
      text.resize(slash);
    }
    Color c;
    if (!text.empty() && text[0] == '@') {
      std::string_view key = std::string_view(text).substr(1);
      const std::string* value = nullptr;
      // A colour here hides the common one of the same name, so a chapter need only define what
      // differs.
      if (chapter)
        if (auto it = chapter->find(key); it != chapter->end()) value = &it->second;
      if (!value && common)
        if (auto it = common->find(key); it != common->end()) value = &it->second;
      if (!value) Fail("no palette colour \"" + std::string(key) + "\"");
      // The palette value must itself start with "#". One palette entry cannot refer to another,
      // so the lookup is a single step and cannot loop.
      if (value->empty() || (*value)[0] != '#' || !ParseHexColor(std::string_view(*value).substr(1), &c))
        Fail("palette colour \"" + std::string(key) + "\" is not \"#rrggbb\"");
    } else if (text.empty() || text[0] != '#' || !ParseHexColor(std::string_view(text).substr(1), &c)) {
      Fail("bad colour \"" + text + "\"");
    }
    // Multiplied rather than replaced, so an alpha already in the colour still counts.
    c.a *= alpha;
    return c;
  }
};

// Both limits are inclusive; equal limits demand an exact count. Callers index the result without
// testing its size, so `min_count` has to cover every element they read.
std::vector<float> Numbers(const json& j, const char* key, std::size_t min_count, std::size_t max_count) {
  if (!j.is_array()) Fail(std::string("\"") + key + "\" must be a list of numbers");
  std::vector<float> out;
  for (const json& v : j) {
    if (!v.is_number()) Fail(std::string("\"") + key + "\" must be a list of numbers");
    out.push_back(v.get<float>());
  }
  if (out.size() < min_count || out.size() > max_count)
    Fail(std::string("\"") + key + "\" has " + std::to_string(out.size()) + " numbers");
  return out;
}

float Number(const json& j, const char* key) {
  if (!j.is_number()) Fail(std::string("\"") + key + "\" must be a number");
  return j.get<float>();
}

Vec2 Pair(const json& j, const char* key) {
  auto v = Numbers(j, key, 2, 2);
  return {v[0], v[1]};
}

// A string is a solid colour, or no paint for "none"; an object is a gradient. If an object has
// both "linear" and "radial", the linear one is taken.
Paint ParsePaint(const json& j, const BuildContext& ctx) {
  Paint p;
  if (j.is_string()) {
    if (j.get<std::string>() == "none") return p;
    p.kind = Paint::Kind::Solid;
    p.color = ctx.ResolveColor(j);
    return p;
  }
  if (!j.is_object()) Fail("a paint is a colour or a gradient object");
  if (j.contains("linear")) {
    auto v = Numbers(j["linear"], "linear", 4, 4);
    p.kind = Paint::Kind::Linear;
    p.a = {v[0], v[1]};
    p.b = {v[2], v[3]};
  } else if (j.contains("radial")) {
    auto v = Numbers(j["radial"], "radial", 3, 3);
    p.kind = Paint::Kind::Radial;
    p.a = {v[0], v[1]};
    p.radius = v[2];
  } else {
    Fail("a gradient needs \"linear\": [x0, y0, x1, y1] or \"radial\": [cx, cy, r]");
  }
  const json* stops = j.contains("stops") ? &j["stops"] : nullptr;
  // The minimum of two also keeps the division by n - 1 below from dividing by zero.
  if (!stops || !stops->is_array() || stops->size() < 2) Fail("a gradient needs two or more \"stops\"");
  std::size_t n = stops->size();
  for (std::size_t i = 0; i < n; ++i) {
    const json& s = (*stops)[i];
    Paint::Stop stop;
    // A list of two carries its own position. Anything else must be a plain colour, because
    // ResolveColor refuses what is not a string.
    if (s.is_array() && s.size() == 2) {  // [at, colour]
      stop.at = Number(s[0], "stops");
      stop.color = ctx.ResolveColor(s[1]);
    } else {  // colours alone are spread evenly
      // Three colours land at 0, 0.5 and 1. The place comes from the index in the whole list, even
      // when other stops give their own.
      stop.at = static_cast<float>(i) / static_cast<float>(n - 1);
      stop.color = ctx.ResolveColor(s);
    }
    p.stops.push_back(stop);
  }
  // Stable, so stops at the same place stay in file order; that order decides which colour lies on
  // which side of a sharp edge.
  std::stable_sort(p.stops.begin(), p.stops.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  return p;
}

// Refuses unknown keys, so a misspelt one is reported instead of silently leaving a default in
// place.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const char* what) {
  if (auto key = FirstUnknownKey(j, allowed)) Fail(std::string("unknown ") + what + " key \"" + *key + "\"");
}

/// The centre of a shape's own coordinates, for rotation without a pivot.
Vec2 Center(const Shape& s) {
  // The indexing below relies on the counts ParseShape has already checked through Numbers.
  const auto& v = s.values;
  switch (s.kind) {
    // A rect at 10, 20 sized 40 by 60 turns about (30, 50).
    case Shape::Kind::Rect: return {v[0] + v[2] * 0.5f, v[1] + v[3] * 0.5f};
    case Shape::Kind::Ellipse:
    case Shape::Kind::Arc:
    case Shape::Kind::Star: return {v[0], v[1]};
    case Shape::Kind::Text: return s.at;
    case Shape::Kind::Polygon:
    case Shape::Kind::Polyline: {
      float x0 = v[0], x1 = v[0], y0 = v[1], y1 = v[1];
      // Finds the middle of the bounding box, not the average of the points: 0,0 10,0 0,20 gives
      // (5, 10).
      for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        x0 = std::min(x0, v[i]);
        x1 = std::max(x1, v[i]);
        y0 = std::min(y0, v[i + 1]);
        y1 = std::max(y1, v[i + 1]);
      }
      return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    }
  }
  return {};
}

// Declared ahead because ParseUse and ParseShapes call each other.
void ParseShapes(const json& list, const BuildContext& ctx, const Affine& outer, int depth, std::vector<Shape>& out);

/// {"use": NAME, "offset": [x, y], "scale": s | [sx, sy], "rotate": deg}: another picture's (or a
/// def's) shapes placed here.
void ParseUse(const json& j, const BuildContext& ctx, const Affine& outer, int depth, std::vector<Shape>& out) {
  CheckKeys(j, {"use", "offset", "scale", "rotate", "pivot"}, "use");
  // A picture's own list is depth 0 and each "use" adds one, so eight may nest and the ninth is
  // refused. This is what ends a picture that uses itself.
  if (depth >= kMaxUseDepth) Fail("\"use\" nests too deep (a cycle?)");
  if (!j["use"].is_string()) Fail("\"use\" names a def or a picture");
  std::string name = j["use"].get<std::string>();
  // Built in a fixed order whatever the order of the keys: scale, then rotation, then offset. With
  // scale 2 and offset [10, 0], the point (3, 0) goes to 6 and then to 16.
  Affine local;
  if (j.contains("scale")) {
    Vec2 s = j["scale"].is_number() ? Vec2{Number(j["scale"], "scale"), Number(j["scale"], "scale")} : Pair(j["scale"], "scale");
    local = Affine::Scaling(s);
  }
  if (j.contains("rotate")) {
    // Without a pivot the turn is about the origin. The pivot is in coordinates already scaled but
    // not yet offset.
    Vec2 pivot = j.contains("pivot") ? Pair(j["pivot"], "pivot") : Vec2{};
    local = Affine::Rotation(Number(j["rotate"], "rotate"), pivot).After(local);
  }
  if (j.contains("offset")) local = Affine::Translate(Pair(j["offset"], "offset")).After(local);
  // The placement here comes first, then that of the enclosing "use", so nested placements add up
  // from the inside out.
  Affine xf = outer.After(local);
  // A def hides a picture of the same name.
  if (auto it = ctx.defs->find(name); it != ctx.defs->end()) {
    ParseShapes(it->second, ctx, xf, depth + 1, out);
    return;
  }
  auto it = ctx.bodies->find(name);
  if (it == ctx.bodies->end()) Fail("\"use\": no def or picture \"" + name + "\"");
  const json& body = *it->second;
  // Only the other picture's shapes are taken. Its size and palette are not read, so its "@"
  // colours resolve in the palette of the picture being built.
  if (body.contains("base")) ParseShapes(body["base"], ctx, xf, depth + 1, out);
  // An animated picture contributes just its first frame, so what is placed here stands still.
  if (body.contains("shapes")) ParseShapes(body["shapes"], ctx, xf, depth + 1, out);
  else if (body.contains("frames") && body["frames"].is_array() && !body["frames"].empty())
    ParseShapes(body["frames"][0], ctx, xf, depth + 1, out);
}

// Reads the geometry first, since the default pivot needs it, and then the paints, since the
// default stroke width and the rules for lines need those. The first shape key found in the order
// tested decides the kind; a second one is accepted but not read.
Shape ParseShape(const json& j, const BuildContext& ctx, const Affine& outer) {
  CheckKeys(j,
            {"rect", "radius", "circle", "ellipse", "poly", "line", "arc", "star", "text", "at", "height", "align",
             "bold", "smooth", "rotate", "pivot", "fill", "stroke", "width", "opacity", "erase", "comment"},
            "shape");
  Shape s;
  if (j.contains("rect")) {
    s.kind = Shape::Kind::Rect;
    s.values = Numbers(j["rect"], "rect", 4, 4);
    // A rect ends up with eight values, the box and four corner radii. One number sets all four
    // corners, and no "radius" leaves them at 0.
    std::vector<float> r = {0, 0, 0, 0};
    if (j.contains("radius")) {
      if (j["radius"].is_number()) r.assign(4, Number(j["radius"], "radius"));
      else r = Numbers(j["radius"], "radius", 4, 4);
    }
    s.values.insert(s.values.end(), r.begin(), r.end());
  } else if (j.contains("circle")) {
    s.kind = Shape::Kind::Ellipse;
    auto v = Numbers(j["circle"], "circle", 3, 3);
    // Stored as an ellipse with equal radii, so there is no separate circle kind to handle.
    s.values = {v[0], v[1], v[2], v[2]};
  } else if (j.contains("ellipse")) {
    s.kind = Shape::Kind::Ellipse;
    s.values = Numbers(j["ellipse"], "ellipse", 4, 4);
  } else if (j.contains("poly")) {
    s.kind = Shape::Kind::Polygon;
    // Six numbers are three points, the fewest that enclose an area; a line below needs only two
    // points.
    s.values = Numbers(j["poly"], "poly", 6, kMaxPointNumbers);
    if (s.values.size() % 2) Fail("\"poly\" needs x, y pairs");
  } else if (j.contains("line")) {
    s.kind = Shape::Kind::Polyline;
    s.values = Numbers(j["line"], "line", 4, kMaxPointNumbers);
    if (s.values.size() % 2) Fail("\"line\" needs x, y pairs");
  } else if (j.contains("arc")) {
    s.kind = Shape::Kind::Arc;
    s.values = Numbers(j["arc"], "arc", 5, 5);
  } else if (j.contains("star")) {
    s.kind = Shape::Kind::Star;
    s.values = Numbers(j["star"], "star", 5, 5);
    if (s.values[4] < 2) Fail("a star needs 2 or more points");
  } else if (j.contains("text")) {
    s.kind = Shape::Kind::Text;
    if (!j["text"].is_string()) Fail("\"text\" must be a string");
    s.text = j["text"].get<std::string>();
    s.at = j.contains("at") ? Pair(j["at"], "at") : Vec2{};
    s.height = j.contains("height") ? Number(j["height"], "height") : 16;
    if (j.contains("bold")) s.bold = j["bold"].get<bool>();
    std::string align = j.value("align", "center");
    // Any other word, like a missing key, centres the text.
    s.align = align == "left" ? -1 : align == "right" ? 1 : 0;
  } else {
    Fail("a shape needs one of rect, circle, ellipse, poly, line, arc, star, text");
  }
  // The fraction is cut off, then the value is limited. Each Chaikin pass roughly doubles the
  // points, so six already give about 64 times as many.
  if (j.contains("smooth")) s.smooth = std::clamp(static_cast<int>(Number(j["smooth"], "smooth")), 0, 6);
  Affine local;
  if (j.contains("rotate")) {
    // Without a pivot a shape turns about its own centre, whereas a "use" turns about the origin.
    Vec2 pivot = j.contains("pivot") ? Pair(j["pivot"], "pivot") : Center(s);
    local = Affine::Rotation(Number(j["rotate"], "rotate"), pivot);
  }
  // The shape turns in its own coordinates before any enclosing "use" places it.
  s.transform = outer.After(local);
  if (j.contains("fill")) s.fill = ParsePaint(j["fill"], ctx);
  if (j.contains("stroke")) s.stroke = ParsePaint(j["stroke"], ctx);
  // The default depends on the stroke just parsed: 2 when there is one, otherwise 0.
  s.stroke_width = j.contains("width") ? Number(j["width"], "width") : (s.stroke.visible() ? 2.0f : 0.0f);
  if (j.contains("opacity")) s.opacity = std::clamp(Number(j["opacity"], "opacity"), 0.0f, 1.0f);
  if (j.contains("erase")) s.erase = j["erase"].get<bool>();
  // A cut-out needs no colour, so it gets a solid fill to pass the paint check below.
  if (s.erase && !s.fill.visible()) s.fill.kind = Paint::Kind::Solid;
  if (s.kind == Shape::Kind::Polyline || s.kind == Shape::Kind::Arc) {
    // Lets a line be coloured with "fill" alone. If both paints are given, the stroke stays and
    // the fill is dropped on the next line.
    if (s.fill.visible() && !s.stroke.visible()) std::swap(s.fill, s.stroke);  // a line is drawn by its stroke
    s.fill = {};
    // A line given only a fill got width 0 above, before the swap made that fill its stroke.
    if (s.stroke_width <= 0) s.stroke_width = 2;
  }
  // Tested after the swap, so a line is judged by its stroke alone.
  if (!s.fill.visible() && !s.stroke.visible()) Fail("a shape needs a \"fill\" or a \"stroke\"");
  return s;
}

// Appends in list order, and the shapes of a "use" land where it stands in the list, so they keep
// their place among their neighbours.
void ParseShapes(const json& list, const BuildContext& ctx, const Affine& outer, int depth, std::vector<Shape>& out) {
  if (!list.is_array()) Fail("shapes must be a list");
  for (const json& j : list) {
    if (!j.is_object()) Fail("a shape must be an object");
    if (j.contains("use")) ParseUse(j, ctx, outer, depth, out);
    else out.push_back(ParseShape(j, ctx, outer));
  }
}

/// Names in a picture may say "{chapter}" for the chapter being built ("hills_{chapter}").
std::string WithChapter(std::string name, const std::string& chapter) {
  const std::string mark = "{chapter}";
  // For chapter "c2", "hills_{chapter}" becomes "hills_c2"; with no chapter it becomes "hills_c1".
  // Only the first mark in a name is replaced.
  if (auto at = name.find(mark); at != std::string::npos) name.replace(at, mark.size(), chapter.empty() ? "c1" : chapter);
  return name;
}

Picture ParsePicture(const std::string& name, const json& j, const BuildContext& ctx, const std::string& chapter) {
  CheckKeys(j, {"size", "shapes", "base", "frames", "fps", "tile", "below", "slice", "shadow", "parallax", "chapters",
             "palette", "comment"},
            "picture");
  Picture p;
  p.name = name;
  if (j.contains("size")) p.size = Pair(j["size"], "size");
  if (p.size.x <= 0 || p.size.y <= 0) Fail("\"size\" must be positive");
  if (j.contains("base")) ParseShapes(j["base"], ctx, {}, 0, p.base);
  // The two tests are equal when both keys are present and when neither is, so one comparison
  // refuses both cases.
  if (j.contains("shapes") == j.contains("frames")) Fail("a picture needs \"shapes\" or \"frames\" (not both)");
  if (j.contains("shapes")) {
    // Plain shapes are stored as a single frame with fps left at 0, so later code finds them in
    // `frames` as well.
    p.frames.emplace_back();
    ParseShapes(j["shapes"], ctx, {}, 0, p.frames.back());
  } else {
    if (!j["frames"].is_array() || j["frames"].empty()) Fail("\"frames\" must be a list of shape lists");
    for (const json& f : j["frames"]) {
      p.frames.emplace_back();
      ParseShapes(f, ctx, {}, 0, p.frames.back());
    }
    p.fps = j.contains("fps") ? Number(j["fps"], "fps") : 8;
  }
  if (j.contains("tile")) p.tile = Pair(j["tile"], "tile");
  if (j.contains("below")) {
    if (!j["below"].is_string()) Fail("\"below\" names a picture");
    p.below = WithChapter(j["below"].get<std::string>(), chapter);
  }
  if (j.contains("slice")) {
    if (j["slice"].is_number()) std::fill(p.slice, p.slice + 4, Number(j["slice"], "slice"));
    else {
      auto v = Numbers(j["slice"], "slice", 4, 4);
      std::copy(v.begin(), v.end(), p.slice);
    }
  }
  // A value that is not a boolean throws the JSON library's own exception, which Finish catches
  // beside PictureError.
  if (j.contains("shadow")) p.shadow = j["shadow"].get<bool>();
  if (j.contains("parallax")) {
    const json& px = j["parallax"];
    CheckKeys(px, {"picture", "factor", "height"}, "parallax");
    // Only the name is kept, as with "below". Neither is looked up here, so a name that matches no
    // picture is not reported while parsing.
    p.parallax = WithChapter(px.value("picture", ""), chapter);
    p.parallax_factor = px.contains("factor") ? Number(px["factor"], "factor") : 0.3f;
    p.parallax_height = px.contains("height") ? Number(px["height"], "height") : 0.4f;
  }
  return p;
}

}  // namespace

// Loops over the frames. With 4 frames at 8 fps, 0.6 s gives 4.8, cut to 4, which wraps to frame
// 0. Adding `count` before the second remainder keeps negative times in range: -0.3 s gives -2,
// then frame 2. The animated() test also rules out a remainder by zero.
int Picture::FrameAt(double seconds) const {
  if (!animated()) return 0;
  auto n = static_cast<long long>(seconds * fps);
  long long count = static_cast<long long>(frames.size());
  return static_cast<int>(((n % count) + count) % count);
}

PictureLibrary::PictureLibrary() : pending_(std::make_unique<Pending>()) {}
// Defined here, like the moves below, because a unique_ptr can delete Pending only where that type
// is complete.
PictureLibrary::~PictureLibrary() = default;
PictureLibrary::PictureLibrary(PictureLibrary&&) noexcept = default;
PictureLibrary& PictureLibrary::operator=(PictureLibrary&&) noexcept = default;

// Loads the folder's .json files and builds everything at once. True means the library holds at
// least one picture; problems may still have been recorded.
bool PictureLibrary::LoadFolder(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With `ec`, a folder that cannot be opened yields no entries instead of throwing, and is
  // reported after the loop.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec) problems_.push_back(folder + ": " + ec.message());
  // Directory order is unspecified. Since later files override earlier ones, sorting makes the
  // result the same on each run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path);
    std::stringstream text;
    // A file that cannot be opened leaves the text empty, which AddText then reports as invalid
    // JSON.
    text << in.rdbuf();
    AddText(text.str(), path.filename().string());
  }
  Finish();
  return !pictures_.empty();
}

void PictureLibrary::AddText(const std::string& text, const std::string& label) {
  // Finish drops the gathered input, so text added afterwards starts a new batch that cannot use
  // the earlier palettes, defs or picture bodies.
  if (!pending_) pending_ = std::make_unique<Pending>();
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    problems_.push_back(label + ": " + e.what());
    return;
  }
  if (!doc.is_object()) {
    problems_.push_back(label + ": not a JSON object");
    return;
  }
  // Palettes of the same name merge colour by colour across files, and the last value wins.
  // Entries of the wrong type are skipped without a message.
  if (auto it = doc.find("palettes"); it != doc.end() && it->is_object())
    for (auto& [palette, colours] : it->items())
      if (colours.is_object())
        for (auto& [key, value] : colours.items())
          if (value.is_string()) pending_->palettes[palette][key] = value.get<std::string>();
  if (auto it = doc.find("defs"); it != doc.end() && it->is_object())
    for (auto& [name, shapes] : it->items()) pending_->defs[name] = shapes;
  // Pictures of the same name are all kept. Finish builds them in order, so the last one that
  // parses is the one that stays.
  if (auto it = doc.find("pictures"); it != doc.end() && it->is_object())
    for (auto& [name, body] : it->items()) pending_->sources.push_back({label, name, body});
}

void PictureLibrary::Finish() {
  // A second call with nothing added in between does nothing.
  if (!pending_) return;
  Pending& p = *pending_;
  // Pointers are taken only now that no more sources will be pushed. For a repeated name the last
  // body is the one "use" finds.
  for (const auto& s : p.sources) p.bodies[s.name] = &s.body;
  std::vector<std::string> chapters;
  // Names come in text order, so "c10" stands before "c2"; the first is the one used for the plain
  // name below.
  for (const auto& [name, colours] : p.palettes)
    if (IsChapterPalette(name)) chapters.push_back(name);
  auto common = p.palettes.find(kCommonPalette);
  for (const auto& s : p.sources) {
    BuildContext ctx;
    ctx.common = common != p.palettes.end() ? &common->second : nullptr;
    ctx.defs = &p.defs;
    ctx.bodies = &p.bodies;
    // Inside the loop, so a failure ends only this picture. Chapter copies stored before the
    // failure stay in the library.
    try {
      if (!s.body.is_object()) Fail("a picture must be an object");
      if (s.body.value("chapters", false)) {
        if (chapters.empty()) Fail("\"chapters\" but no chapter palette");
        for (const std::string& chapter : chapters) {
          ctx.chapter = &p.palettes[chapter];
          // With palettes c1 and c2, "hills" is built as "hills_c1" and "hills_c2", and the c1
          // copy is also stored as "hills".
          Picture pic = ParsePicture(s.name + "_" + chapter, s.body, ctx, chapter);
          if (chapter == chapters.front()) {
            Picture plain = pic;
            plain.name = s.name;
            pictures_[s.name] = std::move(plain);
          }
          pictures_[pic.name] = std::move(pic);
        }
      } else {
        if (auto it = s.body.find("palette"); it != s.body.end()) {
          // Checked first because the [] lookup below would otherwise create an empty palette
          // under the unknown name.
          if (!it->is_string() || !p.palettes.count(it->get<std::string>()))
            Fail("\"palette\" names no palette");
          ctx.chapter = &p.palettes[it->get<std::string>()];
        }
        // The palette's name also fills "{chapter}": with palette "c2", "soil_{chapter}" becomes
        // "soil_c2".
        std::string chapter = s.body.contains("palette") ? s.body["palette"].get<std::string>() : "";
        pictures_[s.name] = ParsePicture(s.name, s.body, ctx, chapter);
      }
    } catch (const PictureError& e) {
      problems_.push_back(s.label + ": " + s.name + ": " + e.what());
    } catch (const json::exception& e) {
      problems_.push_back(s.label + ": " + s.name + ": " + e.what());
    }
  }
  // Frees the raw JSON. Finished pictures hold their own values and no pointers into it.
  pending_.reset();
}

// Null for an unknown name. Otherwise the picture still belongs to the library, so the pointer
// must not outlive it.
const Picture* PictureLibrary::Find(std::string_view name) const {
  auto it = pictures_.find(name);
  return it == pictures_.end() ? nullptr : &it->second;
}

std::vector<std::string> PictureLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, p] : pictures_) out.push_back(name);
  return out;
}

}  // namespace grapnel
