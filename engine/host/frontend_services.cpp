// Forwards the front-end services to the host in force.
#include "engine/host/frontend_services.h"

#include "engine/host/host.h"

// Looks up host() anew on each call, as do the functions below, so a host installed by set_host
// serves the very next call, and callers need not know the Host class.
void OpenPanelWindow(PanelRecord* panel) { host().open_panel_window(panel); }
void OpenPopupWindow(PanelRecord* panel) { host().open_popup_window(panel); }
void UsePanelCanvas(PanelRecord* panel) { host().use_panel_canvas(panel); }
void ClosePanelWindow(PanelRecord* panel) { host().close_panel_window(panel); }
void DispatchPendingEvents() { host().dispatch_pending_events(); }
int AskYesNo(const char* message, const char* button1, const char* button2, bool closable, int unattended_answer) {
  // The host alone decides whether anyone is asked, and its answer is returned unchanged.
  return host().ask_yes_no(message, button1, button2, closable, unattended_answer);
}
int AskValue(const char* message, const char* button1, const char* button2, int32_t* value, bool closable) {
  // The host gets the caller's own pointer, so a number entered lands there directly.
  return host().ask_value(message, button1, button2, value, closable);
}
void SetStatusLine(const char* text) { host().set_status_line(text); }
