/*
 * Keeps the filter and sort choices in check boxes and combo boxes and moves them between the
 * controls, the settings database and the callback that fills the list. Loading, storing and
 * applying go through choices() and setChoices(), the bridge between the controls and
 * GoodsFilterChoices. OK reads the controls, calls the callback and stores the choices only when
 * the save box is ticked. Showing the dialog loads the stored choices again, so unsaved ones last
 * only until the next show. Without a settings database the defaults are loaded and nothing is
 * stored.
 */
#include "goods/ui/goods_filter_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_item.h"
#include "goods/goods_texts.h"

GoodsFilterDialog::GoodsFilterDialog(Database& db, Database* prefDb, QWidget* parent)
    : QDialog(parent), db_(db), prefDb_(prefDb) {
  setObjectName(QStringLiteral("frmsortanbar"));
  setWindowTitle(gtext::filterCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  cmbsortfield = new QComboBox(this);
  cmbsortfield->addItems(goodsSortFieldCaptions());
  cmbsorttype = new QComboBox(this);
  cmbsorttype->addItems(goodsSortDirectionCaptions());
  chkgooroh = captioned(new QCheckBox(this), gtext::groupBox());
  cmbgooroh = new QComboBox(this);
  cmbgooroh->addItems(goodsGroupNames(db));
  chkanbar = captioned(new QCheckBox(this), gtext::warehouseBox());
  cmbanbar = new QComboBox(this);
  // The warehouses are read once, here. A stored warehouse that is no longer among them leaves the
  // box without a selection in setChoices(), and a group that is gone does the same.
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT anbarnum FROM anbar ORDER BY anbarnum"));
  while (q.next()) cmbanbar->addItem(q.value(0).toString());
  chksaghf = captioned(new QCheckBox(this), gtext::reorderBox());
  chkavailable = captioned(new QCheckBox(this), gtext::availableBox());
  chkzero = captioned(new QCheckBox(this), gtext::zeroBox());
  grid->addWidget(cmbsortfield, 0, 0);
  grid->addWidget(cmbsorttype, 0, 1);
  grid->addWidget(chkgooroh, 1, 0);
  grid->addWidget(cmbgooroh, 1, 1);
  grid->addWidget(chkanbar, 2, 0);
  grid->addWidget(cmbanbar, 2, 1);
  grid->addWidget(chksaghf, 3, 0, 1, 2);
  grid->addWidget(chkavailable, 4, 0, 1, 2);
  grid->addWidget(chkzero, 5, 0, 1, 2);

  advanced_ = new QWidget(this);
  auto* adv = new QGridLayout(advanced_);
  adv->addWidget(new QLabel(gtext::wildcardHint(), advanced_), 0, 0, 1, 3);
  cmbadf = new QComboBox(advanced_);
  cmbadf->addItems(goodsTextFieldCaptions());
  cmbadadd = new QComboBox(advanced_);
  cmbadadd->addItems(goodsLikeCaptions());
  edtaddress = new QLineEdit(advanced_);
  edtaddress->setMaxLength(70);
  installSelectAllOnce(edtaddress);
  cmbadf2 = new QComboBox(advanced_);
  cmbadf2->addItems(goodsNumberFieldCaptions());
  cmboperands = new QComboBox(advanced_);
  cmboperands->addItems(goodsOperators());
  cmboperands->setLayoutDirection(Qt::LeftToRight);
  edtsaghf = new QLineEdit(advanced_);
  adv->addWidget(cmbadf, 1, 0);
  adv->addWidget(cmbadadd, 1, 1);
  adv->addWidget(edtaddress, 1, 2);
  adv->addWidget(cmbadf2, 2, 0);
  adv->addWidget(cmboperands, 2, 1);
  adv->addWidget(edtsaghf, 2, 2);
  layout->addWidget(advanced_);

  chkautoshow = captioned(new QCheckBox(this), gtext::autoShowBox());
  chksave = captioned(new QCheckBox(this), gtext::saveForeverBox());
  layout->addWidget(chkautoshow);
  layout->addWidget(chksave);
  auto* buttons = new QHBoxLayout;
  btnok = captioned(new QPushButton(this), gtext::filterOk());
  btncancel = captioned(new QPushButton(this), gtext::filterCancel());
  btnadvanced = captioned(new QPushButton(this), gtext::filterAdvanced());
  btnadvanced->setCheckable(true);
  buttons->addWidget(btnok);
  buttons->addWidget(btncancel);
  buttons->addStretch();
  buttons->addWidget(btnadvanced);
  layout->addLayout(buttons);

  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { btnokClick(); }));
  connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnadvanced, &QPushButton::toggled, this, &GoodsFilterDialog::setAdvancedOpen);
  connect(chkgooroh, &QCheckBox::toggled, cmbgooroh, &QWidget::setEnabled);
  connect(chkanbar, &QCheckBox::toggled, cmbanbar, &QWidget::setEnabled);
  // Zero-or-less excludes both others; available and reorder may go together.
  connect(chkzero, &QCheckBox::toggled, this, [this](bool on) {
    // Unticking the other two fires their toggled signal with false, which their handler ignores,
    // so the boxes do not chase each other.
    if (on) {
      chkavailable->setChecked(false);
      chksaghf->setChecked(false);
    }
  });
  for (QCheckBox* b : {chkavailable, chksaghf})
    connect(b, &QCheckBox::toggled, this, [this](bool on) {
      if (on) chkzero->setChecked(false);
    });
  // A number typed for one field has no meaning for another, so a change of field empties it.
  connect(cmbadf2, &QComboBox::currentIndexChanged, edtsaghf, [this] { edtsaghf->clear(); });
  load_boxes();
}

