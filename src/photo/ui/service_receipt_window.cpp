/*
 * Builds and runs the entry window for a photo service receipt of one of four kinds: sale,
 * purchase and the return of each. An article picked in the goods search passes through setArticle
 * and addLine into lines_, after which setmondeh2 works out the total and the remainder from the
 * lines, the prepayment and settle_. receiptToSave gathers the widgets and models into one value,
 * which checking, saving, printing and the unsaved-work test all use. The kind has to be set
 * before stored content is loaded, because cmbfkhChange empties the lines, gifts and settlement.
 * eventFilter drives the Enter key, the search on typing and the price lookup.
 */
#include "photo/ui/service_receipt_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/document_numbers.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "books/ui/document_number_box.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/entry_guard.h"
#include "foundation/help_window.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "goods/goods_common.h"
#include "goods/ui/goods_item_dialog.h"
#include "goods/ui/goods_search_dialog.h"
#include "invoicing/invoice_settings.h"
#include "invoicing/row_entry.h"
#include "persons/ui/person_picker_dialog.h"
#include "printing/print_settings.h"
#include "photo/photo_routines.h"
#include "photo/photo_texts.h"
#include "photo/receipt_counters.h"
#include "photo/receipt_loader.h"
#include "photo/receipt_prefs.h"
#include "photo/service_receipt_save.h"
#include "photo/ui/consumables_dialog.h"
#include "photo/ui/photo_receipt_hooks.h"
#include "photo/ui/receipt_line_models.h"
#include "photo/ui/receipt_window_texts.h"

namespace {

// The base class constructor and resetForShow both take this key, so the preferences are read from
// the section the base was given.
const QString kServicePrefsSection = QStringLiteral("fak");

// The money word of the prints.
QString photoCurrencyWord() {
  const QString word = currentPrintSettings().currencyWord;
  // An empty setting falls back to the rial word, so the balance lines are never built with an
  // empty currency word.
  return word.isEmpty() ? QStringLiteral("ریال") : word;
}

// Appends its own WHERE to articleRowSelect, so that text must end before any condition. No row
// gives nullopt, and openArticleSearch then leaves the entry as it was.
std::optional<ArticleRow> serviceArticleByCode(Database& db, qint64 cod) {
  QSqlQuery q = db.query(articleRowSelect() + QStringLiteral(" WHERE cod = ?"), {cod});
  if (!q.next()) return std::nullopt;
  return readArticleRow(q);
}

QLabel* serviceLabel(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

QLineEdit* serviceTimeEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  // With this mask an untouched edit reads ":" and not an empty string, and receiptToSave passes
  // that text on as it stands.
  e->setInputMask(QStringLiteral("99:99"));
  e->setLayoutDirection(Qt::LeftToRight);
  e->setMaximumWidth(70);
  return e;
}

}  // namespace

