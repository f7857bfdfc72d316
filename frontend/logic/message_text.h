// The texts the desktop's message boxes, status line and window titles show for the engine's texts.
#pragma once

#include <cstddef>
#include <string>

// A message box's text: the message's own line breaks stay, every other control byte (of a file name or a line of a
// file quoted in it) shows in a visible escaped form, and bytes that are not UTF-8 show escaped too, so that the
// result is always UTF-8 for the toolkit. Null gives an empty text.
std::string message_box_text(const char* message);
// The lines a message box shows: message_box_text with every line longer than max_characters characters broken, so
// that a box with a long path in it is no wider than the screen and shows the path whole, over several lines. A line breaks
// after the last path separator ("/" or "\\") or blank that lets it fit (a blank at the break is dropped), else after
// max_characters characters; never inside a character.
std::string message_box_lines(const char* message, size_t max_characters);
// A one-line text (a button's label, the status line, a window's title): the same, line breaks escaped too.
std::string one_line_text(const char* text);
