// Giving back what the program keeps for speed when memory runs out, before an allocation is refused.
#pragma once

#include <cstddef>

// Registers give_back, which releases memory its part of the program keeps only for speed and returns the bytes
// it released (0 for none). It may run on any thread while another holds memory of its own, so it takes nothing
// but its own lock. At most kGiveBackSlots are registered; more are ignored (their memory is then kept).
void keep_for_speed(size_t (*give_back)());
constexpr int kGiveBackSlots = 8;

// Gives back what every registered part keeps, the pooled worker threads where none is at work, and the free end of
// the C library's heap; true when anything was given back, so that an allocation that failed is worth trying again.
bool give_back_kept_memory();

// An allocation that fails gives back what is kept for speed and is tried again; once nothing is left to give back it
// fails as it would have. Without this a run with more room could fail where one with less went through: with room,
// the program keeps more (worker threads and what they use) that nothing used to give back.
void install_memory_give_back();
