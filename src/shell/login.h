#pragma once
// The checks of the login window, apart from the window: which user is chosen,
// the password typed, and the count of wrong passwords of one window.

#include <QString>

#include "shell/users.h"

class LoginCheck {
 public:
  enum class Outcome {
    LoggedIn,
    ChooseUser,  // no user chosen, or the password box not shown for a user who has one
    WrongPassword,  // the window stays open
    TooManyWrong,  // the fourth wrong password of this window: the program ends
    UserMissing,  // the row is gone: nobody is logged in
  };

  explicit LoginCheck(UsersStore& store) : store_(store) {}

  // The check the window runs when it is about to close. Shows the system's
  // messages; on success the session holds the user and the user's rights.
  Outcome tryClose(const QString& chosenUser, bool chosenHasPassword, bool passwordShown, const QString& typed);
  int wrongCount() const { return wrong_; }

  static constexpr int kMaxWrong = 4;

 private:
  UsersStore& store_;
  int wrong_ = 0;
};

// The login and logout rows of the journal ("ورود کاربر ", "خروج کاربر ").
class Database;
void writeLoginRow(Database& mainDb, const QString& user);
void writeLogoutRow(Database& mainDb, const QString& user);
