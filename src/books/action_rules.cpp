/*
 * Each refusal rule returns true silently when its condition holds; otherwise it settles the text
 * and hands the refusal to one shared helper, which picks the dialog. The list-opening check only
 * reads a setting, and the password check runs its own prompt and error box without a RuleRefusal.
 */
#include "books/action_rules.h"

#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_password.h"
#include "foundation/settings/settings_pref_db.h"

namespace {

// Gives no answer back, so a Retry button does not make the rule test its condition again; the
// rule still returns false.
void showRuleRefusal(const RuleRefusal& r, const QString& text, bool retry = false) {
  if (r.infoDialog) {
    showDlg(1, r.caption, text, retry ? MB_RETRY : MB_OK);
    return;
  }
  const MsgOptions options{.retry = retry};
  // `kind` counts only for the message box; any letter but w or e, such as the default i, ends in
  // inform.
  if (r.kind == QLatin1Char('w'))
    warn(r.caption, text, options);
  else if (r.kind == QLatin1Char('e'))
    fail(r.caption, text, options);
  else
    inform(r.caption, text, options);
}

}  // namespace

bool closedWindowsRule(bool childWindowsOpen, const RuleRefusal& refusal) {
  if (!childWindowsOpen) return true;
  showRuleRefusal(refusal, refusal.text.isEmpty() ? ruletext::closedWindows() : refusal.text, true);
  return false;
}

bool administratorRule(const RuleRefusal& refusal) {
  if (Session::instance().isAdministrator()) return true;
  RuleRefusal r = refusal;
  // Works on a copy since the refusal is const; an information dialog keeps its empty caption.
  if (r.caption.isEmpty() && !r.infoDialog) r.caption = sessiontext::programCaption();
  showRuleRefusal(r, r.text.isEmpty() ? sessiontext::onlyAdminAction() : r.text);
  return false;
}

bool firstYearRule(Database& db, const RuleRefusal& refusal) {
  if (FiscalYearGuard::isFirstYearActive(db)) return true;
  // There is no fallback text here, so an empty one is passed on as it is.
  showRuleRefusal(refusal, refusal.text);
  return false;
}

bool listFilterShowsFirst(Database& prefDb, const QString& group, int record) {
  return PrefGroup(prefDb, group).flag(record);
}

BackupPasswordAnswer askBackupPassword(Database* prefDb, bool atClosing) {
  // The null test must come first, as the pointer is dereferenced right after it.
  if (!prefDb || !hasBackupPassword(*prefDb)) return BackupPasswordAnswer::Right;
  InputBoxRequest r;
  r.caption = ruletext::passwordCaption();
  r.prompt = atClosing ? ruletext::exitPasswordPrompt() : ruletext::passwordPrompt();
  r.format = spasswprdtext;
  r.maxDigits = 255;
  const QString typed = inputBox(r);
  // Empty input counts as Cancel before any check, so it brings no wrong-password message.
  if (typed.isEmpty()) return BackupPasswordAnswer::Cancelled;
  if (checkBackupPassword(*prefDb, typed)) return BackupPasswordAnswer::Right;
  // One attempt per call: asking again after Wrong is left to the caller.
  fail(ruletext::passwordCaption(), ruletext::wrongPassword());
  return BackupPasswordAnswer::Wrong;
}