// The widgets are made first and wired afterwards, so filling the combo boxes here runs none of
// the handlers. The entry fields are emptied and the preferences read in resetForShow, not here.
ServiceReceiptWindow::ServiceReceiptWindow(Database& db, QWidget* parent)
    : PhotoReceiptWindow(db, kServicePrefsSection, parent) {
  numberCounter_ = ReceiptCounters::serviceCounter();
  setObjectName(QStringLiteral("KfrmKhadamat"));
  setWindowTitle(receipttext::serviceCaption());
  lines_ = new PhotoLinesModel(this);
  auto* outer = new QVBoxLayout(this);

  // Header
  auto* header = new QGridLayout;
  cmbfkh = new QComboBox(this);
  // The order of these items is part of the logic: kind() returns the index, 0 sale, 1 purchase, 2
  // sale return, 3 purchase return, and settleRequest casts it to PhotoKind. Inserting or moving
  // an item changes the meaning of every comparison with kind().
  cmbfkh->addItems({photowords::photoSale(), photowords::photoPurchase(), photowords::photoSaleReturn(), photowords::photoPurchaseReturn()});
  edtnum = new QLineEdit(this);
  makeDocumentNumberBox(edtnum, documentCounter(QStringLiteral("anums"), ReceiptCounters::serviceCounter()),
                        [this] { return windowTitle(); });
  installSelectAllOnce(edtnum);  // the next receipt number
  edttarikh = new DateEdit(this);
  edtArchiveNO = new QLineEdit(this);
  limitToColumn(edtArchiveNO, QStringLiteral("AFish"), QStringLiteral("archive_no"));
  cmbPersonKind = new QComboBox(this);
  cmbPersonKind->addItems({receipttext::personCasual(), receipttext::personAccount()});
  edtesm = new QComboBox(this);
  edtesm->setEditable(true);
  // Without NoInsert, Enter in this editable box would add whatever was typed to the list of
  // names.
  edtesm->setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(edtesm->lineEdit(), QStringLiteral("AFish"), QStringLiteral("shakhs"));
  BtnHesab = new QPushButton(QStringLiteral("..."), this);
  // Hidden here, yet its caption is still kept up to date: dropPerson sets "...", while pickPerson
  // and openChange write the person code.
  BtnHesab->hide();
  spshakhs = new QToolButton(this);
  spshakhs->setCheckable(true);
  spshakhs->setText(receipttext::saveNameToggle());
  // Hidden, but its checked state still counts: resetForShow loads it from the preferences and
  // currentPrefs hands it back.
  spshakhs->hide();
  edtMobNO = new QLineEdit(this);
  limitToColumn(edtMobNO, QStringLiteral("AFish"), QStringLiteral("tel_mob"));
  edttarikhanjam = new DateEdit(this, true);
  edtsaatanjam = serviceTimeEdit(this);
  edttahvil = new DateEdit(this, true);
  edtsaatt = serviceTimeEdit(this);
  edttozihat = new QLineEdit(this);
  limitToColumn(edttozihat, QStringLiteral("AFish"), QStringLiteral("tozihat"));
  shBuy = new QFrame(this);
  shBuy->setFixedSize(24, 24);
  shBuy->setFrameShape(QFrame::Box);
  for (DateEdit* d : {edttarikh, edttarikhanjam, edttahvil}) d->setToolTip(receipttext::dateHint());
  header->addWidget(serviceLabel(receipttext::kindLabel(), this), 0, 0);
  header->addWidget(cmbfkh, 0, 1);
  header->addWidget(serviceLabel(receipttext::numberLabel(), this), 0, 2);
  header->addWidget(edtnum, 0, 3);
  header->addWidget(serviceLabel(receipttext::dateLabel(), this), 0, 4);
  header->addWidget(dateWithSpinner(edttarikh, &upDownGhabz), 0, 5);
  header->addWidget(serviceLabel(receipttext::archiveLabel(), this), 0, 6);
  header->addWidget(edtArchiveNO, 0, 7);
  header->addWidget(shBuy, 0, 8);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(edtesm, 1);
  nameRow->addWidget(BtnHesab);
  nameRow->addWidget(spshakhs);
  header->addWidget(serviceLabel(receipttext::nameLabel(), this), 1, 0);
  header->addWidget(cmbPersonKind, 1, 1);
  header->addLayout(nameRow, 1, 2, 1, 3);
  header->addWidget(serviceLabel(receipttext::mobileLabel(), this), 1, 5);
  header->addWidget(edtMobNO, 1, 6, 1, 2);
  header->addWidget(serviceLabel(receipttext::workDateLabel(), this), 2, 0);
  header->addWidget(dateWithSpinner(edttarikhanjam, &UpDownAnjam), 2, 1);
  header->addWidget(serviceLabel(receipttext::workTimeLabel(), this), 2, 2);
  header->addWidget(edtsaatanjam, 2, 3);
  header->addWidget(serviceLabel(receipttext::deliveryDateLabel(), this), 2, 4);
  header->addWidget(dateWithSpinner(edttahvil, &UpDownDate), 2, 5);
  header->addWidget(serviceLabel(receipttext::deliveryTimeLabel(), this), 2, 6);
  header->addWidget(edtsaatt, 2, 7);
  header->addWidget(serviceLabel(receipttext::notesLabel(), this), 3, 0);
  header->addWidget(edttozihat, 3, 1, 1, 7);
  outer->addLayout(header);

  // Article entry
  auto* entry = new QGridLayout;
  edtkalas = new QLineEdit(this);
  cmbtype = new QComboBox(this);
  cmbtype->setEditable(true);
  cmbtype->setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(cmbtype->lineEdit(), QStringLiteral("AFishDet"), QStringLiteral("BW"));
  cmbsize = new QComboBox(this);
  cmbsize->setEditable(true);
  cmbsize->setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(cmbsize->lineEdit(), QStringLiteral("AFishDet"), QStringLiteral("Andazeh"));
  cmbsize->setLayoutDirection(Qt::LeftToRight);  // a size such as 3*4 reads as typed
  edttedad = new AmountEdit(this);
  edttedad->setMaxDigits(15);
  edttedad->setDecimalsAllowed(startupSettings().decimalsAllowed);
  cmbvahed = new QComboBox(this);
  edtghymat = new AmountEdit(this);
  edtghymat->setMaxDigits(15);
  edtghymat->setDecimalsAllowed(startupSettings().decimalsAllowed);
  BitBtn1 = captioned(new QPushButton(this), receipttext::addLine());
  const QList<std::pair<QString, QWidget*>> entryFields = {
      {receipttext::articleLabel(), edtkalas}, {receipttext::typeLabel(), cmbtype},
      {receipttext::sizeLabel(), cmbsize},     {receipttext::countLabel(), edttedad},
      {receipttext::unitLabel(), cmbvahed},    {receipttext::priceLabel(), edtghymat}};
  // The position in the list is the grid column, with the label on row 0 and the field on row 1.
  // Six fields take columns 0 to 5, so the add button lands in column 6 beside the edits.
  for (int i = 0; i < entryFields.size(); ++i) {
    entry->addWidget(new QLabel(entryFields[i].first, this), 0, i);
    entry->addWidget(entryFields[i].second, 1, i);
  }
  entry->setColumnStretch(0, 3);
  entry->addWidget(BitBtn1, 1, entryFields.size());
  outer->addLayout(entry);

  // Lines
  DBGrid2 = new QTableView(this);
  // The model has to be set before the columns are hidden and given a resize mode, because the
  // header has no sections to address until then.
  DBGrid2->setModel(lines_);
  DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The two hidden columns stay in the model, so their values still travel with the lines.
  DBGrid2->setColumnHidden(PhotoLinesModel::VatPercent, true);
  DBGrid2->setColumnHidden(PhotoLinesModel::Group, true);
  DBGrid2->horizontalHeader()->setSectionResizeMode(PhotoLinesModel::Name, QHeaderView::Stretch);
  DBGrid2->horizontalHeader()->setSectionsClickable(true);
  // The order passed is fixed, so a second click on the same heading sorts ascending again and
  // does not reverse the rows.
  connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { lines_->sort(column, Qt::AscendingOrder); });
  outer->addWidget(DBGrid2, 1);
  auto* totalRow = new QHBoxLayout;
  BitBtn8 = captioned(new QPushButton(this), receipttext::deleteLine());
  edtkol = new AmountEdit(this);
  edtkol->setReadOnly(true);
  totalRow->addWidget(BitBtn8);
  totalRow->addStretch();
  totalRow->addWidget(new QLabel(receipttext::totalLabel(), this));
  totalRow->addWidget(edtkol);
  outer->addLayout(totalRow);

  // Settlement
  auto* settleRow = new QHBoxLayout;
  edtpish = new AmountEdit(this);
  edtpish->setMaxDigits(15);
  edtpish->setDecimalsAllowed(startupSettings().decimalsAllowed);
  edtpish->setToolTip(QStringLiteral("F11"));
  edtmondeh = new AmountEdit(this);
  edtmondeh->setReadOnly(true);
  settleRow->addWidget(new QLabel(receipttext::prepaymentLabel(), this));
  settleRow->addWidget(edtpish);
  settleRow->addWidget(new QLabel(receipttext::remainderLabel(), this));
  settleRow->addWidget(edtmondeh);
  chkprn = captioned(new QCheckBox(this), receipttext::printAfterSave());
  chknaghd = captioned(new QCheckBox(this), receipttext::prepaymentAsCash());
  // Never shown from here, but setmondeh2 reads its state in the remainder and currentPrefs
  // returns it, so it must keep the value loaded in resetForShow.
  chknaghd->hide();
  settleRow->addWidget(chkprn);
  settleRow->addStretch();
  outer->addLayout(settleRow);
  auto* settleButtons = new QHBoxLayout;
  btnok = captioned(new QPushButton(this), receipttext::settlePrepayment());
  BitBtn4 = captioned(new QPushButton(this), receipttext::settleFull());
  BitBtn9 = captioned(new QPushButton(this), receipttext::settleAdvanced());
  BitBtn6 = captioned(new QPushButton(this), receipttext::saveReceipt());
  for (QPushButton* b : {btnok, BitBtn4, BitBtn9, BitBtn6}) settleButtons->addWidget(b);
  outer->addLayout(settleButtons);
  auto* others = new QHBoxLayout;
  BitBtn10 = captioned(new QPushButton(this), receipttext::giftsButton());
  btnprn = captioned(new QPushButton(this), receipttext::printButton());
  BitBtn3 = captioned(new QPushButton(this), receipttext::picturesButton());
  BitBtn11 = captioned(new QPushButton(this), receipttext::profitButton());
  btnPref = captioned(new QPushButton(this), receipttext::settingsButton());
  BitBtn13 = captioned(new QPushButton(this), receipttext::helpButton());
  for (QPushButton* b : {BitBtn10, btnprn, BitBtn3, BitBtn11, btnPref, BitBtn13}) others->addWidget(b);
  outer->addLayout(others);

  // Gifts panel, over the lines while it shows.
  giftsPanel_ = makeGiftsPanel([this] { newGift(); });
  Panel7 = giftsPanel_.panel;
  DBGrid3 = giftsPanel_.grid;
  BitBtn2 = giftsPanel_.add;
  BitBtn7 = giftsPanel_.remove;
  BitBtn5 = giftsPanel_.back;

  // Settings panel
  pnlConfig = new QFrame(this);
  pnlConfig->setFrameShape(QFrame::StyledPanel);
  pnlConfig->setAutoFillBackground(true);
  auto* config = new QVBoxLayout(pnlConfig);
  auto* rule = new QGroupBox(receipttext::priceRuleTitle(), pnlConfig);
  auto* ruleLayout = new QVBoxLayout(rule);
  radmiyangeen = captioned(new QRadioButton(rule), receipttext::ruleAverage());
  radrooz = captioned(new QRadioButton(rule), receipttext::ruleToday());
  radnochange = captioned(new QRadioButton(rule), receipttext::ruleNoChange());
  // The three buttons share one parent, and Qt lets only one radio button per parent be checked,
  // so radrooz is the rule until loadPriceRule picks another.
  for (QRadioButton* r : {radmiyangeen, radrooz, radnochange}) ruleLayout->addWidget(r);
  radrooz->setChecked(true);
  config->addWidget(rule);
  chkPrintRemain = captioned(new QCheckBox(pnlConfig), receipttext::printRemain());
  config->addWidget(chkPrintRemain);
  auto* configButtons = new QHBoxLayout;
  btnOKConfig = captioned(new QPushButton(pnlConfig), receipttext::saveSettings());
  btnCanConfig = captioned(new QPushButton(pnlConfig), receipttext::back());
  configButtons->addWidget(btnOKConfig);
  configButtons->addWidget(btnCanConfig);
  config->addLayout(configButtons);
  pnlConfig->hide();

  // Wiring
  connect(cmbfkh, &QComboBox::activated, this, guarded(this, [this] { cmbfkhChange(); }));
  connect(cmbPersonKind, &QComboBox::activated, this,
          [this](int i) { guard(guardCaption(this), [this, i] { personKindChanged(i); }); });
  connect(cmbvahed, &QComboBox::activated, this, [this](int i) { guard(guardCaption(this), [this, i] { unitChanged(i); }); });
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { addLine(); }));
  connect(BitBtn8, &QPushButton::clicked, this, guarded(this, [this] {
            // With no current row, row() is -1, and that is the value removeAt receives. The
            // totals are worked out afterwards from whatever lines remain.
            lines_->removeAt(DBGrid2->currentIndex().row());
            setmondeh2();
          }));
  connectSettleParts();
  connect(BitBtn10, &QPushButton::clicked, this, guarded(this, [this] { showGifts(); }));
  connect(BitBtn11, &QPushButton::clicked, this, guarded(this, [this] { showProfit(); }));
  connect(btnPref, &QPushButton::clicked, this, [this] {
    // Centres the panel across the window as it is now: at a width of 1200 the left edge is (1200
    // - 420) / 2 = 390.
    pnlConfig->setGeometry((width() - 420) / 2, 60, 420, pnlConfig->sizeHint().height());
    pnlConfig->show();
    pnlConfig->raise();
    btnCanConfig->setFocus();
  });
  connect(btnOKConfig, &QPushButton::clicked, this, guarded(this, [this] { saveSettings(); }));
  connect(btnCanConfig, &QPushButton::clicked, this, [this] { pnlConfig->hide(); });
  // Listens to clicked and not toggled, so the setChecked in resetForShow does not write the
  // setting back. The value goes into the running settings, which printing reads, and into the
  // stored ones.
  connect(chkPrintRemain, &QCheckBox::clicked, this, guarded(this, [this] {
            startupSettings().printBalanceOnInvoice = chkPrintRemain->isChecked();
            savePrintBalanceOnInvoice(chkPrintRemain->isChecked());
          }));
  // textChanged also fires when code changes the edit, so clearing or setting the prepayment
  // recalculates the total and remainder at once. Code that empties several fields has to allow
  // for that.
  connect(edtpish, &QLineEdit::textChanged, this, [this] { setmondeh2(); });
  connect(btnprn, &QPushButton::clicked, this, guarded(this, [this] {
            // Prints what the form holds now, saved or not, with the time kept in oldTime. After a
            // save, saveReceipt prints with the saved number and time instead.
            printPhotoReceipt(*this, PhotoFamily::Service, receiptToSave().receipt, oldTime, printBalanceLines());
          }));
  connect(BitBtn3, &QPushButton::clicked, this, guarded(this, [this] { openPhotoPictures(*this, db_, picpath, picture_, makan); }));
  connect(BitBtn13, &QPushButton::clicked, this,
          [] { WindowRegistry::open(kHelpTopicWindow, receipttext::serviceHelpTopic()); });
  // The filter is put on the combo boxes and not on their line edits, because an editable
  // QComboBox is the focus proxy of its edit and receives the focus and key events itself. A field
  // left out of this list loses the Enter handling in eventFilter.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbfkh, edtesm, edtMobNO, edttarikh, edtnum, edttarikhanjam,
                                                    edtsaatanjam, edttahvil, edtsaatt, edttozihat, edtArchiveNO, edtkalas,
                                                    cmbtype, cmbsize, edttedad, cmbvahed, edtghymat, edtpish})
    w->installEventFilter(this);
  // The work date and time are missing from this list because they go back to their own colour,
  // given in the second call below, and not to the usual one.
  colourWhileEntered({cmbfkh, edtesm, edtMobNO, edttarikh, edtnum, edttahvil, edtsaatt, edttozihat, edtArchiveNO,
                      edtkalas, cmbtype, cmbsize, edttedad, cmbvahed, edtghymat, edtpish});
  // The work date and time are light yellow at rest.
  const QColor workColour(255, 255, 183);
  for (QWidget* w : std::initializer_list<QWidget*>{edttarikhanjam, edtsaatanjam}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, workColour);
    w->setPalette(p);
  }
  colourWhileEntered({edttarikhanjam, edtsaatanjam}, workColour);
  keepGridLayout(DBGrid2, receipttext::serviceLinesLayout());
  keepGridLayout(DBGrid3, receipttext::serviceGiftsLayout());
  // addLine returns the keyboard here after each line, so that the next article can be typed
  // straight away.
  lastedt = edtkalas;
  resize(1200, 640);
}

