// The blocks tapes record into: carved from slabs mapped straight from the system and kept in a shared pool.
#pragma once

#include <cstddef>
#include <mutex>
#include <utility>

struct TapeSlab;

// Bytes of one tape block.
constexpr size_t kTapeBlockBytes = size_t{4} << 10;

// One block of kTapeBlockBytes, owned by one tape at a time: dropping it hands it back to the shared pool.
class TapeBlock {
 public:
  TapeBlock() = default;
  TapeBlock(unsigned char* data, TapeSlab* slab) : data_(data), slab_(slab) {}
  TapeBlock(TapeBlock&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), slab_(std::exchange(other.slab_, nullptr)) {}
  TapeBlock& operator=(TapeBlock&& other) noexcept {
    if (this != &other) {
      reset();
      data_ = std::exchange(other.data_, nullptr);
      slab_ = std::exchange(other.slab_, nullptr);
    }
    return *this;
  }
  TapeBlock(const TapeBlock&) = delete;
  TapeBlock& operator=(const TapeBlock&) = delete;
  ~TapeBlock() { reset(); }

  unsigned char* get() const { return data_; }
  // Hands the block back to the pool; the handle is empty afterwards.
  void reset();

 private:
  friend class TapeBlockHandBack;
  unsigned char* data_ = nullptr;
  TapeSlab* slab_ = nullptr;
};

// A block from the pool, newest first, or from a slab mapped anew. When the system refuses the slab, what the program
// keeps for speed is given back and the slab asked for once more; throws std::bad_alloc when it is refused again.
TapeBlock take_tape_block();
// Hands blocks back to the pool under one lock, held as long as it lives: a tape's many blocks go back at once. The
// pool gives back to the system what it holds beyond its share as the lock ends.
class TapeBlockHandBack {
 public:
  TapeBlockHandBack();
  ~TapeBlockHandBack();
  TapeBlockHandBack(const TapeBlockHandBack&) = delete;
  TapeBlockHandBack& operator=(const TapeBlockHandBack&) = delete;
  // The handle is empty afterwards.
  void operator()(TapeBlock& block);

 private:
  std::unique_lock<std::mutex> lock_;
};

// Bytes of the blocks the pool holds for the next tapes to grow. A block handed back while the pool holds more than
// kTapePoolBytes is kept only until its slab is wholly in the pool: the slab then goes back to the system. As much as
// a walk lets set-up run ahead of the bands: the blocks a frame takes are kept for the next frame instead of being
// mapped and touched anew.
constexpr size_t kTapePoolBytes = size_t{64} << 20;
size_t tape_blocks_held_in_pool();
// Gives every slab whose blocks are all in the pool back to the system: after memory ran out, the program goes on
// without what the next frame would have reused. Their address space is the process's again, whatever the heap holds.
// The bytes given back.
size_t tape_pool_release();
