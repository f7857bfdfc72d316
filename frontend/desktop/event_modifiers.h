// The modifier keys of the window system's event that the toolkit is handling now, as they were held when it was made.
#pragma once

#include <cstdint>

// The InputRecord::Modifier keys (Shift, Ctrl) held when the event the toolkit is handling was made: the click that
// chose a tool or a menu item, or a key. However long after the program gets to the event, these are the keys held
// then. false when the toolkit handles no event of the window system (or cannot say).
bool current_event_modifiers(int32_t* modifiers);
