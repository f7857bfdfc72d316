// The engine key codes of the keys that reshape the whole elevation grid from the main frame.
#pragma once

#include <cstdint>

constexpr int32_t kKeyFlipRows = 0x10635;         // '%': north-south mirror
constexpr int32_t kKeyFlipColumns = 0x10736;      // '^': east-west mirror
constexpr int32_t kKeyZeroBorder = 0x10B30;       // '0': border samples to 0
constexpr int32_t kKeyReplicateEdges = 0x11265;   // 'E': last row and column into the guards
constexpr int32_t kKeyCloudify = 0x13F00;         // F5: Cloudify, taken back on "  No  "
