// The bank accounts on both engines: a new account with its opening balance,
// the rename of one account among others of similar names, the delete with
// its refusals, the opening balance change, charges and income, and fund
// transfers with their reversal.

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <functional>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "banking/banking_fixture.h"
#include "books/opening_balances.h"
#include "foundation/db/db_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// The cases are TEST_P bodies, so each runs once per engine parameter the fixture is instantiated
// with. They share helpers rather than state of their own: a case seeds accounts, scripts the
// answers to prompts, runs a command and then reads the tables directly.
class BankAccountsTest : public BankingTest {
 protected:
  // Uses archivedCode itself, the next code and its negative as explicit keys, so two accounts
  // seeded in one database need values at least 2 apart.
  void seedAccountRows(const QString& name, qint64 archivedCode);
};


TEST_P(BankAccountsTest, NewAccountPostsItsRowJournalAndOpeningBalanceInOneGo) {
  // The administrator and a clerk who holds only the bank right make an
  // account each, with the same opening rows: a new account needs no right.
  // An earlier account has already made the capital account they post against.
  ASSERT_TRUE(createBankAccount(ctx(), {QStringLiteral("صادرات"), QStringLiteral("1"), 1}, BankSource::Dialog));
  // The administrator's pass must come first: the second pass logs the clerk in and nothing logs
  // back, so the account made after the loop is the clerk's too.
  for (const bool administrator : {true, false}) {
    SCOPED_TRACE(administrator ? "administrator" : "clerk");
    const QString name = administrator ? QStringLiteral("ملی جاری میدان مصدق") : QStringLiteral("ملت جاری بازار");
    if (!administrator) {
      Rights r = noRights();
      r[QStringLiteral("bactbank")] = true;
      Session::instance().logIn(QStringLiteral("clerk"), r);
    }
    // The baselines are taken after the login and inside the loop. The per-user count has to be
    // for the user who is about to make the account, and the first pass leaves rows that the
    // second must not count as its own.
    const QString byUser = QStringLiteral("SELECT count(*) FROM sandoogh WHERE code_karbar=?");
    const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
    const int usersRows = count(byUser, {Session::instance().currentUser()});
    const int capitalRows = count(QStringLiteral("SELECT count(*) FROM ashkhas2"));
    const double capital = mondeh(words::personCapital(), QStringLiteral("mashkhas2"));
    ScriptedMessages m;
    m.expectInput(banktext::bankNamePrompt(), name);
    m.expectInput(banktext::newAccountPrompt(), QStringLiteral("0101-22"));
    // Typed with a thousands separator; the stored balance below must be the number 1500.5, not 1
    // or 500.5.
    m.expectInput(banktext::openingBalancePrompt(), QStringLiteral("1,500.5"));
    ASSERT_TRUE(newBankCommand(ctx())) << m.last().toStdString();
    EXPECT_DOUBLE_EQ(balance(name), 1500.5);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT initBalance FROM bank WHERE Esmbank=?"), {name}), 1500.5);
    EXPECT_EQ(text(QStringLiteral("SELECT shhesab FROM bank WHERE Esmbank=?"), {name}), "0101-22");
    // The definition row is found by its description, the add operation and the bank book
    // together, and it carries the account name in B_darsad_other, the column by which renames and
    // deletes later find it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh=? AND amal=? AND nov=? AND B_darsad_other=?"),
                    {QStringLiteral("تعریف بانك ") + name, words::opAdd(), words::bookBank(), name}),
              1);
    // The definition and the four opening rows, each by whoever made the account.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal + 5);
    // All five new rows must belong to the user logged in, so a row posted under a fixed or
    // earlier user would leave this count short.
    EXPECT_EQ(count(byUser, {Session::instance().currentUser()}), usersRows + 5);
    // Exactly one ledger row, because the capital account already exists. Were it created in this
    // pass, the count could include more than the posting under test, which is why an account with
    // opening balance 1 is made before the loop.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas2")), capitalRows + 1);
    // The bank gains 1500.5 and capital falls by the same amount, which is what keeps the books
    // balanced in the next check.
    EXPECT_DOUBLE_EQ(mondeh(words::personCapital(), QStringLiteral("mashkhas2")), capital - 1500.5);
    books::expectBooksBalanced(db());
  }

  // An opening balance of 0 posts no opening-balance rows.
  const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  // Goes through createBankAccount directly, with no prompts scripted; only the definition row is
  // added to the journal.
  ASSERT_TRUE(createBankAccount(ctx(), {QStringLiteral("سپه"), QStringLiteral("9"), 0}, BankSource::Dialog));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal + 1);
}

