/*
 * Looks up yearly VAT rates in VATInfo, stores and removes those rows, and turns invoice sums into
 * VAT totals. A lookup reduces a date to its year, asks a one-entry cache and then the table; the
 * percent getters also copy the previous year's row forward when the year has none. The functions
 * here that write VATInfo drop the cache as well. Lookups are not silent: they can show message
 * boxes, and a percent getter can store a row. The last functions put the VAT article into four
 * NAutoRow tables, take it out, and test whether it is in place.
 */
#include "books/vat_rates.h"

#include <QSqlQuery>
#include <cfenv>
#include <cmath>
#include <optional>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"

namespace {

namespace text {
inline QString vatMenuName() { return QStringLiteral("فعالسازی ارزش افزوده"); }
inline QString confirmLineStart() { return QStringLiteral("*حتما از طریق منوی "); }
inline QString confirmLineEnd() { return QStringLiteral(" آنها را تایید یا اصلاح نمایید*"); }
inline QString carriedStart() { return QStringLiteral("درصدهای ارزش افزوده سال "); }
inline QString carriedTo() { return QStringLiteral(" به سال "); }
inline QString carriedEnd() { return QStringLiteral(" منتقل شدند."); }
inline QString notConfirmedStart() { return QStringLiteral("هنوز درصدهای ارزش افزوده برای سال "); }
inline QString notConfirmedEnd() { return QStringLiteral(" تایید نشده اند"); }
inline QString readFailed() { return QStringLiteral("لطفا مجددا ارزش افزوده را فعال نمایید"); }
inline QString carryFailed() {
  return QStringLiteral("خطا در انتقال پارامترهای ارزش افزوده\r\n***درصد های ارزش افزوده را بررسی نمایید***");
}
inline QString totalCarryFailed() { return QStringLiteral("خطا در بازیابی مقادیر ارزش افزوده\r\n001"); }
inline QString totalReadFailed() { return QStringLiteral("خطا در بازیابی مقادیر ارزش افزوده\r\n002"); }
inline QString limitFailed() {
  return QStringLiteral("مبلغ حد نصاب تنظیم نشده است\r\nآنرا مجددا از منوی «فعالسازی ارزش افزوده» تنظیم نمایید");
}
inline QString yearNotFound() { return QStringLiteral("سال شمسی مورد نظر یافت نشد"); }
inline QString zeroRatesThisYear() {
  return QStringLiteral("درصدهای ارزش افزوده و عوارض برای سال فعلی صفر می باشند\r\n***مالیات بر ارزش افزوده و گزارش TTMS غیر فعال شدند***\r\nمجددا آنها را فعال نمایید");
}
// R: the line that sends the user to the VAT activation menu.
QString confirmLine() {
  return confirmLineStart() + QLatin1Char('"') + vatMenuName() + QLatin1Char('"') + confirmLineEnd();
}
// C(P, Y): the rates of P were carried into Y.
QString carried(const QString& from, const QString& to) {
  return carriedStart() + from + carriedTo() + to + carriedEnd() + QStringLiteral("\r\n") + confirmLine();
}
}  // namespace text

void showVatMessage(int kind, const QString& message) {
  showDlg(kind, QString(), message, MB_OK, 8, QStringLiteral("tahoma"));
}

struct Row {
  qint64 id = 0;
  QString year;
  double vat = 0;
  double muni = 0;
  double limit = 0;
  int confirmed = 0;
};

// The row of the year last read, per connection.
struct Cache {
  QString connection;
  QString year;
  // Empty while valid is true means the year was read and has no row, so absence is cached too.
  std::optional<Row> row;
  bool valid = false;
};
// Holds just one year: asking for 1403 and then 1402 replaces the entry, and the next 1403 goes to
// the table again.
Cache g_cache;

std::optional<Row> readRow(Database& db, const QString& year) {
  QSqlQuery q = db.query(
      QStringLiteral("SELECT id, vYear, vVAT, vMuni, vLimit, vConfirmed FROM VATInfo WHERE vYear = ? ORDER BY id"), {year});
  if (!q.next()) return std::nullopt;
  Row r;
  r.id = q.value(0).toLongLong();
  r.year = q.value(1).toString();
  r.vat = q.value(2).toDouble();
  r.muni = q.value(3).toDouble();
  r.limit = q.value(4).toDouble();
  r.confirmed = q.value(5).toInt();
  return r;
}

std::optional<Row> rowOf(Database& db, const QString& year) {
  if (g_cache.valid && g_cache.connection == db.connectionName() && g_cache.year == year) return g_cache.row;
  // Dropped before the read, so a read that throws leaves no entry marked valid.
  g_cache.valid = false;
  std::optional<Row> r = readRow(db, year);
  g_cache = Cache{db.connectionName(), year, r, true};
  return r;
}

// The year a lookup date stands for.
QString yearOf(Database& db, const QString& date) {
  QString d = date.trimmed();
  // A date equal to firstYearStart() is swapped for the first login date, so its rates are those
  // of the year of that login.
  if (d == FiscalYearGuard::firstYearStart()) {
    d = FiscalYearGuard::getFirstLoginDate(db);
    if (d.isEmpty()) throw AppError(QStringLiteral("NYFirstLogIn: no first login date"));
  }
  // The year is the first four characters, so 1402/05/01 gives 1402. A shorter or non-numeric
  // start is refused below, before it can reach the year arithmetic of the carry.
  const QString year = d.left(4);
  bool ok = false;
  year.toInt(&ok);
  if (!ok || year.size() != 4) throw AppError(QStringLiteral("'%1' is not a valid date").arg(date));
  return year;
}

// Being noreturn lets yearRow end in a catch block without giving a value.
[[noreturn]] void failWithCause(const QString& message, const std::exception& e) {
  throw AppError(message + QStringLiteral("\r\n") + exceptionText(e));
}

// The year has no row: the previous year's row, when there is one, is stored
// for the year as not confirmed and told to the user. Gives the row the year
// now uses, or nothing when neither year has rates.
std::optional<Row> carryVATInfoForward(Database& db, const QString& year) {
  // Looks back one year only: for 1403 it tries 1402, and when that is missing too nothing is
  // stored and the percent getters give 0.
  const QString previous = QString::number(year.toInt() - 1);
  const std::optional<Row> p = rowOf(db, previous);
  if (!p) return std::nullopt;
  // Another computer may carry the same year at the same moment: the unique
  // year then refuses the second row, and the row that won is used.
  const bool added = writeBooks(db, [&](TableWriter& w) {
    // The copy is stored with confirmed 0 whatever the previous year had, so later lookups keep
    // warning until the user confirms the rates.
    return w.tryInsert(QStringLiteral("VATInfo"), QStringLiteral("vYear,vVAT,vMuni,vLimit,vConfirmed"),
                       {year, p->vat, p->muni, p->limit, 0});
  });
  forgetVATInfoCache();
  std::optional<Row> stored = rowOf(db, year);
  if (!stored) throw AppError(QStringLiteral("VATInfo: the row of %1 was not stored").arg(year));
  // When the other row won, its own confirmed flag decides whether the user is warned, since it
  // may have been confirmed already.
  if (added) showVatMessage(1, text::carried(previous, year));
  else warnVATNotConfirmed(stored->confirmed, year);
  return stored;
}

// The row of the date's year, carried from the previous year when the year
// has none; nothing when neither year has rates. A failed read raises with
// `readFailed`, a failed carry with `carryFailed`: never a rate of 0.
std::optional<Row> yearRow(Database& db, const QString& date, const QString& readFailed, const QString& carryFailed) {
  QString year;
  std::optional<Row> row;
  // Reading and carrying have separate try blocks so that the user is told which of the two
  // failed. The cause is appended to the message in both cases.
  try {
    year = yearOf(db, date);
    row = rowOf(db, year);
  } catch (const std::exception& e) {
    failWithCause(readFailed, e);
  }
  if (row) {
    warnVATNotConfirmed(row->confirmed, year);
    return row;
  }
  try {
    return carryVATInfoForward(db, year);
  } catch (const std::exception& e) {
    failWithCause(carryFailed, e);
  }
}

}  // namespace

