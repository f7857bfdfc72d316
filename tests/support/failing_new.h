// Failing one of the program's own allocations (operator new) on purpose, for the tests of what memory that runs out
// leaves behind: the allocations a step makes through operator new can be failed one after the other.
#pragma once

namespace failing_new {

// From now on, the allocation after `granted` more (on any thread) throws std::bad_alloc, once; -1 fails none.
void fail_after(long granted);
// True when the failure armed by fail_after was thrown.
bool failed();
// The allocations made through operator new since the program started (failed ones too).
long allocations();

}  // namespace failing_new
