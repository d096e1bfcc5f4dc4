#pragma once
// Books kept as the program keeps them, compared whole and sent through the
// program's own backup and restore: for the tests that show a refused save
// leaves books that restore.

#include <gtest/gtest.h>

#include <QDir>
#include <QMap>
#include <QSqlQuery>
#include <QStringList>

#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "fiscal/database_backup.h"
#include "foundation/db/database.h"
#include "goods/goods_item.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

// Every row of every table, each after its table's name, sorted.
inline QStringList booksRows(Database& db) {
  QStringList out;
  for (const TableDef& t : schemaTables())
    if (db.tableExists(t.name))
      for (const QString& row : tableRows(db, t.name)) out << t.name + QStringLiteral(": ") + row;
  out.sort();
  return out;
}

// The keys and numbers the program's counters gave, each as the first column
// of a select of `selects` ("table.column"), ": " and the value of its second,
// with how many rows carry it.
inline QMap<QString, int> countGivenKeys(Database& db, const QStringList& selects) {
  QMap<QString, int> keys;
  for (const QString& select : selects) {
    QSqlQuery q = db.query(select);
    while (q.next()) ++keys[q.value(0).toString() + QStringLiteral(": ") + QString::number(q.value(1).toLongLong())];
  }
  return keys;
}

// The keys of `before` that rows written since have taken again.
inline QStringList keysTakenAgain(const QMap<QString, int>& before, const QMap<QString, int>& after) {
  QStringList out;
  for (auto it = before.begin(); it != before.end(); ++it)
    if (after.value(it.key()) > it.value()) out << it.key();
  return out;
}

// The books backed up into `dir` and restored through the program's own
// routines: the error's text, empty when both went.
inline QString backupAndRestoreBooks(Database& db, const QString& dir) {
  const QString path = QDir(dir).filePath(QStringLiteral("books") + backupExtension(db));
  try {
    makeDatabaseBackup(db)->saveTo(path);
    makeDatabaseBackup(db)->loadFrom(path);
  } catch (const AppError& e) {
    return e.text();
  }
  return QString();
}

// The day every save of these tests is made on.
inline const QString kBoundsDay = QStringLiteral("1403/02/10");

// Books as the program keeps them (the layout recorded, the first year), the
// administrator logged in and the clock at `kBoundsDay`.
class SavedBooksTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(upgradeSchema(db()).ok);
    FiscalYearGuard::setClock([] { return kBoundsDay; }, [] { return QStringLiteral("09:00:00"); });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    makeFirstYear(db());
  }
  void TearDown() override {
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  PostingContext ctx() { return PostingContext{db(), QStringLiteral("tester"), QString()}; }
  QStringList rows() { return booksRows(db()); }
  QString backupAndRestore() { return backupAndRestoreBooks(db(), fresh().dir()); }

  // An article through the goods writer, `ratio` first units per second unit.
  qint64 ratioArticle(const QString& name, const QString& group, double ratio, double stock = 0,
                      double buyPrice = 0) {
    GoodsItem g;
    g.kala = name;
    g.tedad = stock;
    g.ghymat = buyPrice;
    g.vahed1 = QStringLiteral("عدد");
    g.vahed2 = QStringLiteral("بسته");
    g.joz = ratio;
    g.anbarnum = QStringLiteral("1");
    g.gooroh = group;
    TestTransaction tx(db());
    const qint64 code = insertGoodsItem(db(), g).toLongLong();
    tx.commit();
    return code;
  }
};
