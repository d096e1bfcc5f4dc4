/*
 * Builds the entry form of one goods item and carries its values to the save routines. After
 * construction an opener calls prepareNew() or prepareChange(); the latter fills change_, by which
 * btnokClick() chooses between saving a new and a changed item. formValues() and setFormValues()
 * carry the values between the controls and GoodsItemForm. The goods group and the choice of
 * article or service follow each other through groupChanged() and kindClicked(). Accepting and
 * rejecting both end in done(), which stores the window position and releases the change notices
 * held while the dialog was open.
 */
#include "goods/ui/goods_item_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/messages.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_common.h"
#include "goods/goods_texts.h"

namespace {

// Quantities, the VAT percentage and the reorder point pass true and accept decimals in any case;
// prices pass false and accept them only when the start-up settings do.
AmountEdit* amountEdit(QWidget* parent, int digits, bool decimals) {
  auto* e = new AmountEdit(parent);
  e->setMaxDigits(digits);
  e->setDecimalsAllowed(decimals || startupSettings().decimalsAllowed);
  return e;
}

// An edit of a text stored into the column `column` of the goods.
QLineEdit* textEdit(QWidget* parent, const char* column) {
  auto* e = new QLineEdit(parent);
  limitToColumn(e, QStringLiteral("anbar"), QLatin1String(column));
  installSelectAllOnce(e);
  return e;
}

// Latin letters typed into `edit` show in upper case; other letters and the
// caret stay as they are.
void upperCaseLatinAsTyped(QLineEdit* edit) {
  // textEdited fires for the user's edits only, so the setText() below does not call this again.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
    QString upper = typed;
    // Each QChar is replaced by one QChar, so the length stays the same and the saved caret
    // position still fits: "ab12" with the caret at 1 becomes "AB12" with the caret at 1.
    for (QChar& c : upper)
      if (c.script() == QChar::Script_Latin) c = c.toUpper();
    // setText() clears the undo history, so a text that needs no change is left alone.
    if (upper == typed) return;
    const int caret = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(caret);
  });
}

// The stored preference decides; when reading it throws, the start-up setting stands in and the
// dialog still opens.
bool useVat3() {
  try {
    return PrefMngStore::getInstance().readBoolean(QStringLiteral("C_USE_VAT_3"), false);
  } catch (const std::exception&) {
    return startupSettings().useVat3;
  }
}

}  // namespace

