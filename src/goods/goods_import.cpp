#include "goods/goods_import.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

#include "books/opening_balances.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/text/digits.h"
#include "foundation/text/input_clean.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "goods/goods_import_texts.h"
#include "groups/groups.h"
#include "printing/table_import.h"

namespace {

// The sizes of the `anbar` columns the import fills.
constexpr int kImportNameLength = 70;
constexpr int kImportUnitLength = 50;
constexpr int kImportCodeLength = 50;
constexpr int kImportGroupLength = 60;
constexpr int kImportWarehouseLength = 30;

// The cell of a sheet row (1 the header) and column (1 for A, 0 for none).
QString goodsCellOf(const ImportedTable& sheet, int row, int column) {
  return column > 0 ? sheet.cell(row - 1, column - 1) : QString();
}

// A refusal of the row being read, with the Part's text.
struct GoodsRowRefused {
  QString reason;
};

// A number cell: an empty cell or column gives `empty`; the value is kept to
// four decimals. A negative value or a text that is no number refuses the row.
double importedNumber(const QString& cell, double empty, const QString& refusal) {
  const QString t = cell.trimmed();
  if (t.isEmpty()) return empty;
  double v = 0;
  try {
    v = toFloat(t);
  } catch (const ConversionError&) {
    throw GoodsRowRefused{refusal};
  }
  if (!std::isfinite(v) || v < 0) throw GoodsRowRefused{refusal};
  return static_cast<double>(std::llround(v * 10000.0)) / 10000.0;
}

QString nameWarehouseKey(const QString& name, const QString& warehouse) { return name + QChar(0) + warehouse; }

}  // namespace

QString cleanImportedText(const QString& text, int length) {
  QString t = latinDigits(text).trimmed();
  t.replace(QLatin1Char('['), QLatin1Char('('));
  t.replace(QLatin1Char(']'), QLatin1Char(')'));
  t.remove(gtext::importWarehouseTag());
  t = cutToLength(t.trimmed(), length);
  t.replace(QChar(0x064A), QChar(0x06CC));
  return t.trimmed();
}

GoodsImportPlan planGoodsImport(Database& db, const ImportedTable& sheet, const GoodsImportColumns& c) {
  GoodsImportPlan plan;
  if (c.name <= 0) return plan;
  // The articles already defined, by name and warehouse, read once.
  QSet<QString> defined;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT kala, anbarnum FROM anbar"));
    while (q.next()) defined.insert(nameWarehouseKey(q.value(0).toString(), q.value(1).toString()));
  }
  QHash<QString, int> seen;  // name and warehouse -> the row that took them
  const int rows = static_cast<int>(sheet.rows.size());
  for (int r = 2; r <= rows; ++r) {
    const QString raw = goodsCellOf(sheet, r, c.name);
    if (raw.isEmpty()) break;  // the sheet's end
    const QString name = cleanImportedText(raw, kImportNameLength);
    if (name == words::articleVat() || name == words::articlePersonnelService()) continue;
    auto text = [&](int column, int length) { return cleanImportedText(goodsCellOf(sheet, r, column), length); };
    auto number = [&](int column, double empty, const QString& refusal) {
      return column > 0 ? importedNumber(goodsCellOf(sheet, r, column), 0, refusal) : empty;
    };
    ImportedGoods g;
    g.sheetRow = r;
    GoodsItem& i = g.item;
    try {
      if (name.isEmpty()) throw GoodsRowRefused{gtext::importNoName()};
      i.kala = name;
      i.anbarnum = text(c.warehouse, kImportWarehouseLength);
      i.anbarnum.replace(QLatin1Char('-'), QLatin1Char('_'));
      if (i.anbarnum.isEmpty()) i.anbarnum = gtext::importDefaultWarehouseName();
      i.ghymat = number(c.buyPrice, 0, gtext::importBadPrice(gtext::importBuyKind(), name));
      i.ghymatf = number(c.salePrice, 0, gtext::importBadPrice(gtext::importSaleKind(), name));
      i.p2 = number(c.salePrice2, 0, gtext::importBadPrice(gtext::importSaleKindN(2), name));
      i.p3 = number(c.salePrice3, 0, gtext::importBadPrice(gtext::importSaleKindN(3), name));
      i.p4 = number(c.salePrice4, 0, gtext::importBadPrice(gtext::importSaleKindN(4), name));
      if (i.ghymat > 0)
        g.initialStock = number(c.initialStock, 0, gtext::importBadNumber(gtext::importInitCountLabel(), name));
      i.vahed1 = text(c.unit1, kImportUnitLength);
      if (i.vahed1.isEmpty()) i.vahed1 = gtext::importDefaultUnitWord();
      i.vahed2 = text(c.unit2, kImportUnitLength);
      // An empty or zero ratio would divide by zero in every report: 1.
      i.joz = c.unit2 > 0 ? number(c.ratio, 1, gtext::importBadNumber(gtext::importRatioLabel(), name)) : 1;
      if (i.joz == 0) i.joz = 1;
      i.saghf = number(c.reorder, 0, gtext::importBadNumber(gtext::importReorderLabel(), name));
      i.barcode = text(c.barcode, kImportCodeLength);
      i.userCode = text(c.userCode, kImportCodeLength);
      i.gooroh = text(c.group, kImportGroupLength);
      if (i.gooroh.isEmpty()) i.gooroh = words::groupAll();
      if (isNonStockGroup(i.gooroh)) g.initialStock = 0;
      const QString key = nameWarehouseKey(i.kala, i.anbarnum);
      if (defined.contains(key)) throw GoodsRowRefused{gtext::importNameInWarehouse(i.kala, i.anbarnum)};
      if (seen.contains(key)) throw GoodsRowRefused{gtext::importRepeatedInSheet(seen.value(key))};
      seen.insert(key, r);
    } catch (const GoodsRowRefused& refusal) {
      plan.refused << GoodsImportRefusal{r, refusal.reason};
      continue;
    }
    i.tedad = g.initialStock;
    plan.goods << g;
  }
  return plan;
}

