// A PNG file read into RGBA pixels with libpng, and the counts of pixels the picture tests look for.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kavri::plot::testing {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

class PngImage {
 public:
  // False when the file is not a PNG that libpng reads.
  bool read(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    pixels_.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr)) {
      png_image_free(&image);
      return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    return true;
  }

  int width() const { return width_; }
  int height() const { return height_; }

  Rgba at(int x, int y) const {
    const std::size_t i = 4 * (static_cast<std::size_t>(y) * width_ + x);
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
  }

  // Pixels in the rectangle (clipped to the picture) that pass the test.
  int count(double x, double y, double width, double height, const std::function<bool(Rgba)>& test) const {
    int n = 0;
    const int x0 = std::max(0, static_cast<int>(std::floor(x))), y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(x + width)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(y + height)));
    for (int j = y0; j < y1; ++j) {
      for (int i = x0; i < x1; ++i) n += test(at(i, j));
    }
    return n;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

// Ink: a visible pixel clearly darker than the white ground.
inline bool isInk(Rgba p) { return p.a > 128 && std::min({p.r, p.g, p.b}) < 160; }
// The vermillion of the unindexed lines and the blue of the calculated ones.
inline bool isVermillion(Rgba p) { return p.a > 128 && p.r > 170 && p.g > 50 && p.g < 150 && p.b < 90; }
inline bool isBlue(Rgba p) { return p.a > 128 && p.b > 120 && p.r < 90 && p.b - p.r > 60; }

}  // namespace kavri::plot::testing
