/*
 * Builds the controls that project filter dialogs have in common and reads them back into a
 * ProjectListDates. addProjectSortAndDates creates the widgets and stores their pointers in parts,
 * so it has to run before readProjectSortAndDates. The grid it returns has rows 0 and 1 taken by
 * the date ranges; a caller adds its own boxes from row 2.
 */
#include "construction/ui/sort_and_dates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/text/digits.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/filter_dialog_parts.h"

QGridLayout* addProjectSortAndDates(QDialog* dialog, ProjectSortAndDates& parts, QVBoxLayout* outer,
                                    const QStringList& sortItems, int sortIndex) {
  auto* top = new QHBoxLayout;
  parts.cmbsort = filterCombo(dialog, sortItems);
  setComboIndex(parts.cmbsort, sortIndex);
  parts.radasc = new QRadioButton(QStringLiteral("صعودي"), dialog);
  parts.raddesc = new QRadioButton(QStringLiteral("نزولي"), dialog);
  // Both radio buttons have the dialog as parent, so checking one clears the other.
  parts.radasc->setChecked(true);
  top->addWidget(parts.cmbsort, 1);
  top->addWidget(parts.radasc);
  top->addWidget(parts.raddesc);
  outer->addLayout(top);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  // box, from and to are references to the pointers in parts, so the assignments here fill the
  // caller's fields.
  auto range = [dialog, grid](int row, const QString& caption, QCheckBox*& box, DateEdit*& from, DateEdit*& to) {
    box = new QCheckBox(caption, dialog);
    from = new DateEdit(dialog);
    to = new DateEdit(dialog);
    auto* ta = new QLabel(QStringLiteral("تا"), dialog);
    grid->addWidget(box, row, 0);
    grid->addWidget(from, row, 1);
    grid->addWidget(ta, row, 2);
    grid->addWidget(to, row, 3);
    // The box starts unchecked, so its dates start disabled to match.
    for (QWidget* w : std::initializer_list<QWidget*>{from, to, ta}) w->setEnabled(false);
    enableWithBox(box, {from, to, ta});
  };
  range(0, QStringLiteral("تاريخ ورود از"), parts.chktv, parts.edttv1, parts.edttv2);
  range(1, QStringLiteral("تاريخ سند از"), parts.chkts, parts.edtts1, parts.edtts2);
  return grid;
}

// The dates are read even when their box is unchecked; entryRange and documentRange tell whether
// they count. order is the position in sortItems, or -1 when nothing is chosen.
void readProjectSortAndDates(const ProjectSortAndDates& parts, ProjectListDates& choices) {
  choices.order = parts.cmbsort->currentIndex();
  choices.ascending = parts.radasc->isChecked();
  choices.entryRange = parts.chktv->isChecked();
  choices.entryFrom = asciiDigits(parts.edttv1->text());
  choices.entryTo = asciiDigits(parts.edttv2->text());
  choices.documentRange = parts.chkts->isChecked();
  choices.documentFrom = asciiDigits(parts.edtts1->text());
  choices.documentTo = asciiDigits(parts.edtts2->text());
}

void addProjectFilterButtons(QDialog* dialog, ProjectSortAndDates& parts, QVBoxLayout* outer) {
  const OkCancel buttons = addOkCancelRow(outer, dialog, QStringLiteral("تاييد"), QStringLiteral("انصراف"));
  parts.btnok = buttons.ok;
  parts.btncan = buttons.cancel;
  // Only cancel is connected here; the OK click is left to the owner of the dialog.
  QObject::connect(parts.btncan, &QPushButton::clicked, dialog, &QDialog::reject);
}
