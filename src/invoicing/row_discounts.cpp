#include "invoicing/row_discounts.h"

#include <QSqlQuery>
#include <algorithm>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"

namespace {

QString rowDiscountTotalSharh() { return QStringLiteral("مجموع تخفیف های ردیفی"); }
QString rowDiscountExpenseSharh() { return QStringLiteral("تخفیف ردیفی فاكتور "); }
QString invoiceSharh() { return QStringLiteral("فاكتور "); }
QString codeWord() { return QStringLiteral("-كد"); }
QString rowDiscountErrorText() { return QStringLiteral("خطا در ثبت تخفیف ردیفی\r\n"); }

// The moment of the row that holds the invoice's month in the active year:
// the month's first moment, or the active year's start when the year began
// later in that month (a year switched at the day's time). The invoice's own
// moment passed the check, so this one lies between the year's start and it;
// the check says so again and gives the moment, a posting's as a posting, a
// reversal's as a removal. An invoice's moment before the year's start (of a
// closed year, which no check of this year gave) is asked first as it
// stands, and refused: no row of its month is the active year's to change.
PostingMoment monthTotalMoment(BooksTransaction& tx, const RowDiscountPosting& p) {
  const auto check = [&](const QString& at) { return p.factor < 0 ? tx.checkRemoval(at) : tx.check(at); };
  const QString& invoiceAt = p.invoiceDate.text();
  const QString yearStart = FiscalYearGuard::getCurrentYearStart(tx.database());
  if (invoiceAt < yearStart) check(invoiceAt);
  return check(std::max(invoiceAt.left(8) + QStringLiteral("01-00:00:00"), yearStart));
}

}  // namespace

bool saveRowDiscount(Database& db, qint64 goodsCode, double percent, const QString& res1, const QString& res2,
                     double amount, double res4, double res5, QString* errorText) {
  try {
    BooksTransaction sp(db);
    QSqlQuery q = db.query(QStringLiteral("SELECT rpercent,res3float FROM NRowDiscount WHERE Kalacode=?"), {goodsCode});
    const bool exists = q.next();
    const double oldPercent = exists ? q.value(0).toDouble() : 0;
    const double oldAmount = exists ? q.value(1).toDouble() : 0;
    q.finish();
    if (percent == oldPercent && amount == oldAmount) return true;
    if (exists)
      sp.writer().update(QStringLiteral("NRowDiscount"),
                         {setTo(QStringLiteral("rpercent"), percent), setTo(QStringLiteral("res3float"), amount)},
                         {eq(QStringLiteral("Kalacode"), goodsCode)});
    else
      sp.writer().insert(QStringLiteral("NRowDiscount"),
                         QStringLiteral("Kalacode,rpercent,res1str,res2str,res3float,res4float,res5float"),
                         {goodsCode, percent, res1, res2, amount, res4, res5});
    sp.commit();
    return true;
  } catch (const DbError& e) {
    if (errorText) *errorText = rowDiscountErrorText() + e.text();
    return false;
  }
}

void postRowDiscounts(const PostingContext& ctx, BooksTransaction& tx, const RowDiscountPosting& p) {
  const bool purchaseSide = p.invoiceKind == words::invoicePurchase() || p.invoiceKind == words::invoicePurchaseReturn();
  if (purchaseSide && !ctx.buyRowDiscountAsIncome) return;
  Database& db = ctx.db;
  // The active year's row of the invoice's own month: a reversal finds the
  // row its posting changed, whenever it runs.
  const PostingMoment month = monthTotalMoment(tx, p);
  const double delta = p.factor * p.total;
  // One row per month and direction (a unique index): update it, or insert
  // it when the month has none. The insert runs under a savepoint: when
  // another computer inserts the month's row at the same moment, the insert
  // waits for it, is refused, and the row it made is updated instead.
  const QList<Condition> monthRow{eq(QStringLiteral("tarikh"), month.text()),
                                   eq(QStringLiteral("kind"), words::expenseRowDiscount()),
                                   eq(QStringLiteral("pardar"), p.pardar)};
  const QString hazineh = QStringLiteral("hazineh");
  const QList<ColumnMove> move{{QStringLiteral("mablagh"), delta}};
  if (addToRow(db, hazineh, move, monthRow, {.subject = words::expenseRowDiscount()}) == 0) {
    BooksTransaction sp(db);
    try {
      insertExpenseRow(db, QStringLiteral("hazineh"), month,
                       {nextHazinehID(db).toLongLong(), words::expenseRowDiscount(), 0, 0, delta,
                        rowDiscountTotalSharh(), 0, p.pardar});
      sp.commit();
    } catch (const DbError& e) {
      if (e.kind() != DbError::Kind::UniqueViolation) throw;
      sp.rollback();
      addToRow(db, hazineh, move, monthRow, {.subject = words::expenseRowDiscount(), .noRow = NoRow::ChangedOrDeleted});
    }
  }
  insertCashRow(db, p.dateTime, {p.amal, rowDiscountExpenseSharh() + p.invoiceKind + p.invoiceNumber,
                     p.expenseSign * p.total, words::bookExpense(), words::noDirection(), ctx.user, QString()});
  insertCashRow(db, p.dateTime, {p.amal,
                     invoiceSharh() + p.invoiceKind + p.invoiceNumber + QLatin1Char('-') + p.person + codeWord() +
                         p.personCode,
                     p.invoiceSign * p.total, words::bookInvoice(), p.pardar, ctx.user, QString()});
}
