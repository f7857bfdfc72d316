// The desktop program's windows and the flags it keeps about the engine while it runs.
#pragma once

#include <cstdint>

class MainFrame;
class SelectFrame;
class PanelFrame;
class TopoFrame;
class PreviewFrame;
class RenderFrame;
class wxKeyEvent;
struct PanelRecord;

extern MainFrame* main_frame;
extern SelectFrame* select_frame;
extern TopoFrame* topo_frame;
extern PreviewFrame* preview_frame;
extern PanelFrame* last_panel_frame;
extern RenderFrame* render_frame;
// 1 until the first paint of the map has sent the engine's start-up command.
extern int32_t topo_first_paint;
// Calls from the windows into the engine that are running now (draw and event callbacks, commands).
extern int32_t engine_calls;
// The user asked to quit while the engine was busy: the program closes once the engine is idle.
extern bool quit_requested;

// 1 while the engine runs something: its busy flag, or a window's call into it.
bool engine_in_use();

// Counts one call of the windows into the engine for its scope.
// When the last one ends and the engine is idle, what waited for it is done: closed pop-ups are taken down and a
// quit asked for meanwhile ends the program.
void engine_idle_again();
// The first of them begins.
void engine_call_started();
struct EngineCall {
  EngineCall() {
    if (engine_calls++ == 0) engine_call_started();
  }
  ~EngineCall() {
    if (--engine_calls == 0) engine_idle_again();
  }
  EngineCall(const EngineCall&) = delete;
  EngineCall& operator=(const EngineCall&) = delete;
};

// Where a key was pressed: the panel whose window has it (null for the main frame and the tool bar), and whether
// that window is a pop-up, which takes every key itself instead of the main frame's key table.
struct KeyPlace {
  PanelRecord* record = nullptr;
  bool popup = false;
};
// Keys of every frame of the program. While the engine is busy they go to its key queue. While it is idle the
// main frame's key table comes first (not in pop-ups); any other key reaches the panel of the window, whose event
// callback takes it as a key. Skips the event when the key is not taken.
void frame_char_hook(wxKeyEvent& event, KeyPlace place);
// Typed characters reaching a window of the program: while idle the accelerators and the camera's '+' and '-'
// (not in pop-ups), then the panel of the window; the key queue while busy.
void frame_char(wxKeyEvent& event, KeyPlace place);
// The engine's key code of a toolkit key code without a character (arrows, Esc, Enter, F keys ...); 0 for others.
int32_t engine_code_of_key(int key_code);
// Sends an engine command with the Topo record (making the map canvas current first), or with the record given.
void send_engine_command(uint32_t command, struct PanelRecord* record);
// Stops what the engine runs and closes the program when it is idle again.
void request_quit();
