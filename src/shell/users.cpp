/*
 * Keeps the users in one SQL table and carries out what an administrator does to them. UsersStore
 * turns calls into SQL and asks nothing; UsersAdmin checks actor, name and passwords, asks for
 * confirmation, then calls the store. upgradeUsersTable has to run before the other store calls,
 * since it creates the table and columns they name. Passwords pass through passwordDigits both
 * when stored and when checked, so the two agree. Creating and deleting a user also write a
 * journal row in the main database when one is given.
 */
#include "shell/users.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/settings_password.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "shell/shell_texts.h"

using namespace shelltext;

QString passwordDigits(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const char16_t u = c.unicode();
    // The offset from the block's zero carries over to the Latin zero: U+06F5 is 5 past U+06F0 and
    // becomes '5'. Other characters stay, so the length never changes.
    if (u >= 0x06F0 && u <= 0x06F9) c = QChar(u'0' + (u - 0x06F0));
    else if (u >= 0x0660 && u <= 0x0669) c = QChar(u'0' + (u - 0x0660));
  }
  return out;
}

namespace {

// A stored password record: empty for no password, else a hash record.
QString passwordRecord(const QString& password) {
  // Converting before hashing is what lets a password set with Persian digits match one typed with
  // Latin digits. Latin digits pass unchanged, so callers may hand over text already converted.
  const QString p = passwordDigits(password);
  return p.isEmpty() ? QString() : hashSecret(p);
}

}  // namespace

// ---------------------------------------------------------------- UsersStore

UsersStore::UsersStore(Database& usersDb) : db_(usersDb) {
  // What a change or delete leaves of a row is overwritten, not left in free pages.
  if (db_.isSQLite()) db_.execRaw(QStringLiteral("PRAGMA secure_delete = ON"));
}

void UsersStore::upgradeUsersTable() {
  if (!db_.tableExists(QStringLiteral("TUNames"))) {
    QString ddl = QStringLiteral(
        "CREATE TABLE TUNames (uid INTEGER PRIMARY KEY AUTOINCREMENT, Esm TEXT NOT NULL UNIQUE, "
        "passw TEXT NOT NULL DEFAULT '', photo TEXT NOT NULL DEFAULT '1', encrypted INTEGER NOT NULL DEFAULT 0");
    for (const RightColumn& c : rightColumns())
      ddl += QStringLiteral(", ") + c.column + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    ddl += QLatin1Char(')');
    db_.execRaw(ddl);
  } else {
    // Old rows get 0 here, which marks their passwords as plain for the hashing step below. The
    // column therefore has to exist before that step selects on it.
    if (!db_.columnExists(QStringLiteral("TUNames"), QStringLiteral("encrypted")))
      db_.execRaw(QStringLiteral("ALTER TABLE TUNames ADD encrypted INTEGER NOT NULL DEFAULT 0"));
    // A right added to rightColumns() gets its column at the next upgrade, and existing rows start
    // with it off.
    for (const RightColumn& c : rightColumns())
      if (!db_.columnExists(QStringLiteral("TUNames"), c.column))
        db_.execRaw(QStringLiteral("ALTER TABLE TUNames ADD ") + c.column + QStringLiteral(" INTEGER NOT NULL DEFAULT 0"));
  }
  db_.clearStatementCache();

  // Rows of an older version keep a plain password: hash it, then forget it.
  QList<QPair<qint64, QString>> plain;
  {
    // The rows are collected first and the query ends with this block, so the updates do not
    // change a table that is still being read.
    QSqlQuery q = db_.query(QStringLiteral("SELECT uid, passw FROM TUNames WHERE encrypted = 0"));
    while (q.next()) plain.append({q.value(0).toLongLong(), q.value(1).toString()});
  }
  for (const auto& [uid, passw] : plain)
    db_.execOne(QStringLiteral("UPDATE TUNames SET passw = ?, encrypted = 1 WHERE uid = ?"),
                {passwordRecord(passw), uid});
  if (!plain.isEmpty() && db_.isSQLite()) {
    // The plain passwords still stand in the file's free pages and journal:
    // the file is written anew at once and the journal emptied.
    db_.clearStatementCache();
    // VACUUM comes before the checkpoint: in WAL mode the rewritten pages go to the journal first,
    // and the checkpoint then moves them into the file and cuts the journal to zero length. SQLite
    // refuses VACUUM while a statement is still running.
    db_.execRaw(QStringLiteral("VACUUM"));
    db_.execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  }

  // Only a missing row is filled in, so a later upgrade leaves the administrator's password and
  // rights alone. The rights need their own call because insertUser leaves those columns at their
  // default of 0.
  if (!find(administrator())) {
    insertUser(administrator(), QString(), QStringLiteral("1"));
    setRights(administrator(), fullRights());
  }
}

