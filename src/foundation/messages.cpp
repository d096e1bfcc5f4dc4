/*
 * Turns each message, question or input request into a request struct for the one installed
 * handler; with none installed, it logs the text and answers as Enter would. The typed functions
 * go down through showMsgBox, which builds the box request, and the questions map the modal result
 * back to a bool or an EachAnswer. Both showDlg forms meet in the one taking a DlgRequest. The
 * handler pointer is read at each call, so a replacement takes effect with the next message.
 */
#include "foundation/messages.h"

#include "foundation/message_routines.h"

#include <QDebug>

namespace {
// Not owned: whoever installs a handler keeps it alive until it is replaced or cleared with
// nullptr.
MessageHandler* g_handler = nullptr;

// What a user pressing Enter answers when no handler is installed: the
// default button (No where the question asks for it), else the first.
int enterResult(int buttons, bool noAsDefault, int defaultButton = 0) {
  if (noAsDefault && (buttons & MB_NO)) return MR_NO;
  // The mask ignores a default button the box does not offer: MB_NO (8) in MB_YESNO (12) gives 8
  // and so MR_NO, while MB_OK in it gives 0 and falls through to the first button below.
  switch (defaultButton & buttons) {
    case MB_OK: return MR_OK;
    case MB_CANCEL: return MR_CANCEL;
    case MB_YES: return MR_YES;
    case MB_NO: return MR_NO;
    case MB_RETRY: return MR_RETRY;
    case MB_ALL: return MR_ALL;
    default: break;
  }
  if (buttons & MB_OK) return MR_OK;
  if (buttons & MB_YES) return MR_YES;
  if (buttons & MB_NO) return MR_NO;
  if (buttons & MB_RETRY) return MR_RETRY;
  if (buttons & MB_ALL) return MR_ALL;
  if (buttons & MB_CANCEL) return MR_CANCEL;
  return MR_OK;
}
}  // namespace

void setMessageHandler(MessageHandler* handler) { g_handler = handler; }
MessageHandler* messageHandler() { return g_handler; }

int showMsgBox(QChar kind, const QString& caption, const QString& text, int fontSize, int buttons,
               int dy, int dx, bool noAsDefault) {
  const MsgBoxRequest r{kind, caption, text, fontSize, buttons, dy, dx, noAsDefault};
  if (g_handler) return g_handler->msgBox(r);
  qWarning().noquote() << "message:" << caption << text;
  return enterResult(buttons, noAsDefault);
}

int showDlg(const DlgRequest& request) {
  if (g_handler) return g_handler->dlg(request);
  qWarning().noquote() << "dialog:" << request.caption << request.text;
  return enterResult(request.buttons, request.noAsDefault, request.defaultButton);
}

int showDlg(int kind, const QString& caption, const QString& text, int buttons, int fontSize,
            const QString& fontName, int fontStyle, bool noAsDefault, int direction) {
  DlgRequest r;
  r.kind = kind;
  r.caption = caption;
  r.text = text;
  r.buttons = buttons;
  r.fontSize = fontSize;
  r.fontName = fontName;
  r.fontStyle = fontStyle;
  r.noAsDefault = noAsDefault;
  r.direction = direction;
  return showDlg(r);
}

QString inputBox(const InputBoxRequest& request) {
  if (g_handler) return g_handler->input(request);
  qWarning().noquote() << "input:" << request.caption << request.prompt;
  return request.defaultText;
}

namespace {
int box(QChar kind, const QString& caption, const QString& text, int buttons, DefaultAnswer byDefault,
        const MsgOptions& options) {
  // `retry` replaces the given buttons altogether, so it belongs to one-button messages; ask and
  // confirm count only MR_YES as true.
  return showMsgBox(kind, caption, text, options.fontSize, options.retry ? MB_RETRY : buttons, 0, 0,
                    byDefault == DefaultAnswer::No);
}
}  // namespace

void inform(const QString& caption, const QString& text, const MsgOptions& options) {
  box(QLatin1Char('i'), caption, text, MB_OK, DefaultAnswer::Yes, options);
}

void warn(const QString& caption, const QString& text, const MsgOptions& options) {
  box(QLatin1Char('w'), caption, text, MB_OK, DefaultAnswer::Yes, options);
}

void fail(const QString& caption, const QString& text, const MsgOptions& options) {
  box(QLatin1Char('e'), caption, text, MB_OK, DefaultAnswer::Yes, options);
}

bool ask(const QString& caption, const QString& text, DefaultAnswer byDefault, const MsgOptions& options) {
  return box(options.errorPicture ? QLatin1Char('e') : QLatin1Char('i'), caption, text, MB_YESNO, byDefault, options) == MR_YES;
}

bool confirm(const QString& caption, const QString& text, DefaultAnswer byDefault, const MsgOptions& options) {
  return box(options.errorPicture ? QLatin1Char('e') : QLatin1Char('w'), caption, text, MB_YESNO, byDefault, options) == MR_YES;
}

EachAnswer askEach(const QString& caption, const QString& text, const MsgOptions& options) {
  // Calls showMsgBox directly, so only the font size of `options` counts here. Without a handler
  // the answer is Yes, the first button offered; a result not listed below stops the command as
  // Cancel does.
  switch (showMsgBox(QLatin1Char('i'), caption, text, options.fontSize, MB_YES | MB_NO | MB_ALL | MB_CANCEL)) {
    case MR_YES: return EachAnswer::Yes;
    case MR_NO: return EachAnswer::No;
    case MR_ALL: return EachAnswer::All;
    default: return EachAnswer::Cancel;
  }
}
