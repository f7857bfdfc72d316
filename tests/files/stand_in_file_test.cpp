// Stand-in files are made under a name nothing has, touch no file they did not make, and take what the file they
// replace was: its permissions, its link, its other names.
#include "engine/files/stand_in_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/files/file_size_limit.h"
#include "tests/files/image_test_support.h"

using imgtest::TempDir;

namespace {

std::vector<uint8_t> bytes_of(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string text_of(const std::string& path) {
  const auto bytes = imgtest::read_bytes(path);
  return std::string(bytes.begin(), bytes.end());
}

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// True when the text is whole UTF-8 characters: no character is cut.
bool whole_utf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Writes text into an open stand-in and puts it in place; 1 done.
int32_t finish(StandInFile* s, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), s->file) != text.size()) return 0;
  return stand_in_close(s) == 1 && stand_in_place(s) == 1 ? 1 : 0;
}

}  // namespace

// Working files of animations are named after their target; a name that a file has already (kept by an earlier run,
// or being written by another run) is passed over and the file left as it is.
TEST(StandInFile, APartialNameThatIsTakenIsPassedOverAndItsFileLeftAlone) {
  TempDir dir;
  const std::string target = dir.file("anim.DAN");
  imgtest::write_bytes(dir.file("anim.DAN.partial"), bytes_of("kept by an earlier run"));
  ASSERT_EQ(::symlink("elsewhere", dir.file("anim.DAN.2.partial").c_str()), 0);  // a dangling link has the name too
  StandInFile s;
  ASSERT_EQ(stand_in_open(&s, target.c_str(), kStandInPartial), 1);
  EXPECT_EQ(std::string(s.temp), dir.file("anim.DAN.3.partial"));
  StandInFile second;
  ASSERT_EQ(stand_in_open(&second, target.c_str(), kStandInPartial), 1);
  EXPECT_EQ(std::string(second.temp), dir.file("anim.DAN.4.partial"));
  stand_in_discard(&second);
  ASSERT_EQ(finish(&s, "frames"), 1);
  EXPECT_EQ(text_of(target), "frames");
  EXPECT_EQ(text_of(dir.file("anim.DAN.partial")), "kept by an earlier run");
  EXPECT_FALSE(imgtest::exists(dir.file("elsewhere")));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"anim.DAN", "anim.DAN.2.partial", "anim.DAN.partial"}));
}

// A stand-in whose name another file has taken since (the user moved it away, say) is neither removed nor put in
// place: only the file this record made is ever removed or renamed.
TEST(StandInFile, AFileThatTookTheStandInsNameIsNeverRemovedOrPutInPlace) {
  TempDir dir;
  const std::string target = dir.file("movie.AVI");
  imgtest::write_bytes(target, bytes_of("old movie"));
  for (const bool discard : {true, false}) {
    SCOPED_TRACE(discard ? "discarded" : "put in place");
    StandInFile s;
    ASSERT_EQ(stand_in_open(&s, target.c_str(), kStandInPartial), 1);
    const std::string temp = s.temp;
    ASSERT_EQ(std::rename(temp.c_str(), dir.file("moved").c_str()), 0);
    imgtest::write_bytes(temp, bytes_of("another file"));
    if (discard) {
      stand_in_discard(&s);
    } else {
      EXPECT_EQ(finish(&s, "new movie"), 0);
      stand_in_discard(&s);
    }
    EXPECT_EQ(text_of(temp), "another file");
    EXPECT_EQ(text_of(target), "old movie");
    std::remove(temp.c_str());
  }
}

