// A new or changed person: the save of a new person in either book with its
// opening balance and tax identity, the rules of the save, and the rename in
// every table that stores the name.

#include <gtest/gtest.h>

#include "books/fiscal_year.h"
#include "books/opening_balances.h"
#include "books/postings.h"
#include "foundation/db/database.h"
#include "persons/account_entry.h"
#include "persons/person_entry.h"
#include "persons/person_texts.h"
#include "persons/persons_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

class PersonEntryTest : public PersonsTest {
 protected:
  PersonEntry entry(const QString& name) {
    PersonEntry e;
    e.name = name;
    e.group = words::groupAll();
    e.address = "a long address";
    return e;
  }
  QString refusalOf(const PersonEntry& e, const PersonBook& book = PersonBook::persons(), bool checksOff = false) {
    const std::optional<PersonRefusal> r = checkPersonEntry(db(), book, e, checksOff);
    return r ? r->text : QString();
  }
};

TEST_P(PersonEntryTest, NewPersonInEitherBookWritesEverythingInOneTransaction) {
  const QString code = newPerson("p1", PersonBook::persons(), 500, 0);
  EXPECT_EQ(balance("p1"), 500);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE sharh = ? AND nov = ?",
                  {persontext::personCreatedJournal() + "p1" + persontext::codeTag() + code, words::bookPersons()}),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE esmcode = 'p1' AND kind = 'u' AND mondehf = 500"), 1);
  EXPECT_EQ(balance(words::personCapital(), "mashkhas2"), -500);
  EXPECT_EQ(count("SELECT count(*) FROM PersonExtraInfo WHERE personId = ? AND cityId = 1701000",
                  {code.toLongLong()}),
            1);

  // A zero balance still writes the opening-balance row.
  newPerson("p0");
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE esmcode = 'p0' AND kind = 'u' AND mondehf = 0"), 1);

  // The capital book: its own ledger, balance and day-book word, mirrored on
  // the capital account; no tax identity.
  const QString owner = newPerson("owner", PersonBook::capital(), 300, 1);
  EXPECT_EQ(balance("owner", "mashkhas2"), -300);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas2 WHERE esmcode = 'owner' AND kind = 'u' AND mondehf = -300"), 1);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE sharh = ? AND nov = ? AND Bestankar_bdehkar = -300",
                  {QStringLiteral("مانده از قبل-owner"), words::bookCapital()}),
            1);
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE esm = 'owner'"), 0);
  EXPECT_EQ(balance(words::personCapital(), "mashkhas2"), -200);
  EXPECT_EQ(count("SELECT count(*) FROM PersonExtraInfo WHERE personId = ?", {owner.toLongLong()}), 0);

  // A failure half way leaves nothing: the name is taken in the master table.
  db().exec(planted, "INSERT INTO mashkhas2 (code, esm, mondeh) VALUES (900, 'taken', 0)");
  PersonEntry e = entry("taken");
  const int journal = count("SELECT count(*) FROM sandoogh");
  EXPECT_ANY_THROW(saveNewPerson(ctx(), PersonBook::capital(), e, std::nullopt));
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), journal);
}

TEST_P(PersonEntryTest, ACapitalBookOpeningBalanceChangesWithItsCapitalSide) {
  newPerson("owner", PersonBook::capital(), 300, 1);
  StatementBook book;
  book.person = "owner";
  book.ledgerTable = words::ledgerCapital();
  book.bookWord = words::bookCapital();
  QSqlQuery q = db().query("SELECT " + ledgerSelectColumns() + " FROM ashkhas2 WHERE esmcode = 'owner'");
  ASSERT_TRUE(q.next());
  const StatementRow opening = readStatementRow(q);
  q.finish();
  AccountEntry change = entryForChange(book, opening);
  change.amount = 100;
  ScriptedMessages m;
  ASSERT_EQ(saveAccountEntry(ctx(), change, "c"), EntrySave::Saved);
  EXPECT_EQ(balance("owner", "mashkhas2"), -100);
  EXPECT_EQ(balance(words::personCapital(), "mashkhas2"), 100);
  const qint64 key = db().scalar("SELECT fchcode FROM ashkhas2 WHERE esmcode = 'owner'").toLongLong();
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas2 WHERE fchcode = ? AND kind = 'u'", {key}), 2);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas2 WHERE kind = 'u'"), 2);
}

