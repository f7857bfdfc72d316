// Path resolution: separators, letter case, missing names, and what the resolution tells of existence.
#include "engine/files/file_open.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/file_utils.h"
#include "engine/files/lookup_cache.h"
#include "engine/host/system.h"
#include "tests/support/engine_test.h"

namespace fs = std::filesystem;

namespace {

// A small tree of mixed-case names under a fresh temporary folder, which is also the working folder:
//   Maps/Alps.D4S  Maps/Sub/deep.txt  Twin/  TWIN/  Dangle -> nowhere  LinkDir -> Maps
class ResolvePathTest : public EngineTest {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "dalvenor_resolve_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = fs::canonical(pattern).string();
    fs::create_directories(root_ + "/Maps/Sub");
    std::ofstream(root_ + "/Maps/Alps.D4S") << "x";
    std::ofstream(root_ + "/Maps/Sub/deep.txt") << "x";
    fs::create_directory(root_ + "/Twin");
    fs::create_directory(root_ + "/TWIN");
    fs::create_symlink("nowhere", root_ + "/Dangle");
    fs::create_directory_symlink("Maps", root_ + "/LinkDir");
    ASSERT_EQ(::getcwd(old_cwd_, sizeof old_cwd_), old_cwd_);
    ASSERT_EQ(::chdir(root_.c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(::chdir(old_cwd_), 0);
    fs::remove_all(root_);
  }
  // The text with each "@" replaced by the fixture's folder.
  std::string at_root(const char* text) const {
    std::string s;
    for (const char* c = text; *c; ++c) s += *c == '@' ? root_ : std::string(1, *c);
    return s;
  }
  // The twin folder that comes first in the folder's listing: a name matching both is resolved to it.
  std::string first_twin() const {
    std::string first;
    system_list_folder(root_.c_str(), [&](const char* name) {
      if (std::strcmp(name, "Twin") != 0 && std::strcmp(name, "TWIN") != 0) return true;
      first = name;
      return false;
    });
    return first;
  }

  std::string root_;
  char old_cwd_[4096];
};

struct Case {
  const char* path;      // "@" stands for the fixture's folder
  const char* resolved;  // "@" as above; "<twin>" for the twin listed first
  int32_t exists;        // what file_exists says
};

const Case kCases[] = {
    // Paths that exist as written, separators made "/".
    {"@/Maps/Alps.D4S", "@/Maps/Alps.D4S", 1},
    {"@\\Maps\\Alps.D4S", "@/Maps/Alps.D4S", 1},
    {"@/TWIN", "@/TWIN", 1},
    {"@/Twin", "@/Twin", 1},
    {"/", "/", 1},
    {"\\", "/", 1},
    // Names found in another letter case, at any depth.
    {"@/maps/alps.d4s", "@/Maps/Alps.D4S", 1},
    {"@/MAPS/sub/DEEP.TXT", "@/Maps/Sub/deep.txt", 1},
    {"@/linkdir/SUB", "@/LinkDir/Sub", 1},
    {"@/twin", "@/<twin>", 1},
    // From the first name that exists in no case on, the rest stays as written.
    {"@/Maps/SUB/new.txt", "@/Maps/Sub/new.txt", 0},
    {"@/maps/Missing/ALPS.D4S", "@/Maps/Missing/ALPS.D4S", 0},
    {"@/Maps/Alps.D4S/x", "@/Maps/Alps.D4S/x", 0},
    // Closing and doubled separators, "." and "..".
    {"@/maps/", "@/Maps/", 1},
    {"@//maps\\\\sub//", "@/Maps/Sub/", 1},
    {"@/Maps/./SUB/../alps.d4s", "@/Maps/./Sub/../Alps.D4S", 1},
    {"@/Maps/Alps.D4S/", "@/Maps/Alps.D4S/", 0},  // a file is no folder
    {"@/maps/alps.d4s/", "@/Maps/Alps.D4S/", 0},
    // A link leading nowhere is found by its name, yet nothing is there.
    {"@/dangle", "@/Dangle", 0},
    {"@/DANGLE/x", "@/Dangle/x", 0},
    // Relative paths mean the working folder (the fixture's).
    {"maps\\alps.d4s", "Maps/Alps.D4S", 1},
    {"Maps", "Maps", 1},
    {"./MAPS/Sub", "./Maps/Sub", 1},
    {"nothing\\here.txt", "nothing/here.txt", 0},
    {"..", "..", 1},
};

// Every case gives the same answers whether the lookups share their listings or not.
TEST_F(ResolvePathTest, NamesAreFoundRegardlessOfCaseAndSeparators) {
  const std::string twin = first_twin();
  ASSERT_FALSE(twin.empty());
  for (int mode = 0; mode < 3; ++mode) {
    // 0: no scope; 1: in a scope, each case looked up first; 2: the same scope, every answer reused.
    LookupCacheScope* scope = mode > 0 ? new LookupCacheScope(root_.c_str()) : nullptr;
    for (int pass = 0; pass < (mode > 0 ? 2 : 1); ++pass) {
      for (const Case& c : kCases) {
        const std::string path = at_root(c.path);
        std::string expected = at_root(c.resolved);
        if (const size_t t = expected.find("<twin>"); t != std::string::npos) expected.replace(t, 6, twin);
        SCOPED_TRACE(path + " (mode " + std::to_string(mode) + ", pass " + std::to_string(pass) + ")");
        char out[4096];
        EXPECT_EQ(resolve_path(path.c_str(), out, sizeof out), expected.size());
        EXPECT_EQ(std::string(out), expected);
        EXPECT_EQ(file_exists(path.c_str()), c.exists);
        char spelled[4096] = "";
        EXPECT_EQ(find_existing_path(path.c_str(), spelled, sizeof spelled), c.exists);
        EXPECT_EQ(std::string(spelled), expected);
      }
    }
    delete scope;
  }
}

TEST_F(ResolvePathTest, EmptyNullAndTooSmallBuffers) {
  char out[64] = "unchanged";
  EXPECT_EQ(resolve_path("", out, sizeof out), 0u);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(file_exists(""), 0);
  EXPECT_EQ(resolve_path(nullptr, out, sizeof out), 0u);
  // "Maps/Alps.D4S" needs 14 bytes with its terminator.
  std::strcpy(out, "unchanged");
  EXPECT_EQ(resolve_path("maps/alps.d4s", out, 13), 0u);
  EXPECT_STREQ(out, "unchanged");
  EXPECT_EQ(find_existing_path("maps/alps.d4s", out, 13), 0);
  EXPECT_EQ(resolve_path("maps/alps.d4s", out, 14), 13u);
  EXPECT_STREQ(out, "Maps/Alps.D4S");
}

}  // namespace
