// Previews built row by row from the rows and columns the fitted preview shows.
#include "engine/files/preview_thumbnail.h"

#include <algorithm>

namespace {
// The aspect ratios are compared as whole numbers of 1/1024ths.
constexpr int64_t kRatioScale = 1024;
}  // namespace

bool preview_fit(int64_t width, int64_t height, int32_t area_width, int32_t area_height, PreviewFit* fit) {
  if (width <= 0 || height <= 0 || area_width <= 0 || area_height <= 0) return false;
  const int64_t cw = area_width, ch = area_height;
  PreviewFit f;
  f.width = width;
  f.height = height;
  f.area_width = area_width;
  f.area_height = area_height;
  if (width * kRatioScale / height < cw * kRatioScale / ch) {
    // Relatively taller: the whole height, a narrower width centred across.
    f.fit_width = width * ch / height;
    f.fit_height = ch;
    f.x0 = (cw - f.fit_width) / 2;
  } else {
    f.fit_width = cw;
    f.fit_height = height * cw / width;
    f.y0 = (ch - f.fit_height) / 2;
  }
  *fit = f;
  return true;
}

PreviewBuilder::~PreviewBuilder() { image_free(image_); }

bool PreviewBuilder::start(int64_t width, int64_t height, int32_t area_width, int32_t area_height) {
  image_free(image_);
  image_ = nullptr;
  if (!preview_fit(width, height, area_width, area_height, &fit_)) return false;
  image_ = image_alloc(area_width, area_height);
  if (!image_) return false;
  source_width_ = width;
  source_height_ = height;
  map();
  return true;
}

void PreviewBuilder::map() {
  row_of_line_.assign(static_cast<size_t>(fit_.area_height), -1);
  rows_.clear();
  columns_.clear();
  first_column_ = 0;
  // A rectangle of no width or no height shows nothing: the preview stays black. Points of the rectangle outside
  // the area (an area so narrow that the fitting overshoots it) are not shown.
  if (fit_.fit_width <= 0 || fit_.fit_height <= 0) return;
  for (int64_t line = std::max<int64_t>(fit_.y0, 0); line < std::min<int64_t>(fit_.y0 + fit_.fit_height, fit_.area_height);
       ++line) {
    const int64_t y = (line - fit_.y0) * source_height_ / fit_.fit_height;
    row_of_line_[static_cast<size_t>(line)] = y;
    if (rows_.empty() || rows_.back() != y) rows_.push_back(y);  // ascending with the lines
  }
  first_column_ = std::max<int64_t>(fit_.x0, 0);
  for (int64_t column = first_column_; column < std::min<int64_t>(fit_.x0 + fit_.fit_width, fit_.area_width); ++column)
    columns_.push_back((column - fit_.x0) * source_width_ / fit_.fit_width);
  if (columns_.empty()) rows_.clear();
}

bool PreviewBuilder::shows_row(int64_t y) const { return std::binary_search(rows_.begin(), rows_.end(), y); }

void PreviewBuilder::put_row(int64_t y, const uint32_t* pixels) {
  if (!image_ || columns_.empty()) return;
  for (size_t line = 0; line < row_of_line_.size(); ++line) {
    if (row_of_line_[line] != y) continue;
    uint32_t* out = image_->pixels + line * static_cast<size_t>(fit_.area_width) + static_cast<size_t>(first_column_);
    std::copy(pixels, pixels + columns_.size(), out);
  }
}

ImageBuffer* PreviewBuilder::take() {
  ImageBuffer* image = image_;
  image_ = nullptr;
  return image;
}