ServiceReceiptWindow::~ServiceReceiptWindow() = default;

// One window serves all callers. The database and parent of the first call are the ones used, and
// later arguments are ignored while the window lives. QPointer turns null when the window is
// destroyed, for example along with its parent, and the next call then builds a new one.
ServiceReceiptWindow& ServiceReceiptWindow::shared(Database& db, QWidget* parent) {
  static QPointer<ServiceReceiptWindow> window;
  if (!window) window = new ServiceReceiptWindow(db, parent);
  return *window;
}

// A combo box without a selection gives -1, which counts as 0, a sale, so the result can be used
// as an array index.
int ServiceReceiptWindow::kind() const { return std::max(0, cmbfkh->currentIndex()); }

// Brings the form to its blank state: sale, today's date, no person, no article, no settlement.
// The kind is set without running cmbfkhChange, so openNew and openChange still call that for the
// colour and the price rule.
void ServiceReceiptWindow::resetForShow() {
  chkPrintRemain->setChecked(startupSettings().printBalanceOnInvoice);
  cmbfkh->setCurrentIndex(0);
  cmbfkh->setEnabled(true);
  for (QLineEdit* e : {static_cast<QLineEdit*>(edtkol), edtkalas, static_cast<QLineEdit*>(edttedad),
                       static_cast<QLineEdit*>(edtpish), edttozihat, static_cast<QLineEdit*>(edtmondeh), edtMobNO,
                       edtArchiveNO})
    e->clear();
  edtesm->setEditText(QString());
  cmbtype->setEditText(QString());
  cmbsize->setEditText(QString());
  cmbvahed->clear();
  edttarikh->setDate(todayShamsi());
  edttarikhanjam->setDate(QString());
  edttahvil->setDate(QString());
  edtsaatanjam->clear();
  edtsaatt->clear();
  lines_->setLines({});
  gifts_->setGifts({});
  settle_ = PhotoSettlement{};
  picpath.clear();
  picture_ = QImage();
  makan.clear();
  article_.reset();
  entryPending_ = false;
  // Drops the snapshot of the last opened receipt, so holdsUnsavedWork cannot compare the new
  // content with an old one.
  opened_.reset();
  dropPerson();
  fillSuggestions();
  const PhotoWindowPrefs prefs = loadPhotoWindowPrefs(kServicePrefsSection);
  spshakhs->setChecked(prefs.saveNames);
  chkprn->setChecked(prefs.print);
  chknaghd->setChecked(prefs.prepaymentAsCash);
}

