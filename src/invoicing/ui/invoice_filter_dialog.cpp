/*
 * Builds the controls shared by invoice filter dialogs and carries the choices between them and an
 * InvoiceFilterBasics. The constructor creates the controls but lays out only the advanced part; a
 * derived dialog places the others through the row methods and its own layout. setBasics loads
 * stored choices, basics reads the controls back unchecked, and passBasics checks such a record,
 * then either focuses the refused control or writes the accepted number range back. A change of
 * the compared field goes through valueFieldChanged, which empties both value boxes, so the field
 * and its digit limits have to be set before the value.
 */
#include "invoicing/ui/invoice_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/filter_parts.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "foundation/ui/window_helpers.h"
#include "invoicing/invoice_list_texts.h"

namespace {

// Invoice numbers: digits only, at most 15.
QLineEdit* numberEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  // The pattern takes Latin, Persian and Arabic digits alike, and also an empty box. The edit is
  // the validator's parent and deletes it with itself.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9۰-۹٠-٩]{0,15}")), e));
  e->setMaximumWidth(120);
  e->setLayoutDirection(Qt::LeftToRight);
  installSelectAllOnce(e);
  return e;
}

// setBasics uses this for the compared date and the compared amount, so a stored blank date mask
// comes out as an empty text.
QString dateText(const QString& date) { return date == emptyDateMask() ? QString() : date; }

// The pattern loses its leading blanks as it is typed and its trailing ones
// when it is left.
class PatternTrim : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut)
      if (auto* e = qobject_cast<QLineEdit*>(watched)) {
        // The trimming is done on a copy, which is set only if it differs, so leaving an already
        // trimmed pattern emits no textChanged. "abc" with two blanks after it becomes "abc", and
        // a text of blanks alone becomes empty.
        QString t = e->text();
        while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
        if (t != e->text()) e->setText(t);
      }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