TEST_P(PersonEntryTest, AnOpeningAmountOnlyInTheFirstFiscalYear) {
  FiscalYearGuard::createYear(db(), "1404", "1404/01/01-00:00:00", "1");
  db().exec(planted, "UPDATE NYYearInfo SET isActive = CASE WHEN yearName = '1404' THEN 1 ELSE 0 END");
  ASSERT_FALSE(FiscalYearGuard::isFirstYearActive(db()));
  newPerson("late", PersonBook::persons(), 700, 0);
  EXPECT_EQ(balance("late"), 0);
  EXPECT_EQ(count("SELECT count(*) FROM ashkhas WHERE esmcode = 'late' AND kind = 'u' AND mondehf = 0"), 1);
}

TEST_P(PersonEntryTest, TheRulesRefuseWithTheirMessages) {
  newPerson("existing");
  newPerson("boss", PersonBook::capital());
  struct Case {
    QString name;
    QString group;
    QString address;
    QString balance;
    int kind;
    QString refusal;
  };
  const QList<Case> cases = {
      {"a[b", "g", "a long address", "", -1, persontext::badName()},
      {"a]b", "g", "a long address", "", -1, persontext::badName()},
      {"استودیو", "g", "a long address", "", -1, persontext::cannotCreateStudio()},
      {"new", "", "a long address", "", -1, persontext::noGroup()},
      {"0", "g", "a long address", "", -1, persontext::cannotCreateZero()},
      {"سرمایه", "g", "a long address", "", -1, persontext::cannotCreateCapital()},
      {"  ", "g", "a long address", "", -1, persontext::noName()},
      {"new", "g", "abc", "", -1, persontext::enterAddress()},
      {"new", "g", "a long address", "1,000", -1, persontext::chooseBalanceKind()},
      {"new_", "g", "a long address", "", -1, persontext::underscoreName()},
      {"existing", "g", "a long address", "", -1, persontext::nameExists("existing")},
      {"boss", "g", "a long address", "", -1, persontext::nameExists("boss")},
      {"new", "g", "a long address", "1,000", 1, ""},
      {"new", "g", "abcd", "", -1, ""},
  };
  for (const Case& c : cases) {
    PersonEntry e = entry(c.name);
    e.group = c.group;
    e.address = c.address;
    e.balance = c.balance;
    e.balanceKind = c.kind;
    EXPECT_EQ(refusalOf(e), c.refusal) << c.name.toStdString();
  }
  // The address rule holds only in the first book with the checks on.
  PersonEntry shortAddress = entry("new");
  shortAddress.address = "ab";
  EXPECT_EQ(refusalOf(shortAddress, PersonBook::capital()), "");
  EXPECT_EQ(refusalOf(shortAddress, PersonBook::persons(), true), "");
  EXPECT_TRUE(taxIdentityRequired(PersonBook::persons(), false));
  EXPECT_FALSE(taxIdentityRequired(PersonBook::persons(), true));
  EXPECT_FALSE(taxIdentityRequired(PersonBook::capital(), false));

  // A change keeps its own name; the person "0" is never changed.
  PersonEntry change = entry("existing");
  change.change = true;
  change.oldName = "existing";
  change.code = db().scalar("SELECT code FROM mashkhas WHERE esm = 'existing'").toString();
  EXPECT_EQ(refusalOf(change), "");
  change.oldName = "0";
  EXPECT_EQ(refusalOf(change), persontext::cannotChangeZero());
}

// The capital account is made by the first opening balance in the capital
// book; before that its name is refused in either book, so no person of
// the first book takes it.
TEST_P(PersonEntryTest, TheCapitalAccountsNameIsRefusedEvenBeforeItExists) {
  ASSERT_EQ(count("SELECT count(*) FROM mashkhas2 WHERE esm = ?", {words::personCapital()}), 0);
  for (const PersonBook& book : {PersonBook::persons(), PersonBook::capital()})
    EXPECT_EQ(refusalOf(entry(words::personCapital()), book), persontext::cannotCreateCapital());
  newPerson("first");
  const QString capitalCode =
      db().scalar("SELECT code FROM mashkhas2 WHERE esm = ?", {words::personCapital()}).toString();
  ASSERT_FALSE(capitalCode.isEmpty());
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE esm = ?", {words::personCapital()}), 0);
  // A rename to it is refused; the capital account's own change keeping its name passes.
  PersonEntry rename = entry(words::personCapital());
  rename.change = true;
  rename.oldName = "first";
  rename.code = db().scalar("SELECT code FROM mashkhas WHERE esm = 'first'").toString();
  EXPECT_EQ(refusalOf(rename), persontext::cannotCreateCapital());
  PersonEntry own = entry(words::personCapital());
  own.change = true;
  own.oldName = words::personCapital();
  own.code = capitalCode;
  EXPECT_EQ(refusalOf(own, PersonBook::capital()), "");
}

