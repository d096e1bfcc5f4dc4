#pragma once
// Small books for the posting tests: names, persons, the invariants every
// sequence of postings must keep, and a snapshot of every balance, stock
// figure and total.

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>
#include <cmath>

#include "books/cash_box.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "support/test_transactions.h"

namespace books {

inline QString warehouse() { return QStringLiteral("انبار مرکزی"); }
inline QString bankName() { return QStringLiteral("ملت شعبه مرکزی"); }

inline QString dateTime() { return QStringLiteral("1403/02/10-10:20:30"); }

inline qint64 addPerson(Database& db, const QString& name, const QString& table = QStringLiteral("mashkhas")) {
  PersonRow p;
  p.esm = name;
  p.gooroh = words::groupAll();
  p.tarikh = dateTime();
  TestTransaction tx(db);
  const qint64 code = insertPerson(db, table, p).toLongLong();
  tx.commit();
  return code;
}

inline double round3(double v) { return std::round(v * 1000) / 1000; }

// Every balance, stock figure and running total, keyed by what it is.
inline QMap<QString, double> snapshot(Database& db) {
  QMap<QString, double> m;
  // Grouped sums leave out zeros: a reversed document leaves its groups at 0.
  auto collect = [&](const QString& prefix, const QString& sql) {
    QSqlQuery q = db.query(sql);
    while (q.next()) {
      const double v = round3(q.value(1).toDouble());
      if (v != 0 || !sql.contains(QLatin1String("GROUP BY"))) m.insert(prefix + q.value(0).toString(), v);
    }
  };
  collect(QStringLiteral("person:"), QStringLiteral("SELECT esm,mondeh FROM mashkhas"));
  collect(QStringLiteral("capital:"), QStringLiteral("SELECT esm,mondeh FROM mashkhas2"));
  collect(QStringLiteral("bank:"), QStringLiteral("SELECT Esmbank,moojodi FROM bank"));
  collect(QStringLiteral("cash:"), QStringLiteral("SELECT akey,sanMj FROM asandooghs"));
  collect(QStringLiteral("stock:"), QStringLiteral("SELECT kala,tedad FROM anbar"));
  collect(QStringLiteral("discounts:"), QStringLiteral("SELECT tarikh,sum(mablagh) FROM hazineh GROUP BY tarikh"));
  collect(QStringLiteral("book:"), QStringLiteral("SELECT nov,sum(Bestankar_bdehkar) FROM sandoogh GROUP BY nov"));
  collect(QStringLiteral("ledger:"), QStringLiteral("SELECT esmcode,sum(mondehf) FROM ashkhas GROUP BY esmcode"));
  for (const char* t : {"faktor01", "faktorl", "checkk", "tghest", "TaxTable"})
    m.insert(QStringLiteral("rows:") + QLatin1String(t),
             db.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toDouble());
  // Journal rows only grow; their sums per book are compared above.
  return m;
}

// The invariants of the books: each person's balance is the sum of the
// person's ledger rows; each bank's balance is its opening balance plus its
// movements in the day book; the cash box's total is the sum of its movements.
inline void expectBooksBalanced(Database& db) {
  for (const auto& [master, ledger] : {std::pair{"mashkhas", "ashkhas"}, std::pair{"mashkhas2", "ashkhas2"}}) {
    QSqlQuery q = db.query(QStringLiteral("SELECT m.esm, m.mondeh, (SELECT COALESCE(sum(l.mondehf),0) FROM %1 l "
                                          "WHERE l.esmcode=m.esm) FROM %2 m")
                               .arg(QLatin1String(ledger), QLatin1String(master)));
    while (q.next())
      EXPECT_NEAR(q.value(1).toDouble(), q.value(2).toDouble(), 1e-6)
          << master << " balance of " << q.value(0).toString().toStdString();
  }
  QSqlQuery b = db.query(
      QStringLiteral("SELECT b.Esmbank, b.moojodi, b.initBalance, (SELECT COALESCE(sum(s.Bestankar_bdehkar),0) "
                     "FROM sandoogh s WHERE s.nov=? AND s.B_darsad_other=b.Esmbank AND s.sharh<>?) FROM bank b"),
      {words::bookBank(), QStringLiteral("موجودی اولیه بانک")});
  while (b.next())
    EXPECT_NEAR(b.value(1).toDouble(), b.value(2).toDouble() + b.value(3).toDouble(), 1e-6)
        << "bank " << b.value(0).toString().toStdString();
  const double cash = readCashBalance(db);
  const double moves =
      db.scalar(QStringLiteral("SELECT COALESCE(sum(Bestankar_bdehkar),0) FROM sandoogh WHERE nov=?"), {words::bookCash()})
          .toDouble();
  EXPECT_NEAR(cash, moves, 1e-6) << "cash box";
}

}  // namespace books