// Any shownBy but 0 gives an administrator the initial stock field at once (see showInitialStock),
// and 2 makes prepareNew() keep the offered code in cancelTag_.
GoodsItemDialog::GoodsItemDialog(const PostingContext& ctx, int shownBy, QWidget* parent)
    : QDialog(parent), ctx_(ctx), shownBy_(shownBy) {
  setObjectName(QStringLiteral("frmnewkala"));
  setWindowTitle(gtext::itemDialogCaption());
  setLayoutDirection(Qt::RightToLeft);
  const StartupSettings& s = startupSettings();

  auto* outer = new QHBoxLayout(this);
  auto* main = new QWidget(this);
  auto* grid = new QGridLayout(main);
  outer->addWidget(main);

  edtesm = textEdit(main, "kala");
  upperCaseLatinAsTyped(edtesm);
  // Room for an ordinary name: "ماست پرچرب کاله ۹۰۰ گرمی".
  edtesm->setMinimumWidth(edtesm->fontMetrics().horizontalAdvance(QStringLiteral("ماست پرچرب کاله ۹۰۰ گرمی")) + 40);
  edtcode = new QLineEdit(main);
  // For show only: formValues() does not read it, and savedCode_ comes from the save result.
  edtcode->setReadOnly(true);
  edtanbarnum = new QComboBox(main);
  edtanbarnum->setEditable(true);
  limitToColumn(edtanbarnum, QStringLiteral("anbar"), QStringLiteral("anbarnum"));
  edtanbarnum->setToolTip(gtext::warehouseHint());
  edtanbarnum->setContextMenuPolicy(Qt::CustomContextMenu);
  cmbgooroh = new QComboBox(main);
  edtsaghf = amountEdit(main, 7, true);
  edtvahed = textEdit(main, "vahed1");
  edtvahed->setText(QStringLiteral("عدد"));
  edtvahed2 = textEdit(main, "vahed2");
  edtjoz = amountEdit(main, 10, true);
  edtkharid = amountEdit(main, 15, false);
  edtfoorosh = amountEdit(main, 15, false);
  edtbarcode = textEdit(main, "barcode");
  radArticle1 = captioned(new QRadioButton(main), gtext::articleRadio());
  radService1 = captioned(new QRadioButton(main), words::goodsServices());
  radArticle1->setChecked(true);
  edtInitCount = amountEdit(main, 10, true);
  btnInitStock = captioned(new QPushButton(main), gtext::setInitialStockButton());
  lblAdminOnly = new QLabel(gtext::onlyAdminInitialStock(), main);
  QFont bold = lblAdminOnly->font();
  bold.setBold(true);
  lblAdminOnly->setFont(bold);

  int r = 0;
  // Adds a caption and its field as the next grid row. keep hands out the label where it must
  // later be shown and hidden together with its field.
  auto row = [&](const QString& caption, QWidget* w, QLabel** keep = nullptr) {
    auto* label = new QLabel(caption, main);
    grid->addWidget(label, r, 0);
    grid->addWidget(w, r, 1);
    if (keep) *keep = label;
    ++r;
  };
  row(gtext::colName(), edtesm);
  row(gtext::colCode(), edtcode);
  row(gtext::bookWarehouse(), edtanbarnum, &lblWarehouse_);
  row(gtext::colGroup(), cmbgooroh);
  auto* kinds = new QWidget(main);
  auto* kindsLayout = new QHBoxLayout(kinds);
  kindsLayout->setContentsMargins(0, 0, 0, 0);
  kindsLayout->addWidget(radArticle1);
  kindsLayout->addWidget(radService1);
  grid->addWidget(kinds, r++, 1);
  row(gtext::colSaghf(), edtsaghf, &lblSaghf_);
  row(gtext::colUnit(), edtvahed);
  row(gtext::colUnit2(), edtvahed2);
  row(gtext::colJoz(), edtjoz);
  row(gtext::fieldBuyPrice(), edtkharid);
  row(gtext::fieldSalePrice(), edtfoorosh);
  row(gtext::colBarcode(), edtbarcode, &lblBarcode_);
  lblInitCount_ = new QLabel(gtext::setInitialStockButton(), main);
  lblInitUnit_ = new QLabel(edtvahed->text(), main);
  grid->addWidget(lblInitCount_, r, 0);
  auto* initRow = new QHBoxLayout;
  initRow->addWidget(edtInitCount);
  initRow->addWidget(lblInitUnit_);
  grid->addLayout(initRow, r++, 1);
  grid->addWidget(btnInitStock, r++, 1);
  grid->addWidget(lblAdminOnly, r++, 0, 1, 2);

  btnok = captioned(new QPushButton(main), gtext::saveCaption());
  btncancel = captioned(new QPushButton(main), gtext::cancelEnd());
  auto* config = new QToolButton(main);
  config->setText(QStringLiteral("…"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnok);
  buttons->addWidget(btncancel);
  buttons->addStretch();
  buttons->addWidget(config);
  grid->addLayout(buttons, r++, 0, 1, 2);

  // The side panel: extra sale prices, the manual code and the VAT fields.
  sidePanel_ = new QWidget(this);
  auto* side = new QGridLayout(sidePanel_);
  edtP2 = amountEdit(sidePanel_, 15, false);
  EdtP3 = amountEdit(sidePanel_, 15, false);
  edtP4 = amountEdit(sidePanel_, 15, false);
  edtUserCode = textEdit(sidePanel_, "userCode");
  cmbVAT = new QComboBox(sidePanel_);
  cmbVAT->addItems({gtext::vatNone(), gtext::vatInPrice(), gtext::vatToAdd()});
  // Stays hidden, yet is in use: setFormValues() puts the VAT type here and formValues() reads it
  // back, so the type passes through a change of the item. Without a choice it is -1.
  cmbVAT->setCurrentIndex(-1);
  cmbVAT->hide();
  vatWidgets_ = new QWidget(sidePanel_);
  auto* vat = new QGridLayout(vatWidgets_);
  vat->setContentsMargins(0, 0, 0, 0);
  edtVATPercent = amountEdit(vatWidgets_, 10, true);
  chkVATIcnluded = captioned(new QCheckBox(vatWidgets_), gtext::vatInPrice());
  edtMoadianCode = textEdit(vatWidgets_, "sstid");
  vat->addWidget(new QLabel(gtext::vatPercentLabel(), vatWidgets_), 0, 0);
  vat->addWidget(edtVATPercent, 0, 1);
  vat->addWidget(chkVATIcnluded, 1, 1);
  vat->addWidget(new QLabel(gtext::sstidLabel(), vatWidgets_), 2, 0);
  vat->addWidget(edtMoadianCode, 2, 1);
  lblP2 = new QLabel(gtext::sale2(), sidePanel_);
  lblP3 = new QLabel(gtext::sale3(), sidePanel_);
  lblP4 = new QLabel(gtext::sale4(), sidePanel_);
  side->addWidget(lblP2, 0, 0);
  side->addWidget(edtP2, 0, 1);
  side->addWidget(lblP3, 1, 0);
  side->addWidget(EdtP3, 1, 1);
  side->addWidget(lblP4, 2, 0);
  side->addWidget(edtP4, 2, 1);
  side->addWidget(new QLabel(gtext::pickUserCode(), sidePanel_), 3, 0);
  side->addWidget(edtUserCode, 3, 1);
  side->addWidget(vatWidgets_, 4, 0, 1, 2);
  side->setRowStretch(5, 1);
  outer->addWidget(sidePanel_);

  // Settings of this computer hide the warehouse or the reorder point.
  lblWarehouse_->setVisible(getMultipleInventory());
  edtanbarnum->setVisible(getMultipleInventory());
  lblSaghf_->setVisible(getSaghf());
  edtsaghf->setVisible(getSaghf());
  lblBarcode_->setVisible(s.useBarcode);
  edtbarcode->setVisible(s.useBarcode);

  // The warehouse names of this computer.
  JudgedFile file(warehouseListPath());
  // A file that does not open leaves the list empty. Lines are trimmed, blank ones are skipped,
  // and a name already in the box is not added twice.
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
      const QString line = in.readLine().trimmed();
      if (!line.isEmpty() && edtanbarnum->findText(line) < 0) edtanbarnum->addItem(line);
    }
  }
  // The first item added to an empty combo box becomes current, so the text is emptied again and a
  // new item starts without a warehouse.
  edtanbarnum->setCurrentText(QString());

  // The configuration menu: the switches of four prices with the manual code
  // and of barcodes (the installation's, as the main window's menu sets
  // them), and the barcode format.
  auto* menu = new QMenu(config);
  QAction* multiPrice = mnuMultiPrice = menu->addAction(gtext::useManualCodeMenu());
  QAction* barcode = menu->addAction(gtext::useBarcodeMenu());
  multiPrice->setCheckable(true);
  barcode->setCheckable(true);
  // triggered comes from the user's choice; the setChecked() calls made when the menu opens do not
  // write the switch. The switch is set before setupVATPanel(), which reads the settings.
  connect(multiPrice, &QAction::triggered, this, guarded(this, [this, multiPrice] {
            setFeatureSwitch(startupSettings(), FeatureSwitch::MultiPrice, multiPrice->isChecked());
            setupVATPanel();
          }));
  connect(barcode, &QAction::triggered, this, guarded(this, [this, barcode] {
            setFeatureSwitch(startupSettings(), FeatureSwitch::Barcode, barcode->isChecked());
            lblBarcode_->setVisible(barcode->isChecked());
            edtbarcode->setVisible(barcode->isChecked());
          }));
  auto* formats = menu->addMenu(gtext::barcodeFormatMenu());
  QAction* standard = captioned(formats->addAction(QString()), gtext::barcodeStandard());
  QAction* scale = captioned(formats->addAction(QString()), gtext::barcodeScale());
  standard->setCheckable(true);
  scale->setCheckable(true);
  standard->setChecked(getBarcodeFormat() == 0);
  scale->setChecked(getBarcodeFormat() == 1);
  connect(standard, &QAction::triggered, this, guarded(this, [this] { chooseBarcodeFormat(windowTitle(), 0); }));
  connect(scale, &QAction::triggered, this, guarded(this, [this] { chooseBarcodeFormat(windowTitle(), 1); }));
  connect(config, &QToolButton::clicked, this, [menu, config] { menu->popup(config->mapToGlobal(QPoint(0, config->height()))); });
  // The ticks are read afresh at each opening, since the settings may have changed elsewhere and a
  // click flips a tick whatever the choice led to.
  connect(menu, &QMenu::aboutToShow, this, [standard, scale, multiPrice, barcode] {
    const StartupSettings& now = startupSettings();
    multiPrice->setChecked(now.useMultiPrice);
    barcode->setChecked(now.useBarcode);
    standard->setChecked(getBarcodeFormat() == 0);
    scale->setChecked(getBarcodeFormat() == 1);
  });

  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { btnokClick(); }));
  connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnInitStock, &QPushButton::clicked, this, guarded(this, [this] {
            if (ask(windowTitle(), gtext::initialStockQuestion(), DefaultAnswer::Yes, {.fontSize = 11})) {
              edtInitCount->show();
              lblInitCount_->show();
              lblInitUnit_->show();
              btnInitStock->hide();
              edtInitCount->setFocus();
            }
          }));
  connect(cmbgooroh, &QComboBox::currentTextChanged, this, [this] { groupChanged(); });
  // clicked, not toggled: groupChanged() sets these buttons from code, which must not lead back
  // into kindClicked().
  connect(radService1, &QRadioButton::clicked, this, [this] { kindClicked(true); });
  connect(radArticle1, &QRadioButton::clicked, this, [this] { kindClicked(false); });
  connect(edtvahed, &QLineEdit::textChanged, lblInitUnit_, &QLabel::setText);
  // An edit loses the focus, and ends its editing, also while the dialog is
  // destroyed: these reach only the edit itself.
  connect(edtvahed, &QLineEdit::editingFinished, edtvahed, [edit = edtvahed] {
    edit->setText(edit->text().trimmed());
    if (edit->text().isEmpty()) edit->setText(QStringLiteral("عدد"));
  });
  connect(edtesm, &QLineEdit::editingFinished, edtesm, [edit = edtesm] { edit->setText(edit->text().trimmed()); });
  connect(edtbarcode, &QLineEdit::editingFinished, this, [this] { barcodeLeft(); });
  connect(edtanbarnum->lineEdit(), &QLineEdit::editingFinished, this, [this] { warehouseLeft(); });
  connect(edtanbarnum, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), this, [this] { removeWarehouse(); }), gtext::removeWarehouseMenu());
    popup.exec(edtanbarnum->mapToGlobal(at));
  });

  setupVATPanel();
  showInitialStock();
  for (QWidget* w : enterChain()) w->installEventFilter(this);
  loadFormPos(this, QString(), false);
}

