// Requesters: labels as given for questions, centred in six blanks for value prompts.
#include "engine/ui/requesters.h"

#include <gtest/gtest.h>

#include <iterator>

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
