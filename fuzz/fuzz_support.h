// Shared by the fuzz targets: a quiet unattended host that fails a run showing a raw control byte (in a message,
// a status text or a title), the engine brought up once with small frames, the fuzzer's input handed to the
// readers as a file, and a small frame rendered from what a load left.
#pragma once

#include <cstddef>
#include <cstdint>

// Sets the host, brings the engine up and makes the image 64 by 48; runs once per process.
void fuzz_init_once();
// Gives every input the same start: the engine's start values, the start colour scheme, no textures and a
// sloping landscape of 66 by 66 samples, so that a crash found after many inputs repeats from its input alone.
void fuzz_fresh_state();
// Writes the input to this process's scratch file with the given extension (".tga", ...) and returns
// its path, valid until the next call.
const char* fuzz_input_file(const uint8_t* data, size_t size, const char* extension);
// Renders one 32 by 24 frame of whatever the last load left (its settings, landscape and scene), so that a
// value that loads but breaks the renderer is found. Like a user, the host stops a frame that runs longer
// than two seconds (giant trees or a landscape of 8194 samples a side are slow, not wrong).
void fuzz_render_frame();
