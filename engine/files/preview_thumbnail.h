// Building a file preview straight from a picture's rows: only the rows and columns that the fitted preview shows
// are asked for, and only the preview itself is held, however large a size the file claims.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/files/image_buffer.h"

// Where a picture of width by height lands in a preview area of area_width by area_height: the fitted rectangle
// (x0, y0, fit_width by fit_height) in the area, centred on black, and the nearest picture pixel of each of its
// points, in integer arithmetic. A picture relatively taller than the area fills its height, any other its width.
// Rectangle point (x, y) shows picture pixel (x * width / fit_width, y * height / fit_height).
struct PreviewFit {
  int64_t width = 0, height = 0;
  int32_t area_width = 0, area_height = 0;
  int64_t x0 = 0, y0 = 0, fit_width = 0, fit_height = 0;
};
// False when the picture or the area is empty.
bool preview_fit(int64_t width, int64_t height, int32_t area_width, int32_t area_height, PreviewFit* fit);

// The preview of one picture, filled row by row by a reader. The reader asks which picture rows are shown (in any
// order) and which columns of them, and hands over the shown pixels of each such row; the rows it never hands over
// stay black.
class PreviewBuilder {
 public:
  PreviewBuilder() = default;
  ~PreviewBuilder();
  PreviewBuilder(const PreviewBuilder&) = delete;
  PreviewBuilder& operator=(const PreviewBuilder&) = delete;

  // Starts the preview of a width by height picture in an area of area_width by area_height: the area's image is
  // made (black). False when the picture or the area is empty or memory runs out.
  bool start(int64_t width, int64_t height, int32_t area_width, int32_t area_height);

  // The picture rows the preview shows, ascending, each once.
  const std::vector<int64_t>& rows() const { return rows_; }
  // Whether the preview shows picture row y.
  bool shows_row(int64_t y) const;
  // The last picture row the preview shows; a reader reading the rows in their order can stop after it.
  int64_t last_row() const { return rows_.empty() ? -1 : rows_.back(); }
  // The picture column of each shown column of the preview, left to right (ascending; a picture narrower than its
  // rectangle repeats columns).
  const std::vector<int64_t>& columns() const { return columns_; }
  // Puts picture row y into the preview: pixels[i] is the pixel of column columns()[i]. Rows the preview does not
  // show are ignored.
  void put_row(int64_t y, const uint32_t* pixels);

  // The preview (area_width by area_height), handed over to the caller; null before a successful start.
  ImageBuffer* take();

 private:
  PreviewFit fit_;
  int64_t source_width_ = 0, source_height_ = 0;
  ImageBuffer* image_ = nullptr;
  std::vector<int64_t> row_of_line_;  // per area row: the picture row it shows, or -1
  std::vector<int64_t> rows_;
  std::vector<int64_t> columns_;
  int64_t first_column_ = 0;  // the area column of columns_[0]
  void map();
};
