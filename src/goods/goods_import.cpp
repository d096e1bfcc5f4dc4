#include "goods/goods_import.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

#include "books/fiscal_year.h"
#include "books/opening_balances.h"
#include "books/schema/schema.h"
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

// What a decimal column of the schema holds: a value that, rounded to the
// column's scale, has fewer whole digits than its precision leaves.
struct DecimalBound {
  double digits = 1e18;  // 10 to the precision
  double unit = 1e3;     // 10 to the scale

  bool holds(double v) const { return std::isfinite(v) && std::fabs(std::round(v * unit)) < digits; }
};

DecimalBound decimalBound(const QString& table, const QString& column) {
  const TableDef* t = findTable(table);
  if (t)
    for (const ColumnDef& c : t->columns)
      if (c.name.compare(column, Qt::CaseInsensitive) == 0 && c.type == ColType::Decimal)
        return {std::pow(10.0, c.precision), std::pow(10.0, c.scale)};
  return {};
}

// A number cell: an empty cell or column gives `empty`; the value is kept to
// four decimals. A negative value or a text that is no number refuses the row
// with `refusal`, a value past what its column holds with `tooLarge`.
double importedNumber(const QString& cell, double empty, const QString& refusal, const DecimalBound& bound,
                      const QString& tooLarge) {
  const QString t = cell.trimmed();
  if (t.isEmpty()) return empty;
  double v = 0;
  try {
    v = toFloat(t);
  } catch (const ConversionError&) {
    throw GoodsRowRefused{refusal};
  }
  if (!std::isfinite(v) || v < 0) throw GoodsRowRefused{refusal};
  if (!bound.holds(v)) throw GoodsRowRefused{tooLarge};
  // In floating point: a price of 15 whole digits is past a 64-bit integer
  // once it counts ten thousandths.
  return std::round(v * 10000.0) / 10000.0;
}

// The bounds of the columns the import writes numbers to. The sale prices 2
// to 4 are kept in columns of any size, but become an invoice line's price
// as the first sale price does: they hold what it holds.
struct ImportBounds {
  DecimalBound price = decimalBound(QStringLiteral("anbar"), QStringLiteral("ghymat"));
  DecimalBound salePrice = decimalBound(QStringLiteral("anbar"), QStringLiteral("ghymatf"));
  DecimalBound stock = decimalBound(QStringLiteral("anbar"), QStringLiteral("tedad"));
  DecimalBound ratio = decimalBound(QStringLiteral("anbar"), QStringLiteral("joz"));
  DecimalBound reorder = decimalBound(QStringLiteral("anbar"), QStringLiteral("saghf"));
  // The initial stock's value, alone and all the sheet's together: the total
  // of the initial-stock invoice.
  DecimalBound stockValue = decimalBound(QStringLiteral("faktor01"), QStringLiteral("ghymatkolyfkh"));
};

QString nameWarehouseKey(const QString& name, const QString& warehouse) { return name + QChar(0) + warehouse; }

}  // namespace

