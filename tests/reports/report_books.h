/*
 * Inserts one record per call, binding the values a test cares about and filling the remaining
 * columns with constants. Invoice rows, headers, cheques and ledger rows carry the person p1
 * unless a row names another, but none of them creates that person's record. No helper updates a
 * second table: a header's total or a bank's balance is simply the number passed in. Generated
 * codes come from counters inside the functions, which keep rising for the life of the test
 * process, so a test must not expect a particular code.
 */
#pragma once
// Small books for the report tests, written row by row into the tables the
// reports read: years, goods, invoice rows and headers, expenses, cheques,
// banks and persons.

#include <QString>
#include <QVariant>

#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "support/test_transactions.h"

namespace reportbooks {

inline QString services() { return words::goodsServices(); }

inline qint64 addGood(Database& db, const QString& kala, const QString& group, double tedad, double ghymat,
                      bool vatIncluded = false, double vatPercent = 0) {
  return db.insertReturningKey(planted, QStringLiteral("INSERT INTO anbar (kala, tedad, ghymat, gooroh, anbarnum, vahed1, "
                                              "VATIncluded, VATPercent) VALUES (?, ?, ?, ?, '1', 'u', ?, ?)"),
                               {kala, tedad, ghymat, group, vatIncluded ? 1 : 0, vatPercent}, QStringLiteral("cod"));
}

// Tests fill this by position, so the field order is part of its use: swapping two of the doubles
// would still compile and silently change the amounts.
struct Row {
  QString kind;
  QString kala;
  QString group;
  double tedad = 0;
  double ghymat = 0;  // cost price
  double ghymat2 = 0;  // the row's price
  QString tarikh;
  double rowDiscount = 0;
  double vat = 0;
  QString esm = QStringLiteral("p1");
  QString table = QStringLiteral("faktorl");
};

inline void addRow(Database& db, const Row& r) {
  // The first row gets 101. kalacode is 1 for every row, so goods differ here by kala, not by
  // code.
  static qint64 fakcode = 100;
  db.exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, vahed, "
                         "kalacode, esm, gooroh, rowDiscount, VATVal) VALUES (?, 1, ?, ?, ?, ?, ?, ?, 'u', 1, ?, ?, ?, ?)")
              .arg(r.table),
          {++fakcode, r.kind, r.kala, r.tedad, r.ghymat, r.ghymat2, r.tarikh, r.esm, r.group, r.rowDiscount, r.vat});
}

inline void addHeader(Database& db, const QString& kind, const QString& tarikh, double total) {
  // Starts far above addRow's counter (first header 5001, first row 101), so a header and a row do
  // not normally share a fakcode.
  static qint64 fakcode = 5000;
  db.exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, "
                         "mondehfkh, gn) VALUES (?, ?, 1, 'p1', ?, ?, 0, 0, 0)"),
          {++fakcode, kind, tarikh, total});
}

inline void addExpense(Database& db, const QString& kind, const QString& pardar, double amount, const QString& tarikh,
                       const QString& table = QStringLiteral("hazineh")) {
  static qint64 code = 1;
  // The table name goes in through arg because SQL cannot bind an identifier. pardar is bound
  // last, although it is the third parameter.
  db.exec(planted, QStringLiteral("INSERT INTO %1 (code, kind, fakcode, naghd, mablagh, tarikh, sharh, gn, pardar) "
                         "VALUES (?, ?, 0, 0, ?, ?, '', 0, ?)")
              .arg(table),
          {++code, kind, amount, tarikh, pardar});
}

inline void addCheque(Database& db, const QString& kind, const QString& status, double amount, const QString& tarikh,
                      const QString& ledger = words::ledgerPersons()) {
  db.exec(planted, QStringLiteral("INSERT INTO checkk (fakcode, faknum, esmcode, kind, shoomarehch, bank, tarikh, mablaghch, "
                         "status, ashkhas_table) VALUES (0, 0, 'p1', ?, '1', 'b', ?, ?, ?, ?)"),
          {kind, tarikh, amount, status, ledger});
}

inline void addBank(Database& db, const QString& name, const QString& account, double balance, double initBalance = 0) {
  db.exec(planted, QStringLiteral("INSERT INTO bank (Esmbank, shhesab, moojodi, initBalance) VALUES (?, ?, ?, ?)"),
          {name, account, balance, initBalance});
}

inline void addPerson(Database& db, const QString& name, const QString& group, double balance) {
  static qint64 code = 100;
  db.exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, gooroh) VALUES (?, ?, ?, ?)"),
          {++code, name, balance, group});
}

inline void addLedgerRow(Database& db, const QString& table, const QString& sharh, double amount) {
  // The date is fixed at the first moment of 1403, so a report limited to a later period will not
  // find these rows.
  db.exec(planted, QStringLiteral("INSERT INTO %1 (fchcode, kind, esmcode, tarikh, sharh, mondehf) VALUES (1, 'u', 'p1', "
                         "'1403/01/01-00:00:00', ?, ?)")
              .arg(table),
          {sharh, amount});
}

inline QString addYear(Database& db, const QString& name, const QString& start, bool active) {
  // Goes through the program's own year creation instead of a plain insert, with the active flag
  // passed as text.
  return FiscalYearGuard::createYear(db, name, start, active ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace reportbooks