// Reloads the type, size and name lists from the database while keeping what stands in each edit.
void ServiceReceiptWindow::fillSuggestions() {
  auto refill = [](QComboBox* box, const QStringList& items) {
    // The text is saved first because clear() empties the edit too, and filling an empty combo box
    // selects its first item. Without setEditText afterwards, a blank name would turn into the
    // first customer in the list.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
  };
  refill(cmbtype, QStringList{receipttext::typeColour(), receipttext::typeBlackWhite()} + photoPriceListValues(db_, QStringLiteral("nov")));
  refill(cmbsize, photoPriceListValues(db_, QStringLiteral("andazeh")));
  refill(edtesm, photoCustomerNames(db_));
}

void ServiceReceiptWindow::openNew(int kindIndex) {
  // Nothing on the form is touched until madeWay agrees. A refusal leaves the window with its
  // present content.
  if (!madeWay()) return;
  startNew(ReceiptCounters::serviceCounter());
  // printBalanceLines takes this amount off only for a change, and a new receipt has no earlier
  // remainder to take off.
  oldInvRemain = 0;
  // Out-of-range requests are pulled to the nearest kind: -1 becomes 0 and 7 becomes 3.
  cmbfkh->setCurrentIndex(std::clamp(kindIndex, 0, 3));
  cmbfkhChange();
  showCentred();
  edtesm->setFocus();
}

// Fills the form from a stored receipt in a fixed order: kind, stored content, person, totals,
// snapshot. Returns false if the way is not free or startChange yields no receipt.
bool ServiceReceiptWindow::openChange(qint64 fid) {
  if (!madeWay()) return false;
  const std::optional<StoredPhotoReceipt> stored = startChange(fid);
  if (!stored) return false;
  chkprn->setChecked(false);
  const PhotoReceiptHeader& h = stored->receipt.header;
  // A stored word that matches no kind is opened as a sale.
  cmbfkh->setCurrentIndex(static_cast<int>(photoKindOfWord(h.khf).value_or(PhotoKind::Sale)));
  // Must come before the stored content is shown, because it empties the lines, gifts and
  // settlement and zeroes the prepayment.
  cmbfkhChange();
  // The kind cannot be switched while a stored receipt is being changed. resetForShow enables the
  // box again.
  cmbfkh->setEnabled(false);
  showStoredReceipt(fid, *stored);
  // Keeps the remainder as it was stored. printBalanceLines subtracts it to find the balance
  // without this receipt.
  oldInvRemain = h.remainder();
  // A date stored as the bare mask means no date, so the edit is given an empty string instead of
  // the mask text.
  edttarikhanjam->setDate(h.tanjam == emptyDateMask() ? QString() : h.tanjam);
  edtsaatanjam->setText(h.sanjam);
  lines_->setLines(stored->receipt.lines);
  if (stored->ledgerArchived) inform(windowTitle(), phototext::ledgerArchivedChange());
  if (stored->personHasAccount) {
    personHasAccount_ = true;
    // Here 0 stands for a person known to have an account whose code was not looked up, while
    // dropPerson uses -1 for no person at all.
    personCode_ = 0;
    cmbPersonKind->setCurrentIndex(1);
    BtnHesab->setText(QStringLiteral("0"));
  }
  setmondeh2();
  // Taken only after every field is filled, since holdsUnsavedWork compares later states with it.
  // A field filled after this line would make an untouched receipt look changed.
  opened_ = receiptToSave().receipt;
  showCentred();
  edtesm->setFocus();
  return true;
}

