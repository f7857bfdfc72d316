// Bounded copies into fixed-size character buffers, names compared regardless of letter case, and texts made safe
// to show.
#include "engine/core/text.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

void copy_text(char* out, const char* in, size_t size) {
  if (!out || size == 0) return;
  std::strncpy(out, in ? in : "", size - 1);
  out[size - 1] = 0;
}

void append_text(char* out, const char* in, size_t size) {
  if (!out || size == 0) return;
  const size_t used = strnlen(out, size - 1);
  copy_text(out + used, in, size - used);
}

bool equal_ignoring_case(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

namespace {
// The length of the valid UTF-8 sequence of two or more bytes at the start of text (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0.
size_t utf8_sequence_length(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

constexpr char kHexDigits[] = "0123456789abcdef";

void append_hex_escape(std::string& out, unsigned char c) {
  out += "\\x";
  out += kHexDigits[c >> 4];
  out += kHexDigits[c & 0x0F];
}

// The code point of a valid UTF-8 sequence of two or three bytes.
uint32_t code_point_of(std::string_view sequence) {
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(sequence[i])); };
  if (sequence.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

// Characters shown as nothing, or that reorder what follows them, so that a name or a line could look like another:
// the bidirectional controls (the embeddings and overrides U+202A to U+202E, the isolates U+2066 to U+2069 and the
// marks U+061C, U+200E and U+200F), and the invisible format characters (the soft hyphen U+00AD, the zero-width
// space and joiners U+200B to U+200D, the word joiner and invisible operators U+2060 to U+2064, and the zero-width
// no-break space U+FEFF, which a file may carry at its start as a byte-order mark).
bool is_hidden_character(uint32_t code_point) {
  return code_point == 0x00AD || code_point == 0x061C || (code_point >= 0x200B && code_point <= 0x200F) ||
         (code_point >= 0x202A && code_point <= 0x202E) || (code_point >= 0x2060 && code_point <= 0x2064) ||
         (code_point >= 0x2066 && code_point <= 0x2069) || code_point == 0xFEFF;
}

void append_code_point_escape(std::string& out, uint32_t code_point) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code_point >> shift) & 0x0F];
}
}  // namespace

std::string visible_text(std::string_view text, LineBreaks line_breaks) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {  // a C0 control or DEL
      if (c == '\n' && line_breaks == LineBreaks::kKeep) {
        out += '\n';
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\r') {
        out += "\\r";
      } else if (c == '\t') {
        out += "\\t";
      } else {
        append_hex_escape(out, c);
      }
      ++i;
      continue;
    }
    const size_t length = utf8_sequence_length(text.substr(i));
    const bool c1_control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (length == 0 || c1_control) {  // a byte that is not UTF-8, or a C1 control: each byte escaped
      const size_t n = length == 0 ? 1 : length;
      for (size_t k = 0; k < n; ++k) append_hex_escape(out, static_cast<unsigned char>(text[i + k]));
      i += n;
      continue;
    }
    if (length <= 3 && is_hidden_character(code_point_of(text.substr(i, length)))) {
      append_code_point_escape(out, code_point_of(text.substr(i, length)));
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  return out;
}

std::string visible_text(const char* text, LineBreaks line_breaks) {
  return visible_text(std::string_view(text ? text : ""), line_breaks);
}

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n));
    std::vsnprintf(out.data(), out.size() + 1, format, again);
  }
  va_end(again);
  return out;
}

std::string_view cut_whole_characters(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  size_t end = 0;
  while (end < max_bytes) {
    const size_t length = std::max<size_t>(1, utf8_sequence_length(text.substr(end)));
    if (end + length > max_bytes) break;
    end += length;
  }
  return text.substr(0, end);
}