QString cleanImportedText(const QString& text, int length) {
  // Only the cell's start can end up in the column: the rest is not cleaned.
  QString t = latinDigits(importedCellHead(text, length)).trimmed();
  t.replace(QLatin1Char('['), QLatin1Char('('));
  t.replace(QLatin1Char(']'), QLatin1Char(')'));
  t.remove(importtext::importWarehouseTag());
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
  const ImportBounds bounds;
  double stockValue = 0;  // of the rows taken
  const int rows = static_cast<int>(sheet.rows.size());
  for (int r = 2; r <= rows; ++r) {
    const QString raw = goodsCellOf(sheet, r, c.name);
    if (raw.isEmpty()) break;  // the sheet's end
    const QString name = cleanImportedText(raw, kImportNameLength);
    if (name == words::articleVat() || name == words::articlePersonnelService()) continue;
    // A text the database would refuse (a NUL character) refuses its row.
    auto text = [&](int column, int length, const QString& label) {
      const QString t = cleanImportedText(goodsCellOf(sheet, r, column), length);
      if (t.contains(QChar(0))) throw GoodsRowRefused{importtext::importBadCharacter(label, name)};
      return t;
    };
    auto price = [&](int column, const QString& kind, const DecimalBound& bound) {
      return column > 0 ? importedNumber(goodsCellOf(sheet, r, column), 0, importtext::importBadPrice(kind, name), bound,
                                         importtext::importPriceTooLarge(kind, name))
                        : 0;
    };
    auto number = [&](int column, double empty, const QString& label, const DecimalBound& bound) {
      return column > 0 ? importedNumber(goodsCellOf(sheet, r, column), 0, importtext::importBadNumber(label, name), bound,
                                         importtext::importNumberTooLarge(label, name))
                        : empty;
    };
    ImportedGoods g;
    g.sheetRow = r;
    GoodsItem& i = g.item;
    try {
      if (name.isEmpty()) throw GoodsRowRefused{importtext::importNoName()};
      if (name.contains(QChar(0))) throw GoodsRowRefused{importtext::importBadCharacter(importtext::importNameLabel(), name)};
      i.kala = name;
      i.anbarnum = text(c.warehouse, kImportWarehouseLength, importtext::importWarehouseColumn());
      i.anbarnum.replace(QLatin1Char('-'), QLatin1Char('_'));
      if (i.anbarnum.isEmpty()) i.anbarnum = importtext::importDefaultWarehouseName();
      i.ghymat = price(c.buyPrice, importtext::importBuyKind(), bounds.price);
      i.ghymatf = price(c.salePrice, importtext::importSaleKind(), bounds.salePrice);
      i.p2 = price(c.salePrice2, importtext::importSaleKindN(2), bounds.salePrice);
      i.p3 = price(c.salePrice3, importtext::importSaleKindN(3), bounds.salePrice);
      i.p4 = price(c.salePrice4, importtext::importSaleKindN(4), bounds.salePrice);
      if (i.ghymat > 0) g.initialStock = number(c.initialStock, 0, importtext::importInitCountLabel(), bounds.stock);
      i.vahed1 = text(c.unit1, kImportUnitLength, importtext::importUnitLabel());
      if (i.vahed1.isEmpty()) i.vahed1 = importtext::importDefaultUnitWord();
      i.vahed2 = text(c.unit2, kImportUnitLength, importtext::importUnit2Column());
      // An empty or zero ratio would divide by zero in every report: 1.
      i.joz = c.unit2 > 0 ? number(c.ratio, 1, importtext::importRatioLabel(), bounds.ratio) : 1;
      if (i.joz == 0) i.joz = 1;
      i.saghf = number(c.reorder, 0, importtext::importReorderLabel(), bounds.reorder);
      i.barcode = text(c.barcode, kImportCodeLength, importtext::importBarcodeColumn());
      i.userCode = text(c.userCode, kImportCodeLength, importtext::importUserCodeColumn());
      i.gooroh = text(c.group, kImportGroupLength, importtext::importGroupColumn());
      if (i.gooroh.isEmpty()) i.gooroh = words::groupAll();
      if (isNonStockGroup(i.gooroh)) g.initialStock = 0;
      // The initial stock is bought at the buy price on the initial-stock
      // invoice: its value, and the invoice's total, must fit there too.
      const double value = g.initialStock * i.ghymat;
      if (!bounds.stockValue.holds(value) || !bounds.stockValue.holds(stockValue + value))
        throw GoodsRowRefused{importtext::importNumberTooLarge(importtext::importStockValueLabel(), name)};
      const QString key = nameWarehouseKey(i.kala, i.anbarnum);
      if (defined.contains(key)) throw GoodsRowRefused{importtext::importNameInWarehouse(i.kala, i.anbarnum)};
      if (seen.contains(key)) throw GoodsRowRefused{importtext::importRepeatedInSheet(seen.value(key))};
      seen.insert(key, r);
      stockValue += value;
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
  QSet<QString> groupsSeen;
  QList<GoodInitialStock> stocks;
  BooksTransaction tx(db);
  const NoteMoment note = tx.noteMoment(ctx);
  for (const ImportedGoods& g : plan.goods) {
    const GoodsItem& i = g.item;
    if (i.gooroh != words::groupAll() && !groupsSeen.contains(i.gooroh)) {
      groupsSeen.insert(i.gooroh);
      if (addGroupIfMissing(db, GroupKind::Goods, i.gooroh))
        insertNoteRow(db, note, words::bookGroup(), words::opAdd(), importtext::importGroupJournal() + i.gooroh, ctx.user);
    }
    const QString code = insertGoodsItem(db, i);
    insertNoteRow(db, note, words::bookGoods(), words::opAdd(),
                  importtext::importJournal() + i.kala + importtext::importWarehouseTag() + i.anbarnum +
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
  // The opening stock posts on the moment of the import: never into a closed year.
  if (!stocks.isEmpty()) addGoodsInitialStock(ctx, tx.check(note.text()), stocks);
  tx.commit();
  ChangeNotifier::announce({goodsItemChange().tables << QStringLiteral("gooroh"), true});
  return static_cast<int>(plan.goods.size());
}

QString goodsImportSummary(int imported, const QList<GoodsImportRefusal>& refused) {
  QString text = importtext::importDone() + QStringLiteral("\r\n") + importtext::importedCount(imported);
  if (!refused.isEmpty()) {
    text += QStringLiteral("\r\n") + importtext::importRefusedLead(static_cast<int>(refused.size()));
    for (const GoodsImportRefusal& r : refused) {
      QString reason = r.reason;
      reason.replace(QStringLiteral("\r\n"), QStringLiteral(" - "));
      text += QStringLiteral("\r\n") + importtext::importRefusedRow(r.sheetRow, reason);
    }
  }
  return text;
}
