// Bounded copies: cut to fit, always ended, null taken as empty; texts made safe to show.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/text.h"
#include "tests/support/visible_bytes.h"

TEST(TextCopy, CutsToFitAndAlwaysEnds) {
  char out[6];
  std::memset(out, 'x', sizeof out);
  copy_text(out, "abc", sizeof out);
  EXPECT_STREQ(out, "abc");
  copy_text(out, "abcdefgh", sizeof out);
  EXPECT_STREQ(out, "abcde");
  copy_text(out, nullptr, sizeof out);
  EXPECT_STREQ(out, "");
}

TEST(TextCopy, AppendCutsToFit) {
  char out[6] = "ab";
  append_text(out, "cd", sizeof out);
  EXPECT_STREQ(out, "abcd");
  append_text(out, "efgh", sizeof out);
  EXPECT_STREQ(out, "abcde");
  append_text(out, "z", sizeof out);  // full: nothing more fits
  EXPECT_STREQ(out, "abcde");
}

TEST(TextCompare, EqualIgnoringCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {{"CMD.EXE", "cmd.exe", true}, {"Maps", "mAPS", true}, {"cmd", "cmd.exe", false},
                        {"cmd.exe", "cmd", false},   {"", nullptr, true},      {"a", "b", false}};
  for (const Case& c : cases) EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal) << c.a;
}

