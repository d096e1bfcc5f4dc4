#include "invoicing/ui/invoice_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/document_numbers.h"
#include "books/fiscal_year.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/tax_state.h"
#include "books/ui/column_limits.h"
#include "books/ui/document_number_box.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "goods/goods_common.h"
#include "goods/ui/goods_item_dialog.h"
#include "goods/ui/goods_search_dialog.h"
#include "invoicing/auto_rows.h"
#include "invoicing/card_terminal_settings.h"
#include "invoicing/card_terminal_texts.h"
#include "invoicing/distribution_discount.h"
#include "invoicing/invoice_list.h"
#include "invoicing/invoice_layouts.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/invoice_store.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/invoice_person_box.h"
#include "invoicing/row_entry.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/marketer_dialog.h"
#include "invoicing/ui/extra_footer_dialog.h"
#include "invoicing/ui/invoice_article_tools.h"
#include "invoicing/ui/invoice_list_window.h"
#include "invoicing/ui/row_change_dialog.h"
#include "invoicing/ui/settlement_window.h"
#include "persons/person_picker.h"
#include "persons/ui/person_picker_dialog.h"

namespace {

QComboBox* editableCombo(QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(20);
  return c;
}

// While typing opens a picker, the box completes nothing itself.
void setCompletion(QComboBox* box, bool on) {
  if (!on) {
    box->setCompleter(nullptr);
    return;
  }
  auto* completer = new QCompleter(box->model(), box);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setCompletionMode(QCompleter::InlineCompletion);
  box->setCompleter(completer);
}

}  // namespace

InvoiceWindow::InvoiceWindow(Database& db, InvoiceKind kind, int newChg, const QString& key, QWidget* parent)
    : QWidget(parent), fakkind(kind), new_chg(newChg), fakCode(key), db_(db) {
  setObjectName(QStringLiteral("Form2"));
  setLayoutDirection(Qt::RightToLeft);
  prefs_ = loadInvoiceWindowPrefs(kind);
  if (new_chg == DocChange) prefs_.stockPriceRule = StockPriceRule::NoChange;
  options_ = invoiceOptions(startupSettings(), prefs_.printBothUnits);
  try {
    onlyGrids_ = PrefMngStore(db_).readBoolean(QStringLiteral("C_ONLY_LOAD_GRIDS"), false);
  } catch (const std::exception&) {
    onlyGrids_ = false;
  }
  rows_.setDisplayOptions(options_.display());
  if (!fakCode.isEmpty()) {
    try {
      bolFromConvertor = db_.scalar(QStringLiteral("SELECT count(*) FROM ConvertorDocs WHERE DocID=? AND Kind='k'"),
                                    {fakCode.toLongLong()})
                             .toInt() > 0;
    } catch (const std::exception& e) {
      failWith(kindInfo(kind).word, QString(), e);
      bolFromConvertor = true;
    }
  }

  auto* body = new QHBoxLayout(this);
  body->setContentsMargins(6, 6, 6, 6);
  buildRightPanel(body);
  auto* page = new QVBoxLayout;
  body->addLayout(page, 1);
  buildHeader(page);
  buildEntry(page);
  buildMenus();
  tools = new InvoiceArticleTools(*this, db_, page);
  applyKind();
  buildPrintTools();

  lastedt_ = cmbkala;
  Tarikhfkh->setText(FiscalYearGuard::today());
  code->setText(QStringLiteral("-1"));
  loadGroups();
  chksanbar->setChecked(db_.scalar(QStringLiteral("SELECT count(DISTINCT anbarnum) FROM anbar")).toInt() >= 2);
  loadArticleList();
  loadPersonList();
  if (new_chg == DocNew) showNextNumber();
  connect(&rows_, &QAbstractItemModel::rowsInserted, this, &InvoiceWindow::rowsChanged);
  connect(&rows_, &QAbstractItemModel::rowsRemoved, this, &InvoiceWindow::rowsChanged);
  connect(&rows_, &QAbstractItemModel::dataChanged, this, &InvoiceWindow::rowsChanged);
  connect(&rows_, &QAbstractItemModel::modelReset, this, &InvoiceWindow::rowsChanged);
  rowsChanged();
  // Goods or invoices saved elsewhere: the article list and the next number follow.
  changes_ = ChangeSubscription({QStringLiteral("anbar"), QStringLiteral("faktor01")}, [this](const Change& c) {
    if (c.touches({QStringLiteral("anbar")})) update_ = true;
    if (c.touches({QStringLiteral("faktor01")}) && new_chg == DocNew) showNextNumber();
  });
  resize(1010, 560);
  esm->setFocus();
}

InvoiceWindow::~InvoiceWindow() { lvprn->setModel(nullptr); }

// ---------------------------------------------------------------- building

void InvoiceWindow::buildHeader(QVBoxLayout* page) {
  auto* grid = new QGridLayout;
  esm = editableCombo(this);
  esm->setToolTip(itext::personHint());
  limitToColumn(esm, QStringLiteral("faktor01"), QStringLiteral("esmcode"));
  Label1 = buddyLabel(QString(), esm, this);
  code = new QLineEdit(this);
  code->hide();
  btnmondeh = captioned(new QPushButton(this), itext::balanceCaption());
  btnmondeh->setFocusPolicy(Qt::NoFocus);
  Faknum = new QLineEdit(this);
  Faknum->setReadOnly(true);
  Faknum->setFocusPolicy(Qt::NoFocus);
  // Digits alone, as many as the kind's numbers have.
  const DocumentCounter& numbers =
      documentCounter(QStringLiteral("WFakNums"), invoiceCounterColumn(kindInfo(fakkind).counter));
  makeDocumentNumberBox(Faknum, numbers, [this] { return kindInfo(fakkind).word; });
  installSelectAllOnce(Faknum);  // the next number, typed over once the number may change
  // Wide enough for the digits it takes, whole.
  Faknum->setFixedWidth(
      Faknum->fontMetrics().horizontalAdvance(QString(typedNumberCharacters(numbers) + 1, QLatin1Char('9'))) + 16);
  CheckBox1 = captioned(new QCheckBox(this), itext::changeNumber());
  CheckBox1->setFocusPolicy(Qt::NoFocus);
  Tarikhfkh = new QLineEdit(this);
  Tarikhfkh->setReadOnly(true);
  Tarikhfkh->setFocusPolicy(Qt::ClickFocus);
  Tarikhfkh->setMaximumWidth(100);
  tozihat = new QLineEdit(this);
  limitToColumn(tozihat, QStringLiteral("faktor01"), QStringLiteral("tozihat"));
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(esm, 0, 1);
  grid->addWidget(btnmondeh, 0, 2);
  grid->addWidget(buddyLabel(itext::numberLabel(), Faknum, this), 0, 3);
  grid->addWidget(Faknum, 0, 4);
  grid->addWidget(CheckBox1, 0, 5);
  grid->addWidget(buddyLabel(itext::dateLabel(), Tarikhfkh, this), 0, 6);
  grid->addWidget(Tarikhfkh, 0, 7);
  btnMarketer = captioned(new QPushButton(this), settletext::marketerCaption());
  btnMarketer->setToolTip(settletext::marketerButtonHint());
  btnMarketer->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(btnMarketer, 0, 8);
  grid->addWidget(buddyLabel(itext::descriptionLabel(), tozihat, this), 1, 0);
  grid->addWidget(tozihat, 1, 1, 1, 7);
  grid->setColumnStretch(1, 1);
  page->addLayout(grid);

  for (QWidget* w : {static_cast<QWidget*>(esm), static_cast<QWidget*>(Faknum),
                     static_cast<QWidget*>(Tarikhfkh), static_cast<QWidget*>(tozihat)})
    w->installEventFilter(this);
  connect(tozihat, &QLineEdit::textEdited, this, [this](const QString& t) {
    // Leading blanks never stay.
    int blanks = 0;
    while (blanks < t.size() && t[blanks].isSpace()) ++blanks;
    if (blanks > 0) tozihat->setText(t.mid(blanks));
    bolSthChanged = true;
  });
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
    Faknum->setReadOnly(!on);
    Faknum->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    if (on) Faknum->setFocus();
  });
  connect(btnMarketer, &QPushButton::clicked, this, &InvoiceWindow::btnMarketerClick);
  connect(btnmondeh, &QPushButton::clicked, this, [this] {
    // The person's statement opens here once the statements exist.
    if (!isDefinedPersonCode(personCode())) warn(windowTitle(), itext::noPersonChosen());
  });
}

