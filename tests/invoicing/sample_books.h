#pragma once
// A sale-like document for the posting tests, posted and reversed through the
// shared writers of every subsystem it touches. The persons, goods and bank it
// needs, the invariants of the books and their snapshot come from the lower
// folders' fixtures.

#include <gtest/gtest.h>

#include "banking/cheque_writers.h"
#include "banking/sample_banks.h"
#include "books/books_fixture.h"
#include "books/books_writer.h"
#include "books/cash_box.h"
#include "books/invoice_writers.h"
#include "books/keys.h"
#include "books/postings.h"
#include "books/stock.h"
#include "books/stored_words.h"
#include "books/tax_state.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "goods/sample_goods.h"
#include "invoicing/installments.h"
#include "invoicing/row_discounts.h"
#include "support/test_transactions.h"

namespace books {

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

// Writes everything a sale posts, inside the caller's transaction, in books
// with an active year (the month's row discounts ask its check). The
// document's own ledger rows carry the invoice key.
inline void postSale(const PostingContext& ctx, Sale& s) {
  Database& db = ctx.db;
  const PostingMoment at = testMoment(s.tarikh);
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
    r.vahed = QStringLiteral("عدد");
    r.anbarnum = warehouse();
    r.kalacode = l.cod;
    r.esm = s.person;
    r.rowDiscount = l.discount;
    insertInvoiceRow(db, QStringLiteral("faktorl"), at, r, true);
    updateStock(db, l.kala, warehouse(), -l.qty);
  }
  const QString sharh = invoiceSharh(s);
  insertCashRow(db, at, {words::opAdd(), sharh, s.total(), words::bookInvoice(), words::received(), ctx.user, {}});
  insertLedgerRow(db, words::ledgerPersons(), at,
                  {s.fakcode, words::entryInvoice(), s.person, sharh, s.total(), -1, words::sourceDocument(), {}});
  updateBalance(db, QStringLiteral("mashkhas"), s.person, s.total(), at);
  // Cash part.
  addCashBalance(db, s.cash);
  insertCashRow(db, at, {words::opAdd(), sharh, s.cash, words::bookCash(), words::received(), ctx.user, {}});
  insertLedgerRow(db, words::ledgerPersons(), at,
                  {s.fakcode, words::entryCash(), s.person, sharh, -s.cash, -1, words::sourceDocument(), {}});
  updateBalance(db, QStringLiteral("mashkhas"), s.person, -s.cash, at);
  // Transfer into the bank.
  ChequeRow c;
  c.fakcode = s.fakcode;
  c.faknum = s.faknum;
  c.esmcode = s.person;
  c.kind = words::received();
  c.bank = bankName();
  c.tarikh = s.tarikh.left(10);
  c.mablaghch = s.bankPart;
  c.bankhesab = bankName();
  c.status = words::chequeTransfer();
  c.ashkhasTable = words::ledgerPersons();
  c.fAshkhasTable = words::bookPersons();
  insertChequeRecord(db, at, c);
  moveBankBalance(db, eq(QStringLiteral("code"), s.bankCode), s.bankPart);
  insertCashRow(db, at, {words::opAdd(), sharh, s.bankPart, words::bookBank(), words::received(), ctx.user,
                     bankName()});
  insertLedgerRow(db, words::ledgerPersons(), at,
                  {s.fakcode, words::entryTransfer(), s.person, sharh, -s.bankPart, -1, words::sourceDocument(), {}});
  updateBalance(db, QStringLiteral("mashkhas"), s.person, -s.bankPart, at);
  // Row discounts and the installment.
  if (s.discounts() != 0) {
    // The month's total and the day-book rows take their moments from the
    // year's check: a savepoint of the books' kind inside the caller's
    // transaction.
    BooksTransaction month(db);
    const PostingMoment checked = month.check(s.tarikh);
    RowDiscountPosting p(checked, checked);
    p.pardar = words::paid();
    p.factor = 1;
    p.total = s.discounts();
    p.amal = words::opAdd();
    p.invoiceKind = words::invoiceSale();
    p.invoiceNumber = QString::number(s.faknum);
    p.person = s.person;
    p.personCode = QString::number(s.personCode);
    postRowDiscounts(ctx, month, p);
    month.commit();
  }
  insertInstallment(db, s.fakcode, s.personCode, QStringLiteral("1403/03/10"), s.installment, QStringLiteral("False"),
                    words::installmentReceive());
  // Header and its tax queue row.
  InvoiceHeader h;
  h.fakcode = s.fakcode;
  h.kind = words::invoiceSale();
  h.faknum = s.faknum;
  h.esmcode = s.person;
  h.total = s.total();
  h.naghd = s.cash;
  h.mondeh = s.remainder();
  h.gn = s.bankPart;
  h.invIden = s.fakcode;
  h.taxStatus = checkInvoiceTaxState(DocNew, 0, false);
  insertInvoiceHeader(db, QStringLiteral("faktor01"), at, h);
  ensureTaxTableRow(db, s.fakcode, at);
}

