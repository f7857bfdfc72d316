// The path tools on the map through scripted clicks: hit tests at several zooms, laying out, adding, removing
// and dragging nodes, targets and rolls, and their effect on the node table.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/command_ids.h"
#include "engine/landscape/topo_view.h"
#include "engine/panels/node_editor.h"
#include "engine/ui/panel_ops.h"
#include "tests/panels/path_edit_fixture.h"

namespace {

using maptest::left_click;
using maptest::right_click;

// Fixture of the map tool tests. Scripted clicks are queued on the host before map_click sends the
// first click, because a tool that needs more input takes it from that queue while its command is
// still running.
class PathTools : public PathEditTest {
 protected:
  // Four nodes in a row along the map's x axis at y 150, and their frames.
  void row_of_nodes() {
    // The nodes lie 50 pixels apart, so the three-pixel reach of one node never overlaps the next.
    // nodes_at starts from an empty table, so a test may call this again to restore the row.
    nodes_at({{60, 150}, {110, 150}, {160, 150}, {210, 150}});
    generate_path_frames(0);
  }
};

TEST_F(PathTools, NodeAtFindsNodesWithinThreePixelsAtEveryZoom) {
  path_node_count = 0;
  // The recorded map pixels are deliberately left at 0, 0: the checks below pass only if redrawing
  // the map records the real ones.
  append_path_node(make_path_node(3000, 3000), 0, 0);
  append_path_node(make_path_node(4500, 3300), 0, 0);
  for (const int32_t zoom : {4, 8, 16, 32, 64}) {
    topo_set_view(128, 128, zoom);
    // The recorded pixels belong to the previous view until the path is drawn again, so the redraw
    // has to come between the change of view and the hit tests.
    redraw_map_with_path();
    for (int32_t k = 0; k < 2; ++k) {
      int32_t x, y;
      world_to_topo(path_nodes[k].x, path_nodes[k].y, &x, &y);
      EXPECT_EQ(node_topo_x[k], x);
      EXPECT_EQ(node_topo_y[k], y);
      // The reach is a square, not a circle: 3 pixels off on both axes still hits, although that
      // is about 4.2 pixels away. One step further on a single axis misses. The misses are checked
      // as "not k" rather than -1, which leaves room for the other node to be hit.
      EXPECT_EQ(node_at(x + 3, y - 3, nullptr, nullptr), k) << zoom;
      EXPECT_NE(node_at(x + 4, y, nullptr, nullptr), k) << zoom;
      EXPECT_NE(node_at(x, y + 4, nullptr, nullptr), k) << zoom;
    }
  }
}

TEST_F(PathTools, NodeAtPrefersTheEarlierNodeAndGivesNeighbours) {
  nodes_at({{100, 100}, {102, 101}, {150, 100}, {200, 100}});
  int32_t p = 0, q = 0;
  // The click is within three pixels of both node 0 and node 1, and the lower index wins. On an
  // open path the end nodes have a neighbour on one side only, and the absent one is given as -1.
  EXPECT_EQ(node_at(101, 100, &p, &q), 0);
  EXPECT_EQ(p, -1);
  EXPECT_EQ(q, 1);
  EXPECT_EQ(node_at(200, 100, &p, &q), 3);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(q, -1);
  // In a closed loop the neighbours wrap round: node 3 comes before node 0, and node 0 follows
  // node 3. A miss still resets both neighbours to -1.
  closed_loop = 1;
  EXPECT_EQ(node_at(99, 99, &p, &q), 0);
  EXPECT_EQ(p, 3);
  EXPECT_EQ(node_at(201, 102, &p, &q), 3);
  EXPECT_EQ(q, 0);
  EXPECT_EQ(node_at(250, 250, &p, &q), -1);
  EXPECT_EQ(p, -1);
  EXPECT_EQ(q, -1);
  // A count beyond the table (a damaged file) never reads past it.
  path_node_count = 5000;
  EXPECT_EQ(node_at(-1000, -1000, nullptr, nullptr), -1);
  path_node_count = 0;
  EXPECT_EQ(node_at(100, 100, nullptr, nullptr), -1);
}

// The expected values fix which points of the segment count. From 0 to 10 the samples are 0 to 9,
// so a point at 10 is 1 metre away and a point at 20 is 11 away. Swapping the ends changes
// nothing. The step runs along an axis, not along the length: the diagonal is sampled at (5, 5),
// which gives the root of 50. A segment of no length has no samples and gives infinity.
TEST_F(PathTools, PointSegmentDistanceStepsOneMetreAtATime) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    float ax, ay, bx, by, px, py;
    double want;
  } cases[] = {
      {0, 0, 10, 0, 5, 3, 3.0},     {0, 0, 10, 0, -4, 0, 4.0},    {0, 0, 10, 0, 10, 0, 1.0},
      {10, 0, 0, 0, 10, 0, 1.0},    {0, 0, 10, 0, 20, 0, 11.0},   {0, 0, 0, 10, 3, 5, 3.0},
      {0, 0, 10, 10, 0, 10, std::sqrt(50.0)},                     {5, 5, 5, 5, 5, 5, inf},
      {0, 0, 1e9f, 0, 5e8f, 2, 2.0}, {0, 0, 0.5f, 0, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    const double d = point_segment_distance(c.ax, c.ay, c.bx, c.by, c.px, c.py);
    // Infinity minus infinity is not a number, so this case is compared for equality and not
    // within a tolerance.
    if (c.want == inf) {
      EXPECT_EQ(d, inf);
    } else {
      EXPECT_NEAR(d, c.want, 1e-6) << c.ax << "," << c.ay << " " << c.bx << "," << c.by << " " << c.px << "," << c.py;
    }
  }
}

