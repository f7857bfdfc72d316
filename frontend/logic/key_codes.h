// The engine's key codes for the keys the desktop program passes on: special keys and a few characters carry
// their key's scan code in the high byte (scan code << 8 | character), every other character its plain code.
#pragma once

#include <cstdint>

// Keys without a character, as the toolkit layer names them.
enum SpecialKey : int32_t {
  kSpecialNone = 0,
  kSpecialEscape, kSpecialEnter, kSpecialBack, kSpecialTab,
  kSpecialUp, kSpecialDown, kSpecialLeft, kSpecialRight,
  kSpecialHome, kSpecialEnd, kSpecialPageUp, kSpecialPageDown, kSpecialInsert, kSpecialDelete,
  kSpecialPadStar, kSpecialPadSlash, kSpecialPadPlus, kSpecialPadMinus,
  kSpecialF1, kSpecialF2, kSpecialF3, kSpecialF4, kSpecialF5, kSpecialF6, kSpecialF7, kSpecialF8, kSpecialF9,
  kSpecialF10,
};

// The 16-bit key code of a special key; 0 for kSpecialNone.
int32_t special_key_code(SpecialKey key);
// The 16-bit key code of a typed character: Enter, Esc, Backspace, the blank, "-" and "=" with their key's scan
// code, Tab and every other character as its plain code (a field takes a digit, a letter or "." only so).
// 0 for characters outside 1 to 255.
int32_t character_key_code(int32_t character);

// What a key does at the main frame while the engine is idle: an engine command with the Camera or the Topo
// record (F5 sends its own engine key code, which runs Cloudify), or a key consumed without a command (F1).
struct FrameKeyAction {
  uint32_t command = 0;   // 0: none
  bool camera = false;    // sent with the Camera panel's record, else with the Topo record
  bool consumed = false;  // the key reaches no window
};
FrameKeyAction frame_special_key(SpecialKey key);
// Typed characters that the frame turns into commands: the accelerators '%', '^', '0', 'E', 'e' and the
// camera's '+' and '-'.
FrameKeyAction frame_character(int32_t character);