TEST_P(BankAccountsTest, NewAccountRefusalsWriteNothing) {
  bank(QStringLiteral("ملت"));
  // Read after the account is seeded, so anything the seeding writes is left out of the comparison
  // at the end.
  const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  ScriptedMessages m;
  // An existing name, exactly; the window says nothing was written, the dialog does not.
  m.expectInput(banktext::bankNamePrompt(), QStringLiteral("ملت"));
  // For the duplicate name the script also supplies a number, while for "-" below it supplies the
  // name alone. Neither script holds an opening balance.
  m.expectInput(banktext::newAccountPrompt(), QStringLiteral("1"));
  EXPECT_FALSE(newBankCommand(ctx()));
  EXPECT_EQ(m.last(), QStringLiteral("بانك «ملت»\rدر لیست بانك ها وجود دارد\rامكان ایجاد مجدد آن وجود ندارد\rاطلاعات ثبت نشد"));
  EXPECT_FALSE(createBankAccount(ctx(), {QStringLiteral("ملت"), QStringLiteral("1"), 0}, BankSource::Dialog));
  EXPECT_EQ(m.last(), banktext::bankExists(QStringLiteral("ملت")));
  // "-" stands for the cash box on paid transfers: refused in the window and the dialog.
  m.expectInput(banktext::bankNamePrompt(), QStringLiteral("-"));
  EXPECT_FALSE(newBankCommand(ctx()));
  EXPECT_FALSE(createBankAccount(ctx(), {QStringLiteral("-"), QStringLiteral("1"), 0}, BankSource::Dialog));
  EXPECT_EQ(m.last(), banktext::badBankName());
  // The one account is the seeded one; four refused attempts, two through the window and two
  // through the dialog call, added none.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bank")), 1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal);
}

TEST_P(BankAccountsTest, LaterYearAsksNoOpeningBalance) {
  // Must come before the command, since the year decides whether an opening balance is asked for.
  moveToLaterYear();
  ScriptedMessages m;
  // Only the name and the number are scripted; the opening balance prompt has no answer here
  // because it must not appear.
  m.expectInput(banktext::bankNamePrompt(), QStringLiteral("ملت"));
  m.expectInput(banktext::newAccountPrompt(), QStringLiteral("1"));
  ASSERT_TRUE(newBankCommand(ctx()));
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT initBalance FROM bank")), 0);
  // An empty capital ledger shows that the opening posting was skipped altogether, not posted with
  // a zero amount.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ashkhas2")), 0);
  // Nor may it be changed.
  EXPECT_FALSE(mayChangeBankOpeningBalance(db()));
  // The check does more than return false: it shows the reason itself, so a caller has no message
  // of its own to add.
  EXPECT_EQ(m.last(), banktext::openingBalanceFirstYearOnly());
}

// The rows of an account that carry its name: cheques and transfers, journal
// rows, bank charges, and its paid cheques on the persons' ledgers, live and
// archived (archived cheques under `archivedCode` and the next code).
void BankAccountsTest::seedAccountRows(const QString& name, qint64 archivedCode) {
  Database& d = db();
  const QString paid = words::paid();
  const QString received = words::received();
  // The code is kept because the live ledger row below points to this cheque through fchcode.
  const qint64 paidCheque = cheque(paid, words::chequeNotPassed(), name);
  cheque(paid, words::chequePassed(), name, QString(), QStringLiteral("bcheckk"), archivedCode);
  // A paid and a received transfer, both with the name in bank. With the unpassed cheque above,
  // that makes three live rows found by bank.
  cheque(paid, words::chequeTransfer(), name);
  cheque(received, words::chequeTransfer(), name);
  // On a deposited cheque the account's name sits in bankhesab, while bank holds the bank it was
  // drawn on. A rename that looked only at bank would miss this row and the archived one after it.
  cheque(received, words::chequeDeposited(), QStringLiteral("other bank"), name);
  cheque(received, words::chequePassed(), QStringLiteral("other bank"), name, QStringLiteral("bcheckk"),
           archivedCode + 1);
  for (const char* journal : {"sandoogh", "bsandoogh"})
    d.exec(planted, QStringLiteral("INSERT INTO ") + QLatin1String(journal) +
                QStringLiteral(" (tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar,B_darsad_other) "
                               "VALUES (?,?,?,0,?,?,?,?)"),
            {books::dateTime(), words::opAdd(), QStringLiteral("row"), words::bookBank(), words::received(),
             QStringLiteral("u"), name});
  // Expense rows have no column for the account here; the name is only the end of the description.
  // The negative code keeps the keys of different seeds apart, and the same code serves in both
  // tables because they are separate.
  for (const char* expenses : {"hazineh", "bhazineh"})
    d.exec(planted, QStringLiteral("INSERT INTO ") + QLatin1String(expenses) +
                QStringLiteral(" (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar) VALUES (?,?,0,0,5,?,?,0,?)"),
            {-archivedCode, words::expenseBank(), books::dateTime(), QStringLiteral("هزینه بانكی-") + name,
             words::paid()});
  // One row object serves both inserts. Only fchcode changes between them: first the live cheque
  // in ashkhas, then the archived cheque's code in bashkhas2.
  LedgerRow row;
  row.kind = QStringLiteral("c");
  row.esmcode = QStringLiteral("payee");
  row.amount = 10;
  row.fchcode = paidCheque;
  // Nothing separates the name from the date that follows it, so the description alone does not
  // show where the name ends. A rename has to know the old name exactly to replace it.
  row.sharh = QStringLiteral("پرداخت چك ") + name + QStringLiteral("1403/05/01-777");
  TestTransaction tx(d);
  insertLedgerRow(d, QStringLiteral("ashkhas"), testMoment(books::dateTime()), row);
  row.fchcode = archivedCode;
  insertLedgerRow(d, QStringLiteral("bashkhas2"), testMoment(books::dateTime()), row);
  tx.commit();
}

