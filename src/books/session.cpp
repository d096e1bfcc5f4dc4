/*
 * Keeps who is logged in, what that user may do and the fixed working date in one process-wide
 * Session, and builds posting contexts from them. A login goes through applyUserRights to logIn,
 * which fills the rights before the name and then runs the listeners. The checks read that state
 * at the moment they are asked. The posting contexts also need the main connection, which
 * setMainDatabase must have set unless the caller passes a connection.
 */
#include "books/session.h"

#include "books/action_rules.h"
#include "books/session_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/dates.h"

using namespace sessiontext;

namespace {
Database* g_main = nullptr;
}  // namespace

Session& Session::instance() {
  static Session session;
  return session;
}

bool Session::isAdministratorName(const QString& name) { return name == administrator(); }

bool Session::isAdministrator() const { return isAdministratorName(user_); }

// Compares column names without regard to case, so a plain key lookup would not do. A column that
// is not in the rights counts as refused.
bool Session::hasRight(const QString& column) const {
  for (auto it = rights_.cbegin(); it != rights_.cend(); ++it)
    if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
  return false;
}

void Session::reset() {
  user_.clear();
  rights_ = noRights();
  notify();
}

void Session::logIn(const QString& name, const Rights& rights) {
  rights_ = noRights();
  if (isAdministratorName(name)) {
    rights_ = fullRights();
  } else {
    // Takes over only the columns noRights() already lists. A listed column the row lacks keeps
    // its value from there.
    for (auto it = rights.cbegin(); it != rights.cend(); ++it)
      if (rights_.contains(it.key())) rights_[it.key()] = it.value();
  }
  user_ = name;
  notify();
}

bool Session::applyUserRights(UserRightsSource& users, const QString& name) {
  // Cleared before the read, so the previous user's rights are gone even if storedRights raises.
  rights_ = noRights();
  const auto row = users.storedRights(name);
  if (!row) {
    user_.clear();
    notify();
    fail(programCaption(), userNameWrong());
    return false;
  }
  logIn(row->first, row->second);
  return true;
}

void Session::requireChangeDelete() const {
  if (!mayChangeDelete()) throw AppError(changeDeleteRefused());
}

void Session::requireSettingsRight() const {
  if (!hasRight(QStringLiteral("bacttanzimat"))) throw AppError(settingsRefused());
}

bool Session::actionAllowed(const QString& action) const {
  const QString column = rightColumnOfAction(action);
  return column.isEmpty() || hasRight(column);
}

bool Session::requireAdministrator() const { return administratorRule(); }

bool Session::setWorkingDate(const QString& date) {
  if (!isAdministrator()) {
    showDlg(1, programCaption(), onlyAdminDate());
    return false;
  }
  if (!isWellFormedShamsiDate(date)) {
    fail(dateMessageCaption(), badDateText(), {.fontSize = 12});
    return false;
  }
  // Both copies of the date change before the listeners run, so a listener sees them agree.
  workingDate_ = date;
  ::setWorkingDate(date);
  notify();
  return true;
}

bool Session::clearWorkingDate() {
  if (!isAdministrator()) {
    showDlg(1, programCaption(), onlyAdminDate());
    return false;
  }
  workingDate_.clear();
  ::setWorkingDate(QString());
  notify();
  return true;
}

void Session::addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
void Session::clearListeners() { listeners_.clear(); }

void Session::notify() {
  // A listener must not add or clear listeners while it runs, because the vector is being walked.
  for (const auto& l : listeners_) l();
}

int askAboutUnsavedWork(const QString& caption, const QString& question) {
  DlgRequest r;
  r.kind = 2;
  r.caption = caption;
  r.text = question;
  r.buttons = MB_YES | MB_NO | MB_CANCEL;
  if (!Session::instance().loggedIn()) {
    r.buttons = MB_NO | MB_CANCEL;
    r.defaultButton = MB_CANCEL;
  }
  return showDlg(r);
}

void setMainDatabase(Database* db) { g_main = db; }

PostingContext currentPostingContext() {
  if (!g_main) throw AppError(QStringLiteral("the main database is not open"));
  return currentPostingContext(*g_main);
}

PostingContext currentPostingContext(Database& db) {
  const Session& s = Session::instance();
  PostingContext ctx{db, s.currentUser(), s.workingDate()};
  // Read anew for each context, so a changed setting counts from the next context on.
  ctx.buyRowDiscountAsIncome = getBuyRowDiscountAsIncome();
  return ctx;
}