int importGoods(const PostingContext& ctx, const GoodsImportPlan& plan) {
  if (plan.goods.isEmpty()) return 0;
  Database& db = ctx.db;
  const QString d = ctx.nowDateTime();
  QSet<QString> groupsSeen;
  QList<GoodInitialStock> stocks;
  Transaction tx(db);
  for (const ImportedGoods& g : plan.goods) {
    const GoodsItem& i = g.item;
    if (i.gooroh != words::groupAll() && !groupsSeen.contains(i.gooroh)) {
      groupsSeen.insert(i.gooroh);
      if (addGroupIfMissing(db, GroupKind::Goods, i.gooroh))
        insertNoteRow(db, words::bookGroup(), d, words::opAdd(), gtext::importGroupJournal() + i.gooroh, ctx.user);
    }
    const QString code = insertGoodsItem(db, i);
    insertNoteRow(db, words::bookGoods(), d, words::opAdd(),
                  gtext::importJournal() + i.kala + gtext::importWarehouseTag() + i.anbarnum +
                      QStringLiteral("-كد") + code,
                  ctx.user);
    if (g.initialStock > 0) {
      GoodInitialStock s;
      s.kala = i.kala;
      s.kalacode = code.toLongLong();
      s.vahed = i.vahed1;
      s.quantity = g.initialStock;
      s.price = i.ghymat;
      s.anbarnum = i.anbarnum;
      s.gooroh = i.gooroh;
      stocks << s;
    }
  }
  addGoodsInitialStock(ctx, stocks);
  tx.commit();
  ChangeNotifier::announce({goodsItemChange().tables << QStringLiteral("gooroh"), true});
  return static_cast<int>(plan.goods.size());
}

QString goodsImportSummary(int imported, const QList<GoodsImportRefusal>& refused) {
  QString text = gtext::importDone() + QStringLiteral("\r\n") + gtext::importedCount(imported);
  if (!refused.isEmpty()) {
    text += QStringLiteral("\r\n") + gtext::importRefusedLead(static_cast<int>(refused.size()));
    for (const GoodsImportRefusal& r : refused) {
      QString reason = r.reason;
      reason.replace(QStringLiteral("\r\n"), QStringLiteral(" - "));
      text += QStringLiteral("\r\n") + gtext::importRefusedRow(r.sheetRow, reason);
    }
  }
  return text;
}
