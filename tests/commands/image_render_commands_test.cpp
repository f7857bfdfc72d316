// The Image panel's options, Render, Display, grey, the image sizes and the Image menu's loads and saves: each id
// reaches its operation, a missing frame buffer only gives its message, and a failed load keeps the picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/command_ids.h"
#include "engine/core/settings.h"
#include "engine/files/background_image.h"
#include "engine/files/default_dirs.h"
#include "engine/files/targa.h"
#include "engine/host/writing_end.h"
#include "engine/raster/frame_buffers.h"
#include "engine/ui/pointer.h"
#include "engine/ui/status.h"
#include "tests/files/image_test_support.h"
#include "tests/commands/command_panel.h"
#include "tests/panels/map_fixture.h"

namespace {

// Much of what these tests change lives in globals (image size, frame buffers, render settings),
// so TearDown puts the buffers and sizes back. A test works in one pattern: queue the answers the
// host is to give, set the gadget, send the id through engine_command, then read the globals, the
// messages and the temporary folder.
class ImageRenderCommands : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    reset_default_dirs();
  }
  void TearDown() override {
    // The buffers are globals, not members, so nothing else in this fixture would release them
    // when a test ends early on an ASSERT.
    free_vidmem24();
    free_vidmem8();
    image_width = 800;
    image_height = 600;
    MapFixture::TearDown();
  }
  // Both buffers at exactly the image size, filled with a pattern.
  void frames(int32_t w = 32, int32_t h = 24) {
    // Both options go off before the buffers are made, because flare doubles the buffer height:
    // with it on, a 32 by 24 image would get 48 rows instead of 24.
    render_settings.antialias_mode = 0;
    render_settings.flare_enabled = 0;
    // ASSERT_EQ needs a function that returns void, and on failure it leaves only this helper, not
    // the test that called it.
    ASSERT_EQ(set_image_size(w, h), 1);
    imgtest::fill_frames(7);
  }
  // Gives the messages in the order they were shown, questions included, so a test can compare the
  // whole conversation at once.
  std::vector<std::string> texts() {
    std::vector<std::string> t;
    for (const auto& m : host_->messages) t.push_back(m.text);
    return t;
  }
  // Matches the whole text, not a part of it, against every message since the list was last
  // cleared.
  bool asked(const std::string& text) {
    for (const auto& m : host_->messages)
      if (m.text == text) return true;
    return false;
  }
  // Copies the visible image row by row, so pixel (x, y) lands at y * image_width + x: at 32 wide,
  // pixel (1, 2) is entry 65. The top byte is masked off, so only the 24 colour bits count in a
  // comparison. The buffer must be allocated at no less than the image size.
  static std::vector<uint32_t> pixels24() {
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < image_height; ++y)
      for (int32_t x = 0; x < image_width; ++x) v.push_back(vidmem24_row(y)[x] & 0xFFFFFF);
    return v;
  }
  // The same row order as pixels24, but each byte is kept whole.
  static std::vector<uint8_t> pixels8() {
    std::vector<uint8_t> v;
    for (int32_t y = 0; y < image_height; ++y)
      for (int32_t x = 0; x < image_width; ++x) v.push_back(vidmem8_row(y)[x]);
    return v;
  }
  CommandPanel image;
  imgtest::TempDir dir;
};

constexpr const char* k24 = "This function requires 24-bit mode.";
constexpr const char* k8 = "This function requires 8-bit mode.";

