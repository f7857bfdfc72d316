// Releasing what a thread owns when it ends, without registering thread-local destructors with the C library.
#pragma once

#include <new>

// Calls release(object) when the calling thread ends, the last registered first. Registering takes no memory: the C
// library takes some to register the destructor of each thread-local object, and ends the program when it cannot
// have it (as it could not when a thread started with memory all but gone). Throws std::bad_alloc, nothing
// registered, when the thread already holds kThreadEndSlots registrations or the system refuses the key that runs
// them. The process's first thread never ends this way: what it registered goes with the process.
void at_thread_end(void (*release)(void*), void* object);

// The registrations one thread may hold: one for each kind of object a thread keeps for itself.
constexpr int kThreadEndSlots = 16;

// The registrations the calling thread holds.
int thread_end_registrations();

// One T for each thread that asks for it, made (value-initialised) on its first use and deleted when the thread
// ends. A ThreadOwned is declared `constinit thread_local`: it is a bare pointer, so the thread-local itself has
// nothing to destroy.
template <typename T>
class ThreadOwned {
 public:
  // The calling thread's T; throws std::bad_alloc when it cannot be made.
  T& get() { return mine_ != nullptr ? *mine_ : make(); }
  // The calling thread's T, or null when it has not asked for it yet.
  T* held() const { return mine_; }

 private:
  T& make() {
    T* fresh = new T();
    try {
      at_thread_end(&destroy, this);
    } catch (...) {
      delete fresh;
      throw;
    }
    mine_ = fresh;
    return *mine_;
  }
  static void destroy(void* self) {
    auto* owned = static_cast<ThreadOwned*>(self);
    delete owned->mine_;
    owned->mine_ = nullptr;
  }
  T* mine_ = nullptr;
};
