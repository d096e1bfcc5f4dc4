/*
 * Posts opening amounts for persons, stock, cash and banks, with the opposite amount on the
 * capital account. A posting has three parts that must stay in step: day-book rows written by
 * journal, a capital ledger row, and the capital balance in `mashkhas2`. A changed stock, cash or
 * bank amount is first posted back with its sign turned and then posted anew in full, so both
 * steps stay in the books. The capital account has to exist before its balance moves, and stock
 * lines first need the one opening-stock invoice.
 */
#include "books/opening_balances.h"

#include <QSqlQuery>
#include <optional>

#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/invoice_writers.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"

namespace {

QString capitalCreatedSharh() { return QStringLiteral("ایجاد شخص: سرمایه"); }
QString previousBalanceSharh() { return QStringLiteral("مانده از قبل-"); }
QString previousBalanceLedgerSharh() { return words::openingBalanceLedgerMark(); }
QString previousBalanceCapitalSharh() { return QStringLiteral("مانده از قبل "); }
QString initialStockDescription() { return QStringLiteral("تراز موجودی اولیه انبار"); }
QString stockChangedByOthersText() {
  return QStringLiteral("موجودی اولیه این کالا توسط کاربران دیگر تغییر کرده است\r\nپنچره تغییر کالا را ببندید و مجددا سعی نمایید");
}
QString purchaseInvoiceSharh() { return QStringLiteral("فاكتور خرید"); }
QString changingWord() { return QStringLiteral("- تغییر دادن "); }
QString codeWord() { return QStringLiteral("-كد"); }
QString initialStockWord() { return QStringLiteral(" موجودی اولیه"); }
QString initialStockLedgerSharh() { return QStringLiteral("موجودی اولیه "); }
QString initialStockChangeSharh() { return QStringLiteral("تغییر موجودی اولیه "); }
QString initialCashPrompt() { return QStringLiteral("موجودی اولیه جدید را وارد نمایید"); }
QString initialCashNegativeText() { return QStringLiteral("موجودی اولیه صندوق نمی تواند منفی باشد"); }
QString initialCashSharh() { return QStringLiteral("موجودی اولیه صندوق"); }
// Has no trailing space because it also stands alone in the bank book's rows; where a bank's name
// follows, the caller adds the space.
QString bankInitialSharh() { return QStringLiteral("موجودی اولیه بانک"); }
QString bankInitialCapitalSharh() { return QStringLiteral("موجودی اولیه بانک -تنظیم سرمایه"); }
QString bankInitialChangeSharh() { return QStringLiteral("تغییر موجودی اولیه بانک "); }
QString bankDeletedSharh() { return QStringLiteral("حذف بانک - موجودی اولیه بانک "); }

// Ledger rows that belong together must share the result of one call, as in
// postPersonOpeningBalance.
qint64 newLedgerKey(Database& db) { return nextAshkhasKey(db).toLongLong(); }

// A ledger row of the capital account.
void capitalLedgerRow(const PostingContext& ctx, qint64 key, const QString& kind, const PostingMoment& at,
                      const QString& sharh, double amount) {
  // Writes the row alone: the caller moves the capital balance by the same amount, or, as
  // postNewStockLines does, once by the sum of several rows.
  LedgerRow row;
  row.fchcode = key;
  row.kind = kind;
  row.esmcode = words::personCapital();
  row.sharh = sharh;
  row.amount = amount;
  insertLedgerRow(ctx.db, words::ledgerCapital(), at, row);
}

// `nov` names the book and `karkard` the direction, which rows of the person and capital books do
// not have. `other` is filled only for the bank book, with the bank's name.
void journal(const PostingContext& ctx, const PostingMoment& at, const QString& amal, const QString& sharh,
             double amount, const QString& nov, const QString& karkard, const QString& other = QString()) {
  insertCashRow(ctx.db, at, {amal, sharh, amount, nov, karkard, ctx.user, other});
}

// The day-book rows of one opening-stock value: the invoice, the cash it
// passes through and the capital account. `factor` -1 reverses.
void initialStockRows(const PostingContext& ctx, const PostingMoment& tarikh, qint64 faknum, double value, int factor,
                      bool withCapitalInBetween) {
  const QString n = QString::number(faknum);
  // A reversal turns the signs and swaps paid with received. A value of 5000 gives invoice +5000,
  // cash -5000, cash +5000, capital -5000; with `factor` -1 the same rows read -5000, +5000,
  // -5000, +5000. The two cash rows cancel, so the cash is left as it was.
  const bool reversing = factor < 0;
  const QString amal = reversing ? words::opDelete() : words::opAdd();
  const QString firstSharh =
      purchaseInvoiceSharh() + n + (reversing ? changingWord() : QStringLiteral("-")) + words::personOpeningStock() +
      codeWord() + QStringLiteral("-1");
  journal(ctx, tarikh, amal, firstSharh, factor * value, words::bookInvoice(),
          reversing ? words::paid() : words::received());
  journal(ctx, tarikh, amal, purchaseInvoiceSharh() + n, -factor * value, words::bookCash(),
          reversing ? words::received() : words::paid());
  // Callers pass false when an earlier line or the old posting has already seen to the account.
  if (withCapitalInBetween) ensureCapitalPerson(ctx, tarikh);
  const QString third = purchaseInvoiceSharh() + n + initialStockWord();
  journal(ctx, tarikh, amal, third, factor * value, words::bookCash(), reversing ? words::paid() : words::received());
  journal(ctx, tarikh, amal, third, -factor * value, words::bookCapital(), words::noDirection());
}

}  // namespace

