// The file requester: folder, name and relative path of a choice, cancelling, and the preview fit.
#include "engine/files/file_requester.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/files/bmp_format.h"
#include "tests/support/headless_host.h"
#include "tests/files/image_test_support.h"

namespace {
// Runs the test body in a temporary working folder.
class WorkingFolder {
 public:
  // Remembers the present folder before moving into dir_. If it can't be read, "." is kept, and
  // the destructor then stays where it is.
  WorkingFolder() {
    char old[4096];
    old_ = ::getcwd(old, sizeof old) ? old : ".";
    EXPECT_EQ(::chdir(dir_.path().c_str()), 0);
  }
  // The body runs before the members are destroyed, so the process has left the temporary folder
  // by the time dir_ goes.
  ~WorkingFolder() { EXPECT_EQ(::chdir(old_.c_str()), 0); }
  const imgtest::TempDir& dir() const { return dir_; }

 private:
  imgtest::TempDir dir_;
  std::string old_;
};

std::string upper(std::string s) {
  // Taking each character as unsigned char matters: std::toupper is undefined for negative values,
  // which bytes above 127 become where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}
}  // namespace

// The returned folder keeps the separators of the choice but closes with a backslash, while the
// path loses the working folder and the slash after it. A choice outside the working folder keeps
// its whole path, and "D:A.PCX" splits after the colon with no backslash added.
TEST(FileRequester, ChoiceGivesFolderNameAndPathRelativeToTheWorkingFolder) {
  WorkingFolder work;
  const std::string cwd = work.dir().path();
  struct Case {
    std::string chosen, folder, name, path;
  };
  const Case cases[] = {
      {cwd + "/IMG/A.PCX", cwd + "/IMG\\", "A.PCX", "IMG/A.PCX"},
      {upper(cwd) + "/img/b.pcx", upper(cwd) + "/img\\", "b.pcx", "img/b.pcx"},  // letter case ignored
      {"D:\\WORK\\IMG\\A.PCX", "D:\\WORK\\IMG\\", "A.PCX", "D:\\WORK\\IMG\\A.PCX"},
      {"D:A.PCX", "D:", "A.PCX", "D:A.PCX"},
  };
  for (const Case& c : cases) {
    ScopedHeadlessHost host;
    host->file_choices.push_back(c.chosen);
    // Folder and name start with old values, so the checks also show that a choice replaces both.
    char spare[256] = "", folder[256] = "PCX\\", name[256] = "old.pcx", path[256] = "";
    ASSERT_EQ(file_requester("Load PCX file", spare, folder, name, "*.PCX", path, 0), 1) << c.chosen;
    EXPECT_EQ(std::string(folder), c.folder);
    EXPECT_EQ(std::string(name), c.name);
    EXPECT_EQ(std::string(path), c.path);
  }
}

// No choice is queued, which the host treats as cancelling. "PCX\" comes back as "PCX", but a lone
// "\" stays, because without it the root would turn into an empty folder name.
TEST(FileRequester, CancelKeepsTheNameAndDropsOnlyTheFolderBackslash) {
  ScopedHeadlessHost host;
  char spare[256] = "", folder[256] = "PCX\\", name[256] = "keep.pcx", path[256] = "";
  EXPECT_EQ(file_requester("Load PCX file", spare, folder, name, "*.PCX", path, 0), -1);
  EXPECT_STREQ(folder, "PCX");
  EXPECT_STREQ(name, "keep.pcx");
  char root[256] = "\\";
  EXPECT_EQ(file_requester("Save PCX file", spare, root, name, "*.PCX", path, kFileRequesterSave), -1);
  EXPECT_STREQ(root, "\\");
}

// The host's dialog is given its folder as the system spells it. The engine keeps its folders with a closing "\",
// and the Targa dialog passes them on as they are: given so, a toolkit took the folder's last name for a file
// name and opened the dialog in the folder above.
TEST(FileRequester, HostDialogOpensInTheFolderAsTheSystemSpellsIt) {
  struct Case {
    const char* folder;
    const char* given;
  };
  const Case cases[] = {
      {"/work/pictures/tga\\", "/work/pictures/tga"},
      {"IMG\\SUB\\", "IMG/SUB"},
      {"/work/pictures/", "/work/pictures"},
      {"/work/pictures", "/work/pictures"},
      {"\\", "/"},
      {"/", "/"},
      {"", ""},
  };
  for (const Case& c : cases) {
    ScopedHeadlessHost host;
    char result[256];
    // The dialog is cancelled here too, but the host has already recorded the folder it was given,
    // and that is what the test reads.
    EXPECT_EQ(choose_host_file(HostFileChoice{"Save Targa file", c.folder, "", "*.TGA", 1}, result, sizeof result), -1);
    ASSERT_EQ(host->file_choice_folders.size(), 1u) << c.folder;
    EXPECT_EQ(host->file_choice_folders[0], c.given) << c.folder;
  }
}

TEST(FileRequester, ChosenPathTooLongIsRefusedWithAMessage) {
  // 255 characters fit the requester's buffers; 256 do not. The host itself refuses a path beyond its buffer.
  const std::string fits = "/" + std::string(249, 'd') + "/a.bm";
  // One more letter in the name gives 1 + 249 + 6 = 256 characters, which need 257 bytes with the
  // terminator.
  const std::string too_long = "/" + std::string(249, 'd') + "/ab.bm";
  const std::string beyond_host = "/" + std::string(5000, 'd') + "/a.bmp";
  ASSERT_EQ(fits.size(), 255u);
  struct Case {
    std::string chosen;
    int32_t result;
  };
  for (const Case& c : {Case{fits, 1}, Case{too_long, -1}, Case{beyond_host, -1}}) {
    ScopedHeadlessHost host;
    host->file_choices.push_back(c.chosen);
    // Each buffer holds 255 characters and a terminator, the limit that the message has to state.
    char spare[256] = "", folder[256] = "BMP\\", name[256] = "keep.bmp", path[256] = "";
    EXPECT_EQ(file_requester("Load BMP file", spare, folder, name, "*.BMP", path, 0), c.result) << c.chosen.size();
    if (c.result == 1) {
      EXPECT_TRUE(host->messages.empty());
      EXPECT_EQ(std::string(path), fits);
      continue;
    }
    ASSERT_EQ(host->messages.size(), 1u) << c.chosen.size();
    EXPECT_NE(host->messages[0].text.find("too long"), std::string::npos);
    EXPECT_NE(host->messages[0].text.find("255"), std::string::npos);
    EXPECT_STREQ(name, "keep.bmp");  // nothing taken from a refused choice
  }
}

// The first choice has 5 + 300 + 4 = 309 characters for a buffer of 256. Refusing it uses it up
// and empties the buffer, so the second call gets the short path and the third finds no choice
// left.
TEST(FileRequester, HostFileOfACallerBufferTooLongIsRefusedWithAMessage) {
  ScopedHeadlessHost host;
  host->file_choices.push_back("/tmp/" + std::string(300, 't') + ".tga");
  host->file_choices.push_back("/tmp/t.tga");
  HostFileChoice choice{"Load Targa file", "", "", "*.TGA", 0};
  char chosen[256] = "x";
  EXPECT_EQ(choose_host_file(choice, chosen, sizeof chosen), -1);
  EXPECT_STREQ(chosen, "");
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_NE(host->messages[0].text.find("too long"), std::string::npos);
  EXPECT_EQ(choose_host_file(choice, chosen, sizeof chosen), 1);
  EXPECT_STREQ(chosen, "/tmp/t.tga");
  EXPECT_EQ(choose_host_file(choice, chosen, sizeof chosen), -1);  // cancelled: no message
  EXPECT_EQ(host->messages.size(), 1u);
}

TEST(FileRequester, PreviewIsFittedAndCentredOnBlack) {
  ScopedHeadlessHost host;
  struct Case {
    int32_t iw, ih, cw, ch;
    int32_t x0, y0, w, h;  // where the picture lands
  };
  // The smaller of the two scales applies and fractions are dropped. For 400 by 100 in 150 by 105
  // the width decides: the height is 100 * 150 / 400 = 37 and the top (105 - 37) / 2 = 34. For 100
  // by 400 the height decides: the width is 26 and the left edge (150 - 26) / 2 = 62.
  const Case cases[] = {
      {400, 100, 150, 105, 0, 34, 150, 37},   // wide picture: full width, centred down
      {100, 400, 150, 105, 62, 0, 26, 105},   // tall picture: full height, centred across
      {150, 105, 150, 105, 0, 0, 150, 105},
  };
  for (const Case& c : cases) {
    ImageBuffer* image = image_alloc(c.iw, c.ih);
    ASSERT_NE(image, nullptr);
    // The fill must not be 0, since the scan below tells picture from border by nonzero pixels.
    std::fill_n(image->pixels, c.iw * c.ih, 0xFF8040u);
    ImageBuffer* fitted = fit_preview_image(image, c.cw, c.ch);
    ASSERT_EQ(fitted->width, c.cw);
    ASSERT_EQ(fitted->height, c.ch);
    // The bounds start inside out, so the first lit pixel sets all four; a wholly black result
    // would give a negative width and fail.
    int32_t minx = c.cw, miny = c.ch, maxx = -1, maxy = -1;
    for (int32_t y = 0; y < c.ch; ++y)
      for (int32_t x = 0; x < c.cw; ++x)
        if (fitted->pixels[y * c.cw + x]) {
          minx = std::min(minx, x), maxx = std::max(maxx, x);
          miny = std::min(miny, y), maxy = std::max(maxy, y);
        }
    EXPECT_EQ(minx, c.x0) << c.iw;
    EXPECT_EQ(miny, c.y0) << c.iw;
    EXPECT_EQ(maxx - minx + 1, c.w) << c.iw;
    EXPECT_EQ(maxy - miny + 1, c.h) << c.iw;
    // Only the fitted image is freed here. The source passes to fit_preview_image, and the count
    // of 0 at the end fails if its block is still held.
    image_free(fitted);
  }
  EXPECT_EQ(host->live_blocks, 0);
}

TEST(FileRequester, PreviewOfTheSelectedFile) {
  ScopedHeadlessHost host;
  imgtest::TempDir dir;
  // A 20 by 10 BMP.
  ImageBuffer* picture = image_alloc(20, 10);
  std::fill_n(picture->pixels, 200, 0x00FF00u);
  void* rows[11] = {};
  // The rows point into the picture's own block, 20 pixels apart, so row 3 starts at pixel 60. The
  // picture can therefore be freed only after the write.
  for (int y = 0; y < 10; ++y) rows[y] = picture->pixels + y * 20;
  ASSERT_EQ(bmp_write_rows(dir.file("p.bmp").c_str(), rows, 20, 10), 1);
  image_free(picture);

  ImageBuffer* shown = file_preview_select(dir.path().c_str(), "p.bmp", 40, 40);
  ASSERT_NE(shown, nullptr);
  // Index 820 is row 20, column 20, the middle of the 40 by 40 preview. A picture twice as wide as
  // it is high leaves black bands above and below, so pixel 0 is black.
  EXPECT_EQ(shown->pixels[20 * 40 + 20], 0x00FF00u);
  EXPECT_EQ(shown->pixels[0], 0u);
  // This selection also clears the current preview, so shown must not be used after it. The test
  // never frees shown itself.
  EXPECT_EQ(file_preview_select(dir.path().c_str(), "script.scr", 40, 40), nullptr);  // no preview kind
  EXPECT_EQ(file_preview_image, nullptr);
  // The switch is global, so it is set back to 1 below; otherwise later tests in the same process
  // would get no previews.
  file_preview_enabled = 0;
  EXPECT_EQ(file_preview_select(dir.path().c_str(), "p.bmp", 40, 40), nullptr);
  file_preview_enabled = 1;
  // Dropping the preview comes before the count, so that an image still held as current would not
  // pass for a leak.
  file_preview_drop();
  EXPECT_EQ(host->live_blocks, 0);
}
