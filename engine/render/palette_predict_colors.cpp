// Colour prediction: fills the palette histogram with the colours a render of the current scene is
// expected to contain, by shading the scheme, landscape samples, texture maps, sky, clouds and horizon.
#include "engine/core/scoped_value.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/color_classes.h"
#include "engine/core/settings.h"
#include "engine/ui/status.h"
#include "engine/raster/dither.h"
#include "engine/raster/haze.h"
#include "engine/render/palette_predict.h"
#include "engine/render/palette_predict_sources.h"
#include "engine/scene/cloud_pattern.h"
#include "engine/scene/texture_slots.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/host/worker_threads.h"
#include "engine/raster/image_palette.h"

PredictCloudLining predict_cloud_lining = cloud_lining_color;

namespace {

// Puts the haze of a point at distance d in place for shade_color.
void set_haze_distance(int32_t d) {
  point_distance = static_cast<float>(d);
  haze_factor = static_cast<float>(d) * static_cast<float>(d) / 500.0f;
}

// A haze distance of 0..8192 drawn from the dither noise.
void set_random_haze() {
  const int32_t s1 = dither_random();
  const int32_t s2 = dither_random();
  set_haze_distance(std::abs(s1 * s2 / 2));
}

bool texture_loaded(int32_t k) { return texture_slots[k].loaded != 0; }

// The bins the colours of one stretch of the prediction go to: the histogram itself, or a thread's own bins that
// are added to it when the stretch is done (the counts wrap at 65536 alike, so the sum is the same in any order).
thread_local uint16_t* predicted_bins = nullptr;

void add_predicted(uint32_t rgb, int32_t weight) {
  if (predicted_bins == nullptr) {
    histogram_add(rgb, weight);
    return;
  }
  const int32_t c = rgb555_of(rgb);
  predicted_bins[c] = static_cast<uint16_t>(predicted_bins[c] + weight);
}

// Adds every light level first, first + step, ... below 256 of one colour.
void add_light_ramp(int32_t r, int32_t g, int32_t b, int32_t first, int32_t step, int32_t weight) {
  for (int32_t light = first; light < 256; light += step) add_predicted(shade_color(r, g, b, light, 0, 0), weight);
}

// The scheme's colours by class, over distances and light levels; each class with a highlight takes noise draws.
constexpr int32_t kSchemeDistances[3] = {7, 7000, 333};  // first, end, step
constexpr int32_t kSchemeLights[3] = {1, 256, 7};
bool scheme_class_shown(int32_t k) {
  const ColorEntry& e = color_table[k];
  return !texture_loaded(k) && !(e.red == 0 && e.green == 0 && e.blue == 0);
}
uint64_t scheme_class_draws(int32_t k) {
  if (!scheme_class_shown(k) || !render_settings.phong_enabled || class_attributes[k].phong_intensity == 0) return 0;
  auto count = [](const int32_t* loop) { return static_cast<uint64_t>((loop[1] - loop[0] + loop[2] - 1) / loop[2]); };
  return count(kSchemeDistances) * count(kSchemeLights);
}
void predict_scheme_class(int32_t k) {
  if (!scheme_class_shown(k)) return;
  const ColorEntry& e = color_table[k];
  const int32_t phong = class_attributes[k].phong_intensity;
  for (int32_t d = kSchemeDistances[0]; d < kSchemeDistances[1]; d += kSchemeDistances[2]) {
    set_haze_distance(d);
    for (int32_t light = kSchemeLights[0]; light < kSchemeLights[1]; light += kSchemeLights[2]) {
      add_predicted(shade_color(e.red, e.green, e.blue, light, 0, 0), 11);
      if (render_settings.phong_enabled && phong != 0)
        add_predicted(shade_color(e.red, e.green, e.blue, light, phong, dither_random()), 11);
    }
  }
}

// The cell `ahead` samples further along the cover grid read as one block of rows: past the row's end
// it continues in the next row; past the last row it stays on the last sample.
const CoverCell& cover_cell_ahead(int32_t row, int32_t col, int32_t ahead) {
  int32_t c = col + ahead;
  while (c >= grid_width && row + 1 < grid_height) {
    c -= grid_width;
    ++row;
  }
  if (c >= grid_width) c = grid_width - 1;
  return cover_row(row)[c];
}

// The landscape's samples: about 32 by 32 of them, each at a haze from two noise draws.
struct SampleLattice {
  int32_t row_step, col_step, rows, cols;
  int32_t lattice_rows() const { return rows > 0 ? (rows + row_step - 1) / row_step : 0; }
  int32_t samples_per_row() const { return cols > 0 ? (cols + col_step - 1) / col_step : 0; }
};
SampleLattice sample_lattice() {
  SampleLattice l{land_height / 32, land_width / 32, land_height < grid_height ? land_height : grid_height,
                  land_width < grid_width ? land_width : grid_width};
  if (l.row_step < 1) l.row_step = 1;
  if (l.col_step < 1) l.col_step = 1;
  return l;
}
void predict_sample_row(const SampleLattice& l, int32_t r) {
  const CoverCell* line = cover_row(r);
  for (int32_t c = 0; c < l.cols; c += l.col_step) {
    set_random_haze();
    const int32_t k = line[c].color_class;
    const int32_t shown = (k >= 34 && k <= 37) ? k + 22 : k;  // leaves are predicted as their ground
    const ColorEntry& e = color_table[shown];
    add_light_ramp(e.red, e.green, e.blue, 0, 11, 1);
    const ColorEntry& a = color_table[k];
    const ColorEntry& b = color_table[cover_cell_ahead(r, c, 8).color_class];
    add_light_ramp((a.red + b.red) / 2, (a.green + b.green) / 2, (a.blue + b.blue) / 2, 0, 13, 1);
  }
}

// The scheme's classes and the landscape's sample rows, on every worker: each piece starts its noise where the
// pieces before it leave it, and counts into bins of its own, which are added to the histogram; the noise is left
// as taking the pieces one after another leaves it.
void predict_scheme_and_landscape() {
  const bool landscape = cover_rows != nullptr && grid_width > 0 && grid_height > 0;
  const SampleLattice lattice = sample_lattice();
  const int32_t sample_rows = landscape ? lattice.lattice_rows() : 0;
  const int32_t pieces = 256 + sample_rows;
  std::vector<uint64_t> draws_before(static_cast<size_t>(pieces) + 1, 0);
  for (int32_t i = 0; i < pieces; ++i) {
    const uint64_t n = i < 256 ? scheme_class_draws(i) : 2 * static_cast<uint64_t>(lattice.samples_per_row());
    draws_before[static_cast<size_t>(i) + 1] = draws_before[static_cast<size_t>(i)] + n;
  }
  const uint32_t start = dither_seed;
  const int32_t slot_override = haze_slot_override;
  std::mutex adding;
  parallel_rows(pieces, [&](int32_t first, int32_t end) {
    std::vector<uint16_t> bins(kHistogramBins, 0);
    {
      const ScopedValue<uint16_t*> own_bins(predicted_bins, bins.data());
      const ScopedValue<int32_t> override(haze_slot_override, slot_override);
      const ScopedValue<uint32_t> stream(dither_seed,
                                         random_stream_after(start, draws_before[static_cast<size_t>(first)]));
      for (int32_t i = first; i < end; ++i) {
        if (i < 256) {
          predict_scheme_class(i);
        } else {
          predict_sample_row(lattice, (i - 256) * lattice.row_step);
        }
      }
    }
    std::lock_guard<std::mutex> lock(adding);
    for (int32_t c = 0; c < kHistogramBins; ++c) color_cache[c] = static_cast<uint16_t>(color_cache[c] + bins[static_cast<size_t>(c)]);
  });
  dither_seed = random_stream_after(start, draws_before[static_cast<size_t>(pieces)]);
}

// Samples about `parts` by `parts` texels of one level.
void predict_texture_level(const TextureLevel& level, uint32_t parts) {
  if (level.pixels == nullptr || level.width == 0 || level.height == 0) return;
  uint32_t row_step = level.height / parts, col_step = level.width / parts;
  if (row_step < 1) row_step = 1;
  if (col_step == 0) col_step = 15;
  for (uint32_t y = 0; y < level.height; y += row_step) {
    const uint32_t* line = level.pixels + static_cast<size_t>(y) * level.width;
    for (uint32_t x = 0; x < level.width; x += col_step) {
      set_random_haze();
      const uint32_t p = line[x];
      add_light_ramp((p >> 16) & 255, (p >> 8) & 255, p & 255, 0, 17, 1);
    }
  }
}

void predict_textures() {
  for (int32_t k = 0; k < 256; ++k) {
    if (!texture_loaded(k)) continue;
    predict_texture_level(texture_slots[k].levels[0], 15);
    predict_texture_level(texture_slots[k].levels[2], 5);
  }
}

void predict_background() {
  const ColorEntry& sky = color_table[kClassSky];
  light_state.haze_color_slot = kClassSkyHaze;
  for (int32_t d = 0; d < 32000; d += 1000) {
    set_haze_distance(d);
    histogram_add(shade_color(sky.red, sky.green, sky.blue, light_state.sky_intensity, 0, 0), 555);
  }
  const ColorEntry& cloud = color_table[kClassClouds];
  const uint32_t cloud_rgb = (static_cast<uint32_t>(cloud.red) << 16) | (cloud.green << 8) | cloud.blue;
  light_state.haze_color_slot = kClassSkyHaze;
  for (int32_t d = 0; d < 32000; d += 1000) {
    set_haze_distance(d);
    const uint32_t alpha = static_cast<uint32_t>(dither_random() >> 3) & 255;
    uint32_t c = (alpha << 24) | cloud_rgb;
    if (predict_cloud_lining != nullptr) c = predict_cloud_lining(c);
    histogram_add(shade_color((c >> 16) & 255, (c >> 8) & 255, c & 255, light_state.sky_intensity, 0, 0), 555);
  }
  const ColorEntry& horizon = color_table[kClassHorizon];
  light_state.haze_color_slot = kClassHaze;
  for (int32_t d = 0; d < 32000; d += 1000) {
    set_haze_distance(d);
    histogram_add(shade_color(horizon.red, horizon.green, horizon.blue, light_state.flat_intensity, 0, 0), 444);
  }
}
}  // namespace

void predict_colors() {
  random_seed(0);
  show_status("Predicting colors");
  predict_scheme_and_landscape();
  predict_textures();
  predict_background();
  // The haze this thread leaves behind is that of the background's last colour, as before.
}
