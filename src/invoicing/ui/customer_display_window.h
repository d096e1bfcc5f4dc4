#pragma once
// CustomerDisplayWindow — the customer display: a window that shows the
// customer the rows and the total of the sale being entered. It belongs to one
// invoice window, which refills it after every change of its rows; it stays
// above that window and never takes the keyboard, and on a screen of its own
// it stays on top of everything. Its place and size are kept in formspos.ini ("frmSecMonitor") and its
// column widths in `secMonitorlv2.sad`, both when it closes.

#include <QList>
#include <QWidget>

#include "invoicing/customer_display.h"

class InvoiceRows;
class QLabel;
class QLineEdit;
class QTableView;

class CustomerDisplayWindow : public QWidget {
  Q_OBJECT
 public:
  // `printedWidths`: the invoice's printed row list's widths, which the
  // columns take when the display has no width file of its own.
  CustomerDisplayWindow(const QList<int>& printedWidths, QWidget* invoiceWindow);

  // The invoice's rows, number and total as they stand now.
  void mirror(const InvoiceRows& rows, const QString& number, const QString& totalText);
  // No rows and a total of "0".
  void reset();
  // Shows the display and brings it to the front; the first time on the
  // second screen when the desktop has one, else beside the invoice window;
  // afterwards where it was left.
  void showDisplay();
  // The widths of the display's columns (0 for a hidden one).
  QList<int> columnWidths() const;

  QTableView* lvprn = nullptr;
  QLineEdit* edtTotal = nullptr;
  QLabel* lblCurrency = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void applyWidths(const QList<int>& widths);
  void placeFirstTime();

  CustomerDisplayRows rows_;
  QWidget* invoiceWindow_;
  bool placed_ = false;
};