// The rows that carry the name, as keys and the columns a rename touches.
QStringList namedRows(Database& db, const QString& name) {
  QStringList out;
  // Each row becomes one string with its cells joined by "|", so comparing two lists catches a
  // changed cell as well as a missing or extra row.
  auto add = [&](const QString& sql, const QVariantList& values) {
    QSqlQuery q = db.query(sql, values);
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
      out << cells.join(QLatin1Char('|'));
    }
  };
  // A cheque counts if the name is in either column. The number and both names are among the
  // cells, so a bystander that took on another account's number would show up as a difference.
  for (const char* t : {"checkk", "bcheckk"})
    add(QStringLiteral("SELECT code,bank,shhesab,bankhesab FROM %1 WHERE bank=? OR bankhesab=? ORDER BY code")
            .arg(QLatin1String(t)),
        {name, name});
  for (const char* t : {"sandoogh", "bsandoogh"})
    add(QStringLiteral("SELECT keylid FROM %1 WHERE B_darsad_other=?").arg(QLatin1String(t)), {name});
  // Compared for equality on the whole description, so an account whose name only begins with this
  // one is not counted.
  for (const char* t : {"hazineh", "bhazineh"})
    add(QStringLiteral("SELECT code FROM %1 WHERE sharh=?").arg(QLatin1String(t)),
        {QStringLiteral("هزینه بانكی-") + name});
  // All four ledgers are searched though the seeding fills only ashkhas and bashkhas2; a row that
  // landed in either of the others would raise the count.
  for (const char* t : {"ashkhas", "bashkhas", "ashkhas2", "bashkhas2"})
    add(QStringLiteral("SELECT fchcode FROM %1 WHERE sharh=?").arg(QLatin1String(t)),
        {QStringLiteral("پرداخت چك ") + name + QStringLiteral("1403/05/01-777")});
  return out;
}

// A rename of one account among others whose names look alike or hold "%",
// "_" and quotes: everything of that account follows, nothing of the other.
TEST_P(BankAccountsTest, RenameRewritesOnlyThatAccountsRows) {
  // Each pair is the account to rename and the bystander. The first two have one name as the
  // beginning of the other, in both directions. As LIKE patterns, "تجارت_1" would also match
  // "تجارت21" and "صادرات%" would match "صادرات% ارزی". The last pair carries both kinds of
  // quotes.
  const QList<std::pair<QString, QString>> cases = {
      {QStringLiteral("ملت"), QStringLiteral("ملت جاری")},
      {QStringLiteral("سپه جاری"), QStringLiteral("سپه")},
      {QStringLiteral("تجارت_1"), QStringLiteral("تجارت21")},
      {QStringLiteral("صادرات%"), QStringLiteral("صادرات% ارزی")},
      {QStringLiteral("ملی \"مرکزی\" 'الف'"), QStringLiteral("ملی \"مرکزی\" 'ب'")},
  };
  ScriptedMessages m;
  // Keys for archived rows: the first pass uses 1000 and 1001 for the renamed account and 1010 and
  // 1011 for the bystander, the second 1100 and 1110, and so on. All passes share one database, so
  // the ranges must not meet.
  qint64 archived = 1000;
  int i = 0;
  for (const auto& [renamed, bystander] : cases) {
    SCOPED_TRACE(renamed.toStdString());
    const qint64 code = bank(renamed);
    bank(bystander);
    seedAccountRows(renamed, archived);
    seedAccountRows(bystander, archived + 10);
    archived += 100;
    const QStringList before = namedRows(db(), bystander);
    // Twelve is four live cheques, two archived ones, two journal rows, two expense rows and two
    // ledger rows. Checking it first proves that the later empty result comes from the rename and
    // not from a query that finds nothing.
    ASSERT_EQ(namedRows(db(), renamed).size(), 12);

    // The counter makes the names differ from pass to pass; accounts renamed earlier are still
    // there, and a repeated name would be refused as a duplicate. The quotes test the new name as
    // the old ones were tested.
    const QString newName = QStringLiteral("رفاه 'شعبه' \"") + QString::number(++i) + QLatin1Char('"');
    ASSERT_TRUE(renameBankAccount(ctx(), *readBankAccount(db(), code), newName, QStringLiteral("new-number")));
    EXPECT_EQ(namedRows(db(), bystander), before);
    EXPECT_TRUE(namedRows(db(), renamed).isEmpty());
    EXPECT_EQ(namedRows(db(), newName).size(), 13);  // and the rename's own journal row
    // The paid cheques and the transfers take the new account number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM checkk WHERE bank=? AND shhesab=?"), {newName, "new-number"}),
              3);
    // Only one archived cheque has the account in bank. The other names it in bankhesab and is
    // drawn on another bank, so it is not among those expected to take the new number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bcheckk WHERE bank=? AND shhesab=?"), {newName, "new-number"}),
              1);
    // The rename's own journal row mentions both names in its text but is filed under the new one,
    // which accounts for the thirteenth row above.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh=? AND amal=? AND B_darsad_other=?"),
                    {banktext::bankRenamedJournal(renamed, newName), words::opChange(), newName}),
              1);
    EXPECT_EQ(text(QStringLiteral("SELECT shhesab FROM bank WHERE code=?"), {code}), "new-number");
  }
}