TEST_F(PathTools, NearestSegmentAtSeveralZooms) {
  for (const int32_t zoom : {8, 16, 32}) {
    // The view must be set before the nodes are placed: nodes_at turns pixels into world points
    // through the current view, which is what lets one table of clicks serve every zoom.
    topo_set_view(128, 128, zoom);
    // Nodes placed at these pixels at this zoom.
    nodes_at({{60, 150}, {110, 150}, {160, 150}, {210, 150}});
    struct Case {
      int32_t x, y, index;
    } cases[] = {{45, 150, 0}, {70, 152, 1}, {135, 149, 2}, {190, 150, 3}, {230, 150, 4}, {85, 110, 1}};
    // The result is the index a new node would take: 0 before the first node, 4 after the last,
    // and 2 for x 135, between the nodes at 110 and 160. There is no limit on distance, as the
    // click 40 pixels above the row still gives 1.
    for (const Case& c : cases) EXPECT_EQ(nearest_segment(c.x, c.y), c.index) << zoom << " " << c.x;
  }
  // A lone node forms no segment, so the new node goes after it wherever the click falls.
  nodes_at({{60, 150}});
  EXPECT_EQ(nearest_segment(10, 10), 1);
}

TEST_F(PathTools, CreatingNeedsFourNodesAndIgnoresClicksOffTheMap) {
  slope();
  // The test switches the button on itself, so that finding it off at the end shows that finishing
  // the path released it.
  path_gadget(kCmdCreatePath)->state = kGadgetOn;
  engine_command(kCmdCreatePath, 0, 0, &path_.panel);
  EXPECT_EQ(render_settings.topo_click_mode, kCmdCreatePath);
  // These clicks wait in the queue until map_click places the first node at (80, 100). The two
  // clicks off the map add nothing, so the first right click finds three nodes and is refused with
  // a message, and laying out goes on. The second finds four and ends it.
  left_click(*host_, 120, 120);
  left_click(*host_, 10, 10);    // beside the map
  left_click(*host_, 285, 100);  // on the map's frame
  left_click(*host_, 160, 140);
  right_click(*host_, 160, 140);  // three nodes: not enough
  left_click(*host_, 200, 160);
  right_click(*host_, 200, 160);
  map_click(80, 100);
  EXPECT_EQ(path_node_count, 4);
  EXPECT_EQ(messages(), "You must place at least 4 spline nodes.");
  const int32_t want[4][2] = {{80, 100}, {120, 120}, {160, 140}, {200, 160}};
  for (int k = 0; k < 4; ++k) {
    float wx, wy;
    topo_to_world(want[k][0], want[k][1], &wx, &wy);
    EXPECT_FLOAT_EQ(path_nodes[k].x, wx) << k;
    EXPECT_FLOAT_EQ(path_nodes[k].y, wy) << k;
    EXPECT_FLOAT_EQ(path_nodes[k].altitude, static_cast<float>(node_height_at(wx, wy))) << k;
    EXPECT_EQ(path_nodes[k].speed, 3000.0f);
    EXPECT_EQ(path_nodes[k].target_state, 0);
  }
  EXPECT_GT(path_frame_count, 0);
  EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
  EXPECT_EQ(path_gadget(kCmdCreatePath)->state, kGadgetOff);
}

