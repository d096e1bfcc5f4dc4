// Users, passwords, login and rights against a real users file and a real
// main database (the journal rows).

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "books/main_database.h"
#include "books/session.h"
#include "foundation/db/database.h"
#include "foundation/text/dates.h"
#include "shell/connections.h"
#include "shell/login.h"
#include "shell/shell_texts.h"
#include "shell/users.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

using namespace shelltext;

namespace {

// A users file in a temporary directory of its own. The order of the members matters: `dir` must
// stand before `db`, which opens a file in it, and `db` before `store`, which works on it. They go
// in reverse, so the connection is closed before the directory is deleted.
class UsersFile {
 public:
  UsersFile() : db(openLocalDatabase(dir.filePath(QStringLiteral("pref_u.db")))), store(*db) {
    // Gives the empty new file its table and the administrator's row, so tests may insert users at
    // once and find the administrator without having added one.
    store.upgradeUsersTable();
  }
  QString path() const { return dir.filePath(QStringLiteral("pref_u.db")); }
  QTemporaryDir dir;
  std::unique_ptr<Database> db;
  UsersStore store;
};

// A user with a password and only the rights given.
void addUser(UsersStore& store, const QString& name, const QString& password, const Rights& rights) {
  // The row goes in first, since the rights are then stored under its name.
  store.insertUser(name, password, QStringLiteral("3"));
  store.setRights(name, rights);
}

}  // namespace

TEST(Users, PasswordsAreSaltedHashesNeverTheTextItself) {
  UsersFile f;
  // Both users get the same password, so only a salt can make the stored values differ. The text
  // mixes Persian and Latin digits to show that the two count as the same.
  addUser(f.store, QStringLiteral("ali"), QStringLiteral("Secret۱۲3"), noRights());
  addUser(f.store, QStringLiteral("reza"), QStringLiteral("Secret۱۲3"), noRights());
  // Closes the connection, so that the file is read as a finished one. `f.store` was built on this
  // object and is not used again; the checks below open a connection and a store of their own.
  f.db.reset();
  QFile file(f.path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The letters alone catch the password whichever digits follow them, the Persian ones typed or
  // the Latin ones they become.
  EXPECT_FALSE(bytes.contains("Secret"));
  EXPECT_FALSE(bytes.contains("Secret123"));
  // Only this user may read the file.
  EXPECT_EQ(QFile::permissions(f.path()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

  // Opened again without an upgrade: the password must be checkable from what the file holds, with
  // nothing kept in memory by the first store.
  auto db = Database::open(ConnectionInfo::sqliteFile(f.path()));
  UsersStore store(*db);
  const QString a = db->scalar(QStringLiteral("SELECT passw FROM TUNames WHERE Esm = 'ali'")).toString();
  const QString r = db->scalar(QStringLiteral("SELECT passw FROM TUNames WHERE Esm = 'reza'")).toString();
  EXPECT_NE(a, r);  // salted
  EXPECT_TRUE(store.checkPassword(QStringLiteral("ali"), QStringLiteral("Secret123")));  // digits made Latin
  EXPECT_TRUE(store.checkPassword(QStringLiteral("ali"), QStringLiteral("Secret۱۲۳")));
  EXPECT_FALSE(store.checkPassword(QStringLiteral("ali"), QStringLiteral("secret123")));  // case kept
  // An unknown name must fail even with an empty password, and not pass for a user who has none,
  // as the administrator of a new file does.
  EXPECT_FALSE(store.checkPassword(QStringLiteral("nobody"), QString()));
  // The administrator of a new file has no password and every right but b2.
  const auto admin = store.find(administrator());
  ASSERT_TRUE(admin);
  EXPECT_FALSE(admin->hasPassword);
  EXPECT_TRUE(admin->rights.value(QStringLiteral("bactdelall")));
  EXPECT_FALSE(admin->rights.value(QStringLiteral("b2")));
}

TEST(Users, UpgradeHashesPlainPasswordsOfAnOlderFileOnce) {
  QTemporaryDir dir;
  // Opened by hand and not through UsersFile, whose constructor would have made the current table
  // already.
  auto db = openLocalDatabase(dir.filePath(QStringLiteral("old.db")));
  // An older file: no `encrypted`, a few rights, a plain password.
  db->execRaw(QStringLiteral("CREATE TABLE TUNames (uid INTEGER PRIMARY KEY AUTOINCREMENT, Esm TEXT, passw TEXT, "
                             "photo TEXT, bactdelall INTEGER)"));
  db->exec(planted, QStringLiteral("INSERT INTO TUNames (Esm, passw, photo, bactdelall) VALUES (?, ?, '2', 1)"),
           {QStringLiteral("ali"), QStringLiteral("abc")});
  UsersStore store(*db);
  store.upgradeUsersTable();
  // Kept to compare after the second upgrade: a salted hash made anew would come out different.
  const QString first = db->scalar(QStringLiteral("SELECT passw FROM TUNames WHERE Esm = 'ali'")).toString();
  EXPECT_NE(first, QStringLiteral("abc"));
  EXPECT_TRUE(store.checkPassword(QStringLiteral("ali"), QStringLiteral("abc")));
  // The right the older table already had keeps its value, though the upgrade adds the columns
  // that were lacking.
  EXPECT_TRUE(store.find(QStringLiteral("ali"))->rights.value(QStringLiteral("bactdelall")));
  // The older file held only ali, so this row was added by the upgrade.
  EXPECT_TRUE(store.find(administrator()));
  // A second run must pass over what is already hashed. Hashing the hash would change the column,
  // and "abc" would no longer open the account.
  store.upgradeUsersTable();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT passw FROM TUNames WHERE Esm = 'ali'")).toString(), first);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM TUNames WHERE encrypted <> 1")).toInt(), 0);
}