namespace {
UserRow readRow(const QSqlQuery& q) {
  UserRow row;
  const QSqlRecord rec = q.record();
  row.uid = q.value(rec.indexOf(QStringLiteral("uid"))).toLongLong();
  row.name = q.value(rec.indexOf(QStringLiteral("Esm"))).toString();
  row.photo = q.value(rec.indexOf(QStringLiteral("photo"))).toString();
  // Only whether a password exists leaves the store in a UserRow; the hash record itself is not
  // copied.
  row.hasPassword = !q.value(rec.indexOf(QStringLiteral("passw"))).toString().isEmpty();
  for (const RightColumn& c : rightColumns()) {
    const int i = rec.indexOf(c.column);
    // A right whose column the result lacks has index -1 and reads as not granted.
    row.rights.insert(c.column, i >= 0 && q.value(i).toInt() != 0);
  }
  return row;
}
}  // namespace

QList<UserRow> UsersStore::users() {
  QList<UserRow> out;
  QSqlQuery q = db_.query(QStringLiteral("SELECT * FROM TUNames ORDER BY uid"));
  while (q.next()) out.append(readRow(q));
  return out;
}

QStringList UsersStore::names() {
  QStringList out;
  // Same order as users(), so the two lists line up position by position.
  QSqlQuery q = db_.query(QStringLiteral("SELECT Esm FROM TUNames ORDER BY uid"));
  while (q.next()) out << q.value(0).toString();
  return out;
}

std::optional<UserRow> UsersStore::find(const QString& name) {
  // Esm is UNIQUE in the table created above, so there the first row is the only one.
  QSqlQuery q = db_.query(QStringLiteral("SELECT * FROM TUNames WHERE Esm = ?"), {name});
  if (!q.next()) return std::nullopt;
  return readRow(q);
}

std::optional<std::pair<QString, Rights>> UsersStore::storedRights(const QString& name) {
  const auto row = find(name);
  if (!row) return std::nullopt;
  return std::pair{row->name, row->rights};
}

bool UsersStore::checkPassword(const QString& name, const QString& typed) {
  const QVariant record = db_.scalar(QStringLiteral("SELECT passw FROM TUNames WHERE Esm = ?"), {name});
  if (!record.isValid()) return false;
  const QString stored = record.toString();
  const QString p = passwordDigits(typed);
  // An empty record matches only an empty entry; without this branch a user without a password
  // would be checked against a hash that does not exist.
  if (stored.isEmpty()) return p.isEmpty();
  return verifySecret(p, stored);
}

void UsersStore::insertUser(const QString& name, const QString& password, const QString& photo) {
  // The flag is written as 1 because passw already holds a record or is empty. With 0 the next
  // upgrade would take the record for a plain password and hash it again. The rights columns are
  // not named, so a new user starts with none.
  db_.exec(QStringLiteral("INSERT INTO TUNames (Esm, passw, photo, encrypted) VALUES (?, ?, ?, 1)"),
           {name, passwordRecord(password), photo});
}

void UsersStore::setPassword(const QString& name, const QString& password) {
  db_.execOne(QStringLiteral("UPDATE TUNames SET passw = ?, encrypted = 1 WHERE Esm = ?"),
              {passwordRecord(password), name});
}

// Writes the whole set of rights in one UPDATE. A right absent from the map is stored as 0, so
// passing only the changed ones would revoke the others.
void UsersStore::setRights(const QString& name, const Rights& rights) {
  QString sql = QStringLiteral("UPDATE TUNames SET ");
  QVariantList values;
  bool first = true;
  for (const RightColumn& c : rightColumns()) {
    if (!first) sql += QStringLiteral(", ");
    first = false;
    sql += c.column + QStringLiteral(" = ?");
    values << (rights.value(c.column, false) ? 1 : 0);
  }
  sql += QStringLiteral(" WHERE Esm = ?");
  // The name is bound last because its placeholder follows those of the rights; the values must
  // stay in the order of the placeholders.
  values << name;
  db_.execOne(sql, values);
}

