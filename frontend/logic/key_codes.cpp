// Engine key codes of special keys and typed characters, and the main frame's key table.
#include "engine/core/command_ids.h"
#include "engine/ui/panel_record.h"
#include "frontend/logic/key_codes.h"

// Translates key input in two ways: into 16-bit engine key codes, and into the commands the idle
// main frame runs. The two code functions return 0 when a key has no code; the two frame functions
// return an action whose consumed flag stays false when the frame has no use for the key. They
// share no state and may be called in any order.
int32_t special_key_code(SpecialKey key) {
  switch (key) {
    case kSpecialEscape: return kKeyEsc;
    case kSpecialEnter: return kKeyEnter;
    case kSpecialBack: return kKeyBackspace;
    case kSpecialTab: return kKeyTab;
    case kSpecialUp: return kKeyUp;
    case kSpecialDown: return kKeyDown;
    case kSpecialLeft: return kKeyLeft;
    case kSpecialRight: return kKeyRight;
    case kSpecialHome: return kKeyHome;
    case kSpecialEnd: return kKeyEnd;
    case kSpecialPageUp: return kKeyPageUp;
    case kSpecialPageDown: return kKeyPageDown;
    case kSpecialInsert: return kKeyInsert;
    case kSpecialDelete: return kKeyDelete;
    case kSpecialPadStar: return kKeyPadStar;
    case kSpecialPadSlash: return 0x352F;
    case kSpecialPadPlus: return kKeyPadPlus;
    case kSpecialPadMinus: return kKeyPadMinus;
    default: break;
  }
  // The range works only while F1 to F10 stay consecutive in SpecialKey: F3 gives (0x3B + 2) << 8
  // = 0x3D00, and F10 gives 0x4400.
  if (key >= kSpecialF1 && key <= kSpecialF10) return (0x3B + (key - kSpecialF1)) << 8;
  return 0;
}

int32_t character_key_code(int32_t character) {
  if (character < 1 || character > 255) return 0;
  switch (character) {
    case '\r':
    case '\n': return kKeyEnter;
    case 27: return kKeyEsc;
    case 8: return kKeyBackspace;
    case ' ': return kKeySpace;  // the field editors clear a field with it
    case '-': return kKeyMinus;  // the minus key: a number field's sign
    case '=': return kKeyEquals;
    default: return character;  // every other character arrives as its plain code
  }
}

// A key without a case returns the untouched default action, so the caller can tell it from F1,
// which has no command either.
FrameKeyAction frame_special_key(SpecialKey key) {
  FrameKeyAction a;
  switch (key) {
    case kSpecialLeft: a.command = 0x14B00; a.camera = true; break;
    case kSpecialRight: a.command = 0x14D00; a.camera = true; break;
    case kSpecialUp: a.command = 0x14800; a.camera = true; break;
    case kSpecialDown: a.command = 0x15000; a.camera = true; break;
    case kSpecialPadPlus: a.command = 0x14E2B; a.camera = true; break;
    case kSpecialPadMinus: a.command = 0x14A2D; a.camera = true; break;
    case kSpecialF2: a.command = kCmdPriority; break;
    case kSpecialF3: a.command = kCmdGreyscale; break;
    case kSpecialF5:  // Cloudify
      a.command = static_cast<uint32_t>(kKeyEventBase | special_key_code(kSpecialF5));
      break;
    case kSpecialF6: a.command = kCmdImportSurfaceFeatures; break;
    // Breaking instead of returning marks F1 consumed while its command stays 0.
    case kSpecialF1: break;
    default: return a;
  }
  a.consumed = true;
  return a;
}

FrameKeyAction frame_character(int32_t character) {
  FrameKeyAction a;
  switch (character) {
    case '%': a.command = 0x10635; break;
    case '^': a.command = 0x10736; break;
    case '0': a.command = 0x10B30; break;
    case 'E':
    case 'e': a.command = 0x11265; break;
    // The same command and camera flag as the keypad's plus in frame_special_key; change both
    // together.
    case '+': a.command = 0x14E2B; a.camera = true; break;
    case '-': a.command = 0x14A2D; a.camera = true; break;
    default: return a;
  }
  a.consumed = true;
  return a;
}
