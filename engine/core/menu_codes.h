// Menu codes: the front end's menu item ids, which the menu table pairs with the command ids they send.
#pragma once

#include <cstdint>

// File menu.
constexpr int32_t kMenuOpenLandscape = 1000;      // "Open Landscape"
constexpr int32_t kMenuOpenRegion = 1001;         // "Open Region"
constexpr int32_t kMenuSaveElevationsOnly = 1002; // "Save Elevations Only"
constexpr int32_t kMenuSaveLandscape = 1003;      // "Save Landscape"
constexpr int32_t kMenuLoadColorScheme = 1004;    // "Load Color Scheme"
constexpr int32_t kMenuSaveColorScheme = 1005;    // "Save Color Scheme"
constexpr int32_t kMenuImportElevationsPcx = 1300;// Import, "PCX as Elevations"
constexpr int32_t kMenuImportGroundColorsPcx = 1301;// Import, "PCX as Ground Colors"
constexpr int32_t kMenuViewAsElevations = 1302;   // Import, "View as Elevations"
constexpr int32_t kMenuViewAsGroundColors = 1303; // Import, "View as Ground Colors"
constexpr int32_t kMenuImportBinaryElevations = 1304;// Import, "Binary Elevation Data"
constexpr int32_t kMenuImportScenery = 1305;      // Import, "Scenery Animator Landscape"
constexpr int32_t kMenuExportElevationsPcx = 1400;// Export, "PCX as Elevations"
constexpr int32_t kMenuExportGroundColorsPcx = 1401;// Export, "Ground Colors as PCX"
constexpr int32_t kMenuExportDxf = 1402;          // Export, "Elevations as DXF"
constexpr int32_t kMenuExportGroundColorsTga = 1403;// Export, "Ground Colors as TGA"
constexpr int32_t kMenuExportAsciiZ = 1404;       // Export, "Elevations as ASCII Z"
constexpr int32_t kMenuExportAsciiGrid = 1405;    // the elevations as an ASCII grid (no menu item)

// Image menu.
constexpr int32_t kMenuLoadPcx = 1100;            // "Load PCX"
constexpr int32_t kMenuLoadBmp = 1101;            // "Load BMP"
constexpr int32_t kMenuLoadJpeg = 1102;           // "Load JPG"
constexpr int32_t kMenuLoadTarga = 1103;          // "Load Targa"
constexpr int32_t kMenuLoadStereo = 1104;         // "Load Stereo"
constexpr int32_t kMenuSavePcx = 1200;            // "Save PCX"
constexpr int32_t kMenuSaveBmp = 1201;            // "Save BMP"
constexpr int32_t kMenuSaveTarga = 1202;          // "Save Targa"
constexpr int32_t kMenuSaveJpeg = 1203;           // "Save JPG"

// Quality menu.
constexpr int32_t kMenuQualityLow = 1500;         // "Low"
constexpr int32_t kMenuQualityMedium = 1501;      // "Medium"
constexpr int32_t kMenuQualityHigh = 1502;        // "High"
constexpr int32_t kMenuQualityUltra = 1503;       // "Ultra"
constexpr int32_t kMenuQualityUser = 1504;        // "User"

// Help menu.
constexpr int32_t kMenuAboutDalvenor = 1601;      // "About Dalvenor"
constexpr int32_t kMenuAboutLandscape = 1602;     // "About Landscape"
constexpr int32_t kMenuAboutImage = 1603;         // "About Image"
constexpr int32_t kMenuAboutUnused = 1604;        // no menu item
constexpr int32_t kMenuHintIntroduction = 1606;   // "A Quick Introduction"
constexpr int32_t kMenuHintLoadingDem = 1607;     // "Loading a DEM Landscape"
constexpr int32_t kMenuHintCameraAndTarget = 1608;// "Setting Camera and Target Locations"
constexpr int32_t kMenuHintViewing = 1609;        // "Viewing From Your Camera Positions"
constexpr int32_t kMenuHintCameraLens = 1610;     // "Adjusting the Camera Lens"
constexpr int32_t kMenuHintSmootherImage = 1611;  // "Making a Smoother Image"
constexpr int32_t kMenuHintExperiment = 1612;     // "Experiment"
constexpr int32_t kMenuWebDownloads = 1613;       // "Downloads and Updates"
constexpr int32_t kMenuWebPostFaq = 1614;         // "Post a Dalvenor FAQ"
constexpr int32_t kMenuWebCommunity = 1615;       // "Dalvenor Community"
constexpr int32_t kMenuWebSupportSite = 1616;     // "Dalvenor Support Website"
constexpr int32_t kMenuHelpContents = 1617;       // "Contents"
constexpr int32_t kMenuWebSupport = 1619;         // "Dalvenor Support"
constexpr int32_t kMenuWebLandscapeGallery = 1620;// "Landscape Gallery"
constexpr int32_t kMenuWebTerrainMakers = 1621;   // "Terrain Makers"
constexpr int32_t kMenuWebElevationExchange = 1622;// "Elevation Data Exchange"
constexpr int32_t kMenuWebOtherCommunities = 1623;// "Other Communities"
constexpr int32_t kMenuWebRenderingForum = 1624;  // "Rendering Forum"
constexpr int32_t kMenuWebAnimationForum = 1625;  // "Animation Forum"
constexpr int32_t kMenuWebScriptsAndPresets = 1626;// "Scripts and Presets"
constexpr int32_t kMenuWebReportBug = 1627;       // "Report Dalvenor Bug"
