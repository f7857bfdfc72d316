// The frame passes: altitudes, clearance, headings, banks, barrel rolls and pitches.
#include <gtest/gtest.h>

#include "tests/flight/path_fixture.h"

namespace {

using PathPasses = PathTest;

// Heading 0 lies right at the fold between 0 and 360, so repeated smoothing on a straight path
// would expose a fold that flips to 360 or a drift that builds up. The climb is 0, which leaves
// the pitch offset of 7 as the whole pitch.
TEST_F(PathPasses, StraightLevelPathFliesLevel) {
  straight_frames(12, 30.0f, 500.0f);
  pitch_offset = 7;
  make_headings();
  for (int i = 0; i < 20; ++i) smooth_headings();
  make_banks();
  for (int i = 0; i < 40; ++i) smooth_banks();
  make_pitches();
  for (int i = 0; i < 10; ++i) smooth_pitches();
  for (int32_t i = 0; i < path_frame_count; ++i) {
    EXPECT_EQ(path_frames[i].heading, 0.0f) << i;
    EXPECT_EQ(path_frames[i].bank, 0.0f) << i;
    EXPECT_EQ(path_frames[i].pitch, 7.0f) << i;
  }
}

TEST_F(PathPasses, HeadingsLookAlongTheStepCounterClockwise) {
  // Steps along +y, -x, -y and +x give 0, 90, 180 and 270.
  const float xs[] = {0, 0, -30, -30, 0}, ys[] = {0, 30, 30, 0, 0};
  path_frame_count = 5;
  for (int i = 0; i < 5; ++i) {
    path_frames[i] = PathFrame{};
    path_frames[i].x = 1000 + xs[i];
    path_frames[i].y = 1000 + ys[i];
  }
  make_headings();
  EXPECT_EQ(path_frames[0].heading, 0.0f);
  EXPECT_EQ(path_frames[1].heading, 90.0f);
  EXPECT_EQ(path_frames[2].heading, 180.0f);
  EXPECT_EQ(path_frames[3].heading, 270.0f);
  // The open path's last frame extrapolates 2 * 270 - 180 = 360, kept within 0 .. 360.
  EXPECT_EQ(path_frames[4].heading, 0.0f);
  // A frame with a target looks at it.
  path_frames[0].has_target = 1;
  path_frames[0].target_x = 1000 - 50;
  path_frames[0].target_y = 1000;
  make_headings();
  // The step from frame 0 runs along +y and gave 0 above; the target lies 50 toward -x, and its
  // direction of 90 replaces the step's.
  EXPECT_EQ(path_frames[0].heading, 90.0f);
}

TEST_F(PathPasses, HeadingsAcrossNorthAverageToNorth) {
  path_frame_count = 3;
  path_frames[0].heading = 350.0f;
  path_frames[1].heading = 0.0f;
  path_frames[2].heading = 10.0f;
  // A plain mean of 350, 0 and 10 would be 120. The angles have to be averaged as signed turns,
  // -10, 0 and +10, which gives 0.
  smooth_headings();
  EXPECT_NEAR(path_frames[1].heading, 0.0f, 1e-4);
  // As signed turns this is (-10 - 5 + 10) / 3 = -1.6667, folded back to 358.3333.
  path_frames[1].heading = 355.0f;
  smooth_headings();
  EXPECT_NEAR(path_frames[1].heading, 358.3333f, 1e-3);
}

TEST_F(PathPasses, ThirtyFrameClockwiseRollOnALevelPath) {
  straight_frames(40, 30.0f, 500.0f);
  make_banks();
  // Node indices must be in place before the roll, because node_first_frame searches the frames
  // for them to find where node 2 begins.
  for (int32_t i = 0; i < 40; ++i) path_frames[i].node_index = i < 5 ? 1 : 2;
  insert_barrel_roll(node_first_frame(2), 30, 1);
  EXPECT_EQ(node_first_frame(2), 5);
  // No frame belongs to node 9, so the search answers the frame count, one past the last frame.
  EXPECT_EQ(node_first_frame(9), 40);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(path_frames[i].bank, 0.0f);
  for (int32_t k = 0; k < 30; ++k) {
    // Thirty frames share 360 degrees, 12 each, and the first one is already turned by 12. Up to k
    // = 14 the angle stands as it is, from k = 15 on 360 is taken off (192 becomes -168), and the
    // last frame completes the turn at 0.
    const float expected = k < 15 ? 12.0f * (k + 1) : k < 29 ? 12.0f * (k + 1) - 360.0f : 0.0f;
    EXPECT_NEAR(path_frames[5 + k].bank, expected, 1e-4) << k;
  }
  EXPECT_EQ(path_frames[5 + 14].bank, 180.0f);
  EXPECT_NEAR(path_frames[5 + 15].bank, -168.0f, 1e-4);
  EXPECT_NEAR(path_frames[5 + 28].bank, -12.0f, 1e-4);
  for (int32_t i = 35; i < 40; ++i) EXPECT_EQ(path_frames[i].bank, 0.0f);
}

TEST_F(PathPasses, RollsCounterClockwiseWrapOnLoopsAndNeedAGrid) {
  straight_frames(10, 30.0f, 500.0f);
  // Four frames make 90 degrees each, negative for counter-clockwise. The roll would need frames 8
  // to 11, and the open path cuts it off after 9. Here -180 stands unfolded, just as +180 does in
  // the clockwise roll.
  insert_barrel_roll(8, 4, 0);  // open path: only frames 8 and 9
  EXPECT_EQ(path_frames[8].bank, -90.0f);
  EXPECT_EQ(path_frames[9].bank, -180.0f);
  EXPECT_EQ(path_frames[0].bank, 0.0f);
  straight_frames(10, 30.0f, 500.0f);
  // The roll wraps on closed_loop_work, while smooth_altitudes below is switched by closed_loop;
  // setting the wrong one of the two leaves the path open for that pass.
  closed_loop_work = 1;
  insert_barrel_roll(8, 4, 0);  // a loop goes on from frame 0
  EXPECT_NEAR(path_frames[0].bank, 90.0f, 1e-4);  // -270 folded
  // The fourth step completes the turn: -360 folds to 0.
  EXPECT_EQ(path_frames[1].bank, 0.0f);
  straight_frames(10, 30.0f, 500.0f);
  // A start before the first frame and a landscape without grids both make the roll do nothing, so
  // the fresh frames keep their bank of 0.
  insert_barrel_roll(-1, 4, 1);
  free_landscape_grids();
  insert_barrel_roll(0, 4, 1);
  ASSERT_EQ(set_landscape_size(258, 258), 1);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(path_frames[i].bank, 0.0f);
}

TEST_F(PathPasses, BanksFollowTheTurnAndTheSpeed) {
  // A left turn (toward increasing heading) banks negative with a positive factor.
  path_frame_count = 3;
  path_frames[0] = PathFrame{};
  path_frames[1] = PathFrame{};
  path_frames[2] = PathFrame{};
  // The steps are (0, 30) and then (-30, 30): heading 0 followed by 45, with a second step of 30 *
  // sqrt 2.
  path_frames[0].y = -30.0f;
  path_frames[2].x = -30.0f;
  path_frames[2].y = 30.0f;
  vehicle.bank_factor = 1;
  make_banks();
  // s = sin 45 degrees; bank = -s * 1 * 1500 / (30 * sqrt 2) = -25.
  EXPECT_NEAR(path_frames[1].bank, -25.0f, 1e-4);
  // The end frames have a neighbour on one side only, so they take the bank of the frame next to
  // them.
  EXPECT_EQ(path_frames[0].bank, path_frames[1].bank);
  EXPECT_EQ(path_frames[2].bank, path_frames[1].bank);
  // Ten times the factor would give -250, which is cut to the limit of -90.
  vehicle.bank_factor = 10;
  make_banks();
  EXPECT_EQ(path_frames[1].bank, -90.0f);  // limited
  // Short paths fly level.
  path_frame_count = 2;
  make_banks();
  EXPECT_EQ(path_frames[0].bank, 0.0f);
  EXPECT_EQ(path_frames[1].bank, 0.0f);
}

TEST_F(PathPasses, SmoothedBanksLieInZeroTo360AndAreWrittenInPlace) {
  path_frame_count = 4;
  const float banks[] = {0.0f, -30.0f, 0.0f, 0.0f};
  for (int i = 0; i < 4; ++i) path_frames[i].bank = banks[i];
  smooth_banks();
  // Frame 1: (0 - 30 + 0) / 3 = -10, folded to 350; frame 2 then sees 350 and 0, 0.
  EXPECT_NEAR(path_frames[1].bank, 350.0f, 1e-4);
  // The 350 counts as -10 here, so the mean is -3.3333, folded to 356.6667. With the old -30 it
  // would have been -10, or 350: this pass depends on running through the frames in order.
  EXPECT_NEAR(path_frames[2].bank, 356.6667f, 1e-3);
}

TEST_F(PathPasses, PitchesFromTheClimbAngleFoldedAndSmoothed) {
  path_frame_count = 3;
  for (int i = 0; i < 3; ++i) {
    path_frames[i] = PathFrame{};
    path_frames[i].y = 100.0f * i;
  }
  // The steps are 100 long, so a rise of 100 gives 45 degrees and the fall after it -45, which
  // make_pitches stores as 315.
  path_frames[1].altitude = 100.0f;  // climb 45 degrees, then descend 45
  make_pitches();
  EXPECT_NEAR(path_frames[0].pitch, 45.0f, 1e-4);
  EXPECT_NEAR(path_frames[1].pitch, 315.0f, 1e-4);
  EXPECT_NEAR(path_frames[2].pitch, 315.0f, 1e-4);  // the last frame uses the step that led to it
  // Smoothing first turns the folded angles into signed ones, then weighs them 1, 2, 1, and does
  // not fold the result again. The middle frame gets -22.5, and the last frame keeps its angle but
  // now reads -45 instead of 315.
  smooth_pitches();
  EXPECT_NEAR(path_frames[0].pitch, 45.0f, 1e-4);
  EXPECT_NEAR(path_frames[1].pitch, (45.0f - 90.0f - 45.0f) / 4.0f, 1e-4);
  EXPECT_NEAR(path_frames[2].pitch, -45.0f, 1e-4);
  pitch_offset = -5;
  constant_pitch();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(path_frames[i].pitch, -5.0f);
}

TEST_F(PathPasses, OneFramePathStaysWithinTheArray) {
  // The frame array's slot before frame 0 does not exist: one frame must not read it.
  path_frame_count = 1;
  path_frames[0] = PathFrame{};
  // A place away from the origin matters: a step measured from a zeroed slot would run along +x
  // and give a heading of 270 instead of 0.
  path_frames[0].x = 100.0f;
  pitch_offset = 3;
  make_headings();
  make_banks();
  make_pitches();
  smooth_headings();
  smooth_banks();
  smooth_pitches();
  smooth_altitudes();
  EXPECT_EQ(path_frames[0].heading, 0.0f);
  EXPECT_EQ(path_frames[0].bank, 0.0f);
  EXPECT_EQ(path_frames[0].pitch, 3.0f);
  path_frame_count = 2;
  path_frames[1] = PathFrame{};
  path_frames[1].x = 70.0f;
  make_headings();
  EXPECT_EQ(path_frames[0].heading, 90.0f);
  // With one step there is no earlier heading to extrapolate from, so the last frame repeats the
  // first one's.
  EXPECT_EQ(path_frames[1].heading, 90.0f);
}

TEST_F(PathPasses, AltitudesSmoothOneTwoOneWithLoopWrap) {
  path_frame_count = 4;
  const float a[] = {0.0f, 40.0f, 0.0f, 80.0f};
  for (int i = 0; i < 4; ++i) path_frames[i].altitude = a[i];
  // Unlike smooth_banks, this pass works from the old altitudes: frame 2 is (40 + 0 + 80) / 4 =
  // 30, where the new 20 of frame 1 would have given 25. On an open path the end frames stay as
  // they are.
  smooth_altitudes();
  EXPECT_EQ(path_frames[0].altitude, 0.0f);
  EXPECT_EQ(path_frames[1].altitude, 20.0f);
  EXPECT_EQ(path_frames[2].altitude, 30.0f);
  EXPECT_EQ(path_frames[3].altitude, 80.0f);
  // The first call changed the altitudes, so they are set again before the loop case. There frame
  // 0 is (80 + 0 + 40) / 4 = 30, and frame 3 is (0 + 160 + 0) / 4 = 40, again from frame 0's old
  // value.
  for (int i = 0; i < 4; ++i) path_frames[i].altitude = a[i];
  closed_loop = 1;
  smooth_altitudes();
  EXPECT_EQ(path_frames[0].altitude, 30.0f);
  EXPECT_EQ(path_frames[3].altitude, 40.0f);
}

TEST_F(PathPasses, RaiseWindowWidthFollowsTheSmoothingPasses) {
  straight_frames(9, 30.0f, 100.0f);
  // With no passes the window shrinks to the frame itself, and its neighbours keep their altitude.
  vehicle.smoothing_passes = 0;
  raise_altitudes_window(4, 140.0f);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(path_frames[i].altitude, i == 4 ? 140.0f : 100.0f) << i;
  straight_frames(9, 30.0f, 100.0f);
  vehicle.smoothing_passes = 3;
  raise_altitudes_window(4, 140.0f);
  EXPECT_EQ(path_frames[4].altitude, 140.0f);
  // The rise of 40 fades out as 20 * (1 + cos(180 * d / 3)) at d frames from the centre: 30 at one
  // frame, 10 at two and 0 at three, which is why frame 7 stays at 100.
  EXPECT_NEAR(path_frames[3].altitude, 100.0f + 20.0f * 1.5f, 1e-4);  // cos 60 degrees
  EXPECT_NEAR(path_frames[6].altitude, 100.0f + 20.0f * 0.5f, 1e-4);
  EXPECT_EQ(path_frames[7].altitude, 100.0f);
}

TEST_F(PathPasses, ClearanceLiftsAPathOutOfAHill) {
  // A hill under frames 10 .. 19 rising to 300 metres; the path flies at 250.
  straight_frames(30, 30.0f, 250.0f);
  for (int32_t r = 40; r < 50; ++r)
    for (int32_t c = 95; c < 106; ++c) elevation_row(r)[c] = 300;
  // Guards the set-up: if the path did not cross the hill, the clearance checks below would pass
  // without testing the lift.
  ASSERT_EQ(ground_height_at(path_frames[15].x, path_frames[15].y), 300);
  EXPECT_GT(enforce_clearance(30.0f), 0);
  // The frames are held to 27 where 30 was asked for, so the pass may stop slightly short. Since
  // ground height also samples neighbouring cells, the hill reaches one frame beyond each of its
  // ends.
  for (int32_t i = 0; i < 30; ++i)
    EXPECT_GE(path_frames[i].altitude - ground_height_at(path_frames[i].x, path_frames[i].y), 27.0f) << i;
  // The off value -10000 measures once and changes nothing.
  straight_frames(30, 30.0f, 250.0f);
  EXPECT_EQ(enforce_clearance(-10000.0f), 0);
  EXPECT_EQ(path_frames[15].altitude, 250.0f);
}

TEST_F(PathPasses, GroundVehicleStartsAtGroundPlusClearance) {
  straight_frames(5, 30.0f, 0.0f);
  fill_elevations(60);
  // The frames' altitude of 0 is replaced, not added to: ground 60 + clearance 30 = 90.
  altitudes_from_ground(30.0f);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(path_frames[i].altitude, 90.0f);
}

TEST_F(PathPasses, LimitsOfPassesAndClearances) {
  vehicle.smoothing_passes = INT32_MAX;
  EXPECT_EQ(bounded_smoothing_passes(), kMaxSmoothingPasses);
  vehicle.smoothing_passes = -5;
  // A negative count becomes 0, which for the raise window means the frame alone.
  EXPECT_EQ(bounded_smoothing_passes(), 0);
  EXPECT_EQ(bounded_clearance(INT32_MAX), kMaxClearance);
  // The lower limit mirrors the upper one. INT32_MIN has no positive counterpart in 32 bits, so it
  // has to be compared as it stands, not negated first.
  EXPECT_EQ(bounded_clearance(INT32_MIN), -kMaxClearance);
  EXPECT_EQ(bounded_clearance(30), 30);
}

}  // namespace
