// The eight front-end services the engine calls, as plain functions forwarding to the host.
#pragma once

#include <cstdint>

struct PanelRecord;

void OpenPanelWindow(PanelRecord* panel);
void OpenPopupWindow(PanelRecord* panel);
void UsePanelCanvas(PanelRecord* panel);
void ClosePanelWindow(PanelRecord* panel);
void DispatchPendingEvents();
// closable: closing the window gives the second answer; otherwise the window can only be answered.
// unattended_answer: what a run without windows answers (1 the first button, 0 the second).
int AskYesNo(const char* message, const char* button1, const char* button2, bool closable, int unattended_answer = 1);
int AskValue(const char* message, const char* button1, const char* button2, int32_t* value, bool closable);
void SetStatusLine(const char* text);
