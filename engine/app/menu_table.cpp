// Menu ids of the front end paired with the engine command ids they send, in the order searched.
#include "engine/app/menu_table.h"

#include "engine/core/command_ids.h"
#include "engine/core/menu_codes.h"

const MenuCommandPair menu_command_map[kMenuCommandPairs] = {
    {kCmdAboutDalvenor, kMenuAboutDalvenor},                    // "About &Dalvenor"
    {kCmdAboutLandscape, kMenuAboutLandscape},                  // "About &Landscape"
    {kCmdAboutImage, kMenuAboutImage},                          // "About &Image"
    {kCmdAboutUnused, kMenuAboutUnused},                        // no menu item
    {kCmdHintIntroduction, kMenuHintIntroduction},              // "A Quick Introduction"
    {kCmdHintLoadingDem, kMenuHintLoadingDem},                  // "Loading a DEM Landscape"
    {kCmdHintCameraAndTarget, kMenuHintCameraAndTarget},        // "Setting Camera and Target Locations"
    {kCmdHintViewing, kMenuHintViewing},                        // "Viewing From Your Camera Positions"
    {kCmdHintCameraLens, kMenuHintCameraLens},                  // "Adjusting the Camera Lens"
    {kCmdHintSmootherImage, kMenuHintSmootherImage},            // "Making a Smoother Image"
    {kCmdHintExperiment, kMenuHintExperiment},                  // "Experiment"
    {kCmdWebSupport, kMenuWebSupport},                          // support web page
    {kCmdWebLandscapeGallery, kMenuWebLandscapeGallery},        // community web page
    {kCmdWebTerrainMakers, kMenuWebTerrainMakers},              // community web page
    {kCmdWebElevationExchange, kMenuWebElevationExchange},      // community web page
    {kCmdWebRenderingForum, kMenuWebRenderingForum},            // community web page
    {kCmdWebAnimationForum, kMenuWebAnimationForum},            // community web page
    {kCmdWebScriptsAndPresets, kMenuWebScriptsAndPresets},      // community web page
    {kCmdWebOtherCommunities, kMenuWebOtherCommunities},        // "Place Your Link Here"
    {kCmdWebDownloads, kMenuWebDownloads},                      // "Downloads and Updates"
    {kCmdWebPostFaq, kMenuWebPostFaq},                          // "Post a Dalvenor FAQ"
    {kCmdWebCommunity, kMenuWebCommunity},                      // "Dalvenor Community Website"
    {kCmdWebSupportSite, kMenuWebSupportSite},                  // "Dalvenor Support Website"
    {kCmdWebReportBug, kMenuWebReportBug},                      // "Report Dalvenor Bug"
    {kCmdHelpContents, kMenuHelpContents},                      // "&Contents"
    {kCmdOpenLandscape, kMenuOpenLandscape},                    // "&Open Landscape"
    {kCmdOpenRegion, kMenuOpenRegion},                          // "Open &Region"
    {kCmdImportBinaryElevations, kMenuImportBinaryElevations},  // "&Binary Elevation Data"
    {kCmdImportScenery, kMenuImportScenery},                    // "&Scenery Animator Landscape"
    {kCmdLoadColorScheme, kMenuLoadColorScheme},                // "Load &Color Scheme"
    {kCmdLoadPcx, kMenuLoadPcx},                                // "Load PC&X"
    {kCmdLoadTarga, kMenuLoadTarga},                            // "Load &Targa"
    {kCmdLoadJpeg, kMenuLoadJpeg},                              // "Load &JPG"
    {kCmdLoadBmp, kMenuLoadBmp},                                // "Load &BMP"
    {kCmdLoadStereo, kMenuLoadStereo},                          // "Load &Stereo"
    {kCmdSaveElevationsOnly, kMenuSaveElevationsOnly},          // "Save &Elevations Only"
    {kCmdSaveLandscape, kMenuSaveLandscape},                    // "&Save Landscape"
    {kCmdSaveColorScheme, kMenuSaveColorScheme},                // "Save &Color Scheme"
    {kCmdSavePcx, kMenuSavePcx},                                // "Save PC&X"
    {kCmdSaveTarga, kMenuSaveTarga},                            // "Save &Targa"
    {kCmdSaveJpeg, kMenuSaveJpeg},                              // "Save &JPG"
    {kCmdSaveBmp, kMenuSaveBmp},                                // "Save &BMP"
    {kCmdExportGroundColorsTga, kMenuExportGroundColorsTga},    // "Ground Colors as &TGA"
    {kCmdExportDxf, kMenuExportDxf},                            // "Elevations as &DXF"
    {kCmdExportAsciiZ, kMenuExportAsciiZ},                      // "Elevations as &ASCII Z"
    {kCmdExportAsciiGrid, kMenuExportAsciiGrid},                // no menu item (ASCII grid export)
    {kCmdExportElevationsPcx, kMenuExportElevationsPcx},        // "PCX as &Elevations" (export)
    {kCmdImportElevationsPcx, kMenuImportElevationsPcx},        // "PCX as &Elevations" (import)
    {kCmdExportGroundColorsPcx, kMenuExportGroundColorsPcx},    // "&Ground Colors as PCX"
    {kCmdImportGroundColorsPcx, kMenuImportGroundColorsPcx},    // "PCX as &Ground Colors"
    {kCmdViewAsElevations, kMenuViewAsElevations},              // "View as Elevations"
    {kCmdViewAsGroundColors, kMenuViewAsGroundColors},          // "View as Ground Colors"
    {kCmdQualityLow, kMenuQualityLow},                          // "&Low"
    {kCmdQualityMedium, kMenuQualityMedium},                    // "&Medium"
    {kCmdQualityHigh, kMenuQualityHigh},                        // "&High"
    {kCmdQualityUltra, kMenuQualityUltra},                      // "&Ultra"
    {kCmdQualityUser, kMenuQualityUser},                        // "U&ser"
};

uint32_t menu_to_command_id(uint32_t menu_id) {
  for (const MenuCommandPair& pair : menu_command_map) {
    if (pair.menu_id == menu_id) return pair.command_id;
  }
  return 0;
}