void UsersStore::removeUser(const QString& name) {
  db_.execOne(QStringLiteral("DELETE FROM TUNames WHERE Esm = ?"), {name});
}

// ---------------------------------------------------------------- UsersAdmin

UsersAdmin::UsersAdmin(UsersStore& store, Database* mainDb, QString actor, QString picturesFolder)
    : store_(store), main_(mainDb), actor_(std::move(actor)), pictures_(std::move(picturesFolder)) {}

bool UsersAdmin::isAdmin() const { return Session::isAdministratorName(actor_); }

QString UsersAdmin::picturePath(const QString& photo) const {
  return QDir(pictures_).filePath(QStringLiteral("su") + photo + QStringLiteral(".bmp"));
}

QImage UsersAdmin::readPicture(const QString& path) {
  // As large as the preferences' logo may be.
  return readJudgedPicture(path, kLogoFileBytes);
}

namespace {
// A refusal of the users tab.
void refuse(const QString& text) { warn(usersTabCaption(), text); }
}  // namespace

// Expects passwords already through passwordDigits, so "۱۲" and "12" count as equal. Two empty
// entries need a confirmation, while one empty and one filled fall through to the mismatch
// refusal.
bool UsersAdmin::checkNameAndPasswords(const QString& name, const QString& p1, const QString& p2) {
  if (name.trimmed().isEmpty()) {
    refuse(noUserName());
    return false;
  }
  if (p1.isEmpty() && p2.isEmpty()) {
    if (!confirm(usersTabCaption(), noPasswordAsk())) return false;
  }
  if (p1 != p2) {
    refuse(passwordsDiffer());
    return false;
  }
  return true;
}

// Dereferences the main database, so callers test main_ first. The row takes its moment from the
// caller's transaction and is kept only if that transaction commits.
void UsersAdmin::journal(const BooksTransaction& tx, const QString& operation, const QString& text) {
  insertNoteRow(*main_, tx.noteMoment(PostingContext{*main_, actor_, QString()}), words::bookGroup(), operation, text, actor_);
}

bool UsersAdmin::createUser(const QString& nameIn, const QString& password1, const QString& password2,
                            const QImage& picture) {
  const QString name = nameIn.trimmed();
  const QString p1 = passwordDigits(password1), p2 = passwordDigits(password2);
  if (!isAdmin()) {
    refuse(createOnlyAdmin());
    return false;
  }
  // The trimmed name is compared exactly, letter case included.
  if (store_.names().contains(name)) {
    refuse(userExistsPrefix() + name + QStringLiteral("»") + QLatin1Char('\r') + userExistsMiddle() + QLatin1Char('\r') +
         userExistsSuffix());
    return false;
  }
  if (!checkNameAndPasswords(name, p1, p2)) return false;
  try {
    // Takes the first number from 3 up without a picture file: with su3.bmp and su4.bmp present, n
    // becomes 5. The number is stored as the user's photo even when no picture was given.
    int n = 3;
    while (QFile::exists(picturePath(QString::number(n)))) ++n;
    if (!picture.isNull()) {
      QDir().mkpath(pictures_);
      // Through the judge: a picture's name that leads to the books is
      // refused, never written over them.
      JudgedSaveFile file(picturePath(QString::number(n)));
      // The picture is written before any row, so an error here goes to the catch below with no
      // user stored.
      if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "BMP") || !file.commit())
        throw AppError(fileErrorText(file.fileName(), file.errorString()));
    }
    if (main_) {
      // As a delete: the users row is stored only once its journal line is
      // written, so a failure shown leaves no user behind.
      BooksTransaction t(*main_);
      journal(t, words::opAdd(), createUserJournal() + name);
      store_.insertUser(name, p1, QString::number(n));
      t.commit();
    } else {
      store_.insertUser(name, p1, QString::number(n));
    }
  } catch (const std::exception& e) {
    failWith(usersTabCaption(), userOpError(), e);
    return false;
  }
  inform(usersTabCaption(), userCreated());
  return true;
}