void ensureCapitalPerson(const PostingContext& ctx, const PostingMoment& at) {
  const QVariant found =
      ctx.db.scalar(QStringLiteral("SELECT code FROM mashkhas2 WHERE esm=?"), {words::personCapital()});
  if (found.isValid()) return;
  PersonRow capital;
  capital.esm = words::personCapital();
  capital.gooroh = words::groupAll();
  capital.tarikh = momentValue(at);
  // Insert or take: another computer posting its first opening balance at
  // the same moment may make the account first (the name is unique); then
  // this one waits for it and uses it.
  BooksTransaction sp(ctx.db);
  try {
    insertPerson(ctx.db, QStringLiteral("mashkhas2"), capital);
    journal(ctx, at, words::opAdd(), capitalCreatedSharh(), 0, words::bookCapital(), words::noDirection());
    sp.commit();
  } catch (const DbError& e) {
    // Only a duplicate name means that somebody else made the account; other errors go up to the
    // caller. The savepoint lets the caller's transaction go on, since PostgreSQL refuses further
    // statements after an error until it is rolled back.
    if (e.kind() != DbError::Kind::UniqueViolation) throw;
    sp.rollback();
  }
}

// A debtor's 500 (`s` = 1, `o` = -1) is posted as misc -500 paid, person +500, misc +500 received,
// capital -500: the misc rows cancel and the debt stands against the capital. For a creditor the
// four signs turn and the two direction words change places.
void postPersonOpeningBalance(const PostingContext& ctx, const PostingMoment& d, const QString& person, double amount,
                              bool creditor, const QString& ledgerTable) {
  // Only the capital ledger's name, in any letter case, chooses that book; every other value falls
  // to the persons' book.
  const bool capitalBook = ledgerTable.compare(words::ledgerCapital(), Qt::CaseInsensitive) == 0;
  const QString ledger = capitalBook ? words::ledgerCapital() : words::ledgerPersons();
  const QString book = capitalBook ? words::bookCapital() : words::bookPersons();
  const int s = creditor ? -1 : 1;
  const int o = -s;
  const QString w1 = creditor ? words::received() : words::paid();
  const QString w2 = creditor ? words::paid() : words::received();
  const qint64 key = newLedgerKey(ctx.db);
  const QString sharh = previousBalanceSharh() + person;
  const QString add = words::opAdd();

  journal(ctx, d, add, sharh, o * amount, words::bookMisc(), w1);
  journal(ctx, d, add, sharh, s * amount, book, words::noDirection());
  // The balance table is the ledger's name with an m in front, `mashkhas` for `ashkhas`. This
  // amount and the ledger row's must be the same.
  updateBalance(ctx.db, QStringLiteral("m") + ledger, person, s * amount, d);
  LedgerRow row;
  row.fchcode = key;
  row.kind = words::entryMisc();
  row.esmcode = person;
  row.sharh = previousBalanceLedgerSharh();
  row.amount = s * amount;
  insertLedgerRow(ctx.db, ledger, d, row);
  // Has to come before the capital balance is moved below: new books may not have that row of
  // `mashkhas2` yet.
  ensureCapitalPerson(ctx, d);
  journal(ctx, d, add, sharh, s * amount, words::bookMisc(), w2);
  journal(ctx, d, add, sharh, o * amount, words::bookCapital(), words::noDirection());
  updateBalance(ctx.db, QStringLiteral("mashkhas2"), words::personCapital(), o * amount, d);
  capitalLedgerRow(ctx, key, words::entryMisc(), d, previousBalanceCapitalSharh() + person, o * amount);
}

