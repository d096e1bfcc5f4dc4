#pragma once
// The customer display: a window on a screen turned towards the customer that
// mirrors the rows and the total of the sale being entered. This is its
// logic: when an invoice window mirrors, the display's columns and where
// each comes from in the printed row list, its widths, and its rows.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "invoicing/invoice_kind.h"

class InvoiceRows;

// Only a new sale mirrors, and only while the setting (`chkSecMonitor`) is on.
bool mirrorsToCustomerDisplay(bool settingOn, InvoiceKind kind, bool newInvoice);

// The display's width file in the data folder.
QString customerDisplayWidthFile();
inline constexpr int kDisplayColumns = 14;
// The printed row list's column (PrintedColumn) each display column shows.
const QList<int>& customerDisplaySource();
// The display's widths taken from the printed list's widths of the same columns.
QList<int> displayWidthsFromPrinted(const QList<int>& printedWidths);
// The display's own widths from its file (name in any letter case); nothing
// when there is no file, or it cannot be read.
std::optional<QList<int>> loadDisplayWidths();
bool saveDisplayWidths(const QList<int>& widths, QString* error = nullptr);

// The display's caption for an invoice number: "فاکتور شماره " and the
// number, or the display's own caption while the number box is empty.
QString customerDisplayCaption(const QString& number);

// The display's rows: the printed texts of the invoice's rows under the
// display's columns.
class CustomerDisplayRows : public QAbstractTableModel {
 public:
  explicit CustomerDisplayRows(QObject* parent = nullptr);

  // Empties the rows and copies the invoice's.
  void copyRows(const InvoiceRows& rows);
  void clear();
  QString text(int row, int column) const { return rows_.value(row).value(column); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QList<QStringList> rows_;
};
