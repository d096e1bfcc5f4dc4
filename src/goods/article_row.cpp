/*
 * Reads an article by column position: the select's list and the member list below keep the same
 * order, so a column added, dropped or moved in one must change in the other too.
 */
#include "goods/article_row.h"

#include <QSqlQuery>

#include "foundation/db/row_reader.h"

QString articleRowSelect() {
  return QStringLiteral(
      "SELECT cod,kala,tedad,ghymat,vahed1,vahed2,joz,saghf,gooroh,ghymatf,anbarnum,p2,p3,p4,VATPercent,VATIncluded,"
      "barcode,userCode FROM anbar ");
}

ArticleRow readArticleRow(const QSqlQuery& q) {
  using R = ArticleRow;
  R r;
  // Only a stored 1 reads as VAT included; NULL converts to 0 and so gives false.
  readRow(q, r, &R::cod, &R::kala, &R::tedad, &R::ghymat, &R::vahed1, &R::vahed2, &R::joz, &R::saghf, &R::gooroh,
          &R::ghymatf, &R::anbarnum, &R::p2, &R::p3, &R::p4, &R::vatPercent,
          readWith(&R::vatIncluded, [](const QVariant& v) { return v.toInt() == 1; }), &R::barcode, &R::userCode);
  return r;
}
