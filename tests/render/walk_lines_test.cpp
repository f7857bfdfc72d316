// Walk lines over worker threads: every line set up once from the walk's starting state, progress reported in
// line order on the calling thread, a stop or a failing line ending the walk instead of leaving it waiting, and the
// frame of a walk that ran short of memory the frame one thread draws.
#include "engine/render/walk_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/random.h"
#include "engine/host/interrupt_signals.h"
#include "engine/host/worker_threads.h"
#include "engine/raster/dither.h"
#include "engine/raster/haze.h"
#include "engine/raster/polygon.h"
#include "engine/raster/polygon_tape.h"
#include "engine/raster/scan_convert.h"
#include "tests/raster/raster_fixture.h"
#include "tests/support/failing_new.h"

namespace {

// What one walk did, as its callbacks saw it.
struct WalkLog {
  explicit WalkLog(int32_t n) : drawn(static_cast<size_t>(n)) {}
  std::vector<std::atomic<int32_t>> drawn;  // times each line was set up
  std::atomic<int32_t> wrong_start{0};       // lines that did not start from the walk's random state
  std::vector<int32_t> reported;              // before(k) calls, in order
  bool reported_elsewhere = false;            // a before(k) ran off the calling thread
};

constexpr uint32_t kStartState = 1234;

// How a failing line fails.
enum class Failure { kMemory, kOther };

// Runs a walk of n lines: line k leaves random8_state at 1000 + k (and the other streams and the haze term set
// too); before(k) answers stop_at == k with -1, and line fail_at throws (std::bad_alloc, as memory running out does,
// or another exception) its first fail_times set-ups (every one when fail_times is negative).
LinesWalked run_walk(WalkLog& log, int32_t n, int32_t threads, int32_t bands, int32_t stop_at = -1,
                 int32_t fail_at = -1, int32_t prologue_result = 1, int32_t fail_times = -1,
                 Failure failure = Failure::kMemory) {
  const std::thread::id caller = std::this_thread::get_id();
  random8_state = kStartState;
  random32_state = kStartState;
  haze_factor = point_distance = -1.0f;
  return walk_lines_on_workers(
      n, threads, bands, [&] { return prologue_result; },
      [&](int32_t k, const std::atomic<bool>&) {
        if (random8_state != kStartState) log.wrong_start += 1;
        const int32_t times = log.drawn[static_cast<size_t>(k)] += 1;
        if (k == fail_at && (fail_times < 0 || times <= fail_times)) {
          if (failure == Failure::kMemory) throw std::bad_alloc();
          throw std::runtime_error("line failed");
        }
        random8_state = 1000 + static_cast<uint32_t>(k);
        random32_state = 2000 + static_cast<uint32_t>(k);
        haze_factor = static_cast<float>(k);
        point_distance = static_cast<float>(k);
      },
      [&](int32_t k) {
        if (std::this_thread::get_id() != caller) log.reported_elsewhere = true;
        log.reported.push_back(k);
        return k == stop_at ? -1 : 1;
      });
}

}  // namespace

TEST(WalkLinesOnWorkers, EveryLineIsSetUpOnceAndReportedInOrderOnTheCallingThread) {
  constexpr int32_t kLines = 37;
  for (int32_t threads : {1, 2, 8}) {
    for (int32_t bands : {1, 3, 8}) {
      WalkLog log(kLines);
      EXPECT_EQ(run_walk(log, kLines, threads, bands), LinesWalked::kDone) << threads << " threads, " << bands << " bands";
      std::vector<int32_t> in_order;
      for (int32_t k = 0; k < kLines; ++k) {
        EXPECT_EQ(log.drawn[static_cast<size_t>(k)].load(), 1) << "line " << k;
        in_order.push_back(k);
      }
      EXPECT_EQ(log.reported, in_order) << threads << " threads, " << bands << " bands";
      EXPECT_FALSE(log.reported_elsewhere);
      EXPECT_EQ(log.wrong_start.load(), 0);
      // The calling thread goes on from where the last line left the random stream.
      EXPECT_EQ(random8_state, 1000u + kLines - 1);
      EXPECT_EQ(random32_state, 2000u + kLines - 1);
    }
  }
}

