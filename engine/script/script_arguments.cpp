// Argument reading for script command lines, with range checks before any integer conversion.
#include "engine/script/script_arguments.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Turns the text of one script line into numbers or words. script_read_decimals skips the keyword
// and parses doubles, script_read_numbers narrows those to singles and checks their range, and
// script_read_whole reads one integer. script_read_keyframe shares the same number reader but
// starts at the line's beginning and needs commas between its numbers. The outputs are cleared
// before parsing, so a missing item reads as zero or as an empty word.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text after the line's first word.
const char* after_keyword(const char* line) {
  while (is_space(*line)) ++line;
  while (*line && !is_space(*line)) ++line;
  return line;
}

enum class Decimal { kNone, kRead, kOutOfRange };

// Reads a decimal number (optional sign, fraction, exponent) at p the same way in every locale.
Decimal read_decimal(const char* p, const char** end, double* value) {
  const char* start = p;
  // from_chars takes no leading plus, so it is skipped here. Without the second test "+-5" would
  // read as -5.
  if (*p == '+') {
    ++p;
    if (*p == '-') return Decimal::kNone;
  }
  const auto r = std::from_chars(p, p + std::strlen(p), *value, std::chars_format::general);
  if (r.ec == std::errc::invalid_argument) {
    *end = start;
    return Decimal::kNone;
  }
  *end = r.ptr;
  // A number such as 1e999 is well formed but fits no double. It is kept apart from kNone so that
  // callers refuse the line instead of ending the list there.
  return r.ec == std::errc() ? Decimal::kRead : Decimal::kOutOfRange;
}

// The upper bound is exclusive because 2147483647 has no float of its own: it rounds to
// 2147483648, which an int32_t cannot hold. NaN and the infinities fail too.
bool fits_int32(float v) { return std::isfinite(v) && v >= -2147483648.0f && v < 2147483648.0f; }

}  // namespace

int32_t script_read_decimals(const char* line, int32_t max_count, ScriptDecimals* out) {
  for (double& v : out->value) v = 0.0;
  out->count = 0;
  if (!line) return 1;
  if (max_count > ScriptNumbers::kMax) max_count = ScriptNumbers::kMax;
  const char* p = after_keyword(line);
  while (out->count < max_count) {
    while (is_space(*p)) ++p;
    if (!*p) break;
    const char* end = p;
    double d = 0.0;
    const Decimal read = read_decimal(p, &end, &d);
    if (read == Decimal::kNone) break;
    // from_chars also accepts "inf" and "nan" as numbers, hence the second test.
    if (read == Decimal::kOutOfRange || !std::isfinite(d)) return 0;
    out->value[out->count++] = d;
    p = end;
  }
  return 1;
}

int32_t script_read_numbers(const char* line, int32_t max_count, ScriptNumbers* out) {
  for (float& v : out->value) v = 0.0f;
  out->count = 0;
  ScriptDecimals read;
  if (!script_read_decimals(line, max_count, &read)) return 0;
  for (int32_t i = 0; i < read.count; ++i) {
    const float f = static_cast<float>(read.value[i]);
    if (!fits_int32(f)) return 0;
    out->value[out->count++] = f;
  }
  return 1;
}

int32_t script_read_whole(const char* line, int32_t* value) {
  *value = 0;
  if (!line) return 1;
  const char* p = after_keyword(line);
  while (is_space(*p)) ++p;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(p, &end, 10);
  // No digits after the keyword counts as success with 0. Parsing stops at the first character
  // that is no digit, so "12.7" gives 12.
  if (end == p) return 1;
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return 0;
  *value = static_cast<int32_t>(v);
  return 1;
}

int32_t script_read_word(const char* line, int32_t index, char* out, int32_t out_size) {
  if (out_size <= 0) return 0;
  out[0] = 0;
  if (!line) return 1;
  const char* p = line;
  for (int32_t i = 0;; ++i) {
    while (is_space(*p)) ++p;
    if (!*p) return 1;
    const char* start = p;
    while (*p && !is_space(*p)) ++p;
    if (i == index) {
      const size_t len = static_cast<size_t>(p - start);
      // One byte is reserved for the terminator: with out_size 4, "clouds" is stored as "clo" and
      // the result is 0.
      const size_t keep = len < static_cast<size_t>(out_size - 1) ? len : static_cast<size_t>(out_size - 1);
      std::memcpy(out, start, keep);
      out[keep] = 0;
      return keep == len ? 1 : 0;
    }
  }
}

int32_t script_trunc(float value) {
  if (!fits_int32(value)) return 0;
  return static_cast<int32_t>(value);
}

int32_t script_read_keyframe(const char* line, float values[6]) {
  for (int32_t i = 0; i < 6; ++i) values[i] = 0.0f;
  if (!line) return 0;
  const char* p = line;
  for (int32_t i = 0; i < 6; ++i) {
    while (is_space(*p)) ++p;
    const char* end = p;
    double d = 0.0;
    const Decimal read = read_decimal(p, &end, &d);
    if (read == Decimal::kNone) return i;
    const float f = static_cast<float>(d);
    if (read == Decimal::kOutOfRange || !std::isfinite(d) || !fits_int32(f)) return -1;
    values[i] = f;
    p = end;
    if (i == 5) break;
    while (is_space(*p)) ++p;
    // A missing comma ends the line early: "1, 2 3" returns 2 and leaves the other four values at
    // 0.
    if (*p != ',') return i + 1;
    ++p;
  }
  return 6;
}
