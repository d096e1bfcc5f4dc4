/*
 * Keeps two books of goods rows, RTrans and RZaye, in step with the stock counts in anbar, and
 * shows either book as a table. Rows are read through the book's view into KitchenRow values,
 * which KitchenModel displays and kitchenRowMatches searches. Saving and deleting each run in one
 * BooksTransaction that changes the book's row and the article's count together, then announce the
 * touched tables after the commit. A change is a removal of the old row followed by an insert, so
 * both paths share removeKitchenRow.
 */
#include "goods/kitchen.h"

#include <QColor>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/row_reader.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/input_clean.h"
#include "foundation/text/values.h"
#include "goods/goods_common.h"
#include "goods/kitchen_texts.h"

namespace {

// Three places, a half away from zero: 3.3333 becomes 3.333 and -0.0005 becomes -0.001.
double roundedTo3(double value) { return std::round(value * 1000.0) / 1000.0; }

// A row's stored quantity and article, read under the write's lock.
struct StoredKitchenRow {
  // Signed as saved: positive for goods taken out of stock, negative for goods that came back.
  double tedad = 0;
  qint64 kid = 0;
};

// The part of a delete and a change that takes the old row away: inside the
// caller's transaction, after the rights check. A row of a closed year is
// neither deleted nor changed (the fiscal-year guard's refusal).
void removeKitchenRow(BooksTransaction& tx, Database& db, KitchenBook book, qint64 tid, bool forChange) {
  // The log entry goes first, while the row is still in its table.
  logDeletedRecord(db, kitchenLogName(book), QString::number(tid));
  QSqlQuery q = db.query(QStringLiteral("SELECT tedad, kid, tarikh, saat FROM ") + kitchenTable(book) +
                             QStringLiteral(" WHERE TId = ?") + db.dialect().forUpdate(),
                         {tid});
  if (!q.next()) throw ChangedByOthers(dbtext::alreadyDeleted().trimmed());
  // Values are copied out before finish() releases the query, because they cannot be read from it
  // afterwards.
  const StoredKitchenRow stored{q.value(0).toDouble(), q.value(1).toLongLong()};
  const QString moment = storedRowMoment(q.value(2).toString(), q.value(3).toString());
  q.finish();
  if (forChange)
    tx.check(moment);
  else
    tx.checkRemoval(moment);
  // The group is the article's as it stands now (the view's `gooroh`).
  const QString group =
      db.scalar(QStringLiteral("SELECT gooroh FROM anbar WHERE cod = ?"), {stored.kid}).toString();
  // Adding the signed quantity undoes the original entry: a row of 24 gives 24 back to the stock,
  // a row of -24 takes 24 out again. Non-stock groups are skipped here just as saveKitchenEntry
  // skips them.
  if (!isNonStockGroup(group))
    addToRow(db, QStringLiteral("anbar"), {{QStringLiteral("tedad"), stored.tedad}},
             {eq(QStringLiteral("cod"), stored.kid)}, {.noRow = NoRow::ChangedByOthers});
  // Any count other than one throws, so the caller never reaches its commit and the stock
  // correction above is not kept.
  if (tx.writer().remove(kitchenTable(book), {eq(QStringLiteral("TId"), tid)}) != 1)
    throw DbError(dbtext::rowChangedByOthers(), DbError::Kind::RowChanged, kitchenTable(book));
}

void showKitchenError(const std::exception& e) {
  // Tested first, so that a row changed by another user gets its own wording even if the exception
  // would also match the AppError branch. Whatever matches neither is shown as a save error with
  // its details.
  if (isChangedByOthers(e)) {
    inform(QString(), changedByOthersText(e));
    return;
  }
  if (const auto* refusal = dynamic_cast<const AppError*>(&e)) {
    inform(QString(), refusal->text());
    return;
  }
  failWith(QString(), ktext::saveError() + QStringLiteral("\r"), e);
}

}  // namespace

