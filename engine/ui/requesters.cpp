// Requesters: a modal question and an integer prompt through the front end's dialogs.
#include "engine/ui/requesters.h"

#include <cstring>
#include <string>

#include "engine/core/text.h"
#include "engine/host/frontend_services.h"
#include "engine/host/host.h"
#include "engine/ui/engine_control.h"

namespace {
// Only a second answer can be the one that changes nothing (a question may be given kCancel: it is closed with that
// answer); a value prompt closed as cancelled needs none.
bool closable(const char* button2, Closing closing) { return button2 && closing != Closing::kNotOffered; }
bool value_closable(const char* button2, Closing closing) {
  return closable(button2, closing) || closing == Closing::kCancel;
}

// What the front end is given: the message's own line breaks stay, every other control byte (of a name or a line
// of a file put into the message) is shown escaped; a label is one line.
std::string shown_message(const char* text) { return visible_text(text, LineBreaks::kKeep); }
std::string shown_label(const char* label) { return visible_text(label); }
}  // namespace

int requester(const char* text, const char* button1, const char* button2, Closing closing, Unattended unattended) {
  // The program is being closed: what is still asked on the way out gets the answer that does not go on. An
  // interrupted run still says what it does on its way out (where an animation's frames are).
  if (program_closing && !run_interrupted()) return button2 ? 0 : 1;
  // An interrupted run is told what happens on its way out, and goes no further: a question whose second answer
  // changes nothing ("Cancel" to going on after a script error) takes that answer.
  const bool second = unattended == Unattended::kSecondAnswer || (run_interrupted() && closable(button2, closing));
  const int unattended_answer = button2 && second ? 0 : 1;
  const std::string label2 = shown_label(button2);
  const int answer = AskYesNo(shown_message(text).c_str(), shown_label(button1).c_str(),
                              button2 ? label2.c_str() : nullptr, closable(button2, closing), unattended_answer);
  return answer == 1 ? 1 : 0;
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
  char b1[64] = "", b2[64] = "";
  pad_button_label(button1, b1, sizeof b1);
  if (button2) pad_button_label(button2, b2, sizeof b2);
  int32_t v = value ? *value : 0;
  const std::string label2 = shown_label(b2);
  const int answer = AskValue(shown_message(prompt).c_str(), shown_label(b1).c_str(),
                              button2 ? label2.c_str() : nullptr, &v, value_closable(button2, closing));
  if (answer == 1) {
    if (value) *value = v;
    return 1;
  }
  // Closed: cancelled where the caller says so, else the second answer.
  return answer < 0 && closing == Closing::kCancel ? -1 : 0;
}
