// The tapes' blocks and their shared pool, on slabs of pages mapped from the system.
#include "engine/raster/tape_blocks.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "engine/host/memory_give_back.h"
#include "engine/host/memory_pages.h"

// A slab of blocks mapped at once. Blocks are carved from slabs rather than taken one by one from the heap: a frame of
// dense 3-D trees takes tens of megabytes of them at its peak, and heap memory, once another allocation sits above
// it, keeps its address space for good, under a limit room that every later command lacked. A slab whose blocks are
// all back goes back to the system whole.
struct TapeSlab {
  unsigned char* base = nullptr;
  size_t in_use = 0;     // blocks held by tapes
  bool leaving = false;  // being given back
};

namespace {

constexpr size_t kSlabBlocks = 64;
constexpr size_t kSlabBytes = kSlabBlocks * kTapeBlockBytes;

struct FreeBlock {
  unsigned char* data;
  TapeSlab* slab;
};

struct BlockStore {
  std::mutex m;
  std::vector<FreeBlock> pool;    // the free blocks, newest last; room for every block mapped, so handing back
                                  // never allocates
  std::vector<TapeSlab*> slabs;   // every slab mapped
  size_t empty_slabs = 0;         // slabs none of whose blocks a tape holds
};

size_t give_back_empty_slabs(BlockStore& store, size_t keep_bytes);
size_t give_back_all();

BlockStore& store() {
  // Never destroyed: tapes that outlive the statics hand their blocks back here as the program ends.
  static BlockStore* s = new BlockStore;
  // The pool's blocks are kept only for speed: memory that runs out takes them first.
  static const bool given_back_when_short = (keep_for_speed(give_back_all), true);
  static_cast<void>(given_back_when_short);
  return *s;
}

size_t give_back_all() {
  BlockStore& s = store();
  std::lock_guard<std::mutex> lock(s.m);
  return give_back_empty_slabs(s, 0);
}

// Gives back empty slabs until the pool holds at most keep_bytes or none is left; the bytes given back. Called under
// the store's lock.
size_t give_back_empty_slabs(BlockStore& s, size_t keep_bytes) {
  if (s.empty_slabs == 0 || s.pool.size() * kTapeBlockBytes <= keep_bytes) return 0;
  size_t leaving = 0;
  size_t pool_blocks = s.pool.size();
  for (TapeSlab* slab : s.slabs) {
    if (pool_blocks * kTapeBlockBytes <= keep_bytes) break;
    if (slab->in_use != 0) continue;
    slab->leaving = true;
    pool_blocks -= kSlabBlocks;
    ++leaving;
  }
  std::erase_if(s.pool, [](const FreeBlock& b) { return b.slab->leaving; });
  std::erase_if(s.slabs, [](TapeSlab* slab) {
    if (!slab->leaving) return false;
    unmap_pages(slab->base, kSlabBytes);
    delete slab;
    return true;
  });
  s.empty_slabs -= leaving;
  return leaving * kSlabBytes;
}

// Grows v's room to hold at least n outside the lock: nothing allocates under it, since an allocation the system
// refuses gives back what is kept for speed, the pool among it, which takes the lock. Called without the lock.
template <typename T>
void make_room(BlockStore& s, std::vector<T>& v, size_t n) {
  for (;;) {
    size_t capacity = 0;
    {
      std::lock_guard<std::mutex> lock(s.m);
      if (v.capacity() >= n) return;
      capacity = std::max(n, v.capacity() * 2);
    }
    std::vector<T> bigger;
    bigger.reserve(capacity);
    std::lock_guard<std::mutex> lock(s.m);
    if (v.capacity() >= n) return;
    if (v.size() > capacity) continue;  // grew meanwhile beyond the room made: again
    bigger.insert(bigger.end(), v.begin(), v.end());
    v.swap(bigger);
  }
}

// Maps a slab and puts its blocks in the pool; false when the system refuses it. Throws std::bad_alloc when the
// records cannot be had.
bool map_slab(BlockStore& s) {
  auto* base = static_cast<unsigned char*>(map_fresh_pages(kSlabBytes));
  if (base == nullptr) return false;
  TapeSlab* slab = nullptr;
  try {
    slab = new TapeSlab{base, 0, false};
    for (;;) {
      size_t slabs = 0;
      {
        std::lock_guard<std::mutex> lock(s.m);
        slabs = s.slabs.size() + 1;
        if (s.slabs.capacity() >= slabs && s.pool.capacity() >= slabs * kSlabBlocks) {
          s.slabs.push_back(slab);
          ++s.empty_slabs;
          // Handed out from the slab's start first: the pool is taken from its end.
          for (size_t i = kSlabBlocks; i-- > 0;) s.pool.push_back({base + i * kTapeBlockBytes, slab});
          return true;
        }
      }
      make_room(s, s.slabs, slabs);
      make_room(s, s.pool, slabs * kSlabBlocks);
    }
  } catch (...) {
    delete slab;
    unmap_pages(base, kSlabBytes);
    throw;
  }
}

}  // namespace

TapeBlock take_tape_block() {
  BlockStore& s = store();
  for (int attempt = 0;; ++attempt) {
    {
      std::lock_guard<std::mutex> lock(s.m);
      if (!s.pool.empty()) {
        const FreeBlock b = s.pool.back();
        s.pool.pop_back();
        if (b.slab->in_use++ == 0) --s.empty_slabs;
        return TapeBlock(b.data, b.slab);
      }
    }
    if (map_slab(s)) continue;
    // Refused: once what is kept for speed was given back, the slab is asked for again.
    if (attempt > 0 || !give_back_kept_memory()) throw std::bad_alloc();
  }
}

TapeBlockHandBack::TapeBlockHandBack() : lock_(store().m) {}

TapeBlockHandBack::~TapeBlockHandBack() { give_back_empty_slabs(store(), kTapePoolBytes); }

void TapeBlockHandBack::operator()(TapeBlock& b) {
  if (b.data_ == nullptr) return;
  BlockStore& s = store();
  s.pool.push_back({b.data_, b.slab_});
  if (--b.slab_->in_use == 0) ++s.empty_slabs;
  b.data_ = nullptr;
  b.slab_ = nullptr;
}

void TapeBlock::reset() {
  if (data_ == nullptr) return;
  TapeBlockHandBack hand_back;
  hand_back(*this);
}

size_t tape_blocks_held_in_pool() {
  BlockStore& s = store();
  std::lock_guard<std::mutex> lock(s.m);
  return s.pool.size() * kTapeBlockBytes;
}

size_t tape_pool_release() { return give_back_all(); }
