// The keyword table and the lexical rules: table shape, matching by case, aliases, comments, keyframe lines.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "engine/script/script_keywords.h"

namespace {

std::string upper(const char* s) {
  std::string out;
  for (; *s; ++s) out += static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
  return out;
}

TEST(ScriptKeywords, TableShape) {
  ASSERT_EQ(script_keyword_count(), 336);
  std::set<int32_t> codes;
  std::set<std::string> words;
  for (int32_t i = 0; i < 336; ++i) {
    const ScriptKeyword& row = script_keywords[i];
    SCOPED_TRACE(row.keyword);
    const size_t len = std::strlen(row.keyword);
    if (std::strcmp(row.keyword, ";") != 0) {
      ASSERT_GE(len, 2u);
      EXPECT_EQ(row.keyword[len - 1], ' ');
      EXPECT_NE(row.keyword[len - 2], ' ');
    }
    EXPECT_GE(row.code, 1000);
    EXPECT_LE(row.code, 1309);
    EXPECT_NE(row.code, 1168);
    codes.insert(row.code);
    EXPECT_TRUE(words.insert(upper(row.keyword)).second) << "duplicate ignoring case";
    // Every keyword finds its own code.
    EXPECT_EQ(lookup_script_keyword(row.keyword), row.code);
  }
  EXPECT_EQ(codes.size(), 309u);
  EXPECT_EQ(script_keywords[336].keyword, nullptr);
}

TEST(ScriptKeywords, Lookup) {
  struct Case {
    const char* line;
    int32_t code;
  } cases[] = {
      {"Render", 1001},
      {"render", 1001},
      {"RENDER", 1001},
      {"rEnDeR with trailing words", 1001},
      {"  Render", 1001},            // leading blanks are skipped
      {"Render2", 0},                // a longer word is not the keyword
      {"Renderer", 0},
      {"Rende", 0},
      {"Rem anything at all", 1000},
      {"rem", 1000},
      {"Remark", 0},                 // "Rem" must be a whole word
      {";", 1000},
      {"; a comment", 1000},
      {";Render", 1000},             // a semicolon directly followed by text is a comment
      {"FractalDimension 2", 1037},  // aliases share a code
      {"FractalRoughness 2", 1037},
      {"FeatureSize4", 1041},
      {"FractalDivisor4", 1041},
      {"FractalDivisor 4", 1038},
      {"Tree3Off", 1076},
      {"Tree3None", 1076},
      {"UnLockPalette", 1115},
      {"LockUnPalette", 1115},
      {"ExagerationOff", 1225},
      {"ExaggerationOff", 1225},
      {"SaveTarga24 x.tga", 1264},
      {"SaveTarga x.tga", 1264},
      {"DefaultDirJPG24 c:\\", 1249},
      {"SetColorRoad", 1170},
      {"SetColorRoad1", 1171},
      {"Tree4CactusOff", 1113},
      {"Tree1OakOn", 1082},
      {"Temporary", 1309},
      {"LoadPCX name", 1271},        // in the table, though it has no routine
      {"NoSuchWord", 0},
      {"", 0},
      {"   ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookup_script_keyword(c.line), c.code) << '"' << c.line << '"';
  }
}

TEST(ScriptKeywords, KeywordDiffers) {
  EXPECT_EQ(keyword_differs("Render ", "Render"), 0);
  EXPECT_EQ(keyword_differs("Render ", "rENDER"), 0);
  EXPECT_EQ(keyword_differs("Render ", "Render2"), 1);
  EXPECT_EQ(keyword_differs("Render ", "Rend"), 1);
  EXPECT_EQ(keyword_differs(";", ";;;"), 0);
  EXPECT_EQ(keyword_differs("Rem ", ""), 1);
}

TEST(ScriptKeywords, KeyframeLines) {
  struct Case {
    const char* line;
    int32_t numeric;
  } cases[] = {
      {"  -100.0, 200.5, 300, 0, 45, -10", 1},
      {"+ - 5", 1},  // a keyframe line that will fail to parse as six numbers
      {"\t7", 1},
      {"-a", 0},
      {"Render", 0},
      {" - + ", 0},  // only signs and blanks
      {"", 0},
      {".5, 1, 2, 3, 4, 5", 0},  // the first character that counts must be a digit
  };
  for (const Case& c : cases) EXPECT_EQ(line_is_numeric(c.line), c.numeric) << '"' << c.line << '"';
}

TEST(ScriptKeywords, FirstWordIsBounded) {
  std::string long_word(400, 'A');
  char word[16];
  script_first_word(long_word.c_str(), word, sizeof word);
  EXPECT_EQ(std::strlen(word), 15u);
  EXPECT_EQ(lookup_script_keyword(long_word.c_str()), 0);
}

}  // namespace

#include "engine/script/script_interpreter.h"

namespace {

// Every code of the table has its routine, except the six codes that take the unmatched-line path.
TEST(ScriptKeywords, EveryCodeHasItsRoutine) {
  const std::set<int32_t> without = {1168, 1271, 1294, 1295, 1298, 1299};
  for (int32_t code = 1000; code <= 1309; ++code) {
    EXPECT_EQ(script_code_state(code), without.count(code) ? 0 : 1) << code;
  }
  EXPECT_EQ(script_code_state(0), 0);
  EXPECT_EQ(script_code_state(1310), 0);
}

}  // namespace