// A longer name keeps a paid cheque's description on the ledger within its
// column: cut at its end, as the posting cut it, on both engines (SQLite kept
// it longer than the column, which a backup then refused; PostgreSQL refused
// the rename).
TEST_P(BankAccountsTest, ALongerNameKeepsTheLedgersDescriptionWithinItsColumn) {
  const qint64 code = bank(QStringLiteral("ملت"));
  const qint64 paidCheque = cheque(words::paid(), words::chequeNotPassed(), QStringLiteral("ملت"));
  const QString head = QStringLiteral("پرداخت چك ملت1403/05/01");
  // Pads the description to exactly 255 characters, the column's width: the head is 10 + 3 + 10 =
  // 23, so the tail is 232.
  const QString tail(255 - head.size(), QChar(0x0628));
  // The description is planted already full, so any longer name must push it past the column.
  db().exec(planted, "INSERT INTO ashkhas (fchcode, kind, esmcode, sharh, mondehf) VALUES (?, 'c', 'payee', ?, 10)",
            {paidCheque, head + tail});
  // 60 characters is the longest name allowed, hence the largest growth: 10 + 60 + 10 + 232 = 312,
  // of which the first 255 are kept. The new name and the date survive whole and 175 characters of
  // the tail remain.
  const QString longer(60, QChar(0x062D));
  ScriptedMessages m;
  ASSERT_TRUE(renameBankAccount(ctx(), *readBankAccount(db(), code), longer, QStringLiteral("1")));
  EXPECT_EQ(text(QStringLiteral("SELECT sharh FROM ashkhas WHERE fchcode=?"), {paidCheque}),
            (QStringLiteral("پرداخت چك ") + longer + QStringLiteral("1403/05/01") + tail).left(255));
}

// A spent cheque keeps its payee even when the payee is named like the account.
TEST_P(BankAccountsTest, RenameLeavesASpentChequesPayee) {
  const qint64 code = bank(QStringLiteral("ملت"));
  // bankhesab means different things by state: for a deposited cheque it is the account and
  // follows a rename, for a spent one it is the payee. The rename must therefore look at the state
  // and not only at the matching text.
  const qint64 spent = cheque(words::received(), words::chequeSpent(), QStringLiteral("x"), QStringLiteral("ملت"));
  ASSERT_TRUE(renameBankAccount(ctx(), *readBankAccount(db(), code), QStringLiteral("ملت ۲"), QStringLiteral("1")));
  EXPECT_EQ(text(QStringLiteral("SELECT bankhesab FROM checkk WHERE code=?"), {spent}), "ملت");
}

