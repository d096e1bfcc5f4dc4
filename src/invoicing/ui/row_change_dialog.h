#pragma once
// RowChangeDialog — the row change dialog of the invoice window: the quantity and
// the price of one row change, with the questions of a new row; the article
// and its unit stay. Its save rewrites the row through the rows engine
// (invoicing/row_entry.h).

#include <QDialog>

#include "invoicing/invoice_article.h"
#include "invoicing/invoice_options.h"

class AmountEdit;
class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class InvoiceWindow;

class RowChangeDialog : public QDialog {
  Q_OBJECT
 public:
  // Filled from row `row` of the window's rows.
  RowChangeDialog(Database& db, InvoiceWindow& owner, int row);

  // "&ثبت تغييرات": the row rewritten and the dialog closed, or the focus on
  // the box a refusal or a declined question names.
  void btnsabtClick();
  // "... در صد از كل فاكتور": the price as a percent of the invoice without
  // this row.
  void percentOfInvoice();

  QComboBox* kala = nullptr;
  QLineEdit* edtkalacode = nullptr;
  QLineEdit* edtanbarnum = nullptr;
  AmountEdit* Tedad = nullptr;
  QComboBox* vahed = nullptr;
  QLineEdit* edtjoz = nullptr;
  AmountEdit* Ghymat = nullptr;
  QLabel* lblHlp = nullptr;
  QPushButton* btnsabt = nullptr;
  QPushButton* btncancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void focusBox(EntryFocus focus);
  Database& db_;
  InvoiceWindow& owner_;
  int row_;
  ArticleEntry article_;
  ArticleBoxes boxes_;
};
