// The headless host in force: scoped hosts install themselves and put back the one before, also when nested; a
// host that goes takes its canvases out of the map and preview records.
#include <gtest/gtest.h>

#include <memory>

#include "engine/panels/preview_panel.h"
#include "engine/panels/topo_panel.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/screen.h"
#include "tests/support/headless_host.h"

namespace {

TEST(ScopedHeadlessHostTest, NestedScopesPutBackTheHostBeforeEach) {
  Host* const before = &host();
  {
    ScopedHeadlessHost outer;
    EXPECT_EQ(&host(), &*outer);
    {
      ScopedHeadlessHost inner;
      EXPECT_EQ(&host(), &*inner);
    }
    EXPECT_EQ(&host(), &*outer);
  }
  // Leaving the outer scope must not leave its (now destroyed) host in force.
  EXPECT_EQ(&host(), before);
}

// The map and preview records live as long as the program. A test's own host (not only a scoped one) that made
// them and then went must not leave them pointing at its freed canvases: the next preview refresh, under another
// host, would draw into freed memory.
TEST(HeadlessHostTest, AHostThatGoesTakesItsCanvasesOutOfTheMapRecords) {
  Host* const before = &host();
  auto own = std::make_unique<HeadlessHost>();
  set_host(own.get());
  topo_panels_init();
  ASSERT_EQ(topo_panel_record.canvas, own->main_canvas(kCanvasTopo));
  ASSERT_EQ(preview_panel_record.canvas, own->main_canvas(kCanvasPreview));
  set_host(before);
  own.reset();
  EXPECT_EQ(topo_panel_record.canvas, nullptr);
  EXPECT_EQ(preview_panel_record.canvas, nullptr);
  ScopedHeadlessHost next;
  preview_refresh();  // draws into the preview canvas of the host in force, and the record's frame nowhere
  topo_panel = nullptr;  // the map panel is the front end's: no later test finds it made
}

}  // namespace