TEST_F(PathTools, CreateAsksBeforeErasingAPath) {
  row_of_nodes();
  path_gadget(kCmdCreatePath)->state = kGadgetOn;
  // The queued 0 answers no, which keeps the path and releases the button. The second attempt has
  // no answer queued, and there the erasing goes ahead.
  host_->yes_no_answers.push_back(0);
  engine_command(kCmdCreatePath, 0, 0, &path_.panel);
  EXPECT_EQ(messages(), "Erase existing path?");
  EXPECT_EQ(path_node_count, 4);
  EXPECT_EQ(path_gadget(kCmdCreatePath)->state, kGadgetOff);
  path_gadget(kCmdCreatePath)->state = kGadgetOn;
  engine_command(kCmdCreatePath, 0, 0, &path_.panel);
  EXPECT_EQ(path_node_count, 0);
  EXPECT_EQ(path_frame_count, 0);
  EXPECT_EQ(render_settings.topo_click_mode, kCmdCreatePath);
}

TEST_F(PathTools, AddNodeGoesBeforeBetweenOrAfter) {
  row_of_nodes();
  struct Case {
    int32_t x, y, index;
  } cases[] = {{45, 150, 0}, {135, 152, 2}, {225, 150, 4}};
  for (const Case& c : cases) {
    // Each insertion leaves five nodes, so the row is laid out afresh for every case.
    row_of_nodes();
    path_gadget(kCmdAddNode)->state = kGadgetOn;
    engine_command(kCmdAddNode, 0, 0, &path_.panel);
    EXPECT_EQ(render_settings.topo_click_mode, kCmdAddNode);
    map_click(c.x, c.y);
    ASSERT_EQ(path_node_count, 5) << c.x;
    float wx, wy;
    topo_to_world(c.x, c.y, &wx, &wy);
    EXPECT_FLOAT_EQ(path_nodes[c.index].x, wx) << c.x;
    EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
    EXPECT_EQ(path_gadget(kCmdAddNode)->state, kGadgetOff);
  }
}

TEST_F(PathTools, AddNodeStartFrameIsTheMeanOfItsNeighbours) {
  nodes_at({{60, 150}, {110, 150}, {160, 150}, {210, 150}});
  // The start frames are written by hand to make the mean known: the new node falls between 7 and
  // 20, and 27 / 2 gives 13 in whole numbers. The old node 2 moves up one place and takes its 20
  // along. A node added at either end has a single neighbour, so no mean exists and it gets -1.
  node_start_frames[0] = 0, node_start_frames[1] = 7, node_start_frames[2] = 20, node_start_frames[3] = 31;
  insert_node_command(135, 152);
  EXPECT_EQ(node_start_frames[2], 13);
  EXPECT_EQ(node_start_frames[3], 20);
  insert_node_command(40, 150);
  EXPECT_EQ(node_start_frames[0], -1);
  insert_node_command(230, 150);
  EXPECT_EQ(node_start_frames[path_node_count - 1], -1);
}

TEST_F(PathTools, EmptyAndFullTablesGiveMessages) {
  insert_node_command(100, 100);
  delete_node_command(100, 100);
  EXPECT_EQ(set_node_target_command(100, 100), 0);
  EXPECT_EQ(unset_node_target_command(100, 100), 0);
  EXPECT_EQ(messages(),
            "No nodes to insert between.  Create a new path first.|No points to delete|No points to delete|"
            "No points to delete");
  // Cleared so that the last check sees only the message of the full table.
  host_->messages.clear();
  path_node_count = 0;
  // The remainder keeps the recorded pixels between 40 and 239 however many nodes the table holds.
  for (int32_t i = 0; i < kPathNodeCapacity; ++i) append_path_node(make_path_node(100.0f + i, 200.0f), 40 + i % 200, 100);
  ASSERT_EQ(path_node_count, kPathNodeCapacity);
  insert_node_command(150, 150);
  EXPECT_EQ(path_node_count, kPathNodeCapacity);
  EXPECT_EQ(messages(), "The path holds at most 1000 nodes.");
}

