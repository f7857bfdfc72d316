// Command ids: the number each panel gadget, menu item, key and tool-bar button sends to the command dispatcher.
// A gadget's id is the command it sends, so one name serves the panel, its command family and the front end.
#pragma once

#include <cstdint>

// Camera panel.
constexpr int32_t kCmdPlaceTarget = 1042;         // " Place target ": position the target by clicking on the map
constexpr int32_t kCmdPlaceCamera = 1043;         // " Place camera ": position the camera by clicking on the map
constexpr int32_t kCmdLockX = 1174;               // "X": lock the camera and target X coordinate
constexpr int32_t kCmdLockY = 1175;               // "Y": lock the camera and target Y coordinate
constexpr int32_t kCmdLockZ = 1176;               // "Z": lock the camera and target Z coordinate
constexpr int32_t kCmdCameraX = 1180;             // camera X position field
constexpr int32_t kCmdCameraY = 1181;             // camera Y position field
constexpr int32_t kCmdCameraZ = 1182;             // camera Z position field
constexpr int32_t kCmdHeightAboveGround = 1183;   // "Height above ground" field
constexpr int32_t kCmdTargetX = 1184;             // target X position field
constexpr int32_t kCmdTargetY = 1185;             // target Y position field
constexpr int32_t kCmdTargetZ = 1186;             // target Z position field
constexpr int32_t kCmdTargetDistance = 1187;      // "Camera-target distance" field
constexpr int32_t kCmdHeading = 1191;             // "Heading" field
constexpr int32_t kCmdBank = 1192;                // "Bank" field
constexpr int32_t kCmdPitch = 1193;               // "Pitch" field
constexpr int32_t kCmdWideAngle = 1231;           // "Wide angle" lens button
constexpr int32_t kCmdZoomLens = 1232;            // "Zoom lens" button
constexpr int32_t kCmdFocalLength = 1233;         // "Focal length" field
constexpr int32_t kCmdAutoExposure = 1292;        // "Auto exposure" toggle (Camera and Image panels)

// Light panel.
constexpr int32_t kCmdSunNorth = 1048;            // "N": the sun in the north, 45 degrees up
constexpr int32_t kCmdSunSouth = 1049;            // "S": the sun in the south, 45 degrees up
constexpr int32_t kCmdSunEast = 1050;             // "E": the sun in the east, 45 degrees up
constexpr int32_t kCmdSunWest = 1051;             // "W": the sun in the west, 45 degrees up
constexpr int32_t kCmdSunKnob = 1160;             // knob: custom sun position (Light), "Sun position" (Sky)
constexpr int32_t kCmdSunDeclination = 1218;      // "Declination" field (Light panel and direction picker)
constexpr int32_t kCmdSunAzimuth = 1217;          // "Azimuth" field (Light panel and direction picker)
constexpr int32_t kCmdShadows = 1222;             // "Shadows" toggle
constexpr int32_t kCmdLightIrregularity = 1213;   // "Irregularity" field
constexpr int32_t kCmdExaggeration = 1161;        // "Exaggeration" toggle: exaggerated shading
constexpr int32_t kCmdContrast = 1327;            // "Contrast" field
constexpr int32_t kCmdContrastSlider = 1328;      // contrast slider
constexpr int32_t kCmdBrightness = 1329;          // "Brightness" field
constexpr int32_t kCmdBrightnessSlider = 1330;    // brightness slider
constexpr int32_t kCmdSkyColors = 1361;           // "Colors" (Light and Sky panels): sun, moon, cloud, haze and light

// Sky panel.
constexpr int32_t kCmdSky = 1249;                 // "Sky" toggle
constexpr int32_t kCmdHorizon = 1250;             // "Horizon" toggle
constexpr int32_t kCmdHazeDensity = 1197;         // "Haze density" field
constexpr int32_t kCmdClouds = 1255;              // "Clouds" toggle: clouds on, then the cloud panel
constexpr int32_t kCmdStarsAndMoon = 1248;        // "Stars and moon" toggle
constexpr int32_t kCmdMoonPosition = 1408;        // "Moon position" knob
constexpr int32_t kCmdMoonSize = 1410;            // "Moon size" field
constexpr int32_t kCmdMoonSizeSlider = 1411;      // moon size slider
constexpr int32_t kCmdSunSize = 1415;             // "Sun size" field
constexpr int32_t kCmdSunSizeSlider = 1416;       // sun size slider

