// What a thread releases when it ends: a table in the thread's own storage, run by the destructor of one key.
#include "engine/host/thread_end.h"

#include <pthread.h>

namespace {

struct Release {
  void (*release)(void*);
  void* object;
};
// Plain data in thread-local storage: nothing of it needs a destructor of its own.
constinit thread_local Release releases[kThreadEndSlots] = {};
constinit thread_local int release_count = 0;

// Run by the system as the thread ends, once the key's value is set for it.
void release_all(void*) {
  while (release_count > 0) {
    const Release r = releases[--release_count];
    r.release(r.object);
  }
}

// The key whose value marks a thread that has something to release. Made as the engine loads, so that it is among
// the system's first keys, whose values take no memory of their own in each thread.
struct EndKey {
  pthread_key_t key{};
  bool made = false;
  EndKey() { made = pthread_key_create(&key, release_all) == 0; }
};
EndKey& end_key() {
  static EndKey k;
  return k;
}
[[maybe_unused]] const EndKey& made_as_the_engine_loads = end_key();

}  // namespace

void at_thread_end(void (*release)(void*), void* object) {
  const EndKey& k = end_key();
  if (release_count == kThreadEndSlots || !k.made) throw std::bad_alloc();
  if (release_count == 0 && pthread_setspecific(k.key, releases) != 0) throw std::bad_alloc();
  releases[release_count++] = {release, object};
}

int thread_end_registrations() { return release_count; }
