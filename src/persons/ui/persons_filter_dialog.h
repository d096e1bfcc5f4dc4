#pragma once
// PersonsFilterDialog — the persons list's filter and sort dialog. Its OK applies the
// choices to the list that owns it (and stores them when asked); the list's
// refresh applies the current choices without showing it.

#include <QDialog>
#include <functional>

#include "persons/persons_list.h"

class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

class PersonsFilterDialog : public QDialog {
  Q_OBJECT
 public:
  // `prefDb` keeps the stored choices (may be null: nothing is stored).
  PersonsFilterDialog(Database& db, Database* prefDb, QWidget* parent = nullptr);

  PersonsFilterChoices choices() const;
  void setChoices(const PersonsFilterChoices& c);
  // The stored choices into the controls.
  void loadFilterSettings();
  void saveFilterSettings();
  // Called by OK with the current choices; the list fills itself.
  void setApply(std::function<bool(const PersonsFilterChoices&)> apply) { apply_ = std::move(apply); }
  // OK: digits made Latin, the list filled, the choices stored when asked.
  void btnokClick();
  // Shows the dialog when the stored choices ask for it, else applies them.
  void openOrApply();

  QComboBox* cmbsortfield = nullptr;
  QComboBox* cmbsorttype = nullptr;
  QCheckBox* chkbb = nullptr;
  QComboBox* cmbbb = nullptr;
  QComboBox* cmbgooroh = nullptr;
  QComboBox* cmbadf = nullptr;
  QComboBox* cmbadadd = nullptr;
  QLineEdit* edtaddress = nullptr;
  QComboBox* cmbadf2 = nullptr;
  QComboBox* cmboperands = nullptr;
  QLineEdit* edtsaghf = nullptr;
  QCheckBox* chkautoshow = nullptr;
  QCheckBox* chksave = nullptr;
  QPushButton* btnadvanced = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;
  QToolButton* btnhelp = nullptr;
  QLabel* memhelp = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setAdvancedOpen(bool open);
  Database* prefDb_;
  QWidget* advanced_ = nullptr;
  QLabel* lblOnly_ = nullptr;
  QLabel* lblListed_ = nullptr;
  std::function<bool(const PersonsFilterChoices&)> apply_;
};