void InvoiceWindow::buildEntry(QVBoxLayout* page) {
  auto* filters = new QHBoxLayout;
  cmbgooroh = new QComboBox(this);
  cmbgooroh->setMinimumWidth(160);
  edtanbarnum = editableCombo(this);
  edtanbarnum->setMinimumWidth(120);
  chksanbar = captioned(new QCheckBox(this), itext::showWarehouse());
  filters->addWidget(buddyLabel(itext::groupLabel(), cmbgooroh, this));
  filters->addWidget(cmbgooroh);
  filters->addWidget(buddyLabel(itext::warehouseLabel(), edtanbarnum, this));
  filters->addWidget(edtanbarnum);
  filters->addWidget(chksanbar);
  filters->addStretch();
  page->addLayout(filters);
  edtanbarnum->setVisible(getMultipleInventory());
  edtanbarnum->addItem(itext::allWarehouses());
  connect(cmbgooroh, &QComboBox::activated, this, [this] { loadArticleList(); });
  connect(chksanbar, &QCheckBox::toggled, this, [this] { loadArticleList(); });
  edtanbarnum->installEventFilter(this);

  auto* entry = new QGridLayout;
  cmbkala = editableCombo(this);
  cmbkala->setMinimumWidth(220);
  Tedad = new AmountEdit(this);
  Tedad->setMaxDigits(9);
  Tedad->setMaximumWidth(90);
  vahed = new QComboBox(this);
  vahed->setEnabled(false);
  vahed->setMinimumWidth(80);
  edtjoz = new QLineEdit(QStringLiteral("1"), this);
  edtjoz->setReadOnly(true);
  edtjoz->setFocusPolicy(Qt::NoFocus);
  edtjoz->setMaximumWidth(50);
  Ghymat = new AmountEdit(this);
  Ghymat->setDecimalsAllowed(options_.decimalsAllowed);
  Ghymat->setMaximumWidth(140);
  btnradif = captioned(new QPushButton(this), itext::addRow());
  btntagheer = captioned(new QPushButton(this), itext::changeRow());
  btnhazf = captioned(new QPushButton(this), itext::removeRow());
  entry->addWidget(buddyLabel(itext::articleLabel(), cmbkala, this), 0, 0);
  entry->addWidget(buddyLabel(itext::quantityLabel(), Tedad, this), 0, 1);
  entry->addWidget(buddyLabel(itext::unitLabel(), vahed, this), 0, 2);
  entry->addWidget(buddyLabel(itext::ratioLabel(), edtjoz, this), 0, 3);
  entry->addWidget(buddyLabel(itext::priceLabel(), Ghymat, this), 0, 4);
  entry->addWidget(cmbkala, 1, 0);
  entry->addWidget(Tedad, 1, 1);
  entry->addWidget(vahed, 1, 2);
  entry->addWidget(edtjoz, 1, 3);
  entry->addWidget(Ghymat, 1, 4);
  entry->addWidget(btnradif, 1, 5);
  entry->addWidget(btntagheer, 1, 6);
  entry->addWidget(btnhazf, 1, 7);
  entry->setColumnStretch(0, 1);
  page->addLayout(entry);

  lvprn = new QTableView(this);
  lvprn->setModel(&rows_);
  lvprn->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvprn->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvprn->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvprn->verticalHeader()->hide();
  lvprn->verticalHeader()->setDefaultSectionSize(lvprn->fontMetrics().height() + 6);
  lvprn->horizontalHeader()->setStretchLastSection(false);
  lvprn->installEventFilter(this);
  const StartupSettings& s = startupSettings();
  const bool discounts = options_.rowDiscountMode != 2 || getDistributionDiscount();
  for (int c : {int(kPrnCaption), int(kPrnCost), int(kPrnGroup), int(kPrnWagePercent), int(kPrnWageAmount),
                int(kPrnVatIncluded), int(kPrnVatPercent)})
    lvprn->setColumnHidden(c, true);
  lvprn->setColumnHidden(kPrnVat, !s.useVat3);
  lvprn->setColumnHidden(kPrnDiscount, !discounts);
  lvprn->setColumnHidden(kPrnDescription, !options_.rowDescriptions);
  lvprn->setColumnHidden(kPrnWarehouse, !getMultipleInventory());
  const std::pair<int, int> widths[] = {{kPrnNumber, 45}, {kPrnCode, 60},     {kPrnName, 200},    {kPrnQuantity, 80},
                                        {kPrnUnit, 70},   {kPrnRatio, 45},    {kPrnPrice, 110},   {kPrnDiscount, 80},
                                        {kPrnVat, 100},   {kPrnAmount, 125},  {kPrnWarehouse, 70}, {kPrnDescription, 120}};
  for (const auto& [column, width] : widths) lvprn->setColumnWidth(column, width);
  lvprn->horizontalHeader()->setSectionResizeMode(kPrnName, QHeaderView::Stretch);
  // Row number first, as the printed list reads from the right.
  QHeaderView* header = lvprn->horizontalHeader();
  const int order[] = {kPrnNumber, kPrnCode, kPrnName, kPrnDescription, kPrnWarehouse, kPrnQuantity, kPrnUnit,
                       kPrnRatio,  kPrnPrice, kPrnDiscount, kPrnVat, kPrnAmount};
  for (int i = 0; i < int(std::size(order)); ++i) header->moveSection(header->visualIndex(order[i]), i);
  page->addWidget(lvprn, 1);
  // A stored invoice shows how it was settled.
  ListView1 = new QTableView(this);
  ListView1->setModel(&storedLines_);
  ListView1->setColumnHidden(0, true);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->verticalHeader()->hide();
  ListView1->horizontalHeader()->setStretchLastSection(true);
  ListView1->setColumnWidth(1, 140);
  ListView1->setMaximumHeight(130);
  ListView1->hide();
  page->addWidget(ListView1);

  auto* footer = new QHBoxLayout;
  ghymatkoly = new QLabel(QStringLiteral("0"), this);
  QFont big = ghymatkoly->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  ghymatkoly->setFont(big);
  footer->addWidget(new QLabel(itext::totalLabel(), this));
  footer->addWidget(ghymatkoly);
  footer->addStretch();
  page->addLayout(footer);

  for (QWidget* w : {static_cast<QWidget*>(cmbkala), static_cast<QWidget*>(Tedad),
                     static_cast<QWidget*>(vahed), static_cast<QWidget*>(Ghymat), static_cast<QWidget*>(btnradif)})
    w->installEventFilter(this);
  installSelectAllOnce(Tedad);
  installSelectAllOnce(Ghymat);
  connect(Tedad, &QLineEdit::textEdited, this, [this] { quantityGiven_ = true; });
  connect(vahed, &QComboBox::activated, this, &InvoiceWindow::unitChanged);
  connect(btnradif, &QPushButton::clicked, this, &InvoiceWindow::btnradifClick);
  connect(btnhazf, &QPushButton::clicked, this, &InvoiceWindow::btnhazfClick);
  connect(btntagheer, &QPushButton::clicked, this, &InvoiceWindow::btntagheerClick);
  connect(lvprn, &QAbstractItemView::doubleClicked, this, &InvoiceWindow::btntagheerClick);
}

