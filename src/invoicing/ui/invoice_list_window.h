#pragma once
// InvoiceListWindow — the invoice list: the stored invoice headers its filter dialog
// chose, the archive marker row first, with the purchase and sale totals
// under them. From it an invoice is opened for viewing or a change, viewed as
// a delivery note, deleted with every posting, summed, printed and exported.
// One at a time as a child of the main window; in picker mode a modal window
// of an invoice window that copies a stored invoice's rows into it.

#include "invoicing/invoice_list.h"
#include "printing/ui/list_window.h"

class ActionHost;
class Database;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class InvoiceWindow;
class InvoiceListFilterDialog;

// The tables the invoice list shows: a change to one of them refreshes it.
QStringList invoiceListTables();
// The invoice list's place in the width file of the list windows.
constexpr int kInvoiceListWidthTag = 153;

class InvoiceListWindow : public ListWindow {
  Q_OBJECT
 public:
  // `prefDb` keeps the filter choices (may be null). `host` opens the archive
  // window beside it (null: the marker row opens nothing). `picker`: the
  // invoice window the picker mode copies a stored invoice into.
  InvoiceListWindow(Database& db, Database* prefDb, ActionHost* host, InvoiceWindow* picker = nullptr, QWidget* parent = nullptr);
  ~InvoiceListWindow() override;

  // The open list (not a picker), or null.
  static InvoiceListWindow* instance();

  InvoiceListFilterDialog* filterDialog() const { return sort_; }
  InvoiceListModel* model() const { return model_; }
  bool pickerMode() const { return picker_ != nullptr; }

  // Fills the list with the choices (the archive target fills the archive
  // window); false after the message when the select failed.
  bool applyFilter(const InvoiceListChoices& c, InvoiceListTarget target);
  // Runs the filter dialog's current choices again.
  void refresh();

  // The commands of the buttons and the list's menu.
  void openSelected(bool deliveryNote);
  void deleteSelected();
  void retrieveSelected();
  void showSums();
  void showRemainderSums();
  void printList();
  void toggleDetails();
  void defaultColumnWidths();
  void saveWidths();

  QPushButton* btnchg = nullptr;
  QPushButton* btnhavaleh = nullptr;
  QPushButton* btnsort = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btnsel = nullptr;
  QPushButton* btnadvanced = nullptr;
  QWidget* pnlCustom = nullptr;
  QPushButton* btnsum = nullptr;
  QPushButton* btnsumMondeh = nullptr;
  QPushButton* btnexcel = nullptr;
  QPushButton* btnjoz = nullptr;
  QPushButton* btnrefresh = nullptr;
  QLabel* lblBuy = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* lblSell = nullptr;
  QLineEdit* Edit3 = nullptr;
  QMenu* listMenu = nullptr;
  QMenu* selectionMenu = nullptr;
  bool detailsFolded() const { return folded_; }

 protected:
  void reload() override { refresh(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildCommands(class QBoxLayout* row);
  void buildListMenu();
  void showTotals();
  // The amount columns shown widened to show their widest amount whole.
  void widenAmountColumns();
  // The one selected row; the message of none or of several otherwise.
  int oneSelectedRow(const QString& caption);
  void openArchive();

  Database& db_;
  Database* prefDb_;
  ActionHost* host_;
  InvoiceWindow* picker_;
  InvoiceListModel* model_;
  InvoiceListFilterDialog* sort_ = nullptr;
  bool folded_ = false;
};

// The invoice window's retrieve command: the invoice list as a modal window
// over `owner`, temporary invoices first, whose choice copies a stored
// invoice's rows into `owner`.
void pickStoredInvoice(Database& db, Database* prefDb, InvoiceWindow& owner);

// Opens the invoice list as a child of the main window, freeing an open one
// first; its dialog shows first when the stored choices ask for it.
InvoiceListWindow* openInvoiceList(ActionHost& host);