// ---------------------------------------------------------------- VatRateTable

VatRateTable::VatRateTable(Database& db, qint64 id, const QString& year, double vat, double muni, double limit,
                         int confirmed)
    : db_(db), id_(id), year_(year), vat_(vat), muni_(muni), limit_(limit), confirmed_(confirmed) {}

// Reads the table directly, past the cache, and takes a year or a full date because only the first
// four characters count. A null result covers both a year without a row and a failed read, so a
// caller cannot tell them apart.
std::unique_ptr<VatRateTable> VatRateTable::createVATInfo(Database& db, const QString& yearOrDate) {
  try {
    const std::optional<Row> r = readRow(db, yearOrDate.left(4));
    if (!r) return nullptr;
    return std::make_unique<VatRateTable>(db, r->id, r->year, r->vat, r->muni, r->limit, r->confirmed);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Updates by year, not by id_, and inserts only when no row was updated, so saving the same year
// again does not add a second row.
void VatRateTable::insertRow() {
  forgetVATInfoCache();
  const int changed = writeBooks(db_, [&](TableWriter& w) {
    return w.update(QStringLiteral("VATInfo"),
                    {setTo(QStringLiteral("vVAT"), vat_), setTo(QStringLiteral("vMuni"), muni_),
                     setTo(QStringLiteral("vLimit"), limit_), setTo(QStringLiteral("vConfirmed"), confirmed_)},
                    {eq(QStringLiteral("vYear"), year_)});
  });
  if (changed > 0) return;
  insertNewRow();
}

void VatRateTable::insertNewRow() {
  forgetVATInfoCache();
  writeBooks(db_, [&](TableWriter& w) {
    w.insert(QStringLiteral("VATInfo"), QStringLiteral("vYear,vVAT,vMuni,vLimit,vConfirmed"),
             {year_, vat_, muni_, limit_, confirmed_});
  });
}

void VatRateTable::deleteRow(Database& db, const QString& year) {
  forgetVATInfoCache();
  // Nothing removed means the year had no row, which is raised as an error rather than passed
  // over.
  if (writeBooks(db, [&](TableWriter& w) { return w.remove(QStringLiteral("VATInfo"), {eq(QStringLiteral("vYear"), year)}); }) == 0)
    throw AppError(text::yearNotFound());
}

// ---------------------------------------------------------------- lookups

void forgetVATInfoCache() { g_cache = Cache{}; }

void warnVATNotConfirmed(int confirmed, const QString& year) {
  // Any value but 1 counts as unconfirmed. Rows served from the cache come through here as well,
  // so the box returns on later lookups too.
  if (confirmed == 1) return;
  showVatMessage(1, text::notConfirmedStart() + year + text::notConfirmedEnd() + QStringLiteral("\r\n") +
                        text::confirmLine());
}

double getVATPercent(Database& db, const QString& date) {
  const std::optional<Row> row = yearRow(db, date, text::readFailed(), text::carryFailed());
  return row ? row->vat : 0.0;
}

double getMuniPercent(Database& db, const QString& date) {
  const std::optional<Row> row = yearRow(db, date, text::readFailed(), text::carryFailed());
  return row ? row->muni : 0.0;
}

double getTotalVATPercent(Database& db, const QString& date) {
  const std::optional<Row> row = yearRow(db, date, text::totalReadFailed(), text::totalCarryFailed());
  // The two shares are added as percents: 6 and 3 give 9. Without a row for this year or the
  // previous one the result is 0, not an error.
  return row ? row->vat + row->muni : 0.0;
}

// Unlike the percent getters, this does not carry a row forward from the previous year.
double getVATLimit(Database& db, const QString& date) {
  QString year;
  std::optional<Row> row;
  try {
    year = yearOf(db, date);
    row = rowOf(db, year);
  } catch (const std::exception& e) {
    failWithCause(text::limitFailed(), e);
  }
  // A year without a row passes 0 here, so the user is warned before a limit of 0 is returned.
  warnVATNotConfirmed(row ? row->confirmed : 0, year);
  return row ? row->limit : 0.0;
}

// ---------------------------------------------------------------- totals

namespace {

// VAT types of goods (anbar.VATType).
constexpr int kVatExempt = 0;
// The price already contains the tax, so getTotal has to take it out to find the net amount.
constexpr int kVatIncluded = 1;
// The tax comes on top of the price.
constexpr int kVatAdded = 2;

// Sums the row prices of one invoice kind and one VAT type, with both end dates included. Values
// are bound by position, so each piece of SQL must be appended together with its values, in the
// same order, and vatType comes last.
double sumOfRows(Database& db, const QString& rowKind, VatCalculator::View view, const QString& from, const QString& to,
                 const SqlCondition& group, const SqlCondition& name, int vatType) {
  const QString table = view == VatCalculator::View::SalesReturn ? QStringLiteral("vFaktorlTotalSR")
                                                             : QStringLiteral("vFaktorlTotalB_S_BR");
  QString sql = QStringLiteral("SELECT sum(totalPrice) FROM %1 WHERE tarikh >= ? AND tarikh <= ? AND kala <> ? AND kind = ?")
                    .arg(table);
  // Rows of the VAT article are left out: their price is tax, and counting them would tax the tax.
  QVariantList values{from, to, words::articleVat(), rowKind};
  if (!group.sql.trimmed().isEmpty()) {
    // The parentheses keep an OR inside the caller's condition from widening the rest of the
    // WHERE.
    sql += QStringLiteral(" AND (") + group.sql + QLatin1Char(')');
    values += group.values;
  }
  // Purchases are never filtered by name.
  if (rowKind != words::invoicePurchase() && !name.sql.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND (") + name.sql + QLatin1Char(')');
    values += name.values;
  }
  sql += QStringLiteral(" AND kalacode IN (SELECT cod FROM anbar WHERE VATType = ?)");
  values << vatType;
  const QVariant v = db.scalar(sql, values);
  // A sum over no rows is null in SQL and counts as 0.
  return v.isNull() ? 0.0 : v.toDouble();
}

}  // namespace

VATTotals VatCalculator::getTotal(Database& db, const QString& rowKind, View view, const QString& from, const QString& to,
                              const SqlCondition& groupCondition, const SqlCondition& nameCondition) {
  // The rates are those of the year of `from`; a period that runs into the next year is still
  // computed with them.
  const double v = getVATPercent(db, from) / 100;
  const double m = getMuniPercent(db, from) / 100;
  const double t = getTotalVATPercent(db, from) / 100;
  const double added = sumOfRows(db, rowKind, view, from, to, groupCondition, nameCondition, kVatAdded);
  const double included = sumOfRows(db, rowKind, view, from, to, groupCondition, nameCondition, kVatIncluded);
  // With t = 0.09 an included sum of 1090 has a net of 1000. If the added sum is 1000 and the
  // shares are 6 and 3 percent, totalPrice is 2000, vat 120, muni 60 and finalPrice 90 + 1000 +
  // 1090 = 2180.
  const double net = included / (1 + t);
  VATTotals r;
  // Each figure is rounded on its own from unrounded sums, so totalPrice, vat and muni together
  // can differ slightly from finalPrice.
  r.totalPrice = roundHalfEven(added + net);
  r.vat = roundHalfEven(added * v + net * v);
  r.muni = roundHalfEven(added * m + net * m);
  r.finalPrice = roundHalfEven(added * t + added + included);
  return r;
}

// Exempt goods need no rate, so this makes no rate lookup and shows none of its messages.
double VatCalculator::getTotalFree(Database& db, const QString& rowKind, View view, const QString& from, const QString& to,
                               const SqlCondition& groupCondition, const SqlCondition& nameCondition) {
  return roundHalfEven(sumOfRows(db, rowKind, view, from, to, groupCondition, nameCondition, kVatExempt));
}

// ---------------------------------------------------------------- set-up test

double roundHalfEven(double value) {
  // nearbyint follows the current rounding mode, so the mode is set for the call and then put back
  // for the rest of the thread. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const int old = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  std::fesetround(old);
  return r;
}

double vatAmount(bool vatIncluded, double percent, double amount) {
  // An included price gets nothing added. Otherwise 9 percent of 2000 gives 180, and the result is
  // not rounded here.
  if (percent == 0 || vatIncluded) return 0;
  return amount * percent / 100;
}

QString oldStyleVatOffText() { return QStringLiteral("مالیات ارزش افزوده غیر فعال شد."); }

void enableOldStyleVAT(Database& db) {
  BooksTransaction tx(db);
  // Ordering by cod makes this function, disableOldStyleVAT and checkVATReady pick the same
  // article should several carry the name.
  const QString select = QStringLiteral("SELECT cod FROM anbar WHERE kala = ? ORDER BY cod");
  QVariant cod = db.scalar(select, {words::articleVat()});
  if (!cod.isValid() || cod.isNull()) {
    tx.writer().insert(QStringLiteral("anbar"),
                       QStringLiteral("kala,tedad,ghymat,vahed1,vahed2,joz,kharab,saghf,gooroh,ghymatf,anbarnum,barcode,"
                                      "p2,p3,p4"),
                       {words::articleVat(), 0, 0, QStringLiteral("عدد"), QString(), 1, 0, 0, words::goodsIncome(), 0,
                        QStringLiteral("0"), QString(), 0, 0, 0});
    // The insert does not supply the code, so it is read back; the rows below need it as their
    // Kalakey.
    cod = db.scalar(select, {words::articleVat()});
  }
  for (const char* table : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy", "NAutoRowRevSell"}) {
    // Removing before inserting leaves one row per table for the article, even when VAT is
    // switched on twice.
    tx.writer().remove(QLatin1String(table), {eq(QStringLiteral("Kalakey"), cod)});
    tx.writer().insert(QLatin1String(table), QStringLiteral("Kalakey,tedad,AutoPrice,AutoPercent,res1"),
                       {cod, 1, 0, 0, 1000000});
  }
  tx.commit();
}

bool disableOldStyleVAT(Database& db) {
  // Comes before the early return, so TTMS reporting is switched off even when there is no VAT
  // article.
  setTTMSRepEnabled(false);
  const QVariant cod = db.scalar(QStringLiteral("SELECT cod FROM anbar WHERE kala = ? ORDER BY cod"), {words::articleVat()});
  if (!cod.isValid() || cod.isNull()) return false;
  int removed = 0;
  BooksTransaction tx(db);
  for (const char* table : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy", "NAutoRowRevSell"})
    removed += tx.writer().remove(QLatin1String(table), {eq(QStringLiteral("Kalakey"), cod)});
  tx.commit();
  // The article itself stays in anbar; true tells that at least one of the four tables had listed
  // it.
  return removed > 0;
}

// Ready means that the VAT article exists, all four tables list it and this year's VAT percent is
// not 0. The first two tests fail silently; only a zero rate calls disableVAT and tells the user.
bool checkVATReady(Database& db, const QString& today, const std::function<void()>& disableVAT) {
  const QVariant cod = db.scalar(QStringLiteral("SELECT cod FROM anbar WHERE kala = ? ORDER BY cod"), {words::articleVat()});
  if (!cod.isValid() || cod.isNull()) return false;
  bool listed = true;
  for (const char* table : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy", "NAutoRowRevSell"})
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Kalakey = ?").arg(QLatin1String(table)), {cod})
            .toLongLong() == 0)
      listed = false;
  if (!listed) return false;
  // Tested last because this lookup can show messages, store a carried row or throw. Only the VAT
  // share counts: a municipal share above 0 does not make up for a VAT of 0.
  if (getVATPercent(db, today) == 0) {
    // Runs before the message, which tells the user that VAT has already been switched off. The
    // callback may be empty.
    if (disableVAT) disableVAT();
    showVatMessage(1, text::zeroRatesThisYear());
    return false;
  }
  return true;
}
