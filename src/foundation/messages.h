#pragma once
// The single way logic informs the user or asks something. The program backs
// these routines with the real dialogs (foundation/ui); tests back them with
// scripted answers (tests/support/scripted_messages.h).
//
// Callers say what they mean: inform, warn or fail for a box with one button,
// ask or confirm for a yes/no question. The message box behind them (its
// kind letter, font size, button bits and placement) is this layer's own.

#include <QString>
#include <optional>

// Button bits of both message dialogs.
enum MsgButtons : int {
  MB_OK = 1,
  MB_CANCEL = 2,
  MB_YES = 4,
  MB_NO = 8,
  MB_RETRY = 16,
  MB_ALL = 32,
  MB_YESNO = MB_YES | MB_NO,
};

// Modal results, as the platform's codes.
enum ModalResult : int {
  MR_NONE = 0,
  MR_OK = 1,
  MR_CANCEL = 2,
  MR_RETRY = 4,
  MR_YES = 6,
  MR_NO = 7,
  MR_ALL = 8,
};

// Entry formats of the shared input box.
enum sedtformat : int {
  stext = 0,
  snum_sprator = 1,
  snum = 2,
  starikh = 3,
  sengtext = 4,
  spasswprdtext = 5,
};

struct MsgBoxRequest {
  QChar kind;  // 'e' error, 'i' information, 'w' warning
  QString caption;
  QString text;
  int fontSize = 10;
  int buttons = MB_OK;
  int dy = 0;
  int dx = 0;
  bool noAsDefault = false;
};

struct DlgRequest {
  int kind = 1;  // 0 error, 1 information, 2 question
  QString caption;
  QString text;
  int buttons = MB_OK;
  int fontSize = 10;
  QString fontName = QStringLiteral("Tahoma");
  int fontStyle = 0;  // bit 1 bold, 2 italic, 4 underline
  bool noAsDefault = false;
  int direction = 1;  // 0 left-to-right, 1 right-to-left
  int defaultButton = 0;  // the bit of the button Enter presses; 0: the first (No with noAsDefault)
};

struct InputBoxRequest {
  QString caption;
  QString prompt;
  int maxDigits = 255;
  bool decimalsAllowed = true;  // allow_ashary: a point may be typed into a number
  int format = stext;
  QString defaultText;
  int dy = 0;
  int dx = 0;
  double percentBase = 0;
  bool acceptEmpty = false;
  // A date whose year is more than 5 years from this one is asked about.
  bool dateYearCheck = false;
};

class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  virtual int msgBox(const MsgBoxRequest& request) = 0;
  virtual int dlg(const DlgRequest& request) = 0;
  // The typed text after OK; an empty text after Cancel.
  virtual QString input(const InputBoxRequest& request) = 0;
};

// Installs the handler every message routine goes through. Without one, the
// routines answer as a user pressing Enter would: the default button (No for
// a question asked with DefaultAnswer::No), else the first, and the default
// text of an input box; the text is written to the log.
void setMessageHandler(MessageHandler* handler);
MessageHandler* messageHandler();

// ---- typed messages

// What a box needs beyond its caption and text: a larger font; the single
// button "retry" in place of OK where the user is sent back to try again; the
// error's picture on a question about a likely mistake.
struct MsgOptions {
  int fontSize = 10;
  bool retry = false;
  bool errorPicture = false;
};

// The button Enter presses in a question.
enum class DefaultAnswer { Yes, No };

// Information, a warning (a refusal, something to mind), an error. Each
// shows the text it is given, wherever it is called from; a catch tells the
// error it caught through failWith (foundation/failures.h), which decides how
// a refusal, a save cancelled for another computer and a program error read.
void inform(const QString& caption, const QString& text, const MsgOptions& options = {});
void warn(const QString& caption, const QString& text, const MsgOptions& options = {});
void fail(const QString& caption, const QString& text, const MsgOptions& options = {});
// A yes/no question; true only for Yes (Escape and closing the box give No).
bool ask(const QString& caption, const QString& text, DefaultAnswer byDefault = DefaultAnswer::Yes,
         const MsgOptions& options = {});
// The same under the warning's picture: whether to go on with something that
// may be a mistake (a delete, a negative amount).
bool confirm(const QString& caption, const QString& text, DefaultAnswer byDefault = DefaultAnswer::Yes,
             const MsgOptions& options = {});

// The question asked before each of several rows a command works on: Yes,
// No (this row is left), All (Yes for this row and every later one without
// asking) or Cancel (the command stops). Escape and closing the box cancel.
enum class EachAnswer { Yes, No, All, Cancel };
EachAnswer askEach(const QString& caption, const QString& text, const MsgOptions& options = {});

// ---- the second dialog, input boxes

int showDlg(int kind, const QString& caption, const QString& text, int buttons = MB_OK,
            int fontSize = 10, const QString& fontName = QStringLiteral("Tahoma"),
            int fontStyle = 0, bool noAsDefault = false, int direction = 1);
int showDlg(const DlgRequest& request);
QString inputBox(const InputBoxRequest& request);