// Starts the content again for the chosen kind. Lines and gifts are discarded and not converted,
// because the unit price, the ghymat1 value and the gift letter all depend on the kind. The
// article in the entry row stays and is priced anew.
void ServiceReceiptWindow::cmbfkhChange() {
  lines_->setLines({});
  gifts_->setGifts({});
  settle_ = PhotoSettlement{};
  edtkol->setText(QStringLiteral("0"));
  edtmondeh->setText(QStringLiteral("0"));
  // Changing this text runs setmondeh2 through textChanged, so the lines and settle_ have to be
  // empty by now or the old total would come back.
  edtpish->setText(QStringLiteral("0"));
  refreshArticlePanel();
  showKindColour();
  loadPriceRule();
}

void ServiceReceiptWindow::showKindColour() {
  // Indexed by kind(). The first colour is only a filler, because the frame is hidden for a sale.
  static const QColor colours[] = {QColor(), QColor(255, 255, 91), QColor(168, 227, 255), QColor(151, 218, 139)};
  const int k = kind();
  shBuy->setVisible(k != 0);
  if (k != 0) shBuy->setStyleSheet(QStringLiteral("background-color: %1;").arg(colours[k].name()));
}

// Selects the rule stored for the present kind. Any value other than Average or NoChange shows as
// the rule for today.
void ServiceReceiptWindow::loadPriceRule() {
  switch (photoPriceRule(kind())) {
    case StockPriceRule::Average: radmiyangeen->setChecked(true); break;
    case StockPriceRule::NoChange: radnochange->setChecked(true); break;
    default: radrooz->setChecked(true); break;
  }
}

void ServiceReceiptWindow::saveSettings() {
  // Only kinds 0 and 1 can store a rule. For the two returns the user gets a message and the panel
  // stays open.
  if (kind() > 1) {
    inform(windowTitle(), receipttext::settingsOnlyPurchaseSale());
    return;
  }
  // Saving stores the rule for this kind. receiptToSave reads the same buttons directly, so a
  // choice made here applies to the present receipt even when the panel is closed with Back.
  savePhotoPriceRule(kind(), radmiyangeen->isChecked()   ? StockPriceRule::Average
                             : radnochange->isChecked() ? StockPriceRule::NoChange
                                                        : StockPriceRule::Today);
  pnlConfig->hide();
}

// Lets the user pick an article, or create one when the search asks for it or has no current row.
// Either way the result goes through setArticle, and a cancelled search leaves article_ as it was.
void ServiceReceiptWindow::openArticleSearch(const QString& typed) {
  GoodsSearchDialog& search = GoodsSearchDialog::shared(db_);
  search.ask4CreateArticle = true;
  // A lone space is a way to open the full search, so it is not passed on as search text.
  search.setSearch(typed == QLatin1String(" ") ? QString() : typed);
  const int result = search.exec();
  activateWindow();
  if (result != QDialog::Accepted) {
    edtkalas->selectAll();
    return;
  }
  const std::optional<ArticleRow> row = search.currentRow();
  if (search.forceNew || !row) {
    const std::unique_ptr<GoodsItemDialog> dialog = makeGoodsItemDialog(currentPostingContext(db_), kind() == 1 ? 0 : 1, this);
    dialog->prepareNew();
    // The form is read, given the name and put back whole, so that the values prepareNew filled in
    // are kept.
    GoodsItemForm form = dialog->formValues();
    form.name = search.searchText();
    dialog->setFormValues(form);
    dialog->exec();
    // No code above zero means that nothing was saved. Otherwise the article is read back from the
    // database, so the entry works with the stored row and not with the dialog's values.
    if (dialog->savedCode() > 0)
      if (const auto created = serviceArticleByCode(db_, dialog->savedCode())) setArticle(*created);
    return;
  }
  setArticle(*row);
}

void ServiceReceiptWindow::setArticle(const ArticleRow& row) {
  // Set before refreshArticlePanel, which takes the units and prices from it. entryPending_ marks
  // the entry row as not yet added, and addLine clears it.
  article_ = row;
  entryPending_ = true;
  edtkalas->setText(row.kala);
  refreshArticlePanel();
  // A new line's count starts empty, and its type and size are selected:
  // what is typed replaces them (the window takes the keyboard back from the
  // search only after the focus is set, so nothing selects them on entry).
  edttedad->clear();
  for (QComboBox* box : {cmbtype, cmbsize}) box->lineEdit()->selectAll();
  // For a stocked article refreshArticlePanel has disabled the type box, so entry starts at the
  // count.
  if (cmbtype->isEnabled())
    cmbtype->setFocus();
  else
    edttedad->setFocus();
}

// Sets the units, the type and size boxes and the price from article_ and the kind. With no
// article it only empties the units and leaves the price alone.
void ServiceReceiptWindow::refreshArticlePanel() {
  cmbvahed->clear();
  if (!article_) return;
  cmbvahed->addItem(article_->vahed1);
  // The second unit is offered only if it has a name. With a single unit the box is disabled, and
  // Enter in the count then skips to the price.
  if (!article_->vahed2.trimmed().isEmpty()) cmbvahed->addItem(article_->vahed2);
  cmbvahed->setEnabled(cmbvahed->count() > 1);
  cmbvahed->setCurrentIndex(0);
  const bool service = isNonStockGroup(article_->gooroh);
  cmbtype->setEnabled(service);
  cmbsize->setEnabled(service);
  if (!service) {
    cmbtype->setEditText(QString());
    cmbsize->setEditText(QString());
  }
  const int k = kind();
  // The sale and its return, 0 and 2, use ghymatf, while the two purchase kinds use ghymat. The
  // price is for the first unit, which was selected just above.
  edtghymat->setValue(k == 0 || k == 2 ? article_->ghymatf : article_->ghymat);
  if (service) {
    QSqlQuery q = db_.query(QStringLiteral("SELECT ghymat, ghk FROM ANovAn WHERE kalaid = ? AND nov = ? AND andazeh = ?"),
                            {article_->cod, cmbtype->currentText(), cmbsize->currentText()});
    // A price list row for this article, type and size overrides the article's own price. Without
    // one that price stays, whereas priceFromList puts 0 in the same case.
    if (q.next()) edtghymat->setValue(roundHalfEven(q.value(k == 0 || k == 2 ? 0 : 1).toDouble()));
  }
}