TEST(WalkLinesOnWorkers, AStopOrAFailingLineEndsTheWalk) {
  constexpr int32_t kLines = 40;
  for (int32_t threads : {1, 2, 8}) {
    // Stopped at line 5's progress report: nothing after it is reported.
    WalkLog stopped(kLines);
    EXPECT_EQ(run_walk(stopped, kLines, threads, 4, 5), LinesWalked::kStopped) << threads;
    EXPECT_EQ(stopped.reported, (std::vector<int32_t>{0, 1, 2, 3, 4, 5})) << threads;

    // Line 10 fails: the walk ends without drawing anything after it, and its exception comes out on the
    // calling thread (a frame memory ran out for fails; it is not taken for a stop). Short of memory, the line was
    // set up again by the calling thread alone, once more if the pool's threads or blocks could be given back, and
    // then drawn straight into the frame; any other exception ends the walk at once.
    WalkLog failed(kLines);
    EXPECT_THROW(run_walk(failed, kLines, threads, 4, -1, 10), std::bad_alloc) << threads;
    EXPECT_GE(failed.drawn[10].load(), 3);
    EXPECT_LE(failed.drawn[10].load(), 4);
    for (int32_t k : failed.reported) EXPECT_LE(k, 10) << threads;  // its progress is told before it is drawn straight
    WalkLog broken(kLines);
    EXPECT_THROW(run_walk(broken, kLines, threads, 4, -1, 10, 1, -1, Failure::kOther), std::runtime_error) << threads;
    EXPECT_EQ(broken.drawn[10].load(), 1);
    for (int32_t k : broken.reported) EXPECT_LT(k, 10) << threads;

    // A stopped background sets up no line at all.
    WalkLog no_background(kLines);
    EXPECT_EQ(run_walk(no_background, kLines, threads, 4, -1, -1, -1), LinesWalked::kStopped) << threads;
    for (int32_t k = 0; k < kLines; ++k) EXPECT_EQ(no_background.drawn[static_cast<size_t>(k)].load(), 0);
    EXPECT_TRUE(no_background.reported.empty());
  }
}

// Memory that runs out while a line is set up ends nothing while it can still be had: the line is set up again,
// the walk goes on (alone, as one thread walks), and it draws and reports every line in order, leaving the streams
// as a walk that never ran short does.
TEST(WalkLinesOnWorkers, ALineShortOfMemoryIsSetUpAgainAndTheWalkGoesOn) {
  constexpr int32_t kLines = 40;
  for (int32_t threads : {1, 2, 8}) {
    for (int32_t fail_at : {0, 10, kLines - 1}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, line " + std::to_string(fail_at) + " short of memory");
      WalkLog log(kLines);
      EXPECT_EQ(run_walk(log, kLines, threads, 4, -1, fail_at, 1, 1), LinesWalked::kDone);
      std::vector<int32_t> in_order;
      for (int32_t k = 0; k < kLines; ++k) in_order.push_back(k);
      EXPECT_EQ(log.reported, in_order);
      EXPECT_GE(log.drawn[static_cast<size_t>(fail_at)].load(), 2);
      EXPECT_EQ(log.wrong_start.load(), 0);
      EXPECT_EQ(random8_state, 1000u + kLines - 1);
      EXPECT_EQ(random32_state, 2000u + kLines - 1);
    }
  }
}