TEST_P(PersonEntryTest, ARenameReachesEveryTableAndOnlyTheRenamedName) {
  const QString code = newPerson("علی");
  for (const char* other : {"علی رضایی", "a_b", "axb", "علی-رضا"}) newPerson(QString::fromUtf8(other));
  const QStringList names = {"علی", "علی رضایی", "a_b", "axb", "علی-رضا"};
  int invoiceRows = 0;
  for (const QString& n : names) {
    for (const char* t : {"faktor01", "bfaktor01"})
      db().exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, kind, esmcode, tarikh) VALUES (1, 'فروش', ?, '1403/01/01')")
                    .arg(QLatin1String(t)),
                {n});
    for (const char* t : {"ashkhas", "bashkhas"})
      db().exec(planted, QStringLiteral("INSERT INTO %1 (fchcode, kind, esmcode, tarikh, sharh, mondehf) VALUES (9, 'n', ?, "
                               "'1403/01/01', 'x', 1)")
                    .arg(QLatin1String(t)),
                {n});
    for (const char* t : {"checkk", "bcheckk"})
      db().exec(planted, QStringLiteral("INSERT INTO %1 (esmcode, status, bankhesab) VALUES (?, ?, ?)").arg(QLatin1String(t)),
                {n, words::chequeSpent(), n});
    for (const char* t : {"faktorl", "bfaktorl"})
      db().exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, ghymat_2, vahed, kalacode, esm) VALUES (?, 0, 'u', 1, ?)")
                    .arg(QLatin1String(t)),
                {++invoiceRows, n});
    for (const char* t : {"bon", "uhazineh", "umasaleh", "uvhfak"})
      db().exec(planted, QStringLiteral("INSERT INTO %1 (esm) VALUES (?)").arg(QLatin1String(t)), {n});
    db().exec(planted, "INSERT INTO obank (esm, bank) VALUES (?, 'ملی')", {n});
    db().exec(planted, "INSERT INTO uzamin (esmcode) VALUES (?)", {n});
    for (const char* t : {"hazineh", "bhazineh"}) {
      db().exec(planted, QStringLiteral("INSERT INTO %1 (code, sharh) VALUES (-1, ?)").arg(QLatin1String(t)), {n});
      db().exec(planted, QStringLiteral("INSERT INTO %1 (code, sharh) VALUES (-2, ?)").arg(QLatin1String(t)), {n + " خرید"});
    }
  }
  // Person-to-person pairs, as the posting writes them: the first party's
  // row names the other party in front, the other's names the first at the
  // end. A pair may be split between the ledger and its archive.
  qint64 key = 100;
  auto pairRow = [&](const char* table, qint64 k, const QString& esmcode, const QString& sharh) {
    db().exec(planted, QStringLiteral("INSERT INTO %1 (fchcode, kind, esmcode, sharh, mondehf) VALUES (?, 's', ?, ?, 1)")
                  .arg(QLatin1String(table)),
              {k, esmcode, sharh});
  };
  for (const QString& n : names) {
    ++key;  // n first, q the other party
    pairRow("ashkhas", key, n, "به حساب q-بابت");
    pairRow("ashkhas", key, "q", "بابت-به حساب " + n);
    ++key;  // r first, n the other party
    pairRow("ashkhas", key, "r", "به حساب " + n + "-بابت");
    pairRow("ashkhas", key, n, "بابت-به حساب r");
    ++key;  // split: n live, s archived
    pairRow("ashkhas", key, n, "به حساب s-x");
    pairRow("bashkhas", key, "s", "x-به حساب " + n);
    ++key;  // an archived pair with an empty description
    pairRow("bashkhas", key, "t", "به حساب " + n + "-");
    pairRow("bashkhas", key, n, "-به حساب t");
    ++key;  // a pair of two others whose text holds the name
    for (const char* t : {"ashkhas", "ashkhas2", "bashkhas2"}) {
      pairRow(t, key, "u", "به حساب " + n + "-بابت");
      pairRow(t, key, "w", "بابت-به حساب " + n);
    }
  }
  ++key;  // علی first, q the other party, a description that itself begins with "به حساب علی-"
  pairRow("ashkhas", key, "علی", "به حساب q-به حساب علی-وام");
  pairRow("ashkhas", key, "q", "به حساب علی-وام-به حساب علی");

  PersonEntry e;
  e.change = true;
  e.code = code;
  e.oldName = "علی";
  e.name = "حسن";
  e.group = words::groupAll();
  e.address = "a long address";
  saveChangedPerson(ctx(), PersonBook::persons(), e, loadTaxIdentity(db(), code, "x"));

  auto rows = [&](const QString& table, const QString& column, const QString& value) {
    return count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, column), {value});
  };
  const QList<std::pair<QString, QString>> columns = {
      {"faktor01", "esmcode"}, {"bfaktor01", "esmcode"}, {"ashkhas", "esmcode"},  {"bashkhas", "esmcode"},
      {"checkk", "esmcode"},   {"bcheckk", "esmcode"},   {"checkk", "bankhesab"}, {"bcheckk", "bankhesab"},
      {"faktorl", "esm"},      {"bfaktorl", "esm"},      {"bon", "esm"},          {"obank", "esm"},
      {"uhazineh", "esm"},     {"umasaleh", "esm"},      {"uvhfak", "esm"},       {"uzamin", "esmcode"},
      {"hazineh", "sharh"},    {"bhazineh", "sharh"},    {"mashkhas", "esm"},     {"WSHNames", "shname"}};
  for (const auto& [table, column] : columns) {
    EXPECT_EQ(rows(table, column, "علی"), 0) << table.toStdString() << "." << column.toStdString();
    EXPECT_GE(rows(table, column, "حسن"), 1) << table.toStdString() << "." << column.toStdString();
    for (const QString& other : {QStringLiteral("علی رضایی"), QStringLiteral("a_b"), QStringLiteral("axb")})
      EXPECT_GE(rows(table, column, other), 1) << table.toStdString() << " lost " << other.toStdString();
  }
  // An expense description that only contains the name stays.
  EXPECT_EQ(rows("hazineh", "sharh", "علی خرید"), 1);
  // Only the rows whose pair involves the renamed person name him anew, at
  // the place the posting wrote; "علی-رضا" and the others keep their rows.
  auto pairRows = [&](const QString& table, const QString& esmcode, const QString& sharh) {
    return count(QStringLiteral("SELECT count(*) FROM %1 WHERE kind = 's' AND esmcode = ? AND sharh = ?").arg(table),
                 {esmcode, sharh});
  };
  EXPECT_EQ(pairRows("ashkhas", "حسن", "به حساب q-بابت"), 1);
  EXPECT_EQ(pairRows("ashkhas", "q", "بابت-به حساب حسن"), 1);
  EXPECT_EQ(pairRows("ashkhas", "r", "به حساب حسن-بابت"), 1);
  EXPECT_EQ(pairRows("ashkhas", "حسن", "بابت-به حساب r"), 1);
  EXPECT_EQ(pairRows("bashkhas", "s", "x-به حساب حسن"), 1);
  EXPECT_EQ(pairRows("bashkhas", "t", "به حساب حسن-"), 1);
  // The description as typed stays; only the name the posting added changes.
  EXPECT_EQ(pairRows("ashkhas", "حسن", "به حساب q-به حساب علی-وام"), 1);
  EXPECT_EQ(pairRows("ashkhas", "q", "به حساب علی-وام-به حساب حسن"), 1);
  for (const QString& n : names) {
    if (n == "علی") continue;
    SCOPED_TRACE(n.toStdString());
    EXPECT_EQ(pairRows("ashkhas", "q", "بابت-به حساب " + n), 1);
    EXPECT_EQ(pairRows("ashkhas", "r", "به حساب " + n + "-بابت"), 1);
    EXPECT_EQ(pairRows("bashkhas", "s", "x-به حساب " + n), 1);
    EXPECT_EQ(pairRows("bashkhas", "t", "به حساب " + n + "-"), 1);
  }
  for (const QString& n : names)
    for (const char* t : {"ashkhas", "ashkhas2", "bashkhas2"}) {
      EXPECT_EQ(pairRows(t, "u", "به حساب " + n + "-بابت"), 1) << t << " " << n.toStdString();
      EXPECT_EQ(pairRows(t, "w", "بابت-به حساب " + n), 1) << t << " " << n.toStdString();
    }
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE sharh = ?",
                  {persontext::personChangedJournal() + "علی به حسن" + persontext::codeTag() + code}),
            1);
}