// The plain passwords of an older file are gone from the file and its journal
// as soon as they are hashed, while the program still runs.
TEST(Users, PlainPasswordsLeaveTheFileAtOnce) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.db"));
  auto db = openLocalDatabase(path);
  db->execRaw(QStringLiteral("CREATE TABLE TUNames (uid INTEGER PRIMARY KEY AUTOINCREMENT, Esm TEXT, passw TEXT, "
                             "photo TEXT)"));
  const QByteArray secret = "Plain-Secret-4711";
  // Each password ends in its row's number, so user3 has "Plain-Secret-47113", the one checked at
  // the end, while the search for the common beginning finds any of them.
  for (int i = 0; i < 40; ++i)  // several pages of them
    db->exec(planted, QStringLiteral("INSERT INTO TUNames (Esm, passw, photo) VALUES (?, ?, '2')"),
             {QStringLiteral("user%1").arg(i), QString::fromLatin1(secret) + QString::number(i)});
  // Moves the rows from the WAL into the main file and empties the WAL, so the test starts like an
  // older file, with the plain text in the pages of the database itself.
  db->execRaw(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  // Searches the raw bytes, since a query would not show text left over in freed space or in old
  // WAL frames. A file that is not there, or cannot be opened, counts as not holding the text.
  auto fileHolds = [&](const QByteArray& text) {
    for (const char* suffix : {"", "-wal"}) {
      QFile f(path + QLatin1String(suffix));
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text)) return true;
    }
    return false;
  };
  // Without this the check after the upgrade would prove nothing: a wrong path or an empty file
  // would pass it too.
  ASSERT_TRUE(fileHolds(secret));
  UsersStore store(*db);
  store.upgradeUsersTable();
  EXPECT_FALSE(fileHolds(secret));
  EXPECT_TRUE(store.checkPassword(QStringLiteral("user3"), QString::fromLatin1(secret) + QStringLiteral("3")));
}

TEST(Login, FourthWrongPasswordEndsAndAMissingRowNeverLogsIn) {
  UsersFile f;
  addUser(f.store, QStringLiteral("ali"), QStringLiteral("pw"), noRights());
  ScriptedMessages messages;
  LoginCheck check(f.store);
  using O = LoginCheck::Outcome;
  // The login's boxes have a single Retry button.
  messages.expect(selectUser(), MR_RETRY);
  // Four answers: three for the tries that may be repeated and one for the fourth, which ends the
  // login.
  for (int i = 0; i < 4; ++i) messages.expect(wrongPassword(), MR_RETRY);
  // The password is right, but the third argument is false, so the login stops before looking at
  // it. This does not count as a wrong try: three more still give WrongPassword below.
  EXPECT_EQ(check.tryClose(QStringLiteral("ali"), true, false, QStringLiteral("pw")), O::ChooseUser);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(check.tryClose(QStringLiteral("ali"), true, true, QStringLiteral("x")), O::WrongPassword);
  EXPECT_TRUE(messages.wasShown(wrongPassword()));
  EXPECT_EQ(check.tryClose(QStringLiteral("ali"), true, true, QStringLiteral("x")), O::TooManyWrong);

  // The wrong tries are counted in the LoginCheck object, so a new one on the same store starts
  // from none.
  LoginCheck again(f.store);
  EXPECT_EQ(again.tryClose(QStringLiteral("ali"), true, true, QStringLiteral("pw")), O::LoggedIn);
  EXPECT_EQ(Session::instance().currentUser(), QStringLiteral("ali"));

  // The session still has ali logged in from the check above. The failed login must also end that,
  // which the last line of the test looks at.
  f.store.removeUser(QStringLiteral("ali"));
  LoginCheck gone(f.store);
  EXPECT_EQ(gone.tryClose(QStringLiteral("ali"), true, true, QStringLiteral("pw")), O::UserMissing);
  EXPECT_TRUE(messages.wasShown(userNameWrong()));
  EXPECT_FALSE(Session::instance().loggedIn());
}

