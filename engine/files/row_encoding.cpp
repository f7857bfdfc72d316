// Row coding on the workers into one block per picture, written a batch at a time.
#include "engine/files/row_encoding.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/files/safe_write.h"
#include "engine/host/host_block.h"
#include "engine/host/worker_threads.h"

int32_t write_coded_rows(SafeWrite* w, int32_t rows, size_t row_bound, size_t scratch_bytes,
                         const std::function<size_t(int32_t row, uint8_t* out, uint8_t* scratch)>& code) {
  // Batches of rows small enough to keep the block small for any picture, large enough to share among workers:
  // at most 256 rows and about 256 KB, but never fewer than 32 rows. Every page of the block is memory the process
  // takes for this write alone, and taking a page costs more than coding the rows on it.
  constexpr int32_t kBatchRows = 256;
  constexpr int32_t kFewestBatchRows = 32;
  constexpr size_t kBatchBytes = size_t{256} << 10;
  // Each row of a batch has its slot for its coding and its scratch.
  const size_t slot = row_bound + scratch_bytes;
  const auto rows_in_budget = static_cast<int32_t>(std::min<size_t>(kBatchBytes / std::max<size_t>(slot, 1), kBatchRows));
  const int32_t batch = std::min(rows, std::max(rows_in_budget, kFewestBatchRows));
  if (batch <= 0) return 1;
  // Each batch's memory is checked where it is taken: without it the file fails for want of memory, as it does
  // when the workers cannot be set to work.
  const HostBlock<uint8_t> taken(slot * static_cast<size_t>(batch));
  if (!taken.ok()) return safe_write_out_of_memory(w);
  uint8_t* block = taken.get();
  size_t length[kBatchRows];
  int32_t ok = 1;
  for (int32_t first = 0; ok && first < rows; first += batch) {
    const int32_t count = std::min(batch, rows - first);
    try {
      parallel_rows(count, [&](int32_t a, int32_t b) {
        for (int32_t i = a; i < b; ++i) {
          uint8_t* at = block + slot * static_cast<size_t>(i);
          length[i] = code(first + i, at, at + row_bound);
        }
      }, rows_worth_a_worker(static_cast<int32_t>(std::min<size_t>(row_bound, 1 << 20))));
    } catch (const std::bad_alloc&) {
      return safe_write_out_of_memory(w);
    }
    // The coded rows, each at the start of its slot, closed up into one run.
    size_t n = length[0];
    for (int32_t i = 1; i < count; ++i) {
      std::memmove(block + n, block + slot * static_cast<size_t>(i), length[i]);
      n += length[i];
    }
    ok = safe_write_bytes(w, block, n);
  }
  return ok;
}
