// Truncated, oversized and corrupted landscape files of both formats: each is refused with a message naming
// the file, and the landscape, settings and textures stay exactly as they were.
#include <gtest/gtest.h>

#include <functional>

#include "engine/landfiles/dl4_landscape_file.h"
#include "engine/landfiles/landscape_open_save.h"
#include "engine/landfiles/old_landscape_file.h"
#include "tests/files/landscape_file_fixture.h"

using namespace landtest;

namespace {
using Bytes = std::vector<uint8_t>;
using Damage = std::function<void(Bytes&)>;

// One way to spoil a sound file, with the answer expected from the loader. Both tests run each
// entry on a fresh copy of the good bytes, so damages never add up and the order of entries does
// not matter.
struct Case {
  const char* what;
  Damage damage;
  // Give it without the file name: check_refused appends a space and the quoted path itself.
  const char* message;            // start of the first message
  const char* reason = nullptr;   // its line saying why, when the test names it
};

// Offset of the first packed row of a section and the length field of row k (k = 0 or 1).
size_t row_length_at(const Bytes& b, size_t section, int32_t k) {
  // A row is a two-byte length, high byte first, then that many packed bytes. With a section at
  // 100 whose first row has length bytes 00 10, row 1 starts at 100 + 2 + 16 = 118. The walk reads
  // the lengths in b, so call it before damaging them.
  size_t at = section;
  for (int32_t i = 0; i < k; ++i) at += 2 + ((b[at] << 8) | b[at + 1]);
  return at;
}

// Loads the damaged file and compares the outcome with the state in before, which must be taken
// after the current landscape is set up. The checks are EXPECTs, so one failing case does not stop
// the later ones.
void check_refused(const Case& c, const std::string& path, HeadlessHost& host, const Fingerprint& before) {
  SCOPED_TRACE(c.what);
  host.messages.clear();
  // The counter is not reset between cases, so only its rise is compared.
  const int32_t errors = file_errors_shown;
  EXPECT_EQ(load_landscape(path.c_str()), 0);
  const std::string shown = first_message(host);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means
  // "begins with".
  EXPECT_EQ(shown.rfind(c.message, 0), 0u) << shown;
  // Every refusal names the file whole and counts as a file error (an unattended run fails for it).
  EXPECT_EQ(shown.rfind(std::string(c.message) + " \"" + path + "\"", 0), 0u) << shown;
  if (c.reason) {
    // The leading line break makes the reason begin a line of its own.
    EXPECT_NE(shown.find(std::string("\n") + c.reason), std::string::npos) << shown;
  }
  // Exactly one more: a refusal counted twice fails here as well.
  EXPECT_EQ(file_errors_shown, errors + 1);
  EXPECT_TRUE(fingerprint() == before);
}
}  // namespace