namespace {
std::optional<InitialStockInvoice> findInitialStockInvoice(Database& db) {
  // Looks among live and archived headers alike, so that archiving the invoice does not lead to a
  // second one. The prefix later makes `faktor01` or `bfaktor01`.
  QSqlQuery q = db.query(QStringLiteral("SELECT faknum,'' AS tblPrefix,fakcode FROM faktor01 WHERE esmcode=? "
                                        "UNION ALL SELECT faknum,'b' AS tblPrefix,fakcode FROM bfaktor01 WHERE esmcode=?"),
                         {words::personOpeningStock(), words::personOpeningStock()});
  if (!q.next()) return std::nullopt;
  return InitialStockInvoice{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong()};
}
}  // namespace

InitialStockInvoice getInitialStockInvoice(const PostingContext& ctx, const PostingMoment& at) {
  Database& db = ctx.db;
  if (const auto found = findInitialStockInvoice(db)) return *found;
  // Insert or select: the unique index on the live header's person lets
  // only one of several computers saving their first opening stock at once
  // write the header; the others wait for it and take it.
  BooksTransaction sp(db);
  try {
    InitialStockInvoice inv;
    inv.fakcode = nextFakID(db).toLongLong();
    inv.faknum = nextInvoiceNumber(db, InvoiceCounter::Kharid).toLongLong();
    InvoiceHeader h;
    h.fakcode = inv.fakcode;
    h.kind = words::invoicePurchase();
    h.faknum = inv.faknum;
    h.esmcode = words::personOpeningStock();
    h.tozihat = initialStockDescription();
    h.taxStatus = -1;
    h.billType = -1;
    insertInvoiceHeader(db, QStringLiteral("faktor01"), at, h);
    sp.commit();
    return inv;
  } catch (const DbError& e) {
    if (e.kind() != DbError::Kind::UniqueViolation) throw;
    sp.rollback();  // the key and the number go back with it
  }
  // Reached only when another computer's header came first. If that one cannot be found either,
  // the error stops a posting that would have no invoice for its lines.
  if (const auto found = findInitialStockInvoice(db)) return *found;
  throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged);
}

namespace {
// New opening-stock lines on the opening-stock invoice, each with its day-book
// and capital ledger rows; the invoice total and the capital balance move
// once by their sum.
void postNewStockLines(const PostingContext& ctx, const InitialStockInvoice& inv, const PostingMoment& d,
                       const QList<GoodInitialStock>& lines) {
  Database& db = ctx.db;
  double total = 0;
  bool first = true;
  for (const GoodInitialStock& g : lines) {
    // Lines of 10 at 500 and 3 at 200 are worth 5000 and 600: each gets its own day-book rows and
    // capital ledger row, while the header and the capital balance move once by 5600.
    const double value = g.quantity * g.price;
    total += value;
    InvoiceRow row;
    row.fakcode = inv.fakcode;
    row.faknum = inv.faknum;
    row.kind = words::invoicePurchase();
    row.kala = g.kala;
    row.tedad = g.quantity;
    row.ghymat = g.price;
    // setGoodInitialStock reads `ghymat_2` and `tedad` back, with the row's VATVal, to work out
    // what this line posted.
    row.ghymat_2 = g.price;
    row.joz = 1;
    row.vahed = g.vahed;
    row.anbarnum = g.anbarnum;
    row.kalacode = g.kalacode;
    row.esm = words::personOpeningStock();
    row.gooroh = g.gooroh;
    row.vatPercent = g.vatPercent;
    row.vatIncluded = g.vatIncluded ? 1 : 0;
    insertInvoiceRow(db, QStringLiteral("faktorl"), d, row, true);
    initialStockRows(ctx, d, inv.faknum, value, 1, first);
    first = false;
    capitalLedgerRow(ctx, newLedgerKey(db), words::entryCash(), d, initialStockLedgerSharh() + g.kala, -value);
  }
  // The prefix leads to the header wherever it stands, live or archived; the lines above go into
  // `faktorl` in both cases.
  addToRow(db, inv.tablePrefix + QStringLiteral("faktor01"),
           {{QStringLiteral("ghymatkolyfkh"), total}, {QStringLiteral("naghd"), total}},
           {eq(QStringLiteral("fakcode"), inv.fakcode)}, {.noRow = NoRow::ChangedOrDeleted});
  updateBalance(db, QStringLiteral("mashkhas2"), words::personCapital(), -total, d);
}
}  // namespace