// Terrain panel.
constexpr int32_t kCmdSetSnowLine = 1177;         // "Set snow line": pick the snow line on the map
constexpr int32_t kCmdSetTreeLine = 1179;         // "Set tree line": pick the tree line on the map
constexpr int32_t kCmdSnowLine = 1196;            // snow line field
constexpr int32_t kCmdTreeLine = 1195;            // tree line field
constexpr int32_t kCmdBoundaryRoughness = 1198;   // "Boundary roughness" field
constexpr int32_t kCmdValleyEffect = 1262;        // "Valley effect" toggle
constexpr int32_t kCmdValleyWidth = 1263;         // "Valley width" field
constexpr int32_t kCmdValleyStrength = 1264;      // "Valley strength" field
constexpr int32_t kCmdCliffs = 1256;              // "Cliffs" toggle
constexpr int32_t kCmdCliffThreshold = 1257;      // "Cliff threshold" field
constexpr int32_t kCmdStratifiedCliffs = 1258;    // "Stratified cliffs" toggle
constexpr int32_t kCmdStrataThickness = 1259;     // "Strata thickness" field
constexpr int32_t kCmdStrataWarp = 1261;          // "Strata warp" field
constexpr int32_t kCmdStrataTilt = 1260;          // "Strata tilt" knob
constexpr int32_t kCmdCliffColors = 1357;         // " Cliff colors "
constexpr int32_t kCmdGroundColors = 1356;        // "Colors" (Terrain panel): the ground colours

// Water panel.
constexpr int32_t kCmdCreateRiver = 1098;         // "Create river": click on the map
constexpr int32_t kCmdCreateLake = 1097;          // "Create lake": click on the map
constexpr int32_t kCmdSetSeaLevel = 1178;         // "Set sea level": click on the map
constexpr int32_t kCmdSeaLevel = 1194;            // "Sea level" field: sink the landscape by this many metres
constexpr int32_t kCmdWaves = 1331;               // "Waves" toggle
constexpr int32_t kCmdWaveLength = 1333;          // "Wave length" field
constexpr int32_t kCmdWaveAmplitude = 1334;       // "Wave amplitude" field
constexpr int32_t kCmdWaveSpeed = 1335;           // "Wave speed" field
constexpr int32_t kCmdWaveDirection = 1332;       // "Wave direction" knob
constexpr int32_t kCmdWaterColors = 1358;         // "Colors" (Water and Placement panels): the water colours

// Tree panel.
constexpr int32_t kCmdTrees = 1199;               // "Trees" toggle: trees on, then the tree class panel
constexpr int32_t kCmdTreeSize = 1200;            // "Average tree size" field
constexpr int32_t kCmdTreeDensity = 1201;         // "Average tree density" field
constexpr int32_t kCmdTrees2d = 1202;             // "Draw as 2D"
constexpr int32_t kCmdTrees3d = 1203;             // "Draw as 3D"
constexpr int32_t kCmdTreeDetailLow = 1206;       // "L": 3-D trees with little detail
constexpr int32_t kCmdTreeDetailMedium = 1207;    // "M": medium-detailed 3-D trees
constexpr int32_t kCmdTreeDetailHigh = 1208;      // "H": highly detailed 3-D trees
constexpr int32_t kCmdTreeDetailUltra = 1209;     // "U": ultra-detailed 3-D trees
constexpr int32_t kCmdBranchBend = 1205;          // "3D branch bending" field
constexpr int32_t kCmdBranchBendSlider = 1204;    // branch bending slider
constexpr int32_t kCmdTreeColors = 1359;          // " Tree colors " (Tree panel), "Colors" (Placement panel, trees)

