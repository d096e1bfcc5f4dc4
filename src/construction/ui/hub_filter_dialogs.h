#pragma once
// The hub's two "مرتب سازي" dialogs: the persons view's (`Tbfrmsort`) and the
// deal view's (`TBFrmSort2`). Each keeps its choices while the hub lives; the
// hub reads them whenever it loads its list, and "تاييد" confirms them.

#include <QDialog>
#include <array>

#include "construction/project_hub.h"
#include "construction/ui/sort_and_dates.h"

class QCheckBox;
class QComboBox;

class LedgerFilterDialog : public QDialog, public ProjectSortAndDates {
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

class DealFilterDialog : public QDialog, public ProjectSortAndDates {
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