// Reverses everything postSale wrote, through the same writers, inside the
// caller's transaction. `reverseDate` is the date-time of the reversing
// day-book rows.
inline void reverseSale(const PostingContext& ctx, const Sale& s, const QString& reverseDate) {
  Database& db = ctx.db;
  const PostingMoment at = testMoment(reverseDate);
  checkInvoiceTaxState(DocChange, readInvoiceTaxState(db, QStringLiteral("faktor01"), s.fakcode), true);
  logDeletedRecord(db, QStringLiteral("faktor01"), QString::number(s.fakcode));
  TableWriter& w = TableWriter::of(db);
  for (const Line& l : s.lines) updateStock(db, l.kala, warehouse(), l.qty);
  w.remove(QStringLiteral("faktorl"), {eq(QStringLiteral("fakcode"), s.fakcode)}, true);
  w.remove(QStringLiteral("faktor01"), {eq(QStringLiteral("fakcode"), s.fakcode)}, true);
  const QString sharh = invoiceSharh(s);
  const QString del = words::opDelete();
  insertCashRow(db, at, {del, sharh, -s.total(), words::bookInvoice(), words::paid(), ctx.user, {}});
  // Ledger keys of other rows may equal the invoice key: the kind tells them apart.
  for (const QString& kind : {words::entryInvoice(), words::entryCash(), words::entryTransfer()})
    w.remove(words::ledgerPersons(), {eq(QStringLiteral("fchcode"), s.fakcode), eq(QStringLiteral("kind"), kind)},
             true);
  updateBalance(db, QStringLiteral("mashkhas"), s.person, -s.remainder(), at);
  addCashBalance(db, -s.cash);
  insertCashRow(db, at, {del, sharh, -s.cash, words::bookCash(), words::paid(), ctx.user, {}});
  deleteCheques(db, QStringLiteral("checkk"), {eq(QStringLiteral("fakcode"), s.fakcode)}, true);
  moveBankBalance(db, eq(QStringLiteral("code"), s.bankCode), -s.bankPart);
  insertCashRow(db, at, {del, sharh, -s.bankPart, words::bookBank(), words::paid(), ctx.user, bankName()});
  if (s.discounts() != 0) {
    BooksTransaction month(db);
    RowDiscountPosting p(month.checkRemoval(reverseDate), testMoment(s.tarikh));
    p.pardar = words::paid();
    p.factor = -1;
    p.total = s.discounts();
    p.amal = del;
    p.invoiceKind = words::invoiceSale();
    p.invoiceNumber = QString::number(s.faknum);
    p.person = s.person;
    p.personCode = QString::number(s.personCode);
    p.expenseSign = -1;
    p.invoiceSign = 1;
    postRowDiscounts(ctx, month, p);
    month.commit();
  }
  w.remove(QStringLiteral("tghest"), {eq(QStringLiteral("fakid"), s.fakcode)}, true);
}

}  // namespace books