TEST_F(PathTools, RemoveNodeTakesTheNodeUnderTheClick) {
  row_of_nodes();
  // Saved before the removal, because the later nodes move down to close the gap: the former node
  // 2 must then be found in slot 1.
  const float third = path_nodes[2].x;
  path_gadget(kCmdRemoveNode)->state = kGadgetOn;
  engine_command(kCmdRemoveNode, 0, 0, &path_.panel);
  map_click(111, 148);
  EXPECT_EQ(path_node_count, 3);
  EXPECT_EQ(path_nodes[1].x, third);
  // The tool serves one click and then returns to idle, so it is armed again here. A click that
  // hits no node uses it up as well.
  path_gadget(kCmdRemoveNode)->state = kGadgetOn;
  engine_command(kCmdRemoveNode, 0, 0, &path_.panel);
  map_click(250, 250);  // no node there
  EXPECT_EQ(path_node_count, 3);
  EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
}

TEST_F(PathTools, DraggingMovesANodeOrLeavesItOnTheRightButton) {
  slope();
  row_of_nodes();
  // A height unlike the other numbers here, so the altitude checks show that a dropped node is set
  // anew to the ground at its new place plus this height.
  vehicle.node_height = 77;
  const PathNode before = path_nodes[1];
  // The pointer event that ends the drag is queued first, since map_click picks up the node and
  // returns only when the drag is over.
  right_click(*host_, 130, 200);
  map_click(110, 150);
  EXPECT_EQ(path_nodes[1].x, before.x);
  EXPECT_EQ(path_nodes[1].altitude, before.altitude);
  left_click(*host_, 120, 200);
  map_click(110, 150);
  float wx, wy;
  topo_to_world(120, 200, &wx, &wy);
  EXPECT_FLOAT_EQ(path_nodes[1].x, wx);
  EXPECT_FLOAT_EQ(path_nodes[1].y, wy);
  EXPECT_FLOAT_EQ(path_nodes[1].altitude, static_cast<float>(ground_height_at(wx, wy) + 77));
  EXPECT_EQ(node_topo_x[1], 120);
  EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
  // Dropped beside the landscape: the base level plus the node height.
  // The press that picked the node is released first, then the drop.
  host_->pointer_script.push_back({node_topo_x[2], node_topo_y[2], 0});
  left_click(*host_, 293, 150);
  map_click(node_topo_x[2], node_topo_y[2]);
  EXPECT_EQ(node_topo_x[2], 293);
  EXPECT_FLOAT_EQ(path_nodes[2].altitude, static_cast<float>(landscape_view.base_level + 77));
  // No node under the click: nothing moves and nothing is regenerated.
  const int32_t frames = path_frame_count;
  // A count set by hand as a marker: generating the frames would replace it, so finding 3
  // afterwards proves that nothing was generated.
  path_frame_count = 3;
  map_click(250, 60);
  EXPECT_EQ(path_frame_count, 3);
  path_frame_count = frames;
}

TEST_F(PathTools, TargetsAreSetKeptAndReleased) {
  slope();
  row_of_nodes();
  path_gadget(kCmdSetNodeTarget)->state = kGadgetOn;
  engine_command(kCmdSetNodeTarget, 0, 0, &path_.panel);
  // The click sent by map_click picks the node, and this queued one then gives its target point.
  // The target lies on the ground itself, without the node height added.
  left_click(*host_, 140, 220);
  map_click(160, 150);
  float wx, wy;
  topo_to_world(140, 220, &wx, &wy);
  EXPECT_EQ(path_nodes[2].target_state, kTargetLook);
  EXPECT_FLOAT_EQ(path_nodes[2].target_x, wx);
  EXPECT_FLOAT_EQ(path_nodes[2].target_y, wy);
  EXPECT_FLOAT_EQ(path_nodes[2].target_z, static_cast<float>(ground_height_at(wx, wy)));
  EXPECT_EQ(path_gadget(kCmdSetNodeTarget)->state, kGadgetOff);
  EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
  // The right button keeps the old target but still regenerates.
  right_click(*host_, 200, 200);
  // Emptied so that a count above 0 afterwards can only come from a new generation.
  path_frame_count = 0;
  // The previous use put the mode back to idle, and setting it directly arms the tool without
  // going through its button.
  render_settings.topo_click_mode = kCmdSetNodeTarget;
  map_click(160, 150);
  EXPECT_EQ(path_nodes[2].target_x, wx);
  EXPECT_GT(path_frame_count, 0);
  render_settings.topo_click_mode = kCmdUnsetNodeTarget;
  map_click(160, 150);
  EXPECT_EQ(path_nodes[2].target_state, kTargetRelease);
}

