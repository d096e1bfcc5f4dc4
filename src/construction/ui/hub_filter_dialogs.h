#pragma once
// The hub's two "مرتب سازي" dialogs: the persons view's (`Tbfrmsort`) and the
// deal view's (`TBFrmSort2`). Each keeps its choices while the hub lives; the
// hub reads them whenever it loads its list, and "تاييد" confirms them.

#include <QDialog>
#include <array>

#include "construction/project_hub.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class DateEdit;

// The sort list, the order radios and the two date ranges both dialogs have.
struct HubFilterCommon {
  QComboBox* cmbsort = nullptr;
  QRadioButton* radasc = nullptr;
  QRadioButton* raddesc = nullptr;
  QCheckBox* chktv = nullptr;
  DateEdit* edttv1 = nullptr;
  DateEdit* edttv2 = nullptr;
  QCheckBox* chkts = nullptr;
  DateEdit* edtts1 = nullptr;
  DateEdit* edtts2 = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;
};

class LedgerFilterDialog : public QDialog, public HubFilterCommon {
  Q_OBJECT
 public:
  explicit LedgerFilterDialog(QWidget* parent = nullptr);
  LedgerListFilter choices() const;
  void btnokClick();

  QCheckBox* chksharik;
  QComboBox* cmbsharik;
  QCheckBox* chkbedbes;
  QComboBox* cmbbedbes;
  std::array<QCheckBox*, 13> kindBoxes{};
};

class DealFilterDialog : public QDialog, public HubFilterCommon {
  Q_OBJECT
 public:
  explicit DealFilterDialog(QWidget* parent = nullptr);
  DealListFilter choices() const;
  // Refuses an empty group of boxes with its message and stays open.
  void btnokClick();

  QCheckBox* chki;
  QCheckBox* chkq;
  QCheckBox* chkp;
  QCheckBox* chkr;
  QCheckBox* chkw;
  QCheckBox* chkkharid;
  QCheckBox* chkfoorosh;
  QCheckBox* chkas;
  QCheckBox* chkbe;
  QCheckBox* chkafzaesh;
  QCheckBox* chkkahesh;
  QCheckBox* chkdar;
  QCheckBox* chkpar;
};