// Called by eventFilter whenever the type or size box loses the focus. It overwrites the price
// field, so a price typed by hand has to come after type and size.
void ServiceReceiptWindow::priceFromList() {
  if (!article_) return;
  // A typed type or size that the list lacks is added, so it can be chosen again for later lines.
  // fillSuggestions rebuilds the lists from the database.
  for (QComboBox* box : {cmbtype, cmbsize})
    if (!box->currentText().isEmpty() && box->findText(box->currentText()) < 0) box->addItem(box->currentText());
  const int k = kind();
  // List prices are per first unit. With joz 12 and a list price of 100, the second unit costs
  // 1200.
  const double factor = cmbvahed->currentIndex() == 1 ? article_->joz : 1;
  QSqlQuery q = db_.query(QStringLiteral("SELECT ghymat, ghk FROM ANovAn WHERE kalaid = ? AND nov = ? AND andazeh = ?"),
                          {article_->cod, cmbtype->currentText(), cmbsize->currentText()});
  edtghymat->setValue(q.next() ? roundHalfEven(q.value(k == 0 || k == 2 ? 0 : 1).toDouble() * factor) : 0);
}

void ServiceReceiptWindow::unitChanged(int index) {
  // A joz of 0 would wipe the price in one direction and divide by zero in the other, so the price
  // is then left alone.
  if (!article_ || cmbvahed->count() < 2 || article_->joz == 0) return;
  double price = edtghymat->value();
  price = index == 1 ? price * article_->joz : price / article_->joz;
  if (!startupSettings().decimalsAllowed) price = roundHalfEven(price);
  edtghymat->setValue(price);
}

// Checks the entry row and appends it to lines_. On refusal it puts the focus on the field
// concerned and returns false, which takeEntryLine passes on to its caller.
bool ServiceReceiptWindow::addLine() {
  // Has to run before the count and price are read, since it normalises the digits typed anywhere
  // in the form.
  normalizeFormDigits(this);
  // Both tests are needed: article_ keeps the last picked article even when its name has been
  // erased from the edit.
  if (!article_ || edtkalas->text().trimmed().isEmpty()) {
    showDlg(0, windowTitle(), receipttext::noArticle());
    edtkalas->setFocus();
    return false;
  }
  if (!confirmNonPositive(edttedad->text(), receipttext::countNotPositive())) {
    edttedad->setFocus();
    return false;
  }
  if (!confirmAmount(edtghymat->text(), windowTitle())) {
    edtghymat->setFocus();
    return false;
  }
  const double factor = cmbvahed->currentIndex() == 1 ? article_->joz : 1;
  const bool service = isNonStockGroup(article_->gooroh);
  const int k = kind();
  PhotoReceiptLine l;
  l.kalaid = article_->cod;
  l.kala = article_->kala;
  l.tedad = edttedad->value();
  l.vahed = cmbvahed->currentText();
  l.joz = factor;
  l.ghymat = edtghymat->value();
  l.bw = cmbtype->currentText();
  l.andazeh = cmbsize->currentText();
  // The unit cost that showProfit subtracts: 0 for a service, the article's ghymat per chosen unit
  // for a sale or its return, and the entered price for purchases. With ghymat 80 and joz 12, a
  // line sold in the second unit carries 960.
  l.ghymat1 = service ? 0 : (k == 0 || k == 2 ? article_->ghymat * factor : l.ghymat);
  l.vatPercent = article_->vatPercent;
  l.vatIncluded = article_->vatIncluded ? 1 : 0;
  l.vatVal = serviceLineVat(article_->vatIncluded, l.vatPercent, l.tedad, l.ghymat);
  l.gooroh = article_->gooroh;
  lines_->append(l);
  // The article stays chosen, so the same one can be added again, but takeEntryLine no longer
  // treats the row as waiting.
  entryPending_ = false;
  setmondeh2();
  if (lastedt) lastedt->setFocus();
  return true;
}

// Deals with an article that was picked but not yet added. True means that nothing is left waiting
// or the line went in, and false means the user has to finish the row first.
bool ServiceReceiptWindow::takeEntryLine() {
  if (!entryPending_) return true;
  EntryLine line;
  line.articleText = edtkalas->text();
  if (article_) line.pickedText = article_->kala;
  // The count box starts empty for each article picked: a count is one typed.
  line.quantityGiven = true;
  line.quantity = edttedad->text();
  line.price = edtghymat->text();
  const EntryLineCheck check = checkEntryLine(line);
  switch (check.state) {
    case EntryLineCheck::State::Empty: return true;
    // A complete row still passes through the questions in addLine, so the answer can be false
    // here as well.
    case EntryLineCheck::State::Complete: return addLine();
    case EntryLineCheck::State::Lacking: break;
  }
  const QString typed = line.articleText.trimmed();
  switch (check.focus) {
    case EntryFocus::Quantity:
      warn(windowTitle(), receipttext::entryCountMissing(typed));
      edttedad->setFocus();
      break;
    case EntryFocus::Price:
      warn(windowTitle(), receipttext::entryPriceMissing(typed));
      edtghymat->setFocus();
      break;
    default:
      warn(windowTitle(), receipttext::entryArticleNotChosen(typed));
      edtkalas->setFocus();
      break;
  }
  return false;
}

// For a change, where newchgrec is -2, the whole receipt is compared with the snapshot, so an
// altered note counts too. For a new receipt only lines, gifts or a waiting entry count, and a
// filled header alone does not.
bool ServiceReceiptWindow::holdsUnsavedWork() const {
  if (!isVisible()) return false;
  if (entryPending_ && !edtkalas->text().trimmed().isEmpty()) return true;
  if (newchgrec == -2) return opened_ && receiptToSave().receipt != *opened_;
  return lines_->rowCount() > 0 || gifts_->rowCount() > 0;
}

double ServiceReceiptWindow::shownTotal() const { return lines_->total(); }

// Has to be called after every change to the lines or the settlement, because nothing here watches
// the model. Only the prepayment edit calls it by itself. Gifts play no part in either figure.
void ServiceReceiptWindow::setmondeh2() {
  edtkol->setValue(shownTotal());
  edtmondeh->setValue(photoShownRemainder(shownTotal(), edtpish->value(), settle_.naghd, settle_.gn,
                                          settle_.linesTotal(), settle_.takhfif, chknaghd->isChecked()));
}

// Forgets the account but leaves the name standing in the edit. personKindChanged and spnewClick
// clear the name themselves.
void ServiceReceiptWindow::dropPerson() {
  personHasAccount_ = false;
  personCode_ = -1;
  BtnHesab->setText(QStringLiteral("..."));
  cmbPersonKind->setCurrentIndex(0);
  edtesm->setEnabled(true);
}

void ServiceReceiptWindow::personKindChanged(int index) {
  if (index == 1) {
    pickPerson();
    return;
  }
  dropPerson();
  edtesm->setEditText(QString());
  edtesm->setFocus();
}

