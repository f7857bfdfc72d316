// Whether this build can run a process under a limit on its address space (ulimit -v), and why not.
#pragma once

// The sanitizers reserve terabytes of address space for their shadow memory: under them no limit on the address
// space leaves a process room to start.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define DALVENOR_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define DALVENOR_TEST_SANITIZED 1
#endif
#endif

namespace address_limit {
#if defined(DALVENOR_TEST_SANITIZED)
constexpr const char* kUntestable = "the sanitizers reserve address space, so no address-space limit can be tested";
#else
constexpr const char* kUntestable = nullptr;
#endif
}  // namespace address_limit
