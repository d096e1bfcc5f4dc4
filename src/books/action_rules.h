#pragma once
// The conditions the main window's actions check before they run, in one
// place: every handler that names one of them goes through it here, so the
// refusal reads the same from every menu.
//
// - closed windows: the action runs only while no child window of the main
//   window is open;
// - administrator: only the user "مدیر سیستم";
// - first year: only while the first fiscal year is the active one;
// - list opening: whether a list's filter dialog shows before the list fills;
// - backup password: asked before the backup window when one is set.
//
// Each rule gives true when the action may go on; otherwise it has shown its
// refusal and nothing else happened.

#include <QString>

class Database;

namespace ruletext {
inline QString closedWindows() { return QStringLiteral("تمامی پنجره ها را بسته و مجددا سعی كنید"); }
inline QString passwordCaption() { return QStringLiteral("ذخیره و بازیابی"); }
inline QString passwordPrompt() { return QStringLiteral("كلمه عبور را وارد كنید"); }
inline QString exitPasswordPrompt() { return QStringLiteral("كلمه عبور را وارد كنید، برای خروج دکمه انصراف را بزنید"); }
inline QString wrongPassword() { return QStringLiteral("كلمه عبور اشتباه است"); }
}  // namespace ruletext

// How a refusal is shown: the message box (with its kind letter) or the
// information dialog.
struct RuleRefusal {
  QString caption{};
  QString text{};  // empty: the rule's own text
  bool infoDialog = false;
  QChar kind = QLatin1Char('i');
};

// The closed-windows rule: with a child window open the message box shows
// kind "i", `caption`, the text (by default "تمامی پنجره ها را بسته و مجددا سعی
// كنید") and a Retry button.
bool closedWindowsRule(bool childWindowsOpen, const RuleRefusal& refusal);

// The administrator rule; by default the message box kind "i" under the
// program's caption with "این عمل فقط توسط کاربر "مدیر سیستم" قابل انجام می باشد".
bool administratorRule(const RuleRefusal& refusal = {});

// The first-year rule (the fiscal-year guard's isFirstYearActive); the
// refusal's text is the action's own.
bool firstYearRule(Database& db, const RuleRefusal& refusal);

// The list-opening rule: the list's auto-show setting, record `record` of the
// settings group `group`, as a Boolean. True: the filter dialog shows first
// and its OK fills the list; false: the list fills at once with the stored
// filter.
bool listFilterShowsFirst(Database& prefDb, const QString& group, int record);

// The backup password ("pref" 12 of this computer's settings). When one is
// set the input box asks it (caption "ذخیره و بازیابی"); Cancel gives
// Cancelled, a different text shows kind "e" "كلمه عبور اشتباه است" and gives
// Wrong. No password set, or no settings database, gives Right. At the
// program's closing the prompt tells that Cancel ends the program.
enum class BackupPasswordAnswer { Right, Cancelled, Wrong };
BackupPasswordAnswer askBackupPassword(Database* prefDb, bool atClosing);