void InvoiceWindow::buildRightPanel(QHBoxLayout* body) {
  pnlRight = new QWidget(this);
  auto* panel = new QVBoxLayout(pnlRight);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(3);
  edtMarketer = new QLabel(pnlRight);
  edtMarketer->setWordWrap(true);
  edtMarketer->setFrameShape(QFrame::StyledPanel);
  edtMarketer->setCursor(Qt::PointingHandCursor);
  edtMarketer->installEventFilter(this);
  edtMarketer->hide();
  panel->addWidget(edtMarketer);
  chkDiscount = captioned(new QCheckBox(pnlRight), itext::discountCheck());
  chkDiscount->setChecked(getQuickDiscount());
  connect(chkDiscount, &QCheckBox::toggled, this, [](bool on) { setQuickDiscount(on); });
  chkprn = captioned(new QCheckBox(pnlRight), itext::printCheck());
  chkprn->setChecked(prefs_.print);
  btntasnaghd = captioned(new QPushButton(pnlRight), itext::cashButton());
  btntasetebar = captioned(new QPushButton(pnlRight), itext::creditButton());
  btnCard = captioned(new QPushButton(pnlRight), itext::cardButton());
  btnsabt = captioned(new QPushButton(pnlRight), itext::advancedButton() + QStringLiteral("\n(F12)"));
  Cmbghymat = new QComboBox(pnlRight);
  for (int i = 0; i < 4; ++i) Cmbghymat->addItem(itext::priceColumn(i));
  Cmbghymat->setVisible(startupSettings().useMultiPrice);
  Cmbghymat->installEventFilter(this);
  btnDiscount = captioned(new QPushButton(pnlRight), itext::distributionButton());
  btnDiscount->setVisible(getDistributionDiscount());
  btnMore = new QToolButton(pnlRight);
  btnMore->setText(itext::moreButton());
  btnMore->setPopupMode(QToolButton::InstantPopup);
  btnOptions = new QToolButton(pnlRight);
  btnOptions->setText(itext::optionsButton());
  btnOptions->setPopupMode(QToolButton::InstantPopup);
  for (QWidget* w : {static_cast<QWidget*>(chkDiscount), static_cast<QWidget*>(chkprn),
                     static_cast<QWidget*>(btntasnaghd), static_cast<QWidget*>(btntasetebar),
                     static_cast<QWidget*>(btnCard), static_cast<QWidget*>(btnsabt), static_cast<QWidget*>(Cmbghymat),
                     static_cast<QWidget*>(btnDiscount), static_cast<QWidget*>(btnMore),
                     static_cast<QWidget*>(btnOptions)}) {
    w->setFocusPolicy(w == Cmbghymat ? Qt::StrongFocus : Qt::NoFocus);
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !qobject_cast<QCheckBox*>(w)) b->setMinimumHeight(34);
    panel->addWidget(w);
  }
  panel->addStretch();
  pnlRight->setFixedWidth(130);
  pnlRight->setVisible(prefs_.rightPanel);
  body->addWidget(pnlRight);

  connect(btntasnaghd, &QPushButton::clicked, this, [this] { settle(SettlementRoad::Cash); });
  connect(btntasetebar, &QPushButton::clicked, this, [this] { settle(SettlementRoad::Credit); });
  connect(btnCard, &QPushButton::clicked, this, [this] { settle(SettlementRoad::Card); });
  connect(btnsabt, &QPushButton::clicked, this, [this] { settle(SettlementRoad::Advanced); });
  connect(btnDiscount, &QPushButton::clicked, this, &InvoiceWindow::btnDiscountClick);
  // A stored invoice is saved again only through the advanced settlement,
  // and printed only by its print button: the print box is off and closed.
  if (new_chg == DocChange) {
    chkprn->setChecked(false);
    for (QWidget* w : {static_cast<QWidget*>(btntasnaghd), static_cast<QWidget*>(btntasetebar),
                       static_cast<QWidget*>(btnCard), static_cast<QWidget*>(chkprn)})
      w->setEnabled(false);
  }
}

void InvoiceWindow::buildMenus() {
  // The add-row button's menu: automatic rows and row discounts.
  mnuAddRow = new QMenu(this);
  captioned(mnuAddRow->addAction(QString(), this, [this] {
    defineAutoRow(db_, fakkind, article_, vahed->currentIndex(), Tedad->text(), Ghymat->text(), true);
  }), itext::autoRowByPercent());
  captioned(mnuAddRow->addAction(QString(), this, [this] {
    defineAutoRow(db_, fakkind, article_, vahed->currentIndex(), Tedad->text(), Ghymat->text(), false);
  }), itext::autoRowByAmount());
  captioned(mnuAddRow->addAction(QString(), this, [this] { removeAutoRow(db_, fakkind, article_); }), itext::autoRowRemove());
  captioned(mnuAddRow->addAction(QString(), this, [this] { removeAllAutoRows(db_, fakkind); }), itext::autoRowRemoveAll());
  mnuLaghv = captioned(mnuAddRow->addAction(QString()), itext::autoRowsOffHere());
  mnuLaghv->setCheckable(true);
  connect(mnuLaghv, &QAction::toggled, this, [this](bool on) { autoRowsDisabled_ = on; });
  mnuAddRow->addSeparator();
  const int mode = options_.rowDiscountMode;
  mnuDiscountPercent_ = captioned(mnuAddRow->addAction(QString()), itext::rowDiscountPercent());
  mnuDiscountAmount_ = captioned(mnuAddRow->addAction(QString()), itext::rowDiscountAmount());
  mnuDiscountAuto_ = captioned(mnuAddRow->addAction(QString()), itext::rowDiscountAutomatic());
  for (QAction* a : {mnuDiscountPercent_, mnuDiscountAmount_, mnuDiscountAuto_}) a->setCheckable(true);
  mnuDiscountPercent_->setChecked(isPercentDiscountMode(mode));
  mnuDiscountAmount_->setChecked(mode == 4 || mode == 5);
  mnuDiscountAuto_->setChecked(mode == 3 || mode == 5);
  mnuDiscountAuto_->setEnabled(mode != 2);
  for (QAction* a : {mnuDiscountPercent_, mnuDiscountAmount_, mnuDiscountAuto_})
    connect(a, &QAction::triggered, this, [this, a] { rowDiscountMenuChanged(a); });
  QAction* rememberBuy = captioned(mnuAddRow->addAction(QString()), itext::rememberBuyRowDiscount());
  rememberBuy->setCheckable(true);
  rememberBuy->setChecked(options_.rememberBuyRowDiscount);
  connect(rememberBuy, &QAction::toggled, this, [this](bool on) {
    saveRememberBuyRowDiscount(on);
    options_.rememberBuyRowDiscount = on;
  });
  QAction* notIncome = captioned(mnuAddRow->addAction(QString()), itext::buyRowDiscountNotIncome());
  notIncome->setCheckable(true);
  notIncome->setChecked(!getBuyRowDiscountAsIncome());
  connect(notIncome, &QAction::triggered, this, [this, notIncome](bool on) {
    if (!confirm(windowTitle(), itext::buyRowDiscountQuestion(), DefaultAnswer::No)) {
      const QSignalBlocker block(notIncome);
      notIncome->setChecked(!on);
      return;
    }
    setBuyRowDiscountAsIncome(!on);
  });
  QAction* descriptions = captioned(mnuAddRow->addAction(QString()), itext::rowDescriptionsItem());
  descriptions->setCheckable(true);
  descriptions->setChecked(options_.rowDescriptions);
  connect(descriptions, &QAction::toggled, this, [this](bool on) {
    setInvoiceRowDesc(on);
    options_.rowDescriptions = on;
    lvprn->setColumnHidden(kPrnDescription, !on);
  });
  btnradif->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(btnradif, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    btnradif->setFocus();
    mnuAddRow->exec(btnradif->mapToGlobal(at));
  });

  // The card button's menu. The amount goes to the card terminal only while
  // the terminal is turned on in the settings.
  mnuCard = new QMenu(this);
  mnuPOS = captioned(mnuCard->addAction(QString()), cardtext::sendToTerminalItem());
  mnuPOS->setCheckable(true);
  mnuPOS->setChecked(terminalInUse());
  connect(mnuPOS, &QAction::triggered, this, [this](bool on) {
    if (!on || terminalInUse()) return;
    mnuPOS->setChecked(false);
    inform(windowTitle(), cardtext::enableInSettingsFirst());
  });
  captioned(mnuCard->addAction(QString(), this, [this] {
    setShowQuickTransfer(true);
    inform(windowTitle(), cardtext::transferDialogWillShow());
  }), cardtext::showTransferDialogItem());
  btnCard->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(btnCard, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mnuCard->exec(btnCard->mapToGlobal(at)); });

  // More: the temporary save, the invoice menu and the stored invoice's reload.
  auto* more = new QMenu(this);
  captioned(more->addAction(QString(), this, &InvoiceWindow::temporarySaveClick), itext::temporarySaveButton());
  mnuReload = captioned(more->addAction(QString(), this, &InvoiceWindow::reloadClick), itext::reloadButton());
  more->addSeparator();
  captioned(more->addAction(QString(), this, &InvoiceWindow::newInvoice), itext::newInvoiceItem());
  captioned(more->addAction(QString(), this, [this] {
    rows_.clear();
    bolSthChanged = true;
  }), itext::clearListItem());
  captioned(more->addAction(QString(), this, [this] { Faknum->setText(largestNumberPlusOne(db_, fakkind)); }), itext::largestNumberItem());
  captioned(more->addAction(QString(), this, [this] { Faknum->setText(lastNumberPlusOne(db_, fakkind)); }), itext::lastNumberItem());
  captioned(more->addAction(QString(), this, &InvoiceWindow::percentOfInvoice), itext::percentOfInvoiceItem());
  btnMore->setMenu(more);

  // Options: the stock-price rule and the window's remembered choices.
  auto* opts = new QMenu(this);
  QMenu* rule = opts->addMenu(itext::stockPricePanel());
  auto* rules = new QActionGroup(this);
  radrooz = captioned(rule->addAction(QString()), itext::stockPriceToday());
  radmiyangeen = captioned(rule->addAction(QString()), itext::stockPriceAverage());
  radnochange = captioned(rule->addAction(QString()), itext::stockPriceUnchanged());
  for (QAction* a : {radrooz, radmiyangeen, radnochange}) {
    a->setCheckable(true);
    rules->addAction(a);
  }
  (prefs_.stockPriceRule == StockPriceRule::Average    ? radmiyangeen
   : prefs_.stockPriceRule == StockPriceRule::NoChange ? radnochange
                                                       : radrooz)
      ->setChecked(true);
  captioned(rule->addAction(QString(), this, [this] {
    prefs_.stockPriceRule = stockPriceRule();
    saveInvoiceWindowPrefs(fakkind, prefs_, true);
  }), itext::storeForGood());
  auto check = [opts](const QString& text, bool on) {
    QAction* a = opts->addAction(text);
    a->setCheckable(true);
    a->setChecked(on);
    return a;
  };
  mnuDiscountDist = check(itext::distributeBeforeSave(), false);
  mnuPartialSearch = check(itext::partialArticleSearch(), prefs_.partialArticleSearch);
  QAction* secondUnit = check(itext::secondUnitDefault(), prefs_.secondUnitDefault);
  QAction* bothUnits = check(itext::printBothUnits(), prefs_.printBothUnits);
  mnuAutomaticEntry = check(itext::automaticEntry(), prefs_.automaticEntry);
  mnuPartialPerson = check(itext::partialPersonSearch(), prefs_.partialPersonSearch);
  mnuNoPersonQuestion = check(itext::noPersonQuestion(), false);
  mnuPersonFixed = check(itext::personFixed(), prefs_.personFixed);
  QAction* perInvoice = check(itext::pricePerInvoice(), prefs_.pricePerInvoice);
  mnuPricePerPerson = check(itext::pricePerPerson(), prefs_.pricePerPerson);
  mnuaddr = check(itext::printBuyerAddress(), prefs_.printAddress);
  mnuNoBalance = check(itext::noBalanceUnderInvoice(), !startupSettings().printBalanceOnInvoice);
  connect(mnuPartialSearch, &QAction::toggled, this, [this](bool on) {
    prefs_.partialArticleSearch = on;
    setCompletion(cmbkala, !on);
  });
  setCompletion(cmbkala, !prefs_.partialArticleSearch);
  setCompletion(esm, !prefs_.partialPersonSearch);
  connect(secondUnit, &QAction::toggled, this, [this](bool on) { prefs_.secondUnitDefault = on; });
  connect(bothUnits, &QAction::toggled, this, [this](bool on) {
    prefs_.printBothUnits = on;
    options_.printBothUnits = on;
    rows_.setDisplayOptions(options_.display());
  });
  connect(mnuAutomaticEntry, &QAction::toggled, this, [this](bool on) { prefs_.automaticEntry = on; });
  connect(mnuPartialPerson, &QAction::toggled, this, [this](bool on) {
    prefs_.partialPersonSearch = on;
    setCompletion(esm, !on);
  });
  connect(mnuPersonFixed, &QAction::toggled, this, [this](bool on) { prefs_.personFixed = on; });
  connect(perInvoice, &QAction::toggled, this, [this](bool on) { prefs_.pricePerInvoice = on; });
  connect(mnuPricePerPerson, &QAction::toggled, this, [this](bool on) { prefs_.pricePerPerson = on; });
  connect(mnuaddr, &QAction::toggled, this, [this](bool on) { prefs_.printAddress = on; });
  connect(mnuNoBalance, &QAction::toggled, this, [](bool on) { savePrintBalanceOnInvoice(!on); });
  btnOptions->setMenu(opts);

  // Keys the window takes wherever the focus is in it. The main window binds
  // several of them to its own actions for the whole program (F5 banks, F8,
  // F10, F12, F7, Ctrl+D): inside an invoice the invoice's meaning wins
  // (event()), where a shortcut of both would be ambiguous and do nothing.
  auto key = [this](const QKeySequence& seq, std::function<void()> run) { windowKeys_.insert(seq[0].toCombined(), std::move(run)); };
  auto ifUsable = [](QPushButton* b, std::function<void()> run) {
    return [b, run = std::move(run)] {
      if (b->isEnabled() && b->isVisible()) run();
    };
  };
  key(Qt::Key_F5, ifUsable(btntasnaghd, [this] { settle(SettlementRoad::Cash); }));
  key(Qt::Key_F8, ifUsable(btntasetebar, [this] { settle(SettlementRoad::Credit); }));
  key(Qt::Key_F10, ifUsable(btnCard, [this] { settle(SettlementRoad::Card); }));
  key(Qt::Key_F12, ifUsable(btnsabt, [this] { settle(SettlementRoad::Advanced); }));
  key(Qt::Key_F7, ifUsable(btnMarketer, [this] { btnMarketerClick(); }));
  key(QKeySequence(Qt::CTRL | Qt::Key_D), [this] { percentOfInvoice(); });
  key(QKeySequence(Qt::CTRL | Qt::Key_Slash), [this] { lvprn->setFocus(); });
  key(Qt::Key_Escape, [this] { closeWindow(); });
}