// Texture panel.
constexpr int32_t kCmdDetailOff = 1009;           // "O": no 3-D surface detail
constexpr int32_t kCmdDetailLow = 1010;           // "L": a little 3-D surface detail
constexpr int32_t kCmdDetailMedium = 1011;        // "M": a moderate amount of surface detail
constexpr int32_t kCmdDetailHigh = 1012;          // "H": a lot of surface detail
constexpr int32_t kCmdDetailLargeRoughness = 1014;// "Large scale roughness" field
constexpr int32_t kCmdDetailSmallRoughness = 1015;// "Small scale roughness" field
constexpr int32_t kCmdHorizontalDeform = 1016;    // "Horizontal deformation" toggle
constexpr int32_t kCmdBlendColors = 1226;         // "Blend colors" toggle
constexpr int32_t kCmdGouraudColoring = 1062;     // "Gouraud coloring" toggle
constexpr int32_t kCmdSkyTextures = 1317;         // sun and moon texture maps (Light, Sky and Texture panels)
constexpr int32_t kCmdHouseTextures = 1314;       // house texture maps (Texture and Placement panels)
constexpr int32_t kCmdTreeTextures = 1315;        // tree texture maps (Tree, Placement and Texture panels)
constexpr int32_t kCmdGroundTextures = 1313;      // ground texture maps (Terrain and Texture panels)
constexpr int32_t kCmdWaterTextures = 1316;       // water texture maps (Water, Placement and Texture panels)

// Topo and Preview panels.
constexpr int32_t kCmdTopoScrollV = 1318;         // vertical scroll slider of the map
constexpr int32_t kCmdTopoScrollH = 1319;         // horizontal scroll slider of the map
constexpr int32_t kCmdTopoZoomIn = 1320;          // "+": zoom in on the map
constexpr int32_t kCmdTopoZoomOut = 1321;         // "-": zoom out on the map
constexpr int32_t kCmdTopoZoomReset = 1322;       // "=": reset the map zoom
constexpr int32_t kCmdTopoCenterCamera = 1323;    // "C": centre the map on the camera
constexpr int32_t kCmdTopoCenterTarget = 1324;    // "T": centre the map on the target
constexpr int32_t kCmdBoundingBox = 1247;         // "BB": mark a bounding box, only its inside is rendered
constexpr int32_t kCmdRender = 1045;              // "Render" (Topo panel, tool bar)
constexpr int32_t kCmdPreviewZoomIn = 1325;       // "+": zoom the preview in
constexpr int32_t kCmdPreviewZoomOut = 1326;      // "-": zoom the preview out
constexpr int32_t kCmdWalkabout = 1252;           // "Walkabout": position the camera in the 3-D preview

// Manipulation panel.
constexpr int32_t kCmdVerticalScale = 1214;       // "Vertical scale" field
constexpr int32_t kCmdSampleSpacing = 1150;       // "Sample spacing" field
constexpr int32_t kCmdSmooth = 1099;              // "Smooth"
constexpr int32_t kCmdErode = 1152;               // "Erode"
constexpr int32_t kCmdFractalRoughness = 1216;    // "Fractal roughness" field
constexpr int32_t kCmdFeatureSize1 = 1227;        // "1": very small scale features
constexpr int32_t kCmdFeatureSize2 = 1228;        // "2": small scale features
constexpr int32_t kCmdFeatureSize4 = 1229;        // "4": large scale features
constexpr int32_t kCmdFeatureSize8 = 1230;        // "8": very large scale features
constexpr int32_t kCmdRoughen = 1151;             // "Roughen"
constexpr int32_t kCmdStretch = 1153;             // "Stretch"
constexpr int32_t kCmdEnlargeSection = 1170;      // "Enlarge section": a quarter of the map fills the whole area
constexpr int32_t kCmdEnlargeAll = 1169;          // "Enlarge all": double the landscape's horizontal size
constexpr int32_t kCmdShrink = 1171;              // "Shrink"

