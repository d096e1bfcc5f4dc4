#pragma once
// A small set of books for the posting tests: persons, goods and a bank, a
// sale-like document posted and reversed through the shared writers, the
// invariants every sequence of postings must keep, and a snapshot of every
// balance, stock figure and total.

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>
#include <cmath>

#include "foundation/db/database.h"
#include "books/invoice_writers.h"
#include "books/keys.h"
#include "banking/fund_transfers.h"
#include "books/postings.h"
#include "foundation/db/sql_builders.h"
#include "books/stored_words.h"
#include "books/tax_state.h"

namespace books {

inline QString warehouse() { return QStringLiteral("انبار مرکزی"); }
inline QString bankName() { return QStringLiteral("ملت شعبه مرکزی"); }

inline QString dateTime() { return QStringLiteral("1403/02/10-10:20:30"); }

struct Line {
  QString kala;
  qint64 cod = 0;
  double qty = 0;
  double price = 0;
  double discount = 0;
};

// A sale settled partly in cash, partly by a transfer into the bank, with an
// installment and the rest on the person's account.
struct Sale {
  qint64 fakcode = 0;
  qint64 faknum = 0;
  QString person;
  qint64 personCode = 0;
  QString tarikh = dateTime();
  QList<Line> lines;
  double cash = 0;
  double bankPart = 0;
  qint64 bankCode = 0;
  double installment = 0;

  double discounts() const {
    double d = 0;
    for (const Line& l : lines) d += l.discount;
    return d;
  }
  double total() const {
    double t = 0;
    for (const Line& l : lines) t += l.qty * l.price - l.discount;
    return t;
  }
  double remainder() const { return total() - cash - bankPart; }
};

inline qint64 addPerson(Database& db, const QString& name, const QString& table = QStringLiteral("mashkhas")) {
  PersonRow p;
  p.esm = name;
  p.gooroh = words::groupAll();
  p.tarikh = dateTime();
  return insertPerson(db, table, p).toLongLong();
}

inline qint64 addGoods(Database& db, const QString& name, double stock, double price) {
  GoodsItem g;
  g.kala = name;
  g.tedad = stock;
  g.ghymat = price * 0.8;
  g.ghymatf = price;
  g.vahed1 = QStringLiteral("عدد");
  g.anbarnum = warehouse();
  g.gooroh = words::groupAll();
  return insertGoodsItem(db, g).toLongLong();
}

inline qint64 addBank(Database& db, const QString& name = bankName()) {
  insertBank(db, QStringLiteral("bank"), name, QStringLiteral("123-456"), 0, QString());
  return db.scalar(QStringLiteral("SELECT code FROM bank WHERE esmbank=?"), {name}).toLongLong();
}

// Ten lines over the given goods.
inline Sale makeSale(const QString& person, qint64 personCode, const QList<QPair<QString, qint64>>& goods,
                     qint64 bankCode, int seed = 0) {
  Sale s;
  s.person = person;
  s.personCode = personCode;
  s.bankCode = bankCode;
  for (int i = 0; i < 10; ++i) {
    const auto& g = goods.at((i + seed) % goods.size());
    s.lines << Line{g.first, g.second, 1.0 + (i % 3) * 0.5, 12500.0 + 1000 * i, i % 4 == 0 ? 500.0 : 0.0};
  }
  s.cash = 20000;
  s.bankPart = 15000.5;
  s.installment = 10000;
  return s;
}

inline QString invoiceSharh(const Sale& s) {
  return QStringLiteral("فاكتور ") + words::invoiceSale() + QString::number(s.faknum) + QStringLiteral("-") + s.person;
}

// Writes everything a sale posts, inside the caller's transaction. The
// document's own ledger rows carry the invoice key.
inline void postSale(const PostingContext& ctx, Sale& s) {
  Database& db = ctx.db;
  if (s.fakcode == 0) s.fakcode = nextFakID(db).toLongLong();
  if (s.faknum == 0) s.faknum = nextInvoiceNumber(db, InvoiceCounter::Foorosh).toLongLong();
  for (const Line& l : s.lines) {
    InvoiceRow r;
    r.fakcode = s.fakcode;
    r.faknum = s.faknum;
    r.kind = words::invoiceSale();
    r.kala = l.kala;
    r.tedad = l.qty;
    r.ghymat = l.price * 0.8;
    r.ghymat_2 = l.price;
    r.tarikh = s.tarikh;
    r.vahed = QStringLiteral("عدد");
    r.anbarnum = warehouse();
    r.kalacode = l.cod;
    r.esm = s.person;
    r.rowDiscount = l.discount;
    insertInvoiceRow(db, QStringLiteral("faktorl"), r, true);
    updateStock(db, l.kala, warehouse(), -l.qty);
  }
  const QString sharh = invoiceSharh(s);
  insertCashRow(db, {s.tarikh, words::opAdd(), sharh, s.total(), words::bookInvoice(), words::received(), ctx.user, {}});
  insertLedgerRow(db, words::ledgerPersons(),
                  {s.fakcode, QStringLiteral("k"), s.person, s.tarikh, sharh, s.total(), -1, QStringLiteral("o"), {}});
  updateBalance(db, QStringLiteral("mashkhas"), s.person, s.total(), s.tarikh);
  // Cash part.
  addCashBalance(db, s.cash);
  insertCashRow(db, {s.tarikh, words::opAdd(), sharh, s.cash, words::bookCash(), words::received(), ctx.user, {}});
  insertLedgerRow(db, words::ledgerPersons(),
                  {s.fakcode, QStringLiteral("n"), s.person, s.tarikh, sharh, -s.cash, -1, QStringLiteral("o"), {}});
  updateBalance(db, QStringLiteral("mashkhas"), s.person, -s.cash, s.tarikh);
  // Transfer into the bank.
  ChequeRow c;
  c.fakcode = s.fakcode;
  c.faknum = s.faknum;
  c.esmcode = s.person;
  c.kind = words::received();
  c.bank = bankName();
  c.tarikh = s.tarikh.left(10);
  c.mablaghch = s.bankPart;
  c.tarikhvoorod = s.tarikh;
  c.bankhesab = bankName();
  c.status = words::chequeTransfer();
  c.ashkhasTable = words::ledgerPersons();
  c.fAshkhasTable = words::bookPersons();
  insertChequeRecord(db, c);
  updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), s.bankPart)},
              {eq(QStringLiteral("code"), s.bankCode)}, true);
  insertCashRow(db, {s.tarikh, words::opAdd(), sharh, s.bankPart, words::bookBank(), words::received(), ctx.user,
                     bankName()});
  insertLedgerRow(db, words::ledgerPersons(),
                  {s.fakcode, QStringLiteral("h"), s.person, s.tarikh, sharh, -s.bankPart, -1, QStringLiteral("o"), {}});
  updateBalance(db, QStringLiteral("mashkhas"), s.person, -s.bankPart, s.tarikh);
  // Row discounts and the installment.
  if (s.discounts() != 0) {
    RowDiscountPosting p;
    p.pardar = words::paid();
    p.factor = 1;
    p.dateTime = s.tarikh;
    p.invoiceDate = s.tarikh;
    p.total = s.discounts();
    p.amal = words::opAdd();
    p.invoiceKind = words::invoiceSale();
    p.invoiceNumber = QString::number(s.faknum);
    p.person = s.person;
    p.personCode = QString::number(s.personCode);
    postRowDiscounts(ctx, p);
  }
  insertInstallment(db, s.fakcode, s.personCode, QStringLiteral("1403/03/10"), s.installment, QStringLiteral("False"),
                    words::installmentReceive());
  // Header and its tax queue row.
  InvoiceHeader h;
  h.fakcode = s.fakcode;
  h.kind = words::invoiceSale();
  h.faknum = s.faknum;
  h.esmcode = s.person;
  h.tarikh = s.tarikh;
  h.total = s.total();
  h.naghd = s.cash;
  h.mondeh = s.remainder();
  h.gn = s.bankPart;
  h.invIden = s.fakcode;
  h.taxStatus = checkInvoiceTaxState(DocNew, 0, false);
  insertInvoiceHeader(db, QStringLiteral("faktor01"), h);
  ensureTaxTableRow(db, s.fakcode, s.tarikh);
}

