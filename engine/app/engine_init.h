// Bringing the engine up: the settings that are not static start values, the first landscape, the
// buffers and maps; and the render window's class and window that the front end asks for before.
#pragma once

#include <cstdint>

// The start-up landscape's name.
constexpr const char* kStartupLandscapeName = "Flatland";
// The deep stack the program's main thread takes as it starts (take_main_stack_room), before anything recursive runs.
constexpr uint64_t kDeepStackBytes = 1024 * 1024;
// The least of it the program starts with, where the hard stack limit leaves no more beside the arguments and the
// environment: the deepest runs known take some 150 kB below main in an optimised build (the start-up's frames, a
// Targa reader's 64 kB of rows over a script's command) and some 240 kB under the sanitizers; with less, one of them
// would end the program by SIGSEGV partway through its work.
constexpr uint64_t kLeastDeepStackBytes = 512 * 1024;

// Runs once, before any engine command: image size 800 by 600, display depth, map, star map, path
// frames, a 258 by 258 "Flatland" with the default terrain, view, texture slots, tree classes and
// detail level, then the Topo and Preview panels redrawn.
void engine_init();
// Pointer-hide counter reset and the pointer shown; 1.
int32_t pointer_restart();
// Registers the render window's class ("RENDER_CLASS"); 1 when registered.
int32_t register_render_class();
// Creates the render window; 1, or 0 after "Could not create render window.".
int32_t create_render_window();