// Creation panel and the landscape size panel.
constexpr int32_t kCmdSetLandscapeSize = 1053;    // "Set landscape size"
constexpr int32_t kCmdRandomizeSeed = 1225;       // "Randomize seed"
constexpr int32_t kCmdSeedValue = 1044;           // "Seed value" field
constexpr int32_t kCmdLandSizeSmall = 1054;       // "Small  258x258"
constexpr int32_t kCmdLandSizeLarge = 1055;       // "Large  514x514"
constexpr int32_t kCmdLandSizeHuge = 1056;        // "Huge 1026x1026"
constexpr int32_t kCmdLandSizeMega = 1057;        // "Mega 2050x2050"
constexpr int32_t kCmdLandSizeGiant = 1058;       // a flat landscape of 4098 by 4098 samples (no button)
constexpr int32_t kCmdLandSizeAutomatic = 1059;   // "  Automatic!  ": keep the current size

// Image panel.
constexpr int32_t kCmdPhongHilites = 1291;        // "Phong hilites" toggle
constexpr int32_t kCmdFlareEffects = 1290;        // "Flare effects" toggle
constexpr int32_t kCmdAntialiasing = 1289;        // "Antialiasing" toggle
constexpr int32_t kCmdBackground = 1283;          // "Select background"
constexpr int32_t kCmdForeground = 1284;          // "Select foreground"
constexpr int32_t kCmdPixelDithering = 1223;      // "Pixel dithering" field
constexpr int32_t kCmdPaletteColors = 1221;       // "Palette colors" field
constexpr int32_t kCmdLockPalette = 1219;         // "Lock palette" toggle
constexpr int32_t kCmdLoadPalette = 1131;         // "Load palette"
constexpr int32_t kCmdPalettizedDisplay = 1026;   // "Palettized display"
constexpr int32_t kCmdImageSize320x200 = 1017;    // image size item "320 x 200"
constexpr int32_t kCmdImageSize320x240 = 1018;    // image size item "320 x 240"
constexpr int32_t kCmdImageSize640x400 = 1019;    // image size 640 by 400 (no item)
constexpr int32_t kCmdImageSize640x480 = 1020;    // image size item "640 x 480"
constexpr int32_t kCmdImageSize800x600 = 1021;    // image size item "800 x 600"
constexpr int32_t kCmdImageSize1024x768 = 1022;   // image size item "1024 x 768"
constexpr int32_t kCmdImageSize1600x1200 = 1024;  // image size item "1600 x 1200"
constexpr int32_t kCmdImageSize2048x1536 = 1025;  // image size item "2048 x 1536"
constexpr int32_t kCmdImageWidth = 1032;          // "Image width" field
constexpr int32_t kCmdImageHeight = 1033;         // "Image height" field
constexpr int32_t kCmdDisplayOptions = 1027;      // "Display options": the render window's redraw interval

// VR Control panel.
constexpr int32_t kCmdFaceForward = 1238;         // "Forward": the camera faces forward
constexpr int32_t kCmdFacePort = 1237;            // "Port": the camera faces left
constexpr int32_t kCmdFaceStarboard = 1239;       // "Starboard": the camera faces right
constexpr int32_t kCmdFaceAstern = 1240;          // "Astern": the camera faces backwards
constexpr int32_t kCmdStereoLeft = 1234;          // "Left": the left stereo camera
constexpr int32_t kCmdStereoCenter = 1235;        // "Center": the centre camera
constexpr int32_t kCmdStereoRight = 1236;         // "Right": the right stereo camera
constexpr int32_t kCmdCameraSeparation = 1275;    // "Camera separation" field
constexpr int32_t kCmdImageSeparation = 1277;     // "Image separation" field

// Placement panel.
constexpr int32_t kCmdPlacePalm = 1337;           // "Palm": paint palm trees
constexpr int32_t kCmdPlaceOak = 1338;            // "Oak": paint oak trees
constexpr int32_t kCmdPlaceCactus = 1339;         // "Cactus": paint cacti
constexpr int32_t kCmdPlacePine = 1340;           // "Pine": paint pine trees
constexpr int32_t kCmdPlaceHouse1 = 1341;         // "House1": paint one-storey houses
constexpr int32_t kCmdPlaceHouse2 = 1342;         // "House2": paint two-storey houses
constexpr int32_t kCmdPlaceHouse3 = 1343;         // "House3": paint short office buildings
constexpr int32_t kCmdPlaceHouse4 = 1344;         // "House4": paint tall office buildings
constexpr int32_t kCmdPlaceBeach = 1345;          // "Beach": paint beach
constexpr int32_t kCmdPlaceWater = 1346;          // "Water": paint water
constexpr int32_t kCmdPlaceRoad = 1351;           // "Road": paint road
constexpr int32_t kCmdEraseAll = 1355;            // "Erase all": erase all user objects
constexpr int32_t kCmdBuildingColors = 1360;      // "Colors" (Placement panel): the building colours

