// Bounded copies into fixed-size character buffers, names compared regardless of letter case, and texts made safe
// to show.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Copies in (null: empty) into out of size bytes, cut to fit and always ended with a zero.
void copy_text(char* out, const char* in, size_t size);
// Appends in to the text in out of size bytes, cut to fit and always ended with a zero.
void append_text(char* out, const char* in, size_t size);
// True when the two texts are equal regardless of ASCII letter case (null counts as empty).
bool equal_ignoring_case(const char* a, const char* b);

// Whether a text's line breaks are its own (a message's lines) or bytes like any other (a quoted name or line).
enum class LineBreaks { kEscape, kKeep };
// The text with every control byte in a visible escaped form, so that a name or a line of a damaged file cannot
// move a terminal's cursor, change its colours or retitle its window, nor break a message into lines of its own:
// "\n", "\r" and "\t" for line feed, carriage return and tab, "\x" and two hex digits for the other bytes below
// 0x20 and 0x7F, for the C1 controls (U+0080 to U+009F, each of their two bytes) and for every byte that is not
// part of valid UTF-8. The bidirectional controls (U+202A to U+202E, U+2066 to U+2069, U+061C, U+200E, U+200F),
// which would show a name or a line reversed or make one name look like another, and the characters that show as
// nothing (U+00AD, U+200B to U+200D, U+2060 to U+2064, and U+FEFF, the byte-order mark), which would hide what is
// really there, are shown as "\u" and four lowercase hex digits ("\u202e", "\ufeff"). Other valid UTF-8 (names
// with accents) and backslashes stay as they are. With LineBreaks::kKeep a line feed stays
// a line feed. Escaping an escaped text changes nothing.
std::string visible_text(std::string_view text, LineBreaks line_breaks = LineBreaks::kEscape);
// The same for a C text; null gives an empty text.
std::string visible_text(const char* text, LineBreaks line_breaks = LineBreaks::kEscape);

// The text formatted as std::snprintf formats it, however long: for messages that name paths or quote lines of a
// file, which must never be cut.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The longest beginning of text of at most max_bytes bytes that does not split a UTF-8 character: where a text must
// be cut to fit (a window's title, the status strip), a character is left out whole. Bytes that are not part of a
// character (not UTF-8) count as characters of their own.
std::string_view cut_whole_characters(std::string_view text, size_t max_bytes);
