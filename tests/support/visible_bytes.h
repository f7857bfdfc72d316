// Test support: finds what a terminal or a message box could take for a control in a text shown to the user.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Empty when the text is valid UTF-8 without a control character (C0, DEL, C1, the bidirectional controls U+202A to
// U+202E and U+2066 to U+2069; a line feed is allowed where line_feeds is set); otherwise what was found and where,
// as "control 0x1b at 12" or "not UTF-8: 0xe9 at 3".
inline std::string first_control(const std::string& text, bool line_feeds) {
  char found[64];
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    bool valid = length != 0 && i + length <= text.size();
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      valid = (c & 0xC0) == 0x80;
      cp = cp << 6 | (c & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!valid || cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      std::snprintf(found, sizeof found, "not UTF-8: 0x%02x at %zu", lead, i);
      return found;
    }
    const bool bidirectional = (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
    if ((cp < 0x20 && !(cp == '\n' && line_feeds)) || (cp >= 0x7F && cp <= 0x9F) || bidirectional) {
      std::snprintf(found, sizeof found, "control 0x%02x at %zu", static_cast<unsigned>(cp), i);
      return found;
    }
    i += length;
  }
  return {};
}
