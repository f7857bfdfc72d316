// Requesters: labels as given for questions, centred in six blanks for value prompts.
#include "engine/ui/requesters.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <string>

#include "engine/host/interrupt_signals.h"
#include "engine/ui/engine_control.h"
#include "tests/support/default_signal_actions.h"
#include "tests/support/headless_host.h"

TEST(Requesters, QuestionShowsLabelsUnchanged) {
  ScopedHeadlessHost h;
  h->yes_no_answers = {1, 0};
  EXPECT_EQ(requester("Replace x ?", "Road", "Water"), 1);
  EXPECT_EQ(requester("Replace x ?", "Road", "Water"), 0);
  EXPECT_EQ(requester("Note", "  OK  ", nullptr), 1);
  EXPECT_EQ(h->messages[0].button1, "Road");
  EXPECT_EQ(h->messages[0].button2, "Water");
  EXPECT_EQ(h->messages[2].button2, "");
}

// Closing a question's window is offered only where the caller says its second answer changes nothing, and
// only when there is a second answer; the value prompts alike.
TEST(Requesters, ClosingIsOfferedOnlyForASecondAnswerThatChangesNothing) {
  ScopedHeadlessHost h;
  int32_t value = 7;
  requester("Choose fill type:", "Interpolate", "Duplicate");
  requester("Accept erosion?", "  Yes ", "  No  ", Closing::kSecondAnswer);
  requester("Note", "  OK  ", nullptr, Closing::kSecondAnswer);
  value_requester("Number of frames?", "OK", "Cancel", &value, Closing::kSecondAnswer);
  value_requester("Data width:", "OK", nullptr, &value, Closing::kSecondAnswer);
  value_requester("Enter desired landscape width:", "OK", "Cancel", &value);
  const bool closable[] = {false, true, false, true, false, false};
  ASSERT_EQ(h->messages.size(), std::size(closable));
  for (size_t i = 0; i < std::size(closable); ++i) EXPECT_EQ(h->messages[i].closable, closable[i]) << h->messages[i].text;
}

// A value prompt closed by the person (Esc or its window's close) is cancelled, -1 with the value kept, only where its
// caller says so (with one button or two); where closing gives the second answer, 0; a prompt that may not be
// closed stays and takes the answer after. On the program's way out such a prompt is not asked and keeps its value
// with its first button, as before.
TEST(Requesters, AClosedValuePromptIsCancelledOnlyWhereItsCallerSaysSo) {
  ScopedHeadlessHost h;
  struct Case {
    const char* button2;
    Closing closing;
    bool closable;
    int answer;
  };
  const Case cases[] = {
      {nullptr, Closing::kCancel, true, -1},       {"Cancel", Closing::kCancel, true, -1},
      {"Cancel", Closing::kSecondAnswer, true, 0}, {nullptr, Closing::kSecondAnswer, false, 1},
      {nullptr, Closing::kNotOffered, false, 1},   {"Cancel", Closing::kNotOffered, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button2 ? c.button2 : "one button") + " " + std::to_string(static_cast<int>(c.closing)));
    int32_t value = 7;
    h->value_answers = {{HeadlessHost::kClosePrompt, 0}, {1, 42}};
    EXPECT_EQ(value_requester("Select JPEG quality (25-100):", "OK", c.button2, &value, c.closing), c.answer);
    EXPECT_EQ(value, c.answer == 1 ? 42 : 7);
    EXPECT_EQ(h->messages.back().closable, c.closable);
  }
  h->messages.clear();
  h->value_answers = {{HeadlessHost::kClosePrompt, 0}};
  program_closing = 1;
  int32_t value = 7;
  EXPECT_EQ(value_requester("Select JPEG quality (25-100):", "OK", nullptr, &value, Closing::kCancel), 1);
  program_closing = 0;
  EXPECT_EQ(value, 7);
  EXPECT_TRUE(h->messages.empty());
}

TEST(Requesters, ValuePromptPadsShortLabels) {
  struct Case {
    const char* label;
    const char* shown;
  };
  const Case cases[] = {{"OK", "  OK  "}, {"Cancel", "Cancel"}, {"Yes", " Yes  "},
                        {"", "      "},   {"Interpolate", "Interpolate"}};
  for (const Case& c : cases) {
    char out[64];
    pad_button_label(c.label, out, sizeof out);
    EXPECT_STREQ(out, c.shown) << c.label;
  }
  ScopedHeadlessHost h;
  int32_t value = 258;
  h->value_answers = {{1, 514}, {0, 1026}};
  EXPECT_EQ(value_requester("Enter desired landscape width:", "OK", "Cancel", &value), 1);
  EXPECT_EQ(value, 514);
  EXPECT_EQ(value_requester("Enter desired landscape width:", "OK", "Cancel", &value), 0);
  EXPECT_EQ(value, 514);  // unchanged on the second button
  EXPECT_EQ(h->messages[0].button1, "  OK  ");
  EXPECT_EQ(h->messages[0].button2, "Cancel");
}

// The front end gets the message with its own line breaks and every other control byte escaped, labels on one line:
// a name or a line of a damaged file put into a message cannot drive a terminal or break the message's lines.
TEST(Requesters, ControlBytesReachTheFrontEndEscaped) {
  ScopedHeadlessHost h;
  int32_t value = 3;
  requester("Cannot open movie file:\n\"a\x1b[31m\x07.avi\"", "O\nK", "\x1b[2J");
  value_requester("Width of\n\x9b" "2J:", "OK", "\x7f", &value);
  ASSERT_EQ(h->messages.size(), 2u);
  EXPECT_EQ(h->messages[0].text, "Cannot open movie file:\n\"a\\x1b[31m\\x07.avi\"");
  EXPECT_EQ(h->messages[0].button1, "O\\nK");
  EXPECT_EQ(h->messages[0].button2, "\\x1b[2J");
  EXPECT_EQ(h->messages[1].text, "Width of\n\\x9b2J:");
  EXPECT_EQ(h->messages[1].button1, "  OK  ");
  EXPECT_EQ(h->messages[1].button2, "  \\x7f   ");  // centred in six blanks before it is escaped
}

// After an interrupting signal a run without windows still shows what it says on its way out, and a question whose
// second answer changes nothing ("Cancel" to going on after a script error) takes that answer; any other question
// is answered as before.
TEST(Requesters, AnInterruptedRunTakesTheAnswerThatGoesNoFurther) {
  ScopedHeadlessHost h;
  h->unattended = true;
  const DefaultSignalActions foreground;
  install_interrupt_signals();
  std::raise(SIGTERM);
  EXPECT_EQ(requester("Script error: Bogus", "Continue", "Cancel", Closing::kSecondAnswer), 0);
  EXPECT_EQ(requester("Continue existing animation or delete it?", "Continue", "Delete"), 1);
  // The desktop program closing on its way out does not silence it either.
  program_closing = 1;
  EXPECT_EQ(requester("The frames made so far are in \"a.DAN.partial\".", "  OK  ", nullptr), 1);
  program_closing = 0;
  remove_interrupt_signals();
  EXPECT_EQ(requester("Script error: Bogus", "Continue", "Cancel", Closing::kSecondAnswer), 1);
  ASSERT_EQ(h->messages.size(), 4u);
  EXPECT_EQ(h->messages[2].text, "The frames made so far are in \"a.DAN.partial\".");
}
