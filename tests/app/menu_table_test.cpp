// The menu id to command id table.
#include <gtest/gtest.h>

#include <set>

#include "engine/app/menu_table.h"
#include "engine/core/command_ids.h"
#include "engine/core/menu_codes.h"

namespace {

// Zero is the answer for an id without a pair, so the last four rows, id 0 among them, all expect
// 0.
TEST(MenuTable, LooksUpPairsAndGivesZeroForUnknownIds) {
  struct Case {
    uint32_t menu, command;
  };
  const Case cases[] = {
      {kMenuSaveLandscape, kCmdSaveLandscape},
      {kMenuAboutDalvenor, kCmdAboutDalvenor},
      {kMenuAboutUnused, kCmdAboutUnused},
      {kMenuWebReportBug, kCmdWebReportBug},
      {kMenuHelpContents, kCmdHelpContents},
      {kMenuOpenLandscape, kCmdOpenLandscape},
      {kMenuLoadTarga, kCmdLoadTarga},
      {kMenuLoadJpeg, kCmdLoadJpeg},
      {kMenuLoadBmp, kCmdLoadBmp},
      {kMenuLoadStereo, kCmdLoadStereo},
      {kMenuExportAsciiGrid, kCmdExportAsciiGrid},
      {kMenuImportElevationsPcx, kCmdImportElevationsPcx},
      {kMenuExportElevationsPcx, kCmdExportElevationsPcx},
      {kMenuQualityUser, kCmdQualityUser},
      {kMenuImportScenery, kCmdImportScenery},
      {0, 0},
      {1605, 0},  // codes that no pair holds
      {1618, 0},
      {9999, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(menu_to_command_id(c.menu), c.command) << c.menu;
}

TEST(MenuTable, EveryMenuIdAndCommandIdAppearsOnce) {
  std::set<uint32_t> menus, commands;
  for (const MenuCommandPair& pair : menu_command_map) {
    // insert returns false in second when the set already holds the id, so a repeat fails here and
    // prints the id.
    EXPECT_TRUE(menus.insert(pair.menu_id).second) << pair.menu_id;
    EXPECT_TRUE(commands.insert(pair.command_id).second) << pair.command_id;
    // Takes each pair back through the lookup; two pairs sharing a menu id but not a command could
    // not both pass.
    EXPECT_EQ(menu_to_command_id(pair.menu_id), pair.command_id);
  }
  // Counts distinct menu ids, so adding or removing a pair with its own id means changing 57 too.
  EXPECT_EQ(menus.size(), 57u);
}

}  // namespace