// A line whose tape no memory given back lets through, taking tape blocks before it fails each time: the walk tries it
// alone, once more after the pool's blocks and threads are given back, and then draws it straight into the frame, as
// one thread draws it, needing no tape; the walk goes on. When even that fails, the walk fails, however many blocks
// its tries handed to the pool. Once a signal to stop has come, the walk stops at the line's first failure alone,
// as at the user's stop.
TEST(WalkLinesOnWorkers, ALineWhoseTapeNeverFitsIsDrawnStraightOrFailsOrStopsAtASignal) {
  constexpr int32_t kLines = 20, kFailing = 7;
  // Tries beyond these mean the walk would go on for ever; the line then fails otherwise, and the test says so.
  constexpr int32_t kForEver = 50;
  struct Case {
    const char* name;
    bool fits_straight;  // drawn straight into the frame, the line fits
    int signal;          // the interrupting signal received before the walk, or 0
    const char* outcome;
    LinesWalked result;  // when no exception
  };
  const Case cases[] = {
      {"it fits when drawn straight", true, 0, "no exception", LinesWalked::kDone},
      {"it never fits", false, 0, "std::bad_alloc", LinesWalked::kDone},
      {"after SIGTERM", true, SIGTERM, "no exception", LinesWalked::kStopped},
  };
  for (const Case& c : cases) {
    for (int32_t threads : {1, 2, 8}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
      std::atomic<int32_t> tries{0}, straight{0};
      std::vector<int32_t> reported;
      reported.reserve(kLines);
      interrupt_received = c.signal;
      random8_state = kStartState;
      LinesWalked result = LinesWalked::kLeftToOneThread;
      std::string outcome = "no exception";
      try {
        result = walk_lines_on_workers(
            kLines, threads, 4, [] { return 1; },
            [&](int32_t k, const std::atomic<bool>&) {
              if (k == kFailing && random8_state == kStartState) {
                if (++tries > kForEver) throw std::runtime_error("tried for ever");
                if (banded_tape == nullptr) {
                  ++straight;
                  if (!c.fits_straight) throw std::bad_alloc();
                } else {
                  // Blocks on the line's tape, as a line of many polygons takes before memory runs out.
                  for (int32_t i = 0; i < 64; ++i) banded_tape->band[0].extend(PolygonTape::kBlockBytes);
                  throw std::bad_alloc();
                }
              }
              random8_state = 1000 + static_cast<uint32_t>(k);
            },
            [&](int32_t k) {
              reported.push_back(k);
              return 1;
            });
      } catch (const std::bad_alloc&) {
        outcome = "std::bad_alloc";
      } catch (const std::exception& e) {
        outcome = e.what();
      }
      interrupt_received = 0;
      EXPECT_EQ(outcome, c.outcome);
      if (outcome == "no exception") {
        EXPECT_EQ(result, c.result);
      }
      if (c.signal != 0) {
        EXPECT_LE(tries.load(), 2);
        EXPECT_EQ(straight.load(), 0);
        continue;
      }
      EXPECT_GE(tries.load(), 3);
      EXPECT_LE(tries.load(), 4);
      EXPECT_EQ(straight.load(), 1);
      if (!c.fits_straight) continue;
      std::vector<int32_t> in_order;
      for (int32_t k = 0; k < kLines; ++k) in_order.push_back(k);
      EXPECT_EQ(reported, in_order);
      EXPECT_EQ(random8_state, 1000u + kLines - 1);
    }
  }
  tape_pool_release();
}

