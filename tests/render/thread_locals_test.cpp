// No work of the engine registers a thread-local destructor with the C library: registering one takes memory, and the
// library ends the program when it cannot have it ("failed to register TLS destructor: out of memory"), as it did
// when a worker started, or first used its storage, with memory all but gone.
#include <dlfcn.h>

#include <atomic>
#include <thread>

#include "engine/files/lookup_cache.h"
#include "engine/host/worker_threads.h"
#include "tests/render/terrain_render_fixture.h"

namespace {
std::atomic<int32_t> destructors_registered{0};
}  // namespace

// The compiler registers the destructor of every thread-local object of this program through this function, on the
// object's first use in a thread: counted here, and passed on to the C++ library's own.
extern "C" int __cxa_thread_atexit(void (*destructor)(void*), void* object, void* dso) {
  destructors_registered.fetch_add(1);
  using Register = int (*)(void (*)(void*), void*, void*);
  static const auto next = reinterpret_cast<Register>(dlsym(RTLD_NEXT, "__cxa_thread_atexit"));
  return next(destructor, object, dso);
}

class ThreadLocals : public TerrainRenderTest {
 protected:
  void TearDown() override {
    set_render_worker_count(0);
    TerrainRenderTest::TearDown();
  }
};

// On a thread of its own (as the desktop program's engine thread, or any thread but the first, would be), a lookup in
// a cached scope and a frame of 3-D trees over waves on four workers: shading, colouring, the walk and its tapes, the
// quads' corner records and shared edges, the shadow rows, the scan converter and the trees all run on it and on
// the workers, and none registers a destructor.
TEST_F(ThreadLocals, EngineWorkRegistersNoThreadLocalDestructor) {
  set_render_worker_count(4);
  image(160, 120);
  startup_scene();
  for (int32_t r = 40; r < 54; r += 2)
    for (int32_t c = 60; c < 74; c += 2) cover_row(r)[c].object = static_cast<uint8_t>(35 + 26);
  tree_settings.trees_enabled = 1;
  tree_settings.trees_3d = 1;
  tree_settings.tree_detail = 1;
  wave_settings.waves_enabled = 1;
  set_detail_level(1, 4);
  camera_state.camera_x = 67 * 30.0f;
  camera_state.camera_y = 36 * 30.0f;
  camera_state.camera_z = static_cast<float>(elevation_row(36)[67]) + 25.0f;
  camera_state.camera_pitch = -6.0f;
  derived_data.colors_done_step = derived_data.cliffs_done_step = derived_data.shades_done_step = land_width;
  destructors_registered = 0;
  std::thread([] {
    {
      const LookupCacheScope scope(nullptr);
      EXPECT_TRUE(lookup_path_exists("."));
    }
    prepare();
    clear_frame_buffers();
    EXPECT_EQ(render_frame(0, 1), 1);
  }).join();
  EXPECT_EQ(destructors_registered.load(), 0);
  EXPECT_GT(polygon_count, 0);
}
