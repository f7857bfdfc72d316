// Engine key codes of special keys and typed characters, and the main frame's key table.
#include "engine/core/command_ids.h"
#include "frontend/logic/key_codes.h"

int32_t special_key_code(SpecialKey key) {
  switch (key) {
    case kSpecialEscape: return 0x011B;
    case kSpecialEnter: return 0x1C0D;
    case kSpecialBack: return 0x0E08;
    case kSpecialTab: return 0x0009;
    case kSpecialUp: return 0x4800;
    case kSpecialDown: return 0x5000;
    case kSpecialLeft: return 0x4B00;
    case kSpecialRight: return 0x4D00;
    case kSpecialHome: return 0x4700;
    case kSpecialEnd: return 0x4F00;
    case kSpecialPageUp: return 0x4900;
    case kSpecialPageDown: return 0x5100;
    case kSpecialInsert: return 0x5200;
    case kSpecialDelete: return 0x5300;
    case kSpecialPadStar: return 0x372A;
    case kSpecialPadSlash: return 0x352F;
    case kSpecialPadPlus: return 0x4E2B;
    case kSpecialPadMinus: return 0x4A2D;
    default: break;
  }
  if (key >= kSpecialF1 && key <= kSpecialF10) return (0x3B + (key - kSpecialF1)) << 8;
  return 0;
}

int32_t character_key_code(int32_t character) {
  if (character < 1 || character > 255) return 0;
  switch (character) {
    case '\r':
    case '\n': return 0x1C0D;
    case 27: return 0x011B;
    case 8: return 0x0E08;
    case ' ': return 0x3920;   // the field editors clear a field with it
    case '-': return 0x0C2D;   // the minus key: a number field's sign
    case '=': return 0x0D3D;
    default: return character;  // every other character arrives as its plain code
  }
}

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
    case kSpecialF5: a.command = 0x10000u | static_cast<uint32_t>(special_key_code(kSpecialF5)); break;  // Cloudify
    case kSpecialF6: a.command = kCmdImportSurfaceFeatures; break;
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
    case '+': a.command = 0x14E2B; a.camera = true; break;
    case '-': a.command = 0x14A2D; a.camera = true; break;
    default: return a;
  }
  a.consumed = true;
  return a;
}
