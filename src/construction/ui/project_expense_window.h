#pragma once
// The project expense window ("هزينه"): money a project pays a person for a
// named expense, or receives from one; the amount either a quantity in a
// unit times a price per unit ("براساس واحد:") or one lump sum ("بدون
// واحد:"). It writes nothing itself: "تسويه" checks the entries and opens the
// settlement, whose save stores the row and every posting.

#include <QDialog>

#include "construction/project_expenses.h"
#include "construction/ui/deal_entry_parts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class AmountEdit;
class DateEdit;
class Database;

class ProjectExpenseWindow : public QDialog {
  Q_OBJECT
 public:
  ProjectExpenseWindow(Database& db, const ProjectExpense& expense, const QString& projectName, bool change,
                       QWidget* parent = nullptr);

  int outcome() const { return outcome_; }
  ProjectExpense typedExpense() const;
  bool lumpSumMode() const;
  void settle();

  QComboBox* dcmbhname;
  QComboBox* dcmbpardar;
  QLineEdit* dedtnum;
  QComboBox* dcmbname;
  QLabel* cmbmondeh;
  DateEdit* edttarikh;
  QRadioButton* radvahed;
  QRadioButton* radnovahed;
  QComboBox* dcmbvahed;
  AmountEdit* dedtghymat;
  AmountEdit* dedtsize;
  AmountEdit* dedtfinall2;
  QLineEdit* edtsum;
  QComboBox* dcmbakhsh;
  QLineEdit* edttozihat;
  QLineEdit* dedttv;
  QPushButton* btnok;
  QPushButton* btncan;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void modeChosen(bool lumpSum);
  void showTotal();

  Database& db_;
  ProjectExpense expense_;
  QString projectName_;
  bool change_;
  int outcome_ = 0;
  DealPersonBox person_;
  QList<QWidget*> unitParts_;
  QList<QWidget*> lumpParts_;
};

// Opens the window for a new expense of the project (`key` 0) or the stored
// one `key` for change; gives whether it was saved.
bool openProjectExpense(Database& db, qint64 projectId, const QString& projectName, qint64 key, QWidget* parent);