TEST_F(PathTools, RollsAskFramesAndDirection) {
  row_of_nodes();
  // The cases run in order and build on each other. In values the first number is the button (1
  // accepts, 0 cancels) and the second the frames typed; in buttons 1 gives a positive roll and 0
  // a negative one. Cancelling, or typing -5 or 20000, keeps both the node's roll and the
  // remembered input, so node 1 still has the 45 of the first case and the input stays at 12. Node
  // 0 gets no roll.
  struct Case {
    int32_t node_x;
    std::vector<std::pair<int, int32_t>> values;
    std::vector<int> buttons;
    int32_t node, roll, remembered;
  } cases[] = {
      {110, {{1, 45}}, {1}, 1, 45, 45},    {160, {{1, 12}}, {0}, 2, -12, 12},
      {160, {{0, 99}}, {}, 2, -12, 12},     {60, {}, {}, 0, 0, 12},
      {110, {{1, -5}}, {}, 1, 45, 12},      {110, {{1, 20000}}, {}, 1, 45, 12},
  };
  for (const Case& c : cases) {
    host_->value_answers.assign(c.values.begin(), c.values.end());
    host_->yes_no_answers.assign(c.buttons.begin(), c.buttons.end());
    render_settings.topo_click_mode = kCmdAddRoll;
    map_click(c.node_x, 150);
    EXPECT_EQ(path_nodes[c.node].roll, c.roll) << c.node_x;
    EXPECT_EQ(roll_frames_input, c.remembered) << c.node_x;
  }
  // Remove roll does nothing without frames, and clears the roll with them.
  path_frame_count = 0;
  remove_roll_command(110, 150);
  EXPECT_EQ(path_nodes[1].roll, 45);
  generate_path_frames(0);
  render_settings.topo_click_mode = kCmdRemoveRoll;
  map_click(110, 150);
  EXPECT_EQ(path_nodes[1].roll, 0);
}

TEST_F(PathTools, EditNodeOpensTheEditorOnTheNodeUnderTheClick) {
  row_of_nodes();
  render_settings.topo_click_mode = kCmdEditNode;
  map_click(250, 250);
  EXPECT_EQ(node_editor_panel, nullptr);
  render_settings.topo_click_mode = kCmdEditNode;
  map_click(160, 151);
  ASSERT_NE(node_editor_panel, nullptr);
  EXPECT_EQ(edited_node, 2);
  EXPECT_STREQ(node_editor_panel->name, "editnode");
  EXPECT_EQ(node_editor_panel->parent, &path_.panel);
  EXPECT_EQ(render_settings.topo_click_mode, kCmdPathIdle);
  // The editor's parent is a member of this fixture, so it is freed before the fixture goes and
  // its parent pointer would dangle.
  panel_free(node_editor_panel);
}

TEST_F(PathTools, GenerationDrawsTheNodesThenTheFramesAndTheProfile) {
  slope();
  nodes_at({{60, 150}, {110, 170}, {160, 150}, {210, 170}});
  // Wiped so that the centre line found at the end must have been drawn by this generation.
  std::fill(path_.canvas.pixels.begin(), path_.canvas.pixels.end(), 0);
  current_frame = 3;
  generate_path_frames(1);
  // With more than 8 frames the middle one has index 4 or higher, so the green dot checked next is
  // not that of the current frame, 3.
  ASSERT_GT(path_frame_count, 8);
  int32_t x, y;
  world_to_topo(path_frames[path_frame_count / 2].x, path_frames[path_frame_count / 2].y, &x, &y);
  EXPECT_EQ(map_at(x, y), 6);
  EXPECT_EQ(map_at(node_topo_x[0] - 3, node_topo_y[0] - 3), 5);
  // The current frame's square in yellow, and the profile's centre line on the Path panel.
  world_to_topo(path_frames[3].x, path_frames[3].y, &x, &y);
  EXPECT_EQ(map_at(x - 3, y - 3), 2);
  // The canvas is 300 pixels wide, so this is column 150 of row 320, just inside the top of the
  // profile.
  EXPECT_EQ(path_.canvas.pixels[320 * 300 + 150], 5);
}

}  // namespace
