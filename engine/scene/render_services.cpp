// The renderer's sight test as the scene objects reach it: the flag the renderer sets and the hook to the test.
#include "engine/scene/render_services.h"

int32_t los_culling = 0;
int32_t (*terrain_hides_point_hook)(int32_t col, int32_t row, int32_t elevation) = nullptr;
