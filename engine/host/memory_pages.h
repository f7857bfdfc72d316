// Memory taken straight from the system in whole pages: zero-filled, and held only once touched.
#pragma once

#include <cstddef>

// A block of fresh pages of at least bytes (bytes above 0): they read as zeros and take no memory until first
// touched, page by page. Null when the system refuses.
void* map_fresh_pages(size_t bytes);
// Returns a block of map_fresh_pages (the same bytes) to the system; null does nothing.
void unmap_pages(void* block, size_t bytes);