void InvoiceWindow::applyKind() {
  const InvoiceKindInfo& k = kindInfo(fakkind);
  setWindowTitle(k.word);
  setCaption(Label1, k.personLabel);
  if (k.colourRgb >= 0) {
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(QRgb(k.colourRgb)));
    setPalette(p);
    setAutoFillBackground(true);
  }
  Cmbghymat->setEnabled(fakkind == InvoiceKind::Sale || fakkind == InvoiceKind::SalesReturn);
  btnMarketer->setVisible(fakkind == InvoiceKind::Sale || fakkind == InvoiceKind::SalesReturn);
}

// ---------------------------------------------------------------- lists

void InvoiceWindow::loadPersonList() {
  const QString typed = esm->currentText();
  const QSignalBlocker block(esm);
  esm->clear();
  // With many persons the box stays empty and the picker finds them.
  if (!onlyGrids_) esm->addItems(personNames(db_));
  esm->setCurrentIndex(-1);
  esm->setEditText(typed);
}

void InvoiceWindow::loadGroups() {
  cmbgooroh->clear();
  QSqlQuery q = db_.query(QStringLiteral("SELECT esm FROM gooroh WHERE kind=? ORDER BY esm"), {words::groupGoods()});
  while (q.next()) cmbgooroh->addItem(q.value(0).toString());
  cmbgooroh->addItem(itext::allGroups());
  cmbgooroh->setCurrentIndex(cmbgooroh->count() - 1);
}

void InvoiceWindow::loadArticleList(bool keepEntry) {
  update_ = false;
  const QString group = cmbgooroh->currentText() == itext::allGroups() ? QString() : cmbgooroh->currentText();
  QString warehouse = edtanbarnum->currentText().trimmed();
  if (warehouse.isEmpty()) edtanbarnum->setEditText(itext::allWarehouses());
  if (warehouse.isEmpty() || warehouse == itext::allWarehouses()) warehouse.clear();
  const QString typed = cmbkala->currentText();
  const QSignalBlocker block(cmbkala);
  cmbkala->clear();
  if (!onlyGrids_) cmbkala->addItems(articleListItems(db_, group, warehouse, chksanbar->isChecked()));
  cmbkala->setCurrentIndex(-1);
  cmbkala->setEditText(keepEntry ? typed : QString());
  if (!keepEntry) article_ = ArticleEntry{};
}

// ---------------------------------------------------------------- person

QString InvoiceWindow::personCode() const { return code->text(); }

void InvoiceWindow::personPriceColumn() {
  // The price column applies to sales and their returns, with four prices.
  if (!prefs_.pricePerPerson || !Cmbghymat->isVisibleTo(this) || !Cmbghymat->isEnabled()) return;
  if (const std::optional<int> column = rememberedPriceColumn(personCode())) {
    Cmbghymat->setCurrentIndex(*column);
    return;
  }
  QMetaObject::invokeMethod(this, [this] { Cmbghymat->setFocus(); }, Qt::QueuedConnection);
}

