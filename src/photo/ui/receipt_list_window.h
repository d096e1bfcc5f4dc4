#pragma once
// ReceiptListWindow — the photo receipts list ("ليست قبض ها"): the receipts
// a search found with the four totals, the current receipt's amounts and
// picture; from here a receipt is opened for viewing or change, deleted,
// settled later, given its pictures, and the list printed or exported. In a
// second mode it lists the upcoming works (receipts whose action date comes
// within 31 days). One window for the whole run, over the main window;
// closing hides it, and the main window's two actions show it again and run
// their search.

#include <QImage>

#include "books/postings.h"
#include "photo/receipt_list.h"
#include "printing/ui/list_window.h"

class ActionHost;
class GridSearchFilter;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

class ReceiptListWindow : public ListWindow {
  Q_OBJECT
 public:
  explicit ReceiptListWindow(ActionHost& host, QWidget* parent = nullptr);
  ~ReceiptListWindow() override;

  // The window of the run, made on first use over the host's main window.
  static ReceiptListWindow* instance();
  static ReceiptListWindow& showFor(ActionHost& host);

  // The main window's "گزارش قبض ها": the list's mode, then its search.
  void showReceipts();
  // The main window's "کارهاي آتي": the upcoming works' mode, then their search.
  void showUpcomingWorks();
  bool upcomingMode() const { return upcoming_; }

  // "جستجوي پيشرفته": the search dialog on the list's preset (in the upcoming
  // works' mode their dialog); confirmed, the list of its choices.
  void btnsortClick();
  void incommingWorks();
  // The list of `choices`: the last receipt current, the first in the
  // upcoming works' mode; their title shows in that mode.
  void applyReceiptSearch(const ReceiptSearchChoices& choices);
  // "&مشاهده/تغيير": the current receipt in the window of its family.
  void openCurrent();
  // "&حذف": the right, the question, then the receipt deleted with all its
  // postings.
  void deleteCurrent();
  // "&تسويه باقي مانده": the settlement dialog, then the current receipt's
  // remainder settled.
  void settleCurrent();
  // "آرشيو &عکس/ضمائم": the pictures' dialog, then the receipt's pictures
  // stored.
  void editPictures();
  // "&چاپ ": every row or the selected ones, with the four totals.
  void printList();

  // The picture menu: the current receipt's picture (with messages), its
  // path, its folder.
  void showCurrentPicture();
  void showPicturePath();
  void openPictureFolder();

  ReceiptListModel* model() const { return model_; }
  // The receipt a row of the list shows (as sorted and searched), and the
  // list's current one (-1: none).
  int sourceRow(int shownRow) const;
  int currentSourceRow() const;
  int shownCount() const;
  const ReceiptSearchChoices& choices() const { return choices_; }

  QWidget* pnlIncommingWorks = nullptr;
  QPushButton* btnchg = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* btnprnlst = nullptr;
  QPushButton* btnsort = nullptr;
  QPushButton* BitBtn3 = nullptr;  // later settlement
  QPushButton* BitBtn2 = nullptr;  // consumables taken
  QPushButton* BitBtn5 = nullptr;  // consumables back
  QPushButton* btnrefresh = nullptr;
  QPushButton* BitBtn13 = nullptr;  // help
  QPushButton* btnExcel = nullptr;
  QPushButton* BitBtn4 = nullptr;  // pictures
  QLineEdit* edtbuy = nullptr;
  QLineEdit* edtMondehBuy = nullptr;
  QLineEdit* edtsell = nullptr;
  QLineEdit* edtmondeh = nullptr;
  QLineEdit* edtpish = nullptr;
  QLineEdit* edtnaghd = nullptr;
  QLineEdit* edtcheck = nullptr;
  QLineEdit* edttakhfif = nullptr;
  QLineEdit* edtgn = nullptr;
  QLineEdit* edtmakan = nullptr;
  QLineEdit* edttozihat = nullptr;
  QLabel* Image1 = nullptr;
  QMenu* gridMenu = nullptr;
  QMenu* pictureMenu = nullptr;
  QAction* N2 = nullptr;  // show each receipt's picture

 protected:
  void reload() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool searchKey(QKeyEvent* key) override;
  void searchEnter() override;

 private:
  PostingContext context() const;
  void runSearch(const ReceiptSearchChoices& preset);
  void selectSourceRow(int row);
  void showTotals();
  void showCurrentReceipt();
  void filterBySearch();

  ActionHost& host_;
  ReceiptListModel* model_;
  GridSearchFilter* proxy_;
  ReceiptSearchChoices choices_;
  bool filled_ = false;
  bool upcoming_ = false;
  QImage picture_;
};
