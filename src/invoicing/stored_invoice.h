#pragma once
// A stored invoice read back: its header, its settlement as lines and parts
// (the one reader the change, the delete and the printout share), and the
// whole invoice loaded for a change with the findings that make it
// view-only.

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "invoicing/installments.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/marketer.h"
#include "invoicing/settlement.h"

class Database;

struct StoredHeader {
  qint64 fakcode = 0;
  QString kindWord;
  qint64 number = 0;
  QString person;
  QString dateTime;
  double total = 0;
  double naghd = 0;
  double mondeh = 0;  // mondehfkh, signed
  QString description;
  double gn = 0;
  QVariant invIden;
  int taxStatus = 1;
  int billType = 0;
  bool archived = false;  // read from bfaktor01
};

// The header from `faktor01`, or with `orArchive` from `bfaktor01` when the
// live table has none.
std::optional<StoredHeader> readStoredHeader(Database& db, qint64 fakcode, bool orArchive = false);

// The kind of a stored kind word; nothing for "موقت" and other words.
std::optional<InvoiceKind> storedKind(const QString& kindWord);
// The direction of a kind.
SettlementDirection kindDirection(InvoiceKind kind);

// The settlement of a stored invoice read from the live tables (or the
// archive's), in the order the settlement lists it: k (its sign kept), n, g,
// t, the cheques and transfers by due date, the spent cheques, the vouchers,
// the other persons' accounts. Amounts formatted.
struct StoredSettlement {
  SettlementValues values;
  // Every "k" ledger row of the invoice (person, signed amount), its own
  // person's too.
  QList<a_shkhas> ledger;
  bool chequeMovedOn = false;  // a cheque of the invoice is no longer open
};
StoredSettlement readStoredSettlement(Database& db, const StoredHeader& header, const QString& currencyWord);

// What makes a stored invoice view-only (or its delete refused), each true
// when found.
struct ArchiveFindings {
  bool expense = false;  // a bhazineh row of the invoice
  bool discount = false;  // its discount row among them
  double archivedDiscount = 0;
  bool rows = false;  // bfaktorl rows
  bool cheques = false;  // any bcheckk row of the invoice
  bool ledger = false;  // a "k" row in bashkhas
};
ArchiveFindings readArchiveFindings(Database& db, qint64 fakcode);

// A stored invoice loaded for a change. Each finding that forbids a change
// shows its message (caption "مشاهده یا تغییر") as it is found and makes the
// invoice view-only; a temporary invoice opens as a sale that cannot be saved.
struct StoredInvoice {
  StoredHeader header;
  InvoiceKind kind = InvoiceKind::Sale;
  bool realKind = true;  // false: "موقت" or another word
  QString personCode = QStringLiteral("-1");  // the person's code by name; "-1" when none
  double personBalance = 0;
  std::vector<InvoiceLine> rows;
  SettlementValues settlement;
  QList<InstallmentRow> installments;
  MarketerChoice marketer;
  bool viewOnly = false;
};
// Nothing when neither table holds the header; a compaction summary shows
// "امکان مشاهده وجود ندارد" and gives nothing. Each reason the invoice opens
// view-only is told in a warning, unless `explainViewOnly` is off (the
// archive window's view, which is only a view).
std::optional<StoredInvoice> loadStoredInvoice(Database& db, qint64 fakcode, const QString& currencyWord,
                                               bool explainViewOnly = true);