// Memory that runs out before the walk draws a line (its own records, the bands' tables, the background's recording):
// nothing has reached the frame, the streams are as they were, and the walk is left to one thread. Any single
// allocation of the walk that fails either does that or leaves the walk as one that never ran short: every line
// reported in order, each set up from the state the background left, the streams as one thread leaves them.
TEST(WalkLinesOnWorkers, MemoryThatRunsOutBeforeALineIsDrawnLeavesTheWalkToOneThread) {
  constexpr int32_t kLines = 20;
  constexpr uint32_t kBackgroundLeaves = 77;
  std::vector<int32_t> in_order;
  for (int32_t k = 0; k < kLines; ++k) in_order.push_back(k);
  struct Outcome {
    std::optional<LinesWalked> result;  // none when the walk threw
    int32_t prologue_calls = 0;
    std::vector<int32_t> reported;
    int32_t wrong_start = 0;
    uint32_t random8_after = 0;
  };
  // A walk whose background records 16 blocks, and whose lines each set their own stream; fail runs first.
  auto walk = [&](int32_t threads, const std::function<void()>& fail) {
    Outcome o;
    o.reported.reserve(kLines);  // the test's own record takes no memory during the walk
    std::atomic<int32_t> wrong_start{0};
    random8_state = kStartState;
    fail();
    try {
      o.result = walk_lines_on_workers(
          kLines, threads, 4,
          [&] {
            ++o.prologue_calls;
            random8_state = kBackgroundLeaves;
            for (int32_t i = 0; i < 16; ++i) banded_tape->band[0].extend(PolygonTape::kBlockBytes);
            return 1;
          },
          [&](int32_t k, const std::atomic<bool>&) {
            // A line near the end may be set up once more from other values, to tell what it leaves alone.
            if (random8_state != kBackgroundLeaves && random8_state != ~kBackgroundLeaves) wrong_start += 1;
            random8_state = 1000 + static_cast<uint32_t>(k);
          },
          [&](int32_t k) {
            o.reported.push_back(k);
            return 1;
          });
    } catch (const std::bad_alloc&) {
      o.result.reset();
    }
    failing_new::fail_after(-1);
    o.wrong_start = wrong_start.load();
    o.random8_after = random8_state;
    return o;
  };
  for (int32_t threads : {2, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    int32_t left_to_one_thread = 0, walked = 0;
    for (long granted = 0; granted < 200; ++granted) {
      SCOPED_TRACE("allocation " + std::to_string(granted) + " fails");
      tape_pool_release();
      const Outcome o = walk(threads, [&] { failing_new::fail_after(granted); });
      if (o.result == LinesWalked::kLeftToOneThread) {
        ++left_to_one_thread;
        EXPECT_TRUE(o.reported.empty());
        EXPECT_EQ(o.random8_after, kStartState);
        EXPECT_LE(o.prologue_calls, 1);
        continue;
      }
      ASSERT_EQ(o.result, LinesWalked::kDone);
      ++walked;
      EXPECT_EQ(o.reported, in_order);
      EXPECT_EQ(o.wrong_start, 0);
      EXPECT_EQ(o.random8_after, 1000u + kLines - 1);
    }
    EXPECT_GT(left_to_one_thread, 0);
    EXPECT_GT(walked, 0);
  }
}

// Lines near the end that leave a stream alone, or set it to the very value the walk started from: the calling
// thread still goes on as one thread drawing every line in order would, whatever the number of workers.
TEST(WalkLinesOnWorkers, TheStreamsGoOnAsOneThreadLeavesThem) {
  constexpr int32_t kLines = 12;
  constexpr uint32_t kStart8 = 77, kStart32 = 88;
  struct Case {
    const char* name;
    int32_t last_setter;  // the last line that sets the streams (-1: none)
    bool sets_to_start;   // it sets them to their starting values
  };
  const Case cases[] = {
      {"the last line sets them", kLines - 1, false},
      {"the lines after line 4 leave them alone", 4, false},
      {"line 8 sets them to their starting values", 8, true},
      {"no line sets them", -1, false},
  };
  for (const Case& c : cases) {
    // Lines up to last_setter set random8 to 500 + k, random32 to 600 + k (or both to the start values on the
    // last setter), and draw a number from each so that every line looks busy; later lines touch nothing.
    auto draw = [&](int32_t k, const std::atomic<bool>&) {
      if (k > c.last_setter) return;
      if (k == c.last_setter && c.sets_to_start) {
        random8_state = kStart8;
        random32_state = kStart32;
        return;
      }
      random8_state = 500 + static_cast<uint32_t>(k);
      random32_state = 600 + static_cast<uint32_t>(k);
    };
    uint32_t want8 = 0, want32 = 0;
    for (int32_t threads : {1, 2, 8}) {
      random8_state = kStart8;
      random32_state = kStart32;
      EXPECT_EQ(walk_lines_on_workers(
                    kLines, threads, 4, [] { return 1; }, draw, [](int32_t) { return 1; }),
                LinesWalked::kDone);
      if (threads == 1) {
        want8 = random8_state;
        want32 = random32_state;
        const uint32_t set8 = c.last_setter < 0 ? kStart8 : c.sets_to_start ? kStart8 : 500u + c.last_setter;
        EXPECT_EQ(want8, set8) << c.name;
      }
      EXPECT_EQ(random8_state, want8) << c.name << ", " << threads << " threads";
      EXPECT_EQ(random32_state, want32) << c.name << ", " << threads << " threads";
    }
  }
}

// A walk hands every block its tapes took back to the pool, the background's among them, whether its lines were drawn
// or its background was stopped: a block that a tape keeps holds its whole slab, which the pool then cannot give back
// when memory runs short (the picture's writer then failed after a frame, where a walk that ran short went through).
TEST(WalkLinesOnWorkers, EveryTapeBlockIsBackInThePoolOnceTheWalkEnds) {
  constexpr int32_t kLines = 12, kBands = 4;
  for (int32_t prologue_result : {1, -1}) {
    for (int32_t threads : {1, 4}) {
      SCOPED_TRACE("background result " + std::to_string(prologue_result) + ", " + std::to_string(threads) +
                   " threads");
      tape_pool_release();
      ASSERT_EQ(tape_blocks_held_in_pool(), 0u) << "a tape outside the walk holds blocks";
      const LinesWalked result = walk_lines_on_workers(
          kLines, threads, kBands,
          [&] {
            for (PolygonTape& band : banded_tape->band) {
              for (int32_t i = 0; i < 3; ++i) band.extend(PolygonTape::kBlockBytes);
            }
            return prologue_result;
          },
          [&](int32_t k, const std::atomic<bool>&) {
            if (banded_tape != nullptr) banded_tape->band[static_cast<size_t>(k % kBands)].extend(100);
          },
          [](int32_t) { return 1; });
      EXPECT_EQ(result, prologue_result == 1 ? LinesWalked::kDone : LinesWalked::kStopped);
      tape_pool_release();
      EXPECT_EQ(tape_blocks_held_in_pool(), 0u) << "blocks of a slab that a tape still holds are left in the pool";
    }
  }
}

namespace {

// Walks whose lines the real rasteriser draws into a small frame: the background an opaque shaded quad, and each line
// a quad over the whole image with a see-through texture (texel alpha 30 to 205), as the leaves of a textured tree
// are drawn, so that every line blends with what the lines before it left.
class WalkLinesPictureTest : public RasterTest {
 protected:
  static constexpr int32_t kTexture = 8;

  void SetUp() override {
    RasterTest::SetUp();
    ASSERT_EQ(allocate_frame_buffers(), 1);
    for (uint32_t i = 0; i < texels_.size(); ++i) {
      const uint32_t alpha = 30 + 25 * (i % 8), red = 20 + 7 * i, green = 250 - 3 * i, blue = 90 + 2 * (i % 13);
      texels_[i] = alpha << 24 | red << 16 | green << 8 | blue;
    }
    texture_ = {texels_.data(), kTexture, kTexture, 0, 0, 0};
  }
  void TearDown() override {
    raster_set_band(0, 1, 0, 0);
    tape_pool_release();
    RasterTest::TearDown();
  }

  static PolygonVertex corner(float x, float y, uint16_t r, uint16_t alpha, uint16_t light, float tu, float tv) {
    PolygonVertex v{};
    v.x = x;
    v.y = y;
    v.z = 1.0f;
    v.r = r;
    v.g = static_cast<uint16_t>(0x8000 - r / 2);
    v.b = 0x4000;
    v.alpha = alpha;
    v.slot = 5;
    v.light = light;
    v.tu = tu;
    v.tv = tv;
    return v;
  }
  // A quad over every projection row of the image and past its sides.
  static PolygonRecord whole_image(uint16_t r0, uint16_t r1, uint16_t alpha, uint16_t light, float shift) {
    PolygonRecord p{};
    const float top = -3.0f, bottom = static_cast<float>(proj_height) + 3.0f, right = image_width + 3.0f;
    p.vertices[0] = corner(-3.0f, top, r0, alpha, light, shift, 0.0f);
    p.vertices[1] = corner(right, top + 5.0f, r1, alpha, light, shift + 7.9f, 0.5f);
    p.vertices[2] = corner(right, bottom, r1, alpha, light, shift + 7.5f, 7.9f);
    p.vertices[3] = corner(-3.0f, bottom - 4.0f, r0, alpha, light, shift, 7.4f);
    p.vertices[4] = p.vertices[0];
    p.count = 5;
    return p;
  }
  static void draw_background() {
    PolygonRecord p = whole_image(0x1000, 0xF000, 255, 0, 0.0f);
    rasterize_polygon(&p);
  }
  // Line k sets every stream it hands on (none is left as the walk started it) and draws its see-through quad.
  void draw_line(int32_t k) {
    random8_state = 1000 + static_cast<uint32_t>(k);
    random32_state = 2000 + static_cast<uint32_t>(k);
    haze_factor = 0.0f;
    point_distance = 100.0f + static_cast<float>(k);
    PolygonRecord p = whole_image(0, 0, 0, static_cast<uint16_t>((90 + 9 * k) << 8), 0.37f * static_cast<float>(k));
    p.tx_map = &texture_;
    rasterize_polygon(&p);
  }
  // What the walk starts from: the streams, the dither noise and a cleared frame.
  static void start_picture() {
    clear_frame_buffers();
    random8_state = kStartState;
    random32_state = kStartState;
    haze_factor = point_distance = 1.0f;
    dither_seed = 77;
    polygon_count = 0;
  }
  struct Picture {
    std::vector<uint32_t> pixels24;
    std::vector<uint8_t> pixels8;
    int32_t polygons = 0;
    uint32_t dither = 0;
  };
  static Picture picture() {
    Picture p;
    for (int32_t y = 0; y < image_height; ++y) {
      p.pixels24.insert(p.pixels24.end(), vidmem24_row(y), vidmem24_row(y) + image_width);
      p.pixels8.insert(p.pixels8.end(), vidmem8_row(y), vidmem8_row(y) + image_width);
    }
    p.polygons = polygon_count;
    p.dither = dither_seed;
    return p;
  }

  std::array<uint32_t, kTexture * kTexture> texels_{};
  TextureRef texture_{};
};

}  // namespace

// Short of memory, the calling thread walks on alone from the line every band has drawn; bands that had drawn further
// keep their place. A line whose tape then does not fit is drawn straight into the frame: into the rows of the bands
// still before it only, so that no band blends a line twice or goes back to lines it has drawn. The walk is forced
// there: band 0 waits at its share of line 2 until the helper, drawing band 1 meanwhile, runs short of memory setting
// up its second line after that (band 1 is then through every line before it, line 3 among them), and line 3's tape
// fits when first set up and never again. The picture is the one a thread drawing every line in order draws.
TEST_F(WalkLinesPictureTest, ALineDrawnStraightIsDrawnOnceInEachBandsRows) {
  constexpr int32_t kLines = 16, kWaitAt = 2, kShortLine = kWaitAt + 1, kAttempts = 20;
  std::vector<int32_t> in_order;
  for (int32_t k = 0; k < kLines; ++k) in_order.push_back(k);
  for (int32_t dither : {0, 40}) {
    SCOPED_TRACE("dither " + std::to_string(dither));
    render_settings.dither_amount = dither;
    if (dither != 0) ensure_dither_tables();
    start_picture();
    draw_background();
    for (int32_t k = 0; k < kLines; ++k) draw_line(k);
    const Picture one = picture();

    // What forces the path; guarded by m.
    struct Forcing {
      std::mutex m;
      std::condition_variable changed;
      bool band_0_waits = false, ran_short = false;
      int32_t helper_set_ups = 0, lines_set_up = 0;
      std::vector<int32_t> set_ups = std::vector<int32_t>(kLines, 0), straight = std::vector<int32_t>(kLines, 0);
    };
    bool forced = false;
    // The helper may have nothing left to set up by the time band 0 waits (on a busy machine): the walk is then
    // one that never ran short, and it is walked again.
    for (int32_t attempt = 0; attempt < kAttempts && !forced; ++attempt) {
      Forcing f;
      std::vector<int32_t> reported;
      reported.reserve(kLines);
      bool waited_too_long = false;
      const std::thread::id caller = std::this_thread::get_id();
      start_picture();
      // The walk's helper is started anew: a pooled thread still on its way from an earlier group (the frame's
      // clearing) would let the walk go on without one.
      end_worker_threads();
      const LinesWalked result = walk_lines_on_workers(
          kLines, 2, 2,
          [&] {
            draw_background();
            return 1;
          },
          [&](int32_t k, const std::atomic<bool>&) {
            {
              std::lock_guard<std::mutex> lock(f.m);
              if (banded_tape == nullptr) {
                ++f.straight[static_cast<size_t>(k)];
              } else {
                const bool first = ++f.set_ups[static_cast<size_t>(k)] == 1;
                if (k == kShortLine && !first) throw std::bad_alloc();
                if (std::this_thread::get_id() != caller && f.band_0_waits && !f.ran_short && ++f.helper_set_ups == 2) {
                  f.ran_short = true;
                  f.changed.notify_all();
                  throw std::bad_alloc();
                }
                if (first) ++f.lines_set_up;
                f.changed.notify_all();
              }
            }
            draw_line(k);
          },
          [&](int32_t k) {
            reported.push_back(k);
            if (k != kWaitAt) return 1;
            std::unique_lock<std::mutex> lock(f.m);
            f.band_0_waits = true;
            waited_too_long = !f.changed.wait_for(lock, std::chrono::seconds(60),
                                                  [&] { return f.ran_short || f.lines_set_up == kLines; });
            f.band_0_waits = false;
            return 1;
          });
      ASSERT_FALSE(waited_too_long) << "no helper came to set lines up";
      ASSERT_EQ(result, LinesWalked::kDone);
      forced = f.ran_short && f.straight[kShortLine] > 0;
      const Picture many = picture();
      EXPECT_TRUE(many.pixels24 == one.pixels24) << "attempt " << attempt << (forced ? ", forced" : "");
      EXPECT_TRUE(many.pixels8 == one.pixels8) << "attempt " << attempt << (forced ? ", forced" : "");
      EXPECT_EQ(many.polygons, one.polygons);
      EXPECT_EQ(many.dither, one.dither);
      EXPECT_EQ(reported, in_order);
      EXPECT_EQ(random8_state, 1000u + kLines - 1);
    }
    EXPECT_TRUE(forced) << "the walk never ran short with band 1 ahead in " << kAttempts << " attempts";
  }
}
