#pragma once
// GoodsListWindow — the goods list window: goods and services of every warehouse
// with stock values, totals and colours, and the way to every goods command
// (define, change, delete, transfer, bulk price, search, sums, print, Excel).
// One at a time; an MDI child of the main window.

#include "books/postings.h"
#include "goods/goods_list.h"
#include "printing/ui/list_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class GoodsFilterDialog;

// The tables the goods list shows: a change to one of them refreshes it.
QStringList goodsListTables();

class GoodsListWindow : public ListWindow {
  Q_OBJECT
 public:
  // `prefDb` keeps the filter choices (may be null).
  GoodsListWindow(Database& db, Database* prefDb, QWidget* parent = nullptr);
  ~GoodsListWindow() override;

  // The open goods list, or null.
  static GoodsListWindow* instance();

  GoodsFilterDialog* filterDialog() const { return sort_; }
  GoodsListModel* model() const { return model_; }
  QTableView* ListView1() const { return view(); }
  bool extra_anbar() const { return model_->severalWarehouses(); }

  // Fills the list with the choices; false (after the message) when the
  // select failed, the rows already shown staying.
  bool applyFilter(const GoodsFilterChoices& choices);
  // Re-runs the filter dialog's current choices.
  void refresh();

  // The commands of the buttons and popups.
  void newItem(bool service);
  void changeSelected();
  void deleteSelected();
  void transferSelected();
  void bulkPrice();
  void showSums();
  void printList();
  void exportExcel();
  void importExcel();
  void searchEnter() override;
  void toggleDetails();
  void saveColumnWidths();
  void defaultColumnWidths();
  // Every shown column at least as wide as its title (the stored and default
  // widths come from a smaller font).
  void fitColumnTitles();

  QComboBox* cmbsearch = nullptr;
  QLineEdit* edtSumBuy = nullptr;
  QLineEdit* edtSumSale = nullptr;
  QLineEdit* edtBarcode = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnService = nullptr;
  QPushButton* btnChange = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnTransfer = nullptr;
  QPushButton* btnSort = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnSum = nullptr;
  QPushButton* btnExcel = nullptr;
  QPushButton* btnDetails = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnHelp = nullptr;
  // The help topic of this list: the photo studio's own page in that edition.
  static QString helpTopic();

 protected:
  void reload() override { refresh(); }
  // Typing opens the search picker.
  bool searchKey(QKeyEvent* key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  PostingContext context() const;
  bool exactlyOneSelected(const QString& caption);
  void currentChanged();
  void updateTotals();
  void openSearchPicker(const QString& first);

  Database& db_;
  Database* prefDb_;
  GoodsListModel* model_;
  GoodsFilterDialog* sort_;
  QWidget* pricesStrip_ = nullptr;
  QLineEdit* edtP2_ = nullptr;
  QLineEdit* edtP3_ = nullptr;
  QLineEdit* edtP4_ = nullptr;
  bool detailsShown_ = false;
  bool helpShown_ = false;  // the help opened by itself once
  QList<QPushButton*> backChain_;
  void showHelp();
};

// The goods list's place in the width file of the list windows.
constexpr int kGoodsListWidthTag = 80;
