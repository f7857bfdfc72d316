// Failing one of the program's own allocations (operator new) on purpose, for the tests of what memory that runs out
// leaves behind: the allocations a step makes through operator new can be failed one after the other.
#pragma once

namespace failing_new {

// From now on, the allocation after `granted` more (on any thread) throws std::bad_alloc, once; -1 fails none.
void fail_after(long granted);
// With on, the armed failure is met as the library's operator new meets a refusal of the system: the new-handler in
// force runs first, again each time it returns (the system refusing again), until it throws; with none it throws at
// once. Off (the default), the failure is thrown straight away.
void fail_through_new_handler(bool on);
// True when the failure armed by fail_after was thrown.
bool failed();
// The allocations made through operator new since the program started (failed ones too).
long allocations();

}  // namespace failing_new
