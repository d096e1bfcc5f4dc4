#pragma once
// ChequeFilterDialog — the register's filter and sort dialog for one tab. Its OK
// fills the register's list through the function the register gives; the
// register runs it without showing it when the tab's stored choices say so,
// and on refresh.

#include <QDialog>
#include <functional>

#include "banking/cheque_filter.h"

class AmountEdit;
class Database;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QWidget;

class ChequeFilterDialog : public QDialog {
  Q_OBJECT
 public:
  // Fills the register's list; `visible`: the dialog is shown (dates are
  // checked). Gives what the run did.
  using Apply = std::function<ChequeFillResult(ChequeFilterChoices& choices, bool visible)>;
  // `prefDb` keeps the stored choices (may be null).
  ChequeFilterDialog(Database& db, Database* prefDb, int tab, QWidget* parent = nullptr);

  int tab() const { return tab_; }
  ChequeFilterChoices choices() const;
  void setChoices(const ChequeFilterChoices& c);
  // The tab's stored choices into the controls.
  void loadFilterSettings();
  // Whether the stored choices ask to show the dialog when the tab opens.
  bool autoShow() const;

  void setApply(Apply apply) { apply_ = std::move(apply); }
  // OK: digits made Latin, the run; the dialog closes once the list is filled.
  void btnokClick();
  // Shows the dialog when the stored choices ask for it, else runs it.
  void openOrApply();
  void setAdvancedOpen(bool open);
  bool advancedOpen() const { return advancedOpen_; }

  QComboBox* cmbfield = nullptr;
  QComboBox* cmbtype = nullptr;
  QCheckBox* chksshakhs = nullptr;
  QComboBox* cmbsshakhs = nullptr;
  QCheckBox* chkstarikh = nullptr;
  DateEdit* edttarikh0 = nullptr;
  DateEdit* edttarikh1 = nullptr;
  QCheckBox* chksshoomareh = nullptr;
  QLineEdit* edtchnum0 = nullptr;
  QLineEdit* edtchnum1 = nullptr;
  QCheckBox* chkpass = nullptr;
  QCheckBox* chkpassn = nullptr;
  QCheckBox* chkhesab = nullptr;
  QCheckBox* chknpass = nullptr;
  QCheckBox* chkkharj = nullptr;
  QCheckBox* chkbatel = nullptr;
  QCheckBox* chkhavaleh = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cmbnovsanad = nullptr;
  QPushButton* btnNumbers = nullptr;
  QWidget* Panel1 = nullptr;
  QListWidget* DBGrid1 = nullptr;
  QLineEdit* edtGridNumber = nullptr;
  QPushButton* btnadvanced = nullptr;
  QComboBox* cmbadf = nullptr;
  QComboBox* cmbadadd = nullptr;
  QLineEdit* edtaddress = nullptr;
  QComboBox* cmbadf2 = nullptr;
  QComboBox* cmboperands = nullptr;
  AmountEdit* edtsaghf = nullptr;  // the value as an amount
  DateEdit* edtsaghfDate = nullptr;  // the value as a date
  QLineEdit* edtsvsh = nullptr;
  QCheckBox* chkautoshow = nullptr;
  QCheckBox* chksave = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyTabCaptions();
  void applyShowRules();
  void enableRanges();
  void compareFieldChanged();
  void openPersonPicker();
  void personLeft();
  void setPerson(const QString& name);
  void focusField(ChequeFilterField field);

  Database& db_;
  Database* prefDb_;
  int tab_;
  bool patternAsItself_ = false;
  QString patternItself_;
  bool advancedOpen_ = false;
  // A letter typed into the person box opens the picker once the keys
  // already waiting are read: those letters gather here meanwhile.
  bool pickerComing_ = false;
  QString typedForPicker_;
  // The archive option has no control; it is kept as stored or preset.
  bool archive_ = false;
  QWidget* advanced_ = nullptr;
  QStackedWidget* valueStack_ = nullptr;
  QLabel* numberListLabel_ = nullptr;
  Apply apply_;
};