// Opens the picker on the name typed so far and links the receipt to the chosen account.
// personHasAccount_ and personCode_ change only after a real choice.
void ServiceReceiptWindow::pickPerson() {
  oldName_ = edtesm->currentText();
  PersonPickerDialog picker(db_, QString(), this);
  picker.setWindowTitle(receipttext::pickPersonCaption());
  picker.setPickingMode();
  picker.ask4CreatePerson = true;
  picker.cmbesmChange(edtesm->currentText());
  picker.exec();
  const std::optional<PickedPerson> person = picker.cancelled() ? std::nullopt : picker.chosen();
  if (!person) {
    edtesm->setEditText(oldName_);
    edtesm->lineEdit()->selectAll();
    // The user may have just switched the box to the account kind. Without an account it goes back
    // to casual, but a person picked earlier stays linked.
    if (!personHasAccount_) cmbPersonKind->setCurrentIndex(0);
    return;
  }
  edtesm->setEditText(person->esm);
  personHasAccount_ = true;
  personCode_ = person->code;
  BtnHesab->setText(QString::number(person->code));
  cmbPersonKind->setCurrentIndex(1);
  edttarikhanjam->setFocus();
}

void ServiceReceiptWindow::nameLeft() {
  // Only casual names are remembered, since the name of an account holder came from the picker.
  if (!personHasAccount_) rememberName(edtesm);
}

void ServiceReceiptWindow::showGifts() { showGiftsPanel(giftsPanel_, 700, 120); }

void ServiceReceiptWindow::newGift() {
  const int k = kind();
  const std::optional<PhotoGiftLine> gift =
      askGift(k == 0 || k == 3 ? QLatin1Char('a') : QLatin1Char('k'),
              phototext::receiptIssueLead() + edtnum->text() + QLatin1Char('-') + edttarikh->text() + QLatin1Char(' ') +
                  edtesm->currentText());
  if (gift) gifts_->append(*gift);
}

void ServiceReceiptWindow::showProfit() {
  if (kind() != 0) {
    showDlg(2, windowTitle(), receipttext::profitOnlyForSale());
    return;
  }
  double lines = 0;
  // For example, 3 pieces at 100 with a cost of 60 give 120, and after gifts of 20 and a discount
  // of 10 the total shown is 90. Service lines have a cost of 0, so their full price counts.
  for (const PhotoReceiptLine& l : lines_->lines()) lines += l.tedad * (l.ghymat - l.ghymat1);
  lines = roundHalfEven(lines);
  const double giftsValue = roundHalfEven(gifts_->total());
  const QString nl = QStringLiteral("\r\n");
  showDlg(0, receipttext::profitCaption(),
          receipttext::profitLines() + formatAmount(lines) + nl + receipttext::profitGifts() + formatAmount(giftsValue) +
              nl + receipttext::profitDiscount() + formatAmount(settle_.takhfif) + nl + receipttext::profitRule() + nl +
              receipttext::profitTotal() + formatAmount(lines - giftsValue - settle_.takhfif));
}

// Balance text for printing straight from the form. It is empty when the setting is off or the
// person has no account.
QString ServiceReceiptWindow::printBalanceLines() const {
  if (!startupSettings().printBalanceOnInvoice || !personHasAccount_) return QString();
  const double balance = photoPersonBalance(db_, edtesm->currentText().trimmed());
  // While a receipt is being changed, the stored balance already contains its old remainder. A
  // balance of 500 with an old remainder of 100 gives 400 before, and a new remainder of 150 then
  // gives 550 after.
  const double before = newchgrec == -2 ? balance - oldInvRemain : balance;
  return photoBalanceLines(before, before + settle_.remainder(shownTotal()), photoCurrencyWord());
}

// Reads the form without changing anything, so it can also serve the unsaved-work test. A new
// field has to be added here, or it will be neither saved nor noticed as a change.
PhotoReceiptToSave ServiceReceiptWindow::receiptToSave() const {
  PhotoReceiptToSave r;
  PhotoReceiptHeader& h = r.receipt.header;
  h.fnum = edtnum->text().trimmed();
  h.tarikhv = edttarikh->text();
  h.shakhs = edtesm->currentText().trimmed();
  h.khf = cmbfkh->currentText();
  h.tarikht = edttahvil->text();
  h.saatt = edtsaatt->text();
  h.tanjam = edttarikhanjam->text();
  h.sanjam = edtsaatanjam->text();
  // Taken from the lines themselves and not from the total box, which is only a display.
  h.ghymatkol = shownTotal();
  h.pish = edtpish->value();
  h.naghd = settle_.naghd;
  h.gn = settle_.gn;
  h.takhfif = settle_.takhfif;
  h.makan = makan;
  h.pic = picpath;
  h.tozihat = edttozihat->text();
  h.telMob = edtMobNO->text();
  h.archiveNo = edtArchiveNO->text();
  r.receipt.lines = lines_->lines();
  r.receipt.gifts = gifts_->gifts();
  r.receipt.payments = settle_.payments;
  // Set only for a change. Left unset, it marks the receipt as a new one.
  if (newchgrec == -2) r.changeOf = oldfid;
  r.shownNumber = shownNumber_;
  r.personHasAccount = personHasAccount_;
  r.priceRule = radmiyangeen->isChecked()  ? StockPriceRule::Average
                : radnochange->isChecked() ? StockPriceRule::NoChange
                                           : StockPriceRule::Today;
  return r;
}

void ServiceReceiptWindow::focusField(PhotoReceiptField field) {
  switch (field) {
    case PhotoReceiptField::Article: edtkalas->setFocus(); break;
    case PhotoReceiptField::Name: edtesm->setFocus(); break;
    case PhotoReceiptField::Number: edtnum->setFocus(); break;
    case PhotoReceiptField::Date: edttarikh->setFocus(); break;
    case PhotoReceiptField::Mobile: edtMobNO->setFocus(); break;
    case PhotoReceiptField::WorkDate: edttarikhanjam->setFocus(); break;
    case PhotoReceiptField::WorkTime: edtsaatanjam->setFocus(); break;
    case PhotoReceiptField::DeliveryDate: edttahvil->setFocus(); break;
    case PhotoReceiptField::DeliveryTime: edtsaatt->setFocus(); break;
    // The box is read-only but can still take the focus, which shows the user where the problem
    // lies.
    case PhotoReceiptField::Remainder: edtmondeh->setFocus(); break;
    default: break;
  }
}

PhotoReceiptField ServiceReceiptWindow::checkReceipt() {
  // The remainder is checked as shown on the form, so setmondeh2 must have run since the last
  // change.
  return checkServiceReceipt(receiptToSave().receipt, edtmondeh->value(), windowTitle());
}

