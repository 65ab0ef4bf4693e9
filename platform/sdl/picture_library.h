// PictureLibrary: the game's named pictures, read from the JSON files of assets/pictures/.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/picture.h"

namespace grapnel {

/// Picture files hold "palettes" (named colour sets: "common" and one per chapter, "c1".."c5"),
/// "defs" (shape groups to reuse) and "pictures". A picture marked "chapters" is made once per
/// chapter palette as NAME_c1..NAME_c5, and NAME alone is its first chapter; a picture with
/// "palette" uses that one chapter's colours. assets/pictures/README.md describes the format.
class PictureLibrary {
 public:
  PictureLibrary();
  ~PictureLibrary();
  PictureLibrary(PictureLibrary&&) noexcept;
  PictureLibrary& operator=(PictureLibrary&&) noexcept;

  /// Reads every *.json file of `folder` (in name order). A picture with an error is left out and
  /// its problem recorded; the rest load. False when the folder has no picture at all.
  bool LoadFolder(const std::string& folder);
  /// Adds the pictures of one file's JSON text; `label` names it in problems. Pictures that
  /// "use" a def or picture are resolved by Finish.
  void AddText(const std::string& text, const std::string& label);
  /// Resolves "use" references and chapter copies after every AddText.
  void Finish();

  /// Null when no picture has the name.
  const Picture* Find(std::string_view name) const;
  std::size_t size() const { return pictures_.size(); }
  std::vector<std::string> names() const;
  /// One line per picture (or file) that could not be read: "FILE: PICTURE: problem".
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  /// The parsed JSON of the files, kept until Finish (defined in the .cpp).
  struct Pending;

  std::unique_ptr<Pending> pending_;
  std::map<std::string, Picture, std::less<>> pictures_;
  std::vector<std::string> problems_;
};

}  // namespace grapnel
