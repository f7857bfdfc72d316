// Colouring the landscape by classes: altitude bands and quartiles, cliff classes by slope or strata, roughness.
#pragma once

#include <cstdint>

struct Vec3f;

// The classification reads its cliff, strata and roughness settings from TerrainSettings (core/settings.h) and
// gives the ColorClass values of core/color_classes.h.

// A cliff class 46..49 per strata layer.
extern uint8_t strata_bands[256];
// Per colour class: the elevation of the middle of the class's quarter band, or -32768.
extern int16_t class_band_elevation[256];

// Restores the classification settings to their start values.
void reset_color_class_settings();

int32_t color_landscape();
int32_t color_cliffs();
void set_cliff_angle(int32_t angle);
void cliffs_on();
void cliffs_off();
void roughness_on();
void roughness_off();
void build_strata_bands();
void compute_altitude_quartiles();
int16_t class_mean_elevation(int32_t color_class);
int32_t tree_class(int32_t elevation);
int32_t bare_class(int32_t elevation);
int32_t snow_class(int32_t elevation);
int32_t cliff_class_by_angle(int32_t slope);
int32_t strata_class(float x, float y, float z, int32_t warp);
// The roughness term of a sample at the given radius; within -kMaxRoughness..kMaxRoughness for any weight.
constexpr int32_t kMaxRoughness = 1 << 28;
int32_t cell_roughness(int32_t col, int32_t row, int32_t radius);
// cell_roughness of count samples of row, every step-th from column 0, into out.
void row_roughness(int32_t row, int32_t step, int32_t count, int32_t radius, int32_t* out);
int32_t cell_jitter(int32_t col, int32_t row);
// cell_jitter of a sample whose random_at2 hash is already known.
int32_t cell_jitter_from_hash(int32_t hash);
int32_t face_slope_angle(const Vec3f& a, const Vec3f& b, Vec3f* normal);
