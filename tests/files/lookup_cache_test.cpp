// The lookup cache: answers are shared while a scope lives and forgotten when the outermost one ends.
#include "engine/files/lookup_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/file_utils.h"
#include "tests/support/engine_test.h"

namespace fs = std::filesystem;

namespace {

class LookupCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dalvenor_lookup_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern).string();
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string root_;
};

// Inside a scope a folder is read once: a file made meanwhile (which callers must not do) stays unseen, which shows
// the listing is reused. An inner scope's end keeps the answers; the outer one's drops them, and the file is found.
TEST_F(LookupCacheTest, AFolderIsReadOnceWhileAScopeLivesAndAfreshAfterIt) {
  const std::string other_case = root_ + "/later.scr";
  {
    const LookupCacheScope outer(root_.c_str());
    EXPECT_EQ(file_exists(other_case.c_str()), 0);  // lists the folder
    std::ofstream(root_ + "/Later.Scr") << "x";
    {
      const LookupCacheScope inner(nullptr);
      EXPECT_EQ(file_exists(other_case.c_str()), 0);
    }
    EXPECT_EQ(file_exists(other_case.c_str()), 0);
    EXPECT_EQ(file_exists("later.scr"), 0);
  }
  EXPECT_EQ(file_exists(other_case.c_str()), 1);
  char out[4096];
  ASSERT_TRUE(find_existing_path(other_case.c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), root_ + "/Later.Scr");
}

// Relative paths share the answers of the working folder named to the scope.
TEST_F(LookupCacheTest, RelativePathsShareTheWorkingFolderAnswers) {
  char old[4096];
  ASSERT_EQ(::getcwd(old, sizeof old), old);
  ASSERT_EQ(::chdir(root_.c_str()), 0);
  {
    const LookupCacheScope scope((root_ + "/").c_str());
    EXPECT_EQ(file_exists((root_ + "/later.scr").c_str()), 0);  // lists the folder by its absolute name
    std::ofstream(root_ + "/Later.Scr") << "x";
    EXPECT_EQ(file_exists("later.scr"), 0);  // "." is the same folder, already read
    EXPECT_EQ(lookup_path_exists("."), true);
  }
  EXPECT_EQ(file_exists("later.scr"), 1);
  ASSERT_EQ(::chdir(old), 0);
}

}  // namespace
