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
    EXPECT_GE(row.code, kScriptCodeFirst);
    EXPECT_LE(row.code, kScriptCodeLast);
    EXPECT_NE(row.code, kScriptCodeWithoutKeyword);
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
      {"Render", kKwRender},
      {"render", kKwRender},
      {"RENDER", kKwRender},
      {"rEnDeR with trailing words", kKwRender},
      {"  Render", kKwRender},                      // leading blanks are skipped
      {"Render2", 0},                               // a longer word is not the keyword
      {"Renderer", 0},
      {"Rende", 0},
      {"Rem anything at all", kKwRem},
      {"rem", kKwRem},
      {"Remark", 0},                                // "Rem" must be a whole word
      {";", kKwRem},
      {"; a comment", kKwRem},
      {";Render", kKwRem},                          // a semicolon directly followed by text is a comment
      {"FractalDimension 2", kKwFractalDimension},  // aliases share a code
      {"FractalRoughness 2", kKwFractalDimension},
      {"FeatureSize4", kKwFractalDivisor4},
      {"FractalDivisor4", kKwFractalDivisor4},
      {"FractalDivisor 4", kKwFractalDivisor},
      {"Tree3Off", kKwTree3None},
      {"Tree3None", kKwTree3None},
      {"UnLockPalette", kKwLockUnPalette},
      {"LockUnPalette", kKwLockUnPalette},
      {"ExagerationOff", kKwExagerationOff},
      {"ExaggerationOff", kKwExagerationOff},
      {"SaveTarga24 x.tga", kKwSaveTarga24},
      {"SaveTarga x.tga", kKwSaveTarga24},
      {"DefaultDirJPG24 c:\\", kKwDefaultDirJPG24},
      {"SetColorRoad", kKwSetColorRoad},
      {"SetColorRoad1", kKwSetColorRoad1},
      {"Tree4CactusOff", kKwTree4CactusOff},
      {"Tree1OakOn", kKwTree1OakOn},
      {"Temporary", kKwTemporary},
      {"LoadPCX name", kKwLoadPCX},                 // in the table, though it has no routine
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
  const std::set<int32_t> without = {kScriptCodeWithoutKeyword, kKwLoadPCX, kKwSunPosition,
                                     kKwSunSpeed, kKwMoonPosition, kKwMoonSpeed};
  for (int32_t code = kScriptCodeFirst; code <= kScriptCodeLast; ++code) {
    EXPECT_EQ(script_code_state(code), without.count(code) ? 0 : 1) << code;
  }
  EXPECT_EQ(script_code_state(0), 0);
  EXPECT_EQ(script_code_state(kScriptCodeLast + 1), 0);
}

}  // namespace
