/*
 * Gives a warehouse of fewer than four goods the studio's starting services and price-list rows.
 * ensurePhotoStudioDefaults looks each one up and inserts it when the lookup finds nothing, with
 * all inserts in one transaction. The reserved article goes first because it needs code 1. The
 * result counts what was added and tells whether another article holds that code, which the user
 * is told after the commit.
 */
#include "photo/photo_defaults.h"

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "photo/photo_texts.h"

namespace {

struct Article {
  QString name;
  QString unit2;
  int joz;
};

bool articleExists(Database& db, const QString& name) {
  return db.scalar(QStringLiteral("SELECT count(*) FROM anbar WHERE kala = ?"), {name}).toInt() > 0;
}

// An article of the group "خدمات" in warehouse "0", prices and stock 0.
void insertArticle(TableWriter& w, const Article& a, bool withCodeOne) {
  // Columns and values pair up by position, so a change to one list needs the same change in the
  // other; the explicit key is put in front of both.
  const QString columns =
      QStringLiteral("kala,tedad,ghymat,vahed1,vahed2,joz,kharab,saghf,gooroh,ghymatf,anbarnum,barcode,p2,p3,p4");
  const QVariantList values = {a.name, 0, 0, phototext::unitCount(), a.unit2, a.joz, 0, 0, words::goodsServices(),
                               0, QStringLiteral("0"), QString(), 0, 0, 0};
  if (withCodeOne) {
    Database& db = w.database();
    w.insert(QStringLiteral("anbar"), QStringLiteral("cod,") + columns, QVariantList{1} + values, a.name);
    // A key generator such as a PostgreSQL sequence does not advance when a row brings its own
    // key; where the dialect supplies a statement for this, it runs before the next article asks
    // for a generated code.
    const QString after = db.dialect().afterExplicitKey(QStringLiteral("anbar"), QStringLiteral("cod"));
    if (!after.isEmpty()) db.execRaw(after);
  } else {
    w.insert(QStringLiteral("anbar"), columns, values, a.name);
  }
}

}  // namespace

QString photoCodeOneTakenText(const QString& article) {
  return QStringLiteral("کد ۱ انبار به کالای \"%1\" تعلق دارد؛ این کالا حفظ شد و \"%2\" ساخته نشد.")
      .arg(article, words::articlePersonnelService());
}

PhotoDefaultsResult ensurePhotoStudioDefaults(Database& db) {
  PhotoDefaultsResult result;
  // An empty warehouse gets four articles from one run, so the next call stops here. The print
  // kinds are skipped then too.
  if (db.scalar(QStringLiteral("SELECT count(*) FROM anbar")).toInt() >= 4) return result;
  result.ran = true;
  QString takenBy;
  {
    BooksTransaction tx(db);
    if (!articleExists(db, words::articlePersonnelService())) {
      // Reached only when no article has the reserved name; one stored under another code is left
      // there and is no conflict. An invalid value means that no row has code 1.
      const QVariant holder = db.scalar(QStringLiteral("SELECT kala FROM anbar WHERE cod = 1"));
      if (holder.isValid()) {
        result.codeOneTaken = true;
        takenBy = holder.toString();
      } else {
        insertArticle(tx.writer(), {words::articlePersonnelService(), phototext::unitSeries(), 6}, true);
        ++result.articlesAdded;
      }
    }
    for (const QString& name : {phototext::photoPrint(), phototext::photoPrintOnBoard(), phototext::filming()}) {
      if (articleExists(db, name)) continue;
      insertArticle(tx.writer(), {name, QString(), 1}, false);
      ++result.articlesAdded;
    }
    const QList<std::pair<QString, QString>> kinds = {
        {QStringLiteral("زمینه سفید"), QStringLiteral("2*3")}, {QStringLiteral("مات"), QStringLiteral("3*4")},
        {QStringLiteral("براق"), QStringLiteral("4*6")},       {QStringLiteral("با کرین"), QStringLiteral("10*15")},
        {QStringLiteral("بدون کرین"), QStringLiteral("13*18")}, {QString(), QStringLiteral("30*40")},
        {QString(), QStringLiteral("دو دوربین")}};
    // The default list is written once, not again at every rebuild.
    for (const auto& [kind, size] : kinds) {
      if (db.scalar(QStringLiteral("SELECT count(*) FROM ANovAn WHERE kalaid = -1 AND nov = ? AND andazeh = ?"),
                    {kind, size})
              .toInt() > 0)
        continue;
      tx.writer().insert(QStringLiteral("ANovAn"), QStringLiteral("kalaid,nov,andazeh,ghymat,ghk"),
                         {-1, kind, size, 0, 0});
      ++result.printKindsAdded;
    }
    tx.commit();
  }
  // The message waits until the transaction's block has ended, so no transaction stays open while
  // the user reads it.
  if (result.codeOneTaken) warn(QString(), photoCodeOneTakenText(takenBy));
  return result;
}