// The stand-in has the permissions of the file it replaces before a byte is written into it (a private file's data
// are never readable by others on the way), and of a new file when there was none; a symbolic link is followed, so
// the file it leads to is replaced and the link stays.
TEST(StandInFile, TakesThePermissionsAndTheLinkOfTheFileItReplaces) {
  TempDir dir;
  const mode_t new_file = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }();
  for (const int32_t naming : {kStandInHidden, kStandInPartial}) {
    SCOPED_TRACE(naming);
    const std::string target = dir.file("private.bin");
    for (const mode_t mode : {0600, 0640, 0755}) {
      imgtest::write_bytes(target, bytes_of("old"));
      ASSERT_EQ(::chmod(target.c_str(), mode), 0);
      StandInFile s;
      ASSERT_EQ(stand_in_open(&s, target.c_str(), naming), 1);
      EXPECT_EQ(mode_of(s.temp), mode);
      ASSERT_EQ(finish(&s, "new"), 1);
      EXPECT_EQ(mode_of(target), mode);
      EXPECT_EQ(text_of(target), "new");
    }
    std::remove(target.c_str());
    StandInFile fresh;
    ASSERT_EQ(stand_in_open(&fresh, target.c_str(), naming), 1);
    ASSERT_EQ(finish(&fresh, "made"), 1);
    EXPECT_EQ(mode_of(target), new_file);

    imgtest::write_bytes(dir.file("real/anim.DAN"), bytes_of("real"));
    std::remove(dir.file("link.DAN").c_str());
    ASSERT_EQ(::symlink("real/anim.DAN", dir.file("link.DAN").c_str()), 0);
    StandInFile linked;
    ASSERT_EQ(stand_in_open(&linked, dir.file("link.DAN").c_str(), naming), 1);
    EXPECT_EQ(std::string(linked.temp).rfind(dir.file("real/"), 0), 0u) << linked.temp;
    ASSERT_EQ(finish(&linked, "through the link"), 1);
    struct stat st {};
    ASSERT_EQ(::lstat(dir.file("link.DAN").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(text_of(dir.file("real/anim.DAN")), "through the link");
  }
}

// A file of several names is filled in place, so that every name sees the new data.
TEST(StandInFile, AFileOfSeveralNamesIsFilledInPlace) {
  TempDir dir;
  imgtest::write_bytes(dir.file("one"), bytes_of("a longer old text"));
  ASSERT_EQ(::link(dir.file("one").c_str(), dir.file("two").c_str()), 0);
  StandInFile s;
  ASSERT_EQ(stand_in_open(&s, dir.file("two").c_str(), kStandInPartial), 1);
  ASSERT_EQ(finish(&s, "short"), 1);
  EXPECT_EQ(text_of(dir.file("one")), "short");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"one", "two"}));
}

// A file of several names on a disk without room for the new data is left byte for byte as it was (the new data are
// wider than the room the system gives the file, as a full disk would): the room is made sure of before the old data
// change, and the stand-in keeps the whole new data.
TEST(StandInFile, AFileOfSeveralNamesWithoutRoomForTheNewDataStaysAsItWas) {
  TempDir dir;
  std::vector<uint8_t> old(10000), fresh(40000);
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7 + 1);
  for (size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<uint8_t>(i * 13 + 5);
  for (const int32_t naming : {kStandInHidden, kStandInPartial}) {
    SCOPED_TRACE(naming);
    imgtest::write_bytes(dir.file("one"), old);
    std::remove(dir.file("two").c_str());
    ASSERT_EQ(::link(dir.file("one").c_str(), dir.file("two").c_str()), 0);
    StandInFile s;
    ASSERT_EQ(stand_in_open(&s, dir.file("two").c_str(), naming), 1);
    ASSERT_EQ(std::fwrite(fresh.data(), 1, fresh.size(), s.file), fresh.size());
    ASSERT_EQ(stand_in_close(&s), 1);
    const std::string temp = s.temp;
    {
      imgtest::FileSizeLimit limit(24576);
      EXPECT_EQ(stand_in_place(&s), 0);
    }
    EXPECT_EQ(imgtest::read_bytes(dir.file("one")), old);
    EXPECT_TRUE(same_file(dir.file("one"), dir.file("two")));
    EXPECT_EQ(imgtest::read_bytes(temp), fresh);
    // With room, the same stand-in fills both names.
    ASSERT_EQ(stand_in_place(&s), 1);
    EXPECT_EQ(imgtest::read_bytes(dir.file("one")), fresh);
    EXPECT_TRUE(same_file(dir.file("one"), dir.file("two")));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"one", "two"}));
  }
}

