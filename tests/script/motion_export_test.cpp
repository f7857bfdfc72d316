// The motion script export, recorded camera frames and the import of a camera path script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/script/motion_export.h"
#include "engine/script/script_arguments.h"
#include "tests/flight/path_fixture.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty.
std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds a temporary folder to the path fixture. The base is set up first and torn down last, so the
// path data outlives the folder.
class MotionExport : public PathTest {
 protected:
  void SetUp() override {
    PathTest::SetUp();
    dir = make_temp_dir("dalvenor_motion_");
  }
  void TearDown() override {
    fs::remove_all(dir);
    PathTest::TearDown();
  }
  fs::path dir;
};

TEST_F(MotionExport, KeyframeLinesWithFoldedAnglesAndDistances) {
  // The frames are written straight into the array and the count is set by hand, so the export is
  // tested apart from the frame generator.
  path_frame_count = 3;
  path_frames[0] = PathFrame{};
  path_frames[0].x = 1000.0f;
  path_frames[0].y = 2000.0f;
  path_frames[0].altitude = 300.0f;
  // The export folds angles into the half turn on either side of zero: 270 becomes -90, the bank
  // of 190 becomes -170 and the pitch of 350 becomes -10.
  path_frames[0].heading = 270.0f;
  path_frames[0].bank = 190.0f;
  path_frames[0].pitch = 350.0f;
  path_frames[1] = path_frames[0];
  // Steps of 30 and 40 metres with the altitude unchanged give a distance of 50, the delta on the
  // second keyframe line.
  path_frames[1].x = 1030.0f;
  path_frames[1].y = 2040.0f;
  path_frames[1].heading = -200.0f;
  path_frames[2] = path_frames[1];
  // Only the altitude moves here, so the delta of 12.35 shows that the distance takes height into
  // account. The first frame has no predecessor and so no delta.
  path_frames[2].altitude = 312.345f;
  path_frames[2].heading = 12.5f;
  path_frames[2].bank = -12.0f;
  path_frames[2].pitch = 4.0f;
  // The folder "sub" does not exist yet; the export has to make it.
  const fs::path out = dir / "sub" / "flight.scr";
  ASSERT_EQ(export_motion_script(out.c_str()), 1);
  EXPECT_EQ(contents(out),
            "Dalve Script File\n"
            "  CameraX,   CameraY,   CameraZ,      Bank,   Heading,     Pitch,  (delta)\n"
            "  1000.00,   2000.00,    300.00,   -170.00,    -90.00,    -10.00, \n"
            "  1030.00,   2040.00,    300.00,   -170.00,    160.00,    -10.00,  (50.00)\n"
            "  1030.00,   2040.00,    312.35,    -12.00,     12.50,      4.00,  (12.35)\n");
  // The folded values stay in the frames.
  EXPECT_EQ(path_frames[0].heading, -90.0f);
  // Folding works in both directions: -200 + 360 = 160.
  EXPECT_EQ(path_frames[1].heading, 160.0f);
  // The script reader takes the six numbers of every keyframe line.
  std::ifstream in(out);
  // Three reads pass the two header lines and leave the first keyframe line in the string.
  std::string line;
  std::getline(in, line);
  std::getline(in, line);
  std::getline(in, line);
  float pose[6];
  // The result is the count of numbers read. They come in column order, so index 4 is the heading.
  EXPECT_EQ(script_read_keyframe(line.c_str(), pose), 6);
  EXPECT_EQ(pose[4], -90.0f);
}

TEST_F(MotionExport, NoFramesGivesTheTwoHeaderLines) {
  const fs::path out = dir / "empty.scr";
  // A path without frames is not an error: the export reports success and the file is still a
  // valid, empty script.
  ASSERT_EQ(export_motion_script(out.c_str()), 1);
  EXPECT_EQ(contents(out), std::string(kPathScriptHeader) + "\n" + kPathScriptColumns + "\n");
}

TEST_F(MotionExport, AnUnopenableFileGivesTheMessage) {
  // A plain file stands where the path needs a folder, so opening must fail whatever rights the
  // test runs with.
  const fs::path blocker = dir / "file";
  std::ofstream(blocker) << "x";
  const std::string path = (blocker / "flight.scr").string();
  EXPECT_EQ(export_motion_script(path.c_str()), 0);
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, "Error opening motion file " + path);
  EXPECT_EQ(host->messages[0].button1, "  OK  ");
}

// The dialogs take their answers from the host's queues. With no file choice left, the file dialog
// counts as cancelled.
TEST_F(MotionExport, DialogAsksBeforeReplacing) {
  straight_frames(2, 30.0f, 100.0f);
  const fs::path out = dir / "old.scr";
  std::ofstream(out) << "keep";
  host->file_choices.push_back(out.string());
  host->yes_no_answers.push_back(0);  // Cancel
  export_motion_dialog();
  // The old text is intact, so the file is not opened for writing until the question has been
  // answered.
  EXPECT_EQ(contents(out), "keep");
  ASSERT_GE(host->messages.size(), 1u);
  EXPECT_EQ(host->messages.back().text, "Replace " + out.string() + " ?");
  host->file_choices.push_back(out.string());
  host->yes_no_answers.push_back(1);
  export_motion_dialog();
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // begins with the header.
  EXPECT_EQ(contents(out).rfind("Dalve Script File\n", 0), 0u);
  export_motion_dialog();  // cancelled: nothing
}

TEST_F(MotionExport, RecordedFramesStopAtTheArraysEnd) {
  camera_state.camera_x = 1;
  camera_state.camera_y = 2;
  camera_state.camera_z = 3;
  camera_state.camera_bank = 4;
  camera_state.camera_heading = 5;
  camera_state.camera_pitch = 6;
  // A marker in a field that the camera does not supply, to show that appending leaves it alone.
  path_frames[0].node_index = 42;
  EXPECT_EQ(append_camera_frame(), 1);
  EXPECT_EQ(path_frame_count, 1);
  EXPECT_EQ(path_frames[0].pitch, 6.0f);
  EXPECT_EQ(path_frames[0].node_index, 42);  // other fields as they were
  // Makes the array count as full without filling it. The next append must refuse and leave the
  // count as it is.
  path_frame_count = path_frame_capacity;
  EXPECT_EQ(append_camera_frame(), 0);
  EXPECT_EQ(path_frame_count, path_frame_capacity);
  // With the array released, an append must return 0 and not write through it.
  free_path_frames();
  EXPECT_EQ(append_camera_frame(), 0);
}

}  // namespace