// The order in which Enter moves through the fields. A new field needs a place here to take part,
// because the constructor installs the event filter on this list too.
QList<QWidget*> GoodsItemDialog::enterChain() const {
  return {edtesm,       edtanbarnum,  cmbgooroh,     edtsaghf, edtvahed,    edtvahed2,     edtjoz,
          edtkharid,    edtfoorosh,   edtbarcode,    edtInitCount, btnInitStock, edtP2,  EdtP3,
          edtP4,        edtUserCode,  edtVATPercent, chkVATIcnluded, edtMoadianCode, btnok, btncancel};
}

bool GoodsItemDialog::eventFilter(QObject* watched, QEvent* event) {
  if (handleEnterKey(watched, event, btnok, btncancel, [this](QWidget* from, bool back) -> QWidget* {
        // Back from OK goes to the sale price.
        if (back && from == btnok) return edtfoorosh;
        return nextInChain(enterChain(), from, back);
      }))
    return true;
  return QDialog::eventFilter(watched, event);
}

namespace {

GoodsItemDialogMaker& goodsItemDialogMaker() {
  static GoodsItemDialogMaker maker;
  return maker;
}

}  // namespace

void setGoodsItemDialogMaker(GoodsItemDialogMaker maker) { goodsItemDialogMaker() = std::move(maker); }

