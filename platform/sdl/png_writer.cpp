// PNG writer: libpng's simplified write interface, with its errors turned into a message.
#include "platform/sdl/png_writer.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace grapnel {

bool WritePng(const std::string& path, const std::uint8_t* pixels, int width, int height, int channels, int stride,
              std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4) || stride < width * channels)
    return fail("no image to write");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // libpng removes the file itself when writing fails part-way.
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, stride, nullptr)) {
    std::string why = image.message[0] ? image.message : "cannot be written";
    png_image_free(&image);
    return fail(why);
  }
  png_image_free(&image);
  return true;
}

}  // namespace grapnel