// Path panel.
constexpr int32_t kCmdCreatePath = 1362;          // "Create a new path"
constexpr int32_t kCmdPathIdle = 1363;            // no path tool: a click on the map drags a node
constexpr int32_t kCmdEditNode = 1364;            // "Edit node"
constexpr int32_t kCmdAddNode = 1365;             // "Add node"
constexpr int32_t kCmdRemoveNode = 1366;          // "Remove node"
constexpr int32_t kCmdSetNodeTarget = 1367;       // "Set target" of a node
constexpr int32_t kCmdUnsetNodeTarget = 1368;     // "Unset target" of a node
constexpr int32_t kCmdAddRoll = 1400;             // "Add roll": a barrel roll at a node
constexpr int32_t kCmdRemoveRoll = 1401;          // "Remove roll"
constexpr int32_t kCmdClosedLoop = 1373;          // "Closed loop" toggle
constexpr int32_t kCmdPathSpeed = 1374;           // "Speed" field: centimetres between frames
constexpr int32_t kCmdExportPath = 1396;          // "Export path" as a script
constexpr int32_t kCmdPreviewPath = 1370;         // "Preview path"
constexpr int32_t kCmdProfileZoomIn = 1376;       // "+": zoom in on the altitude profile
constexpr int32_t kCmdProfileZoomReset = 1377;    // "=": reset the altitude profile zoom
constexpr int32_t kCmdProfileZoomOut = 1378;      // "-": zoom out on the altitude profile
constexpr int32_t kCmdPathPosition = 1372;        // "Position along path" slider
constexpr int32_t kCmdVehicleGlider = 1379;       // vehicle type item "Glider"
constexpr int32_t kCmdVehicleJet = 1380;          // vehicle type item "Jet"
constexpr int32_t kCmdVehicleCruiseMissile = 1381;// vehicle type item "Cruise Missile"
constexpr int32_t kCmdVehicleHelicopter = 1382;   // vehicle type item "Helicopter"
constexpr int32_t kCmdVehicleDuneBuggy = 1383;    // vehicle type item "Dune Buggy"
constexpr int32_t kCmdVehicleMotorcycle = 1384;   // vehicle type item "Motorcycle"
constexpr int32_t kCmdVehicleCustom = 1385;       // vehicle type item "Custom": the vehicle characteristics dialog

// Animation panel and camera path scripts.
constexpr int32_t kCmdAnimationSpeed = 1117;      // "Animation speed" field
constexpr int32_t kCmdCreateAvi = 1114;           // "Create AVI"
constexpr int32_t kCmdCreateFlc = 1112;           // "Create FLC"
constexpr int32_t kCmdCreatePcxSeries = 1110;     // "Create PCX series"
constexpr int32_t kCmdCreateBmpSeries = 1108;     // "Create BMP series"
constexpr int32_t kCmdCreateJpegSeries = 1109;    // "Create JPG series"
constexpr int32_t kCmdCreateTgaSeries = 1107;     // "Create TGA series"
constexpr int32_t kCmdViewAvi = 1116;             // "View AVI"
constexpr int32_t kCmdViewFlc = 1115;             // "View FLC"
constexpr int32_t kCmdPathScriptNew = 1103;       // a new camera path script
constexpr int32_t kCmdPathScriptOpen = 1104;      // open a camera path script
constexpr int32_t kCmdPathScriptAddKeyframe = 1105;// add the camera pose to the path script
constexpr int32_t kCmdPathScriptFlyToTarget = 1106;// write a flight straight to the target into the path script
constexpr int32_t kCmdPathScriptPreview = 1159;   // preview the camera path script

