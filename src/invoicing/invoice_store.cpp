/*
 * Stores temporary invoices and handles the invoice numbers a user types or is offered. One new
 * key ties the header in faktor01, the rows in faktorl, the marketer's row and a converter
 * document together, and one transaction holds them. The number functions work on the kind's
 * column of WFakNums, and a typed number is checked and stored within the same writeBooks call.
 * The two saves turn an exception into a message and a 0 or false result, while
 * requireTypedInvoiceNumber lets its refusal through to the caller.
 */
#include "invoicing/invoice_store.h"

#include "books/books_writer.h"
#include "books/document_numbers.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_texts.h"

namespace {

// A null value, as MAX gives when no row matches, converts to 0 and so yields 1; 41 yields 42.
QString plusOne(const QVariant& v) { return QString::number(static_cast<qint64>(v.toDouble()) + 1); }

}  // namespace

void insertConvertorDoc(Database& db, qint64 docId, const QString& kind) {
  TableWriter::of(db).insert(QStringLiteral("ConvertorDocs"), QStringLiteral("DocID,Kind"), {docId, kind});
}

// Text that is no whole number after cleanNumber, or one too large for 64 bits, ends as 0, so the
// result cannot tell such text from a typed 0.
qint64 invoiceNumberValue(const QString& text) {
  bool ok = false;
  const qint64 n = cleanNumber(text).toLongLong(&ok);
  return ok ? n : 0;
}

// Two prices go into the row: ghymat takes the line's costPrice and ghymat_2 its price, so they
// must not change places.
InvoiceRow storedRow(const InvoiceLine& l, qint64 fakcode, qint64 faknum, const QString& kind,
                     const QString& person) {
  InvoiceRow r;
  r.fakcode = fakcode;
  r.faknum = faknum;
  r.kind = kind;
  r.kala = l.name;
  r.tedad = l.quantity;
  r.ghymat = l.costPrice;
  r.ghymat_2 = l.price;
  r.joz = l.ratio;
  r.vahed = l.unit;
  r.anbarnum = l.warehouse;
  r.kalacode = l.code;
  r.esm = person;
  r.gooroh = l.group;
  r.rowDiscount = l.discount;
  r.rowDesc = l.description;
  r.rowWage = l.wageAmount;
  r.rowWagePercent = l.wagePercent;
  r.vatPercent = l.vatPercent;
  r.vatIncluded = l.vatIncluded ? 1 : 0;
  r.vatVal = l.vat;
  return r;
}

qint64 temporarySave(Database& db, const TemporaryInvoice& invoice, const InvoiceRows& rows) {
  const QString dateTime = FiscalYearGuard::today() + QLatin1Char('-') + FiscalYearGuard::nowTime();
  const QString kind = words::invoiceTemporary();
  const qint64 number = invoiceNumberValue(invoice.number);
  qint64 key = 0;
  try {
    BooksTransaction tx(db);
    // A temporary invoice is a document of the year its moment lies in.
    const PostingMoment at = tx.check(dateTime);
    // The key comes first, since the converter document, the header, the rows and the marketer's
    // row are all stored under it.
    key = nextFakID(db).toLongLong();
    if (invoice.fromConvertor) insertConvertorDoc(db, key, words::converterInvoice());
    InvoiceHeader h;
    h.fakcode = key;
    h.kind = kind;
    h.faknum = number;
    h.esmcode = invoice.person;
    h.total = rows.total();
    h.tozihat = invoice.description;
    h.invIden = key;
    h.taxStatus = 1;
    h.billType = -1;
    insertInvoiceHeader(db, QStringLiteral("faktor01"), at, h);
    for (const InvoiceLine& l : rows.lines())
      insertInvoiceRow(db, QStringLiteral("faktorl"), at, storedRow(l, key, number, kind, invoice.person), true);
    // The negated moneyIsPaid decides the sign of the stored wage: positive unless the kind pays
    // money out, else negative.
    saveTemporaryMarketer(db, key, invoice.marketer, !moneyIsPaid(invoice.kind), rows);
    tx.commit();
  } catch (const std::exception& e) {
    failWith(kindInfo(invoice.kind).word, itext::temporarySaveFailed() + QStringLiteral("\r\n"), e);
    // The key may already hold a number when the exception arrives, so a plain 0 is returned
    // instead of it.
    return 0;
  }
  // Announced after the commit, so that a listener reading the tables again finds the finished
  // invoice.
  ChangeNotifier::announce({{QStringLiteral("faktor01"), QStringLiteral("faktorl")}, true});
  inform(kindInfo(invoice.kind).word, itext::temporarySaved());
  return key;
}

namespace {

const DocumentCounter& invoiceNumbersOf(InvoiceKind kind) {
  return documentCounter(QStringLiteral("WFakNums"), invoiceCounterColumn(kindInfo(kind).counter));
}

}  // namespace

qint64 requireTypedInvoiceNumber(Database& db, InvoiceKind kind, const QString& typed) {
  const DocumentCounter& numbers = invoiceNumbersOf(kind);
  return requireDocumentNumber(numbers, storedCounterText(db, numbers), typed).toLongLong();
}

bool typedInvoiceNumberFits(Database& db, InvoiceKind kind, const QString& typed) {
  return documentNumberTaken(kindInfo(kind).word, [&] { requireTypedInvoiceNumber(db, kind, typed); });
}

bool invoiceCounterGoesOn(Database& db, InvoiceKind kind) {
  return documentNumberTaken(kindInfo(kind).word, [&] {
    const DocumentCounter& numbers = invoiceNumbersOf(kind);
    // A trial run: the next number is worked out from the counter's text and dropped, and the
    // outcome counts.
    nextCounterNumber(numbers, storedCounterText(db, numbers));
  });
}

bool storeTypedInvoiceNumber(Database& db, InvoiceKind kind, const QString& onEntry, const QString& typed) {
  if (typed.trimmed().isEmpty()) {
    warn(kindInfo(kind).word, itext::badInvoiceNumber());
    return false;
  }
  // The raw texts are compared, so 012 in place of 12 counts as a change and goes through the
  // check.
  if (typed == onEntry) return true;
  try {
    writeBooks(db, [&](TableWriter& w) {
      // The counter goes on from the typed number only when it is one and
      // the numbers after it still fit; a refusal writes nothing.
      const qint64 number = requireTypedInvoiceNumber(db, kind, typed);
      const QString counter = invoiceCounterColumn(kindInfo(kind).counter);
      // The kinds' counters are columns of the one row with akey 1, so this sets one column and
      // leaves the others.
      w.update(QStringLiteral("WFakNums"), {setTo(counter, number)}, {eq(QStringLiteral("akey"), 1)},
               NoRow::ChangedByOthers);
    });
  } catch (const std::exception& e) {
    failWith(kindInfo(kind).word, itext::processError(), e);
    return false;
  }
  return true;
}

QString largestNumberPlusOne(Database& db, InvoiceKind kind) {
  return plusOne(db.scalar(QStringLiteral("SELECT MAX(faknum) FROM faktor01 WHERE kind=?"), {kindInfo(kind).word}));
}

QString lastNumberPlusOne(Database& db, InvoiceKind kind) {
  // Ordered by key, not by number: if keys 7 and 8 hold the numbers 120 and 15, this gives 16
  // where largestNumberPlusOne gives 121.
  return plusOne(db.scalar(QStringLiteral("SELECT faknum FROM faktor01 WHERE kind=? ORDER BY fakcode DESC"),
                           {kindInfo(kind).word}));
}