InvoiceFilterDialog::InvoiceFilterDialog(const QStringList& sortFields, const QStringList& textFields,
                                         const QStringList& valueFields, QWidget* parent)
    : FilterDialog(parent) {
  setLayoutDirection(Qt::RightToLeft);
  cmbfield = filterCombo(this, sortFields);
  cmbtype = filterCombo(this, listtext::sortDirections());

  chkstarikh = captioned(new QCheckBox(this), listtext::dateFrom());
  edttarikh0 = new DateEdit(this);
  edttarikh1 = new DateEdit(this);
  lblta = buddyLabel(listtext::dateTo(), edttarikh1, this);

  chkfaknum = new QCheckBox(this);
  edtfaknum0 = numberEdit(this);
  edtfaknum1 = numberEdit(this);
  lblfakta = buddyLabel(QString(), edtfaknum1, this);

  chkkharid = new QCheckBox(this);
  chkfoorosh = new QCheckBox(this);
  chkmarjoeeas = new QCheckBox(this);
  chkmarjoeebe = new QCheckBox(this);
  chkmovaghat = captioned(new QCheckBox(this), listtext::kindTemporary());

  advanced_ = new QWidget(this);
  auto* adv = new QGridLayout(advanced_);
  adv->setContentsMargins(0, 0, 0, 0);
  auto* line = new QLabel(listtext::wildcardLine(), advanced_);
  line->setWordWrap(true);
  help_ = new QToolButton(advanced_);
  help_->setText(QStringLiteral("؟"));
  helpText_ = new QLabel(listtext::wildcardHelp(), advanced_);
  helpText_->setWordWrap(true);
  helpText_->setFrameShape(QFrame::StyledPanel);
  helpText_->hide();
  // The help shows while its button has the focus.
  help_->installEventFilter(this);
  // A tool button takes the focus by Tab but not by a click, so the click sets it here; the
  // FocusIn seen by eventFilter then shows the help.
  connect(help_, &QToolButton::clicked, help_, [this] { help_->setFocus(); });
  cmbadf = filterCombo(advanced_, textFields);
  cmbadadd = filterCombo(advanced_, listtext::likeModes());
  edtaddress = new QLineEdit(advanced_);
  edtaddress->setMaxLength(70);
  // The edit is the filter's parent, so the filter lives as long as the box it watches.
  edtaddress->installEventFilter(new PatternTrim(edtaddress));
  installSelectAllOnce(edtaddress);
  cmbadf2 = filterCombo(advanced_, valueFields);
  cmboperands = filterCombo(advanced_, filterOperators());
  cmboperands->setLayoutDirection(Qt::LeftToRight);
  compare_ = makeCompareValue(advanced_);
  edtsaghf = compare_.amount;
  edtsaghfDate = compare_.date;
  installSelectAllOnce(edtsaghf);
  adv->addWidget(line, 0, 0, 1, 4);
  adv->addWidget(help_, 0, 4);
  adv->addWidget(cmbadf, 1, 0);
  adv->addWidget(cmbadadd, 1, 1);
  adv->addWidget(new QLabel(listtext::likeLabel(), advanced_), 1, 2);
  adv->addWidget(edtaddress, 1, 3, 1, 2);
  adv->addWidget(cmbadf2, 2, 0);
  adv->addWidget(cmboperands, 2, 1);
  adv->addWidget(compare_.stack, 2, 2, 1, 2);
  adv->addWidget(new QLabel(listtext::beLabel(), advanced_), 2, 4);
  adv->addWidget(helpText_, 3, 0, 1, 5);
  adv->setColumnStretch(3, 1);

  chkautoshow = captioned(new QCheckBox(this), listtext::autoShowBox());
  chksave = captioned(new QCheckBox(this), listtext::saveBox());
  btnok = captioned(new QPushButton(this), listtext::okButton());
  btncan = new QPushButton(listtext::cancelButton(), this);
  btnadvanced = captioned(new QPushButton(this), listtext::advancedToggle());
  btnadvanced->setCheckable(true);
  // Each compared field starts with 15 digits and decimals allowed, until the derived dialog
  // narrows it with setValueDigits.
  for (int f = 0; f < valueFields.size(); ++f) valueDigits_ << std::pair<int, bool>{15, true};

  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // Runs when the user toggles the button. setAdvancedOpen blocks the signal when it changes the
  // button itself, so opening the part from stored choices does not reach the focus move here.
  connect(btnadvanced, &QPushButton::toggled, this, [this](bool open) {
    setAdvancedOpen(open);
    (open ? static_cast<QWidget*>(cmbadf) : btnadvanced)->setFocus();
  });
  follow(chkstarikh, {edttarikh0, lblta, edttarikh1});
  // Unlike the boxes wired through follow, this one also empties both numbers whenever it is
  // toggled, on or off.
  connect(chkfaknum, &QCheckBox::toggled, this, [this](bool on) {
    for (QWidget* w : {static_cast<QWidget*>(edtfaknum0), static_cast<QWidget*>(lblfakta),
                       static_cast<QWidget*>(edtfaknum1)})
      w->setEnabled(on);
    edtfaknum0->clear();
    edtfaknum1->clear();
    edtfaknum0->setPlaceholderText(on ? QString() : QStringLiteral("_____"));
    edtfaknum1->setPlaceholderText(on ? QString() : QStringLiteral("_____"));
    if (on) edtfaknum0->setFocus();
  });
  connect(cmbadf2, &QComboBox::currentIndexChanged, this, &InvoiceFilterDialog::valueFieldChanged);
  // textEdited comes from the user's edits and not from setText, so this handler does not call
  // itself. With two blanks before "abc", n reaches 2 and "abc" remains.
  connect(edtaddress, &QLineEdit::textEdited, this, [this](const QString& text) {
    int n = 0;
    while (n < text.size() && text.at(n).isSpace()) ++n;
    if (n > 0) edtaddress->setText(text.mid(n));
  });
  // The kinds' menu: all, the others, none.
  auto* kinds = new QMenu(this);
  auto boxes = [this] {
    return QList<QCheckBox*>{chkkharid, chkfoorosh, chkmarjoeeas, chkmarjoeebe, chkmovaghat};
  };
  captioned(kinds->addAction(QString(), this, [boxes] {
    for (QCheckBox* b : boxes()) b->setChecked(true);
  }), listtext::selectAll());
  captioned(kinds->addAction(QString(), this, [boxes] {
    for (QCheckBox* b : boxes()) b->setChecked(!b->isChecked());
  }), listtext::selectInvert());
  captioned(kinds->addAction(QString(), this, [boxes] {
    for (QCheckBox* b : boxes()) b->setChecked(false);
  }), listtext::selectNone());
  // One menu serves all five boxes. Each connection keeps its own b, so the menu opens at the box
  // that was clicked, while its actions change the five together.
  for (QCheckBox* b : boxes()) {
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QWidget::customContextMenuRequested, this, [kinds, b](const QPoint& at) { kinds->exec(b->mapToGlobal(at)); });
  }
  // The button is still unticked here, so only the panel changes: it is disabled and hidden, and
  // advancedOpen gives false from the start.
  setAdvancedOpen(false);
}

