/*
 * Gives the day-book tests a journal with known contents. add() writes one row in a committed
 * transaction of its own and returns its key, addJournal() keeps eight such keys in k1 to k8, and
 * the two keys() helpers turn a query's result or a filled model back into a key list in its own
 * order, so expectations can name rows by key. The keys are 0 until addJournal() has run.
 */
#pragma once
// A small journal for the day-book tests: rows of several books, days,
// operations, directions, users and banks, written through the shared
// writers; and the keys a list or select gives back.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <memory>

#include "books/postings.h"
#include "books/stored_words.h"
#include "expenses/day_book_filter.h"
#include "expenses/day_book_model.h"
#include "foundation/db/database.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace daybook {

inline QString user1() { return QStringLiteral("علی"); }
inline QString user2() { return QStringLiteral("رضا"); }
inline QString bank1() { return QStringLiteral("ملت"); }
inline QString bank2() { return QStringLiteral("ملی"); }
inline QString today() { return QStringLiteral("1403/01/05"); }

class DayBookTest : public BooksTest {
 protected:
  qint64 add(const QString& tarikh, const QString& book, double amount, const QString& sharh,
             const QString& amal = words::opAdd(), const QString& karkard = words::noDirection(),
             const QString& user = user1(), const QString& other = QString()) {
    TestTransaction tx(db());
    const qint64 key = insertCashRowGetId(db(), testMoment(tarikh), {amal, sharh, amount, book, karkard, user, other});
    tx.commit();
    return key;
  }

  // Eight rows from 1402/12/26 to 1403/01/06 (today is 1403/01/05).
  void addJournal() {
    // Keys follow the order of writing, not the dates: by date the rows run k6, k5, k1, k7, k8,
    // k2, k3, k4, so sorting by key gives a different list.
    k1 = add("1403/01/01-08:00:00", words::bookCash(), 100, "فروش نقدی", words::opAdd(), words::received());
    k2 = add("1403/01/05-09:00:00", words::bookBank(), 500, "واریز ملت", words::opAdd(), words::received(), user1(),
             bank1());
    k3 = add("1403/01/05-23:59:59", words::bookBank(), -200, "برداشت ملی", words::opDelete(), words::paid(), user2(),
             bank2());
    // The %, the _ in k5 and the backslash in k8 have a special meaning in an SQL LIKE pattern.
    k4 = add("1403/01/06-10:00:00", words::bookPersons(), -300, "تسویه 50% حساب", words::opChange(),
             words::noDirection(), user2());
    // Seven days before 1403/01/05 is 1402/12/27, as Esfand 1402 has 29 days. This midnight is the
    // window's first second and k3 its last; k6 and k4 fall just outside.
    k5 = add("1402/12/27-00:00:00", words::bookInvoice(), 1000, "فاكتور فروش_1", words::opAdd(), words::received());
    k6 = add("1402/12/26-12:00:00", words::bookExpense(), -50, "اجاره", words::opAdd(), words::paid());
    k7 = add("1403/01/03-10:00:00", words::bookCapital(), 700, "آورده", words::opAdd(), words::noDirection());
    k8 = add("1403/01/04-10:00:00", words::bookMisc(), 0, "یادداشت a\\b", words::opAdd(), words::noDirection(),
             user2());
  }

  QList<qint64> keys(const DayBookQuery& q) {
    // The select has to return the key as its first column.
    QSqlQuery r = db().query(q.sql, q.values);
    QList<qint64> out;
    while (r.next()) out << r.value(0).toLongLong();
    return out;
  }
  static QList<qint64> keys(const DayBookModel& m) {
    QList<qint64> out;
    for (int i = 0; i < m.rowCount(); ++i) out << m.row(i).keylid;
    return out;
  }


 public:
  qint64 k1 = 0, k2 = 0, k3 = 0, k4 = 0, k5 = 0, k6 = 0, k7 = 0, k8 = 0;
};

}  // namespace daybook
