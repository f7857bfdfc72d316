// The question and value boxes: laid out with sizers, centred over the main frame, first button default.
#include "frontend/desktop/dialogs.h"

#include <wx/sizer.h>
#include <wx/utils.h>

#include "frontend/logic/desktop_rules.h"
#include "frontend/logic/message_text.h"

wxBEGIN_EVENT_TABLE(QuestionDialog, wxDialog)
  EVT_BUTTON(wxID_ANY, QuestionDialog::OnButton)
  EVT_CLOSE(QuestionDialog::OnClose)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(ValueDialog, wxDialog)
  EVT_BUTTON(wxID_ANY, ValueDialog::OnButton)
  EVT_TEXT_ENTER(wxID_ANY, ValueDialog::OnEnter)
  EVT_CHAR_HOOK(ValueDialog::OnCharHook)
  EVT_CLOSE(ValueDialog::OnClose)
wxEND_EVENT_TABLE()

namespace {
// The longest line of a box, in characters: a box that names a long path is no wider than the screen and shows it
// whole.
constexpr size_t kMessageLineCharacters = 80;

// A message's text as the box shows it: its control bytes (and bytes that are not UTF-8) escaped, its own line
// breaks kept, a longer line broken; a label's, on one line.
wxString message_of(const char* s) { return wxString::FromUTF8(message_box_lines(s, kMessageLineCharacters)); }
wxString label_of(const char* s) { return wxString::FromUTF8(one_line_text(s)); }

// A box that may be closed offers the window manager's close box; any other has only its caption.
long box_style(bool closable) { return closable ? wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX : wxCAPTION; }

// A close request (the close box, Alt+F4, the window manager's close) of a box: when the box may be closed, it ends
// with closed_answer (a question's second answer, a value box's cancel), else the request is refused, since both
// answers act. A close that cannot be refused ends the box as the toolkit does.
void close_box(wxDialog* box, bool closable, int closed_answer, wxCloseEvent& event) {
  if (closable) {
    box->EndModal(closed_answer);
  } else if (event.CanVeto()) {
    event.Veto();
  } else {
    event.Skip();
  }
}
}  // namespace

QuestionDialog::QuestionDialog(wxWindow* parent, const char* message, const char* button1, const char* button2,
                               bool closable)
    : wxDialog(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, box_style(closable && button2), "dialog"),
      m_closable(closable && button2) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(CreateTextSizer(message_of(message)), 0, wxALL, 10);
  m_yesButton = new wxButton(this, wxID_YES, label_of(button1));
  if (button2) m_noButton = new wxButton(this, wxID_NO, label_of(button2));
  sizer->Add(m_yesButton, 0, wxALL | wxALIGN_CENTER, 5);
  if (m_noButton) sizer->Add(m_noButton, 0, wxALL | wxALIGN_CENTER, 5);
  SetAutoLayout(true);
  SetSizer(sizer);
  sizer->SetSizeHints(this);
  Fit();
  Centre(wxBOTH);
  m_yesButton->SetFocus();
  m_yesButton->SetDefault();
  SetEscapeId(wxID_NONE);  // Esc does not end the box: only its buttons do
}

void QuestionDialog::OnButton(wxCommandEvent& event) {
  if (event.GetEventObject() == m_yesButton) {
    EndModal(wxID_YES);
  } else if (m_noButton && event.GetEventObject() == m_noButton) {
    EndModal(wxID_NO);
  } else {
    event.Skip();
  }
}

void QuestionDialog::OnClose(wxCloseEvent& event) { close_box(this, m_closable, wxID_NO, event); }

ValueDialog::ValueDialog(wxWindow* parent, const char* message, const char* button1, const char* button2,
                         const int32_t* value, bool closable)
    : wxDialog(parent, wxID_ANY, "Enter Value", wxDefaultPosition, wxDefaultSize, box_style(closable)),
      m_closable(closable) {
  m_value = value ? *value : 0;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(CreateTextSizer(message_of(message)), 0, wxALL, 10);
  m_yesButton = new wxButton(this, wxID_YES, label_of(button1));
  if (button2) m_noButton = new wxButton(this, wxID_NO, label_of(button2));
  m_text = new wxTextCtrl(this, wxID_ANY, wxString::Format("%d", static_cast<int>(m_value)), wxPoint(20, 160),
                          wxSize(80, -1), wxTE_PROCESS_ENTER);
  m_refusal = new wxStaticText(this, wxID_ANY, "Type a whole number.");
  m_refusal->Hide();
  sizer->Add(m_text, 0, wxALIGN_CENTER, 5);
  sizer->Add(m_refusal, 0, wxALIGN_CENTER | wxTOP, 5);
  sizer->Add(m_yesButton, 0, wxALL | wxCENTER, 5);
  if (m_noButton) sizer->Add(m_noButton, 0, wxALL | wxCENTER, 5);
  SetAutoLayout(true);
  SetSizer(sizer);
  sizer->SetSizeHints(this);
  Fit();
  Centre(wxBOTH);
  m_yesButton->SetDefault();
  // The number has the keyboard, selected: what the user types replaces it.
  m_text->SetFocus();
  m_text->SelectAll();
  SetEscapeId(wxID_NONE);  // Esc is taken as a close request (OnCharHook), never as a button
}

void ValueDialog::Accept() {
  int32_t v = 0;
  if (!parse_value_text(m_text->GetValue().utf8_str().data(), &v)) {
    wxBell();
    if (!m_refusal->IsShown()) {
      m_refusal->Show();
      GetSizer()->SetSizeHints(this);
      Fit();
    }
    m_text->SetFocus();
    m_text->SelectAll();
    return;
  }
  m_value = v;
  EndModal(wxID_YES);
}

void ValueDialog::OnButton(wxCommandEvent& event) {
  if (event.GetEventObject() == m_yesButton) {
    Accept();
  } else if (m_noButton && event.GetEventObject() == m_noButton) {
    EndModal(wxID_NO);
  } else {
    event.Skip();
  }
}

void ValueDialog::OnEnter(wxCommandEvent&) { Accept(); }

// Esc asks the box to close, as its close box does: a box that may be closed ends cancelled, any other stays.
void ValueDialog::OnCharHook(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
    Close();
    return;
  }
  event.Skip();
}

void ValueDialog::OnClose(wxCloseEvent& event) { close_box(this, m_closable, wxID_CANCEL, event); }
