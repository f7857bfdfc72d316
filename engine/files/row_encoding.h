// Pictures written row by row: the rows coded on every worker, a batch at a time, and written in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

struct SafeWrite;

// Codes rows 0..rows-1 with code(row, out, scratch), which writes at most row_bound bytes to out and returns how
// many, and may use scratch_bytes of scratch; then writes them to w in row order. Rows are coded side by side on
// the workers, a batch at a time, so a call may run on any thread and must only read what it shares; each batch
// goes to the file in one write. 1 done, 0 when there is no memory for a batch (noted as the file's reason) or a
// write failed.
int32_t write_coded_rows(SafeWrite* w, int32_t rows, size_t row_bound, size_t scratch_bytes,
                         const std::function<size_t(int32_t row, uint8_t* out, uint8_t* scratch)>& code);