TEST(Login, AChangeOfUserResetsEveryRightFirst) {
  UsersFile f;
  Rights some = noRights();
  some[QStringLiteral("bactbank")] = true;
  // Full rights for the first user, so that a right wrongly carried over to reza would show.
  addUser(f.store, QStringLiteral("ali"), QString(), fullRights());
  addUser(f.store, QStringLiteral("reza"), QString(), some);
  Session& s = Session::instance();
  ASSERT_TRUE(s.applyUserRights(f.store, QStringLiteral("ali")));
  EXPECT_TRUE(s.mayChangeDelete());
  ASSERT_TRUE(s.applyUserRights(f.store, QStringLiteral("reza")));
  EXPECT_TRUE(s.hasRight(QStringLiteral("bactbank")));
  EXPECT_FALSE(s.mayChangeDelete());
  // The right that governs an action has the action's name with a "b" in front: "actbank" follows
  // "bactbank", which reza has, and "actdelall" follows "bactdelall", which he lacks.
  EXPECT_FALSE(s.actionAllowed(QStringLiteral("actdelall")));
  EXPECT_TRUE(s.actionAllowed(QStringLiteral("actbank")));
  EXPECT_TRUE(s.actionAllowed(QStringLiteral("actchguser")));  // no right governs it
  // The services refuse by themselves.
  try {
    s.requireChangeDelete();
    // Reached only when nothing was thrown. It records the failure without throwing, so the
    // handler below is not entered.
    ADD_FAILURE() << "no refusal";
  } catch (const AppError& e) {
    EXPECT_EQ(e.text(), changeDeleteRefused());
  }
}

TEST(Session, OnlyTheAdministratorFixesTheWorkingDate) {
  ScriptedMessages messages;
  Session& s = Session::instance();
  // Full rights on purpose: the working date depends on who the user is, not on the rights held.
  s.logIn(QStringLiteral("ali"), fullRights());
  EXPECT_FALSE(s.setWorkingDate(QStringLiteral("1403/12/29")));
  EXPECT_TRUE(messages.wasShown(onlyAdminDate()));
  EXPECT_TRUE(s.workingDate().isEmpty());
  EXPECT_FALSE(s.requireAdministrator());
  s.logIn(administrator(), noRights());
  EXPECT_TRUE(s.mayChangeDelete());  // the administrator holds every right
  EXPECT_TRUE(s.setWorkingDate(QStringLiteral("1403/12/29")));
  // The fixed date takes the place of today's date for code that asks todayShamsi().
  EXPECT_EQ(todayShamsi(), QStringLiteral("1403/12/29"));
  // The working date outlasts a change of user, and an ordinary user can no more clear it than set
  // it.
  s.logIn(QStringLiteral("ali"), fullRights());
  EXPECT_FALSE(s.clearWorkingDate());
  EXPECT_EQ(s.workingDate(), QStringLiteral("1403/12/29"));
  s.logIn(administrator(), noRights());
  // Also needed for the tests that follow: the session is one object for the whole process, and a
  // date left in it would still be today's date for them.
  EXPECT_TRUE(s.clearWorkingDate());
  EXPECT_TRUE(s.workingDate().isEmpty());
}

// ---------------------------------------------------------------- the users tab's operations

class UsersAdminTest : public EngineTest {
 protected:
  // Compares the whole text, so a count of 1 means that this very line was written once.
  int journalRows(const QString& text) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh = ?"), {text}).toInt();
  }
  // The users stay in this SQLite file whichever engine db() runs on; only the journal rows go to
  // the main database.
  UsersFile users;
};

TEST_P(UsersAdminTest, NonAdministratorChangesNothing) {
  ScriptedMessages messages;
  addUser(users.store, QStringLiteral("reza"), QString(), noRights());
  // The third argument is the user who acts, here reza, who is not the administrator.
  UsersAdmin admin(users.store, &db(), QStringLiteral("reza"), users.dir.path());
  EXPECT_FALSE(admin.createUser(QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("a")));
  EXPECT_TRUE(messages.wasShown(createOnlyAdmin()));
  // Even one's own password is refused, and before the old one is asked: no input is scripted
  // here.
  EXPECT_FALSE(admin.changePassword(QStringLiteral("reza"), QStringLiteral("a"), QStringLiteral("a")));
  EXPECT_TRUE(messages.wasShown(changeOnlyAdmin()));
  EXPECT_FALSE(admin.deleteUser(QStringLiteral("reza")));
  EXPECT_TRUE(messages.wasShown(deleteOnlyAdmin()));
  EXPECT_FALSE(admin.setRestrictions(QStringLiteral("reza"), fullRights()));
  EXPECT_FALSE(admin.giveFullRights(QStringLiteral("reza")));
  EXPECT_TRUE(messages.wasShown(rightsOnlyAdmin()));
  // The refusals must also have left the store alone: "new" was not added and reza is still there.
  EXPECT_EQ(users.store.names(), (QStringList{administrator(), QStringLiteral("reza")}));
  EXPECT_FALSE(users.store.find(QStringLiteral("reza"))->rights.value(QStringLiteral("bactbank")));
}