// A longer name keeps a pair's description within its column: cut at its
// end, as the posting cut it, on both engines (SQLite kept it longer than the
// column, which a backup then refused; PostgreSQL refused the rename).
TEST_P(PersonEntryTest, ALongerNameKeepsAPairsDescriptionWithinItsColumn) {
  const QString code = newPerson("علی");
  newPerson("r");
  const QString lead = QStringLiteral("به حساب علی-");
  const QString typed(255 - lead.size(), QChar(0x0628));
  db().exec(planted, "INSERT INTO ashkhas (fchcode, kind, esmcode, sharh, mondehf) VALUES (500, 's', 'r', ?, 1)",
            {lead + typed});
  db().exec(planted, "INSERT INTO ashkhas (fchcode, kind, esmcode, sharh, mondehf) VALUES (500, 's', ?, ?, -1)",
            {QStringLiteral("علی"), typed + QStringLiteral("-به حساب r")});
  const QString longer(60, QChar(0x062D));
  PersonEntry e;
  e.change = true;
  e.code = code;
  e.oldName = "علی";
  e.name = longer;
  e.group = words::groupAll();
  e.address = "a long address";
  saveChangedPerson(ctx(), PersonBook::persons(), e, loadTaxIdentity(db(), code, "x"));
  EXPECT_EQ(db().scalar("SELECT sharh FROM ashkhas WHERE fchcode = 500 AND esmcode = 'r'").toString(),
            (QStringLiteral("به حساب ") + longer + QLatin1Char('-') + typed).left(255));
  EXPECT_EQ(db().scalar("SELECT sharh FROM ashkhas WHERE fchcode = 500 AND esmcode = ?", {longer}).toString(),
            typed + QStringLiteral("-به حساب r"));
}

