// Running out of memory: the messages that say so, counted, so that a run without windows that met one fails.
#pragma once

#include <cstdint>
#include <new>

#include "engine/ui/requesters.h"

// What a size change that memory cannot be had for says: the size before it stays in force.
constexpr char kRevertingToPreviousSize[] = "Insufficient memory, reverting to previous size.";

// Messages shown since the program started that said memory ran out (also those answered "Continue").
extern int32_t memory_errors_shown;

// Sets aside a little address space for the message that memory ran out, unless it is set aside already: when that
// message cannot be shown for want of memory, the room is given back and the message shown again. Called as the
// engine starts.
void set_aside_message_memory();

// A requester for something that could not be done for want of memory: counted, then shown as requester() shows
// it; the same answer. Shown from the room set aside for it when showing it runs out of memory.
int memory_requester(const char* text, const char* button1, const char* button2,
                     Closing closing = Closing::kNotOffered);

// "Out of memory while <doing>." with the button "  OK  ", counted.
void report_out_of_memory(const char* doing);

struct PanelRecord;

// Calls the panel's event callback as the front end does for an event on its window (a pop-up panel's callback works
// on the engine itself): memory it could not have that none of its steps handled is reported as "Out of memory while
// carrying out a command of the <title> panel." and the program goes on.
void panel_event_reporting_memory(PanelRecord* record);

// Runs work at the edge of a command: memory it could not have that no step of it handled (std::bad_alloc) ends it
// with "Out of memory while <doing>." instead of ending the program. True when work ran to its end.
template <typename Work>
bool run_reporting_memory(const char* doing, Work&& work) {
  try {
    work();
    return true;
  } catch (const std::bad_alloc&) {
    report_out_of_memory(doing);
    return false;
  }
}