// A change is a removal followed by a new posting: stock going from 10 to 8 at 500 takes 5000 off
// the header and puts 4000 on, and the capital balance moves by +5000 and then -4000. With a
// quantity of 0 only the removal is done.
void setGoodInitialStock(const PostingContext& ctx, const PostingMoment& d, const GoodInitialStock& g) {
  Database& db = ctx.db;
  const InitialStockInvoice inv = getInitialStockInvoice(ctx, d);
  const QString header = inv.tablePrefix + QStringLiteral("faktor01");

  if (g.changedGood) {
    QString table = QStringLiteral("faktorl");
    auto findRow = [&](const QString& t) {
      return db.query(QStringLiteral("SELECT mrowid,tedad,ghymat_2,VATVal FROM ") + t +
                          QStringLiteral(" WHERE kalacode=? AND esm=?"),
                      {g.kalacode, words::personOpeningStock()});
    };
    // The archive is asked only when the live table has no row. `table` ends up naming the place
    // of the row, which the check, the removal and the archive step below go by.
    QSqlQuery q = findRow(table);
    bool found = q.next();
    if (!found) {
      q.finish();
      table = QStringLiteral("bfaktorl");
      q = findRow(table);
      found = q.next();
    }
    if (found) {
      const QString rowId = q.value(0).toString();
      // What the row posted: its net value and the VAT taken out of an
      // inclusive price, together the value the header and capital received.
      const double oldValue = q.value(2).toDouble() * q.value(1).toDouble() + q.value(3).toDouble();
      q.finish();
      // A row moved to the other table counts as changed too. The check stands before the first
      // reversal, so that no amount is taken back on an outdated view.
      if (rowId != g.oldRowId || table.compare(g.oldTable, Qt::CaseInsensitive) != 0)
        throw AppError(stockChangedByOthersText());
      addToRow(db, header, {{QStringLiteral("ghymatkolyfkh"), -oldValue}, {QStringLiteral("naghd"), -oldValue}},
               {eq(QStringLiteral("fakcode"), inv.fakcode)}, {.noRow = NoRow::ChangedOrDeleted});
      TableWriter::of(db).removeOne(table, {eq(QStringLiteral("mrowid"), rowId.toLongLong())});
      // For an archived row, the `faktorl` row with fakcode -1 gives up the same value, or goes
      // altogether when `bfaktorl` is now empty. The count must therefore follow the removal.
      if (table == QLatin1String("bfaktorl")) {
        const int left = db.scalar(QStringLiteral("SELECT count(fakcode) FROM bfaktorl")).toInt();
        if (left > 0)
          addToRow(db, QStringLiteral("faktorl"),
                   {{QStringLiteral("ghymat"), -oldValue}, {QStringLiteral("ghymat_2"), -oldValue}},
                   {eq(QStringLiteral("fakcode"), -1)});
        else
          TableWriter::of(db).remove(QStringLiteral("faktorl"), {eq(QStringLiteral("fakcode"), -1)});
      }
      initialStockRows(ctx, d, inv.faknum, oldValue, -1, false);
      updateBalance(db, QStringLiteral("mashkhas2"), words::personCapital(), oldValue, d);
      capitalLedgerRow(ctx, newLedgerKey(db), words::entryCash(), d, initialStockChangeSharh() + g.kala, oldValue);
    } else {
      q.finish();
      // "-3" means that the dialog saw no opening row either, so there is nothing to reverse; any
      // other id is a row that has gone since.
      if (g.oldRowId != QLatin1String("-3")) throw AppError(stockChangedByOthersText());
    }
  }

  if (g.quantity != 0) postNewStockLines(ctx, inv, d, {g});
}