void InvoiceWindow::personEntered() {
  const QString text = esm->currentText().trimmed();
  if (text.isEmpty()) {
    code->setText(QStringLiteral("-1"));
    return;
  }
  const InvoicePersonBox e = enterPerson(db_, text, !mnuNoPersonQuestion->isChecked(), options_, windowTitle());
  switch (e.state) {
    case InvoicePersonBox::State::Resolved:
      code->setText(e.code);
      esm->setEditText(e.name);
      btnmondeh->setText(formatAmount(e.balance));
      tools->personResolved();
      if (e.creditRefused) esm->setFocus();
      break;
    case InvoicePersonBox::State::Unknown:
      code->setText(QStringLiteral("-1"));
      btnmondeh->setText(QStringLiteral("0"));
      break;
    case InvoicePersonBox::State::Create:
      WindowRegistry::open(kNewPersonWindow, e.name);
      loadPersonList();
      if (!e.name.isEmpty() && personByName(db_, e.name)) personEntered();
      esm->setFocus();
      break;
    case InvoicePersonBox::State::Cleared:
      esm->setEditText(QString());
      code->setText(QStringLiteral("-1"));
      esm->setFocus();
      break;
    case InvoicePersonBox::State::Empty:
      break;
  }
}

void InvoiceWindow::openPersonPicker(const QString& typed, const QString& before) {
  PersonPickerDialog picker(db_, QString(), this);
  picker.setPickingMode();
  picker.setWindowTitle(itext::pickPersonCaption());
  picker.cmbesmChange(typed);
  picker.ask4CreatePerson = true;
  picker.anonymousPerson = mnuNoPersonQuestion->isChecked();
  picker.exec();
  activateWindow();  // the entry goes on here
  if (picker.cancelled()) {
    esm->setEditText(before);
    esm->setFocus();
    return;
  }
  if (const auto chosen = picker.chosen()) {
    esm->setEditText(chosen->esm);
    personEntered();
    focusBox(EntryFocus::Article);
    return;
  }
  esm->setEditText(picker.typedText());
  if (!mnuNoPersonQuestion->isChecked()) {
    WindowRegistry::open(kNewPersonWindow, picker.typedText());
    loadPersonList();
    // The person just made is the invoice's, as one typed into the box is.
    if (personByName(db_, picker.typedText())) personEntered();
  }
}

// ---------------------------------------------------------------- article

void InvoiceWindow::articleEntered() {
  vahed->clear();
  QString text = cmbkala->currentText().trimmed();
  if (text.isEmpty()) {
    vahed->setEnabled(false);
    article_ = ArticleEntry{};
    return;
  }
  const QString caption = windowTitle();
  if (isDigits(text)) {
    const auto row = articleByCode(db_, cleanNumber(text).toLongLong());
    if (!row) {
      if (ask(caption, itext::createQuestion(itext::articleCodeHead(), text, itext::notInGoods())))
        newArticle(QString(), QString());
      else
        cmbkala->setEditText(QString());
      article_ = ArticleEntry{};
      return;
    }
    pickArticleRow(*row);
    return;
  }
  QString name = text;
  QString warehouse;
  if (chksanbar->isChecked()) splitWarehouseTag(text, &name, &warehouse);
  const auto row = articleByName(db_, name, warehouse);
  if (!row && !warehouse.isEmpty()) {
    // The article exists, in another warehouse than the one typed: it is
    // picked, or chosen among its warehouses, never made again.
    const int rows = articleCountByName(db_, name);
    if (rows == 1) {
      if (const auto only = articleByName(db_, name)) pickArticleRow(*only);
      return;
    }
    if (rows > 1) {
      openGoodsSearch(name);
      return;
    }
  }
  if (!row) {
    if (ask(caption, itext::createQuestion(itext::articleHead(), name, itext::notInGoods())))
      newArticle(name, warehouse);
    else
      cmbkala->setEditText(QString());
    article_ = ArticleEntry{};
    return;
  }
  pickArticleRow(*row);
}

void InvoiceWindow::pickArticleRow(const ArticleRow& row) {
  pickArticle(row, fakkind, Cmbghymat->currentIndex(), prefs_.secondUnitDefault, options_.firstUnitPricing, article_,
              boxes_);
  const QSignalBlocker block(cmbkala);
  cmbkala->setEditText(chksanbar->isChecked() ? articleInWarehouse(row.kala, row.anbarnum) : row.kala);
  vahed->clear();
  vahed->addItem(row.vahed1);
  if (!article_.secondUnit.isEmpty()) vahed->addItem(article_.secondUnit);
  vahed->setEnabled(vahed->count() > 1);
  vahed->setCurrentIndex(boxes_.unit);
  edtjoz->setText(boxes_.ratio);
  Tedad->setText(boxes_.quantity);
  Ghymat->setText(boxes_.price);
  quantityGiven_ = tools->articlePicked();
}

void InvoiceWindow::openGoodsSearch(const QString& typed, const QString& before) {
  GoodsSearchDialog& search = GoodsSearchDialog::shared(db_);
  search.ask4CreateArticle = true;
  search.setSearch(typed);
  const int result = search.exec();
  activateWindow();  // the entry goes on here
  if (result != QDialog::Accepted) {
    cmbkala->setEditText(before);
    cmbkala->setFocus();
    return;
  }
  const auto row = search.currentRow();
  if (!row) {
    newArticle(search.searchText(), QString());
    return;
  }
  if (const auto article = articleByCode(db_, row->cod)) {
    pickArticleRow(*article);
    focusBox(EntryFocus::Quantity);
  }
}

bool InvoiceWindow::newArticle(const QString& name, const QString& warehouse) {
  const std::unique_ptr<GoodsItemDialog> dialog = makeGoodsItemDialog(
      PostingContext{db_, Session::instance().currentUser(), QString()}, fakkind == InvoiceKind::Purchase ? 0 : 1, this);
  dialog->prepareNew();
  GoodsItemForm form = dialog->formValues();
  form.name = name;
  if (!warehouse.isEmpty()) form.warehouse = warehouse;
  dialog->setFormValues(form);
  dialog->exec();
  loadArticleList();
  if (dialog->savedCode() <= 0) {
    cmbkala->setFocus();
    return false;
  }
  if (const auto row = articleByCode(db_, dialog->savedCode())) {
    pickArticleRow(*row);
    focusBox(EntryFocus::Quantity);
  }
  return true;
}

void InvoiceWindow::unitChanged(int unit) {
  boxes_.price = Ghymat->text();
  changeUnit(article_, boxes_, unit, options_.firstUnitPricing);
  edtjoz->setText(boxes_.ratio);
  Ghymat->setText(limitPriceDigits(boxes_.price));
}

// ---------------------------------------------------------------- number

bool InvoiceWindow::numberLeft() {
  if (!CheckBox1->isChecked()) return true;
  if (!storeTypedInvoiceNumber(db_, fakkind, fnum, Faknum->text())) {
    Faknum->setFocus();
    return false;
  }
  fnum = Faknum->text();
  return true;
}

void InvoiceWindow::showNextNumber() {
  // A stored invoice keeps its own number.
  if (CheckBox1->isChecked() || new_chg != DocNew) return;
  Faknum->setText(peekInvoiceNumber(db_, kindInfo(fakkind).counter));
}

// ---------------------------------------------------------------- rows

void InvoiceWindow::btnradifClick() { addEntryRow(); }

bool InvoiceWindow::addEntryRow() {
  boxes_.quantity = Tedad->text();
  boxes_.price = Ghymat->text();
  boxes_.ratio = edtjoz->text();
  boxes_.unit = vahed->count() > 0 ? vahed->currentIndex() : -1;
  const std::vector<InvoiceLine> before = rows_.lines();
  const RowEntryResult r = addArticleRow(db_, fakkind, options_, currentTaxStatus, article_, boxes_, rows_);
  if (!r.added && !r.merged) {
    focusBox(r.focus);
    return false;
  }
  if (!rowWageAfterEntry(r, before)) return false;
  bolSthChanged = true;
  lvprn->clearSelection();
  lvprn->scrollTo(rows_.index(r.row, kPrnName));
  // The article box is ready for the next article.
  clearArticleBox();
  if (!tools->rowAdded(rows_.line(r.row).code)) focusBox(EntryFocus::Article);
  return true;
}

bool InvoiceWindow::takeEntryLine() {
  EntryLine line;
  line.articleText = cmbkala->currentText();
  if (article_.code > 0)
    line.pickedText = chksanbar->isChecked() ? articleInWarehouse(article_.name, article_.warehouse) : article_.name;
  if (tools->edtbarcode->isVisibleTo(this)) line.barcodeText = tools->edtbarcode->text();
  line.quantityGiven = quantityGiven_;
  line.quantity = Tedad->text();
  line.price = Ghymat->text();
  const EntryLineCheck check = checkEntryLine(line);
  switch (check.state) {
    case EntryLineCheck::State::Empty:
      return true;
    case EntryLineCheck::State::Complete:
      return addEntryRow();
    case EntryLineCheck::State::Lacking:
      break;
  }
  warn(windowTitle(), check.message);
  if (check.atBarcode) tools->edtbarcode->setFocus(Qt::TabFocusReason);
  else focusBox(check.focus);
  return false;
}