// Each case starts with its buffers missing, its gadget switched on and a file choice waiting. The
// command may only give its messages: the choice must stay unused, the folder empty and the four
// settings at 0.
TEST_F(ImageRenderCommands, MissingFrameBuffersOnlyGiveTheirMessage) {
  struct Case {
    uint32_t id;
    bool keep24;  // the 32-bit buffer is there, only the 8-bit one is missing
    // Compared as a whole list, so order counts: stereo with both buffers missing must name the
    // 24-bit one first, and with the 32-bit one present only the 8-bit one.
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {kCmdLoadTarga, false, {k24}},    {kCmdLoadBmp, false, {k24}},        {kCmdLoadJpeg, false, {k24}},
      {kCmdSaveTarga, false, {k24}},    {kCmdSaveBmp, false, {k24}},        {kCmdSaveJpeg, false, {k24}},
      {kCmdBackground, false, {k24}},   {kCmdForeground, false, {k24}},     {kCmdAntialiasing, false, {k24}},
      {kCmdFlareEffects, false, {k24}}, {kCmdSavePcx, true, {k8}},          {kCmdDisplayImage, false, {k8}},
      {kCmdGreyscale, false, {k8}},     {kCmdLoadStereo, false, {k24, k8}}, {kCmdLoadStereo, true, {k8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Freed anew for each case, since a case with keep24 leaves its 32-bit buffer behind.
    free_vidmem24();
    free_vidmem8();
    // Set directly rather than through set_image_size, which would also provide the buffers that
    // must be missing here.
    image_width = 32;
    image_height = 24;
    if (c.keep24) {
      ASSERT_NE(allocate_vidmem24(32, 24), nullptr);
    }
    render_settings.flare_enabled = 0;
    render_settings.antialias_mode = 0;
    render_settings.background_enabled = 0;
    render_settings.foreground_enabled = 0;
    image.on(c.id);
    host_->messages.clear();
    host_->file_choices.assign({dir.file("shot.tga")});
    engine_command(c.id, 0, 0, image.get());
    EXPECT_EQ(texts(), c.messages);
    EXPECT_EQ(host_->file_choices.size(), 1u);  // no file was asked for
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_EQ(render_settings.flare_enabled, 0);
    EXPECT_EQ(render_settings.antialias_mode, 0);
    EXPECT_EQ(render_settings.background_enabled, 0);
    EXPECT_EQ(render_settings.foreground_enabled, 0);
    // These are the switches. The gadget was set on before the command, so finding it off shows
    // that the command itself put it back.
    if (c.id == kCmdBackground || c.id == kCmdForeground || c.id == kCmdAntialiasing || c.id == kCmdFlareEffects) {
      EXPECT_EQ(image.state(c.id), kGadgetOff);
    }
  }
}

// Runs each format through a save, a wiped frame and a load, so the picture seen at the end can
// only have come from the file.
TEST_F(ImageRenderCommands, SavesWriteEachFormatAndLoadsBringThePictureBack) {
  frames();
  const std::vector<uint32_t> picture = pixels24();
  struct Case {
    uint32_t save, load;
    const char* name;
    // The first bytes the file must have. Targa has no signature at its start, so its list is
    // empty and the comparison passes for any content.
    std::vector<uint8_t> magic;
    // True where the pixels must come back bit for bit. JPEG is lossy and PCX holds only 256
    // colours, so for those two the test asks only for a frame that is not all black.
    bool exact;
  };
  const Case cases[] = {
      {kCmdSaveTarga, kCmdLoadTarga, "shot.tga", {}, true},
      {kCmdSaveBmp, kCmdLoadBmp, "shot.bmp", {'B', 'M'}, true},
      {kCmdSaveJpeg, kCmdLoadJpeg, "shot.jpg", {0xFF, 0xD8}, false},
      {kCmdSavePcx, kCmdLoadPcx, "shot.pcx", {0x0A}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled again for each case, because the load of the case before has replaced the picture,
    // and not always with an exact copy.
    imgtest::fill_frames(7);
    host_->messages.clear();
    host_->file_choices.assign({dir.file(c.name)});
    // Pushed whatever the format. All these answers are equal, so it does not matter which of them
    // the JPEG save takes.
    host_->value_answers.push_back({1, 90});  // JPEG quality
    engine_command(c.save, 0, 0, image.get());
    ASSERT_TRUE(imgtest::exists(dir.file(c.name)));
    const auto bytes = imgtest::read_bytes(dir.file(c.name));
    // Must hold before the comparison below, which would otherwise read past the end of a shorter
    // file.
    ASSERT_GE(bytes.size(), c.magic.size());
    EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes.begin()));
    clear_vidmem24();
    host_->file_choices.assign({dir.file(c.name)});
    engine_command(c.load, 0, 0, image.get());
    EXPECT_TRUE(host_->file_choices.empty());
    // The list may rightly hold questions, such as the one for JPEG quality, so only texts with
    // "Error" in them fail the test.
    for (const std::string& t : texts()) EXPECT_EQ(t.find("Error"), std::string::npos) << t;
    if (c.exact) {
      EXPECT_EQ(pixels24(), picture);
    } else {
      EXPECT_NE(pixels24(), std::vector<uint32_t>(picture.size(), 0));
    }
    EXPECT_EQ(derived_data.palette_stale, land_width);  // the image was refreshed
  }
}

// The JPEG quality box closed by the person (Esc or its window's close) cancels the save: no file is written, a file
// of that name already there (its replacing confirmed) is left as it was, and nothing is said.
TEST_F(ImageRenderCommands, AJpegSaveCancelledInItsQualityBoxWritesNothing) {
  frames();
  const std::string kept = dir.file("kept.jpg");
  // Eight bytes that are no JPEG, so even a partial write over the file would show.
  const std::vector<uint8_t> before = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  imgtest::write_bytes(kept, before);
  const struct {
    const char* name;
    // The expected messages in order: the question about replacing comes before the quality box,
    // and only when the file exists.
    std::vector<std::string> asked;
  } cases[] = {
      {"new.jpg", {"Select JPEG quality (25-100):"}},
      {"kept.jpg", {"Replace " + kept + " ?", "Select JPEG quality (25-100):"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host_->messages.clear();
    host_->file_choices.assign({dir.file(c.name)});
    // Assigned, not pushed: the new.jpg case asks no such question, and its unused answer must not
    // pile up for the next one.
    host_->yes_no_answers.assign({1});  // Replace
    // The close marker stands where other tests put 1 for an accepted value.
    host_->value_answers.assign({{HeadlessHost::kClosePrompt, 0}});
    engine_command(kCmdSaveJpeg, 0, 0, image.get());
    EXPECT_EQ(texts(), c.asked);
    EXPECT_TRUE(host_->messages.back().closable);
    EXPECT_TRUE(host_->value_answers.empty());
    // Holds for both cases: new.jpg must not appear, nor any temporary file beside kept.jpg.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"kept.jpg"});
    EXPECT_EQ(imgtest::read_bytes(kept), before);
  }
}

// A file that cuts off inside its pixels: the error is shown and the picture in both buffers stays as it was.
TEST_F(ImageRenderCommands, FailedLoadKeepsThePicture) {
  frames();
  struct Case {
    uint32_t save, load;
    const char* name;
    const char* why;  // the reason the message gives
  };
  const Case cases[] = {
      {kCmdSaveTarga, kCmdLoadTarga, "cut.tga", "It is cut short: its picture ends before its last row."},
      {kCmdSaveBmp, kCmdLoadBmp, "cut.bmp", "It is cut short, or its pixels are damaged."},
      {kCmdSaveJpeg, kCmdLoadJpeg, "cut.jpg", "It is cut short: its picture ends before its last row."},
      {kCmdSavePcx, kCmdLoadPcx, "cut.pcx",
       "It is not a PCX picture of 256 colours (version 5, 8 bits a pixel, one plane, run-length coded)."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    imgtest::fill_frames(7);
    host_->file_choices.assign({dir.file(c.name)});
    host_->value_answers.push_back({1, 90});
    engine_command(c.save, 0, 0, image.get());
    auto bytes = imgtest::read_bytes(dir.file(c.name));
    // Makes sure the damage lands where it is meant to. Of 201 bytes a third is 67, still past the
    // 18-byte Targa header and the usual 54 bytes of BMP headers; the PCX case needs at least byte
    // 3.
    ASSERT_GT(bytes.size(), 200u);
    // Targa, BMP and JPEG cut off inside their pixels; the PCX made a four-bit picture, which this reader refuses.
    if (c.load == kCmdLoadPcx) bytes[3] = 4;
    else bytes.resize(bytes.size() / 3);
    imgtest::write_bytes(dir.file(c.name), bytes);
    // A different fill from the one that was saved, so rows copied from the damaged file before
    // the error would show up in the comparison.
    imgtest::fill_frames(9);
    const auto before24 = pixels24();
    const auto before8 = pixels8();
    host_->messages.clear();
    host_->file_choices.assign({dir.file(c.name)});
    engine_command(c.load, 0, 0, image.get());
    // Stops the test here if nothing was said, since back() on an empty list is undefined.
    ASSERT_FALSE(host_->messages.empty());
    EXPECT_EQ(host_->messages.back().text, "Error reading file: \"" + dir.file(c.name) + "\"\n" + c.why);
    EXPECT_EQ(pixels24(), before24);
    EXPECT_EQ(pixels8(), before8);
  }
  // A cancelled load says nothing.
  host_->messages.clear();
  // The last load used up the only queued choice, and with none left the file requester counts as
  // cancelled.
  engine_command(kCmdLoadTarga, 0, 0, image.get());
  EXPECT_TRUE(host_->messages.empty());
}

// Saved onto a named pipe that no program reads, in the desktop program (which never waits for a pipe's reader), a
// picture fails at once and the message says why, whatever the format; nothing is left beside the pipe.
TEST_F(ImageRenderCommands, ASaveOntoAPipeNoProgramReadsSaysWhy) {
  frames();
  // Switches the setting for this test only. The destructor turns waiting back on even when an
  // ASSERT leaves the test early, so later tests do not inherit it.
  struct NoWaitForReaders {
    NoWaitForReaders() { writing_end_wait_for_readers(false); }
    ~NoWaitForReaders() { writing_end_wait_for_readers(true); }
  } desktop;
  const struct {
    uint32_t save;
    const char* name;
  } cases[] = {{kCmdSaveTarga, "pipe.tga"}, {kCmdSaveBmp, "pipe.bmp"}, {kCmdSaveJpeg, "pipe.jpg"},
               {kCmdSavePcx, "pipe.pcx"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pipe = dir.file(c.name);
    // The pipe is made but never opened for reading, so a save that waited for a reader would hang
    // the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    host_->messages.clear();
    host_->file_choices.assign({pipe});
    host_->value_answers.push_back({1, 90});
    engine_command(c.save, 0, 0, image.get());
    std::vector<std::string> said;
    // Keeps only texts that begin with "Error": rfind from position 0 can match nowhere else.
    // Questions asked along the way are left out.
    for (const auto& m : host_->messages)
      if (m.text.rfind("Error", 0) == 0) said.push_back(m.text);
    EXPECT_EQ(said, (std::vector<std::string>{"Error writing file: \"" + pipe + "\"\nIt is a named pipe, not a file."}));
  }
  // Listed by name, not in the order the pipes were made, so this relies on entries() giving
  // sorted names.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"pipe.bmp", "pipe.jpg", "pipe.pcx", "pipe.tga"}));
}

// A table of small scenes: before sets the gadget, keys and answers, then the id is sent, then
// check reads the result and lets go of any key it held. Settings other than the image size,
// antialiasing and flare carry over from one case to the next, so the order of the cases matters.
TEST_F(ImageRenderCommands, OptionsAndImageSizes) {
  frames();
  struct Case {
    uint32_t id;
    std::function<void()> before;
    std::function<void()> check;
  };
  CommandPanel& p = image;
  const Case cases[] = {
      {kCmdPhongHilites, [&] { p.off(kCmdPhongHilites); }, [] { EXPECT_EQ(render_settings.phong_enabled, 0); }},
      {kCmdPhongHilites, [&] { p.on(kCmdPhongHilites); }, [] { EXPECT_EQ(render_settings.phong_enabled, 1); }},
      {kCmdFlareEffects, [&] { p.on(kCmdFlareEffects); },
       [] {
         EXPECT_EQ(render_settings.flare_enabled, 1);
         EXPECT_EQ(vidmem24.height, 48);  // flare doubles the buffer height
       }},
      {kCmdAntialiasing, [&] { p.on(kCmdAntialiasing); },
       [&] {
         EXPECT_EQ(render_settings.antialias_mode, 1);
         // Without shift the type is not asked for and mode 1 is taken.
         EXPECT_FALSE(asked("Antialias type:"));
       }},
      {kCmdAntialiasing,
       [&] {
         p.on(kCmdAntialiasing);
         // With shift held the command asks for the type, and the answer 0 queued here leads to
         // mode 2.
         host_->shift = 1;
         host_->yes_no_answers.push_back(0);
       },
       [&] {
         host_->shift = 0;
         EXPECT_EQ(render_settings.antialias_mode, 2);
       }},
      {kCmdAntialiasing,
       [&] {
         p.off(kCmdAntialiasing);
         // The loop has just set the mode to 0, so it is raised to 2 here; otherwise the check
         // could not tell whether switching off did anything.
         render_settings.antialias_mode = 2;
       },
       [] { EXPECT_EQ(render_settings.antialias_mode, 0); }},
      {kCmdPixelDithering,
       [&] {
         p.value(kCmdPixelDithering, 50);
         // Control makes the dithering command ask for its type as well; the queued 1 becomes
         // dither_type.
         host_->control = 1;
         host_->yes_no_answers.push_back(1);
       },
       [&] {
         host_->control = 0;
         EXPECT_EQ(render_settings.dither_amount, 50);
         EXPECT_EQ(render_settings.dither_type, 1);
       }},
      {kCmdPixelDithering,
       [&] {
         p.value(kCmdPixelDithering, 0);
         // No control key this time: the amount must drop to 0 while the type set here stays 2.
         render_settings.dither_type = 2;
       },
       [] {
         EXPECT_EQ(render_settings.dither_amount, 0);
         EXPECT_EQ(render_settings.dither_type, 2);
       }},
      {kCmdPaletteColors, [&] { p.value(kCmdPaletteColors, 1); }, [] { EXPECT_EQ(render_settings.palette_colors, 2); }},
      {kCmdPaletteColors,
       [&] {
         // Far above the upper limit, so it must be held to 256. The case before tests the lower
         // end, where 1 becomes 2.
         p.value(kCmdPaletteColors, 1000);
         // Zeroed so that the value checked afterwards must come from this command and not from an
         // earlier one.
         derived_data.palette_stale = 0;
       },
       [] {
         EXPECT_EQ(render_settings.palette_colors, 256);
         EXPECT_EQ(derived_data.palette_stale, land_width);
       }},
      {kCmdLockPalette, [&] { p.on(kCmdLockPalette); }, [] { EXPECT_EQ(render_settings.palette_locked, 1); }},
      {kCmdLoadPalette,
       [&] {
         p.on(kCmdLoadPalette);
         // No file is queued, so the requester is cancelled; the lock is set beforehand to show
         // that it is released even then.
         render_settings.palette_locked = 1;
       },
       [&] {
         EXPECT_EQ(render_settings.palette_locked, 0);  // cancelled
         EXPECT_EQ(p.state(kCmdLoadPalette), kGadgetOff);
       }},
      {kCmdPalettizedDisplay, [&] { p.on(kCmdPalettizedDisplay); }, [] { EXPECT_EQ(display_depth, 8); }},
      {kCmdPalettizedDisplay,
       [&] {
         p.off(kCmdPalettizedDisplay);
         // The host now reports a screen of 8 bits a pixel, so switching the palettized display
         // off has to be refused and the depth stays 8.
         host_->display_bits_per_pixel = 8;
       },
       [&] {
         // Put back first, so the cases that follow run on a 24-bit screen again.
         host_->display_bits_per_pixel = 24;
         EXPECT_TRUE(asked("Direct color display not available."));
         EXPECT_EQ(display_depth, 8);
       }},
      {kCmdImageWidth, [&] { p.value(kCmdImageWidth, 400); },
       [] {
         EXPECT_EQ(image_width, 400);
         EXPECT_EQ(image_height, 24);
       }},
      {kCmdImageHeight, [&] { p.value(kCmdImageHeight, 30); },
       [] {
         EXPECT_EQ(image_width, 32);
         EXPECT_EQ(image_height, 30);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    render_settings.antialias_mode = 0;
    render_settings.flare_enabled = 0;
    // Back to 32 by 24 before each case. This is why flare gives exactly 48 rows, and why the
    // height case finds width 32 rather than the 400 set just before it.
    ASSERT_EQ(set_image_size(32, 24), 1);
    host_->messages.clear();
    c.before();
    engine_command(c.id, 0, 0, image.get());
    c.check();
  }
  struct Size {
    uint32_t id;
    int32_t w, h;
  };
  const Size sizes[] = {{kCmdImageSize320x200, 320, 200},     {kCmdImageSize320x240, 320, 240},
                        {kCmdImageSize640x400, 640, 400},     {kCmdImageSize640x480, 640, 480},
                        {kCmdImageSize800x600, 800, 600},     {kCmdImageSize1024x768, 1024, 768},
                        {kCmdImageSize1600x1200, 1600, 1200}, {kCmdImageSize2048x1536, 2048, 1536}};
  // No reset between these: each size is reached from the one before, up to 2048 by 1536, which
  // takes 12,582,912 bytes at four bytes a pixel.
  for (const Size& s : sizes) {
    engine_command(s.id, 0, 0, image.get());
    EXPECT_EQ(image_width, s.w) << s.id;
    EXPECT_EQ(image_height, s.h) << s.id;
  }
}

TEST_F(ImageRenderCommands, BufferOptionRevertsWhenMemoryIsShort) {
  frames();
  // 32 * 24 * 4 is 3072 bytes, so the limit is 3073; the 48 rows that flare needs would take 6144
  // and fail.
  host_->fail_at_size = 32 * 24 * 4 + 1;  // the buffers as they are fit, twice as tall does not
  image.on(kCmdFlareEffects);
  engine_command(kCmdFlareEffects, 0, 0, image.get());
  // Lifted before the checks, so later allocations are not refused.
  host_->fail_at_size = 0;
  EXPECT_TRUE(asked("Insufficient memory, reverting."));
  EXPECT_EQ(render_settings.flare_enabled, 0);
  EXPECT_EQ(image.state(kCmdFlareEffects), kGadgetOff);
  // Reverting must leave a usable buffer at the old height, not just the old setting: gadget,
  // setting and buffer have to agree.
  EXPECT_NE(vidmem24.rows, nullptr);
  EXPECT_EQ(vidmem24.height, 24);
}

// Renders twice, with view_mode 0 and then 1, and counts the rows that reach the host each time.
TEST_F(ImageRenderCommands, RenderWithoutScreenOutputBlitsNothing) {
  frames();
  render_settings.view_mode = 0;
  image.on(kCmdRender);
  engine_command(kCmdRender, 0, 0, image.get());
  // The flag must be back at 0 once the render is over, or later output would stay suppressed.
  EXPECT_EQ(screen_output_off, 0);
  // The rows of both depths are added up, so the check does not depend on the display depth in
  // use.
  EXPECT_EQ(host_->rows24 + host_->rows8, 0);
  // Shows that the scene really was drawn, so the zero rows above do not come from a render that
  // never ran.
  EXPECT_GT(polygon_count, 0);
  EXPECT_EQ(image.state(kCmdRender), kGadgetOff);
  EXPECT_EQ(render_settings.topo_click_mode, 0);
  render_settings.view_mode = 1;
  engine_command(kCmdRender, 0, 0, image.get());
  // The count was 0 after the first render, so any rows here belong to the second.
  EXPECT_GT(host_->rows24 + host_->rows8, 0);
}

TEST_F(ImageRenderCommands, GreyAndDisplay) {
  frames();
  engine_command(kCmdGreyscale, 0, 0, image.get());
  // A pixel is grey when its three colour bytes are equal, so the lowest byte is compared with
  // each of the other two.
  for (uint32_t px : pixels24()) {
    EXPECT_EQ(px & 0xFF, (px >> 8) & 0xFF);
    EXPECT_EQ(px & 0xFF, (px >> 16) & 0xFF);
  }
  engine_command(kCmdDisplayImage, 0, 0, image.get());
  // Display runs a second time with shift held; neither way may give a message or upset the
  // pointer count.
  host_->shift = 1;
  engine_command(kCmdDisplayImage, 0, 0, image.get());
  host_->shift = 0;
  EXPECT_TRUE(host_->messages.empty());
  EXPECT_EQ(pointer_hide_count, 1);  // the pointer counts balance
}

TEST_F(ImageRenderCommands, BackgroundAndForegroundPictures) {
  frames();
  const std::string picture = dir.file("back.tga");
  // Saved from the current frame, so the picture has the image's own size.
  ASSERT_EQ(targa_save_frame(picture.c_str()), 1);
  // Cancelled: released and off.
  image.on(kCmdBackground);
  // Nothing is queued in file_choices, which the host treats as a cancelled requester.
  engine_command(kCmdBackground, 0, 0, image.get());
  EXPECT_EQ(image.state(kCmdBackground), kGadgetOff);
  EXPECT_EQ(render_settings.background_enabled, 0);
  // Chosen: on, sky and horizon off.
  image.on(kCmdBackground);
  host_->file_choices.assign({picture});
  engine_command(kCmdBackground, 0, 0, image.get());
  EXPECT_EQ(render_settings.background_enabled, 1);
  EXPECT_EQ(render_settings.sky_enabled, 0);
  EXPECT_EQ(render_settings.horizon_enabled, 0);
  // Switched off.
  image.off(kCmdBackground);
  engine_command(kCmdBackground, 0, 0, image.get());
  EXPECT_EQ(render_settings.background_enabled, 0);
  // A foreground that cannot be read: the message, released, off and the picture kept.
  auto bytes = imgtest::read_bytes(picture);
  // Half the file keeps the header whole and ends inside the pixels, so the failure comes while
  // the picture is being read.
  bytes.resize(bytes.size() / 2);
  imgtest::write_bytes(dir.file("cut.tga"), bytes);
  // A new fill, unlike the one inside the file, so any pixel taken from the cut picture would be
  // noticed.
  imgtest::fill_frames(3);
  const auto before = pixels24();
  image.on(kCmdForeground);
  host_->file_choices.assign({dir.file("cut.tga")});
  engine_command(kCmdForeground, 0, 0, image.get());
  // Unlike the plain loads, the second line here names the foreground rather than the exact
  // damage.
  EXPECT_TRUE(asked("Error reading file: \"" + dir.file("cut.tga") + "\"\nError loading foreground image."));
  EXPECT_EQ(image.state(kCmdForeground), kGadgetOff);
  EXPECT_EQ(render_settings.foreground_enabled, 0);
  EXPECT_EQ(pixels24(), before);
}

TEST_F(ImageRenderCommands, StereoAsksForTheKindThenItsPictures) {
  frames();
  host_->yes_no_answers.push_back(1);
  engine_command(kCmdLoadStereo, 0, 0, image.get());
  EXPECT_TRUE(asked("Red/Blue or Cyberscope?"));
  EXPECT_EQ(host_->messages.size(), 1u);  // the picture requesters were cancelled: nothing else
  // Pictures of different sizes: one message, naming both pictures whole with their sizes; the picture stays.
  ASSERT_EQ(targa_save_frame(dir.file("left.tga").c_str()), 1);
  {
    // A smaller frame for this block only, so right.tga is saved at 20 by 10 while left.tga has 32
    // by 24.
    imgtest::FrameScope other(20, 10);
    imgtest::fill_frames(1);
    ASSERT_EQ(targa_save_frame(dir.file("right.tga").c_str()), 1);
  }
  frames();
  const auto before = pixels24();
  host_->messages.clear();
  host_->yes_no_answers.push_back(1);
  // The order matters: the first choice is the left picture and the second the right, which the
  // message calls "this one".
  host_->file_choices.assign({dir.file("left.tga"), dir.file("right.tga")});
  engine_command(kCmdLoadStereo, 0, 0, image.get());
  ASSERT_EQ(host_->messages.size(), 2u);  // the question, then the refusal
  const std::string& said = host_->messages.back().text;
  // Only the start of the message is fixed here; the sizes that follow are looked for separately
  // below.
  EXPECT_EQ(said.rfind("Error reading file: \"" + dir.file("right.tga") + "\"\nFiles must be same dimensions.\n", 0),
            0u)
      << said;
  const std::string left = dir.file("left.tga");
  EXPECT_NE(said.find("The left picture \"" + left + "\" is "), std::string::npos) << said;
  EXPECT_NE(said.find("this one 20 by 10."), std::string::npos) << said;
  // A refused pair must not leave a loaded image recorded either.
  EXPECT_EQ(loaded_image_width, 0);
  EXPECT_EQ(pixels24(), before);
}

}  // namespace
