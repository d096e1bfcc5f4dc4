/*
 * Maintains the per-kind tables of automatic rows and turns their entries into invoice lines. The
 * define and remove functions check the article, write the table and report the outcome in message
 * boxes captioned with the kind's word. addAutoItems reads the table back, drops the matching
 * lines from the invoice and appends new ones, letting errors pass to its caller.
 * addAutoItemsForSettlement wraps it and turns an error into messages and a flag kept by the
 * caller. The two sides meet in the columns AutoPrice, AutoPercent and res1, so a change to how
 * they are written must be matched in the query that reads them.
 */
#include "invoicing/auto_rows.h"

#include <QSqlQuery>
#include <vector>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "invoicing/invoice_article.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/invoice_texts.h"

namespace {

// Percent rows are ordered after the amount rows by this class.
constexpr int kPercentClass = 1000000;

void tell(InvoiceKind kind, const QString& text) { inform(kindInfo(kind).word, text); }

void tellError(InvoiceKind kind, const std::exception& e) {
  failWith(kindInfo(kind).word, itext::processError(), e);
}

// One table entry held in memory. A nonzero price wins; percent is used only when price is 0.
struct AutoRow {
  qint64 code = 0;
  double quantity = 0;
  double price = 0;
  double percent = 0;
};

}  // namespace

// The checks that need no database come first, and nothing is written until the article's group
// has been accepted.
bool defineAutoRow(Database& db, InvoiceKind kind, const ArticleEntry& article, int unit, const QString& quantity,
                   const QString& price, bool byPercent) {
  if (article.code <= 0) {
    tell(kind, itext::chooseArticle());
    return false;
  }
  // Units count from 0, so 1 is the second unit. addAutoItems writes its lines in the first unit
  // with ratio 1, so a quantity or price in another unit would be misread.
  if (unit == 1) {
    tell(kind, itext::firstUnitOnly());
    return false;
  }
  if (article.name == words::articleVat()) {
    tell(kind, itext::vatAutoRowFromReports());
    return false;
  }
  const QString table = kindInfo(kind).autoRowTable;
  try {
    const QVariant group = db.scalar(QStringLiteral("SELECT gooroh FROM anbar WHERE cod=?"), {article.code});
    if (!group.isValid() || !isNonStockGroup(group.toString())) {
      tell(kind, itext::autoRowWrongGroup());
      return false;
    }
    const double q = toFloat(quantity);
    const double p = toFloat(price);
    BooksTransaction tx(db);
    TableWriter& w = tx.writer();
    // Deleting first makes a repeated definition replace the old row. A second row for the same
    // article would be appended to the invoice as a second line.
    w.remove(table, {eq(QStringLiteral("Kalakey"), article.code)});
    // A percent row stores AutoPrice 0, which is what makes addAutoItems compute the price, and
    // kPercentClass in res1, which sorts it behind the amount rows. The amount insert leaves res1
    // out, and the query reads a null there as 0.
    if (byPercent)
      w.insert(table, QStringLiteral("Kalakey,tedad,AutoPrice,AutoPercent,res1"),
               {article.code, q, 0.0, p, kPercentClass});
    else
      w.insert(table, QStringLiteral("Kalakey,tedad,AutoPrice,AutoPercent"), {article.code, q, p, 0.0});
    tx.commit();
  } catch (const std::exception& e) {
    tellError(kind, e);
    return false;
  }
  tell(kind, itext::autoRowDefinedHead() + kindInfo(kind).word + itext::doneTail());
  return true;
}

bool removeAutoRow(Database& db, InvoiceKind kind, const ArticleEntry& article) {
  if (article.name == words::articleVat()) {
    tell(kind, itext::vatAutoRowFromSettings());
    return false;
  }
  try {
    writeBooks(db, [&](TableWriter& w) {
      w.remove(kindInfo(kind).autoRowTable, {eq(QStringLiteral("Kalakey"), article.code)});
    });
  } catch (const std::exception& e) {
    tellError(kind, e);
    return false;
  }
  tell(kind, itext::autoRowRemovedHead() + kindInfo(kind).word + itext::doneTail());
  return true;
}

