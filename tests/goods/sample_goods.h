#pragma once
// Goods rows for the posting tests, made by the goods writer.

#include "books/books_fixture.h"
#include "goods/goods_item.h"
#include "support/test_transactions.h"

namespace books {

inline qint64 addGoods(Database& db, const QString& name, double stock, double price) {
  GoodsItem g;
  g.kala = name;
  g.tedad = stock;
  g.ghymat = price * 0.8;
  g.ghymatf = price;
  g.vahed1 = QStringLiteral("عدد");
  g.anbarnum = warehouse();
  g.gooroh = words::groupAll();
  // In the caller's transaction, or in one of its own.
  TestTransaction tx(db);
  const qint64 code = insertGoodsItem(db, g).toLongLong();
  tx.commit();
  return code;
}

}  // namespace books
