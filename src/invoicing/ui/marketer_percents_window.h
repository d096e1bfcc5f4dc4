#pragma once
// MarketerPercentsWindow — the commission percents of the calculation kinds:
// the kind chosen at the top shows its panel (the percent and, by kind, the
// marketer and the goods it is for) and its rows in the grid below, whose
// percent can be typed over. Under the grid: delete the current row, delete
// every row, a goods group's percent, reload, and the fallback switch of the
// kinds by marketer. GroupPercentDialog sets one percent for every goods
// item of a goods group, for all marketers or for one.

#include <QDialog>
#include <QList>

class MarketerLookupBox;
class AmountEdit;
class Database;
class QAbstractTableModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class MarketerPercentGridModel;

class MarketerPercentsWindow : public QDialog {
  Q_OBJECT
 public:
  // Opens on the calculation kind of combo index `calcIndex` (0 to 4; -1
  // none).
  MarketerPercentsWindow(Database& db, int calcIndex, QWidget* parent = nullptr);
  ~MarketerPercentsWindow() override;

  // The kind shown, 1 to 5 (0 none).
  int calcKind() const;
  // The grid's rows of the kind shown.
  int gridRowCount() const;
  // The grid row of a key of goods and marketer (-1 none), -1 when absent.
  int gridRowOf(qint64 articleId, qint64 marketerId) const;
  // Reads the grid again, keeping the current row (the last one when that
  // row is gone).
  void reloadGrid();

  QComboBox* cmbCalcKind = nullptr;
  QWidget* pnlManual = nullptr;
  QWidget* pnlInvoice = nullptr;
  QWidget* pnlInvoice_Marketer = nullptr;
  QWidget* pnlArticle = nullptr;
  QWidget* pnlArticle_Marketer = nullptr;
  AmountEdit* edtPercentInvoice = nullptr;
  QPushButton* btnSetInvoice = nullptr;
  MarketerLookupBox* cmbMarketerOnly = nullptr;
  AmountEdit* edtPercentMarketerOnly = nullptr;
  QPushButton* btnSetMarketerOnly = nullptr;
  MarketerLookupBox* cmbArticleOnly = nullptr;
  AmountEdit* edtPercentArticleOnly = nullptr;
  QPushButton* btnSetArticleOnly = nullptr;
  MarketerLookupBox* cmbMarketer = nullptr;
  MarketerLookupBox* cmbArticle = nullptr;
  AmountEdit* edtPercentArticleMarketer = nullptr;
  QPushButton* btnSetArticleMarketer = nullptr;
  QTableView* DBGrid1 = nullptr;
  QWidget* pnlBottom = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnDeleteAll = nullptr;
  QPushButton* btnGroupWage = nullptr;
  QPushButton* btnRefresh = nullptr;
  QCheckBox* chkDefPercent = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void kindChanged();
  void setPercent(int kind);
  void deleteRow();
  void deleteAll();
  void groupPercent();
  void reloadPersons();
  void addMarketerMenu(MarketerLookupBox* box);

  Database& db_;
  MarketerPercentGridModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
  bool shown_ = false;
};

class GroupPercentDialog : public QDialog {
  Q_OBJECT
 public:
  // `forOneMarketer`: the dialog with the marketer, over every person.
  GroupPercentDialog(Database& db, bool forOneMarketer, QWidget* parent = nullptr);

  MarketerLookupBox* cmbMarketer = nullptr;  // null without the marketer
  MarketerLookupBox* cmbGroups = nullptr;
  AmountEdit* edtPercent = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void okClicked();

  Database& db_;
  QList<QWidget*> chain_;
};
