// The size of the system's pages, and sizes in whole pages: every guard page, thread stack and block of pages the
// program lays out takes it from here.
#pragma once

#include <cstddef>

// The system's page size in bytes (4 kB on most machines, 16 or 64 kB on some), read once; 4,096 where the system
// does not say.
size_t system_page_bytes();

// bytes rounded up, and down, to whole pages of page bytes.
constexpr size_t whole_pages(size_t bytes, size_t page) { return (bytes + page - 1) / page * page; }
constexpr size_t whole_pages_below(size_t bytes, size_t page) { return bytes / page * page; }
