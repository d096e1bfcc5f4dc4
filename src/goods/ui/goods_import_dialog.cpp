/*
 * Collects which worksheet column holds each field of an article and runs the import with that
 * mapping. columns() turns the positions of the boxes into a GoodsImportColumns, and btnOKClick()
 * hands it to runSheetImport together with the texts and callbacks. The enabled state of btnOK
 * doubles as the flag for a running import and keeps the dialog from closing. updateVisibility()
 * and columns() test the same two boxes, so the initial stock and the ratio count only while the
 * box they depend on names a column.
 */
#include "goods/ui/goods_import_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "goods/goods_import_texts.h"
#include "printing/table_import.h"
#include "printing/ui/sheet_import_run.h"

namespace {

// A column box: position 0 means no column, 1 to 26 the columns A to Z.
QComboBox* goodsColumnBox(QWidget* parent, const QString& none) {
  auto* box = new QComboBox(parent);
  box->addItem(none);
  // The position is the value that columns() hands on: C stands at 3 and Z at 26, so an item
  // inserted or sorted here would shift the mapping.
  for (char c = 'A'; c <= 'Z'; ++c) box->addItem(QString(QLatin1Char(c)));
  return box;
}

}  // namespace

GoodsImportDialog::GoodsImportDialog(const PostingContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("frmExcelImportAnbar"));
  setWindowTitle(importtext::importCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbArticleName = goodsColumnBox(this, importtext::importNoColumnRequired());
  cmbVahed1 = goodsColumnBox(this, importtext::importDefaultUnit());
  cmbBuyPrice = goodsColumnBox(this, importtext::importNoMatter());
  cmbSellPrice = goodsColumnBox(this, importtext::importNoMatter());
  cmbInitCount = goodsColumnBox(this, importtext::importNoMatter());
  form->addRow(importtext::importNameColumn(), cmbArticleName);
  form->addRow(importtext::importUnit1Column(), cmbVahed1);
  form->addRow(importtext::importBuyPriceColumn(), cmbBuyPrice);
  form->addRow(importtext::importSalePriceColumn(), cmbSellPrice);
  lblInitCount = new QLabel(importtext::importInitCountColumn(), this);
  form->addRow(lblInitCount, cmbInitCount);
  lblInitNote = new QLabel(importtext::importInitCountNote(), this);
  form->addRow(lblInitNote);

  pnlAdvance = new QWidget(this);
  auto* advanced = new QFormLayout(pnlAdvance);
  advanced->setContentsMargins(0, 0, 0, 0);
  // Both parts' labels take one width, so that their boxes stand in one column.
  int labelWidth = 0;
  for (const QString& t : {importtext::importNameColumn(), importtext::importUnit1Column(), importtext::importInitCountColumn()})
    labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(t) + 12);
  cmbVahed2 = goodsColumnBox(pnlAdvance, importtext::importNoMatter());
  cmbNesbateVahed = goodsColumnBox(pnlAdvance, importtext::importNoMatter());
  cmbSellPrice2 = goodsColumnBox(pnlAdvance, importtext::importNoMatter());
  cmbSellPrice3 = goodsColumnBox(pnlAdvance, importtext::importNoMatter());
  cmbSellPrice4 = goodsColumnBox(pnlAdvance, importtext::importNoMatter());
  cmbUserCode = goodsColumnBox(pnlAdvance, importtext::importNoMatter());
  cmbBarcode = goodsColumnBox(pnlAdvance, importtext::importNoMatter());
  cmbSaghf = goodsColumnBox(pnlAdvance, importtext::importNoMatter());
  cmbGooroh = goodsColumnBox(pnlAdvance, importtext::importDefaultGroup());
  cmbInven = goodsColumnBox(pnlAdvance, importtext::importDefaultWarehouse());
  advanced->addRow(importtext::importUnit2Column(), cmbVahed2);
  lblNesbateVahed = new QLabel(importtext::importRatioColumn(), pnlAdvance);
  advanced->addRow(lblNesbateVahed, cmbNesbateVahed);
  advanced->addRow(importtext::importSalePriceNColumn(2), cmbSellPrice2);
  advanced->addRow(importtext::importSalePriceNColumn(3), cmbSellPrice3);
  advanced->addRow(importtext::importSalePriceNColumn(4), cmbSellPrice4);
  advanced->addRow(importtext::importUserCodeColumn(), cmbUserCode);
  advanced->addRow(importtext::importBarcodeColumn(), cmbBarcode);
  advanced->addRow(importtext::importReorderColumn(), cmbSaghf);
  advanced->addRow(importtext::importGroupColumn(), cmbGooroh);
  advanced->addRow(importtext::importWarehouseColumn(), cmbInven);
  // The note added as a whole row has no item in the label role, and the null test passes over it.
  // The width is a minimum, so a longer caption still gets its room.
  for (QFormLayout* f : {form, advanced})
    for (int r = 0; r < f->rowCount(); ++r)
      if (QLayoutItem* item = f->itemAt(r, QFormLayout::LabelRole))
        if (QWidget* label = item->widget()) label->setMinimumWidth(labelWidth);
  pnlAdvance->hide();
  layout->addWidget(pnlAdvance);

  lbl = new QLabel(this);
  lbl->setAlignment(Qt::AlignCenter);
  lbl->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  lbl->hide();
  layout->addWidget(lbl);

  auto* buttons = new QHBoxLayout;
  btnOK = captioned(new QPushButton(this), importtext::importButton());
  btnOK->setToolTip(importtext::importButtonHint());
  btnCan = captioned(new QPushButton(this), importtext::importBackButton());
  btnAdv = captioned(new QPushButton(this), importtext::importMoreDetailsFirst());
  // Push buttons in a QDialog are auto-default, and Enter in a column box could then start the
  // import.
  for (QPushButton* b : {btnOK, btnCan, btnAdv}) b->setAutoDefault(false);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCan);
  buttons->addStretch();
  buttons->addWidget(btnAdv);
  layout->addLayout(buttons);
  // Wide enough for the caption in the title bar.
  layout->addStrut(fontMetrics().horizontalAdvance(importtext::importCaption()) * 2 + 160);
  // The dialog keeps to its size hint: the user cannot resize it, and it grows and shrinks with
  // the rows shown.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, &GoodsImportDialog::btnOKClick);
  connect(btnCan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnAdv, &QPushButton::clicked, this, &GoodsImportDialog::btnAdvClick);
  for (QComboBox* box : {cmbBuyPrice, cmbVahed2})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { updateVisibility(); });
  // The default chooser; setFileChooser() replaces it, and btnOKClick() takes the one set at that
  // moment.
  chooseFile_ = [this] { return chooseOpenFile(this, importtext::importCaption(), importtext::importFileFilter()); };
  updateVisibility();
}

