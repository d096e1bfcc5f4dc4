#pragma once
// The project hub's lists: every deal of one project in one list (land,
// unit invoices, materials, expenses and materials transfers), and the
// project's rows of the person ledger; their filter and order choices (the
// two "مرتب سازي" dialogs of the hub keep them while the hub is open); and
// the project's profit from the deal list.
//
// The deal list is composed from one select per deal table joined by UNION
// ALL, every value bound; the kind boxes filter the rows read.

#include <QList>
#include <QString>
#include <optional>

class Database;

// The order and the two date ranges every list of a project is chosen by:
// the hub's two views, the expense and the materials list.
struct ProjectListDates {
  int order = 0;
  bool ascending = true;
  // Entry date-times from `entryFrom` to the whole day `entryTo`.
  bool entryRange = false;
  QString entryFrom, entryTo;
  bool documentRange = false;
  QString documentFrom, documentTo;
};

// ---- the deal list

struct DealListFilter : ProjectListDates {
  enum Order { EntryDate = 0, DocumentDate = 1, Total = 2, Number = 3, DealKind = 4, DocumentKind = 5 };
  // Deal kinds: land "i", expense "q", materials "p", unit invoice "r",
  // materials transfer "w".
  bool land = true, expense = true, materials = true, unit = true, transfer = true;
  // Document kinds.
  bool purchase = true, sale = true, returnFrom = true, returnTo = true, increase = true, decrease = true,
       received = true, paid = true;

  int dealKindCount() const;
  int documentKindCount() const;
  // The rows are filtered by kind unless every one of the 13 boxes is ticked.
  bool filtering() const { return dealKindCount() + documentKindCount() != 13; }
  bool limitsDates() const { return entryRange || documentRange; }
};

// The refusal of a choice with an empty group of boxes, if any.
std::optional<QString> dealFilterRefusal(const DealListFilter& filter);

struct DealListRow {
  QChar k;  // "i", "r", "p", "q", "w"
  qint64 key = 0;  // the deal's key (transfers: `tid`)
  QString tarikhv;
  QString tarikh;
  QString sharh;
  double faknum = 0;
  double kol = 0;  // net of the discount
  QString kind;  // expenses: `pardar`
  int rid = 0;  // transfers: the offset to the other row of the pair
  QString esmcode;
};

// Whether a row passes the kind boxes (always, while not filtering).
bool dealRowShown(const DealListFilter& filter, const DealListRow& row);
// The project's deals as the filter chooses and orders them.
QList<DealListRow> loadDealList(Database& db, qint64 projectId, const DealListFilter& filter);

// ---- the persons view

struct LedgerListFilter : ProjectListDates {
  enum Order { Name = 0, EntryDate = 1, DocumentDate = 2, Amount = 3 };
  LedgerListFilter() { order = EntryDate; }
  // The kind boxes in their order: land, expenses, materials, units, cheque,
  // miscellaneous, spent cheque, transfer, cash, non-cash, voucher,
  // description, to account.
  bool kinds[13] = {true, true, true, true, true, true, true, true, true, true, true, true, true};
  bool partnershipOn = true;
  bool partnershipRows = false;  // "شراكت", else "غیر شراكت"
  bool sideOn = false;
  bool creditRows = false;  // "بستانكار", else "بدهكار"
};

struct ProjectLedgerRow {
  qint64 fchcode = 0;
  QString kind;
  QString esmcode;
  QString tarikh;
  QString st;
  QString sharh;
  double mondehf = 0;
  QString pk;

  double debit() const { return mondehf > 0 ? mondehf : 0; }
  double credit() const { return mondehf < 0 ? -mondehf : 0; }
};
// The ledger letters of each kind box, in the boxes' order.
QStringList ledgerKindLetters(int box);
QList<ProjectLedgerRow> loadProjectLedger(Database& db, qint64 projectId, const LedgerListFilter& filter);

// ---- profit

struct ProjectProfit {
  double landBought = 0, landSold = 0, expenses = 0, materialsBought = 0, materialsSold = 0, unitsBought = 0,
         unitsSold = 0, materialsIn = 0, materialsOut = 0;
  double costs() const { return landBought + expenses + materialsBought + unitsBought + materialsIn; }
  double income() const { return landSold + materialsSold + unitsSold + materialsOut; }
  double profit() const { return income() - costs(); }
};
ProjectProfit projectProfit(const QList<DealListRow>& rows);