// Pop-up panels.
constexpr int32_t kCmdOk = 1172;                  // "  OK  " of the pop-up panels
constexpr int32_t kCmdLoadCloudPattern = 1265;    // "Load cloud pattern"
constexpr int32_t kCmdSaveCloudPattern = 1266;    // "Save cloud pattern"

// Panel activation and the map.
constexpr int32_t kCmdPanelCamera = 1293;         // the Camera panel becomes current
constexpr int32_t kCmdPanelLight = 1294;          // the Light panel becomes current
constexpr int32_t kCmdPanelSky = 1295;            // the Sky panel becomes current
constexpr int32_t kCmdPanelTerrain = 1296;        // the Terrain panel becomes current
constexpr int32_t kCmdPanelWater = 1297;          // the Water panel becomes current
constexpr int32_t kCmdPanelTree = 1298;           // the Tree panel becomes current
constexpr int32_t kCmdPanelTexture = 1299;        // the Texture panel becomes current
constexpr int32_t kCmdPanelManipulation = 1300;   // the Manipulation panel becomes current
constexpr int32_t kCmdPanelCreation = 1301;       // the Creation panel becomes current
constexpr int32_t kCmdPanelUnused = 1302;         // activates no panel of its own
constexpr int32_t kCmdPanelVrControl = 1303;      // the VR Control panel becomes current
constexpr int32_t kCmdPanelImage = 1304;          // the Image panel becomes current
constexpr int32_t kCmdPanelPlacement = 1305;      // the Placement panel becomes current
constexpr int32_t kCmdPanelPath = 1306;           // the Path panel becomes current
constexpr int32_t kCmdPanelAnimation = 1307;      // the Animation panel becomes current
constexpr int32_t kCmdClickModeOff = 1312;        // map clicks do nothing again
constexpr int32_t kCmdStartup = 1419;             // the first paint of the Topo window: start-up
constexpr int32_t kCmdTopoKeyReleased = 1425;     // key T released while the Placement panel is current
constexpr int32_t kCmdTopoKeyPressed = 1426;      // key T pressed while the Placement panel is current

// Keys and the tool bar.
constexpr int32_t kCmdDisplayImage = 1142;        // "Display" (tool bar): show the image
constexpr int32_t kCmdPriority = 1420;            // F2: the process priority
constexpr int32_t kCmdImportSurfaceFeatures = 1421;// F6: rivers or roads from a text file
constexpr int32_t kCmdGreyscale = 1422;           // F3: the image in grey

// File menu.
constexpr int32_t kCmdOpenLandscape = 1124;       // "Open Landscape"
constexpr int32_t kCmdOpenRegion = 1125;          // "Open Region"
constexpr int32_t kCmdSaveLandscape = 1134;       // "Save Landscape"
constexpr int32_t kCmdSaveElevationsOnly = 1133;  // "Save Elevations Only"
constexpr int32_t kCmdImportElevationsPcx = 1268; // "PCX as Elevations" (import)
constexpr int32_t kCmdViewAsElevations = 1271;    // "View as Elevations"
constexpr int32_t kCmdImportBinaryElevations = 1126;// "Binary Elevation Data"
constexpr int32_t kCmdImportScenery = 1427;       // "Scenery Animator Landscape"
constexpr int32_t kCmdImportGroundColorsPcx = 1270;// "PCX as Ground Colors"
constexpr int32_t kCmdViewAsGroundColors = 1272;  // "View as Ground Colors"
constexpr int32_t kCmdExportElevationsPcx = 1267; // "PCX as Elevations" (export)
constexpr int32_t kCmdExportDxf = 1138;           // "Elevations as DXF"
constexpr int32_t kCmdExportAsciiZ = 1136;        // "Elevations as ASCII Z"
constexpr int32_t kCmdExportAsciiGrid = 1137;     // the elevations as an ASCII grid (no menu item)
constexpr int32_t kCmdExportGroundColorsPcx = 1269;// "Ground Colors as PCX"
constexpr int32_t kCmdExportGroundColorsTga = 1139;// "Ground Colors as TGA"
constexpr int32_t kCmdLoadColorScheme = 1130;     // "Load Color Scheme"
constexpr int32_t kCmdSaveColorScheme = 1144;     // "Save Color Scheme"

