// The desktop program: the toolkit application, its start-up order and its end.
#include <cstdlib>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/evtloopsrc.h>
#include <wx/init.h>
#include <wx/log.h>

#include "engine/app/command_line.h"
#include "engine/app/engine_init.h"
#include "engine/files/movie_writer.h"
#include "engine/host/canvas.h"
#include "engine/host/interrupt_signals.h"
#include "engine/host/writing_end.h"
#include "engine/panels/control_panels.h"
#include "engine/panels/scene_panels.h"
#include "engine/raster/render_window.h"
#include "engine/ui/engine_control.h"
#include "engine/ui/out_of_memory.h"
#include "engine/ui/panel_ops.h"
#include "engine/ui/screen.h"
#include "frontend/desktop/desktop_host.h"
#include "frontend/desktop/desktop_state.h"
#include "frontend/desktop/main_frame.h"
#include "frontend/desktop/map_frames.h"
#include "frontend/desktop/render_frame.h"
#include "frontend/desktop/select_frame.h"
#include "frontend/desktop/tool_window.h"
#include "frontend/desktop/toolkit_reports.h"
#include "frontend/desktop_entry.h"

namespace {
// Wakes when an interrupting signal (Ctrl-C, SIGTERM, SIGHUP) comes: the program then closes as on a quit, once what
// the engine runs has stopped (an animation keeps its frames in its working file, which the standard error stream
// names), and ends by the signal. A dialog that waits for the user is closed as if cancelled, so that what asked stops
// the same way (a script at its Pause box, say).
class InterruptWatch : public wxEventLoopSourceHandler {
 public:
  void OnReadWaiting() override {
    drain_interrupt_wake();
    if (taken_ || !run_interrupted()) return;
    taken_ = true;
    desktop_host().close_dialog_for_stop();
    request_quit();
  }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override {}

 private:
  bool taken_ = false;
};
}  // namespace

class MainApp : public ReportingApp<wxApp> {
 public:
  bool OnInit() override;
  ~MainApp() override { delete interrupt_source_; }

 private:
  InterruptWatch interrupt_watch_;
  wxEventLoopSource* interrupt_source_ = nullptr;
};

wxIMPLEMENT_APP_NO_MAIN(MainApp);

bool MainApp::OnInit() {
  DesktopHost& host = desktop_host();
  set_host(&host);
  // A file saved onto a named pipe that no program reads fails at once instead of freezing the windows until a
  // reader comes: nothing in them could end that wait.
  writing_end_wait_for_readers(false);
  // The render window is placed on the screen the program runs on, whatever its size.
  const wxRect screen = wxDisplay(0u).GetClientArea();
  render_screen_width = screen.width;
  render_screen_height = screen.height;

  register_render_class();
  display_init();
  create_render_window();

  main_frame = new MainFrame(nullptr, wxID_ANY, "Dalvenor", wxDefaultPosition, wxSize(825, 715),
                             wxDEFAULT_FRAME_STYLE);
  keep_window_on_screen(main_frame);
  // Its size is set again as the size of its client area, as the tool windows' sizes are: the toolkit then maps it at
  // its whole size at once. Given as its outer size, the toolkit first waits for the window manager's frame sizes and
  // then maps a window of 2 by 1 pixels that it enlarges after: the window manager places that speck (openbox in the
  // middle of the screen) and moves the window again when the enlarged window reaches past the screen's edge. Without
  // a window manager the size stays the same.
  main_frame->SetClientSize(main_frame->GetClientSize());
  main_frame->Show();
  SetTopWindow(main_frame);
  // The tool windows are shown once the main frame is on the screen, where the window manager put it (see
  // when_main_frame_placed): placed from its client area there, and kept above it.
  watch_main_frame_placement();

  select_frame = new SelectFrame(main_frame, "Select", wxDefaultPosition, wxDefaultSize, kToolWindowStyle);
  select_frame->FitToTools();
  topo_frame = new TopoFrame(main_frame, "Topo", wxSize(340, 385));
  preview_frame = new PreviewFrame(main_frame, "Preview", wxSize(300, 250));
  when_main_frame_placed([] {
    show_on_main_client(select_frame, 640, 0);
    show_on_main_client(topo_frame, 0, 0);
    if (topo_frame) show_on_main_client(preview_frame, 0, topo_frame->GetSize().y);
  });

  // The engine's panel records, then the engine itself drawing into the map's canvas.
  scene_panels_create();
  acquire_dc(desktop_host().main_canvas(kCanvasTopo));
  // Without the memory the engine starts with, the program says so and does not start.
  const bool started = run_reporting_memory("starting the program", [] { engine_init(); });
  release_dc();
  if (!started) return false;

  if (PanelRecord* camera = control_panel(kPanelCamera)) {
    EngineCall call;
    panel_window_create(camera);
  }
  if (interrupt_wake_descriptor() >= 0) {
    interrupt_source_ =
        wxEventLoopBase::AddSourceForFD(interrupt_wake_descriptor(), &interrupt_watch_, wxEVENT_SOURCE_INPUT);
  }
  return true;
}

// The desktop module's entry point (see desktop_entry.h).
extern "C" int dalvenor_desktop_main(int argc, char** argv) {
  install_toolkit_reports();
  // The toolkit's debug messages (focus bookkeeping and the like) are about its own insides: the program prints
  // none of them. Its assertions are still reported.
  wxLog::SetLogLevel(wxLOG_Info);
  set_command_line_args(argc, argv);
  int toolkit_argc = argc;
  // A display that is named but cannot be opened means an unattended run, not a failure.
  if (!wxEntryStart(toolkit_argc, argv)) return kDesktopUnavailable;
  movie_ask_codec = 1;
  int status = 1;
  if (wxTheApp && wxTheApp->CallOnInit()) status = wxTheApp->OnRun();
  if (wxTheApp) wxTheApp->OnExit();
  wxEntryCleanup();
  set_host(nullptr);
  return status;
}