// An unset maker gives the standard dialog. The caller owns the result even when a parent is
// given, so it has to release it before the parent is destroyed; otherwise both would delete it.
std::unique_ptr<GoodsItemDialog> makeGoodsItemDialog(const PostingContext& ctx, int shownBy, QWidget* parent) {
  if (const GoodsItemDialogMaker& maker = goodsItemDialogMaker()) return std::unique_ptr<GoodsItemDialog>(maker(ctx, shownBy, parent));
  return std::make_unique<GoodsItemDialog>(ctx, shownBy, parent);
}

QString GoodsItemDialog::warehouseListPath() { return appFolder() + QStringLiteral("lstAnbars.lst"); }

// The side panel is shown for the extra prices or for VAT, while the VAT fields inside it depend
// on useVat3() alone. With both off the minimum width is 421, otherwise 644. Runs in the
// constructor and again after the menu switches the prices.
void GoodsItemDialog::setupVATPanel() {
  const bool vat3 = useVat3();
  const bool side = startupSettings().useMultiPrice || vat3;
  sidePanel_->setVisible(side);
  // The widths of the dialog with and without its side panel.
  setMinimumWidth(side ? 644 : 421);
  cmbVAT->hide();
  vatWidgets_->setVisible(vat3);
}

// The initial stock is for administrators. They get either the field at once or, when shownBy_ is
// 0, the button that opens it after a question.
void GoodsItemDialog::showInitialStock() {
  const bool admin = Session::instance().isAdministrator();
  lblAdminOnly->setVisible(!admin);
  if (!admin) {
    edtInitCount->hide();
    lblInitCount_->hide();
    lblInitUnit_->hide();
    btnInitStock->hide();
  } else {
    const bool atOnce = shownBy_ != 0;
    edtInitCount->setVisible(atOnce);
    lblInitCount_->setVisible(atOnce);
    lblInitUnit_->setVisible(atOnce);
    btnInitStock->setVisible(!atOnce);
  }
  bool firstYear = false;
  try {
    // An error while asking counts as not the first year, so the field is disabled.
    firstYear = FiscalYearGuard::isFirstYearActive(ctx_.db);
  } catch (const std::exception&) {
  }
  // This can only take the enabled state away. prepareChange() therefore sets the state from its
  // opening first and calls this method afterwards.
  edtInitCount->setEnabled(edtInitCount->isEnabled() && firstYear);
}

