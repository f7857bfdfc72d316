// Row coding on the workers into one buffer kept from picture to picture, written a batch at a time.
#include "engine/files/row_encoding.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/files/safe_write.h"
#include "engine/host/worker_threads.h"

int32_t write_coded_rows(SafeWrite* w, int32_t rows, size_t row_bound,
                         const std::function<size_t(int32_t row, uint8_t* out)>& code) {
  // Batches of rows small enough to keep the buffer small for any picture, large enough to share among workers.
  constexpr int32_t kBatchRows = 64;
  // The buffer stays from picture to picture: its pages are not mapped and touched anew for every file.
  static std::vector<uint8_t> buffer;
  const int32_t batch = std::min(rows, kBatchRows);
  if (batch <= 0) return 1;
  buffer.resize(std::max(buffer.size(), row_bound * static_cast<size_t>(batch)));
  size_t length[kBatchRows];
  for (int32_t first = 0; first < rows; first += batch) {
    const int32_t count = std::min(batch, rows - first);
    parallel_rows(count, [&](int32_t a, int32_t b) {
      for (int32_t i = a; i < b; ++i) length[i] = code(first + i, buffer.data() + row_bound * static_cast<size_t>(i));
    });
    // The coded rows, each at the start of its slot, closed up into one run.
    size_t n = length[0];
    for (int32_t i = 1; i < count; ++i) {
      std::memmove(buffer.data() + n, buffer.data() + row_bound * static_cast<size_t>(i), length[i]);
      n += length[i];
    }
    if (!safe_write_bytes(w, buffer.data(), n)) return 0;
  }
  return 1;
}