// A person's stamp (the moment of the last posting on the account, of the
// save for a new one) is a moment its own transaction checked: a text, or a
// moment kept from a transaction that has ended, is refused before anything
// is written.
TEST_P(PersonEntryTest, APersonsStampTakesOnlyAMomentItsOwnTransactionChecked) {
  newPerson("علی");
  const QString now = ctx().nowDateTime();
  const PostingMoment kept = [&] {
    BooksTransaction tx(db());
    const PostingMoment at = tx.check(now);
    updateBalance(db(), "mashkhas", "علی", 5, at);
    tx.commit();
    return at;
  }();
  EXPECT_EQ(db().scalar("SELECT tarikh FROM mashkhas WHERE esm = ?", {QStringLiteral("علی")}).toString(), now);
  {
    BooksTransaction tx(db());
    EXPECT_THROW(updateBalance(db(), "mashkhas", "علی", 5, kept), AppError);
    PersonRow p;
    p.esm = "رضا";
    p.tarikh = now;
    EXPECT_THROW(insertPerson(db(), "mashkhas", p), AppError);
  }
  EXPECT_DOUBLE_EQ(balance("علی"), 5);
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE esm = ?", {QStringLiteral("رضا")}), 0);
}

TEST_P(PersonEntryTest, APhoneOnlyChangeWritesThreeThingsAndRenamesNothing) {
  const QString code = newPerson("p1");
  db().exec(planted, "INSERT INTO faktor01 (fakcode, kind, esmcode) VALUES (1, 'فروش', 'p1')");
  const int journal = count("SELECT count(*) FROM sandoogh");
  PersonEntry e;
  e.change = true;
  e.code = code;
  e.oldName = "p1";
  e.name = "p1";
  e.phone = "0711";
  e.group = words::groupAll();
  e.address = "address of p1";
  TaxIdentity t = loadTaxIdentity(db(), code, e.address);
  t.nationalCode = "0013542419";
  saveChangedPerson(ctx(), PersonBook::persons(), e, t);
  EXPECT_EQ(db().scalar("SELECT phone FROM mashkhas WHERE esm = 'p1'").toString(), "0711");
  EXPECT_EQ(db().scalar("SELECT nationalCode FROM PersonExtraInfo WHERE personId = ?", {code.toLongLong()}).toString(),
            "0013542419");
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh"), journal + 1);
  EXPECT_EQ(count("SELECT count(*) FROM sandoogh WHERE sharh = ?",
                  {persontext::personChangedJournal() + "p1 به p1" + persontext::codeTag() + code}),
            1);

  // Without the right a change is refused by the service itself.
  logInClerk(false);
  e.phone = "0712";
  EXPECT_THROW(saveChangedPerson(ctx(), PersonBook::persons(), e, t), AppError);
  EXPECT_EQ(db().scalar("SELECT phone FROM mashkhas WHERE esm = 'p1'").toString(), "0711");
  // A person renamed meanwhile by another computer is not found.
  logInAdministrator();
  db().exec(planted, "UPDATE mashkhas SET esm = 'other' WHERE esm = 'p1'");
  EXPECT_THROW(saveChangedPerson(ctx(), PersonBook::persons(), e, t), DbError);
}