void GoodsItemDialog::prepareNew(bool service) {
  cmbgooroh->clear();
  const QStringList groups = goodsGroupNames(ctx_.db);
  cmbgooroh->addItems(groups);
  // A new article gets the goods group last used, or none: never a group
  // without stock unless the user asks for a service.
  cmbgooroh->setCurrentIndex(cmbgooroh->findText(offeredGoodsGroup(groups)));
  // Filling the box made its first group current for a moment, and groupChanged() may have ticked
  // the service button then. With no group left selected, nothing else would set it back.
  radArticle1->setChecked(true);
  const qint64 next = nextShownGoodsCode(ctx_.db);
  edtcode->setText(QString::number(next));
  // done() looks at this when nothing was saved: it announces a goods change only when the value
  // is 0.
  cancelTag_ = shownBy_ == 2 ? next : 0;
  if (service) {
    radService1->setChecked(true);
    // setChecked() does not fire clicked, so this call is what moves the group to the one for
    // services.
    kindClicked(true);
  }
  groupChanged();
}

void GoodsItemDialog::prepareChange(const GoodsChangeOpening& opening) {
  cmbgooroh->clear();
  cmbgooroh->addItems(goodsGroupNames(ctx_.db));
  change_ = opening.change;
  setWindowTitle(gtext::changeItemCaption());
  setCaption(btnok, gtext::saveChangesCaption());
  // After the groups are filled, because the item's group is looked up in the box.
  setFormValues(opening.form);
  edtcode->setText(QString::number(opening.change.code));
  cancelTag_ = opening.change.code;
  edtInitCount->setEnabled(opening.change.initialStockEnabled);
  showInitialStock();
  groupChanged();
}

