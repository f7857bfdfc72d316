// The host seam: the one interface through which the engine reaches the front end and the platform.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/host/canvas.h"

struct PanelRecord;

// Pointer buttons as the platform reports them (physical buttons, before any swap).
enum HostButtons : int32_t { kHostButtonLeft = 1, kHostButtonRight = 2 };

// What a look at the pointer takes. A host that keeps the order of the windows' input serves each kind from it (the
// desktop's input record, frontend/logic/input_record.h, says how presses, releases and keys reach the engine).
enum HostLook : int32_t {
  // A look that takes clicks: the next press or release, never past a key typed before it (a loop that takes clicks
  // takes the keys too, in turn).
  kLookTakeClicks = 0,
  // A look that waits for the release of what the engine sees held: a click made since stays for a look that takes
  // clicks; keys typed meanwhile stay for the looks at the keys.
  kLookHeld = 1,
  // The same, counting as well every button held now wherever it was pressed (a dialog's, a title bar's): the wait
  // until all buttons are up.
  kLookAllUp = 2,
  // The stop check of a running job: takes the next press or release as a look that takes clicks does, and a press
  // it takes is over for the engine there and then. The look sees the button of a press made in a window of the
  // program, wherever the pointer has gone since (the right button stops the job); the engine never sees it held
  // after, and its release is dropped, never taken as a click.
  kLookStopCheck = 3,
};

// What the file chooser is asked to show.
struct HostFileChoice {
  const char* title;    // dialog title
  const char* folder;   // folder to open in (may be empty)
  const char* name;     // file name to prefill (may be empty)
  const char* filter;   // "*.ext"
  int32_t save;         // 1 save dialog, 0 open dialog
};

enum MainCanvas : int32_t { kCanvasTopo = 0, kCanvasPreview = 1, kCanvasRender = 2 };

// A wait for input with no timer of its own: only input (or an interrupting signal) ends it.
constexpr int32_t kWaitNoTimer = -1;

class Host {
 public:
  Host();
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  // A number no other host of this run has: the screen layer forgets canvases of a host no longer in force.
  uint64_t serial() const { return serial_; }

  // Front-end services.
  virtual void open_panel_window(PanelRecord* panel) = 0;
  virtual void open_popup_window(PanelRecord* panel) = 0;
  virtual void use_panel_canvas(PanelRecord* panel) = 0;
  virtual void close_panel_window(PanelRecord* panel) = 0;
  virtual void dispatch_pending_events() = 0;
  // A question: 1 for the first button, 0 for the second. When closable is set, closing the window (its close box,
  // the window manager's close) gives the second answer; otherwise the window cannot be closed, only answered.
  // unattended_answer (1 or 0) is the answer a host that asks no one gives: the first button, unless that would wait
  // for something only a person at the windows can give (a click on the map), or would pass a failure over in
  // silence.
  virtual int ask_yes_no(const char* message, const char* button1, const char* button2, bool closable,
                         int unattended_answer) = 0;
  // A value prompt: 1 for the first button (value then holds the number entered), 0 for the second, -1 when its
  // window was closed (its close box, the window manager's close, or Esc), which only a closable prompt can be, with
  // one button or two; value is unchanged unless 1. A host that asks no one answers with the first button.
  virtual int ask_value(const char* message, const char* button1, const char* button2, int32_t* value,
                        bool closable) = 0;
  virtual void set_status_line(const char* text) = 0;
  // True when no person answers the questions: each takes its unattended answer (a run without windows).
  virtual bool answers_unattended() const { return false; }

  // The status strip of the map panel, until the screen layer draws it itself.
  virtual void status_strip(const char* text) = 0;                          // a status text as shown
  virtual void progress_strip(const char* text, int32_t bar_end_x) = 0;     // a progress read-out and its bar's end

  // Clock.
  virtual uint32_t tick_count() = 0;  // milliseconds, wrapping at 32 bits
  virtual void sleep_ms(int32_t ms) = 0;

