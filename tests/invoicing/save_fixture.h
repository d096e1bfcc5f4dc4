#pragma once
// Invoices saved through the settlement's save for the save, delete, change
// and marketer tests: rows made from the goods of the books, a request as
// the invoice window hands it over, and the sums the books are checked by.

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>

#include "books/postings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "invoicing_fixture.h"

namespace save {

inline const QString kUser = QStringLiteral("tester");
inline const QString kAli = QStringLiteral("ali");
constexpr qint64 kAliCode = 10;

// A row of `quantity` first units of an article at `price` each.
inline InvoiceLine row(Database& db, qint64 code, double quantity, double price, double cost = 0,
                       double discount = 0) {
  QSqlQuery q = db.query(QStringLiteral("SELECT kala, anbarnum, gooroh FROM anbar WHERE cod = ?"), {code});
  EXPECT_TRUE(q.next());
  InvoiceLine l;
  l.name = q.value(0).toString();
  l.warehouse = q.value(1).toString();
  l.group = q.value(2).toString();
  l.code = code;
  l.quantity = quantity;
  l.price = price;
  l.costPrice = cost;
  l.ratio = 1;
  l.unit = QStringLiteral("عدد");
  l.discount = discount;
  l.amount = quantity * price - discount;
  return l;
}

inline InvoiceLine row(InvoiceBooks& b, qint64 code, double quantity, double price, double cost = 0,
                       double discount = 0) {
  return row(b.db(), code, quantity, price, cost, discount);
}

inline SettlementRequest request(InvoiceKind kind, const QString& person, const QString& personCode,
                                 const std::vector<InvoiceLine>& rows) {
  SettlementRequest r;
  r.kind = kind;
  r.number = QStringLiteral("1");
  r.date = QStringLiteral("1402/05/10");
  r.person = person;
  r.personCode = personCode;
  r.personDefined = personCode != QLatin1String("0") && personCode != QLatin1String("-1");
  r.rows = rows;
  for (size_t i = 0; i < r.rows.size(); ++i) r.rows[i].number = static_cast<int>(i) + 1;
  for (const InvoiceLine& l : rows) r.total += l.amount;
  r.choices.stockPriceRule = StockPriceRule::NoChange;
  return r;
}

inline PostingContext context(InvoiceBooks& b) { return PostingContext{b.db(), kUser, QString()}; }

inline SettlementDirection directionOf(InvoiceKind kind) {
  return moneyIsPaid(kind) ? SettlementDirection::Paid : SettlementDirection::Received;
}

inline formcheckh cheque(const QString& amount, const QString& number = QStringLiteral("1001"),
                         const QString& bank = QStringLiteral("ملی")) {
  formcheckh c;
  c.tarikhcheck = QStringLiteral("1402/06/01");
  c.bank = bank;
  c.shoomarehch = number;
  c.sharh = QStringLiteral("چک مشتری");
  c.shoomarehhesab = QStringLiteral("55-1");
  c.mablagh = amount;
  return c;
}

// Saves the invoice through the whole save (checks, transaction); the
// settlement given is the one the lines were entered into.
inline std::optional<SavedInvoice> saveWith(InvoiceBooks& b, const SettlementRequest& r, Settlement& s) {
  InvoiceToSave invoice;
  invoice.request = r;
  return saveInvoice(context(b), invoice, s, kindInfo(r.kind).word);
}

// The signed sums of the day book, by book.
inline QMap<QString, double> bookSums(Database& db) {
  QMap<QString, double> m;
  QSqlQuery q = db.query(QStringLiteral("SELECT nov, sum(Bestankar_bdehkar) FROM sandoogh GROUP BY nov"));
  while (q.next()) m.insert(q.value(0).toString(), q.value(1).toDouble());
  return m;
}

inline void expectBooksSumToZero(Database& db) {
  const auto sums = bookSums(db);
  for (auto it = sums.begin(); it != sums.end(); ++it)
    EXPECT_NEAR(it.value(), 0, 1e-6) << "book " << it.key().toStdString();
}

inline double amountOf(Database& db, const QString& sql, const QVariantList& values = {}) {
  return db.scalar(sql, values).toDouble();
}

}  // namespace save