// Control bytes of every kind become visible escapes; printable ASCII, backslashes and valid UTF-8 stay.
TEST(VisibleText, EscapesEveryControlByte) {
  struct Case {
    std::string in;
    LineBreaks line_breaks;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text 0-9 ~", LineBreaks::kEscape, "plain text 0-9 ~"},
      {"DEM\\maps/a b.d4s", LineBreaks::kEscape, "DEM\\maps/a b.d4s"},  // a backslash is ordinary
      {"\x1b]0;owned\x07", LineBreaks::kEscape, "\\x1b]0;owned\\x07"},   // a window title sequence
      {"a\x1b[2Jb", LineBreaks::kEscape, "a\\x1b[2Jb"},                  // clear the screen
      {"two\nlines", LineBreaks::kEscape, "two\\nlines"},
      {"two\nlines", LineBreaks::kKeep, "two\nlines"},
      {"cr\r tab\t", LineBreaks::kEscape, "cr\\r tab\\t"},
      {"cr\r tab\t", LineBreaks::kKeep, "cr\\r tab\\t"},
      {std::string("nul\0x", 5), LineBreaks::kEscape, "nul\\x00x"},
      {"\x01\x1f\x7f", LineBreaks::kEscape, "\\x01\\x1f\\x7f"},
      {"raw \x9b" "31m", LineBreaks::kEscape, "raw \\x9b31m"},           // a C1 control as a single byte
      {"\x80\x9f", LineBreaks::kKeep, "\\x80\\x9f"},
      {"csi \xc2\x9b" "31m", LineBreaks::kEscape, "csi \\xc2\\x9b31m"},  // a C1 control as UTF-8
      {"\xc2\x85", LineBreaks::kKeep, "\\xc2\\x85"},                     // NEL, a line break of its own
      {"caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac \xf0\x9f\x97\xbb", LineBreaks::kEscape,
       "caf\xc3\xa9 \xc2\xa0 \xe2\x82\xac \xf0\x9f\x97\xbb"},            // accents, a no-break space, euro, a map
      {"caf\xe9", LineBreaks::kEscape, "caf\\xe9"},                       // Latin-1, not UTF-8
      {"\xc3", LineBreaks::kEscape, "\\xc3"},                             // a sequence cut at the end
      {"\xc3(", LineBreaks::kEscape, "\\xc3("},                           // a lead byte without its follower
      {"\xc0\xaf", LineBreaks::kEscape, "\\xc0\\xaf"},                    // an overlong '/'
      {"\xe0\x80\xaf", LineBreaks::kEscape, "\\xe0\\x80\\xaf"},           // an overlong three-byte form
      {"\xed\xa0\x80", LineBreaks::kEscape, "\\xed\\xa0\\x80"},           // a surrogate
      {"\xf4\x90\x80\x80", LineBreaks::kEscape, "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {"\xf8\xff", LineBreaks::kEscape, "\\xf8\\xff"},
      {"", LineBreaks::kEscape, ""},
      // The bidirectional controls, which would show what follows them reversed: each escaped as its code point.
      {"evil\xe2\x80\xaegpj.scr", LineBreaks::kEscape, "evil\\u202egpj.scr"},  // right-to-left override
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", LineBreaks::kKeep, "\\u202a\\u202b\\u202c\\u202d"},
      {"\xe2\x81\xa6" "a\xe2\x81\xa7" "b\xe2\x81\xa8" "c\xe2\x81\xa9", LineBreaks::kEscape,
       "\\u2066a\\u2067b\\u2068c\\u2069"},  // the isolates
      // Their neighbours are ordinary characters: a narrow no-break space, an en dash, U+2065 and U+206A.
      {"\xe2\x80\xaf\xe2\x80\x93\xe2\x81\xa5\xe2\x81\xaa", LineBreaks::kEscape,
       "\xe2\x80\xaf\xe2\x80\x93\xe2\x81\xa5\xe2\x81\xaa"},
      // The bidirectional marks, which reorder what is around them without showing.
      {"a\xe2\x80\x8e" "b\xe2\x80\x8f" "c\xd8\x9c" "d", LineBreaks::kEscape, "a\\u200eb\\u200fc\\u061cd"},
      // Characters that show as nothing: a byte-order mark before a script's header would make the header look right.
      {"\xef\xbb\xbf" "Dalve Script File", LineBreaks::kEscape, "\\ufeffDalve Script File"},
      {"my\xe2\x80\x8b" "land\xe2\x80\x8c.d\xe2\x80\x8d" "4s", LineBreaks::kKeep, "my\\u200bland\\u200c.d\\u200d4s"},
      {"a\xe2\x81\xa0" "b\xe2\x81\xa4" "c\xc2\xad" "d", LineBreaks::kEscape, "a\\u2060b\\u2064c\\u00add"},
      // Their neighbours are ordinary characters: a hyphen U+2010, U+200A (a hair space), U+FEFE and an inverted
      // exclamation mark U+00A1 beside the soft hyphen, U+061B beside the Arabic letter mark.
      {"\xe2\x80\x90\xe2\x80\x8a\xef\xbb\xbe\xc2\xa1\xd8\x9b", LineBreaks::kEscape,
       "\xe2\x80\x90\xe2\x80\x8a\xef\xbb\xbe\xc2\xa1\xd8\x9b"},
  };
  for (const Case& c : cases) {
    const std::string shown = visible_text(std::string_view(c.in), c.line_breaks);
    EXPECT_EQ(shown, c.shown) << c.in;
    EXPECT_EQ(visible_text(std::string_view(shown), c.line_breaks), shown) << "escaped twice: " << c.in;
  }
  EXPECT_EQ(visible_text(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(visible_text("a\x1b"), "a\\x1b");
}

// Whatever the bytes, what comes out is valid UTF-8 without a control character (a line feed only where the
// text's own line breaks are kept).
TEST(VisibleText, EveryByteValueComesOutVisible) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  for (int b = 0x80; b < 256; ++b)  // each byte before a follower, a C1 follower and a lone follower
    all += std::string{static_cast<char>(b), '\xa9', static_cast<char>(b), '\x9b', '\xbf', 'x'};
  for (LineBreaks line_breaks : {LineBreaks::kEscape, LineBreaks::kKeep}) {
    const std::string shown = visible_text(std::string_view(all), line_breaks);
    EXPECT_EQ(first_control(shown, line_breaks == LineBreaks::kKeep), "");
  }
  EXPECT_NE(first_control(all, true), "");
}

// Where a text must be cut to fit, no UTF-8 character is split: one the cut would split is left out whole.
TEST(VisibleText, CutsOnlyBetweenCharacters) {
  struct Case {
    std::string in;
    size_t max;
    std::string kept;
  };
  const Case cases[] = {
      {"abc", 5, "abc"},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"ab\xc3\xa9", 3, "ab"},                // a two-byte character split after its first byte
      {"ab\xc3\xa9", 4, "ab\xc3\xa9"},
      {"a\xe2\x82\xac", 2, "a"},              // a three-byte one after its first byte
      {"a\xe2\x82\xac", 3, "a"},              // or its second
      {"\xf0\x9f\x97\xbbz", 3, ""},          // a four-byte one
      {"\xf0\x9f\x97\xbbz", 4, "\xf0\x9f\x97\xbb"},
      {"ab\xe9" "cd", 3, "ab\xe9"},             // a byte that is not UTF-8 counts as a character of its own
      {"", 0, ""},
      {"x", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(cut_whole_characters(c.in, c.max)), c.kept) << c.in << " " << c.max;
}

// A formatted text is never cut, however long.
TEST(FormatText, IsNeverCut) {
  const std::string path = "/" + std::string(4094, 'p');
  const std::string text = format_text("Error writing file: \"%s\" (error %d)", path.c_str(), -1007);
  EXPECT_EQ(text, "Error writing file: \"" + path + "\" (error -1007)");
  EXPECT_EQ(format_text("%s", ""), "");
}
