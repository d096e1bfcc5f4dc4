#pragma once
// One article (an `anbar` row) as the goods picker and the invoice's article
// box read it: the select of its columns and the reading of a row of it.

#include <QString>

class QSqlQuery;

struct ArticleRow {
  qint64 cod = 0;
  QString kala;
  double tedad = 0;
  double ghymat = 0;  // buy price of one first unit
  QString vahed1;
  QString vahed2;
  double joz = 0;  // first units in one second unit
  double saghf = 0;  // reorder ceiling
  QString gooroh;
  double ghymatf = 0;
  QString anbarnum;
  double p2 = 0;
  double p3 = 0;
  double p4 = 0;
  double vatPercent = 0;
  bool vatIncluded = false;
  QString barcode;
  QString userCode;  // the manual code
};

// "SELECT <the columns readArticleRow reads> FROM anbar ", for a where clause
// or an order to follow.
QString articleRowSelect();
// The current row of a query of articleRowSelect().
ArticleRow readArticleRow(const QSqlQuery& q);
