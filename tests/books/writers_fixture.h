#pragma once
// The fixture of the writer tests: books in their first fiscal year, a
// posting context of the administrator on a fixed working date, and short reads of counts and values.

#include <QSqlQuery>

#include "books/postings.h"
#include "books/stored_words.h"
#include "support/test_db.h"

namespace {

const QString kUser = QStringLiteral("مدیر سیستم");

class WritersTest : public BooksTest {
 protected:
  PostingContext ctx() { return PostingContext{db(), kUser, QStringLiteral("1403/02/10")}; }
  int count(const QString& table, const QString& where = QString(), const QVariantList& values = {}) {
    return db().scalar(QStringLiteral("SELECT count(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                       values)
        .toInt();
  }
  double value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toDouble(); }
  double capital() {
    return value(QStringLiteral("SELECT mondeh FROM mashkhas2 WHERE esm=?"), {words::personCapital()});
  }
};

}  // namespace