TEST_F(LandscapeFileTest, DamagedCurrentFormatFilesChangeNothing) {
  fill_grids(1);
  // Without a loaded texture the save writes no texture table and leaves slot 180 at 0.
  make_texture(45, 8, 8, 1, "tex.tga");
  const std::string good = file("good.d4s");
  ASSERT_EQ(save_dl4_file(good.c_str(), 1, 1, 1, 1, 1, 1, 1, 1), 1);
  const Bytes original = imgtest::read_bytes(good);
  // The header slots hold file offsets of the sections. Reading them from the saved file keeps the
  // cases below aimed at the right bytes if the layout moves.
  const uint32_t elev = read32(original, 184), cover = read32(original, 188), clouds = read32(original, 376);
  const uint32_t path_at = read32(original, 200), textures = read32(original, 180);

  const Case cases[] = {
      {"header cut short", [](Bytes& b) { b.resize(1000); }, "Error reading file:"},
      {"cut inside the elevations", [elev](Bytes& b) { b.resize(elev + 40); }, "Error reading file:"},
      {"cut inside the path block", [path_at](Bytes& b) { b.resize(path_at + 100); }, "Error reading file:"},
      {"foreign magic", [](Bytes& b) { b[0] = 'X'; }, "Error reading file:", "Not a Dalvenor Landscape file."},
      {"columns beyond 8194", [](Bytes& b) { patch32(b, 136, 9000); }, "Error reading file:", "Landscape file too big!"},
      {"columns below 3", [](Bytes& b) { patch32(b, 136, 2); }, "Error reading file:"},
      {"negative rows", [](Bytes& b) { patch32(b, 140, static_cast<uint32_t>(-4)); }, "Error reading file:"},
      {"more columns than the rows hold", [](Bytes& b) { patch32(b, 136, 40); }, "Error reading file:"},
      {"elevation offset past the end", [](Bytes& b) { patch32(b, 184, static_cast<uint32_t>(b.size() + 5)); },
       "Error reading file:"},
      {"elevation offset inside the header", [](Bytes& b) { patch32(b, 184, 12); }, "Error reading file:"},
      {"row length beyond any row", [elev](Bytes& b) { b[elev] = 0xFF, b[elev + 1] = 0xFF; }, "Error reading file:"},
      {"packets overflowing the row",
       [elev](Bytes& b) {
         // The second row's length field is two bytes, so its packets begin at + 2. The first row
         // stays intact, which puts the damage behind a good row.
         const size_t at = row_length_at(b, elev, 1);
         b[at + 2] = 0x81;  // a repeat of 128 at the start of the second row's packets
       },
       "Error reading file:"},
      {"terrain row cut", [cover](Bytes& b) { b[cover] = 0, b[cover + 1] = 3; }, "Error reading file:"},
      {"cloud row short", [clouds](Bytes& b) { b[clouds] = 0, b[clouds + 1] = 2, b[clouds + 2] = 0xFF; },
       "Error reading file:"},
      {"texture table past the end", [](Bytes& b) { patch32(b, 180, static_cast<uint32_t>(b.size() - 100)); },
       "Error reading file:"},
      {"path block past the end", [](Bytes& b) { patch32(b, 200, static_cast<uint32_t>(b.size() - 50)); },
       "Error reading file:"},
  };
  (void)textures;
  // The current landscape: other size, grids, colours and textures.
  ASSERT_EQ(set_landscape_size(20, 20), 1);
  // The contents differ from those in the file; were they equal, a load that applied part of the
  // file before failing could go unnoticed.
  fill_grids(77);
  color_table[3].red = 99;
  make_texture(50, 4, 4, 9, "other.tga");
  // Taken once, after the last change to the landscape, and shared by all cases.
  const Fingerprint before = fingerprint();
  for (const Case& c : cases) {
    Bytes bytes = original;
    c.damage(bytes);
    const std::string path = file("bad.d4s");
    imgtest::write_bytes(path, bytes);
    check_refused(c, path, *host_, before);
  }
}

TEST_F(LandscapeFileTest, DamagedOlderFormatFilesChangeNothing) {
  fill_grids(2);
  const std::string good = file("good.dem");
  ASSERT_EQ(write_old_dem(good.c_str(), 0, 0, grid_width, grid_height), 1);
  const Bytes original = imgtest::read_bytes(good);
  // Writes a header number high byte first, unlike patch32: 10000 is 0x2710 and becomes 00 00 27
  // 10.
  auto be32 = [](Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 24), b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8), b[at + 3] = static_cast<uint8_t>(v);
  };
  // The offsets fail in different ways: 0x7FFFFFF0 lies 16 below the signed 32-bit limit, so
  // adding a section size to it could overflow, while size - 10 lies inside the file but leaves
  // only ten bytes to read. Setting byte 2048 to 0x90 makes the first row's length at least
  // 0x9000, or 36864.
  const Case cases[] = {
      {"header cut short", [](Bytes& b) { b.resize(2000); }, "Error reading file:"},
      {"rows cut short", [](Bytes& b) { b.resize(b.size() - 10); }, "Error reading file:"},
      {"columns beyond 8194", [be32](Bytes& b) { be32(b, 136, 10000); }, "Error reading file:",
       "Landscape file too big!"},
      {"columns below 3", [be32](Bytes& b) { be32(b, 136, 1); }, "Error reading file:"},
      {"terrain map offset past the end", [be32](Bytes& b) { be32(b, 152, 0x7FFFFFF0); }, "Error reading file:"},
      {"palette section cut", [be32](Bytes& b) { be32(b, 160, static_cast<uint32_t>(b.size() - 10)); },
       "Error reading file:"},
      {"row length beyond any row", [](Bytes& b) { b[2048] = 0x90; }, "Error reading file:"},
  };
  ASSERT_EQ(set_landscape_size(20, 20), 1);
  // Another seed than the file's 2, so grids taken from the file would change the fingerprint.
  fill_grids(78);
  const Fingerprint before = fingerprint();
  for (const Case& c : cases) {
    Bytes bytes = original;
    c.damage(bytes);
    const std::string path = file("bad.dem");
    imgtest::write_bytes(path, bytes);
    check_refused(c, path, *host_, before);
  }
}