PhotoWindowPrefs ServiceReceiptWindow::currentPrefs() const {
  // The members are filled by position, so the order must match PhotoWindowPrefs. All three are
  // switches, and a mix-up would compile without complaint.
  return {spshakhs->isChecked(), chkprn->isChecked(), chknaghd->isChecked()};
}

PhotoSettleRequest ServiceReceiptWindow::settleRequest() const {
  PhotoSettleRequest r;
  r.number = edtnum->text();
  // The direction of the money is looked up from the signs of the kind, so the settlement knows
  // whether this receipt pays out or takes in.
  r.paying = photoKindSigns(static_cast<PhotoKind>(kind())).direction == words::paid();
  r.sharh = phototext::receiptIssueLead() + edtnum->text() + QLatin1Char('-') + edtesm->currentText();
  r.prepayment = edtpish->value();
  r.total = shownTotal();
  r.remainder = edtmondeh->value();
  return r;
}

void ServiceReceiptWindow::saveReceipt() {
  // One reading of the form serves both the save and the print, so the paper matches what was
  // stored apart from the number, which comes from the save.
  const PhotoReceiptToSave r = receiptToSave();
  const std::optional<SavedPhotoReceipt> saved = saveServiceReceipt(currentPostingContext(db_), r, windowTitle());
  if (!saved) {
    // After a failed save a new receipt, marked by -1, is given the next number again. A receipt
    // being changed keeps its own, and in both cases the entered content stays on the form.
    if (newchgrec == -1) {
      showNextNumber(ReceiptCounters::serviceCounter());
    }
    return;
  }
  if (chkprn->isChecked()) {
    // The balance lines read after the commit: the balance holds this receipt.
    QString balance;
    if (startupSettings().printBalanceOnInvoice && personHasAccount_) {
      const double all = photoPersonBalance(db_, r.receipt.header.shakhs);
      // Here the balance already includes the receipt, so the earlier figure is found by
      // subtraction: 550 now with a remainder of 150 means 400 before. printBalanceLines works the
      // other way round.
      balance = photoBalanceLines(all - saved->remainder, all, photoCurrencyWord());
    }
    PhotoReceipt printed = r.receipt;
    printed.header.fnum = saved->number;
    printPhotoReceipt(*this, PhotoFamily::Service, printed, saved->time, balance);
  }
  // Comes last, because the printing above still needs the person flag and the print box of this
  // receipt.
  closeChangeOrClear();
}

// Clears the form for another receipt of the same kind. Unlike resetForShow, it leaves the kind,
// the tick boxes and the suggestion lists alone, and it fetches the next number itself.
void ServiceReceiptWindow::spnewClick() {
  dropPerson();
  // The total and remainder stand last on purpose: clearing the prepayment runs setmondeh2, which
  // writes both while the old lines are still present.
  for (QLineEdit* e : {edtkalas, static_cast<QLineEdit*>(edttedad), static_cast<QLineEdit*>(edtpish), edttozihat,
                       edtArchiveNO, edtMobNO, static_cast<QLineEdit*>(edtkol), static_cast<QLineEdit*>(edtmondeh)})
    e->clear();
  edtesm->setEditText(QString());
  edttarikh->setDate(todayShamsi());
  edttarikhanjam->setDate(QString());
  edttahvil->setDate(QString());
  edtsaatanjam->clear();
  edtsaatt->clear();
  gifts_->setGifts({});
  lines_->setLines({});
  settle_ = PhotoSettlement{};
  showNextNumber(ReceiptCounters::serviceCounter());
  picpath.clear();
  makan.clear();
  article_.reset();
  entryPending_ = false;
  showKindColour();
  edtesm->setFocus();
}

// The order of the tests matters: window keys come first, then the reactions to leaving a field,
// then the search keys, and last Enter. The two focus reactions do not return, so the field still
// handles the event itself.
bool ServiceReceiptWindow::eventFilter(QObject* watched, QEvent* event) {
  // A window key reaches the window even from a field that takes every key
  // (the amounts).
  if (event->type() == QEvent::KeyPress && windowKeys_.run(*this, static_cast<QKeyEvent*>(event))) return true;
  if (event->type() == QEvent::FocusOut && watched == edtesm) nameLeft();
  if (event->type() == QEvent::FocusOut && (watched == cmbtype || watched == cmbsize)) priceFromList();
  if (event->type() == QEvent::KeyPress && watched == edtkalas) {
    // A typed letter opens the goods search with what the edit holds.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      // Fully selected text is replaced, otherwise the key is added at the end wherever the cursor
      // stands. With "ab" in the edit, typing c searches for "c" if it is selected and for "abc"
      // if not.
      const QString typed = edtkalas->selectedText() == edtkalas->text() ? key->text() : edtkalas->text() + key->text();
      guard(windowTitle(), [this, typed] { openArticleSearch(typed); });
      return true;
    }
  }
  // Waits for the release because by then the letter is in the edit, and pickPerson starts from
  // that text. Typing over an account holder's name thus means choosing a person again.
  if (event->type() == QEvent::KeyRelease && watched == edtesm && personHasAccount_) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
      pickPerson();
      return true;
    }
  }
  // Everything below handles key presses only, so the cast that follows is valid.
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (takeDateKey(watched, key)) return true;
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return QWidget::eventFilter(watched, event);
  // Shift with Enter goes back one field, as Shift with Tab does.
  if (key->modifiers() & Qt::ShiftModifier) {
    focusNextPrevChild(false);
    return true;
  }
  // These steps are spelled out where Enter should not follow the tab order or has work to do. In
  // the price it adds the line, and in the article edit without a chosen article it opens the
  // search. Other fields just move on.
  if (watched == cmbfkh) edtesm->setFocus();
  else if (watched == edtesm) edtMobNO->setFocus();
  else if (watched == cmbtype) cmbsize->setFocus();
  else if (watched == cmbsize) edttedad->setFocus();
  else if (watched == edttedad) (cmbvahed->isEnabled() ? static_cast<QWidget*>(cmbvahed) : edtghymat)->setFocus();
  else if (watched == cmbvahed) edtghymat->setFocus();
  else if (watched == edtghymat) guard(windowTitle(), [this] { addLine(); });
  else if (watched == edtkalas && !article_) guard(windowTitle(), [this] { openArticleSearch(edtkalas->text()); });
  else focusNextPrevChild(true);
  // The key is used up here, so the field does not act on the same Enter again.
  return true;
}

void loadPhotoReceipt(Database& db, QWidget* parent, qint64 fid) {
  // The answer of openChange is dropped, so the caller does not learn whether the receipt was
  // opened.
  ServiceReceiptWindow::shared(db, parent).openChange(fid);
}
