// Script commands that import elevations from files of other programs.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/script/script_arguments.h"
#include "engine/core/script_codes.h"
#include "engine/script/script_commands.h"
#include "engine/script/script_keywords.h"
#include "engine/core/text.h"
#include "engine/files/file_messages.h"
#include "engine/files/raw_elevations.h"

namespace {

// A width or height as the line writes it: a whole number the program takes, or why it is none.
enum class Size { kWhole, kNotANumber, kTooLarge, kBelowOne };

// Reads the number a word begins with into value (0 when it is none), and leaves in number the text of it as written
// (the whole word, when it begins with no number), for a message.
Size read_size(const char* word, int32_t* value, std::string* number) {
  *value = 0;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(word, &end, 10);
  *number = end == word ? std::string(word) : std::string(word, static_cast<size_t>(end - word));
  if (end == word) return Size::kNotANumber;
  if (v > INT32_MAX || (errno == ERANGE && v > 0)) return Size::kTooLarge;
  if (v < 1) return Size::kBelowOne;
  *value = static_cast<int32_t>(v);
  return Size::kWhole;
}

// "LoadBinaryDEM" name width height: rows of 16-bit samples from the start of the file, clipped to the
// grid. A file that cannot supply them is reported and the script goes on with the landscape it had.
int32_t cmd_load_binary_dem(int32_t, char* line) {
  char name[256];
  script_read_word(line, 1, name, sizeof name);
  constexpr const char* kWhat[2] = {"width", "height"};
  char words[2][kScriptLineMax + 1];
  int32_t size[2] = {0, 0};
  Size read[2] = {Size::kNotANumber, Size::kNotANumber};
  std::string shown[2];
  for (int32_t i = 0; i < 2; ++i) {
    script_read_word(line, 2 + i, words[i], sizeof words[i]);
    read[i] = read_size(words[i], &size[i], &shown[i]);
    shown[i] = visible_text(shown[i]);
  }
  // A line that stops before its numbers says which are missing, rather than take them for zeros.
  if (!words[0][0]) {
    msg_error_reading_because(name, "No width and height were given: after the file name come the samples per row "
                                    "and the rows.");
    return 1;
  }
  if (!words[1][0]) {
    msg_error_reading_because(name, "No height was given: after the width come the rows.");
    return 1;
  }
  // A word that is no number, or a number past what the program counts, is named as the line writes it; the file
  // is not looked at.
  for (int32_t i = 0; i < 2; ++i) {
    if (read[i] == Size::kNotANumber) {
      msg_error_reading_because(name, format_text("The %s given, \"%s\", is not a number.", kWhat[i], shown[i].c_str())
                                          .c_str());
      return 1;
    }
    if (read[i] == Size::kTooLarge) {
      msg_error_reading_because(name, format_text("The %s given, %s, is too large: the most it can be is %d.",
                                                  kWhat[i], shown[i].c_str(), INT32_MAX)
                                          .c_str());
      return 1;
    }
  }
  if (read[0] == Size::kBelowOne || read[1] == Size::kBelowOne) {
    msg_error_reading_because(name, format_text("The width and height must each be at least 1: the width given is "
                                                "%s, the height %s.",
                                                shown[0].c_str(), shown[1].c_str())
                                        .c_str());
    return 1;
  }
  if (load_binary_raw(name, size[0], size[1], 0) != 1) {
    msg_error_reading(name);
    return 1;
  }
  script_landscape_replaced();
  return 1;
}

}  // namespace

const ScriptRoutineRow script_import_routines[] = {
    {kKwLoadBinaryDEM, cmd_load_binary_dem},
    {0, nullptr},
};
