// File existence, folder creation along a path, and the replace question.
#include "engine/files/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/files/file_messages.h"
#include "tests/support/headless_host.h"
#include "tests/support/engine_test.h"

namespace fs = std::filesystem;

namespace {
class TempFolder : public EngineTest {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dalvenor_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

bool is_dir(const fs::path& p) { return fs::is_directory(p); }
}  // namespace

TEST_F(TempFolder, MakePathDirsCreatesNestedFoldersWithEitherSeparator) {
  struct Case {
    const char* relative;
    const char* expected_folder;  // relative to the root, "/" separated
  };
  const Case cases[] = {
      {"\\DEM\\Alps\\peak.d4s", "DEM/Alps"},
      {"/pcx/a/b/c/img.pcx", "pcx/a/b/c"},
      {"\\mixed/one\\two/f.tga", "mixed/one/two"},
  };
  for (const Case& c : cases) {
    const std::string path = root_.string() + c.relative;
    make_path_dirs(path.c_str());
    EXPECT_TRUE(is_dir(root_ / c.expected_folder)) << c.relative;
    // The name after the last separator is a file name and is not created.
    const std::string name = path.substr(path.find_last_of("\\/") + 1);
    EXPECT_FALSE(fs::exists(root_ / c.expected_folder / name)) << name;
  }
}

TEST_F(TempFolder, MakePathDirsReusesFoldersOfOtherLetterCase) {
  fs::create_directory(root_ / "Scheme");
  const std::string path = root_.string() + "\\SCHEME\\sub\\x.scm";
  make_path_dirs(path.c_str());
  EXPECT_TRUE(is_dir(root_ / "Scheme" / "sub"));
  EXPECT_FALSE(fs::exists(root_ / "SCHEME"));
}

TEST_F(TempFolder, MakePathDirsIgnoresDrivePrefixAndPathsWithoutSeparator) {
  const fs::path saved = fs::current_path();
  fs::current_path(root_);
  make_path_dirs("D:\\maps\\x.dem");  // the drive prefix is no folder; "D:\maps" may be made
  make_path_dirs("plain.dem");
  fs::current_path(saved);
  EXPECT_FALSE(is_dir(root_ / "D:"));
  EXPECT_FALSE(fs::exists(root_ / "plain.dem"));
}

TEST_F(TempFolder, MakePathDirsStopsAtItsBufferOnOverlongPaths) {
  // 4200 characters of nested folders: the folders within the first 4095 characters, the longest path the system
  // takes, are made (also those past the 255 of old), none beyond.
  std::string path = root_.string();
  std::string deepest_made;
  while (path.size() < 4200) {
    path += "/abcdefghij";
    if (path.size() < 4095) deepest_made = path;
  }
  EXPECT_GT(deepest_made.size(), 4000u);
  path += "/file.dem";
  make_path_dirs(path.c_str());
  EXPECT_TRUE(is_dir(deepest_made));
  // The next folder is past the longest path; it is looked for from inside the deepest one made.
  const fs::path saved = fs::current_path();
  fs::current_path(deepest_made);
  EXPECT_FALSE(fs::exists("abcdefghij"));
  fs::current_path(saved);
}

TEST_F(TempFolder, FileExistsForFilesFoldersAndOtherCase) {
  fs::create_directory(root_ / "Folder");
  FILE* f = std::fopen((root_ / "Folder" / "Land.D4S").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(file_exists((root_ / "Folder").c_str()), 1);
  EXPECT_EQ(file_exists((root_.string() + "\\folder\\land.d4s").c_str()), 1);
  EXPECT_EQ(file_exists((root_ / "missing.d4s").c_str()), 0);
  EXPECT_EQ(file_exists(""), 0);
  EXPECT_EQ(file_exists(nullptr), 0);
}

TEST(ConfirmReplace, AsksWithThePathAndReplaceOrCancel) {
  ScopedHeadlessHost h;
  h->yes_no_answers = {1, 0};
  EXPECT_EQ(confirm_replace("D:\\x.dem"), 1);
  EXPECT_EQ(confirm_replace("D:\\x.dem"), 0);
  ASSERT_EQ(h->messages.size(), 2u);
  EXPECT_EQ(h->messages[0].text, "Replace D:\\x.dem ?");
  EXPECT_EQ(h->messages[0].button1, "Replace");
  EXPECT_EQ(h->messages[0].button2, "Cancel");
}

// A name with control bytes is asked about on one line, each of them escaped; its backslashes stay.
TEST(ConfirmReplace, ShowsTheControlBytesOfTheNameEscaped) {
  ScopedHeadlessHost h;
  confirm_replace("D:\\x\x1b[2J\n.dem");
  ASSERT_EQ(h->messages.size(), 1u);
  EXPECT_EQ(h->messages[0].text, "Replace D:\\x\\x1b[2J\\n.dem ?");
}

// A folder of the name is refused before anything is asked, whichever way the path is spelt, with a message that names
// it whole and says why; the folder stays.
TEST_F(TempFolder, ConfirmReplaceRefusesAFolderWithoutAsking) {
  fs::create_directory(root_ / "dir.d4s");
  const std::string spellings[] = {(root_ / "dir.d4s").string(), (root_ / "DIR.D4S").string(),
                                   root_.string() + "\\Dir.D4s"};
  for (const std::string& path : spellings) {
    ScopedHeadlessHost h;
    h->yes_no_answers = {1};  // Replace, were it asked
    const int32_t errors = file_errors_shown;
    EXPECT_EQ(confirm_replace(path.c_str()), 0) << path;
    ASSERT_EQ(h->messages.size(), 1u) << path;
    EXPECT_EQ(h->messages[0].text, "Error writing file: \"" + path + "\" It is a folder: choose another name.");
    EXPECT_EQ(h->messages[0].button1, "  OK  ");
    EXPECT_EQ(file_errors_shown, errors + 1);
    EXPECT_TRUE(is_dir(root_ / "dir.d4s"));
  }
}
