// Fractal generation and roughening: reproducibility, draw order, island border, flat results, sizes, guards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/landscape_names.h"
#include "tests/support/headless_host.h"
#include "engine/landscape/fractal.h"
#include "engine/landscape/fractal_steps.h"
#include "engine/core/grid.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/host/worker_threads.h"
#include "tests/support/engine_test.h"

namespace {

// Generation and roughening read global settings and write the global grids, so every test starts
// on 258 by 258 samples, which is 256 by 256 cells. TearDown puts size and settings back, so the
// tests can change them freely.
class FractalTest : public EngineTest {
 protected:
  void SetUp() override {
    set_landscape_size(258, 258);
  }
  void TearDown() override {
    set_landscape_size(258, 258);
    reset_settings_defaults();
  }

  // Row by row with the guard samples included, so on the standard grid sample (r, c) sits at r *
  // 258 + c. The roughening tests index their snapshots that way.
  static std::vector<int16_t> snapshot() {
    std::vector<int16_t> v;
    for (int32_t r = 0; r < grid_height; ++r) v.insert(v.end(), elevation_row(r), elevation_row(r) + grid_width);
    return v;
  }

  // The guard row and column count too: a flat result must be flat right to the edge of the
  // storage.
  static bool all_zero() {
    for (int32_t r = 0; r < grid_height; ++r)
      for (int32_t c = 0; c < grid_width; ++c)
        if (elevation_row(r)[c] != 0) return false;
    return true;
  }

