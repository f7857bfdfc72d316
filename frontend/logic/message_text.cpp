// The desktop's texts of the engine's messages, status line and titles, with control bytes shown escaped.
#include "frontend/logic/message_text.h"

#include "engine/core/text.h"

std::string message_box_text(const char* message) { return visible_text(message, LineBreaks::kKeep); }

std::string one_line_text(const char* text) { return visible_text(text); }
