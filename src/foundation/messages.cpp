#include "foundation/messages.h"

#include "foundation/message_routines.h"

#include <QDebug>
#include <exception>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"

namespace {
MessageHandler* g_handler = nullptr;

// What a box or dialog shows. While a refusal (refusalText: a date in a
// closed year, a row another computer changed or deleted) is being caught, a
// text that holds the refusal's text with more of the catcher's own (its "an
// error in the program's course, nothing saved" head) shows the refusal's
// text alone: a refusal is no program error, and every catch of a failed
// save or delete is told so here, in one place. A save the server cancelled
// because another computer held its rows (isCancelledForOthers) is no
// program error either: nothing was written and the same save may simply be
// tried again, so a box that tells of it (holds the "try again" text or the
// server's own) shows the "try again" text alone. A question keeps its text
// either way: its answer decides what follows.
QString shownText(const QString& text, int buttons) {
  const std::exception_ptr caught = std::current_exception();
  if (!caught) return text;
  if ((buttons & (MB_YES | MB_NO)) != 0) return text;
  try {
    std::rethrow_exception(caught);
  } catch (const std::exception& error) {
    const QString refusal = refusalText(error);
    if (!refusal.isEmpty()) return text.contains(refusal) ? refusal : text;
    if (const auto* d = dynamic_cast<const DbError*>(&error);
        d && isCancelledForOthers(*d) &&
        (text.contains(dbtext::tryAgain()) || (!d->text().isEmpty() && text.contains(d->text()))))
      return dbtext::tryAgain();
  } catch (...) {
  }
  return text;
}

int firstButtonResult(int buttons) {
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
  MsgBoxRequest r{kind, caption, shownText(text, buttons), fontSize, buttons, dy, dx, noAsDefault};
  if (g_handler) return g_handler->msgBox(r);
  qWarning().noquote() << "message:" << caption << r.text;
  return firstButtonResult(buttons);
}

int showDlg(const DlgRequest& request) {
  DlgRequest r = request;
  r.text = shownText(request.text, request.buttons);
  if (g_handler) return g_handler->dlg(r);
  qWarning().noquote() << "dialog:" << r.caption << r.text;
  return firstButtonResult(r.buttons);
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
  switch (showMsgBox(QLatin1Char('i'), caption, text, options.fontSize, MB_YES | MB_NO | MB_ALL | MB_CANCEL)) {
    case MR_YES: return EachAnswer::Yes;
    case MR_NO: return EachAnswer::No;
    case MR_ALL: return EachAnswer::All;
    default: return EachAnswer::Cancel;
  }
}
