#pragma once
// StatementFilterDialog — the statement's filter and sort dialog: which ledger rows
// of the person the statement lists and in which order. Its OK fills the
// statement that owns it (and stores the choices when asked); the statement's
// refresh runs the same without showing it.

#include <QDialog>
#include <array>
#include <functional>

#include "persons/statement.h"

class AmountEdit;
class Database;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class StatementFilterDialog : public QDialog {
  Q_OBJECT
 public:
  // `prefDb` keeps the stored choices (may be null: nothing is stored).
  explicit StatementFilterDialog(Database* prefDb, QWidget* parent = nullptr);

  StatementFilterChoices choices() const;
  void setChoices(const StatementFilterChoices& c);
  // The stored choices into the controls (`load_boxessh`).
  void load_boxessh();

  // The fill of the owning statement; gives what it did.
  void setApply(std::function<StatementFillResult::Status(const StatementFilterChoices&)> apply) {
    apply_ = std::move(apply);
  }
  // OK: digits made Latin, the dates checked while the dialog shows, the
  // statement filled; without a kind box ticked the dialog stays (and shows).
  void btnokClick();
  // Shows the dialog when the stored choices ask for it, else confirms at once.
  void openOrApply();
  // For the archive of an account: the rows shown are the archived ones and
  // carry no summary row, so the two boxes about them go.
  void hideArchiveBoxes();

  QComboBox* cmbsortfield = nullptr;
  QComboBox* cmbsorttype = nullptr;
  QCheckBox* chkbb = nullptr;
  QComboBox* cmbbb = nullptr;
  QCheckBox* chksherakat = nullptr;
  QComboBox* cmbsharik = nullptr;
  QCheckBox* chkprj = nullptr;
  QComboBox* cmbprj = nullptr;
  QCheckBox* chkprjcode = nullptr;
  QLineEdit* edtprjcode = nullptr;
  // Opens the project picker (construction edition only).
  QPushButton* btnprjsel = nullptr;
  QCheckBox* chkstarikh = nullptr;
  DateEdit* edttarikh0 = nullptr;
  DateEdit* edttarikh1 = nullptr;
  // The kind boxes, by StatementKindBox.
  std::array<QCheckBox*, kStatementKindBoxes> kindBoxes{};
  QCheckBox* chkbaygani = nullptr;
  QCheckBox* chkautoshow = nullptr;
  QCheckBox* chksave = nullptr;
  QCheckBox* chkmondehby = nullptr;
  QComboBox* cmbadf = nullptr;
  QComboBox* cmbadadd = nullptr;
  QLineEdit* edtaddress = nullptr;
  QComboBox* cmbadf2 = nullptr;
  QComboBox* cmboperands = nullptr;
  AmountEdit* edtsaghfAmount = nullptr;  // `edtsaghf` in amount mode
  DateEdit* edtsaghfDate = nullptr;  // `edtsaghf` in date mode
  QPushButton* btnadvanced = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setAdvancedOpen(bool open);
  void setCompareMode(int field);
  Database* prefDb_;
  QWidget* advanced_ = nullptr;
  std::function<StatementFillResult::Status(const StatementFilterChoices&)> apply_;
};