void addGoodsInitialStock(const PostingContext& ctx, const PostingMoment& d, const QList<GoodInitialStock>& goods) {
  QList<GoodInitialStock> lines;
  // Dropping goods without stock before the invoice is fetched keeps an empty batch from taking a
  // number and writing a header.
  for (const GoodInitialStock& g : goods)
    if (g.quantity != 0) lines << g;
  if (lines.isEmpty()) return;
  postNewStockLines(ctx, getInitialStockInvoice(ctx, d), d, lines);
}

void setInitialCash(const PostingContext& ctx) {
  // Only fills the input box: no lock is held while the user types, and postInitialCash reads the
  // amount again under one.
  const double old = ctx.db
                         .scalar(QStringLiteral("SELECT initBalance FROM asandooghs WHERE sanName=?"),
                                 {words::defaultCashBoxName()})
                         .toDouble();
  InputBoxRequest ask;
  ask.prompt = initialCashPrompt();
  ask.format = snum_sprator;
  ask.decimalsAllowed = true;
  ask.defaultText = formatAmount(old);
  const QString answer = inputBox(ask);
  // An emptied box leaves the cash as it is; bringing it to nothing takes a typed 0.
  if (answer.trimmed().isEmpty()) return;
  double amount = 0;
  try {
    amount = toFloat(answer);
  } catch (const ConversionError&) {
    return;  // the input box lets only amounts through
  }
  postInitialCash(ctx, amount);
}

bool postInitialCash(const PostingContext& ctx, double amount) {
  Database& db = ctx.db;
  if (amount < 0) {
    showDlg(1, QString(), initialCashNegativeText());
    return false;
  }
  const QString add = words::opAdd();
  const QString sharh = initialCashSharh();
  // Holding the year; posted on this moment, never into a closed year.
  BooksTransaction tx(db);
  const PostingMoment d = tx.check(ctx.nowDateTime());
  // The amount it replaces is read under the write lock: another computer
  // setting it at the same moment waits, and then reverses this one.
  const double old = db.scalar(QStringLiteral("SELECT initBalance FROM asandooghs WHERE sanName=?") +
                                   db.dialect().forUpdate(),
                               {words::defaultCashBoxName()})
                         .toDouble();
  if (amount == old) return false;
  tx.writer().update(QStringLiteral("asandooghs"), {setTo(QStringLiteral("initBalance"), amount)},
                     {eq(QStringLiteral("sanName"), words::defaultCashBoxName())}, NoRow::ChangedOrDeleted);
  ensureCapitalPerson(ctx, d);
  // Going from 300 to 500 moves the cash balance by 200 in one step, while the day-book shows -300
  // and then +500. The capital balance gets +300 and then -500, the same 200 the other way.
  addCashBalance(db, amount - old);
  if (old != 0) {
    journal(ctx, d, add, sharh, -old, words::bookCash(), words::paid());
    journal(ctx, d, add, sharh, old, words::bookCapital(), words::noDirection());
    updateBalance(db, QStringLiteral("mashkhas2"), words::personCapital(), old, d);
    capitalLedgerRow(ctx, newLedgerKey(db), words::entryCash(), d, sharh, old);
  }
  journal(ctx, d, add, sharh, amount, words::bookCash(), words::received());
  journal(ctx, d, add, sharh, -amount, words::bookCapital(), words::noDirection());
  updateBalance(db, QStringLiteral("mashkhas2"), words::personCapital(), -amount, d);
  capitalLedgerRow(ctx, newLedgerKey(db), words::entryCash(), d, sharh, -amount);
  tx.commit();
  return true;
}

