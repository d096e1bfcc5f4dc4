#include "foundation/messages.h"

#include <QDebug>

namespace {
MessageHandler* g_handler = nullptr;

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
  MsgBoxRequest r{kind, caption, text, fontSize, buttons, dy, dx, noAsDefault};
  if (g_handler) return g_handler->msgBox(r);
  qWarning().noquote() << "message:" << caption << text;
  return firstButtonResult(buttons);
}

int showDlg(const DlgRequest& request) {
  if (g_handler) return g_handler->dlg(request);
  qWarning().noquote() << "dialog:" << request.caption << request.text;
  return firstButtonResult(request.buttons);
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

void showError(const QString& text, const QString& caption) {
  showMsgBox(QLatin1Char('e'), caption.isEmpty() ? QStringLiteral("خطا") : caption, text, 11, MB_OK);
}

void showInfo(const QString& text, const QString& caption) {
  showMsgBox(QLatin1Char('i'), caption.isEmpty() ? QStringLiteral("توجه") : caption, text, 11, MB_OK);
}

void showWarning(const QString& text, const QString& caption) {
  showMsgBox(QLatin1Char('w'), caption.isEmpty() ? QStringLiteral("توجه") : caption, text, 11, MB_OK);
}

bool askYesNo(const QString& text, const QString& caption, bool noAsDefault) {
  return showMsgBox(QLatin1Char('i'), caption.isEmpty() ? QStringLiteral("توجه") : caption, text, 11,
                    MB_YESNO, 0, 0, noAsDefault) == MR_YES;
}
