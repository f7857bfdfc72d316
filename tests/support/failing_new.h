// Failing one of the program's own allocations (operator new) on purpose, for the tests of what memory that runs out
// leaves behind: the allocations a step makes through operator new can be failed one after the other, or all of them
// from one on until address space is given back.
#pragma once

namespace failing_new {

// From now on, the allocation after `granted` more (on any thread) throws std::bad_alloc, once; -1 fails none.
void fail_after(long granted);
// With on, the armed failure is met as the library's operator new meets a refusal of the system: the new-handler in
// force runs first, again each time it returns (the system refusing again), until it throws; with none it throws at
// once. Off (the default), the failure is thrown straight away.
void fail_through_new_handler(bool on);
// From now on, after `granted` more allocations (on any thread), every allocation throws std::bad_alloc until the
// program gives address space back to the system (munmap), as under a limit on the address space once it is reached;
// -1 ends it. Give back what is kept for speed before arming it, so that only the step under test gives any back.
void refuse_after(long granted);
// True when the failure armed by fail_after (or a refusal of refuse_after) was thrown.
bool failed();
// The allocations made through operator new since the program started (failed ones too).
long allocations();

}  // namespace failing_new