void setBankInitialBalance(const PostingContext& ctx, const QString& bank, double newBalance) {
  Database& db = ctx.db;
  // The caller's transaction (or a savepoint of it); the balance it replaces
  // is read with the bank's row locked, so that two computers changing it at
  // once each reverse what the other posted.
  BooksTransaction tx(db);
  const QVariant oldValue =
      db.scalar(QStringLiteral("SELECT initBalance FROM bank WHERE esmbank=?") + db.dialect().forUpdate(), {bank});
  // Without this a bank renamed or deleted meanwhile would read as a balance of 0 and the posting
  // would go on.
  if (!oldValue.isValid()) throw DbError(dbtext::rowChangedOrDeleted(), DbError::Kind::RowChanged);
  const double old = oldValue.toDouble();
  // Leaves before the moment is checked, so saving a bank with an untouched balance does not
  // depend on that check.
  if (old == newBalance) return;
  const PostingMoment d = tx.check(ctx.nowDateTime());
  // From 1000 to 1500 `moojodi` moves by 500, which keeps what other movements made of it, while
  // `initBalance` is set outright.
  addToRow(db, QStringLiteral("bank"), {{QStringLiteral("moojodi"), newBalance - old}},
           {eq(QStringLiteral("esmbank"), bank)},
           {.alsoSet = {setTo(QStringLiteral("initBalance"), newBalance)}, .subject = bank,
            .noRow = NoRow::ChangedOrDeleted});
  ensureCapitalPerson(ctx, d);
  const QString miscSharh = bankInitialSharh() + QLatin1Char(' ') + bank;
  // Unlike the stock reversal, this keeps the direction words and turns only the signs: for 1000,
  // bank -1000 received, misc +1000 paid, misc -1000 received, capital +1000.
  if (old != 0) {
    const QString del = words::opDelete();
    journal(ctx, d, del, bankInitialSharh(), -old, words::bookBank(), words::received(), bank);
    journal(ctx, d, del, miscSharh, old, words::bookMisc(), words::paid());
    journal(ctx, d, del, bankInitialCapitalSharh(), -old, words::bookMisc(), words::received());
    journal(ctx, d, del, bankInitialCapitalSharh(), old, words::bookCapital(), words::noDirection());
    updateBalance(db, QStringLiteral("mashkhas2"), words::personCapital(), old, d);
    capitalLedgerRow(ctx, newLedgerKey(db), words::entryMisc(), d, bankInitialChangeSharh() + bank, old);
  }
  const QString add = words::opAdd();
  journal(ctx, d, add, bankInitialSharh(), newBalance, words::bookBank(), words::received(), bank);
  journal(ctx, d, add, miscSharh, -newBalance, words::bookMisc(), words::paid());
  journal(ctx, d, add, bankInitialCapitalSharh(), newBalance, words::bookMisc(), words::received());
  journal(ctx, d, add, bankInitialCapitalSharh(), -newBalance, words::bookCapital(), words::noDirection());
  updateBalance(db, QStringLiteral("mashkhas2"), words::personCapital(), -newBalance, d);
  capitalLedgerRow(ctx, newLedgerKey(db), words::entryMisc(), d, bankInitialSharh() + QLatin1Char(' ') + bank,
                   -newBalance);
  tx.commit();
}

void deleteBankInitialBalance(const PostingContext& ctx, BooksTransaction& tx, const QString& bank) {
  Database& db = ctx.db;
  const double amount = db.scalar(QStringLiteral("SELECT initBalance FROM bank WHERE esmbank=?"), {bank}).toDouble();
  // A bank that is not found reads as 0 as well and ends here without an error, unlike in
  // setBankInitialBalance.
  if (amount == 0) return;
  const PostingMoment d = tx.check(ctx.nowDateTime());
  const QString del = words::opDelete();
  // Posts only the capital half of the reversal in setBankInitialBalance: no bank-book row is
  // written and `moojodi` is left alone. Nothing is committed here; the rows stand or fall with
  // the caller's `tx`.
  journal(ctx, d, del, bankInitialCapitalSharh(), -amount, words::bookMisc(), words::received());
  journal(ctx, d, del, bankInitialCapitalSharh(), amount, words::bookCapital(), words::noDirection());
  updateBalance(db, QStringLiteral("mashkhas2"), words::personCapital(), amount, d);
  capitalLedgerRow(ctx, newLedgerKey(db), words::entryMisc(), d, bankDeletedSharh() + bank, amount);
}