TEST_P(BankAccountsTest, RenameChecksRightNameAndDuplicates) {
  const qint64 code = bank(QStringLiteral("ملت"));
  bank(QStringLiteral("سپه"));
  // One read serves several attempts. That works because a refused rename leaves the row as it
  // was, so this copy still matches it when the first accepted rename comes.
  const BankAccount shown = *readBankAccount(db(), code);
  ScriptedMessages m;
  // The clerk without the right is refused first; the same clerk with it then meets the checks on
  // the name itself.
  logInClerk(false);
  EXPECT_FALSE(renameBankAccount(ctx(), shown, QStringLiteral("تجارت"), QStringLiteral("1")));
  EXPECT_EQ(m.last(), sessiontext::changeDeleteRefused());
  logInClerk(true);
  EXPECT_FALSE(renameBankAccount(ctx(), shown, QStringLiteral("سپه"), QStringLiteral("1")));
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("بانك «سپه»")));
  EXPECT_FALSE(renameBankAccount(ctx(), shown, QStringLiteral("-"), QStringLiteral("1")));
  // Read after all three refusals: lack of right, a name in use and the reserved "-".
  EXPECT_EQ(text(QStringLiteral("SELECT Esmbank FROM bank WHERE code=?"), {code}), "ملت");
  // Its own name passes: only the number changes.
  EXPECT_TRUE(renameBankAccount(ctx(), shown, QStringLiteral("ملت"), QStringLiteral("2")));
  EXPECT_EQ(text(QStringLiteral("SELECT shhesab FROM bank WHERE code=?"), {code}), "2");
  // Two computers rename the account from the same read: the second is
  // refused as changed by another user, with that refusal alone (no head of
  // a program error, no word of the writer), and nothing of it is written.
  const BankAccount onOther = *readBankAccount(db(), code);
  // Both copies are read before either rename. The first changes the row, so the second no longer
  // matches what is stored.
  const BankAccount stale = *readBankAccount(db(), code);
  ASSERT_TRUE(renameBankAccount(ctx(), onOther, QStringLiteral("ملت نو"), QStringLiteral("3")));
  EXPECT_FALSE(renameBankAccount(ctx(), stale, QStringLiteral("تجارت"), QStringLiteral("4")));
  EXPECT_EQ(m.last(), dbtext::rowChangedOrDeleted());
  // Name and number are both those of the first rename, "ملت نو" and 3, so the stale one did not
  // get through even in part.
  EXPECT_EQ(text(QStringLiteral("SELECT Esmbank FROM bank WHERE code=?"), {code}), "ملت نو");
  EXPECT_EQ(text(QStringLiteral("SELECT shhesab FROM bank WHERE code=?"), {code}), "3");
}

// The name is the key of every cheque, transfer and journal row of the
// account: longer than its column it is refused on both engines (SQLite kept
// it whole, PostgreSQL failed with the error box), and so is the number;
// a name as long as the column, counted in characters, is taken whole.
TEST_P(BankAccountsTest, NamesAndNumbersLongerThanTheirColumnsAreRefused) {
  // One character over the limit of 60, to pin the boundary exactly.
  const QString tooLong = QString(61, QChar(0x0645));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\xA6");  // outside the basic plane: two UTF-16 units
  QString full;
  // 60 characters but 120 UTF-16 units, so QString::size() gives twice the length that counts. A
  // check based on it would refuse this name, although it fits the column.
  for (int i = 0; i < 60; ++i) full += emoji;
  const int journal = count(QStringLiteral("SELECT count(*) FROM sandoogh"));
  ScriptedMessages m;
  m.expectInput(banktext::bankNamePrompt(), tooLong);
  m.expectInput(banktext::newAccountPrompt(), QStringLiteral("1"));
  EXPECT_FALSE(newBankCommand(ctx()));
  EXPECT_EQ(m.last(), banktext::bankNameTooLong(60));
  EXPECT_FALSE(createBankAccount(ctx(), {QString(10000, QChar(0x0628)), QStringLiteral("1"), 0}, BankSource::Dialog));
  EXPECT_EQ(m.last(), banktext::bankNameTooLong(60));
  // The name here is acceptable, so the refusal can only come from the number, 31 digits against a
  // limit of 30.
  EXPECT_FALSE(createBankAccount(ctx(), {QStringLiteral("ملت"), QString(31, QLatin1Char('9')), 0}, BankSource::Dialog));
  EXPECT_EQ(m.last(), banktext::accountNumberTooLong(30));
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM bank")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal);

  // Name and number both at their full length, 60 and 30: the limits are inclusive.
  ASSERT_TRUE(createBankAccount(ctx(), {full, QString(30, QLatin1Char('9')), 0}, BankSource::Dialog)) << m.last().toStdString();
  EXPECT_EQ(text(QStringLiteral("SELECT Esmbank FROM bank")), full);

  // A rename is held to the same columns; the account stays as it was.
  const BankAccount shown = *findBankByName(db(), full);
  // One more character makes 61, too long in characters and not just in units.
  EXPECT_FALSE(renameBankAccount(ctx(), shown, full + QLatin1Char('x'), QStringLiteral("1")));
  EXPECT_EQ(m.last(), banktext::bankNameTooLong(60));
  EXPECT_FALSE(renameBankAccount(ctx(), shown, QStringLiteral("ملت"), QString(31, QLatin1Char('1'))));
  EXPECT_EQ(m.last(), banktext::accountNumberTooLong(30));
  // The same refusal through the window command, which asks for the new name and number with
  // prompts of its own.
  m.expectInput(banktext::bankNamePrompt(), tooLong);
  m.expectInput(banktext::changeAccountPrompt(), QStringLiteral("1"));
  EXPECT_FALSE(renameBankCommand(ctx(), shown));
  EXPECT_EQ(m.last(), banktext::bankNameTooLong(60));
  EXPECT_EQ(text(QStringLiteral("SELECT Esmbank FROM bank")), full);
  EXPECT_EQ(text(QStringLiteral("SELECT shhesab FROM bank")), QString(30, QLatin1Char('9')));
  // The single extra row is the definition of the one accepted account; its opening balance is 0,
  // so it posted nothing else, and no refusal left a trace.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh")), journal + 1);
  // Every refusal must come from the length checks and not from a failed write, which would show
  // the general save error.
  EXPECT_FALSE(m.wasShown(banktext::saveFailed()));
}

