// A variable set for the life of a scope and put back however the scope ends, an exception included.
#pragma once

// Memory that runs out part-way through a drawing must not leave the next drawing on the thread a recursion level
// deeper, or with a setting that was meant for one tree: the thread may go on to draw the same line again.
template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& place, T value) : place_(place), saved_(place) { place_ = value; }
  ~ScopedValue() { place_ = saved_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& place_;
  T saved_;
};
