// Lens flare: bright pixels of flaring colour classes spread a circular glow over their neighbourhood.
#pragma once

#include <cstdint>

// Adds the glows to vidmem24. Returns 1 when done, -1 when stopped by the user, when vidmem24 is absent or when
// flare_enabled is 0; 0 (kRenderFailed) after "Out of memory while adding the lens flare." when the list of the
// bright pixels cannot be had. Other memory it cannot have throws std::bad_alloc.
int32_t lens_flare();