TEST_P(BankAccountsTest, DeleteRefusesWhatIsInUseAndDeletesTheRest) {
  const QString paid = words::paid();
  const QString received = words::received();
  const QString transfer = words::chequeTransfer();
  // The seed is a function because it has to run after the account exists: the first case updates
  // the account's own row.
  struct Case {
    QString name;
    std::function<void()> seed;
    QString refusal;  // empty: deleted
  };
  // Six accounts are held by a balance, a cheque or a transfer, live or archived, and in bank or
  // bankhesab. The last two may go: one is empty, the other has only a journal row and an expense
  // row, which do not hold an account back.
  const QList<Case> cases = {
      {QStringLiteral("با موجودی"), [&] { db().exec(planted, "UPDATE bank SET moojodi=5 WHERE Esmbank='با موجودی'"); },
       banktext::balanceNotZero(QStringLiteral("با موجودی"))},
      {QStringLiteral("چک پرداختی"), [&] { cheque(paid, words::chequeNotPassed(), QStringLiteral("چک پرداختی")); },
       banktext::chequesOfBank(QStringLiteral("چک پرداختی"))},
      {QStringLiteral("چک بایگانی"),
       [&] { cheque(paid, words::chequePassed(), QStringLiteral("چک بایگانی"), QString(), "bcheckk", 900); },
       banktext::chequesOfBank(QStringLiteral("چک بایگانی"))},
      {QStringLiteral("چک خوابانده"),
       [&] { cheque(received, words::chequeDeposited(), QStringLiteral("x"), QStringLiteral("چک خوابانده")); },
       banktext::chequesOfBank(QStringLiteral("چک خوابانده"))},
      {QStringLiteral("حواله دریافتی"), [&] { cheque(received, transfer, QStringLiteral("حواله دریافتی")); },
       banktext::transfersOfBank(QStringLiteral("حواله دریافتی"))},
      {QStringLiteral("حواله پرداختی"),
       [&] { cheque(paid, transfer, QStringLiteral("حواله پرداختی"), QString(), "bcheckk", 901); },
       banktext::transfersOfBank(QStringLiteral("حواله پرداختی"))},
      {QStringLiteral("خالی"), [] {}, QString()},
      {QStringLiteral("خالی دو"),
       [&] {
         db().exec(planted, "INSERT INTO sandoogh (tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,code_karbar,B_darsad_other) "
                   "VALUES ('1403/01/01-00:00:00','اضافه','r',0,'بانك','ـــ','u','خالی دو')");
         db().exec(planted, "INSERT INTO hazineh (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar) VALUES "
                   "(-7,'بانكی',0,0,5,'1403/01/01-00:00:00','هزینه بانكی-خالی دو',0,'پرداختی')");
       },
       QString()},
  };
  QList<BankAccount> chosen;
  for (const Case& c : cases) {
    bank(c.name);
    c.seed();
    // Read after the seed, so the record handed to the delete already shows the balance of 5 where
    // there is one.
    chosen << *findBankByName(db(), c.name);
  }
  ScriptedMessages m;
  // The question is scripted once for all eight accounts: one Yes covers the batch, and each
  // account is then judged by itself.
  m.expect(banktext::deleteQuestion(), MR_YES);
  const BankDeleteResult result = deleteBankAccounts(ctx(), chosen);
  EXPECT_EQ(result.deleted, 2);
  EXPECT_EQ(result.kept, 6);
  for (const Case& c : cases) {
    // An account remains exactly when its case names a refusal, so one blocked account must not
    // stop the others from being deleted.
    EXPECT_EQ(findBankByName(db(), c.name).has_value(), !c.refusal.isEmpty()) << c.name.toStdString();
    if (!c.refusal.isEmpty()) {
      EXPECT_TRUE(m.wasShown(c.refusal)) << c.name.toStdString();
    }
  }
  EXPECT_EQ(m.last(), banktext::deleteCounts(2, 6));
  // The deleted account's journal row goes with it, while its expense row stays and only loses the
  // name, from "هزینه بانكی-خالی دو" to "هزینه بانكی".
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE B_darsad_other='خالی دو'"), 0);
  EXPECT_EQ(text("SELECT sharh FROM hazineh WHERE code=-7"), "هزینه بانكی");
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE sharh=? AND amal=?"),
                  {QStringLiteral("حذف بانك خالی"), words::opDelete()}),
            1);
  // One record for each of the two deleted accounts; the kept ones leave none.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM WDeletedRecords WHERE tblName='bank'")), 2);

  // Without the right nothing is asked.
  logInClerk(false);
  // The account still has its balance, but the missing right is found before the question, so
  // asked stays false.
  EXPECT_FALSE(deleteBankAccounts(ctx(), {*findBankByName(db(), QStringLiteral("با موجودی"))}).asked);
}