QString kitchenTable(KitchenBook book) {
  return book == KitchenBook::Transfers ? QStringLiteral("RTrans") : QStringLiteral("RZaye");
}
QString kitchenView(KitchenBook book) {
  return book == KitchenBook::Transfers ? QStringLiteral("RVTRans") : QStringLiteral("RVZaye");
}
QString kitchenLogName(KitchenBook book) {
  return book == KitchenBook::Transfers ? QStringLiteral("rtrans") : QStringLiteral("rzaye");
}
// Includes anbar because saving or deleting a row can also move the article's count there.
QStringList kitchenTables(KitchenBook book) { return {kitchenTable(book), QStringLiteral("anbar")}; }

bool KitchenRow::isReturn() const { return nov == words::kitchenReturn(); }

// Both ends of the date range are included. An empty `from` loads the whole book and `to` is then
// ignored, so a caller that wants a range must give both.
QList<KitchenRow> loadKitchenRows(Database& db, KitchenBook book, const QString& from, const QString& to) {
  const bool transfers = book == KitchenBook::Transfers;
  // The column order must match the member list given to readRow below; a column added to one has
  // to be added at the same place in the other.
  QString sql = QStringLiteral("SELECT TId, tarikh, saat, Kid, Kala, t1, joz, t2, gooroh, anbarnum, ghymat, gkol, Sharh") +
                (transfers ? QStringLiteral(", nov") : QString()) + QStringLiteral(" FROM ") + kitchenView(book);
  QVariantList values;
  if (!from.isEmpty()) {
    sql += QStringLiteral(" WHERE tarikh >= ? AND tarikh <= ?");
    values << from << to;
  }
  sql += QStringLiteral(" ORDER BY tarikh, TId");
  using R = KitchenRow;
  QList<KitchenRow> rows;
  QSqlQuery q = db.query(sql, values);
  while (q.next()) {
    KitchenRow r;
    // The transfers' view has the kind of move (nov) last.
    auto read = [&](const auto&... last) {
      readRow(q, r, &R::tid, &R::tarikh, &R::saat, &R::kid, &R::kala, &R::t1, &R::joz, &R::t2, &R::gooroh,
              &R::anbarnum, &R::ghymat, &R::gkol, &R::sharh, last...);
    };
    if (transfers)
      read(&R::nov);
    else
      read();
    rows << r;
  }
  return rows;
}

// Such a row is known only by the marker text in its time field. In the transfers book it can be
// neither changed nor deleted by hand.
bool isAutomaticKitchenRow(const KitchenRow& row) { return row.saat == ktext::automaticTime(); }

// Returns count against the transfers: a transfer worth 500 and a return worth 200 give 300.
double netTransferValue(const QList<KitchenRow>& rows) {
  double net = 0;
  for (const KitchenRow& r : rows) net += r.isReturn() ? -r.gkol : r.gkol;
  return net;
}

// Gives nullopt when the code has no row. A null number reads as 0, so a missing joz later counts
// as a ratio of 1.
std::optional<KitchenArticle> loadKitchenArticle(Database& db, qint64 cod) {
  QSqlQuery q = db.query(
      QStringLiteral("SELECT cod, kala, vahed1, vahed2, joz, ghymat, gooroh, anbarnum FROM anbar WHERE cod = ?"), {cod});
  if (!q.next()) return std::nullopt;
  KitchenArticle a;
  a.cod = q.value(0).toLongLong();
  a.kala = q.value(1).toString();
  a.vahed1 = q.value(2).toString();
  a.vahed2 = q.value(3).toString();
  a.joz = q.value(4).toDouble();
  a.ghymat = q.value(5).toDouble();
  a.gooroh = q.value(6).toString();
  a.anbarnum = q.value(7).toString();
  return a;
}

// Looks only at the rows already loaded, so the answer depends on the date range the caller
// loaded. One row of the article is enough; otherwise the user is told and the answer is false.
bool mayReturnFromKitchen(const QList<KitchenRow>& loaded, const KitchenArticle& article) {
  for (const KitchenRow& r : loaded)
    if (r.kid == article.cod) return true;
  inform(QString(), ktext::noTransferBefore(article.kala));
  return false;
}

