// The ranges of the settings that scripts and landscape files bring in, one table for both: a value outside its
// row would overflow, divide by zero or break the renderer, and is refused naming the setting, value and range.
#pragma once

#include <cstddef>
#include <cstdint>

// A number of a script keyword's line that sets the setting.
struct ScriptNumberUse {
  int32_t code;    // keyword code; 0 ends the list
  int32_t number;  // which number of the line, 0 first
};

// Where a landscape header keeps the setting.
struct HeaderSettingUse {
  int32_t offset;   // 0: not in this header
  int32_t count;    // consecutive 4-byte fields holding it (the four tree classes or kinds)
  int32_t is_f32;   // 1: IEEE singles, else 32-bit whole numbers
  double factor;    // from the stored value to the unit of the range (16 for a lens scale: a focal length)
  uint32_t block;   // older header: presence bit of the settings block holding it; 0 in the current header
};

struct SettingRange {
  const char* name;  // as messages name it: the keyword that sets it, or the setting's own name where none does
  double low, high;
  int32_t whole;     // 1: the value is compared after truncation toward zero, as it is stored
  ScriptNumberUse script[6];
  HeaderSettingUse current;  // current landscape header (little-endian)
  HeaderSettingUse older;    // older landscape header, in memory order
};

// The table, ended by a row whose name is null.
extern const SettingRange setting_ranges[];

// 1 when the value (as compared) lies within the row's range; a value that is not a number is outside.
int32_t setting_in_range(const SettingRange& row, double value);
// "<name>: <value> is out of range (<low> to <high>)" into out, naming the given name.
void format_out_of_range(const char* name, const SettingRange& row, double value, char* out, size_t size);