  ScopedHeadlessHost host_;
};

// The generator's stream, replayed independently: x = x * 1103515245 + 12345, value (x >> 16 & 255) - 128.
struct ReferenceStream {
  uint32_t x;
  // The state advances before the value is taken, and unsigned arithmetic wraps at 32 bits. From
  // 12345 the states are 3554416254, 2802067423 and 3596950572, giving 92, -124 and -27.
  int32_t next() {
    x = x * 1103515245u + 12345u;
    return static_cast<int32_t>((x >> 16) & 255) - 128;
  }
  // An offset uses up three draws, and the first is thrown away but must still be made to stay in
  // step. The product of the other two is at most 16384, so the result stays within s * roughness
  // / 8. The division comes last and rounds towards zero.
  int32_t offset(int32_t s, int32_t roughness) {
    next();
    const int32_t r2 = next(), r3 = next();
    return r2 * r3 * s * roughness / 131072;
  }
};

TEST_F(FractalTest, SameSettingsGiveTheSameLandscapeAndOtherSeedsDiffer) {
  struct Case {
    int32_t island, feature;
  };
  for (const Case c : {Case{1, 1}, Case{1, 8}, Case{0, 1}, Case{0, 2}, Case{0, 4}}) {
    SCOPED_TRACE(testing::Message() << "island " << c.island << " feature " << c.feature);
    terrain_settings.island_mode = c.island;
    terrain_settings.feature_size = c.feature;
    terrain_settings.fractal_seed = 4711;
    generate_fractal_landscape();
    const auto first = snapshot();
    random_seed(99);  // the stream's state before generation must not matter
    generate_fractal_landscape();
    EXPECT_EQ(first, snapshot());
    terrain_settings.fractal_seed = 4712;
    generate_fractal_landscape();
    EXPECT_NE(first, snapshot());
  }
}

// Generation is pinned: the landscapes and the stream after them as generation has always made them, whatever the
// number of workers it is split over. Mountains and islands, small and large, every feature size.
TEST_F(FractalTest, GenerationMakesTheLandscapesItAlwaysMade) {
  // The side counts samples with the guards, so 258 means 256 cells. The stream is the generator's
  // state after the run, which catches a changed number of draws even where the elevations agree.
  struct Case {
    int32_t side, island, feature, seed;
    uint64_t hash;
    uint32_t stream;
  };
  const Case cases[] = {
      {258, 0, 4, 12345, 15979864022545202140ull, 1758489733u},
      {258, 1, 4, 777, 6150168245986662559ull, 1823007857u},
      {514, 0, 1, 31, 11924045546992241858ull, 4022823843u},
      {514, 1, 2, 4242, 857291295702794476ull, 2185394602u},
      {1026, 0, 4, 12345, 7664261267959100508ull, 3162286725u},
      {1026, 1, 8, 99, 9885114434383782515ull, 1847562856u},
  };
  for (const Case& c : cases) {
    for (int32_t workers : {1, 3, 8}) {
      set_render_worker_count(workers);
      set_landscape_size(c.side, c.side);
      terrain_settings.island_mode = c.island;
      terrain_settings.feature_size = c.feature;
      terrain_settings.fractal_seed = c.seed;
      generate_fractal_landscape();
      uint64_t h = 1469598103934665603ull;  // FNV-1a over the samples' bytes
      for (int32_t r = 0; r < grid_height; ++r)
        for (int32_t k = 0; k < grid_width; ++k) {
          // The unsigned cast keeps the sign of a negative sample out of the shift: -2 becomes
          // 0xFFFE and is hashed as 0xFE, then 0xFF. Low byte first is fixed here, so the hash
          // does not depend on the machine's byte order.
          const uint16_t v = static_cast<uint16_t>(elevation_row(r)[k]);
          h = (h ^ (v & 255u)) * 1099511628211ull;
          h = (h ^ (v >> 8)) * 1099511628211ull;
        }
      EXPECT_EQ(h, c.hash) << c.side << " " << c.island << " " << c.feature << " workers " << workers;
      EXPECT_EQ(random8_state, c.stream) << c.side << " " << c.island << " " << c.feature << " workers " << workers;
    }
  }
  // TearDown does not touch the worker count, so without this line the 8 of the last round would
  // carry over into later tests.
  set_render_worker_count(0);
}

TEST_F(FractalTest, MountainCornersTakeTheFirstDrawsInOrder) {
  terrain_settings.island_mode = 0;
  terrain_settings.fractal_seed = 12345;
  terrain_settings.fractal_roughness = 300;
  generate_fractal_landscape();
  ReferenceStream ref{12345};
  // Each call moves the reference stream on by three draws, so the order of these four checks is
  // the order being tested. The first corner takes -124 * -27 * 256 * 300 / 131072 = 1961.
  EXPECT_EQ(elevation_row(0)[0], ref.offset(256, 300));
  EXPECT_EQ(elevation_row(0)[256], ref.offset(256, 300));
  EXPECT_EQ(elevation_row(256)[0], ref.offset(256, 300));
  EXPECT_EQ(elevation_row(256)[256], ref.offset(256, 300));
}

TEST_F(FractalTest, IslandFirstCellDrawsBottomThenRightThenPicksCentre) {
  terrain_settings.island_mode = 1;
  terrain_settings.fractal_seed = 777;
  terrain_settings.fractal_roughness = 400;
  generate_fractal_landscape();
  // Feature size 1 on 256 cells starts at step 32; the first cell's corners are all 0.
  ReferenceStream ref{777};
  // With all four corners at 0 a midpoint is its offset alone. The bottom one must be drawn before
  // the right one, or the two values change places.
  const int32_t bottom_mid = ref.offset(32, 400);
  const int32_t right_mid = ref.offset(32, 400);
  // Subtracting 128 leaves the two lowest bits as they were, so the mask gives 0 to 3 for negative
  // draws too: -27 & 3 is 1, which picks the right midpoint.
  const int32_t pick = ref.next() & 3;
  // The two zeros stand for the midpoints on the top and left edges, which lie on the island's
  // zero border.
  const int32_t candidates[4] = {0, right_mid, 0, bottom_mid};
  // Finer levels never rewrite the step-32 midpoints.
  EXPECT_EQ(elevation_row(32)[16], bottom_mid);
  EXPECT_EQ(elevation_row(16)[32], right_mid);
  EXPECT_EQ(elevation_row(16)[16], candidates[pick]);
}

TEST_F(FractalTest, IslandKeepsItsBorderAtZero) {
  terrain_settings.island_mode = 1;
  terrain_settings.fractal_roughness = 500;
  for (int32_t seed : {1, 2, 3, 1000, -7}) {
    terrain_settings.fractal_seed = seed;
    generate_fractal_landscape();
    // A landscape left entirely flat would also have a zero border, so the middle row must show at
    // least one other height.
    bool relief = false;
    for (int32_t i = 0; i <= 256; ++i) {
      ASSERT_EQ(elevation_row(0)[i], 0) << "seed " << seed;
      ASSERT_EQ(elevation_row(256)[i], 0) << "seed " << seed;
      ASSERT_EQ(elevation_row(i)[0], 0) << "seed " << seed;
      ASSERT_EQ(elevation_row(i)[256], 0) << "seed " << seed;
      relief = relief || elevation_row(128)[i] != 0;
    }
    EXPECT_TRUE(relief) << "seed " << seed;
  }
}

TEST_F(FractalTest, RoughnessZeroGivesAFlatLandscapeAndClearsCover) {
  terrain_settings.fractal_roughness = 0;
  for (int32_t island : {0, 1}) {
    // Planted anew in each round, because the generation of the round before has already cleared
    // it.
    cover_row(10)[10].object = 35;
    terrain_settings.island_mode = island;
    terrain_settings.fractal_seed = 31;
    generate_fractal_landscape();
    EXPECT_TRUE(all_zero()) << "island " << island;
    EXPECT_EQ(cover_row(10)[10].object, 0);
  }
}

TEST_F(FractalTest, NamesTheLandscapeAndMarksDerivedDataStale) {
  terrain_settings.island_mode = 0;
  terrain_settings.fractal_seed = 42;
  terrain_settings.feature_size = 4;
  // A step of 1 stands for finished at every sample. Generation must raise all three to the land
  // width, 256, the value that marks nothing as done.
  derived_data.shades_done_step = derived_data.colors_done_step = derived_data.cliffs_done_step = 1;
  generate_fractal_landscape();
  EXPECT_STREQ(landscape_name, "Fractal MOUNTAIN #42");
  // The test sets no roughness of its own, so the 100 in this text is the setting it starts with.
  EXPECT_STREQ(landscape_description, "Fractal roughness 100, Feature size 4.");
  EXPECT_EQ(derived_data.shades_done_step, 256);
  EXPECT_EQ(derived_data.colors_done_step, 256);
  EXPECT_EQ(derived_data.cliffs_done_step, 256);
}

TEST_F(FractalTest, NonGenerableSizesBecomeTheNextFixedSize) {
  struct Case {
    int32_t points_x, points_y, cells;
  };
  // Two of the points are guards: 302 by 202 is 300 by 200 cells and becomes 256 square. In these
  // cases the result is the largest power of two that fits the wider side, so 700 cells drop to
  // 512 and a 512 by 256 landscape grows to 512 square.
  for (const Case c : {Case{302, 202, 256}, Case{259, 259, 256}, Case{702, 702, 512}, Case{514, 258, 512},
                       Case{1026, 1026, 1024}, Case{2102, 2102, 2048}}) {
    SCOPED_TRACE(testing::Message() << c.points_x << " x " << c.points_y);
    ASSERT_EQ(set_landscape_size(c.points_x, c.points_y), 1);
    generate_fractal_landscape();
    EXPECT_EQ(land_width, c.cells);
    EXPECT_EQ(land_height, c.cells);
    // Only rows whose width changes check the mode: 702 is not 512 + 2, while 514 and 1026 keep
    // their width.
    if (c.points_x != c.cells + 2) {
      EXPECT_EQ(region_mode, 1);  // resized through the keep-size choice
    }
    EXPECT_TRUE(fractal_size_generable());
  }
  set_landscape_size(258, 258);
}

// The generation says it did nothing, and the landscape keeps its name and its fixed size too.
TEST_F(FractalTest, FailedResizeLeavesTheOddLandscapeUntouched) {
  ASSERT_EQ(set_landscape_size(303, 201), 1);
  set_landscape_name("Odd");
  // A resize through the keep-size choice leaves 1 here, so starting from 2 shows whether the
  // failed one changed the mode.
  region_mode = 2;
  const auto before = snapshot();
  host_->fail_at_size = 1;  // every allocation fails: the resize keeps the old grids
  EXPECT_EQ(generate_fractal_landscape(), 0);
  // Allocations must work again before TearDown sets the standard size.
  host_->fail_at_size = 0;
  EXPECT_EQ(land_width, 301);
  EXPECT_EQ(land_height, 199);
  EXPECT_EQ(before, snapshot());
  EXPECT_STREQ(landscape_name, "Odd");
  EXPECT_EQ(region_mode, 2);
  region_mode = 1;
}

TEST_F(FractalTest, WalksStayInsideOddAndNonSquareGrids) {
  // Run under the address sanitizer: no pass may read or write beyond the grid on any size.
  for (auto size : {std::pair{303, 201}, std::pair{201, 303}, std::pair{37, 37}, std::pair{3, 3}}) {
    // The passes are called directly because generation would first resize these grids to a fixed
    // size. Steps of 16 to 64 do not divide 301 or 35 cells, and they exceed the single cell of
    // the 3 by 3 grid.
    ASSERT_EQ(set_landscape_size(size.first, size.second), 1);
    random_seed(5);
    fractal_from_corners(32);
    fractal_diamond_square(32);
    fractal_midpoint_pick(64);
    roughen_midpoint(16);
    roughen_by_slope();
  }
}

TEST_F(FractalTest, FeatureSizeOutOfRangeBehavesLikeItsNearestValue) {
  terrain_settings.island_mode = 0;
  terrain_settings.fractal_seed = 9;
  terrain_settings.feature_size = 1;
  generate_fractal_landscape();
  const auto fs1 = snapshot();
  terrain_settings.feature_size = 8;
  generate_fractal_landscape();
  const auto fs8 = snapshot();
  // The seed stays at 9 throughout, so the feature size is all that could make these landscapes
  // differ from the two references.
  for (int32_t fs : {0, -3}) {
    terrain_settings.feature_size = fs;
    generate_fractal_landscape();
    EXPECT_EQ(snapshot(), fs1) << "feature size " << fs;
  }
  for (int32_t fs : {9, 1000}) {
    terrain_settings.feature_size = fs;
    generate_fractal_landscape();
    EXPECT_EQ(snapshot(), fs8) << "feature size " << fs;
  }
}

TEST_F(FractalTest, RoughenBySlopeKeepsBorderAndRoughness) {
  terrain_settings.fractal_roughness = 250;
  terrain_settings.feature_size = 1;
  const auto before = snapshot();
  roughen_landscape();
  EXPECT_EQ(terrain_settings.fractal_roughness, 250);
  const auto after = snapshot();
  EXPECT_NE(before, after);
  for (int32_t i = 0; i <= 256; ++i) {
    EXPECT_EQ(elevation_row(0)[i], before[i]);
    // The last landscape row starts at 256 * 258 = 66048 in the snapshot. The guards at index 257
    // are not compared.
    EXPECT_EQ(elevation_row(256)[i], before[256 * 258 + i]);
    EXPECT_EQ(elevation_row(i)[0], before[i * 258]);
    EXPECT_EQ(elevation_row(i)[256], before[i * 258 + 256]);
  }
}

TEST_F(FractalTest, RoughenMidpointKeepsLatticeAndIsReproducible) {
  terrain_settings.fractal_roughness = 300;
  terrain_settings.fractal_seed = 17;
  for (int32_t fs : {2, 4, 8}) {
    SCOPED_TRACE(testing::Message() << "feature size " << fs);
    set_landscape_size(258, 258);
    const auto before = snapshot();
    terrain_settings.feature_size = fs;
    roughen_landscape();
    EXPECT_EQ(terrain_settings.fractal_roughness, 300);
    // Samples on a lattice of twice the feature size must survive: for 4 that is every eighth row
    // and column, from 0 to 256.
    const int32_t s = 2 * fs;
    for (int32_t r = 0; r < 258; r += s)
      for (int32_t c = 0; c < 258; c += s) ASSERT_EQ(elevation_row(r)[c], before[r * 258 + c]);
  }
  // Same start, same seed: the same roughened result.
  set_landscape_size(258, 258);
  random_seed(3);
  make_default_landscape();
  terrain_settings.feature_size = 4;
  roughen_landscape();
  const auto a = snapshot();
  // Both the stream and the landscape go back to their starting state, since a difference in
  // either could change the second result.
  random_seed(3);
  make_default_landscape();
  roughen_landscape();
  EXPECT_EQ(a, snapshot());
}

TEST_F(FractalTest, RoughenWithRoughnessZeroChangesNothingOnFlatOrAtFeatureSizeOne) {
  terrain_settings.fractal_roughness = 0;
  terrain_settings.feature_size = 1;
  const auto before = snapshot();
  roughen_landscape();
  EXPECT_EQ(before, snapshot());
  // From feature size 2 on, only flat ground is expected to stay unchanged: a sample set anew from
  // neighbours that are all 0 is 0 as well.
  clear_elevations();
  for (int32_t fs : {2, 4, 8}) {
    terrain_settings.feature_size = fs;
    roughen_landscape();
    EXPECT_TRUE(all_zero()) << "feature size " << fs;
  }
}

TEST_F(FractalTest, RoughenWithFeatureSizeZeroOrHugeDoesNotFail) {
  terrain_settings.fractal_roughness = 100;
  // Used as a step, 0 or -5 would never carry a loop forward, and 1 << 30 doubled exceeds the
  // largest int32_t. The test asks that roughening returns and leaves the roughness setting at
  // 100.
  for (int32_t fs : {0, -5, 1 << 30}) {
    terrain_settings.feature_size = fs;
    roughen_landscape();
    EXPECT_EQ(terrain_settings.fractal_roughness, 100);
  }
}

}  // namespace
