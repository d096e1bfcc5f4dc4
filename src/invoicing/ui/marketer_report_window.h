#pragma once
// The marketer reports as child windows of the main window: the invoices of
// a marketer with their commissions (MarketerInvoicesWindow) and their goods
// rows with the row commissions (MarketerGoodsWindow). Each chooses its
// marketer, its date range and whether temporary invoices show in
// MarketerReportChoiceDialog, searches what it shows over every column as
// the search text changes, sorts by a column title, and prints or exports the
// rows shown. One of each at a time.

#include <QDialog>

#include "invoicing/marketer_reports.h"
#include "printing/ui/list_window.h"

class ActionHost;
class Database;
class DateEdit;
class GridSearchFilter;
class MarketerLookupBox;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

class MarketerReportChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  MarketerReportChoiceDialog(Database& db, const MarketerReportChoices& current, QWidget* parent = nullptr);
  // What OK chose.
  MarketerReportChoices choices() const;

  QCheckBox* chkMarketer = nullptr;
  MarketerLookupBox* cmbMarketer = nullptr;
  QCheckBox* chktarikh = nullptr;
  DateEdit* edttarikh0 = nullptr;
  DateEdit* edttarikh1 = nullptr;
  QCheckBox* chkDoNotShowTemp = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void okClicked();
  void reloadPersons();

  Database& db_;
  QList<QWidget*> chain_;
};

class MarketerReportWindow : public ListWindow {
  Q_OBJECT
 public:
  ~MarketerReportWindow() override;

  const MarketerReportChoices& choices() const { return choices_; }
  // Reads the rows the choices give and shows the title and the footer.
  void apply(const MarketerReportChoices& c);
  // "&مرتب": the choice dialog, then the rows it chose.
  void sortClick();
  void printList();
  // The popup's sums in an information box.
  void showWageSum(bool selectedOnly);
  void showAmountSum(bool selectedOnly);
  // The model rows behind the rows shown (`shownRows` of the search and sort).
  QList<int> sourceRows(const QList<int>& shownRows) const;
  QList<int> selectedSourceRows() const { return sourceRows(selectedRows()); }
  QList<int> shownSourceRows() const;

  QLabel* lblTlt = nullptr;
  QPushButton* btnsort = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* btnexcel = nullptr;
  QPushButton* btnrefresh = nullptr;
  QLineEdit* edtTotalPrice = nullptr;
  QLineEdit* edtTotal = nullptr;
  QMenu* listMenu = nullptr;
  GridSearchFilter* filter() const { return filter_; }

 protected:
  MarketerReportWindow(Database& db, QAbstractItemModel* model, const QString& gridName, QWidget* parent);
  // Builds what the constructor of the derived window cannot before its model exists.
  void build(const QList<int>& hiddenColumns, int currentColumn, int dateColumn);
  void reload() override;
  bool searchKey(QKeyEvent* key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  virtual void fill(const MarketerReportChoices& c) = 0;
  virtual void showFooter() = 0;
  virtual QString titleLead() const = 0;
  virtual QString printLead() const = 0;
  virtual QString printFooter(const QList<int>& sourceRows) const = 0;
  virtual QSet<int> numericColumns() const = 0;
  virtual double wageSum(const QList<int>* sourceRows) const = 0;
  virtual double amountSum(const QList<int>* sourceRows) const = 0;
  QLineEdit* footerEdit();
  void addFooter(QGridLayout* footer, int column, const QString& caption, QLineEdit* edit);

  Database& db_;
  QVBoxLayout* outer_ = nullptr;
  QGridLayout* footer_ = nullptr;

 private:
  GridSearchFilter* filter_;
  QString gridName_;
  int dateColumn_ = -1;
  MarketerReportChoices choices_;
};

class MarketerInvoicesWindow : public MarketerReportWindow {
  Q_OBJECT
 public:
  explicit MarketerInvoicesWindow(Database& db, QWidget* parent = nullptr);
  ~MarketerInvoicesWindow() override;
  static MarketerInvoicesWindow* instance();
  MarketerInvoiceModel* model() const { return model_; }

 protected:
  void fill(const MarketerReportChoices& c) override;
  void showFooter() override;
  QString titleLead() const override;
  QString printLead() const override;
  QString printFooter(const QList<int>& sourceRows) const override;
  QSet<int> numericColumns() const override;
  double wageSum(const QList<int>* sourceRows) const override { return model_->wageSum(sourceRows); }
  double amountSum(const QList<int>* sourceRows) const override { return model_->amountSum(sourceRows); }

 private:
  MarketerInvoiceModel* model_;
};

class MarketerGoodsWindow : public MarketerReportWindow {
  Q_OBJECT
 public:
  explicit MarketerGoodsWindow(Database& db, QWidget* parent = nullptr);
  ~MarketerGoodsWindow() override;
  static MarketerGoodsWindow* instance();
  MarketerGoodsModel* model() const { return model_; }

  QLineEdit* edtTotal_Discount = nullptr;

 protected:
  void fill(const MarketerReportChoices& c) override;
  void showFooter() override;
  QString titleLead() const override;
  QString printLead() const override;
  QString printFooter(const QList<int>& sourceRows) const override;
  QSet<int> numericColumns() const override;
  // The signed row commissions.
  double wageSum(const QList<int>* sourceRows) const override { return model_->wageSum(sourceRows); }
  double amountSum(const QList<int>* sourceRows) const override { return model_->amountSum(sourceRows); }

 private:
  MarketerGoodsModel* model_;
};

// Open the reports as children of the main window, closing an open one of
// the same report first; the choice dialog shows at once. The user needs the
// right "b7" (the system's refusal otherwise, and nothing opens).
MarketerInvoicesWindow* openMarketerInvoices(ActionHost& host);
MarketerGoodsWindow* openMarketerGoods(ActionHost& host);
// The percents window, modal, on a calculation kind's combo index; the user
// needs the right "b8".
void openMarketerPercents(ActionHost& host, int calcIndex);
// Binds the three marketer actions and puts them in their menu; provides the
// percents window to the marketer dialog.
void installMarketers(ActionHost& host);
