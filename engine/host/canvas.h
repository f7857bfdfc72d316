// A canvas: the pixels of one native window as the engine draws them, owned by the host.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/memory_give_back.h"

// Storage for canvas pixels: blocks come zero-filled from calloc, and an element made without a value keeps that
// zero, so a new raster costs no writing and a large one takes memory only where it is drawn.
template <typename T>
struct ZeroFilledAllocator {
  using value_type = T;
  ZeroFilledAllocator() = default;
  template <typename U>
  ZeroFilledAllocator(const ZeroFilledAllocator<U>&) {}
  T* allocate(size_t n) {
    // A block refused is asked for again once what is kept for speed was given back.
    for (bool retry = false;; retry = true) {
      if (void* p = std::calloc(n ? n : 1, sizeof(T))) return static_cast<T*>(p);
      if (retry || !give_back_kept_memory()) throw std::bad_alloc();
    }
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;  // default-initialised: the zero calloc gave stays
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroFilledAllocator<U>&) const {
    return true;
  }
};

// An 8-bit canvas holds UI palette indexes (panels, map, preview); a 24-bit canvas holds 0x00RRGGBB words
// (the render window). Row 0 is the top row. The host shows the pixels; the engine only draws them.
struct Canvas {
  std::string name;               // window name, for the developer and the desktop host
  int32_t width = 0, height = 0;  // client size in pixels
  int32_t depth = 8;              // 8 or 24
  std::vector<uint8_t, ZeroFilledAllocator<uint8_t>> pixels;  // depth 8: width * height palette indexes
  std::vector<uint32_t, ZeroFilledAllocator<uint32_t>> rgb;    // depth 24: width * height 0x00RRGGBB words
  std::string title;
  int32_t needs_repaint = 0;      // set by every drawing; the host clears it after showing the canvas
  int32_t open = 1;               // 0 once the user closed the window: modal loops running in it end
  int32_t visible = 0;
  int32_t minimized = 0;

  // Resizes the raster (contents cleared to 0). Memory that runs out for the new raster (std::bad_alloc) leaves the
  // canvas empty, of no size: its size never promises pixels it has not got.
  void resize(int32_t w, int32_t h) {
    const int32_t new_width = w > 0 ? w : 0, new_height = h > 0 ? h : 0;
    const size_t n = static_cast<size_t>(new_width) * static_cast<size_t>(new_height);
    // Fresh blocks, zero-filled as they come (the old ones are given back first: clearing a vector keeps its block).
    width = height = 0;
    decltype(rgb)().swap(rgb);
    decltype(pixels)().swap(pixels);
    if (depth == 24) {
      rgb.resize(n);
    } else {
      pixels.resize(n);
    }
    width = new_width;
    height = new_height;
  }
};