void InvoiceWindow::clearArticleBox() {
  {
    const QSignalBlocker block(cmbkala);
    cmbkala->setEditText(QString());
  }
  article_ = ArticleEntry{};
  vahed->clear();
  vahed->setEnabled(false);
}

void InvoiceWindow::btnhazfClick() {
  QList<int> chosen;
  // Rows with any cell chosen (some columns are hidden).
  for (const QModelIndex& i : lvprn->selectionModel()->selectedIndexes())
    if (!chosen.contains(i.row())) chosen << i.row();
  if (!removeChosenRows(rows_, chosen, currentTaxStatus)) return;
  bolSthChanged = true;
  if (!marketer.isSet()) return;
  try {
    marketer.wageAmount = computeInvoiceWages(db_, marketer, rows_);
  } catch (const AppError& e) {
    fail(windowTitle(), e.text());  // the rows are gone; the commission stays as it was
  }
  showMarketerLine();
}

bool InvoiceWindow::rowWageAfterEntry(const RowEntryResult& r, const std::vector<InvoiceLine>& before) {
  if (!marketer.isSet() || marketer.calcKind == 1) return true;
  const InvoiceLine& l = rows_.line(r.row);
  try {
    const RowWage w = rowWage(db_, marketer, l.code, l.amount, l.vat);
    rows_.setWage(r.row, w.amount, w.percent);
    marketer.wageAmount = totalInvoiceWage(marketer, rows_);
    showMarketerLine();
    return true;
  } catch (const AppError& e) {
    fail(windowTitle(), e.text());
    if (r.added) rows_.removeAt(r.row);
    else rows_.replace(r.row, before[static_cast<size_t>(r.row)]);
    return false;
  }
}

void InvoiceWindow::btnMarketerClick() {
  QWidget* before = QApplication::focusWidget();
  MarketerDialog dialog(db_, new_chg, this);
  dialog.setMarketer(marketer);
  const int result = dialog.exec();
  // The entry goes on where it was.
  activateWindow();
  if (before && isAncestorOf(before)) before->setFocus();
  if (result == QDialog::Accepted) {
    const MarketerChoice previous = marketer;
    MarketerChoice chosen = dialog.marketer();
    try {
      const double wage = computeInvoiceWages(db_, chosen, rows_);
      if (chosen.calcKind != 1) chosen.wageAmount = wage;
      marketer = chosen;
    } catch (const AppError& e) {
      marketer = previous;
      fail(windowTitle(), e.text());
    }
    bolSthChanged = true;
  } else if (result == MarketerDialog::kRemoved) {
    marketer = MarketerChoice{};
    resetInvoiceWages(rows_);
    bolSthChanged = true;
  }
  showMarketerLine();
}

void InvoiceWindow::showMarketerLine() {
  edtMarketer->setVisible(marketer.isSet());
  if (!marketer.isSet()) return;
  // The discounts of the settlement a stored invoice shows (a new one is
  // settled only as it is saved), whether or not the window is on the screen
  // yet: a stored invoice is loaded before it is shown.
  const double discount = ListView1->isVisibleTo(this) ? storedLines_.sum(QLatin1Char('t')) : 0;
  edtMarketer->setText(marketerLineText(marketer, totalInvoiceWage(marketer, rows_), discount, rows_.total()));
}

