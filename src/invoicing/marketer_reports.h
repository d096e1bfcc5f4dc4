#pragma once
// The marketer reports: the invoices that carry a marketer's commission
// (`M_Invoice_Marketer`), one line each with the stored commission, and their
// goods rows, one line each with the row's commission signed by the
// invoice's. Both are chosen by marketer, by whole days of a date range and by
// whether temporary invoices show; reading them needs the right "b7".
//
// The amount totals add the sales (and the temporary invoices when they are
// listed) and subtract the sales returns; other kinds add nothing.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/db/query_routines.h"

class Database;

struct MarketerReportChoices {
  qint64 marketerId = -1;  // -1: every marketer
  QString marketerName;
  QString fromDate;  // both empty: no range
  QString toDate;
  bool hideTemporary = true;

  bool hasRange() const { return !fromDate.isEmpty(); }
};

// The window's title line: the report's lead, the marketer and the range.
QString marketerReportTitle(const QString& lead, const MarketerReportChoices& c);
// The printed title: the lead with the marketer's name, and the range.
QString marketerPrintTitle(const QString& lead, const MarketerReportChoices& c);

// The sign an amount of an invoice of `kind` takes in the amount totals: +1
// a sale (and a temporary invoice), -1 a sales return, 0 any other kind.
int amountSign(const QString& kind);

// Raises AppError with the system's refusal without the right "b7".
void requireMarketerReportsRight();

// ---------------------------------------------------------------- invoices

enum MarketerInvoiceColumn {
  kMiRow,
  kMiKind,
  kMiNumber,
  kMiPerson,
  kMiDate,
  kMiAmount,
  kMiMarketerCode,
  kMiMarketerName,
  kMiWage,
  kMiWagePercent,
  kMiBalance,
  kMiPhone,
  kMiAddress,
  kMiMarketerNote,
  kMiInvoiceNote,
  kMarketerInvoiceColumnCount
};

struct MarketerInvoiceLine {
  qint64 fakcode = 0;
  QString kind;
  qint64 number = 0;
  QString person;
  QString date;
  double amount = 0;
  qint64 marketerId = 0;
  QString marketerName;
  double wage = 0;  // as stored: a return's is negative
  double wagePercent = 0;
  double balance = 0;
  QString phone;
  QString address;
  QString marketerNote;
  QString invoiceNote;
};

class MarketerInvoiceModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // Reads the invoices the choices give, in date order.
  void fill(Database& db, const MarketerReportChoices& c);
  const MarketerInvoiceLine& line(int row) const { return lines_.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // Display: amounts with separators, the percent with "%"; Edit: the raw
  // value (search and sort); Background: the balance's colour.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Over the rows given (all when `rows` is null).
  double wageSum(const QList<int>* rows = nullptr) const;
  double amountSum(const QList<int>* rows = nullptr) const;

 private:
  QList<MarketerInvoiceLine> lines_;
};

// ------------------------------------------------------------------- goods

enum MarketerGoodsColumn {
  kMgRow,
  kMgDate,
  kMgKind,
  kMgNumber,
  kMgPerson,
  kMgGoods,
  kMgGoodsCode,
  kMgGroup,
  kMgWarehouse,
  kMgQuantity,
  kMgUnit,
  kMgPart,
  kMgPrice,
  kMgDiscount,
  kMgTotal,
  kMgRowNote,
  kMgMarketerCode,
  kMgMarketerName,
  kMgWage,
  kMgWagePercent,
  kMgBalance,
  kMgPhone,
  kMgAddress,
  kMgMarketerNote,
  kMarketerGoodsColumnCount
};

struct MarketerGoodsLine {
  qint64 fakcode = 0;
  QString date;
  QString kind;
  qint64 number = 0;
  QString person;
  QString goods;
  qint64 goodsCode = 0;
  QString group;
  QString warehouse;
  double quantity = 0;
  QString unit;
  double part = 0;
  double price = 0;  // the sale price of a sale or temporary invoice, else the buy price
  double discount = 0;
  QString rowNote;
  qint64 marketerId = 0;
  QString marketerName;
  double wage = 0;  // the row's, as stored (unsigned)
  double wagePercent = 0;
  double invoiceWage = 0;  // the invoice's stored commission
  double balance = 0;
  QString phone;
  QString address;
  QString marketerNote;

  double total() const { return price * quantity - discount; }
  // The row's commission signed by its invoice's: 0 when that is 0.
  double signedWage() const { return invoiceWage > 0 ? wage : (invoiceWage < 0 ? -wage : 0); }
};

class MarketerGoodsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // Reads the goods rows the choices give, in date and row order.
  void fill(Database& db, const MarketerReportChoices& c);
  const MarketerGoodsLine& line(int row) const { return lines_.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The signed row commissions, without the invoice's end discount.
  double wageSum(const QList<int>* rows = nullptr) const;
  // The stored commissions of the rows' invoices, each invoice once: with the
  // end discount.
  double invoiceWageSum(const QList<int>* rows = nullptr) const;
  double amountSum(const QList<int>* rows = nullptr) const;

 private:
  QList<MarketerGoodsLine> lines_;
};

// The condition of the choices after a select of faktor01 or faktorl `a`
// joined with M_Invoice_Marketer `b`.
void appendMarketerReportCondition(SqlFilter& f, const MarketerReportChoices& c);
// The selects the two reports read, in their order.
SqlFilter marketerInvoiceSelect(const MarketerReportChoices& c);
SqlFilter marketerGoodsSelect(const MarketerReportChoices& c);
// The tables the reports show: a change to one of them refreshes them.
QStringList marketerReportTables();
