// A fixture for tests of single-file animations: the script fixture with a 32 by 24 image and no codec question, and
// the run's end and the frame buffers put away after each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/files/movie_writer.h"
#include "engine/raster/frame_buffers.h"
#include "engine/script/animation_file.h"
#include "script_test_fixture.h"

class AnimationFileFixture : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    movie_ask_codec = 0;
    ASSERT_EQ(set_image_size(32, 24), 1);
  }
  void TearDown() override {
    animation_file_end();
    movie_ask_codec = 1;
    free_vidmem24();
    free_vidmem8();
    ScriptTest::TearDown();
  }
};
