// A zero-filled block of memory taken through the host and given back when its owner goes: memory that a reader or
// writer checks where it takes it, instead of an allocation that throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/host/host.h"

template <typename T>
class HostBlock {
 public:
  HostBlock() = default;
  // count values of T, all bytes zero; empty (get() null) when the memory cannot be had. A count of 0 takes
  // nothing and is not a failure (see ok()).
  explicit HostBlock(size_t count) : count_(count) {
    if (count == 0) return;
    if (count > std::numeric_limits<size_t>::max() / sizeof(T)) {
      count_ = 0;
      failed_ = true;
      return;
    }
    data_ = static_cast<T*>(host().alloc_zeroed(count * sizeof(T)));
    if (!data_) {
      count_ = 0;
      failed_ = true;
    }
  }
  ~HostBlock() { host().free_block(data_); }
  HostBlock(const HostBlock&) = delete;
  HostBlock& operator=(const HostBlock&) = delete;
  HostBlock(HostBlock&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), count_(std::exchange(other.count_, 0)),
        failed_(std::exchange(other.failed_, false)) {}
  HostBlock& operator=(HostBlock&& other) noexcept {
    if (this != &other) {
      host().free_block(data_);
      data_ = std::exchange(other.data_, nullptr);
      count_ = std::exchange(other.count_, 0);
      failed_ = std::exchange(other.failed_, false);
    }
    return *this;
  }

  // False when the memory asked for could not be had.
  bool ok() const { return !failed_; }
  T* get() const { return data_; }
  T* data() const { return data_; }
  size_t size() const { return count_; }
  T& operator[](size_t i) const { return data_[i]; }
  // Hands the block over to the caller, who gives it back with host().free_block.
  T* release() {
    count_ = 0;
    return std::exchange(data_, nullptr);
  }

 private:
  T* data_ = nullptr;
  size_t count_ = 0;
  bool failed_ = false;
};
