#pragma once
// InvoiceLineListWindow — the invoice-line list ("daily sale and instant profit"): the
// stored invoice rows its filter dialog chose, one line a row or one a group,
// each with its instant profit, and under them the buy and sale sums, the
// sales' row discounts, the profit less those discounts and the quantities in
// and out. One at a time as a child of the main window.

#include "invoicing/invoice_line_list.h"
#include "printing/ui/list_window.h"

class ActionHost;
class Database;
class QLineEdit;
class QMenu;
class QPushButton;
class InvoiceLineFilterDialog;

// The tables the invoice-line list shows: a change to one of them refreshes it.
QStringList invoiceLineListTables();
// Its own width file in the program's data folder.
inline QString invoiceLineWidthFile() { return QStringLiteral("lv_siz_lstKala.siz"); }

class InvoiceLineListWindow : public ListWindow {
  Q_OBJECT
 public:
  // `prefDb` keeps the filter choices (may be null); `host` opens the archive
  // window beside it (null: the archive command does nothing).
  InvoiceLineListWindow(Database& db, Database* prefDb, ActionHost* host = nullptr, QWidget* parent = nullptr);
  ~InvoiceLineListWindow() override;

  // The open list, or null.
  static InvoiceLineListWindow* instance();

  InvoiceLineFilterDialog* filterDialog() const { return sort_; }
  InvoiceLineModel* model() const { return model_; }
  // The last load was grouped.
  bool frmsortkalaChkgroup() const { return model_->grouped(); }

  // Fills the list with the choices (the archive target fills the archive
  // window); false after the message when the select failed.
  bool applyFilter(const InvoiceLineChoices& c, InvoiceLineTarget target);
  void refresh();

  void showSums();
  void printList();
  void toggleDetails();
  void defaultColumnWidths();
  void saveWidths();
  void viewArchive();

  QPushButton* btnprint = nullptr;
  QPushButton* btnsort = nullptr;
  QPushButton* btnsum = nullptr;
  QPushButton* btnadvanced = nullptr;
  QPushButton* btnexcel = nullptr;
  QPushButton* btnhelp = nullptr;
  QWidget* pnlCustom = nullptr;
  QPushButton* btnjoz = nullptr;
  QPushButton* btnsel = nullptr;
  QPushButton* btnrefresh = nullptr;
  QLineEdit* Edit1 = nullptr;  // buy sum
  QLineEdit* Edit3 = nullptr;  // sale sum
  QLineEdit* edtSumDiscount = nullptr;
  QLineEdit* Edit2 = nullptr;  // instant profit less the row discounts
  QLineEdit* edtin = nullptr;
  QLineEdit* edtout = nullptr;
  QLineEdit* edtmojodi = nullptr;
  QWidget* pnlWarn = nullptr;
  QMenu* listMenu = nullptr;
  QMenu* selectionMenu = nullptr;
  bool detailsShown() const { return detailsShown_; }

 protected:
  void reload() override { refresh(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildCommands(class QBoxLayout* row);
  void buildFooter(class QVBoxLayout* outer);
  void buildListMenu();
  void showFooter();

  Database& db_;
  Database* prefDb_;
  ActionHost* host_;
  InvoiceLineModel* model_;
  InvoiceLineFilterDialog* sort_ = nullptr;
  bool detailsShown_ = true;
};

// Opens the invoice-line list as a child of the main window, freeing an open
// one first; its dialog shows first when the stored choices ask for it.
InvoiceLineListWindow* openInvoiceLineList(ActionHost& host);
