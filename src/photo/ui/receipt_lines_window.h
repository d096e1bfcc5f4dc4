#pragma once
// ReceiptLinesWindow — the receipt lines report: the lines of the photo
// receipts a search found, with their buy and sell prices and profit, the
// counts out and in, the net count, the total profit and the VAT sums by
// receipt kind; print, Excel, select-all and the column chooser. One window
// for the whole run over the main window; closing hides it and the action
// shows it again with the search. ReceiptLineSearchDialog is its search.

#include <QDialog>
#include <QList>

#include "photo/receipt_lines.h"
#include "printing/ui/list_window.h"

class ActionHost;
class Database;
class DateEdit;
class DateSpinner;
class GridSearchFilter;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The search dialog of the report ("مرتب سازي").
class ReceiptLineSearchDialog : public QDialog {
  Q_OBJECT
 public:
  ReceiptLineSearchDialog(Database& db, const ReceiptLineChoices& choices, QWidget* parent = nullptr);

  // The choices as the controls hold them.
  ReceiptLineChoices choices() const;

  // The three date rows.
  struct DateRow {
    QCheckBox* box = nullptr;
    DateEdit* from = nullptr;
    DateEdit* to = nullptr;
    DateSpinner* fromSpin = nullptr;
    DateSpinner* toSpin = nullptr;
    QLabel* toLabel = nullptr;
  };

  QComboBox* cmbSort = nullptr;
  DateRow enter;  // chkEnter, edtEnter1, edtEnter2
  DateRow action;  // chkAction, edtAction1, edtAction2
  DateRow deliver;  // chkDeliver, edtDeliver1, edtDeliver2
  QCheckBox* chkArticle = nullptr;
  QLineEdit* edtArticle = nullptr;
  QCheckBox* chkType = nullptr;
  QComboBox* cmbtype = nullptr;
  QCheckBox* chkSize = nullptr;
  QComboBox* cmbsize = nullptr;
  QCheckBox* chkGroup = nullptr;
  QComboBox* cmbGroup = nullptr;
  QCheckBox* chkBuy = nullptr;
  QCheckBox* chkSell = nullptr;
  QCheckBox* chkRetBuy = nullptr;
  QCheckBox* chkRetSell = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DateRow addDateRow(QGridLayout* grid, int row, const QString& caption, const ReceiptLineDates& dates);
  void okClick();
  // The goods search with the typed text; an article picked stays in the edit.
  void pickArticle(const QString& typed);
  QWidget* nextControl(QWidget* from, bool back) const;

  Database& db_;
  QString article_;  // the article picked last
  QList<QWidget*> chain_;
};

class ReceiptLinesWindow : public ListWindow {
  Q_OBJECT
 public:
  ReceiptLinesWindow(ActionHost& host, QWidget* parent = nullptr);
  ~ReceiptLinesWindow() override;

  // The window of the run, made on first use over the host's main window.
  static ReceiptLinesWindow* instance();
  // Shown (made the first time) and its search run.
  static ReceiptLinesWindow& showFor(ActionHost& host);

  // "جستجوي پيشرفته": the dialog preset to the entry dates today less 93 days
  // .. today plus 62 days; OK fills the report, cancel leaves it.
  void btnsortClick();
  // The report for the choices.
  void search(const ReceiptLineChoices& choices);
  const ReceiptLineChoices& choices() const { return choices_; }
  // "&چاپ ": every line or the selected ones, with their totals.
  void printList();
  // The VAT sums of every line, or of the selected ones.
  void showVatSums(bool selectedOnly);
  // The profit of the selected lines.
  void showSelectedProfit();

  ReceiptLineModel& model() { return *model_; }
  // The line of a row as shown (sorted, filtered).
  int sourceRow(int shownRow) const;

  QPushButton* btnsort = nullptr;
  QPushButton* btnrefresh = nullptr;
  QPushButton* btnprnlst = nullptr;
  QPushButton* btnSumVat = nullptr;
  QLineEdit* edtsumsell = nullptr;
  QLineEdit* edtsumbuy = nullptr;
  QLineEdit* edttedadkol = nullptr;
  QLineEdit* edtsood = nullptr;
  QLineEdit* edttanjam = nullptr;
  QLineEdit* edtsanjam = nullptr;
  QLineEdit* edttarikht = nullptr;
  QLineEdit* edtsaatt = nullptr;
  QMenu* gridMenu = nullptr;

 protected:
  void reload() override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool searchKey(QKeyEvent* key) override;

 private:
  void showTotals();
  void showCurrentLine();
  void selectShownRow(int row) { ListWindow::selectShownRow(row, kRlColArticle); }
  QList<int> selectedSourceRows() const;

  ActionHost& host_;
  ReceiptLineModel* model_;
  GridSearchFilter* proxy_;
  ReceiptLineChoices choices_;
  bool filled_ = false;
};
