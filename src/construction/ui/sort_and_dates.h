#pragma once
// What every "مرتب سازي" dialog of a project's lists has at its top (the
// hub's two views, the expense and materials lists): the order list with its
// two radios, and the entry and document date ranges, each enabled by its
// check box; and the OK and cancel buttons below.

#include <QStringList>

#include "construction/project_hub.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class DateEdit;

struct ProjectSortAndDates {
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

// Adds the order row and the two ranges to `outer`; gives the grid of the
// ranges (rows 0 and 1), where a dialog adds its own rows below them.
QGridLayout* addProjectSortAndDates(QDialog* dialog, ProjectSortAndDates& parts, QVBoxLayout* outer,
                                    const QStringList& sortItems, int sortIndex);
// The order and the ranges as chosen, dates with Latin digits.
void readProjectSortAndDates(const ProjectSortAndDates& parts, ProjectListDates& choices);
// "تاييد" and "انصراف" at the foot of `outer`; cancel closes the dialog, which
// connects its OK itself.
void addProjectFilterButtons(QDialog* dialog, ProjectSortAndDates& parts, QVBoxLayout* outer);
