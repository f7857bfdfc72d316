// Modal questions and integer prompts, shown through the front end.
#pragma once

#include <cstdint>

// What closing a question's window (its close box, the window manager's close; a value prompt's Esc as well)
// answers. Closing must never carry out a choice the user did not make: a question whose second answer changes
// nothing ("Cancel" to a replace, "  No  " to "Accept erosion?") is closed with that answer; any other question
// (both answers act, or a message with one button) cannot be closed, only answered. A value prompt may be closed as
// cancelled instead (kCancel): its caller then goes no further with what it asked the number for.
enum class Closing { kNotOffered, kSecondAnswer, kCancel };

// What a run without windows answers a question with. The first button, unless a question says the second: where the
// first waits for what only a person at the windows can give (a click on the map, a file chosen in a dialog), so
// that the run would fail or stall on it, and the second gives the run a sound way on.
enum class Unattended { kFirstAnswer, kSecondAnswer };

// Both show the message with its own line breaks; any other control byte in the message or a label (from a name or
// a line of a file) is shown in a visible escaped form (visible_text).

// 1 when the first button was chosen, 0 otherwise. Labels are shown as given; button2 may be null.
int requester(const char* text, const char* button1, const char* button2, Closing closing = Closing::kNotOffered,
              Unattended unattended = Unattended::kFirstAnswer);
// True when the questions are answered unattended (a run without windows): a caller counts as a failure of the run
// what a person would have settled.
bool questions_answered_unattended();
// 1 when the first button was chosen (the entered number is stored in value); 0 for the second button, or the
// prompt closed where that gives the second answer; -1 when it was closed where closing cancels (kCancel, with one
// button or two). The value is unchanged unless 1. Labels shorter than six characters are centred in six blanks.
int value_requester(const char* prompt, const char* button1, const char* button2, int32_t* value,
                    Closing closing = Closing::kNotOffered);
// Centres a label shorter than six characters in six blanks; longer labels are copied unchanged.
void pad_button_label(const char* label, char* out, int out_size);