TEST_P(UsersAdminTest, AdministratorCreatesRestrictsAndDeletesWithJournalRows) {
  ScriptedMessages messages;
  UsersAdmin admin(users.store, &db(), administrator(), users.dir.path());
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(admin.createUser(QStringLiteral("sara"), QStringLiteral("p1"), QStringLiteral("p1"), picture));
  EXPECT_EQ(journalRows(createUserJournal() + QStringLiteral("sara")), 1);
  const auto row = users.store.find(QStringLiteral("sara"));
  ASSERT_TRUE(row);
  // The row keeps only this value; picturePath() turns it into the file's path.
  EXPECT_EQ(row->photo, QStringLiteral("3"));
  EXPECT_TRUE(QFile::exists(admin.picturePath(QStringLiteral("3"))));
  // The two empty passwords agree with each other, so it is the name already taken that refuses
  // this.
  EXPECT_FALSE(admin.createUser(QStringLiteral("sara"), QString(), QString()));  // exists

  // Full rights grant everything but the price lock.
  messages.expect(askFullRights(), MR_YES);
  ASSERT_TRUE(admin.giveFullRights(QStringLiteral("sara")));
  EXPECT_TRUE(users.store.find(QStringLiteral("sara"))->rights.value(QStringLiteral("bactdelall")));
  EXPECT_FALSE(users.store.find(QStringLiteral("sara"))->rights.value(QStringLiteral("b2")));
  // The administrator's own rights are not for restricting.
  EXPECT_FALSE(admin.setRestrictions(administrator(), noRights()));
  EXPECT_FALSE(admin.deleteUser(administrator()));

  // Changing a password asks the old one first.
  messages.expectInput(oldPasswordPrompt(), QStringLiteral("wrong"));
  // The new password is repeated correctly, so only the wrong old one can refuse it. That "p1" is
  // accepted next shows the password was left unchanged.
  EXPECT_FALSE(admin.changePassword(QStringLiteral("sara"), QStringLiteral("n"), QStringLiteral("n")));
  messages.expectInput(oldPasswordPrompt(), QStringLiteral("p1"));
  EXPECT_TRUE(admin.changePassword(QStringLiteral("sara"), QStringLiteral("n"), QStringLiteral("n")));
  EXPECT_TRUE(users.store.checkPassword(QStringLiteral("sara"), QStringLiteral("n")));

  messages.expect(askDeleteUser(), MR_YES);
  ASSERT_TRUE(admin.deleteUser(QStringLiteral("sara")));
  EXPECT_FALSE(users.store.find(QStringLiteral("sara")));
  EXPECT_EQ(journalRows(deleteUserJournal() + QStringLiteral("sara")), 1);
  // The picture goes with the user; its path can still be formed from the value seen earlier,
  // though the row is gone.
  EXPECT_FALSE(QFile::exists(admin.picturePath(QStringLiteral("3"))));
}

// The journal line and the users row go together: a journal that cannot be
// written leaves no user behind the failure shown.
TEST_P(UsersAdminTest, AUserWhoseJournalLineFailsIsNotCreated) {
  ScriptedMessages messages;
  UsersAdmin admin(users.store, &db(), administrator(), users.dir.path());
  // PostgreSQL refuses to drop a table that others depend on unless told CASCADE, a word SQLite
  // does not accept here.
  db().execRaw(db().isPostgres() ? QStringLiteral("DROP TABLE sandoogh CASCADE") : QStringLiteral("DROP TABLE sandoogh"));
  // The user's row and the journal line belong to two connections, so a failure of the journal has
  // to take the row back as well.
  EXPECT_FALSE(admin.createUser(QStringLiteral("sara"), QStringLiteral("p1"), QStringLiteral("p1")));
  EXPECT_TRUE(messages.wasShown(userOpError()));
  EXPECT_FALSE(users.store.find(QStringLiteral("sara")));
}

INSTANTIATE_ENGINES(UsersAdminTest);