// Reverses everything postSale wrote, through the same writers, inside the
// caller's transaction. `reverseDate` is the date-time of the reversing
// day-book rows.
inline void reverseSale(const PostingContext& ctx, const Sale& s, const QString& reverseDate) {
  Database& db = ctx.db;
  checkInvoiceTaxState(DocChange, readInvoiceTaxState(db, QStringLiteral("faktor01"), s.fakcode), true);
  logDeletedRecord(db, QStringLiteral("faktor01"), QString::number(s.fakcode));
  for (const Line& l : s.lines) updateStock(db, l.kala, warehouse(), l.qty);
  deleteWhere(db, QStringLiteral("faktorl"), {eq(QStringLiteral("fakcode"), s.fakcode)}, true);
  deleteWhere(db, QStringLiteral("faktor01"), {eq(QStringLiteral("fakcode"), s.fakcode)}, true);
  const QString sharh = invoiceSharh(s);
  const QString del = words::opDelete();
  insertCashRow(db, {reverseDate, del, sharh, -s.total(), words::bookInvoice(), words::paid(), ctx.user, {}});
  // Ledger keys of other rows may equal the invoice key: the kind tells them apart.
  for (const char* kind : {"k", "n", "h"})
    deleteWhere(db, words::ledgerPersons(),
                {eq(QStringLiteral("fchcode"), s.fakcode), eq(QStringLiteral("kind"), QString::fromLatin1(kind))}, true);
  updateBalance(db, QStringLiteral("mashkhas"), s.person, -s.remainder(), reverseDate);
  addCashBalance(db, -s.cash);
  insertCashRow(db, {reverseDate, del, sharh, -s.cash, words::bookCash(), words::paid(), ctx.user, {}});
  deleteWhere(db, QStringLiteral("checkk"), {eq(QStringLiteral("fakcode"), s.fakcode)}, true);
  updateWhere(db, QStringLiteral("bank"), {addTo(QStringLiteral("moojodi"), -s.bankPart)},
              {eq(QStringLiteral("code"), s.bankCode)}, true);
  insertCashRow(db, {reverseDate, del, sharh, -s.bankPart, words::bookBank(), words::paid(), ctx.user, bankName()});
  if (s.discounts() != 0) {
    RowDiscountPosting p;
    p.pardar = words::paid();
    p.factor = -1;
    p.dateTime = reverseDate;
    p.invoiceDate = s.tarikh;
    p.total = s.discounts();
    p.amal = del;
    p.invoiceKind = words::invoiceSale();
    p.invoiceNumber = QString::number(s.faknum);
    p.person = s.person;
    p.personCode = QString::number(s.personCode);
    p.expenseSign = -1;
    p.invoiceSign = 1;
    postRowDiscounts(ctx, p);
  }
  deleteWhere(db, QStringLiteral("tghest"), {eq(QStringLiteral("fakid"), s.fakcode)}, true);
}