QHBoxLayout* InvoiceFilterDialog::sortRow(const QString& sortLabel, const QString& directionLabel) {
  auto* row = new QHBoxLayout;
  row->addWidget(buddyLabel(sortLabel, cmbfield, this));
  row->addWidget(cmbfield, 1);
  // An empty text leaves out the label only; the direction box is placed either way.
  if (!directionLabel.isEmpty()) {
    row->addWidget(buddyLabel(directionLabel, cmbtype, this));
  }
  row->addWidget(cmbtype);
  return row;
}

QHBoxLayout* InvoiceFilterDialog::dateRow() {
  auto* row = new QHBoxLayout;
  row->addWidget(chkstarikh);
  row->addWidget(edttarikh0);
  row->addWidget(lblta);
  row->addWidget(edttarikh1);
  row->addStretch();
  return row;
}

QHBoxLayout* InvoiceFilterDialog::numberRow(const QString& fromCaption, const QString& toCaption) {
  // The constructor left both captions empty, so a derived dialog that shows the number range
  // names them through this call.
  setCaption(chkfaknum, fromCaption);
  setCaption(lblfakta, toCaption);
  auto* row = new QHBoxLayout;
  row->addWidget(chkfaknum);
  row->addWidget(edtfaknum0);
  row->addWidget(lblfakta);
  row->addWidget(edtfaknum1);
  row->addStretch();
  return row;
}

QHBoxLayout* InvoiceFilterDialog::kindsRow(const QString& lead, const QString& tail) {
  auto* row = new QHBoxLayout;
  if (!lead.isEmpty()) row->addWidget(new QLabel(lead, this));
  for (QCheckBox* b : {chkkharid, chkfoorosh, chkmarjoeeas, chkmarjoeebe, chkmovaghat}) row->addWidget(b);
  if (!tail.isEmpty()) row->addWidget(new QLabel(tail, this));
  row->addStretch();
  return row;
}

// chkautoshow and chksave are in none of the row methods, so a derived dialog that shows them has
// to place them itself.
QHBoxLayout* InvoiceFilterDialog::buttonsRow() {
  auto* row = new QHBoxLayout;
  row->addWidget(btnok);
  row->addWidget(btncan);
  row->addStretch();
  row->addWidget(btnadvanced);
  return row;
}

void InvoiceFilterDialog::setKindCaptions(const QStringList& captions) {
  const QList<QCheckBox*> boxes{chkkharid, chkfoorosh, chkmarjoeeas, chkmarjoeebe};
  // The shorter list sets the end: two captions rename only the purchase and sale boxes. The
  // temporary box is left out because the constructor captioned it.
  for (int i = 0; i < boxes.size() && i < captions.size(); ++i) setCaption(boxes[i], captions[i]);
}

void InvoiceFilterDialog::setValueDigits(int field, int maxDigits, bool decimals) {
  if (field >= 0 && field < valueDigits_.size()) valueDigits_[field] = {maxDigits, decimals};
  // New limits for the field now chosen apply at once, but valueFieldChanged also empties the
  // value boxes. Call this before setBasics, or a loaded value is lost.
  if (field == cmbadf2->currentIndex()) valueFieldChanged(field);
}

void InvoiceFilterDialog::follow(QCheckBox* box, const QList<QWidget*>& fields) {
  enableWithBox(box, fields);
  // Brings the fields to the box's present state right away, without waiting for its first toggle.
  for (QWidget* f : fields) f->setEnabled(box->isChecked());
}

void InvoiceFilterDialog::valueFieldChanged(int field) {
  const bool date = field == InvoiceFilterBasics::kValueFieldDate;
  showCompareDate(compare_, date);
  // Both boxes are emptied, the hidden one too, so a value typed for one field is not compared
  // with another.
  edtsaghf->clear();
  edtsaghfDate->setDate(QString());
  // An index outside the list, such as -1 when nothing is chosen, falls back to 15 digits with
  // decimals.
  const auto digits = valueDigits_.value(field, {15, true});
  edtsaghf->setMaxDigits(digits.first);
  edtsaghf->setDecimalsAllowed(digits.second);
}

// Asks for enabled rather than visible, because a widget in a dialog that is not yet shown counts
// as not visible even when the part is open.
bool InvoiceFilterDialog::advancedOpen() const { return advanced_->isEnabled(); }

void InvoiceFilterDialog::setAdvancedOpen(bool open) {
  advanced_->setEnabled(open);
  advanced_->setVisible(open);
  if (btnadvanced->isChecked() != open) {
    const QSignalBlocker block(btnadvanced);
    btnadvanced->setChecked(open);
  }
  adjustSize();
}

