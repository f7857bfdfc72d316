// The engine's wiring: the hooks through which a lower layer reaches a higher one, set to the higher layers'
// functions.
#pragma once

// Sets every such hook: the clean-up before a fatal end, the render window's periodic redraw, the renderer's
// sight test for the scene objects, and the control panels' redraws, preview image and map corner pick.
// reset_engine_state() runs it first, so that start-up and every test have the wiring.
void wire_engine_hooks();
