#pragma once
// The users database (`TUNames` in the users SQLite file of the data folder):
// users, their password hashes and their rights, and the administration the
// users tab offers. Only the administrator changes anything; every refusal and
// result goes through the message routines.
//
// Passwords are never stored: `passw` holds a salted PBKDF2 hash record, or is
// empty for a user without a password. The file itself is readable by this
// user only.

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "books/rights.h"

class BooksTransaction;
class Database;

struct UserRow {
  qint64 uid = 0;
  QString name;
  QString photo;
  bool hasPassword = false;
  Rights rights;
};

// Persian and Arabic-Indic digits made Latin, as passwords are compared.
QString passwordDigits(const QString& text);

class UsersStore : public UserRightsSource {
 public:
  explicit UsersStore(Database& usersDb);
  Database& db() { return db_; }

  // Creates `TUNames` when missing, adds right columns an older file lacks,
  // turns any plain-text password of an older version into a hash record, and
  // makes sure the administrator has a row (without a password on a new file).
  void upgradeUsersTable();

  QList<UserRow> users();  // in `uid` order
  QStringList names();
  std::optional<UserRow> find(const QString& name);
  // The session's view of a user's row: the stored name and rights.
  std::optional<std::pair<QString, Rights>> storedRights(const QString& name) override;
  // True when the user's row exists and the typed password matches (an empty
  // password for a user without one). Digits are made Latin first; letters
  // keep their case.
  bool checkPassword(const QString& name, const QString& typed);

  // Raw writes; the checks of the users tab are in UsersAdmin.
  void insertUser(const QString& name, const QString& password, const QString& photo);
  void setPassword(const QString& name, const QString& password);
  void setRights(const QString& name, const Rights& rights);
  void removeUser(const QString& name);

 private:
  Database& db_;
};

// The users tab's operations, as the administrator runs them. `actor` is the
// logged-in user; `mainDb` receives the journal rows (may be null in tools).
// Each returns true when it changed something; refusals show their warning.
class UsersAdmin {
 public:
  UsersAdmin(UsersStore& store, Database* mainDb, QString actor, QString picturesFolder);

  bool createUser(const QString& name, const QString& password1, const QString& password2,
                  const QImage& picture = QImage());
  bool changePassword(const QString& name, const QString& password1, const QString& password2);
  bool deleteUser(const QString& name);
  bool setRestrictions(const QString& name, const Rights& rights);
  bool giveFullRights(const QString& name);
  // The rights of the chosen user for the check boxes; empty when not found
  // (after the error message).
  std::optional<Rights> rightsOf(const QString& name);

  // The file of a user's picture: user_pictures/su<photo>.bmp.
  QString picturePath(const QString& photo) const;
  // The picture of a user's picture file, read through the judge
  // (foundation/picked_files.h): none when the file is missing, is no
  // picture, or is refused (one of the books' files under its name, a FIFO,
  // a file larger than a picture can be).
  static QImage readPicture(const QString& path);

 private:
  bool isAdmin() const;
  bool checkNameAndPasswords(const QString& name, const QString& p1, const QString& p2);
  // A note of the day book in the main database, inside `tx`.
  void journal(const BooksTransaction& tx, const QString& operation, const QString& text);

  UsersStore& store_;
  Database* main_;
  QString actor_;
  QString pictures_;
};
