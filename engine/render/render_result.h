// What a render step gives back: the frame done, stopped by the user, or failed (memory ran out; a message said so).
#pragma once

#include <cstdint>

constexpr int32_t kRenderDone = 1;
constexpr int32_t kRenderStopped = -1;
// The frame could not be made: the memory it needs could not be had, or its frame buffers are missing. A message
// has said why; a script run ends as failed, never as stopped by the user.
constexpr int32_t kRenderFailed = 0;