// Any name the system takes can be replaced: where the stand-in's usual name would be longer than a name or a whole
// path may be, it takes a shorter one in the same folder, cut between characters, and temp gives it.
TEST(StandInFile, NamesAtTheSystemsLimitTakeAShorterStandInName) {
  TempDir dir;
  // A folder whose whole path leaves left bytes of the longest the system takes (4,095 bytes) for a name in it.
  const auto deep_folder = [&](size_t left) {
    std::string folder = dir.path();
    while (4095 - left - folder.size() > 203) folder.append(1, '/').append(200, 'd');
    folder.append(1, '/').append(4095 - left - folder.size() - 1, 'e');
    EXPECT_EQ(folder.size() + 1 + left, 4095u);
    std::filesystem::create_directories(folder);
    return folder + "/";
  };
  std::string accents;
  for (int32_t i = 0; i < 127; ++i) accents += "\xc3\xa9";  // 254 bytes of two-byte characters
  const struct {
    const char* what;
    std::string target;
  } cases[] = {
      {"a name of 255 bytes", dir.file(std::string(251, 'm') + ".AVI")},
      {"a name of 255 bytes of two-byte characters", dir.file(accents + "x")},
      {"a whole path of 4,095 bytes", deep_folder(198) + std::string(194, 'p') + ".AVI"},
      {"a short name at the end of a whole path of 4,095 bytes", deep_folder(5) + "a.AVI"},
      {"a name of one byte at the end of a whole path of 4,095 bytes", deep_folder(1) + "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.target.size(), 4095u);
    ASSERT_LE(c.target.size() - c.target.rfind('/') - 1, 255u);
    const std::string folder = c.target.substr(0, c.target.rfind('/') + 1);
    for (const int32_t naming : {kStandInHidden, kStandInPartial}) {
      SCOPED_TRACE(naming);
      for (const bool existing : {false, true}) {
        if (existing) imgtest::write_bytes(c.target, bytes_of("old"));
        StandInFile s, second;
        ASSERT_EQ(stand_in_open(&s, c.target.c_str(), naming), 1);
        const std::string temp = s.temp;
        EXPECT_EQ(temp.rfind(folder, 0), 0u) << temp;
        EXPECT_LE(temp.size(), 4095u);
        const std::string name = temp.substr(folder.size());
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_TRUE(whole_utf8(name)) << name;
        EXPECT_TRUE(imgtest::exists(temp));
        // A second stand-in of that name at the same time takes another name.
        ASSERT_EQ(stand_in_open(&second, c.target.c_str(), naming), 1);
        EXPECT_NE(std::string(second.temp), temp);
        stand_in_discard(&second);
        ASSERT_EQ(finish(&s, "new"), 1);
        EXPECT_EQ(text_of(c.target), "new");
        EXPECT_FALSE(imgtest::exists(temp));
      }
      std::remove(c.target.c_str());
    }
  }
}

// A record that was never opened (or whose opening failed) closes no descriptor and ends no registration when it is
// dropped or kept: descriptor 0 is another's, here a file standing in for the program's standard input.
TEST(StandInFile, ARecordNeverOpenedClosesNoDescriptorOfAnothers) {
  TempDir dir;
  imgtest::write_bytes(dir.file("input"), bytes_of("hello"));
  const int saved = ::dup(0);
  ASSERT_GE(saved, 0);
  const int held = ::open(dir.file("input").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::dup2(held, 0), 0);
  ::close(held);
  struct stat before {};
  ASSERT_EQ(::fstat(0, &before), 0);
  for (int32_t k = 0; k < 4; ++k) {
    StandInFile value{};
    StandInFile plain;
    StandInFile failed;
    EXPECT_EQ(stand_in_open(&failed, dir.path().c_str(), kStandInHidden), 0);  // a folder
    for (StandInFile* s : {&value, &plain, &failed}) {
      if (k % 2 == 0) {
        stand_in_discard(s);
      } else {
        stand_in_keep(s);
      }
    }
  }
  struct stat after {};
  const bool open = ::fstat(0, &after) == 0;
  ::dup2(saved, 0);
  ::close(saved);
  ASSERT_TRUE(open) << "descriptor 0 was closed";
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_dev, before.st_dev);
}