inline double round3(double v) { return std::round(v * 1000) / 1000; }

// Every balance, stock figure and running total, keyed by what it is.
inline QMap<QString, double> snapshot(Database& db) {
  QMap<QString, double> m;
  // Grouped sums leave out zeros: a reversed document leaves its groups at 0.
  auto collect = [&](const QString& prefix, const QString& sql) {
    QSqlQuery q = db.query(sql);
    while (q.next()) {
      const double v = round3(q.value(1).toDouble());
      if (v != 0 || !sql.contains(QLatin1String("GROUP BY"))) m.insert(prefix + q.value(0).toString(), v);
    }
  };
  collect(QStringLiteral("person:"), QStringLiteral("SELECT esm,mondeh FROM mashkhas"));
  collect(QStringLiteral("capital:"), QStringLiteral("SELECT esm,mondeh FROM mashkhas2"));
  collect(QStringLiteral("bank:"), QStringLiteral("SELECT Esmbank,moojodi FROM bank"));
  collect(QStringLiteral("cash:"), QStringLiteral("SELECT akey,sanMj FROM asandooghs"));
  collect(QStringLiteral("stock:"), QStringLiteral("SELECT kala,tedad FROM anbar"));
  collect(QStringLiteral("discounts:"), QStringLiteral("SELECT tarikh,sum(mablagh) FROM hazineh GROUP BY tarikh"));
  collect(QStringLiteral("book:"), QStringLiteral("SELECT nov,sum(Bestankar_bdehkar) FROM sandoogh GROUP BY nov"));
  collect(QStringLiteral("ledger:"), QStringLiteral("SELECT esmcode,sum(mondehf) FROM ashkhas GROUP BY esmcode"));
  for (const char* t : {"faktor01", "faktorl", "checkk", "tghest", "TaxTable"})
    m.insert(QStringLiteral("rows:") + QLatin1String(t),
             db.scalar(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toDouble());
  // Journal rows only grow; their sums per book are compared above.
  return m;
}

// The invariants of the books: each person's balance is the sum of the
// person's ledger rows; each bank's balance is its opening balance plus its
// movements in the day book; the cash box's total is the sum of its movements.
inline void expectBooksBalanced(Database& db) {
  for (const auto& [master, ledger] : {std::pair{"mashkhas", "ashkhas"}, std::pair{"mashkhas2", "ashkhas2"}}) {
    QSqlQuery q = db.query(QStringLiteral("SELECT m.esm, m.mondeh, (SELECT COALESCE(sum(l.mondehf),0) FROM %1 l "
                                          "WHERE l.esmcode=m.esm) FROM %2 m")
                               .arg(QLatin1String(ledger), QLatin1String(master)));
    while (q.next())
      EXPECT_NEAR(q.value(1).toDouble(), q.value(2).toDouble(), 1e-6)
          << master << " balance of " << q.value(0).toString().toStdString();
  }
  QSqlQuery b = db.query(
      QStringLiteral("SELECT b.Esmbank, b.moojodi, b.initBalance, (SELECT COALESCE(sum(s.Bestankar_bdehkar),0) "
                     "FROM sandoogh s WHERE s.nov=? AND s.B_darsad_other=b.Esmbank AND s.sharh<>?) FROM bank b"),
      {words::bookBank(), QStringLiteral("موجودی اولیه بانک")});
  while (b.next())
    EXPECT_NEAR(b.value(1).toDouble(), b.value(2).toDouble() + b.value(3).toDouble(), 1e-6)
        << "bank " << b.value(0).toString().toStdString();
  const double cash = readCashBalance(db);
  const double moves =
      db.scalar(QStringLiteral("SELECT COALESCE(sum(Bestankar_bdehkar),0) FROM sandoogh WHERE nov=?"), {words::bookCash()})
          .toDouble();
  EXPECT_NEAR(cash, moves, 1e-6) << "cash box";
}

}  // namespace books