TEST_P(BankAccountsTest, OpeningBalanceChangeIsTheAdministratorsInTheFirstYear) {
  const qint64 code = bank(QStringLiteral("ملت"));
  // This one read is used for both changes, so the second runs after the first has already altered
  // the account.
  const BankAccount shown = *readBankAccount(db(), code);
  ScriptedMessages m;
  m.expectInput(banktext::newOpeningBalancePrompt(), QStringLiteral("300"));
  ASSERT_TRUE(changeBankOpeningBalanceCommand(ctx(), shown));
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 300);
  m.expectInput(banktext::newOpeningBalancePrompt(), QStringLiteral("100"));
  // The new figure replaces the old opening balance instead of adding to it: from 300 the account
  // moves by -200 to 100, not up to 400.
  ASSERT_TRUE(changeBankOpeningBalanceCommand(ctx(), shown));
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 100);
  EXPECT_DOUBLE_EQ(number("SELECT initBalance FROM bank"), 100);
  books::expectBooksBalanced(db());
  // The bank right is not enough here, unlike for a rename. No input is scripted, as the refusal
  // comes without a prompt.
  logInClerk(true);
  EXPECT_FALSE(changeBankOpeningBalanceCommand(ctx(), shown));
  EXPECT_EQ(m.last(), sessiontext::onlyAdminAction());
}

TEST_P(BankAccountsTest, ChargeAndIncomeMoveTheBalanceWithAnExpenseRow) {
  const qint64 code = bank(QStringLiteral("ملت"), 1000);
  const BankAccount account = *readBankAccount(db(), code);
  ScriptedMessages m;
  m.expectInput(banktext::chargeAmountPrompt(banktext::chargeWord()), QStringLiteral("40"));
  m.expectInput(banktext::chargeDescriptionPrompt(banktext::chargeWord()), QStringLiteral("کارمزد"));
  // The last argument chooses the kind: false for a charge, true for income.
  ASSERT_TRUE(bankChargeCommand(ctx(), account, false));
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 960);
  // The expense row holds the positive amount 40; whether it was spent or earned is told by
  // pardar, paid or received.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh WHERE kind=? AND mablagh=40 AND pardar=? AND sharh=?"),
                  {words::expenseBank(), words::paid(), QStringLiteral("هزینه بانكی-ملت")}),
            1);
  // One charge gives two journal rows that cancel out, -40 in the bank book and +40 in the expense
  // book. Only the bank row ends with the account's name.
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Bestankar_bdehkar FROM sandoogh WHERE nov=? AND sharh=?"),
                          {words::bookBank(), QStringLiteral("به صورت هزینه -کارمزد-ملت")}),
                   -40);
  EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Bestankar_bdehkar FROM sandoogh WHERE nov=? AND sharh=?"),
                          {words::bookExpense(), QStringLiteral("به صورت هزینه -کارمزد")}),
                   40);

  m.expectInput(banktext::chargeAmountPrompt(banktext::incomeWord()), QStringLiteral("15"));
  m.expectInput(banktext::chargeDescriptionPrompt(banktext::incomeWord()), QStringLiteral("سود"));
  ASSERT_TRUE(bankChargeCommand(ctx(), account, true));
  // 960 + 15 = 975. The income lands in the same expense table as the charge, marked as received.
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 975);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM hazineh WHERE pardar=?"), {words::received()}), 1);

  // A negative charge, after Yes, takes it back with "حذف".
  m.expectInput(banktext::chargeAmountPrompt(banktext::chargeWord()), QStringLiteral("-40"));
  // The sign question is scripted between the amount and the description, so a No could end the
  // command before the description is asked.
  m.expect(QStringLiteral("كوچكتر از صفر"), MR_YES);
  m.expectInput(banktext::chargeDescriptionPrompt(banktext::chargeWord()), QStringLiteral("برگشت"));
  ASSERT_TRUE(bankChargeCommand(ctx(), account, false));
  // Taking back a charge of 40 raises the balance, 975 + 40 = 1015; the earlier rows stay and the
  // reversal adds its own.
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 1015);
  // Two rows, one in each book, since a reversal is posted as a pair like the charge itself.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE amal=?"), {words::opDelete()}), 2);
}

