/*
 * Lets the user edit a ReceiptSearchChoices value and hands back a new one. The constructor
 * spreads the preset over the controls, confirm() decides whether the dialog may close, and
 * choices() gathers the controls back into a value. The controls are the only state, so confirm()
 * and askReceiptSearch() both read them through choices(). Three date ranges share one row builder
 * and one reader.
 */
#include "photo/ui/receipt_search_dialog.h"

#include <QApplication>
#include <array>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "photo/receipt_list_texts.h"

namespace {

// One range of the dialog: its box, two dates with their spinners and the
// "تا" between them, in a row of `grid`.
struct ReceiptRangeRow {
  QCheckBox* box;
  DateEdit* from;
  DateSpinner* fromSpin;
  QLabel* to;
  DateEdit* until;
  DateSpinner* untilSpin;
};

// The widgets are children of dialog, which deletes them; the returned struct only carries
// pointers for the caller to store in its members.
ReceiptRangeRow addReceiptRangeRow(QWidget* dialog, QGridLayout* grid, int row, const QString& caption,
                                   const ReceiptDateRange& range) {
  ReceiptRangeRow r;
  r.box = captioned(new QCheckBox(dialog), caption);
  r.from = new DateEdit(dialog);
  r.fromSpin = new DateSpinner(dialog);
  r.to = new QLabel(receiptlisttext::toLabel(), dialog);
  r.until = new DateEdit(dialog);
  r.untilSpin = new DateSpinner(dialog);
  attachDateSpinner(r.fromSpin, r.from);
  attachDateSpinner(r.untilSpin, r.until);
  grid->addWidget(r.box, row, 0);
  auto* dates = new QHBoxLayout;
  dates->setSpacing(2);
  dates->addWidget(r.from);
  dates->addWidget(r.fromSpin);
  dates->addSpacing(6);
  dates->addWidget(r.to);
  dates->addSpacing(6);
  dates->addWidget(r.until);
  dates->addWidget(r.untilSpin);
  dates->addStretch();
  grid->addLayout(dates, row, 1);
  r.from->setDate(range.from);
  r.until->setDate(range.to);
  const QList<QWidget*> fields{r.from, r.until, r.fromSpin, r.untilSpin, r.to};
  // The starting state is set directly because it can't rely on a toggle: a new QCheckBox is
  // unchecked, so setChecked(false) emits no signal. enableWithBox then ties later changes of the
  // box to the same five widgets.
  for (QWidget* f : fields) f->setEnabled(range.on);
  r.box->setChecked(range.on);
  enableWithBox(r.box, fields);
  return r;
}

// The two dates are read even when the box is off. They travel with the choices, so reopening the
// dialog on the same value shows them again, disabled.
ReceiptDateRange readReceiptRange(const QCheckBox* box, const DateEdit* from, const DateEdit* until) {
  return {box->isChecked(), from->text(), until->text()};
}

}  // namespace

