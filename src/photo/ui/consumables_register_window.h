#pragma once
// ConsumablesRegisterWindow — the consumables register: every movement of
// consumables and gifts in a range of dates with its totals, the delete of a
// movement entered directly (a receipt's goes with its receipt), print, the
// sums of the selected rows and the two consumables commands. One window for
// the whole run, over the main window; closing hides it and the menu's
// "گزارش" shows it again with the date range.

#include <QList>

#include "books/postings.h"
#include "photo/consumables_register.h"
#include "printing/ui/list_window.h"

class ActionHost;
class QLineEdit;
class QMenu;
class QPushButton;
class QSortFilterProxyModel;
class ConsumablesRegisterModel;

class ConsumablesRegisterWindow : public ListWindow {
  Q_OBJECT
 public:
  enum Column { Row = 0, Date, Kind, Article, Count, Unit, Price, Total, Description, Time, Code, Factor, Group,
                ColumnCount };

  ConsumablesRegisterWindow(ActionHost& host, QWidget* parent = nullptr);
  ~ConsumablesRegisterWindow() override;

  // The window of the run, made on first use over the host's main window.
  static ConsumablesRegisterWindow* instance();
  static ConsumablesRegisterWindow& showFor(ActionHost& host);

  // "تعيين تاريخ": the range dialog (today less 40 days .. today), then the
  // list; cancelled, nothing changes.
  void chooseRange();
  // The list of `range` with its totals.
  void loadRange(const ConsumablesRange& range);
  const ConsumablesRange& range() const { return range_; }
  // "&حذف": the current movement, when it is one entered directly.
  void deleteCurrent();
  // "&چاپ ": every row or the selected ones, with the totals.
  void printList();
  // The grid menu's sums over the selected rows (at least two).
  void sumSelectedCounts();
  void sumSelectedAmounts();

  // The movement of a row of the list as shown (sorted, filtered).
  ConsumableRegisterRow rowAt(int shownRow) const;

  QPushButton* btnsort = nullptr;
  QPushButton* btnrefresh = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btnafzayesh = nullptr;
  QPushButton* btnkahesh = nullptr;
  QPushButton* btnhelp = nullptr;
  QLineEdit* edttedadkol = nullptr;
  QLineEdit* edtghymatkol = nullptr;
  QMenu* gridMenu = nullptr;

 protected:
  void reload() override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool searchKey(QKeyEvent* key) override;

 private:
  PostingContext context() const;
  void selectShownRow(int row) { ListWindow::selectShownRow(row, Article); }
  void filterBySearch();
  QList<int> selectedSourceRows() const;
  bool twoSelected();

  ActionHost& host_;
  ConsumablesRegisterModel* model_;
  QSortFilterProxyModel* proxy_;
  ConsumablesRange range_;
  ConsumablesTotals totals_;
  bool filled_ = false;
};