TEST_P(BankAccountsTest, FundTransfersMoveBothSidesAndLinkTheirRows) {
  const qint64 mellat = bank(QStringLiteral("ملت"));
  const qint64 sepah = bank(QStringLiteral("سپه"));
  // Taken before any transfer, to be compared with the end state once both transfers have been
  // taken back.
  const auto start = books::snapshot(db());
  ScriptedMessages m;

  // The dialog's refusals.
  EXPECT_EQ(fundTransferRefusal(std::nullopt, mellat, "1"), banktext::noOtherSide());
  EXPECT_EQ(fundTransferRefusal(mellat, mellat, "1"), banktext::sameAccounts());
  // A document number of blanks counts as none. The other side, -1, is the cash box and is valid,
  // so the number alone is at fault.
  EXPECT_EQ(fundTransferRefusal(-1, mellat, " "), banktext::noDocumentNumber());
  EXPECT_FALSE(fundTransferRefusal(-1, mellat, "1").has_value());

  FundTransfer fromCash;
  // Direction is seen from bankCode: BankIn brings money into that account from the other side, so
  // 250 leaves the cash box.
  fromCash.direction = BankIn;
  fromCash.otherIsCashBox = true;
  fromCash.otherId = -1;
  fromCash.bankCode = mellat;
  fromCash.amount = 250;
  fromCash.docNum = QStringLiteral("12");
  ASSERT_TRUE(runFundTransfer(ctx(), fromCash, banktext::banksCaption()));
  EXPECT_DOUBLE_EQ(cash(), -250);
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 250);
  // Each transfer links two journal rows, one per side, and both links carry the same origin,
  // other side and direction. The join proves that each link points to an existing journal row.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BankBalanceChg b JOIN sandoogh s ON s.keylid=b.sandooghId "
                                 "WHERE b.originId=? AND b.otherId=-1 AND b.ince_dec=1 AND b.docNum='12'"),
                  {mellat}),
            2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE nov=? AND Bestankar_bdehkar=-250"),
                  {words::bookCash()}),
            1);

  FundTransfer between;
  // The other way round: 100 leaves the account in bankCode for the one in otherId, giving 250 -
  // 100 = 150 and 0 + 100 = 100.
  between.direction = BankOut;
  between.otherIsCashBox = false;
  between.otherId = sepah;
  between.bankCode = mellat;
  between.amount = 100;
  between.docNum = QStringLiteral("13");
  ASSERT_TRUE(runFundTransfer(ctx(), between, banktext::banksCaption()));
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("ملت")), 150);
  EXPECT_DOUBLE_EQ(balance(QStringLiteral("سپه")), 100);
  // Each account has its own row in the bank book, with the document number followed by its own
  // name in the description.
  for (const char* name : {"ملت", "سپه"})
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE nov=? AND B_darsad_other=? AND sharh LIKE ?"),
                    {words::bookBank(), QString::fromUtf8(name), QStringLiteral("%سند 13-") + QString::fromUtf8(name) + "%"}),
              1)
        << name;

  // A zero amount needs a Yes; No writes nothing.
  between.amount = 0;
  m.expect(QStringLiteral("مساوی با صفر"), MR_NO);
  EXPECT_FALSE(runFundTransfer(ctx(), between, banktext::banksCaption()));

  // Negative amounts, after Yes, take both back with "حذف".
  fromCash.amount = -250;
  // The direction stays as it was and only the sign turns. Between the two reversals the first
  // account stands at 150 - 250 = -100, so a passing negative balance must be accepted; the second
  // reversal brings it back to 0.
  between.amount = -100;
  for (const FundTransfer& t : {fromCash, between}) {
    m.expect(QStringLiteral("كوچكتر از صفر"), MR_YES);
    ASSERT_TRUE(runFundTransfer(ctx(), t, banktext::banksCaption()));
  }
  // Two reversals of two rows each.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE amal=?"), {words::opDelete()}), 4);
  // The reversal rows are still in the journal at this point, so what matches the start is the
  // state of the books and not the number of rows.
  EXPECT_EQ(books::snapshot(db()), start);
  books::expectBooksBalanced(db());
}

// Supplies the engine parameters; the TEST_P bodies above have none to run with until the fixture
// is instantiated.
INSTANTIATE_ENGINES(BankAccountsTest);

}  // namespace
