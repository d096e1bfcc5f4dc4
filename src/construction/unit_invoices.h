#pragma once
// Unit invoices (`uvhfak`): a project sells building units to a person
// ("فروش") or buys them from one ("خرید"). The invoice's lines are the units
// that carry its key: `FID` and the sale price `Price` for a sale, `KID` and
// the purchase price `kprice` for a purchase.
//
// While the invoice window is open nothing is written: the units picked,
// their prices, removals and descriptions are kept in the draft below, and
// the settlement writes them with the invoice and every posting in its one
// transaction (a cancel writes nothing). The settlement and reversal are the
// same as a land deal's (deal_settlement.h, deal_reversal.h) with the ledger
// letter "r".

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "construction/building_units.h"
#include "construction/deal_direction.h"
#include "construction/deal_payment_entry.h"
#include "construction/deal_settlement.h"
#include "foundation/window_registry.h"

class Database;

// The record's code is the person's (`ecode`).
struct UnitInvoice : DealRecord {
  qint64 fid = 0;  // 0 while new
  QString kind;  // "فروش" or "خرید"
  QString esm;
  double fnum = 0;
  double ghymatkoly = 0;
  QString tozihat;

  bool sale() const;
  DealDirection direction() const { return landDirection(kind); }
  // The invoice as its settlement and reversal read it.
  DealHeader header() const;
};

std::optional<UnitInvoice> readUnitInvoice(Database& db, qint64 fid);

// One unit of the invoice with the price it carries in this invoice.
struct UnitInvoiceLine {
  BuildingUnit unit;
  double price = 0;
  double finalPrice() const { return unit.vsize * price; }
};

// The invoice's units while its window is open.
class UnitInvoiceDraft {
 public:
  explicit UnitInvoiceDraft(bool sale = true) : sale_(sale) {}
  // The units a stored invoice carries, with their prices.
  static UnitInvoiceDraft ofInvoice(Database& db, const UnitInvoice& invoice);

  bool sale() const { return sale_; }
  const QList<UnitInvoiceLine>& lines() const { return lines_; }
  double total() const;
  // Adds the unit at the price. Refused ("این واحد قبلا فروخته شده" for a
  // sale, "این واحد در فاكتورهای دیگری قبلا خریده شده" for a purchase) when
  // its link column names another invoice or it is in the list already.
  std::optional<QString> pick(const BuildingUnit& unit, double price, qint64 invoiceKey);
  void remove(qint64 vid);
  bool setPrice(qint64 vid, double price);
  // Kept for the save, whether or not the unit stays in the list.
  void setDescription(qint64 vid, const QString& text);
  const QMap<qint64, QString>& descriptions() const { return descriptions_; }
  // A unit's description as it will be saved (the changed one or its own).
  QString description(const BuildingUnit& unit) const;

 private:
  bool sale_ = true;
  QList<UnitInvoiceLine> lines_;
  QMap<qint64, QString> descriptions_;
};

struct UnitInvoiceSave {
  UnitInvoice invoice;  // the stored key and entry date-time count only on a change
  UnitInvoiceDraft units;
  DealPayment payment;
  QString projectName;
  bool change = false;
};

// The unit settlement's "ثبت سند": the checks of every deal's settlement, then
// one transaction: a change reverses the stored invoice and frees the units
// it had, the postings, the units linked with their prices and descriptions
// (each only while no other invoice took it), the invoice row and, for a new
// invoice, the counter "cvahed".
DealSaveResult settleUnitInvoice(const PostingContext& ctx, const UnitInvoiceSave& request, const QString& caption);

// A stored unit invoice's payment, to be changed.
DealPaymentEntry storedUnitPayment(Database& db, const UnitInvoice& invoice);

// Opens the unit invoice window for a change of the stored invoice `fid` of
// the project named `projectName`; true when it was saved again. Provided by
// the construction installer.
inline const WindowKey<bool(qint64 fid, const QString& projectName)> kUnitInvoiceChangeWindow{
    "construction.unitInvoiceChange"};