  // Pointer and keys.
  virtual void pointer_position(int32_t* x, int32_t* y) = 0;  // screen coordinates
  virtual void set_pointer_position(int32_t x, int32_t y) = 0;
  // The buttons (HostButtons bits, physical) at a look that takes clicks (kLookTakeClicks below).
  virtual int32_t pointer_buttons() = 0;
  // A look at the pointer: the buttons the engine sees (HostButtons bits) and, when x and y are given, the point in
  // client coordinates of the canvas (of the screen for null): where the button went down or up when the look takes a
  // press or a release, else where the pointer is. A host that keeps no order of the windows' input serves every
  // kind from the pointer as it is (canvas_pointer and pointer_buttons), and a stop check sees the buttons only while
  // the engine's window has the focus (has_focus).
  virtual int32_t pointer_look(Canvas* canvas, HostLook kind, int32_t* x, int32_t* y) {
    if (x && y) canvas_pointer(canvas, x, y);
    const int32_t buttons = pointer_buttons();
    return kind == kLookStopCheck && !has_focus() ? 0 : buttons;
  }
  virtual int32_t buttons_swapped() = 0;                       // 1 when the system swaps the buttons
  virtual int32_t has_focus() = 0;                             // 1 when the engine's current window has the keyboard focus
  // key: 'S' shift, 'C' control, or a character. While the engine handles a press, a key or a command, a host that
  // keeps the order of the windows' input answers for Shift and Ctrl as they were held when it was made.
  virtual int32_t key_down(int32_t key) = 0;
  virtual int32_t next_key() = 0;                              // next pending key code of the current window, 0 when none
  virtual int32_t dispatch_messages(int32_t max_count) = 0;    // dispatch at most max_count pending messages, returns the count
  // Waits for the user between two looks of a loop that follows the pointer or the keys: returns once the windows have
  // something the loop has not looked at (a press, a release, a key, the pointer moved over them, a window closed), an
  // interrupting signal came, or the loop's timer is due (due_ms; kWaitNoTimer for none). The window system's events
  // that come meanwhile are dispatched, as dispatch_messages does. A host that cannot tell when input comes sleeps
  // poll_ms, the loop's pace, instead (or until the timer, when that is sooner).
  virtual void wait_for_input(int32_t poll_ms, int32_t due_ms) {
    sleep_ms(due_ms >= 0 && due_ms < poll_ms ? due_ms : poll_ms);
  }
  virtual void set_cursor(int32_t kind) = 0;                   // 1 arrow, 2 hourglass, 3 cross-hair
  virtual void invalidate_current_window() = 0;

  // Files and programs.
  // 1 chosen, -1 cancelled; 0 when a file was chosen whose path needs more than result_size bytes (result empty).
  virtual int choose_file(const HostFileChoice& choice, char* result, size_t result_size) = 0;
  // Opens a file with the desktop's program for it. 1 started; 0 no opener to start (it is not installed); -1 the
  // opener ended at once with a failure (no program for the file, or the file could not be opened).
  virtual int open_with_program(const char* path) = 0;
  // Process services that scripts ask for: end the program once control returns to the event loop,
  // and run the program's work below normal (1) or at normal (0) priority: 1 done, 0 when the system refuses it.
  virtual void post_quit() {}
  virtual int32_t set_engine_priority(int32_t) { return 1; }

  // Zero-filled memory.
  virtual void* alloc_zeroed(size_t size) = 0;  // null when memory runs out
  virtual void free_block(void* block) = 0;

  // The render window's output: image rows and its palette and title.
  virtual void render_row24(int32_t x, int32_t y, int32_t count, const uint32_t* pixels) = 0;
  virtual void render_row8(int32_t x, int32_t y, int32_t count, const uint8_t* indexes) = 0;
  virtual void render_palette(const uint8_t* rgb, int32_t first, int32_t count) = 0;
  virtual void render_title(const char* text) = 0;
  virtual void render_window_event(const char* what) = 0;  // fit, release, close, busy on/off: recorded for tests
  // Bits per pixel of the display found at start-up (15 or more: true-colour rows possible).
  virtual int32_t display_bits() { return 24; }
  // Creates the render window (class "RENDER_CLASS", titled "Empty View", 320 by 200 at (50, 50)); 1 when it exists.
  virtual int32_t create_render_window() { return 1; }

  // Canvases: the rasters of the engine's windows. The host owns them and shows them; the screen layer draws.
  virtual Canvas* canvas_create(const char* name, int32_t width, int32_t height, int32_t depth);
  virtual void canvas_destroy(Canvas* canvas);
  // The UI palette changed: 256 entries of R, G, B, 0.
  virtual void canvas_palette(const uint8_t* entries) { (void)entries; }
  // The pointer in client coordinates of the canvas.
  virtual void canvas_pointer(Canvas* canvas, int32_t* x, int32_t* y) {
    (void)canvas;
    pointer_position(x, y);
  }
  // The canvas was drawn into and wants to be shown again.
  virtual void canvas_changed(Canvas* canvas) {
    if (canvas) canvas->needs_repaint = 1;
  }
  // Shows at once every canvas drawn into since it was last shown, and takes no input meanwhile: a loop that
  // follows the pointer calls it between two polls, so that what it draws is seen while it runs.
  virtual void show_canvases() {}
  // The canvases of the map (Topo, 340 by 385), the Preview (300 by 500) and the render window (24-bit).
  // These default ones are made on first use and live as long as the host.
  virtual Canvas* main_canvas(MainCanvas which);

 private:
  uint64_t serial_;
  Canvas* main_canvases_[3] = {};
};

// The host in force: the one installed by set_host, else the default host (the system host unless
// set_default_host chose another).
Host& host();
// Installs a host (null restores the default host). The caller keeps ownership.
void set_host(Host* h);
// Chooses the default host (null: the system host). The caller keeps ownership.
void set_default_host(Host* h);