// The texts go out as they stand in the controls. A field added here needs its counterpart in
// setFormValues(), or a change would open without the stored value and save it that way.
GoodsItemForm GoodsItemDialog::formValues() const {
  GoodsItemForm f;
  f.name = edtesm->text();
  f.warehouse = edtanbarnum->currentText();
  f.group = cmbgooroh->currentText();
  f.reorder = edtsaghf->text();
  f.unit1 = edtvahed->text();
  f.unit2 = edtvahed2->text();
  f.ratio = edtjoz->text();
  f.buyPrice = edtkharid->text();
  f.salePrice = edtfoorosh->text();
  f.barcode = edtbarcode->text();
  f.p2 = edtP2->text();
  f.p3 = EdtP3->text();
  f.p4 = edtP4->text();
  f.userCode = edtUserCode->text();
  f.vatType = cmbVAT->currentIndex();
  f.vatPercent = edtVATPercent->text();
  f.vatIncluded = chkVATIcnluded->isChecked();
  f.sstid = edtMoadianCode->text();
  f.initialStock = edtInitCount->text();
  return f;
}

void GoodsItemDialog::setFormValues(const GoodsItemForm& f) {
  edtesm->setText(f.name);
  edtanbarnum->setCurrentText(f.warehouse);
  const int g = cmbgooroh->findText(f.group);
  if (g >= 0) cmbgooroh->setCurrentIndex(g);
  edtsaghf->setText(f.reorder);
  edtvahed->setText(f.unit1);
  edtvahed2->setText(f.unit2);
  edtjoz->setText(f.ratio);
  edtkharid->setText(f.buyPrice);
  edtfoorosh->setText(f.salePrice);
  edtbarcode->setText(f.barcode);
  edtP2->setText(f.p2);
  EdtP3->setText(f.p3);
  edtP4->setText(f.p4);
  edtUserCode->setText(f.userCode);
  cmbVAT->setCurrentIndex(f.vatType);
  edtVATPercent->setText(f.vatPercent);
  chkVATIcnluded->setChecked(f.vatIncluded);
  edtMoadianCode->setText(f.sstid);
  edtInitCount->setText(f.initialStock);
}

// A refused save keeps the dialog open and moves the focus to the field that the result names.
// After a save the dialog closes, unless stayOpen_ is set and new items are entered one after
// another.
void GoodsItemDialog::btnokClick() {
  // Before formValues(), which takes the texts as they are.
  normalizeFormDigits(this);
  const GoodsItemForm f = formValues();
  const GoodsSaveResult r = change_ ? saveChangedGoodsItem(ctx_, f, *change_) : saveNewGoodsItem(ctx_, f);
  if (!r.saved) {
    focusField(r.focus);
    return;
  }
  savedCode_ = r.code;
  ++savedCount_;
  if (!change_) rememberGoodsGroup(f.group);
  // With 57 shown, the next entry shows 58.
  edtcode->setText(QString::number(edtcode->text().toLongLong() + 1));
  if (!change_ && stayOpen_) {
    // The other values stay for the next item, but the stock count must not pass on to it. The
    // name is selected, so typing replaces it.
    edtInitCount->clear();
    edtesm->setFocus();
    edtesm->selectAll();
    return;
  }
  accept();
}