bool removeAllAutoRows(Database& db, InvoiceKind kind) {
  try {
    // NOT IN keeps every row of the pseudo-article (one per warehouse) and
    // still empties the table when there is no such article.
    writeBooks(db, [&](TableWriter& w) {
      // The null test is needed because NULL NOT IN (...) is unknown in SQL for a non-empty list,
      // so rows without an article code would otherwise stay.
      w.remove(kindInfo(kind).autoRowTable,
               RowFilter{QStringLiteral("Kalakey IS NULL OR Kalakey NOT IN (SELECT cod FROM anbar WHERE kala=?)"),
                         {words::articleVat()}});
    });
  } catch (const std::exception& e) {
    tellError(kind, e);
    return false;
  }
  tell(kind, itext::autoRowRemovedHead() + kindInfo(kind).word + itext::doneTail());
  return true;
}

// Works in three steps: read the definitions, strip their articles from the invoice, append new
// lines. Stripping first makes repeated calls replace the lines instead of piling them up.
void addAutoItems(Database& db, InvoiceKind kind, InvoiceRows& rows) {
  const QString table = kindInfo(kind).autoRowTable;
  // Amount rows (no class) first on both engines, then by percent.
  QSqlQuery q = db.query(QStringLiteral("SELECT Kalakey,tedad,AutoPrice,AutoPercent FROM ") + table +
                         QStringLiteral(" ORDER BY COALESCE(res1,0),COALESCE(AutoPercent,0)"));
  std::vector<AutoRow> defined;
  while (q.next())
    defined.push_back({q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
  // The result set is released before articleByCode uses the same database in the loop below.
  q.finish();

  // Indexes are collected before anything is removed, because removal would shift the lines still
  // to be checked. It also has to precede the pricing, or old automatic lines would count in the
  // percent base.
  QList<int> listed;
  for (int i = 0; i < rows.count(); ++i)
    for (const AutoRow& d : defined)
      if (rows.line(i).code == d.code) listed << i;
  rows.removeRowsAt(listed);

  const bool costIsBuyPrice = kind == InvoiceKind::Sale || kind == InvoiceKind::SalesReturn;
  for (const AutoRow& d : defined) {
    // The base is read anew for each row, so percents compound. With a total of 1,100,000
    // including 100,000 VAT, 2 percent gives 20,000; at quantity 1 and no VAT on that line, a
    // following 5 percent row takes 5 percent of 1,020,000, which is 51,000.
    const double price = d.price != 0 ? d.price : roundTo((rows.total() - rows.vatTotal()) * d.percent / 100, 0);
    // Drops rows that come to nothing, such as a percent of an empty invoice or one that rounds to
    // 0.
    if (price == 0) continue;
    const auto article = articleByCode(db, d.code);
    if (!article) continue;  // the article was deleted since
    const double net = d.quantity * price;
    InvoiceLine l;
    l.vat = vatAmount(article->vatIncluded, article->vatPercent, net);
    // The amount includes the VAT, which is why the percent base above subtracts vatTotal().
    l.amount = net + l.vat;
    l.price = price;
    l.quantity = d.quantity;
    l.ratio = 1;
    l.unit = article->vahed1;
    l.warehouse = article->anbarnum;
    l.name = article->kala;
    l.code = article->cod;
    // On sales and sales returns the cost is the article's stored ghymat; on other kinds the row's
    // own price serves as its cost.
    l.costPrice = costIsBuyPrice ? article->ghymat : price;
    l.group = article->gooroh;
    l.vatPercent = article->vatPercent;
    l.vatIncluded = article->vatIncluded;
    rows.append(l);
  }
}

// A failed call returns false and sets the flag, so the next attempt returns true at once and goes
// on without refreshing the automatic rows.
bool addAutoItemsForSettlement(Database& db, InvoiceKind kind, InvoiceRows& rows, bool& disabled) {
  if (disabled) return true;
  try {
    addAutoItems(db, kind, rows);
    return true;
  } catch (const std::exception& e) {
    const QString caption = kindInfo(kind).word;
    failWith(caption, itext::autoRowsFailed(), e);
    warn(caption, itext::autoRowsOff(), {.retry = true});
    disabled = true;
    return false;
  }
}
