// The system interface: processes, working folder, environment, listing, temporary files and sync.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/host/system.h"

namespace {

// A fresh folder under the test's temporary area, removed with its entries at the end. Its name
// holds the process and the test, since tests run side by side in separate processes and their
// fixtures may sit at the same address in each.
class SystemTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, though TearDown still runs.
  // system_make_folder refuses a folder that exists, so each test starts with an empty one.
  void SetUp() override {
    folder_ = ::testing::TempDir() + "dalvenor_system_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_TRUE(system_make_folder(folder_.c_str()));
  }
  // The names are gathered first and removed after the listing has ended, so the folder does not
  // change while it is being read. The last call removes the folder only if it is empty, which is
  // why the tests that make "Sub" remove it themselves.
  void TearDown() override {
    std::vector<std::string> names;
    system_list_folder(folder_.c_str(), [&](const char* name) {
      if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) names.push_back(name);
      return true;
    });
    for (const std::string& n : names) system_remove_file((folder_ + "/" + n).c_str());
    std::remove(folder_.c_str());
  }
  std::string folder_;
};

TEST_F(SystemTest, ProcessesGiveTheirExitCodeOrMinusTheError) {
  // The arguments are writable arrays because the argument list holds plain char pointers, and a
  // null pointer ends each list. In the last script the shell puts its own process number for $$
  // and so dies by signal 9, expected back as 128 + 9 = 137.
  char sh[] = "/bin/sh", flag[] = "-c", three[] = "exit 3", killed[] = "kill -9 $$";
  char* exit3[] = {sh, flag, three, nullptr};
  char* signal9[] = {sh, flag, killed, nullptr};
  EXPECT_EQ(system_run_and_wait(exit3), 3);
  EXPECT_EQ(system_run_and_wait(signal9), 128 + 9);
  char missing[] = "/nonexistent/dalvenor-program";
  char* none[] = {missing, nullptr};
  // A program that cannot be started gives a negative number, which no exit code can be mistaken
  // for.
  EXPECT_EQ(system_run_and_wait(none), -ENOENT);
}

TEST_F(SystemTest, WorkingFolderChangesAndComesBack) {
  char here[4096], there[4096];
  ASSERT_TRUE(system_current_folder(here, sizeof here));
  // Room for one character and the terminator: only the path "/" would fit.
  char tiny[2];
  EXPECT_FALSE(system_current_folder(tiny, sizeof tiny));  // does not fit
  ASSERT_TRUE(system_change_folder(folder_.c_str()));
  ASSERT_TRUE(system_current_folder(there, sizeof there));
  // Only part of the name is compared, since the system may report the path with symbolic links
  // resolved, unlike folder_.
  EXPECT_NE(std::string(there).find("dalvenor_system_"), std::string::npos);
  EXPECT_FALSE(system_change_folder((folder_ + "/missing").c_str()));
  // The working folder belongs to the whole process, and TearDown is about to remove this one.
  ASSERT_TRUE(system_change_folder(here));
}

TEST_F(SystemTest, EnvironmentStatusListingAndFolders) {
  EXPECT_EQ(system_environment("DALVENOR_SURELY_NOT_SET"), nullptr);
  EXPECT_NE(system_environment("PATH"), nullptr);
  EXPECT_TRUE(system_path_exists(folder_.c_str()));
  EXPECT_FALSE(system_make_folder(folder_.c_str()));  // exists already
  EXPECT_TRUE(system_make_folder((folder_ + "/Sub").c_str()));
  std::vector<std::string> names;
  EXPECT_TRUE(system_list_folder(folder_.c_str(), [&](const char* name) {
    names.push_back(name);
    return true;
  }));
  EXPECT_NE(std::find(names.begin(), names.end(), "Sub"), names.end());
  int visits = 0;
  // The first call raises visits to 1, and 1 < 1 is false, so the visitor asks to stop at the
  // first entry.
  system_list_folder(folder_.c_str(), [&](const char*) { return ++visits < 1; });
  EXPECT_EQ(visits, 1);  // visiting stops when asked to
  EXPECT_FALSE(system_list_folder((folder_ + "/missing").c_str(), [](const char*) { return true; }));
  std::remove((folder_ + "/Sub").c_str());
  EXPECT_FALSE(system_path_exists((folder_ + "/Sub").c_str()));
}

// The listing tells folders from other entries; a symbolic link is left unknown, since it may lead nowhere.
TEST_F(SystemTest, ListingTellsTheKindOfEachEntry) {
  ASSERT_TRUE(system_make_folder((folder_ + "/Sub").c_str()));
  std::fclose(std::fopen((folder_ + "/file").c_str(), "w"));
  // The target is never created: a symbolic link can be made without one.
  ASSERT_EQ(::symlink("nowhere", (folder_ + "/link").c_str()), 0);
  std::vector<std::pair<std::string, SystemListedKind>> seen;
  EXPECT_TRUE(system_list_folder_kinds(folder_.c_str(), [&](const char* name, SystemListedKind kind) {
    if (name[0] != '.') seen.emplace_back(name, kind);
    return true;
  }));
  // The order of a listing is up to the file system. Sorted by byte value, the capital S comes
  // before the small letters, as in the expected list.
  std::sort(seen.begin(), seen.end());
  const std::vector<std::pair<std::string, SystemListedKind>> expected = {
      {"Sub", kListedFolder}, {"file", kListedOther}, {"link", kListedUnknown}};
  EXPECT_EQ(seen, expected);
  std::remove((folder_ + "/Sub").c_str());
  EXPECT_FALSE(system_list_folder_kinds((folder_ + "/missing").c_str(), [](const char*, SystemListedKind) {
    return true;
  }));
}

TEST_F(SystemTest, TemporaryFilesAreUniqueWritableAndSynced) {
  // Both start from the same template, and each call writes the name it chose over its own string,
  // so a and b must differ afterwards.
  std::string a = folder_ + "/.t.XXXXXX", b = a;
  FILE* fa = system_open_temp_file(a.data());
  FILE* fb = system_open_temp_file(b.data());
  ASSERT_NE(fa, nullptr);
  ASSERT_NE(fb, nullptr);
  EXPECT_NE(a, b);
  EXPECT_GE(std::fputs("data", fa), 0);
  // Written text may still sit in the stream's buffer; flushing hands it to the system before the
  // sync.
  EXPECT_EQ(std::fflush(fa), 0);
  EXPECT_TRUE(system_sync_file(fa));
  std::fclose(fa);
  std::fclose(fb);
  EXPECT_TRUE(system_path_exists(a.c_str()));
  EXPECT_TRUE(system_remove_file(a.c_str()));
  // The name is already gone, so a second removal fails. The file of b is left to TearDown, which
  // skips only "." and ".." and so reaches names that start with a dot.
  EXPECT_FALSE(system_remove_file(a.c_str()));
  std::string bad = folder_ + "/missing/.t.XXXXXX";
  EXPECT_EQ(system_open_temp_file(bad.data()), nullptr);
}

}  // namespace
