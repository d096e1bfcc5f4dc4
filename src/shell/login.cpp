/*
 * Decides whether the login window may close, and writes the login and logout rows of the journal.
 * tryClose checks the choice, the user's row and the password in that order and stops at the first
 * failure, so rights are applied only after the password matched.
 */
#include "shell/login.h"

#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "shell/shell_texts.h"

using namespace shelltext;

namespace {
void retryBox(const QString& text) {
  inform(programCaption(), text, {.fontSize = 12, .retry = true});
}
}  // namespace

LoginCheck::Outcome LoginCheck::tryClose(const QString& chosenUser, bool chosenHasPassword, bool passwordShown,
                                         const QString& typed) {
  if (chosenUser.isEmpty() || (chosenHasPassword && !passwordShown)) {
    retryBox(selectUser());
    return Outcome::ChooseUser;
  }
  // Comes before the password check, so a missing user does not add to the wrong count.
  if (!store_.find(chosenUser)) {
    // Nobody logs in as a user whose row has gone.
    Session::instance().reset();
    fail(programCaption(), userNameWrong());
    return Outcome::UserMissing;
  }
  if (!store_.checkPassword(chosenUser, typed)) {
    retryBox(wrongPassword());
    ++wrong_;
    // Counted first, then compared: the third wrong password gives 3 and WrongPassword, the fourth
    // gives 4 and TooManyWrong.
    return wrong_ >= kMaxWrong ? Outcome::TooManyWrong : Outcome::WrongPassword;
  }
  // Applying the rights can still fail after a right password, and then the login does not count.
  return Session::instance().applyUserRights(store_, chosenUser) ? Outcome::LoggedIn : Outcome::UserMissing;
}

namespace {
void writeUserRow(Database& db, const QString& prefix, const QString& user) {
  // A note of the day book: it holds the year, as every write of the books does.
  BooksTransaction tx(db);
  insertNoteRow(db, tx.noteMoment(PostingContext{db, user, QString()}), words::bookGroup(), words::opAdd(), prefix + user, user);
  tx.commit();
}
}  // namespace

void writeLoginRow(Database& mainDb, const QString& user) { writeUserRow(mainDb, userLoginPrefix(), user); }
void writeLogoutRow(Database& mainDb, const QString& user) { writeUserRow(mainDb, userLogoutPrefix(), user); }