void InvoiceWindow::btntagheerClick() {
  if (!btntagheer->isEnabled()) return;
  QList<int> chosen;
  for (const QModelIndex& i : lvprn->selectionModel()->selectedIndexes())
    if (!chosen.contains(i.row())) chosen << i.row();
  if (chosen.isEmpty()) {
    warn(listtext::changeRowCaption(), listtext::noRowSelected());
    return;
  }
  if (chosen.size() > 1) {
    warn(listtext::changeRowCaption(), listtext::moreThanOneRow(), {.retry = true});
    return;
  }
  const int row = chosen.first();
  RowChangeDialog dialog(db_, *this, row);
  if (dialog.exec() == QDialog::Accepted) bolSthChanged = true;
  lvprn->selectionModel()->select(rows_.index(row, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  focusBox(EntryFocus::Article);
}

void InvoiceWindow::reloadClick() {
  if (!checkInvoiceSentToTax(currentTaxStatus, true, false)) return;
  pickStoredInvoice(db_, prefDb_, *this);
}

void InvoiceWindow::takeRetrievedInvoice(const RetrievedInvoice& invoice) {
  rows_.clear();
  for (const InvoiceLine& l : invoice.lines) rows_.append(l);
  bolFromConvertor = invoice.fromConvertor;
  // The marketer comes when the user took it over, else none.
  marketer = MarketerChoice{};
  if (invoice.withMarketer) {
    marketer.id = invoice.marketerId;
    marketer.name = invoice.marketerName;
    marketer.calcKind = invoice.calcKind;
    marketer.wageAmount = invoice.wageAmount;
  }
  showMarketerLine();
  tozihat->setText(invoice.description);
  Faknum->setText(QString::number(invoice.number));
  bolSthChanged = true;
  if (esm->isEnabled()) {
    esm->setEditText(invoice.person);
    personEntered();
    esm->setFocus();
  }
}

void InvoiceWindow::rowsChanged() {
  ghymatkoly->setText(formatAmount(rows_.total()));
  if (marketer.isSet()) showMarketerLine();
  coplvSecMonitor();
}

void InvoiceWindow::percentOfInvoice() {
  InputBoxRequest r;
  r.caption = windowTitle();
  r.prompt = itext::percentPrompt();
  r.maxDigits = 6;
  r.decimalsAllowed = true;
  r.format = snum;
  const QString typed = inputBox(r);
  if (typed.isEmpty()) return;
  if (const auto price = percentPrice(rows_, typed, !options_.decimals(), windowTitle())) Ghymat->setText(*price);
  Ghymat->setFocus();
}

void InvoiceWindow::priceKey() {
  // "%" or D after a number: that percent of the invoice without VAT, whole.
  if (const auto price = percentPrice(rows_, Ghymat->text(), true, windowTitle())) Ghymat->setText(*price);
}

void InvoiceWindow::showBuyPrice() {
  if (!Session::instance().userSeesProfit()) return;
  if (article_.code <= 0) {
    inform(windowTitle(), itext::chooseArticleFirst());
    cmbkala->setFocus(Qt::TabFocusReason);
    return;
  }
  try {
    const QVariant price = db_.scalar(QStringLiteral("SELECT ghymat FROM anbar WHERE cod = ?"), {article_.code});
    inform(windowTitle(), itext::buyPriceLead() + formatAmount(price.toDouble()));
  } catch (const std::exception&) {
    fail(windowTitle(), itext::errorWord());
  }
}

// ---------------------------------------------------------------- settlement

SaveChoices InvoiceWindow::choices() const {
  SaveChoices c;
  c.fakCode = fakCode;
  c.priceColumn = Cmbghymat->currentIndex();
  c.stockPriceRule = stockPriceRule();
  c.printAfterSave = chkprn->isChecked();
  c.printBuyerAddress = prefs_.printAddress;
  c.askDiscount = chkDiscount->isChecked();
  c.cardTerminal = mnuPOS->isChecked();
  c.taxStatus = currentTaxStatus;
  c.invIden = invIden;
  c.billType = billType;
  c.fromConvertor = bolFromConvertor;
  c.decimalsAllowed = options_.decimals();
  c.extraFooter = variable_footer;
  c.printedWidths = printedWidths();
  return c;
}

StockPriceRule InvoiceWindow::stockPriceRule() const {
  if (radmiyangeen->isChecked()) return StockPriceRule::Average;
  if (radnochange->isChecked()) return StockPriceRule::NoChange;
  return StockPriceRule::Today;
}

InvoiceDraft InvoiceWindow::draft() const {
  InvoiceDraft d;
  d.kind = fakkind;
  d.newInvoice = new_chg == DocNew;
  d.number = Faknum->text();
  d.manualNumber = CheckBox1->isChecked();
  d.date = Tarikhfkh->text();
  d.personText = esm->currentText().trimmed();
  d.personCode = code->text();
  d.description = tozihat->text().trimmed();
  d.distributeBeforeSettlement = mnuDiscountDist->isChecked();
  d.autoRowsDisabled = autoRowsDisabled_;
  d.installments = clghest;
  d.marketer = marketer;
  d.choices = choices();
  return d;
}

void InvoiceWindow::settle(SettlementRoad road) {
  if (settling_) return;
  // A row still in the entry line is never dropped without a word.
  settling_ = true;
  const bool entryTaken = takeEntryLine();
  settling_ = false;
  if (!entryTaken) return;
  if (!esm->isEnabled()) tools->showOpenDocuments();
  settling_ = true;
  pnlRight->setEnabled(false);
  // The changes count as unsaved until a save took them (a new invoice is
  // then emptied, a changed one closes).
  InvoiceDraft d = draft();
  if (alwaysGetVarFooter)
    d.askExtraFooter = [this](QString& footer) { editExtraFooter(footer, &alwaysGetVarFooter, this); };
  const CheckResult checks = checkBeforeSettlement(db_, road, options_, d, rows_);
  variable_footer = d.choices.extraFooter;
  esm->setEditText(d.personText);
  code->setText(d.personCode);
  if (d.autoRowsDisabled != autoRowsDisabled_) mnuLaghv->setChecked(d.autoRowsDisabled);
  if (checks.setManualNumber) CheckBox1->setChecked(true);
  if (!checks.go) {
    pnlRight->setEnabled(true);
    settling_ = false;
    focusBox(checks.focus);
    return;
  }
  // The settlement: this window's own for the advanced road, the one line
  // and the save at once for the quick roads.
  const SettlementOutcome outcome = settleInvoiceRequest(db_, settlementRequest(road, d, rows_), this);
  pnlRight->setEnabled(true);
  settling_ = false;
  if (outcome == SettlementOutcome::Saved && new_chg == DocChange) {
    savedChange_ = true;
    closeWindow();
    return;
  }
  if (outcome == SettlementOutcome::Saved && new_chg == DocNew) {
    if (marketer.isSet()) setLastMarketerCalcIndex(marketer.calcKind - 1);
    newInvoice();
    if (!mnuPersonFixed->isChecked() && prefs_.pricePerInvoice && Cmbghymat->isVisible()) Cmbghymat->setFocus();
  }
}

void InvoiceWindow::btnDiscountClick() {
  try {
    askDistributionDiscount(rows_, fakkind);
    bolSthChanged = true;
  } catch (const AppError& e) {
    warn(windowTitle(), e.text());
  }
}

void InvoiceWindow::temporarySaveClick() {
  temporarySave(db_, TemporaryInvoice{fakkind, Faknum->text(), esm->currentText().trimmed(), tozihat->text().trimmed(),
                                      bolFromConvertor, marketer},
                rows_);
}

void InvoiceWindow::newInvoice() {
  rows_.clear();
  clghest.clear();
  marketer = MarketerChoice{};
  showMarketerLine();
  tozihat->clear();
  cmbgooroh->setCurrentIndex(cmbgooroh->count() - 1);
  edtanbarnum->setEditText(itext::allWarehouses());
  loadArticleList();
  vahed->clear();
  Tedad->clear();
  Ghymat->clear();
  edtjoz->setText(QStringLiteral("1"));
  radrooz->setChecked(true);
  bolSthChanged = false;
  if (new_chg == DocNew) {
    if (!mnuPersonFixed->isChecked()) {
      esm->setEditText(QString());
      code->setText(QStringLiteral("-1"));
      setCaption(btnmondeh, itext::balanceCaption());
    }
    Tarikhfkh->setText(FiscalYearGuard::today());
    showNextNumber();
    esm->setFocus();
  } else {
    cmbkala->setFocus();
  }
}

// ---------------------------------------------------------------- focus and keys

void InvoiceWindow::focusBox(EntryFocus focus) {
  switch (focus) {
    case EntryFocus::Person:
      esm->setFocus(Qt::TabFocusReason);
      break;
    case EntryFocus::Number:
      if (CheckBox1->isChecked()) Faknum->setFocus(Qt::TabFocusReason);
      break;
    case EntryFocus::Article:
      (lastedt_ ? lastedt_ : cmbkala)->setFocus(Qt::TabFocusReason);
      break;
    case EntryFocus::Quantity:
      Tedad->setFocus(Qt::TabFocusReason);
      Tedad->selectAll();  // also when the focus comes back from a dialog
      break;
    case EntryFocus::Unit:
      (vahed->isEnabled() ? static_cast<QWidget*>(vahed) : Tedad)->setFocus(Qt::TabFocusReason);
      break;
    case EntryFocus::Price:
      Ghymat->setFocus(Qt::TabFocusReason);
      Ghymat->selectAll();
      break;
    case EntryFocus::None:
      break;
  }
}

void InvoiceWindow::rowDiscountMenuChanged(QAction* changed) {
  // Percent and amount exclude each other; the automatic item needs one of them.
  if (changed == mnuDiscountPercent_ && changed->isChecked()) mnuDiscountAmount_->setChecked(false);
  if (changed == mnuDiscountAmount_ && changed->isChecked()) mnuDiscountPercent_->setChecked(false);
  const bool any = mnuDiscountPercent_->isChecked() || mnuDiscountAmount_->isChecked();
  mnuDiscountAuto_->setEnabled(any);
  const int mode =
      rowDiscountModeFor(mnuDiscountPercent_->isChecked(), mnuDiscountAmount_->isChecked(), mnuDiscountAuto_->isChecked());
  saveRowDiscountMode(mode);
  options_.rowDiscountMode = mode;
  rows_.setDisplayOptions(options_.display());
  lvprn->setColumnHidden(kPrnDiscount, mode == 2 && !getDistributionDiscount());
}

bool InvoiceWindow::enterMovesOn(QObject* watched, QKeyEvent* key) {
  const bool back = key->modifiers() & Qt::ShiftModifier;
  // As a keyboard moves: the box reached has its text selected.
  auto move = [back](QWidget* to) { to->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason); };
  QWidget* unitOrQuantity = vahed->isEnabled() ? static_cast<QWidget*>(vahed) : Tedad;
  if (watched == esm) {
    if (!back) focusBox(EntryFocus::Article);
  } else if (watched == cmbkala) {
    if (!back) move(Tedad);
    else if (esm->isEnabled()) move(esm);
  } else if (watched == Tedad) {
    if (!back) quantityGiven_ = true;  // the quantity offered, taken with Enter
    move(back ? static_cast<QWidget*>(cmbkala) : vahed->isEnabled() ? static_cast<QWidget*>(vahed) : Ghymat);
  } else if (watched == vahed) {
    move(back ? static_cast<QWidget*>(Tedad) : Ghymat);
  } else if (watched == Ghymat) {
    if (back) move(unitOrQuantity);
    else if (btnradif->isEnabled()) btnradifClick();
  } else if (watched == btnradif) {
    if (back) move(Ghymat);
    else btnradifClick();
  } else if (watched == tozihat) {
    focusBox(EntryFocus::Article);
  } else if (watched == Cmbghymat) {
    if (esm->isEnabled()) move(esm);
    else focusBox(EntryFocus::Article);
  } else {
    return false;
  }
  return true;
}

bool InvoiceWindow::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const auto it = windowKeys_.constFind(k->keyCombination().toCombined());
    if (it != windowKeys_.constEnd()) {
      // Claimed before any shortcut is looked for; run when the key comes.
      if (e->type() == QEvent::KeyPress && !k->isAutoRepeat()) (*it)();
      e->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

bool InvoiceWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtMarketer && event->type() == QEvent::MouseButtonPress) {
    edtMarketer->setToolTip(edtMarketer->text());
    btnMarketerClick();
    return true;
  }
  switch (event->type()) {
    case QEvent::FocusIn:
      if (!userMovedFocus(event)) break;
      if (watched == esm) {
        code->setText(QStringLiteral("0"));
        setCaption(btnmondeh, itext::balanceCaption());
      } else if (watched == cmbkala) {
        lastedt_ = cmbkala;
        tools->articleBoxEntered();
        if (update_) loadArticleList(true);
        personPriceColumn();
      } else if (watched == Faknum) {
        fnum = Faknum->text();
      } else if (watched == Ghymat && Session::instance().userPriceLocked()) {
        // The listed price stands for this user.
        QMetaObject::invokeMethod(this, [this] { (btnradif->isEnabled() ? static_cast<QWidget*>(btnradif) : cmbkala)->setFocus(); },
                                  Qt::QueuedConnection);
      } else if (watched == Tedad && mnuAutomaticEntry->isChecked() && article_.code > 0) {
        Tedad->setText(tools->automaticQuantity());
        QMetaObject::invokeMethod(this, &InvoiceWindow::btnradifClick, Qt::QueuedConnection);
      } else if (watched == Tarikhfkh && new_chg == DocNew) {
        QMetaObject::invokeMethod(
            this,
            [this] {
              if (askChangeWorkingDate(true)) Tarikhfkh->setText(FiscalYearGuard::today());
              cmbkala->setFocus();
            },
            Qt::QueuedConnection);
      }
      break;
    case QEvent::FocusOut:
      if (!userMovedFocus(watched, event)) break;
      if (watched == esm) {
        personEntered();
      } else if (watched == cmbkala) {
        articleEntered();
      } else if (watched == Faknum) {
        numberLeft();
      } else if (watched == tozihat) {
        tozihat->setText(tozihat->text().trimmed());
      } else if (watched == edtanbarnum) {
        loadArticleList();
      } else if (watched == Cmbghymat && prefs_.pricePerPerson) {
        rememberPriceColumn(personCode(), Cmbghymat->currentIndex());
      } else if (watched == vahed || watched == Ghymat) {
        Ghymat->setText(limitPriceDigits(Ghymat->text()));
      }
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if ((watched == esm || watched == cmbkala) && !key->text().isEmpty() && !isEnter(key))
        boxBeforeKey_ = static_cast<QComboBox*>(watched)->currentText();
      if (isEnter(key)) {
        if (watched == lvprn) {
          btntagheerClick();
          return true;
        }
        if (watched == esm || watched == cmbkala) {
          // Resolve the box before moving on, as leaving it would.
          QWidget* box = static_cast<QWidget*>(watched);
          if (enterMovesOn(watched, key) && box->hasFocus()) {
            if (watched == esm) personEntered();
            else articleEntered();
          }
          return true;
        }
        if (enterMovesOn(watched, key)) return true;
      }
      if (watched == lvprn && key->text() == QStringLiteral(".")) {
        btnhazfClick();
        return true;
      }
      if (watched == Ghymat && (key->text() == QStringLiteral("%") || key->key() == Qt::Key_D)) {
        priceKey();
        return true;
      }
      // O, or the same key on a Persian layout, shows the buy price.
      if (watched == Ghymat && (key->key() == Qt::Key_O || key->text() == QStringLiteral("خ"))) {
        showBuyPrice();
        return true;
      }
      break;
    }
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (isControlKey(key->key()) || key->text().isEmpty() || key->modifiers() & Qt::ControlModifier) break;
      const bool personPicker = onlyGrids_ || (mnuPartialPerson->isChecked() && !isDigits(esm->currentText()));
      if (watched == esm && personPicker && esm->currentText().size() == 1) {
        openPersonPicker(esm->currentText(), boxBeforeKey_);
        return true;
      }
      const bool goodsPicker = onlyGrids_ || (mnuPartialSearch->isChecked() && !isDigits(cmbkala->currentText()));
      if (watched == cmbkala && goodsPicker && cmbkala->currentText().size() == 1) {
        openGoodsSearch(cmbkala->currentText(), boxBeforeKey_);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void InvoiceWindow::closeWindow() {
  // A child of the main window closes with its frame.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
  else close();
}

void InvoiceWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    if (update_) loadArticleList(true);
    showNextNumber();
    if (new_chg == DocNew) Tarikhfkh->setText(FiscalYearGuard::today());
  }
  QWidget::changeEvent(event);
}

