// Requesters: a modal question and an integer prompt through the front end's dialogs.
#include "engine/ui/requesters.h"

#include <cstring>

#include "engine/host/frontend_services.h"
#include "engine/host/host.h"
#include "engine/ui/engine_control.h"

namespace {
// Only a second answer can be the one that changes nothing.
bool closable(const char* button2, Closing closing) { return button2 && closing == Closing::kSecondAnswer; }
}  // namespace

int requester(const char* text, const char* button1, const char* button2, Closing closing, Unattended unattended) {
  // The program is being closed: what is still asked on the way out gets the answer that does not go on.
  if (program_closing) return button2 ? 0 : 1;
  const int unattended_answer = button2 && unattended == Unattended::kSecondAnswer ? 0 : 1;
  return AskYesNo(text ? text : "", button1 ? button1 : "", button2, closable(button2, closing), unattended_answer) == 1
             ? 1
             : 0;
}

bool questions_answered_unattended() { return host().answers_unattended(); }

void pad_button_label(const char* label, char* out, int out_size) {
  if (out_size <= 0) return;
  const size_t len = label ? std::strlen(label) : 0;
  if (len < 6 && out_size >= 7) {
    std::memcpy(out, "      ", 7);
    std::memcpy(out + (6 - len) / 2, label, len);
    return;
  }
  std::strncpy(out, label ? label : "", static_cast<size_t>(out_size) - 1);
  out[out_size - 1] = 0;
}

int value_requester(const char* prompt, const char* button1, const char* button2, int32_t* value, Closing closing) {
  if (program_closing) return button2 ? 0 : 1;  // the value stays as it is
  char b1[64], b2[64];
  pad_button_label(button1, b1, sizeof b1);
  if (button2) pad_button_label(button2, b2, sizeof b2);
  int32_t v = value ? *value : 0;
  const int answer = AskValue(prompt ? prompt : "", b1, button2 ? b2 : nullptr, &v, closable(button2, closing));
  if (answer == 1) {
    if (value) *value = v;
    return 1;
  }
  return 0;
}