// Two columns depend on another one. With the buy price in B and the stock in E the result has 2
// and 5; when the buy price goes back to none, the hidden stock box still stands at 5, yet the
// result has 0. Fields in the closed details panel do count, since closing it resets nothing.
GoodsImportColumns GoodsImportDialog::columns() const {
  GoodsImportColumns c;
  c.name = cmbArticleName->currentIndex();
  c.unit1 = cmbVahed1->currentIndex();
  c.buyPrice = cmbBuyPrice->currentIndex();
  c.salePrice = cmbSellPrice->currentIndex();
  c.initialStock = c.buyPrice > 0 ? cmbInitCount->currentIndex() : 0;
  c.unit2 = cmbVahed2->currentIndex();
  c.ratio = c.unit2 > 0 ? cmbNesbateVahed->currentIndex() : 0;
  c.salePrice2 = cmbSellPrice2->currentIndex();
  c.salePrice3 = cmbSellPrice3->currentIndex();
  c.salePrice4 = cmbSellPrice4->currentIndex();
  c.userCode = cmbUserCode->currentIndex();
  c.barcode = cmbBarcode->currentIndex();
  c.reorder = cmbSaghf->currentIndex();
  c.group = cmbGooroh->currentIndex();
  c.warehouse = cmbInven->currentIndex();
  return c;
}