InvoiceFilterBasics InvoiceFilterDialog::basics() const {
  InvoiceFilterBasics c;
  readAdvanced(c);  // the value field 0 compares a date, here (kValueFieldDate) as in the base
  // A combo box without a selection gives -1, which becomes 0 so that the record holds no negative
  // index.
  c.sortField = qMax(0, cmbfield->currentIndex());
  c.sortDirection = qMax(0, cmbtype->currentIndex());
  c.autoShow = chkautoshow->isChecked();
  c.archive = archive_;
  c.dateRangeOn = chkstarikh->isChecked();
  c.fromDate = edttarikh0->text();
  c.toDate = edttarikh1->text();
  c.purchases = chkkharid->isChecked();
  c.sales = chkfoorosh->isChecked();
  c.salesReturns = chkmarjoeeas->isChecked();
  c.purchaseReturns = chkmarjoeebe->isChecked();
  c.temporary = chkmovaghat->isChecked();
  c.numberRangeOn = chkfaknum->isChecked();
  c.fromNumber = edtfaknum0->text();
  c.toNumber = edtfaknum1->text();
  return c;
}

void InvoiceFilterDialog::setBasics(const InvoiceFilterBasics& c) {
  setAdvancedOpen(c.advancedOpen);
  setComboIndex(cmbfield, c.sortField);
  setComboIndex(cmbtype, c.sortDirection);
  chkautoshow->setChecked(c.autoShow);
  archive_ = c.archive;
  setComboIndex(cmbadadd, c.likeIndex);
  edtaddress->setText(c.pattern);
  setComboIndex(cmboperands, c.operatorIndex);
  setComboIndex(cmbadf2, c.valueField);
  // Called directly because an unchanged index sends no signal, and the right box and digits must
  // be in place either way. It empties the value boxes, so it has to come before the value is set.
  valueFieldChanged(cmbadf2->currentIndex());
  if (c.comparesDate())
    edtsaghfDate->setDate(dateText(c.valueText));
  else
    edtsaghf->setText(dateText(c.valueText));
  showDates(c.dateRangeOn, c.fromDate, c.toDate);
  chkkharid->setChecked(c.purchases);
  chkfoorosh->setChecked(c.sales);
  chkmarjoeeas->setChecked(c.salesReturns);
  chkmarjoeebe->setChecked(c.purchaseReturns);
  chkmovaghat->setChecked(c.temporary);
  {
    // Without the block, ticking the box would run the toggled handler and move the focus into the
    // number range during loading. The fields are therefore enabled by hand below.
    const QSignalBlocker block(chkfaknum);
    chkfaknum->setChecked(c.numberRangeOn);
  }
  for (QWidget* w : {static_cast<QWidget*>(edtfaknum0), static_cast<QWidget*>(lblfakta),
                     static_cast<QWidget*>(edtfaknum1)})
    w->setEnabled(c.numberRangeOn);
  edtfaknum0->setText(c.fromNumber);
  edtfaknum1->setText(c.toNumber);
  setComboIndex(cmbadf, c.textField);
  enableDates(c.dateRangeOn);
}

void InvoiceFilterDialog::focusField(FilterField field) {
  switch (field) {
    case FilterField::Kinds: chkkharid->setFocus(); break;
    case FilterField::FromDate: edttarikh0->setFocus(); break;
    case FilterField::ToDate: edttarikh1->setFocus(); break;
    case FilterField::FromNumber: edtfaknum0->setFocus(); break;
    case FilterField::Value: edtsaghfDate->setFocus(); break;
    case FilterField::None: break;
  }
}

bool InvoiceFilterDialog::eventFilter(QObject* watched, QEvent* event) {
  // The help appears on FocusIn and goes on FocusOut, and the dialog is resized both times. The
  // event still goes on to the base filter.
  if (watched == help_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    helpText_->setVisible(event->type() == QEvent::FocusIn);
    adjustSize();
  }
  return FilterDialog::eventFilter(watched, event);
}

bool InvoiceFilterDialog::passBasics(InvoiceFilterBasics& c) {
  const FilterField refused = checkFilterBasics(c, isVisible());
  if (refused != FilterField::None) {
    // On a refusal the number boxes keep what the user typed, and the caller should not go on with
    // c.
    focusField(refused);
    return false;
  }
  // The check takes c itself and can settle the range in it, so the boxes are rewritten to show
  // the numbers the filter will run with.
  edtfaknum0->setText(c.fromNumber);
  edtfaknum1->setText(c.toNumber);
  return true;
}
