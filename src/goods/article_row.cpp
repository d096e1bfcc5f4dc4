#include "goods/article_row.h"

#include <QSqlQuery>

QString articleRowSelect() {
  return QStringLiteral(
      "SELECT cod,kala,tedad,ghymat,vahed1,vahed2,joz,saghf,gooroh,ghymatf,anbarnum,p2,p3,p4,VATPercent,VATIncluded,"
      "barcode,userCode FROM anbar ");
}

ArticleRow readArticleRow(const QSqlQuery& q) {
  ArticleRow r;
  r.cod = q.value(0).toLongLong();
  r.kala = q.value(1).toString();
  r.tedad = q.value(2).toDouble();
  r.ghymat = q.value(3).toDouble();
  r.vahed1 = q.value(4).toString();
  r.vahed2 = q.value(5).toString();
  r.joz = q.value(6).toDouble();
  r.saghf = q.value(7).toDouble();
  r.gooroh = q.value(8).toString();
  r.ghymatf = q.value(9).toDouble();
  r.anbarnum = q.value(10).toString();
  r.p2 = q.value(11).toDouble();
  r.p3 = q.value(12).toDouble();
  r.p4 = q.value(13).toDouble();
  r.vatPercent = q.value(14).toDouble();
  r.vatIncluded = q.value(15).toInt() == 1;
  r.barcode = q.value(16).toString();
  r.userCode = q.value(17).toString();
  return r;
}
