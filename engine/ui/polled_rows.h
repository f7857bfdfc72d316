// Whole-grid passes split over the workers a batch of rows at a time, with stop polling and progress between batches.
#pragma once

#include <cstdint>
#include <functional>

// Runs body(first, end) over rows 0..count-1, split over the workers a batch at a time. Before each batch the
// calling thread polls for a stop and calls before_batch(first row of the batch), which shows the progress.
// With one worker every batch is one row, so the polls come as often as in a plain loop over the rows.
// Returns -1 when the user stopped, 1 otherwise; *rows_done (when given) is the number of rows done, all of them
// unless stopped.
int32_t parallel_rows_polled(int32_t count, const std::function<void(int32_t first)>& before_batch,
                             const std::function<void(int32_t first, int32_t end)>& body,
                             int32_t* rows_done = nullptr);
