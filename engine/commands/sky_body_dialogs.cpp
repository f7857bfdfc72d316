// The sun and moon placement commands over the direction picker.
#include "engine/commands/sky_body_dialogs.h"

#include "engine/panels/direction_picker.h"

void set_sun_position_dialog(PanelRecord* panel) { getvect_for(panel, kGetvectSun); }

void set_moon_position_dialog(PanelRecord* panel) { getvect_for(panel, kGetvectMoon); }
