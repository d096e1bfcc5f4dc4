/*
 * Gives the construction suites their base class, with a prepared book, builders for deals and
 * readers of what a save posted. Setup goes from the engine's database to the year, the login and
 * then the rows, since later steps use what earlier ones made. The builders return plain values
 * that carry projectId_ and write nothing; a test passes them to a settlement together with ctx().
 * To check the postings, a test takes lastJournalKey() before the save and reads journalAfter()
 * with that key, then compares the balances.
 */
#pragma once
// A small construction book for the deal tests: a fiscal year, the
// administrator logged in, a defined person, a bank and one project.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "banking/sample_banks.h"
#include "books/books_fixture.h"
#include "books/fiscal_year.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/deal_settlement.h"
#include "construction/materials_deals.h"
#include "construction/project_expenses.h"
#include "construction/unit_invoices.h"
#include "foundation/db/database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace construction_test {

inline QString person() { return QStringLiteral("حسن کریمی"); }
inline QString projectName() { return QStringLiteral("برج نگین"); }

// The members stand in the column order of the SELECT in journalAfter, which fills them by
// position, so a change of one needs the other. Equality is the defaulted one and compares amount
// exactly, without a tolerance.
struct JournalLine {
  QString amal;
  QString sharh;
  double amount = 0;
  QString nov;
  QString karkard;
  QString other;
  bool operator==(const JournalLine&) const = default;
};

// GoogleTest prints a failed comparison through this operator; without it the rows would show as
// raw bytes.
inline std::ostream& operator<<(std::ostream& os, const JournalLine& r) {
  return os << r.amal.toStdString() << " | " << r.sharh.toStdString() << " | " << r.amount << " | "
            << r.nov.toStdString() << " | " << r.karkard.toStdString() << " | " << r.other.toStdString();
}

class ConstructionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // As text this start sorts before any real date, so 1403 has no lower bound for the dates the
    // tests use.
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("1"));
    // The session is one object for the whole process, which is why TearDown resets it.
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    {
      TestTransaction tx(db());
      books::addPerson(db(), person());
      books::addBank(db());
      tx.commit();
    }
    // The database makes the key and ProID returns it for the builders. vaheds starts at 0, so a
    // test that saves units raises it first.
    projectId_ = db().insertReturningKey(planted, QStringLiteral("INSERT INTO uprj (PrMo, Pname, tarikh, tozihat, vaheds) "
                                                        "VALUES ('A1', ?, '1403/01/05', '', 0)"),
                                         {projectName()}, QStringLiteral("ProID"));
  }
  void TearDown() override {
    // Clock and session outlive a test, so both are put back before the base class tears down,
    // even when a failed ASSERT left the test before its own reset.
    FiscalYearGuard::resetClock();
    Session::instance().reset();
    EngineTest::TearDown();
  }
  // The user is read at the call, so a context made after a second login carries the new user. The
  // empty last member is the working date.
  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), QString()}; }
  // A person defined through the persons' writer, as a fixture row.
  qint64 definePerson(const QString& name) {
    TestTransaction tx(db());
    const qint64 code = books::addPerson(db(), name);
    tx.commit();
    return code;
  }
  double scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  qint64 count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toLongLong(); }
  qint64 lastJournalKey() {
    // An empty journal gives 0, and journalAfter(0) then reads it from its first row.
    return db().scalar(QStringLiteral("SELECT coalesce(max(keylid),0) FROM sandoogh")).toLongLong();
  }
  // Returns the rows posted after the given key, that key's own row excluded, in the order they
  // were written.
  QList<JournalLine> journalAfter(qint64 key) {
    QSqlQuery q = db().query(QStringLiteral("SELECT amal, sharh, Bestankar_bdehkar, nov, karkard, B_darsad_other "
                                            "FROM sandoogh WHERE keylid > ? ORDER BY keylid"),
                             {key});
    QList<JournalLine> rows;
    while (q.next())
      rows << JournalLine{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                          q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    return rows;
  }
  // The balance is signed: a remainder of a sale to the person raises it, one of a purchase lowers
  // it.
  double personBalance() { return scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {person()}); }
  double bankBalance() {
    return scalar(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank = ?"), {books::bankName()});
  }

  LandDeal landDeal(const QString& kind, double price, const QString& name = person()) {
    LandDeal d;
    d.pid = projectId_;
    d.kind = kind;
    d.faknum = 7;
    d.esmcode = name;
    d.tarikh = QStringLiteral("1403/02/10");
    d.price = price;
    d.vahed = QStringLiteral("متر");
    // With a size of 1 the price is also the deal's total; a test that sets another size gets
    // price times size.
    d.sizew = 1;
    return d;
  }
  // A materials purchase of the person, number 12 of 1403/03/04, without lines.
  MaterialsDeal materialsPurchase() {
    MaterialsDeal d;
    d.pid = projectId_;
    d.kind = words::invoicePurchase();
    d.faknum = 12;
    d.esm = person();
    d.tarikh = QStringLiteral("1403/03/04");
    return d;
  }
  // A lump sum of 2,000 for the builder's wages, number 3 of 1403/04/01: an
  // expense ("پرداختی") or a receipt ("دریافتی") of the person.
  ProjectExpense lumpSumExpense(const QString& pardar, const QString& name = person()) {
    ProjectExpense e;
    e.pid = projectId_;
    e.name = QStringLiteral("دستمزد بنا");
    e.pardar = pardar;
    e.esm = name;
    e.tarikh = QStringLiteral("1403/04/01");
    e.num = 3;
    e.price = 2'000;
    return e;
  }
  // A unit sale to the person, number 3 of 1403/04/05, its units still to pick.
  UnitInvoice unitSale() {
    UnitInvoice i;
    i.pid = projectId_;
    i.kind = words::invoiceSale();
    i.esm = person();
    i.fnum = 3;
    i.tarikh = QStringLiteral("1403/04/05");
    return i;
  }
  // With change set, the deal should come from readLandDeal, so that it carries the key of the
  // stored deal it replaces.
  LandDealSave saveOf(const LandDeal& deal, const DealPayment& payment, bool change = false) {
    return LandDealSave{deal, payment, projectName(), change};
  }

  qint64 projectId_ = 0;
};

}  // namespace construction_test
