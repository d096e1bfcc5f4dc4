/*
 * Gives a test a filled database and two ways to put cheques into it. SetUp builds the books on
 * EngineTest's database and fixes the session and clock, which TearDown clears again. postCheque
 * sends a filled-in entry through the posting code, while addRow inserts a register row without
 * calling it, so a test picks the first when balances matter and the second when only the list
 * does. Both wrap their write in a transaction of their own and return the new cheque's code,
 * which cheque() turns back into a record.
 */
#pragma once
// Books for the cheque tests: the first fiscal year, today fixed at
// 1403/02/10, the administrator logged in, two persons of the first book, one
// of the capital book, and two bank accounts. Short reads of rows, balances
// and journal sums.

#include <QSqlQuery>

#include "banking/cheque_postings.h"
#include "banking/cheques.h"
#include "banking/sample_banks.h"
#include "books/fiscal_year.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Dates are text with the year first, and a time is joined on with a dash: "1403/02/10" becomes
// "1403/02/10-09:00:00" in postCheque.
const QString kToday = QStringLiteral("1403/02/10");
const QString kAli = QStringLiteral("علی");
const QString kReza = QStringLiteral("رضا");
const QString kPartner = QStringLiteral("شریک");
const QString kMellat = QStringLiteral("ملت");
const QString kMelli = QStringLiteral("ملی");

class ChequeTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    // The clock is two callbacks, one for the date and one for the time, so expectations about due
    // dates do not depend on the day the tests run.
    FiscalYearGuard::setClock([] { return kToday; }, [] { return QStringLiteral("10:20:30"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    books::addPerson(db(), kAli);
    books::addPerson(db(), kReza);
    // The partner lives in mashkhas2, so balance(kPartner) needs that name as its second argument;
    // the default looks in mashkhas.
    books::addPerson(db(), kPartner, QStringLiteral("mashkhas2"));
    books::addBank(db(), kMellat);
    books::addBank(db(), kMelli);
  }
  void TearDown() override {
    // The session and the clock outlive the fixture object, so both are undone here or the next
    // test in the process would start with them.
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  PostingContext ctx() { return PostingContext{db(), sessiontext::administrator(), kToday}; }

  // The table and the condition are joined into the statement as text and only the values are
  // bound, so the condition carries one ? for each value, in the same order. An empty condition
  // counts the whole table.
  int count(const QString& table, const QString& where = QString(), const QVariantList& values = {}) {
    return db()
        .scalar(QStringLiteral("SELECT count(*) FROM ") + table +
                    (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                values)
        .toInt();
  }
  double value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  double balance(const QString& person, const QString& master = QStringLiteral("mashkhas")) {
    return value(QStringLiteral("SELECT mondeh FROM ") + master + QStringLiteral(" WHERE esm=?"), {person});
  }
  double bank(const QString& name) { return value(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank=?"), {name}); }
  double cash() { return value(QStringLiteral("SELECT sanMj FROM asandooghs WHERE akey=1")); }
  double bookSum(const QString& nov) {
    return value(QStringLiteral("SELECT COALESCE(sum(Bestankar_bdehkar),0) FROM sandoogh WHERE nov=?"), {nov});
  }
  ChequeRecord cheque(qint64 code) {
    const std::optional<ChequeRecord> r = readCheque(db(), QStringLiteral("checkk"), code);
    // gtest's ASSERT macros need a void function, so a missing cheque is recorded with EXPECT and
    // an empty record is returned in place of reading an empty optional.
    EXPECT_TRUE(r.has_value()) << "cheque " << code;
    return r.value_or(ChequeRecord{});
  }

  ChequeEntry entry(bool paid, double amount, const QString& person = kAli, const QString& bank = kMellat) {
    ChequeEntry e;
    e.paid = paid;
    e.person = person;
    // The ledger table and the book word change together for the partner; other persons keep the
    // defaults of ChequeEntry.
    if (person == kPartner) {
      e.ledgerTable = words::ledgerCapital();
      e.bookWord = words::bookCapital();
    }
    e.due = kToday;
    e.bank = bank;
    e.number = QStringLiteral("1001");
    e.sharh = QStringLiteral("شرح");
    e.account = QStringLiteral("12-34");
    e.amount = amount;
    return e;
  }
  // A cheque posted on a person's account as the cheque dialog posts it; its
  // number is its amount.
  qint64 postCheque(bool paid, double amount, const QString& person = kAli, const QString& due = kToday) {
    ChequeEntry e = entry(paid, amount, person);
    e.due = due;
    // The cast drops any fraction: 200 gives "200", 99.5 would give "99". Two cheques of one
    // amount share a number.
    e.number = QString::number(static_cast<qint64>(amount));
    const QString now = kToday + QStringLiteral("-09:00:00");
    TestTransaction tx(db());
    const qint64 code = postChequeEntry(ctx(), e, words::opAdd(), testMoment(now), testMoment(now));
    tx.commit();
    return code;
  }
  // A row written straight into the table, as a document's settlement writes it.
  qint64 addRow(const QString& kind, const QString& status, double amount, const QString& number = QString(),
                const QString& due = kToday) {
    ChequeRow r;
    // The row belongs to kAli whatever its kind, with the persons' ledger and book words to match.
    r.esmcode = kAli;
    r.kind = kind;
    r.shoomarehch = number;
    r.bank = kMellat;
    r.tarikh = due;
    r.mablaghch = amount;
    r.status = status;
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    TestTransaction tx(db());
    const qint64 code = insertChequeRecord(db(), testMoment(kToday + QStringLiteral("-08:00:00")), r).toLongLong();
    tx.commit();
    return code;
  }
};

}  // namespace