// Reached from the button's toggled signal and from setChoices(). Setting the button fires the
// signal once more, and the comparison ends the round there.
void GoodsFilterDialog::setAdvancedOpen(bool open) {
  advanced_->setEnabled(open);
  advanced_->setVisible(open);
  if (btnadvanced->isChecked() != open) btnadvanced->setChecked(open);
}

// A combo box without a selection reports -1; qMax turns that into 0, the first entry, so the
// indexes are never negative. The group and warehouse names are filled in even when their boxes
// are unticked, and groupOn and warehouseOn tell the difference.
GoodsFilterChoices GoodsFilterDialog::choices() const {
  GoodsFilterChoices c;
  c.sortField = qMax(0, cmbsortfield->currentIndex());
  c.sortDirection = qMax(0, cmbsorttype->currentIndex());
  c.groupOn = chkgooroh->isChecked();
  c.group = cmbgooroh->currentText();
  c.autoShow = chkautoshow->isChecked();
  // Enabled rather than visible: btnokClick() hides the dialog before it reads the choices, and
  // isVisible() would then be false for an open panel.
  c.advancedOpen = advanced_->isEnabled();
  c.textField = qMax(0, cmbadf->currentIndex());
  c.likeIndex = qMax(0, cmbadadd->currentIndex());
  c.pattern = edtaddress->text().trimmed();
  c.operatorIndex = qMax(0, cmboperands->currentIndex());
  c.compareValue = edtsaghf->text().trimmed();
  c.warehouseOn = chkanbar->isChecked();
  c.warehouse = cmbanbar->currentText();
  c.numberField = qMax(0, cmbadf2->currentIndex());
  c.reorder = chksaghf->isChecked();
  c.available = chkavailable->isChecked();
  c.zero = chkzero->isChecked();
  return c;
}

void GoodsFilterDialog::setChoices(const GoodsFilterChoices& c) {
  setAdvancedOpen(c.advancedOpen);
  cmbsortfield->setCurrentIndex(c.sortField);
  cmbsorttype->setCurrentIndex(c.sortDirection);
  chkgooroh->setChecked(c.groupOn);
  cmbgooroh->setCurrentIndex(cmbgooroh->findText(c.group));
  chkautoshow->setChecked(c.autoShow);
  cmbadf->setCurrentIndex(c.textField);
  cmbadadd->setCurrentIndex(c.likeIndex);
  edtaddress->setText(c.pattern);
  cmboperands->setCurrentIndex(c.operatorIndex);
  chkanbar->setChecked(c.warehouseOn);
  cmbanbar->setCurrentIndex(cmbanbar->findText(c.warehouse));
  // Set before the value, because a change of field empties edtsaghf and the opposite order would
  // lose the stored number.
  cmbadf2->setCurrentIndex(c.numberField);
  edtsaghf->setText(c.compareValue);
  chksaghf->setChecked(c.reorder);
  chkavailable->setChecked(c.available);
  chkzero->setChecked(c.zero);
  // The toggled signal fires only on a real change, so a check box already in the wanted state
  // would leave its combo box as it stood.
  cmbgooroh->setEnabled(c.groupOn);
  cmbanbar->setEnabled(c.warehouseOn);
}

void GoodsFilterDialog::load_boxes() {
  if (prefDb_) setChoices(loadGoodsFilter(*prefDb_));
  else setChoices(GoodsFilterChoices{});
}

void GoodsFilterDialog::save_boxes() {
  if (prefDb_) saveGoodsFilter(*prefDb_, choices());
}

void GoodsFilterDialog::showEvent(QShowEvent* event) {
  load_boxes();
  QDialog::showEvent(event);
}

// An unset callback counts as success. When the callback returns false nothing is stored, yet the
// dialog still ends as accepted. Digits are normalised first because choices() reads the texts of
// the edits.
void GoodsFilterDialog::btnokClick() {
  normalizeFormDigits(this);
  hide();
  const bool applied = !apply_ || apply_(choices());
  if (applied && chksave->isChecked()) save_boxes();
  accept();
}

// The stored autoShow decides, not the check box in the dialog. Without a settings database the
// current choices are applied at once.
void GoodsFilterDialog::openOrApply() {
  if (prefDb_ && loadGoodsFilter(*prefDb_).autoShow) {
    exec();
  } else {
    btnokClick();
  }
}