ReceiptSearchDialog::ReceiptSearchDialog(const ReceiptSearchChoices& c, QWidget* parent) : QDialog(parent) {
  using namespace receiptlisttext;
  setObjectName(QStringLiteral("frmSortGhabz"));
  setWindowTitle(searchCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);

  // The position in this list is the value stored in sort, so reordering the entries changes what
  // an existing choice means.
  cmbSort = filterCombo(this, {sortEntry(), sortAction(), sortDelivery()});
  setComboIndex(cmbSort, c.sort);
  grid->addWidget(buddyLabel(sortLabel(), cmbSort, this), 0, 0);
  grid->addWidget(cmbSort, 0, 1, Qt::AlignRight);

  // The row struct is local to the constructor. Its pointers are copied into the members because
  // choices() and confirm() need the controls later; the rows for action and delivery follow the
  // same pattern.
  const ReceiptRangeRow entry = addReceiptRangeRow(this, grid, 1, entryBox(), c.entry);
  chkEnter = entry.box;
  edtEnter1 = entry.from;
  udEnter1 = entry.fromSpin;
  lblEnter = entry.to;
  edtEnter2 = entry.until;
  udEnter2 = entry.untilSpin;
  const ReceiptRangeRow action = addReceiptRangeRow(this, grid, 2, actionBox(), c.action);
  chkAction = action.box;
  edtAction1 = action.from;
  upAction1 = action.fromSpin;
  lblAction = action.to;
  edtAction2 = action.until;
  upAction2 = action.untilSpin;
  const ReceiptRangeRow delivery = addReceiptRangeRow(this, grid, 3, deliveryBox(), c.delivery);
  chkDeliver = delivery.box;
  edtDeliver1 = delivery.from;
  upDeliver1 = delivery.fromSpin;
  lblDeliver = delivery.to;
  edtDeliver2 = delivery.until;
  upDeliver2 = delivery.untilSpin;

  chkReceiptKind = captioned(new QCheckBox(this), familyBox());
  // As with the sort box, family is the index in this list. It is kept even while the box beside
  // it is off, and familyOn tells whether it counts.
  cmbReceiptKind = filterCombo(this, {familyPersonnel(), familyService()});
  setComboIndex(cmbReceiptKind, c.family);
  chkReceiptKind->setChecked(c.familyOn);
  cmbReceiptKind->setEnabled(c.familyOn);
  enableWithBox(chkReceiptKind, {cmbReceiptKind});
  grid->addWidget(chkReceiptKind, 4, 0);
  grid->addWidget(cmbReceiptKind, 4, 1, Qt::AlignRight);

  auto* kinds = new QHBoxLayout;
  chkBuy = captioned(new QCheckBox(this), kindBuy());
  chkSell = captioned(new QCheckBox(this), kindSell());
  chkRetBuy = captioned(new QCheckBox(this), kindBuyReturn());
  chkRetSell = captioned(new QCheckBox(this), kindSellReturn());
  chkBuy->setChecked(c.buy);
  chkSell->setChecked(c.sell);
  chkRetBuy->setChecked(c.buyReturn);
  chkRetSell->setChecked(c.sellReturn);
  for (QCheckBox* k : {chkBuy, chkSell, chkRetBuy, chkRetSell}) kinds->addWidget(k);
  kinds->addStretch();
  outer->addLayout(kinds);

  const OkCancel buttons = addOkCancelRow(outer, this, okButton(), cancelButton());
  btnOK = buttons.ok;
  btnCan = buttons.cancel;
  connect(btnOK, &QPushButton::clicked, this, guarded(this, [this] { confirm(); }));
  connect(btnCan, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because the size hint is worked out from the layouts, which must already hold all
  // their controls.
  setFixedSize(sizeHint());
}

ReceiptSearchChoices ReceiptSearchDialog::choices() const {
  ReceiptSearchChoices c;
  c.sort = cmbSort->currentIndex();
  c.entry = readReceiptRange(chkEnter, edtEnter1, edtEnter2);
  c.action = readReceiptRange(chkAction, edtAction1, edtAction2);
  c.delivery = readReceiptRange(chkDeliver, edtDeliver1, edtDeliver2);
  c.familyOn = chkReceiptKind->isChecked();
  c.family = cmbReceiptKind->currentIndex();
  c.buy = chkBuy->isChecked();
  c.sell = chkSell->isChecked();
  c.buyReturn = chkRetBuy->isChecked();
  c.sellReturn = chkRetSell->isChecked();
  return c;
}

void ReceiptSearchDialog::confirm() {
  // Must run before the checks: both validateShamsiDate and choices() read the fields afterwards
  // and should meet the converted digits.
  normalizeFormDigits(this);
  // The pairs stand in the order of the rows on screen, so the first bad date from the top gets
  // the focus and the ones after it are not looked at yet.
  const std::pair<QCheckBox*, std::array<DateEdit*, 2>> ranges[] = {{chkEnter, {edtEnter1, edtEnter2}},
                                                                     {chkAction, {edtAction1, edtAction2}},
                                                                     {chkDeliver, {edtDeliver1, edtDeliver2}}};
  for (const auto& [box, edits] : ranges) {
    // A range that is off may hold an incomplete date without blocking OK.
    if (!box->isChecked()) continue;
    for (DateEdit* edit : edits)
      if (!validateShamsiDate(edit, false)) {
        edit->setFocus();
        return;
      }
  }
  // Tested on the same value the caller will receive, since askReceiptSearch() calls choices()
  // again after the dialog closes. An empty text means no objection.
  const QString refusal = receiptSearchRefusal(choices());
  if (!refusal.isEmpty()) {
    inform(windowTitle(), refusal);
    return;
  }
  accept();
}

void ReceiptSearchDialog::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Enter is handled here and not passed to QDialog, whose own handling would press the default
  // button and could confirm the search from the middle of the form.
  if (enter) {
    if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget())) {
      button->click();
      return;
    }
    if (event->modifiers() & Qt::ShiftModifier)
      focusPreviousChild();
    else
      enterToNext(this, event);
    return;
  }
  // Other keys keep their usual meaning, such as Escape cancelling the dialog.
  QDialog::keyPressEvent(event);
}

std::optional<ReceiptSearchChoices> askReceiptSearch(const ReceiptSearchChoices& preset, QWidget* parent) {
  ReceiptSearchDialog dialog(preset, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog object lives until this function returns, so its controls can still be read after
  // exec() has closed the window.
  return dialog.choices();
}
