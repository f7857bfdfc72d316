// The range check the interpreter makes on a keyword's numbers before the command touches any setting.
#pragma once

#include <cstdint>

// Checks the numbers of a keyword line against the shared table of setting ranges (a missing number counts as
// the 0 the command would store). 1 when every number the keyword stores lies in its range (or none has a
// range); otherwise shows "Script error: <keyword>: <value> is out of range (<low> to <high>)", stores the
// requester's result (1 go on, -1 stop) in *result and returns 0, so that the command is not run and the
// setting stays as it was.
int32_t script_check_ranges(int32_t code, const char* line, int32_t* result);