// Returns true only after the commit. Date, article and the right to change are checked before the
// transaction opens, and each refusal shows its own message, except when the user declines the
// question about a non-stock article.
bool saveKitchenEntry(const PostingContext& ctx, const KitchenEntry& e) {
  Database& db = ctx.db;
  std::optional<KitchenArticle> article;
  try {
    if (!isWellFormedShamsiDate(e.tarikh)) {
      fail(dateMessageCaption(), badDateText());
      return false;
    }
    article = loadKitchenArticle(db, e.kid);
    if (!article) {
      inform(QString(), ktext::articleNotFound());
      return false;
    }
    if (e.replaces) Session::instance().requireChangeDelete();
  } catch (const std::exception& error) {
    showKitchenError(error);
    return false;
  }
  const bool stock = !isNonStockGroup(article->gooroh);
  // Asked before the transaction, never while it holds the database.
  if (!stock && !ask(QString(), ktext::serviceQuestion())) return false;
  // A ratio of 0 counts 1: a second unit without a ratio is the first.
  const double f = e.secondUnit && article->joz != 0 ? article->joz : 1;
  // Quantity and price are both brought to the first unit. With a ratio of 12, 2 second units at
  // 60 with direction -1 are stored as -24 at 5, and the stock below changes by +24.
  const double q = roundedTo3(e.quantity * e.direction * f);
  const double p = roundedTo3(e.price / f);
  // With a working date set, the clock's time is not used and the row is stamped at the last
  // second of its day.
  const QString saat = ctx.workingDate.isEmpty() ? nowTime() : QStringLiteral("23:59:59");
  try {
    // Holding the year; the row's moment (its date and time) in a closed
    // year is refused.
    BooksTransaction tx(db);
    // The moment checked here is also the one written to both tarikh and saat, so the stored row
    // cannot differ from what the fiscal year allowed.
    const PostingMoment at = tx.check(e.tarikh + QLatin1Char('-') + saat);
    if (e.replaces) {
      if (e.book == KitchenBook::Transfers) {
        // The time is read from the table because the entry carries only the old row's TId.
        const QVariant time = db.scalar(QStringLiteral("SELECT saat FROM RTrans WHERE TId = ?"), {*e.replaces});
        if (time.toString() == ktext::automaticTime()) throw AppError(ktext::automaticRow());
      }
      // The old row gives its quantity back to its own article before the new one is taken, so the
      // change may also switch to another article. The insert carries no TId, so the old number is
      // not passed on.
      removeKitchenRow(tx, db, e.book, *e.replaces, true);
    }
    tx.writer().insert(kitchenTable(e.book), QStringLiteral("kid,tarikh,saat,tedad,ghymat,sharh"),
                       {article->cod, momentValue(at), momentValue(at), q, p, cutToLength(e.sharh, 60)}, article->kala);
    // The signed quantity is bound: a return adds to the stock.
    if (stock)
      addToRow(db, QStringLiteral("anbar"), {{QStringLiteral("tedad"), -q}}, {eq(QStringLiteral("cod"), article->cod)},
               {.subject = article->kala, .noRow = NoRow::ChangedByOthers});
    tx.commit();
  } catch (const std::exception& error) {
    showKitchenError(error);
    return false;
  }
  ChangeNotifier::announce({kitchenTables(e.book), true});
  return true;
}

bool deleteKitchenRow(const PostingContext& ctx, KitchenBook book, const KitchenRow& row) {
  Database& db = ctx.db;
  if (book == KitchenBook::Transfers && isAutomaticKitchenRow(row)) {
    inform(QString(), ktext::automaticRow());
    return false;
  }
  try {
    // Throws when the user lacks the right, before a transaction is opened.
    Session::instance().requireChangeDelete();
    BooksTransaction tx(db);
    removeKitchenRow(tx, db, book, row.tid, false);
    tx.commit();
  } catch (const std::exception& error) {
    showKitchenError(error);
    return false;
  }
  ChangeNotifier::announce({kitchenTables(book), false});
  return true;
}