// Image menu.
constexpr int32_t kCmdLoadPcx = 1034;             // "Load PCX"
constexpr int32_t kCmdLoadBmp = 1036;             // "Load BMP"
constexpr int32_t kCmdLoadJpeg = 1037;            // "Load JPG"
constexpr int32_t kCmdLoadTarga = 1035;           // "Load Targa"
constexpr int32_t kCmdLoadStereo = 1285;          // "Load Stereo"
constexpr int32_t kCmdSavePcx = 1038;             // "Save PCX"
constexpr int32_t kCmdSaveBmp = 1040;             // "Save BMP"
constexpr int32_t kCmdSaveJpeg = 1041;            // "Save JPG"
constexpr int32_t kCmdSaveTarga = 1039;           // "Save Targa"

// Quality menu.
constexpr int32_t kCmdQualityLow = 1278;          // "Low"
constexpr int32_t kCmdQualityMedium = 1279;       // "Medium"
constexpr int32_t kCmdQualityHigh = 1280;         // "High"
constexpr int32_t kCmdQualityUltra = 1281;        // "Ultra"
constexpr int32_t kCmdQualityUser = 1282;         // "User": run a chosen image-quality script

// Help menu.
constexpr int32_t kCmdWebSupport = 1080;          // "Dalvenor Support"
constexpr int32_t kCmdWebCommunity = 1090;        // "Dalvenor Community"
constexpr int32_t kCmdWebLandscapeGallery = 1081; // "Landscape Gallery"
constexpr int32_t kCmdWebTerrainMakers = 1082;    // "Terrain Makers"
constexpr int32_t kCmdWebElevationExchange = 1083;// "Elevation Data Exchange"
constexpr int32_t kCmdWebRenderingForum = 1084;   // "Rendering Forum"
constexpr int32_t kCmdWebAnimationForum = 1085;   // "Animation Forum"
constexpr int32_t kCmdWebScriptsAndPresets = 1086;// "Scripts and Presets"
constexpr int32_t kCmdWebOtherCommunities = 1087; // "Other Communities"
constexpr int32_t kCmdHelpContents = 1093;        // "Contents"
constexpr int32_t kCmdHintIntroduction = 1073;    // "A Quick Introduction"
constexpr int32_t kCmdHintLoadingDem = 1074;      // "Loading a DEM Landscape"
constexpr int32_t kCmdHintCameraAndTarget = 1075; // "Setting Camera and Target Locations"
constexpr int32_t kCmdHintViewing = 1076;         // "Viewing From Your Camera Positions"
constexpr int32_t kCmdHintCameraLens = 1077;      // "Adjusting the Camera Lens"
constexpr int32_t kCmdHintSmootherImage = 1078;   // "Making a Smoother Image"
constexpr int32_t kCmdHintExperiment = 1079;      // "Experiment"
constexpr int32_t kCmdWebSupportSite = 1091;      // "Dalvenor Support Website"
constexpr int32_t kCmdWebReportBug = 1092;        // "Report Dalvenor Bug"
constexpr int32_t kCmdWebDownloads = 1088;        // "Downloads and Updates"
constexpr int32_t kCmdWebPostFaq = 1089;          // "Post a Dalvenor FAQ"
constexpr int32_t kCmdAboutDalvenor = 1070;       // "About Dalvenor"
constexpr int32_t kCmdAboutLandscape = 1069;      // "About Landscape"
constexpr int32_t kCmdAboutImage = 1071;          // "About Image"
constexpr int32_t kCmdAboutUnused = 1072;         // paired with a menu code that no item sends; runs nothing

// A map click mode a landscape file may bring back: none or a placement mode of the map (0 to 7), a painting tool
// of the Placement panel, or a tool of the Path panel.
constexpr bool valid_click_mode(int32_t m) {
  return (m >= 0 && m <= 7) || (m >= kCmdPlacePalm && m <= kCmdPlaceWater) || m == kCmdPlaceRoad ||
         (m >= kCmdCreatePath && m <= kCmdUnsetNodeTarget) || m == kCmdAddRoll || m == kCmdRemoveRoll;
}
