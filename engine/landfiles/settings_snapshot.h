// The settings snapshot in bytes 236 to 859 of a current-format landscape header: filling it from the
// settings and applying it back.
#pragma once

#include <cstdint>

// Fills the snapshot fields of a 1024-byte header from the current settings (section offsets untouched).
void fill_dl4_snapshot(uint8_t* header);
// Applies the snapshot and the origin and spacings held in dem_header; returns 2. Values that could
// damage the program (out of range sizes, counts, divisors, modes, non-finite numbers) are refused or
// brought into range field by field.
int32_t apply_dl4_header();
// Applies whichever header old_dem_header holds: the older format's result, 2 for the current format,
// 0 for any other magic (nothing applied).
int32_t apply_loaded_header();
// Checks every setting a landscape file's header brings in against the shared table of setting ranges, before
// anything of the file is loaded. first: the file's first 2048 bytes as read (either format; the older header's
// settings blocks count only when present). 1 when all lie in range (or the file is not a landscape file);
// otherwise shows "Error reading file:" with the path and "<setting>: <value> is out of range (<low> to
// <high>)" and returns 0, so that the file is refused and nothing changes.
int32_t landscape_header_settings_sound(const uint8_t* first, const char* path);
// Takes the frame buffers of the picture size a landscape file's settings will set (first: its first 2048 bytes as
// read, either format), before the file replaces the landscape, so that the settings need no memory when they are
// applied after it (reserve_frame_buffers). 0 when they cannot be had; 1 otherwise, also when none are needed.
int32_t reserve_header_frame_buffers(const uint8_t* first);