// ---------------------------------------------------------------- the list

KitchenModel::KitchenModel(KitchenBook book, QObject* parent) : QAbstractTableModel(parent), book_(book) {}

void KitchenModel::setRows(QList<KitchenRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// A flat table: an index has no children, so a valid parent has no rows.
int KitchenModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}
int KitchenModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kKitchenColumnCount; }

// Expects a valid row index; data() checks it before calling. The number in the first column is
// the position in the list, not a stored value.
QString KitchenModel::cellText(int i, int column) const {
  const KitchenRow& r = rows_.at(i);
  switch (column) {
    case kKcRow: return QString::number(i + 1);
    case kKcDate: return r.tarikh;
    case kKcTime: return r.saat;
    case kKcCode: return QString::number(r.kid);
    case kKcName: return r.kala;
    case kKcUnits: return goods::numberText(r.t1);
    case kKcRatio: return goods::numberText(r.joz);
    case kKcCartons: return goods::numberText(r.t2);
    case kKcGroup: return r.gooroh;
    case kKcWarehouse: return r.anbarnum;
    case kKcDirection: return r.nov;
    case kKcUnitPrice: return formatAmount(r.ghymat);
    case kKcTotal: return formatAmount(r.gkol);
    default: return QString();
  }
}

QVariant KitchenModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return QVariant();
  if (role == Qt::DisplayRole) return cellText(index.row(), index.column());
  if (role == Qt::ForegroundRole && index.column() == kKcDirection && book_ == KitchenBook::Transfers)
    return rows_.at(index.row()).isReturn() ? QColor(Qt::darkGreen) : QColor(Qt::red);
  // Only the numeric columns from the units onward get this alignment; the text columns among them
  // are left out by name.
  if (role == Qt::TextAlignmentRole && index.column() >= kKcUnits && index.column() != kKcGroup &&
      index.column() != kKcWarehouse && index.column() != kKcDirection)
    return QVariant(Qt::AlignVCenter | Qt::AlignLeft);
  return QVariant();
}

QVariant KitchenModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
  switch (section) {
    case kKcRow: return QStringLiteral("#");
    case kKcDate: return ktext::colDate();
    case kKcTime: return ktext::colTime();
    case kKcCode: return ktext::colCode();
    case kKcName: return ktext::colName();
    case kKcUnits: return ktext::colUnits();
    case kKcRatio: return ktext::colRatio();
    case kKcCartons: return ktext::colCartons();
    case kKcGroup: return ktext::colGroup();
    case kKcWarehouse: return ktext::colWarehouse();
    case kKcDirection: return ktext::colDirection();
    case kKcUnitPrice: return ktext::colUnitPrice();
    case kKcTotal: return ktext::colTotal();
    default: return QVariant();
  }
}

// `partial` affects text columns only, where it matches the beginning of the cell. Numeric columns
// are compared as numbers, so 5 finds a cell however it is formatted.
bool kitchenRowMatches(const KitchenModel& model, int row, int column, const QString& text, bool partial) {
  const KitchenRow& r = model.row(row);
  const bool number = column == kKcCode || column == kKcUnits || column == kKcRatio || column == kKcCartons ||
                      column == kKcUnitPrice || column == kKcTotal;
  if (number) {
    bool ok = false;
    const double wanted = cleanNumber(text).toDouble(&ok);
    if (!ok) return false;
    // Indexed by the column constant, with 0 in the places of text columns. The order must follow
    // the kKc constants, so moving a column means moving its value here.
    const double values[] = {0, 0, 0, static_cast<double>(r.kid), 0, r.t1, r.joz, r.t2, 0, 0, 0, r.ghymat, r.gkol};
    // The tolerance absorbs binary fractions, as in 0.1 + 0.2 against 0.3, yet is far below the
    // third decimal that quantities are rounded to.
    return std::abs(values[column] - wanted) < 1e-9;
  }
  const QString cell = model.cellText(row, column);
  return partial ? cell.startsWith(text) : cell == text;
}
