/*
 * Tests plant rows straight into anbar with addGoods, run the code under test with ctx(), then
 * read the result back by cod or by day-book text. A planted row skips the dialog's checks and
 * postings. So a stock planted with it has no invoice line and no capital posting behind it.
 */
#pragma once
// A fresh database with a first fiscal year and a logged-in user, and small
// readers of the goods rows the tests check.

#include <QSqlQuery>

#include "books/first_year_fixture.h"
#include "books/postings.h"
#include "books/stored_words.h"
#include "support/test_transactions.h"

class GoodsTest : public FirstYearTest {
 protected:
  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), QString()}; }

  qint64 addGoods(const QString& kala, const QString& warehouse, double tedad, double ghymat, double ghymatf = 0,
                  const QString& group = QStringLiteral("g"), double saghf = 0) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala, anbarnum, tedad, ghymat, ghymatf, gooroh, saghf, joz, vahed1, vahed2, "
                       "kharab, p2, p3, p4, barcode) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'u', '', 0, 0, 0, 0, '')"),
        {kala, warehouse, tedad, ghymat, ghymatf, group, saghf}, QStringLiteral("cod"));
  }
  double value(const QString& column, qint64 cod) {
    // The column name is joined into the SQL, as a placeholder cannot stand for one.
    return db().scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM anbar WHERE cod = ?"), {cod}).toDouble();
  }
  int goodsJournalRows(const QString& sharh) {
    return count(QStringLiteral("SELECT count(*) FROM sandoogh WHERE nov = ? AND sharh = ?"), {words::bookGoods(), sharh});
  }
};
