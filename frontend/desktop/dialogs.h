// The question box and the value box that show the engine's requesters.
#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// A message with one or two buttons standing one below the other; the first ends it with wxID_YES, the
// second with wxID_NO. A closable box (its second answer changes nothing) has a close box, and closing it
// answers wxID_NO; any other box refuses to be closed: its buttons are the only way out.
class QuestionDialog : public wxDialog {
 public:
  QuestionDialog(wxWindow* parent, const char* message, const char* button1, const char* button2, bool closable);

 private:
  void OnButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  wxButton* m_yesButton = nullptr;
  wxButton* m_noButton = nullptr;
  bool m_closable = false;
  wxDECLARE_EVENT_TABLE();
};

// A message, a number field and one or two buttons. The field has the keyboard with its number selected, so
// that typing replaces it and Return takes it as the first button does; text that is not a whole number is
// refused in the box. A closable box has a close box, and closing it or Esc ends it with wxID_CANCEL; any other box
// refuses both.
class ValueDialog : public wxDialog {
 public:
  ValueDialog(wxWindow* parent, const char* message, const char* button1, const char* button2, const int32_t* value,
              bool closable);
  int32_t Value() const { return m_value; }

 private:
  void OnButton(wxCommandEvent& event);
  void OnEnter(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);
  // Takes the field's number and ends with wxID_YES; text that is not a whole number keeps the box open.
  void Accept();
  int32_t m_value = 0;
  wxButton* m_yesButton = nullptr;
  wxButton* m_noButton = nullptr;
  wxTextCtrl* m_text = nullptr;
  wxStaticText* m_refusal = nullptr;
  bool m_closable = false;
  wxDECLARE_EVENT_TABLE();
};