void GoodsItemDialog::focusField(GoodsField field) {
  QWidget* w = nullptr;
  switch (field) {
    case GoodsField::Name: w = edtesm; break;
    case GoodsField::Warehouse: w = edtanbarnum; break;
    case GoodsField::Group: w = cmbgooroh; break;
    case GoodsField::Reorder: w = edtsaghf; break;
    case GoodsField::Unit1: w = edtvahed; break;
    case GoodsField::Ratio: w = edtjoz; break;
    case GoodsField::BuyPrice: w = edtkharid; break;
    case GoodsField::SalePrice: w = edtfoorosh; break;
    case GoodsField::Prices: w = edtP2; break;
    case GoodsField::VatPercent: w = edtVATPercent; break;
    case GoodsField::Sstid: w = edtMoadianCode; break;
    case GoodsField::InitialStock: w = edtInitCount; break;
    case GoodsField::None: break;
  }
  // A field hidden by the settings or by a closed panel takes no focus; for it and for None the
  // focus stays where it was.
  if (w && w->isVisible()) w->setFocus();
}

void GoodsItemDialog::groupChanged() {
  // No group chosen yet: the kind stays as the opener set it.
  if (cmbgooroh->currentIndex() < 0) return;
  // The group has the last word: the buttons are set from it, also at the end of kindClicked().
  const bool nonStock = isNonStockGroup(cmbgooroh->currentText());
  radService1->setChecked(nonStock);
  radArticle1->setChecked(!nonStock);
}

// A clicked kind moves the group to one that fits. Service on a stock group goes to the services
// group; if the box has none, the group stays and groupChanged() turns the button back to article.
// Article on a non-stock group goes to words::groupAll(), or to no group when that is absent, and
// groupChanged() then leaves the button as clicked.
void GoodsItemDialog::kindClicked(bool service) {
  const bool nonStock = isNonStockGroup(cmbgooroh->currentText());
  if (service && !nonStock) {
    const int i = cmbgooroh->findText(words::goodsServices());
    if (i >= 0) cmbgooroh->setCurrentIndex(i);
  } else if (!service && nonStock) {
    cmbgooroh->setCurrentIndex(cmbgooroh->findText(words::groupAll()));
  }
  groupChanged();
}

// A new name typed here joins the box and the file of this computer; an empty or known name writes
// nothing.
void GoodsItemDialog::warehouseLeft() {
  const QString name = edtanbarnum->currentText().trimmed();
  if (name.isEmpty() || edtanbarnum->findText(name) >= 0) return;
  edtanbarnum->addItem(name);
  edtanbarnum->setCurrentText(name);
  saveWarehouseList();
}

// Takes the name off the offered list only; goods stored under it are not touched. A typed name
// that is not in the list changes nothing.
void GoodsItemDialog::removeWarehouse() {
  const int i = edtanbarnum->findText(edtanbarnum->currentText());
  if (i < 0) return;
  edtanbarnum->removeItem(i);
  saveWarehouseList();
}

// Writes one name a line in UTF-8, the form the constructor reads. When the file cannot be opened,
// the changed list lasts only as long as this dialog.
void GoodsItemDialog::saveWarehouseList() {
  JudgedSaveFile file(warehouseListPath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
  QTextStream out(&file);
  out.setEncoding(QStringConverter::Utf8);
  for (int i = 0; i < edtanbarnum->count(); ++i) out << edtanbarnum->itemText(i) << '\n';
  // The stream buffers its text, which has to reach the file before commit().
  out.flush();
  file.commit();
}

void GoodsItemDialog::barcodeLeft() { edtbarcode->setText(scaleBarcode(edtbarcode->text(), getBarcodeFormat())); }

void GoodsItemDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // Enter on OK or cancel is left to QDialog; elsewhere it moves to the next field, and QDialog
  // gets the key only when enterToNext() declines it.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() != btnok &&
      focusWidget() != btncancel) {
    if (enterToNext(this, event)) return;
  }
  QDialog::keyPressEvent(event);
}

// A new item opened with shownBy_ 0 and cancelled announces a change although nothing was saved;
// one opened with 2 and the offered code 58 does not, because cancelTag_ is then 58.
void GoodsItemDialog::done(int result) {
  saveFormPos(this);
  // The saves announced their changes while the dialog held them: the lists
  // that show goods read them once, now. An opener that keeps no code to
  // compare has its lists read the goods even when nothing was saved.
  if (savedCount_ == 0 && cancelTag_ == 0) ChangeNotifier::announce(goodsItemChange());
  hold_.reset();
  QDialog::done(result);
}