// The conditions must match those in columns(), or a visible box would be ignored. The ratio row
// lies in the details panel, so it appears only once that panel is open as well.
void GoodsImportDialog::updateVisibility() {
  const bool stock = cmbBuyPrice->currentIndex() > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{cmbInitCount, lblInitCount, lblInitNote}) w->setVisible(stock);
  const bool ratio = cmbVahed2->currentIndex() > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{cmbNesbateVahed, lblNesbateVahed}) w->setVisible(ratio);
  adjustSize();
}

// Moves the dialog only vertically and keeps x. With 1000 free pixels from top 0 and a height of
// 600, it goes to y 200.
void GoodsImportDialog::recentre() {
  if (!isVisible()) return;
  if (const QScreen* s = screen())
    move(x(), s->availableGeometry().top() + (s->availableGeometry().height() - height()) / 2);
}

void GoodsImportDialog::btnAdvClick() {
  // isHidden() tells whether the panel itself was hidden; isVisible() would also be false while
  // the dialog is not on screen.
  const bool show = pnlAdvance->isHidden();
  pnlAdvance->setVisible(show);
  setCaption(btnAdv, show ? importtext::importLessDetails() : importtext::importMoreDetails());
  adjustSize();
  // After adjustSize(), as the new height sets the position.
  recentre();
}

// A disabled btnOK means a running import to closeEvent() and reject(), so it must be enabled
// again when the run ends.
void GoodsImportDialog::setInputsEnabled(bool on) {
  for (QPushButton* b : {btnOK, btnCan, btnAdv}) b->setEnabled(on);
  for (QComboBox* c : findChildren<QComboBox*>()) c->setEnabled(on);
}

void GoodsImportDialog::closeEvent(QCloseEvent* event) {
  if (!btnOK->isEnabled()) {
    event->ignore();  // an import runs
    return;
  }
  QDialog::closeEvent(event);
}

// Escape and the back button come here, so both do nothing while an import runs.
void GoodsImportDialog::reject() {
  if (btnOK->isEnabled()) QDialog::reject();
}

// The callbacks hold c by reference, and t and steps are locals too, so runSheetImport has to
// finish with them before this method returns.
void GoodsImportDialog::btnOKClick() {
  const GoodsImportColumns c = columns();
  SheetImportTexts t;
  t.nameColumnRequired = importtext::importNameColumnRequired();
  t.pleaseWait = importtext::importPleaseWait();
  t.workbookUnreadable = importtext::importWorkbookUnreadable();
  t.pleaseWaitEnd = importtext::importPleaseWaitEnd();
  t.failedLabel = importtext::importErrorLead() + importtext::importFailed().section(QLatin1Char('\r'), 0, 0);
  t.failedLead = importtext::importFailed() + QStringLiteral("\r\n");
  t.done = importtext::importDone();
  t.caption = importtext::importCaption();
  SheetImportSteps steps;
  steps.hasNameColumn = c.name > 0;
  steps.chooseFile = chooseFile_;
  steps.setInputsEnabled = [this](bool on) { setInputsEnabled(on); };
  // imported() is true from the reported start of a run, whatever its outcome, and nothing here
  // sets it back.
  steps.started = [this] { bolInterActive_ = true; };
  // The sheet is turned into a plan, the plan is imported, and the same plan supplies the refused
  // rows for the summary.
  runSheetImport<GoodsImportPlan>(
      lbl, t, steps, [&](const ImportedTable& sheet) { return planGoodsImport(ctx_.db, sheet, c); },
      [&](const GoodsImportPlan& plan) { return importGoods(ctx_, plan); },
      [](int imported, const GoodsImportPlan& plan) { return goodsImportSummary(imported, plan.refused); });
}