bool UsersAdmin::changePassword(const QString& nameIn, const QString& password1, const QString& password2) {
  const QString name = nameIn.trimmed();
  const QString p1 = passwordDigits(password1), p2 = passwordDigits(password2);
  if (!isAdmin()) {
    refuse(changeOnlyAdmin());
    return false;
  }
  if (!checkNameAndPasswords(name, p1, p2)) return false;
  const auto row = store_.find(name);
  if (!row) {
    refuse(userExistsPrefix() + name + QStringLiteral("»") + QLatin1Char('\r') + userMissingMiddle() + QLatin1Char('\r') +
         userMissingSuffix());
    return false;
  }
  // Even the administrator must enter the user's old password when there is one; a user without a
  // password skips the question.
  if (row->hasPassword) {
    InputBoxRequest r;
    r.caption = changeUserCaption();
    r.prompt = oldPasswordPrompt();
    r.format = spasswprdtext;
    const QString old = inputBox(r);
    if (!store_.checkPassword(name, old)) {
      fail(changeUserCaption(), backupWrongPassword());
      return false;
    }
  }
  // An empty p1, confirmed above, stores an empty record and so removes the password.
  store_.setPassword(name, p1);
  inform(changeUserCaption(), changesDone());
  return true;
}

bool UsersAdmin::deleteUser(const QString& name) {
  // Tested on the name to be deleted, before the actor, so the administrator's row is refused
  // whoever asks.
  if (Session::isAdministratorName(name)) {
    refuse(adminNotDeletable());
    return false;
  }
  if (!isAdmin()) {
    refuse(deleteOnlyAdmin());
    return false;
  }
  if (name.isEmpty()) {
    refuse(chooseUser());
    return false;
  }
  if (!confirm(deleteCaption(), askDeleteUser() + name + QStringLiteral("»")))
    return false;
  // Read before the removal, because the photo number is still needed afterwards to decide about
  // the picture file.
  const auto row = store_.find(name);
  if (!row) {
    fail(usersTabCaption(), userNotFoundOnDelete());
    return false;
  }
  const QString picture = picturePath(row->photo);
  if (main_) {
    // The row and its journal line go together: the journal lives in the main
    // database, so the users row goes only once the journal row is written.
    BooksTransaction t(*main_);
    journal(t, words::opDelete(), deleteUserJournal() + name);
    store_.removeUser(name);
    t.commit();
  } else {
    store_.removeUser(name);
  }
  inform(usersTabCaption(), userDeleted());
  // The default picture and pictures other users still name stay.
  bool shared = row->photo == QLatin1String("1");
  // The deleted row is already gone from the list, so a match can only be another user. If two
  // users name photo "5", deleting one keeps su5.bmp, and deleting the second removes it.
  for (const UserRow& u : store_.users()) shared = shared || u.photo == row->photo;
  if (!shared) QFile::remove(picture);
  return true;
}

namespace {
// The checks setRestrictions and giveFullRights share, run before either asks for confirmation.
// The administrator's own rights cannot be changed through them.
bool rightsChecks(const QString& actor, const QString& name) {
  if (!Session::isAdministratorName(actor)) {
    refuse(rightsOnlyAdmin());
    return false;
  }
  if (Session::isAdministratorName(name)) {
    refuse(notForAdmin());
    return false;
  }
  if (name.isEmpty()) {
    refuse(chooseUser());
    return false;
  }
  return true;
}
}  // namespace

bool UsersAdmin::setRestrictions(const QString& name, const Rights& rights) {
  if (!rightsChecks(actor_, name)) return false;
  if (!confirm(usersTabCaption(), askSetRights() + name + QStringLiteral("»")))
    return false;
  if (!store_.find(name)) {
    fail(usersTabCaption(), userNameWrong());
    return false;
  }
  // The map replaces the stored set as a whole, so it has to carry the rights that stay as well.
  store_.setRights(name, rights);
  inform(usersTabCaption(), rightsSet());
  return true;
}

bool UsersAdmin::giveFullRights(const QString& name) {
  if (!rightsChecks(actor_, name)) return false;
  if (!confirm(usersTabCaption(), askFullRights() + name + QStringLiteral("»")))
    return false;
  if (!store_.find(name)) {
    fail(usersTabCaption(), userNameWrong());
    return false;
  }
  store_.setRights(name, fullRights());
  inform(usersTabCaption(), fullRightsSet());
  return true;
}

// No value means the user was not found and the error was already shown, which differs from a user
// whose rights are all off.
std::optional<Rights> UsersAdmin::rightsOf(const QString& name) {
  const auto row = store_.find(name);
  if (!row) {
    fail(usersTabCaption(), userNameWrong());
    return std::nullopt;
  }
  return row->rights;
}
