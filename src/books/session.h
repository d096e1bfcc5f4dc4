#pragma once
// The logged-in user and that user's rights, held for the whole process. The
// login fills it; the main window mirrors it in its actions; and the services
// that change or delete data ask it themselves (requireChangeDelete), so a
// refused user is refused whichever window or tool calls them.

#include <QString>
#include <functional>
#include <vector>

#include "books/postings.h"
#include "books/rights.h"
#include "foundation/window_registry.h"

class Database;

// The names of the program's users (`TUNames`) in their order, for the lists
// that offer them; the shell, which keeps the users' file, provides it.
inline const WindowKey<QStringList()> kUserNamesList{"shell.userNames"};

class Session {
 public:
  static Session& instance();

  const QString& currentUser() const { return user_; }
  bool loggedIn() const { return !user_.isEmpty(); }
  bool isAdministrator() const;
  static bool isAdministratorName(const QString& name);

  const Rights& rights() const { return rights_; }
  bool hasRight(const QString& column) const;

  // Forgets the user and every right.
  void reset();
  // Every right is reset before the new user's are applied; the administrator
  // holds every right whatever the row says.
  void logIn(const QString& name, const Rights& rights);
  // Reads the user's row and logs in with its rights. A missing row logs no
  // one in: the system's message, and false.
  bool applyUserRights(UserRightsSource& users, const QString& name);

  // The right to change and delete documents (`bactdelall`).
  bool mayChangeDelete() const { return hasRight(QStringLiteral("bactdelall")); }
  // Raises AppError with the system's refusal when the right is missing.
  void requireChangeDelete() const;
  // The right to change the settings (`bacttanzimat`): the preferences and
  // the business owner's details. Raises AppError with the system's refusal
  // when it is missing.
  void requireSettingsRight() const;
  bool userMaySendSms() const { return hasRight(QStringLiteral("b1")); }
  bool userPriceLocked() const { return hasRight(QStringLiteral("b2")); }
  bool userSeesProfit() const { return hasRight(QStringLiteral("profitInInvoice")); }
  bool userMayChangeMarketerCalc() const { return hasRight(QStringLiteral("b9")); }
  // The enabled state the user's rights give the named main-window action;
  // true for an action no right governs.
  bool actionAllowed(const QString& action) const;

  // The administrator rule of maintenance actions: false after the system's
  // message for anyone else.
  bool requireAdministrator() const;

  // The fixed working date. Only the administrator sets or clears it; anyone
  // else gets the system's message and nothing changes. Gives whether it changed.
  bool setWorkingDate(const QString& date);
  bool clearWorkingDate();
  const QString& workingDate() const { return workingDate_; }

  // Called after every login, logout and change of the working date.
  void addListener(std::function<void()> listener);
  void clearListeners();

 private:
  void notify();
  QString user_;
  Rights rights_;
  QString workingDate_;
  std::vector<std::function<void()>> listeners_;
};

// A window's question at closing about its unsaved work (an invoice with
// rows, an expense typed): save it (MR_YES), drop it (MR_NO) or go back to it
// (MR_CANCEL). While nobody is logged in (the program ending from a login
// that was left) nothing can be saved: drop it or keep it, Enter keeping it,
// and the login comes back.
int askAboutUnsavedWork(const QString& caption, const QString& question);

// ---- the main connection and document saves
// The main connection, set by the start-up once the main database is open
// (nullptr at the end).
void setMainDatabase(Database* db);
// A posting context on the main connection for the logged-in user and the
// working date the administrator fixed (empty: the real date), with the
// settings that change postings. Raises AppError when no main connection is
// open.
PostingContext currentPostingContext();
// The same on a connection a window was given.
PostingContext currentPostingContext(Database& db);
