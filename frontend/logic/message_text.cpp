// The desktop's texts of the engine's messages, status line and titles, with control bytes shown escaped.
#include "frontend/logic/message_text.h"

#include <string_view>

#include "engine/core/text.h"

std::string message_box_text(const char* message) { return visible_text(message, LineBreaks::kKeep); }

std::string one_line_text(const char* text) { return visible_text(text); }

namespace {
// The length in bytes of the UTF-8 character that starts with lead (the text is valid UTF-8).
size_t character_bytes(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }

// Appends one line of the box's text to out, broken into lines of at most max_characters characters: after the last
// separator in the second half of a line, else after max_characters characters.
void append_broken_line(std::string_view line, size_t max_characters, std::string& out) {
  while (true) {
    size_t end = 0, characters = 0, after_separator = 0;
    bool blank = false;
    while (end < line.size() && characters < max_characters) {
      const char c = line[end];
      end += character_bytes(static_cast<unsigned char>(c));
      ++characters;
      if ((c == '/' || c == '\\' || c == ' ') && characters > max_characters / 2) {
        after_separator = end;
        blank = c == ' ';
      }
    }
    if (end >= line.size()) {
      out.append(line);
      return;
    }
    const size_t cut = after_separator > 0 ? after_separator : end;
    out.append(line.substr(0, after_separator > 0 && blank ? cut - 1 : cut));  // a blank at the break is dropped
    out += '\n';
    line.remove_prefix(cut);
  }
}
}  // namespace

std::string message_box_lines(const char* message, size_t max_characters) {
  const std::string text = message_box_text(message);
  if (max_characters == 0) return text;
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    append_broken_line(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start),
                       max_characters, out);
    if (end == std::string::npos) return out;
    out += '\n';
    start = end + 1;
  }
}
