#pragma once
// GoodsFilterDialog — the goods list's filter and sort dialog. Its OK applies the
// choices to the list that owns it (and stores them when asked); the list's
// refresh applies the current choices without showing it.

#include <QDialog>
#include <functional>

#include "goods/goods_list.h"

class Database;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

class GoodsFilterDialog : public QDialog {
  Q_OBJECT
 public:
  // `prefDb` keeps the stored choices (may be null: nothing is stored).
  GoodsFilterDialog(Database& db, Database* prefDb, QWidget* parent = nullptr);

  GoodsFilterChoices choices() const;
  void setChoices(const GoodsFilterChoices& c);
  // The stored choices into the controls.
  void load_boxes();
  void save_boxes();
  // Called by OK with the current choices; the list fills itself.
  void setApply(std::function<bool(const GoodsFilterChoices&)> apply) { apply_ = std::move(apply); }
  // OK: digits made Latin, the list filled, the choices stored when asked.
  void btnokClick();
  // Shows the dialog when the stored choices ask for it, else applies them.
  void openOrApply();

  QComboBox* cmbsortfield = nullptr;
  QComboBox* cmbsorttype = nullptr;
  QCheckBox* chkgooroh = nullptr;
  QComboBox* cmbgooroh = nullptr;
  QCheckBox* chkanbar = nullptr;
  QComboBox* cmbanbar = nullptr;
  QCheckBox* chksaghf = nullptr;
  QCheckBox* chkavailable = nullptr;
  QCheckBox* chkzero = nullptr;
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
  QPushButton* btncancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void setAdvancedOpen(bool open);
  Database& db_;
  Database* prefDb_;
  QWidget* advanced_ = nullptr;
  std::function<bool(const GoodsFilterChoices&)> apply_;
};