void InvoiceWindow::closeEvent(QCloseEvent* event) {
  if (new_chg == DocNew && !rows_.isEmpty()) {
    const int answer = askAboutUnsavedWork(windowTitle(), itext::saveOnClose());
    if (answer == MR_CANCEL || answer == MR_YES) {
      event->ignore();
      if (answer == MR_YES) settle(SettlementRoad::Advanced);
      return;
    }
  } else if (new_chg == DocChange && bolSthChanged && !savedChange_ && !viewOnly_ && btnsabt->isEnabled()) {
    // A changed stored invoice: Yes settles it again and the window closes
    // once it is saved; No drops the changes; Cancel goes back to them.
    const int answer = askAboutUnsavedWork(windowTitle(), itext::changeSaveOnClose());
    if (answer == MR_YES) settle(SettlementRoad::Advanced);
    if (answer == MR_CANCEL || (answer == MR_YES && !savedChange_)) {
      event->ignore();
      return;
    }
  }
  prefs_.stockPriceRule = stockPriceRule();
  if (new_chg == DocNew) prefs_.print = chkprn->isChecked();
  // The panel as the window shows it, not the window itself: one hidden
  // behind the change-of-user login, closing as the program ends, keeps it.
  prefs_.rightPanel = pnlRight->isVisibleTo(this);
  try {
    saveInvoiceWindowPrefs(fakkind, prefs_,
                           new_chg == DocNew && (fakkind == InvoiceKind::Purchase || fakkind == InvoiceKind::Sale));
  } catch (const AppError& e) {
    warn(windowTitle(), e.text());
  }
  if (new_chg == DocNew) saveLayout(invoiceLayoutFile(), false);
  closeCustomerDisplay();
  event->accept();
  emit closed();
}

void InvoiceWindow::loadStored(const StoredInvoice& inv) {
  const StoredHeader& h = inv.header;
  invIden = h.invIden.isNull() ? QString() : h.invIden.toString();
  currentTaxStatus = h.taxStatus;
  billType = h.billType;
  setWindowTitle(h.kindWord);
  Faknum->setText(QString::number(h.number));
  fnum = Faknum->text();
  esm->setEditText(h.person);
  esm->setEnabled(false);
  code->setText(inv.personCode);
  btnmondeh->setText(formatAmount(inv.personBalance));
  btnmondeh->setEnabled(false);
  Tarikhfkh->setText(h.dateTime.left(10));
  tozihat->setText(h.description);
  rows_.clear();
  QHash<qint64, double> stored;
  for (const InvoiceLine& l : inv.rows) {
    rows_.append(l);
    stored[l.code] += l.quantity * l.ratio;
  }
  rows_.setStoredQuantities(stored);
  ghymatkoly->setText(formatAmount(h.total));
  marketer = inv.marketer;
  clghest = inv.installments;
  // The lines as the invoice window lists them: the amount left on the
  // account without its sign, under the word of its side.
  const SettlementDirection direction = kindDirection(inv.kind);
  SettlementValues shown = inv.settlement;
  for (SettlementLine& l : shown.lines) {
    if (l.letter != QLatin1Char('k')) continue;
    const double amount = toFloat(l.amount);
    l.amount = formatAmount(std::abs(amount));
    l.description = amount > 0 ? sideWord(direction)
                               : sideWord(direction == SettlementDirection::Received ? SettlementDirection::Paid
                                                                                     : SettlementDirection::Received);
  }
  storedLines_.setValues(shown);
  storedSettlement_ = inv.settlement.lines;
  btnprint->show();
  storedLines_.setHowCaption(settletext::howColumnLead() + directionWord(direction) + settletext::howColumnTail());
  ListView1->setVisible(storedLines_.count() > 0);
  if (storedLines_.count() > 0) ListView1->selectRow(0);
  if (rows_.count() > 0) lvprn->selectRow(0);
  showMarketerLine();
  viewOnly_ = inv.viewOnly;
  for (QWidget* w : {static_cast<QWidget*>(btnsabt), static_cast<QWidget*>(btnhazf),
                     static_cast<QWidget*>(btntagheer), static_cast<QWidget*>(btnradif)})
    if (viewOnly_) w->setEnabled(false);
  if (!inv.realKind) btnsabt->setEnabled(false);
  bolSthChanged = false;
}

void InvoiceWindow::showAsDeliveryNote() {
  viewOnly_ = true;
  for (QWidget* w : {static_cast<QWidget*>(btnsabt), static_cast<QWidget*>(btnhazf),
                     static_cast<QWidget*>(btntagheer), static_cast<QWidget*>(btnradif)})
    w->setEnabled(false);
  for (int c : {int(kPrnAmount), int(kPrnVat), int(kPrnDiscount), int(kPrnPrice), int(kPrnCost), int(kPrnWagePercent),
                int(kPrnWageAmount)})
    lvprn->setColumnHidden(c, true);
  // The settlement lines keep their letters and descriptions, not their amounts.
  ListView1->setColumnHidden(1, true);
  ghymatkoly->setText(QStringLiteral("0"));
  edtMarketer->hide();
}