// A change holds its texts to their columns as a new person does: a
// description of 500 characters is cut to the column's 50 on both engines
// (PostgreSQL refused it with the error box, SQLite kept it whole); a name
// longer than its column is refused, first by the rules with the focus on
// the name, then by the service itself.
TEST_P(PersonEntryTest, AChangeHoldsItsTextsToTheirColumns) {
  const QString code = newPerson("p1");
  PersonEntry e = entry("p1");
  e.change = true;
  e.code = code;
  e.oldName = "p1";
  e.notes = QString(500, QChar(0x062A));
  e.guarantorNotes = QString(49, QChar(0x062A)) + QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
  const TaxIdentity t = loadTaxIdentity(db(), code, e.address);
  saveChangedPerson(ctx(), PersonBook::persons(), e, t);
  EXPECT_EQ(db().scalar("SELECT tozihat FROM mashkhas WHERE esm = 'p1'").toString(), QString(50, QChar(0x062A)));
  EXPECT_EQ(db().scalar("SELECT tozihatzamen FROM mashkhas WHERE esm = 'p1'").toString(),
            QString(49, QChar(0x062A)) + QString::fromUtf8("\xF0\x9F\x98\x80"));

  e.name = QString(61, QChar(0x0628));
  const std::optional<PersonRefusal> refusal = checkPersonEntry(db(), PersonBook::persons(), e, false);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->text, personNameTooLongText(60));
  EXPECT_EQ(refusal->focus, PersonFocus::Name);
  EXPECT_THROW(saveChangedPerson(ctx(), PersonBook::persons(), e, t), AppError);
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE esm = 'p1'"), 1);
  e.name = QString(60, QChar(0x0628));
  EXPECT_FALSE(checkPersonEntry(db(), PersonBook::persons(), e, false).has_value());
}

TEST(PersonRenameText, OnlyTheLeadOrTailThePostingWrote) {
  const QString a = QStringLiteral("علی");
  const QString b = QStringLiteral("حسن");
  EXPECT_EQ(renameInToAccountText("به حساب علی-بابت", a, b), "به حساب حسن-بابت");
  EXPECT_EQ(renameInToAccountText("به حساب علی-", a, b), "به حساب حسن-");
  EXPECT_EQ(renameInToAccountText("به حساب علی", a, b), "به حساب حسن");
  EXPECT_EQ(renameInToAccountText("بابت-به حساب علی", a, b), "بابت-به حساب حسن");
  EXPECT_EQ(renameInToAccountText("به حساب علی-رضا-وام", a, b), "به حساب حسن-رضا-وام");
  EXPECT_EQ(renameInToAccountText("به حساب علی رضایی-بابت", a, b), "به حساب علی رضایی-بابت");
  EXPECT_EQ(renameInToAccountText("به حساب علیرضا", a, b), "به حساب علیرضا");
  EXPECT_EQ(renameInToAccountText("بابت-به حساب علیرضا", a, b), "بابت-به حساب علیرضا");
  EXPECT_EQ(renameInToAccountText("x-به حساب علی-بابت", a, b), "x-به حساب علی-بابت");
  EXPECT_EQ(renameInToAccountText("علی-بابت", a, b), "علی-بابت");
  EXPECT_EQ(renameInToAccountText("به حساب a_b-x", "a_b", "c"), "به حساب c-x");
  EXPECT_EQ(renameInToAccountText("به حساب axb-x", "a_b", "c"), "به حساب axb-x");
}

INSTANTIATE_ENGINES(PersonEntryTest);

}  // namespace
