// The rows of the File, Image, Quality, Communities and Help menus.
#include "frontend/logic/menu_items.h"

#include <cstddef>

#include "engine/core/command_ids.h"
#include "engine/core/menu_codes.h"

namespace {
// Holds five menus as constant rows and finds a row by its id. Each menu is a tree written flat: a
// submenu row is followed by its deeper rows, and the next row at its own depth or above ends it.
// menu_tables joins the row arrays with their titles and counts, and menu_row_by_id searches
// through it. Nothing here changes at run time, so pointers to rows stay valid while the program
// runs.
constexpr MenuItemRow kSeparator0 = {0, 0, nullptr, nullptr, 0, 0, false};
// The depth puts this line inside a submenu. With kSeparator0 in its place among the Load rows of
// the Image menu, the submenu would end early and the stereo row after it would have no parent.
constexpr MenuItemRow kSeparator1 = {1, 0, nullptr, nullptr, 0, 0, false};

// Nesting by depth, traced: Import (34) is at 0, its Elevations (35) at 1, and rows 36, 37, 38 and
// 93 at 2. Ground Colors (39), back at 1, closes Elevations but stays in Import; Export (42), at
// 0, closes Import. A row moved without its depth therefore lands in another submenu. Id 93 among
// the thirties does no harm, since ids need only be unique across all the menus, not ascending.
const MenuItemRow kFile[] = {
    {0, 30, "&Open Landscape", "Load a Dalvenor landscape file.", kMenuOpenLandscape, kCmdOpenLandscape, false},
    {0, 31, "Open &Region", "Automatically place several Dalvenor landscapes into a large area.", kMenuOpenRegion,
     kCmdOpenRegion, false},
    {0, 32, "&Save Landscape", "Save the current landscape and all settings as a Dalvenor landscape file.",
     kMenuSaveLandscape, kCmdSaveLandscape, false},
    {0, 33, "Save &Elevations Only", "Save the current landscape (elevation data only) as a Dalvenor landscape file.",
     kMenuSaveElevationsOnly, kCmdSaveElevationsOnly, false},
    kSeparator0,
    {0, 34, "&Import", "Import functions.", 0, 0, true},
    {1, 35, "Elevations", "Import functions.", 0, 0, true},
    {2, 36, "PCX as &Elevations", "Import a PCX image as a landscape.", kMenuImportElevationsPcx,
     kCmdImportElevationsPcx, false},
    {2, 37, "View as Elevations", "Convert the current image into a landscape.", kMenuViewAsElevations,
     kCmdViewAsElevations, false},
    {2, 38, "&Binary Elevation Data", "Import a 16bit integer binary landscape.", kMenuImportBinaryElevations,
     kCmdImportBinaryElevations, false},
    {2, 93, "&Scenery Animator Landscape", "Import a Scenery Animator landscape.", kMenuImportScenery,
     kCmdImportScenery, false},
    {1, 39, "Ground Colors", "Import functions.", 0, 0, true},
    {2, 40, "PCX as &Ground Colors", "Import a PCX image as ground cover.", kMenuImportGroundColorsPcx,
     kCmdImportGroundColorsPcx, false},
    {2, 41, "View as Ground Colors", "Copy the current image onto the landscape.", kMenuViewAsGroundColors,
     kCmdViewAsGroundColors, false},
    {0, 42, "Export", "Export functions.", 0, 0, true},
    {1, 43, "Elevations", "Export functions.", 0, 0, true},
    {2, 44, "PCX as &Elevations", "Export the landscape as a PCX image.", kMenuExportElevationsPcx,
     kCmdExportElevationsPcx, false},
    {2, 45, "Elevations as &DXF", "Export the current landscape as a DXF polyface mesh.", kMenuExportDxf, kCmdExportDxf,
     false},
    {2, 46, "Elevations as &ASCII Z", "Export the current landscape as an ASCII text file.", kMenuExportAsciiZ,
     kCmdExportAsciiZ, false},
    {1, 47, "Ground Colors", "Export functions.", 0, 0, true},
    {2, 48, "&Ground Colors as PCX", "Export the ground cover as a PCX image.", kMenuExportGroundColorsPcx,
     kCmdExportGroundColorsPcx, false},
    {2, 49, "Ground Colors as &TGA", "Export the current ground colors as a texture map (Targa).",
     kMenuExportGroundColorsTga, kCmdExportGroundColorsTga, false},
    kSeparator0,
    {0, 50, "Load &Color Scheme", "Load a color scheme -- the colors used to paint objects in Dalvenor.",
     kMenuLoadColorScheme, kCmdLoadColorScheme, false},
    {0, 51, "Save &Color Scheme", "Save the current color scheme.", kMenuSaveColorScheme, kCmdSaveColorScheme, false},
    kSeparator0,
    {0, kMenuExitId, "E&xit\tAlt-X", "Exit Dalvenor.", 0, 0, false},
};

// The submenu rows 52 and 58 have ids like any item, so a lookup by id can return them with menu
// code and command both 0. A caller has to test the command before it sends one.
const MenuItemRow kImage[] = {
    {0, 52, "Load", "Load and display images.", 0, 0, true},
    {1, 53, "Load PC&X", "Load and display a 256 color PCX image.", kMenuLoadPcx, kCmdLoadPcx, false},
    {1, 54, "Load &BMP", "Load and display a 24bit Windows bitmap image.", kMenuLoadBmp, kCmdLoadBmp, false},
    {1, 55, "Load &JPG", "Load and display a 24bit JPEG image.", kMenuLoadJpeg, kCmdLoadJpeg, false},
    {1, 56, "Load &Targa", "Load and display a 24bit or 32bit Targa image.", kMenuLoadTarga, kCmdLoadTarga, false},
    kSeparator1,
    {1, 57, "Load &Stereo", "Load and display a stereographic image pair (Targa).", kMenuLoadStereo, kCmdLoadStereo,
     false},
    {0, 58, "Save", "Save images.", 0, 0, true},
    {1, 59, "Save PC&X", "Save the current 8bit image as a 256 color PCX file.", kMenuSavePcx, kCmdSavePcx, false},
    {1, 60, "Save &BMP", "Save the current 24bit image as Windows bitmap file.", kMenuSaveBmp, kCmdSaveBmp, false},
    {1, 61, "Save &JPG", "Save the current 24bit image as a JPEG file.", kMenuSaveJpeg, kCmdSaveJpeg, false},
    {1, 62, "Save &Targa", "Save the current 24bit image as a Targa file.", kMenuSaveTarga, kCmdSaveTarga, false},
};

// The menu code comes before the command in each row. Both fields are uint32_t, so the compiler
// does not notice when the two are swapped or taken from different items.
const MenuItemRow kQuality[] = {
    {0, 63, "&Low", "Presets for Low image quality.", kMenuQualityLow, kCmdQualityLow, false},
    {0, 64, "&Medium", "Presets for Medium image quality.", kMenuQualityMedium, kCmdQualityMedium, false},
    {0, 65, "&High", "Presets for High image quality.", kMenuQualityHigh, kCmdQualityHigh, false},
    {0, 66, "&Ultra", "Presets for Ultra high image quality.", kMenuQualityUltra, kCmdQualityUltra, false},
    kSeparator0,
    {0, 67, "U&ser", "Run a user image quality script.", kMenuQualityUser, kCmdQualityUser, false},
};

// Eight of these rows share one help text, so only the id, the label and the two codes tell them
// apart.
const MenuItemRow kCommunities[] = {
    {0, 68, "Dalvenor Support", "Support website", kMenuWebSupport, kCmdWebSupport, false},
    {0, 69, "Dalvenor Community", "Community website", kMenuWebCommunity, kCmdWebCommunity, false},
    kSeparator0,
    {0, 70, "Landscape Gallery", "Community website", kMenuWebLandscapeGallery, kCmdWebLandscapeGallery, false},
    {0, 71, "Terrain Makers", "Community website", kMenuWebTerrainMakers, kCmdWebTerrainMakers, false},
    {0, 72, "Elevation Data Exchange", "Community website", kMenuWebElevationExchange, kCmdWebElevationExchange, false},
    {0, 73, "Rendering Forum", "Community website", kMenuWebRenderingForum, kCmdWebRenderingForum, false},
    {0, 74, "Animation Forum", "Community website", kMenuWebAnimationForum, kCmdWebAnimationForum, false},
    {0, 75, "Scripts and Presets", "Community website", kMenuWebScriptsAndPresets, kCmdWebScriptsAndPresets, false},
    kSeparator0,
    {0, 76, "Other Communities", "Community website", kMenuWebOtherCommunities, kCmdWebOtherCommunities, false},
};

// Position in the array sets the place in the menu, not the id: 92 stands between 86 and 87. The
// separator after row 85 is at depth 0, which is what closes the Hints submenu.
const MenuItemRow kHelp[] = {
    {0, 77, "&Contents", "View the help file contents.", kMenuHelpContents, kCmdHelpContents, false},
    {0, 78, "Hints", "Help and information.", 0, 0, true},
    {1, 79, "A Quick Introduction", "Help and information.", kMenuHintIntroduction, kCmdHintIntroduction, false},
    {1, 80, "Loading a DEM Landscape", "Help and information.", kMenuHintLoadingDem, kCmdHintLoadingDem, false},
    {1, 81, "Setting Camera and Target Locations", "Help and information.", kMenuHintCameraAndTarget,
     kCmdHintCameraAndTarget, false},
    {1, 82, "Viewing From Your Camera Positions", "Help and information.", kMenuHintViewing, kCmdHintViewing, false},
    {1, 83, "Adjusting the Camera Lens", "Help and information.", kMenuHintCameraLens, kCmdHintCameraLens, false},
    {1, 84, "Making a Smoother Image", "Help and information.", kMenuHintSmootherImage, kCmdHintSmootherImage, false},
    {1, 85, "Experiment", "Help and information.", kMenuHintExperiment, kCmdHintExperiment, false},
    kSeparator0,
    {0, 86, "Dalvenor Support Website", "Support website", kMenuWebSupportSite, kCmdWebSupportSite, false},
    {0, 92, "Report Dalvenor Bug", "Support website", kMenuWebReportBug, kCmdWebReportBug, false},
    kSeparator0,
    {0, 87, "Downloads and Updates", "Support website", kMenuWebDownloads, kCmdWebDownloads, false},
    {0, 88, "Post a Dalvenor FAQ", "Support website", kMenuWebPostFaq, kCmdWebPostFaq, false},
    kSeparator0,
    {0, 89, "About &Dalvenor", "Information about Dalvenor.", kMenuAboutDalvenor, kCmdAboutDalvenor, false},
    {0, 90, "About &Landscape", "Information about the current lanscape.", kMenuAboutLandscape, kCmdAboutLandscape,
     false},
    {0, 91, "About &Image", "Information about the last rendering.", kMenuAboutImage, kCmdAboutImage, false},
};

// Takes the array by reference so that its length is deduced; a plain pointer fails to compile
// instead of giving a wrong count. Separators and submenu rows count too: kQuality gives 6, five
// items and one line.
template <std::size_t N>
constexpr int32_t count_of(const MenuItemRow (&)[N]) {
  return static_cast<int32_t>(N);
}
}  // namespace

// The row arrays are local to this source file, so other code reaches them through this table. A
// new menu needs kMenuTables raised with it: a sixth entry alone does not compile, while a raised
// constant alone leaves an entry with null title and rows and a count of 0.
const MenuTable menu_tables[kMenuTables] = {
    {"&File", kFile, count_of(kFile)},
    {"&Image", kImage, count_of(kImage)},
    {"&Quality", kQuality, count_of(kQuality)},
    {"&Communities", kCommunities, count_of(kCommunities)},
    {"&Help", kHelp, count_of(kHelp)},
};

// Returns a pointer into the constant tables, which the caller must not free. The first match
// wins, so a repeated id would hide the later row.
const MenuItemRow* menu_row_by_id(int32_t id) {
  // All separators carry id 0. Without this test the search would return the first one in the File
  // menu instead of null.
  if (id == 0) return nullptr;
  // Searches menu by menu in table order. Id 58, for example, matches nothing in File and is found
  // at index 7 of Image, the separator before it being counted as a row.
  for (const MenuTable& t : menu_tables)
    for (int32_t i = 0; i < t.count; ++i)
      if (t.rows[i].id == id) return &t.rows[i];
  // Reached for an id that no row has, such as 29 or a negative one.
  return nullptr;
}
