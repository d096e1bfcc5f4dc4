/*
 * Runs the entry window for a personnel photo receipt, which holds a single service line.
 * resetForShow and openChange fill the fields, and edits to count, price or prepayment go through
 * setkolmondeh, which works out VAT, total and remainder. receiptToSave then gathers the form into
 * one value, and the check, the print, the save and the test for unsaved work all read that value.
 * service_ carries the price and VAT terms and settle_ the payments and discount, so both must be
 * current before totals are computed. newchgrec steers the flow: -1 for a new receipt, -2 for a
 * change of a stored one.
 */
#include "photo/ui/personnel_receipt_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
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
#include "foundation/entry_guard.h"
#include "foundation/help_window.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "photo/photo_routines.h"
#include "photo/photo_texts.h"
#include "photo/receipt_counters.h"
#include "photo/receipt_list_texts.h"
#include "photo/receipt_loader.h"
#include "photo/receipt_pictures.h"
#include "photo/receipt_prefs.h"
#include "photo/ui/consumables_dialog.h"
#include "photo/ui/photo_receipt_hooks.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "photo/ui/receipt_line_models.h"
#include "photo/ui/receipt_window_texts.h"

namespace {

// Goes both to the base class and to loadPhotoWindowPrefs in resetForShow, so the two name the
// same section.
const QString kPersonnelPrefsSection = QStringLiteral("ghabz");

// NoInsert keeps Qt from adding typed text to the list on Enter; priceFromList adds new types and
// sizes itself. The typed length is tied to the database column that receives it.
QComboBox* personnelEditableBox(QWidget* parent, const QString& table, const QString& column) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(box->lineEdit(), table, column);
  return box;
}

// Amounts are handled as double, which holds every whole number of 15 digits exactly. Read-only
// boxes are the ones setkolmondeh fills.
AmountEdit* personnelAmount(QWidget* parent, bool readOnly) {
  auto* e = new AmountEdit(parent);
  e->setMaxDigits(15);
  e->setDecimalsAllowed(startupSettings().decimalsAllowed);
  e->setReadOnly(readOnly);
  return e;
}

}  // namespace

// Builds the widgets first and connects them last, so values set while building do not run the
// handlers.
PersonnelReceiptWindow::PersonnelReceiptWindow(Database& db, QWidget* parent)
    : PhotoReceiptWindow(db, kPersonnelPrefsSection, parent) {
  numberCounter_ = ReceiptCounters::personnelCounter();
  setObjectName(QStringLiteral("KFrmzohor"));
  setWindowTitle(receipttext::personnelCaption());
  auto* outer = new QHBoxLayout(this);
  auto* form = new QGridLayout;
  edttarikh = new DateEdit(this);
  edtnum = new QLineEdit(this);
  // The caption is passed as a function, so the title is read when it is needed and not fixed
  // here.
  makeDocumentNumberBox(edtnum, documentCounter(QStringLiteral("anums"), ReceiptCounters::personnelCounter()),
                        [this] { return windowTitle(); });
  installSelectAllOnce(edtnum);  // the next receipt number
  edtArchiveNO = new QLineEdit(this);
  limitToColumn(edtArchiveNO, QStringLiteral("AFish"), QStringLiteral("archive_no"));
  edtesm = personnelEditableBox(this, QStringLiteral("AFish"), QStringLiteral("shakhs"));
  edtMobNO = new QLineEdit(this);
  limitToColumn(edtMobNO, QStringLiteral("AFish"), QStringLiteral("tel_mob"));
  lblService = new QLabel(receipttext::personnelServiceShown(), this);
  cmbtype = personnelEditableBox(this, QStringLiteral("AFishDet"), QStringLiteral("BW"));
  cmbsize = personnelEditableBox(this, QStringLiteral("AFishDet"), QStringLiteral("Andazeh"));
  cmbsize->setLayoutDirection(Qt::LeftToRight);  // a size such as 3*4 reads as typed
  edttedad = personnelAmount(this, false);
  cmbvahed = new QComboBox(this);
  lblvahed = new QLabel(this);
  lblvahed->hide();
  edtghymat = personnelAmount(this, false);
  edtkol = personnelAmount(this, true);
  edtVAT = personnelAmount(this, true);
  edtpish = personnelAmount(this, false);
  edtpish->setToolTip(QStringLiteral("F11"));
  edtmondeh = personnelAmount(this, true);
  edttahvil = new DateEdit(this, true);
  edtsaatt = new QLineEdit(this);
  edtsaatt->setInputMask(QStringLiteral("99:99"));
  edtsaatt->setLayoutDirection(Qt::LeftToRight);
  edttozihat = new QLineEdit(this);
  limitToColumn(edttozihat, QStringLiteral("AFish"), QStringLiteral("tozihat"));
  for (DateEdit* d : {edttarikh, edttahvil}) d->setToolTip(receipttext::dateHint());
  auto* unitRow = new QHBoxLayout;
  unitRow->addWidget(cmbvahed, 1);
  unitRow->addWidget(lblvahed);
  // The order here is the order on screen, since the index becomes the grid row. The unit entry
  // has a null widget because its row holds two widgets in a layout of their own.
  const QList<std::pair<QString, QWidget*>> fields = {
      {receipttext::dateLabel(), dateWithSpinner(edttarikh, &upDownGhabz)}, {receipttext::numberLabel(), edtnum},
      {receipttext::archiveLabel(), edtArchiveNO},   {receipttext::nameLabel(), edtesm},
      {receipttext::mobileLabel(), edtMobNO},        {QString(), lblService},
      {receipttext::typeLabel(), cmbtype},           {receipttext::sizeLabel(), cmbsize},
      {receipttext::countLabel(), edttedad},         {receipttext::unitLabel(), nullptr},
      {receipttext::priceLabel(), edtghymat},        {receipttext::vatLabel(), edtVAT},
      {receipttext::totalLabel(), edtkol},           {receipttext::prepaymentLabel(), edtpish},
      {receipttext::remainderLabel(), edtmondeh},    {receipttext::deliveryDateLabel(), dateWithSpinner(edttahvil, &UpDownDate)},
      {receipttext::deliveryTimeLabel(), edtsaatt},  {receipttext::notesLabel(), edttozihat}};
  for (int i = 0; i < fields.size(); ++i) {
    form->addWidget(new QLabel(fields[i].first, this), i, 0);
    // A null widget stands for unitRow, so a second null entry would put the same layout into the
    // grid twice.
    if (fields[i].second)
      form->addWidget(fields[i].second, i, 1);
    else
      form->addLayout(unitRow, i, 1);
  }
  chkprn = captioned(new QCheckBox(this), receipttext::printAfterSave());
  chknaghd = captioned(new QCheckBox(this), receipttext::prepaymentAsCash());
  // Hidden, yet still in use: its state is loaded from the preferences, enters the remainder in
  // setkolmondeh and goes back out through currentPrefs. The hidden spshakhs below is likewise
  // loaded and returned.
  chknaghd->hide();
  spshakhs = captioned(new QCheckBox(this), receipttext::saveNameToggle());
  spshakhs->hide();
  // The fields take rows 0 to 17, so the check box lands in row 18 and moves down by itself when a
  // field is added.
  form->addWidget(chkprn, fields.size(), 1);
  auto* left = new QVBoxLayout;
  left->addLayout(form);
  left->addStretch();
  outer->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  Image1 = new QLabel(this);
  Image1->setFixedSize(220, 220);
  Image1->setFrameShape(QFrame::Box);
  Image1->setAlignment(Qt::AlignCenter);
  right->addWidget(Image1, 0, Qt::AlignHCenter);
  btnok = captioned(new QPushButton(this), receipttext::settlePrepayment());
  BitBtn4 = captioned(new QPushButton(this), QStringLiteral(" ") + receipttext::settleFull());
  BitBtn9 = captioned(new QPushButton(this), receipttext::settleAdvanced());
  BitBtn6 = captioned(new QPushButton(this), receipttext::saveReceipt());
  btnGifts = captioned(new QPushButton(this), receipttext::giftsButton());
  btnprn = captioned(new QPushButton(this), receipttext::printButton());
  btnPictures = captioned(new QPushButton(this), receipttext::picturesButton());
  btnProfit = captioned(new QPushButton(this), receipttext::profitButton());
  btnHelp = captioned(new QPushButton(this), receipttext::helpButton());
  for (QPushButton* b : {btnok, BitBtn4, BitBtn9, BitBtn6, btnGifts, btnprn, btnPictures, btnProfit, btnHelp})
    right->addWidget(b);
  right->addStretch();
  outer->addLayout(right);

  // The callback only runs on a later click, so it may use members that are set further down.
  giftsPanel_ = makeGiftsPanel([this] { newGift(); });
  pnlAdditions = giftsPanel_.panel;
  DBGrid1 = giftsPanel_.grid;
  btnNewGift = giftsPanel_.add;
  btnDeleteGift = giftsPanel_.remove;
  btnBack = giftsPanel_.back;
  keepGridLayout(DBGrid1, receipttext::personnelGiftsLayout());

  // The picture's menu.
  pictureMenu = new QMenu(this);
  mnuAutoShow = captioned(pictureMenu->addAction(QString()), receiptlisttext::autoPictureItem());
  mnuAutoShow->setCheckable(true);
  // Set before the toggled signal is connected; otherwise loading the preference would at once
  // write it back.
  mnuAutoShow->setChecked(photoAutoShowPicture());
  connect(mnuAutoShow, &QAction::toggled, this,
          [this](bool on) { guard(guardCaption(this), [on] { savePhotoAutoShowPicture(on); }); });
  connect(captioned(pictureMenu->addAction(QString()), receiptlisttext::showPictureItem()), &QAction::triggered, this,
          guarded(this, [this] {
            refuseFile(picpath, FileUse::Read);
            showThumbnail(readPicture(picpath));
          }));
  connect(captioned(pictureMenu->addAction(QString()), receiptlisttext::picturePathItem()), &QAction::triggered, this,
          [this] { inform(QString(), ltrIsolate(picpath)); });
  connect(captioned(pictureMenu->addAction(QString()), receiptlisttext::openFolderItem()), &QAction::triggered, this,
          [this] { openPictureFolder(makan, phototext::noPictureOrFolder(), this); });
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu wants screen coordinates, while the signal gives a point inside the picture label.
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pictureMenu->popup(Image1->mapToGlobal(at)); });

  connectSettleParts();
  connect(btnGifts, &QPushButton::clicked, this, [this] { showGiftsPanel(giftsPanel_, 640, 80); });
  connect(btnProfit, &QPushButton::clicked, this, guarded(this, [this] { showProfit(); }));
  connect(btnprn, &QPushButton::clicked, this, guarded(this, [this] {
            printPhotoReceipt(*this, PhotoFamily::Personnel, receiptToSave().receipt, oldTime, QString());
          }));
  // picpath, the picture and makan go in as variables for the dialog to fill, and the thumbnail is
  // redrawn only when it returns true.
  connect(btnPictures, &QPushButton::clicked, this, guarded(this, [this] {
            QImage picture;
            if (openPhotoPictures(*this, db_, picpath, picture, makan)) showThumbnail(picture);
          }));
  connect(btnHelp, &QPushButton::clicked, this,
          [] { WindowRegistry::open(kHelpTopicWindow, receipttext::personnelHelpTopic()); });
  // activated fires only when the user picks an item. The setCurrentIndex calls in this class
  // therefore never convert the price, which matters in openChange, where the stored price already
  // belongs to the stored unit.
  connect(cmbvahed, &QComboBox::activated, this, [this](int i) { guard(guardCaption(this), [this, i] { unitChanged(i); }); });
  // textChanged also fires when code changes the text, so filling the form recomputes too. The
  // total, VAT and remainder boxes are left out because setkolmondeh writes them, and listening to
  // them would make it call itself.
  for (AmountEdit* e : {edttedad, edtghymat, edtpish})
    connect(e, &QLineEdit::textChanged, this, [this] { setkolmondeh(); });
  // The element type is spelled out because the widgets are of different classes and a plain
  // braced list could not settle on one. A new entry field must be added here to get the Enter,
  // date and window keys of eventFilter.
  for (QWidget* w : std::initializer_list<QWidget*>{edttarikh, edtnum, edtArchiveNO, edtesm, edtMobNO, cmbtype, cmbsize,
                                                    edttedad, cmbvahed, edtghymat, edtpish, edttahvil, edtsaatt,
                                                    edttozihat})
    w->installEventFilter(this);
  colourWhileEntered({edttarikh, edtnum, edtArchiveNO, edtesm, edtMobNO, cmbtype, cmbsize, edttedad, cmbvahed, edtghymat,
                      edtpish, edttahvil, edtsaatt, edttozihat});
  resize(820, 640);
}

PersonnelReceiptWindow::~PersonnelReceiptWindow() = default;

// The QPointer turns null when the window is destroyed with its parent, so the next call makes a
// fresh one instead of returning a dangling pointer. While a window lives, db and parent of later
// calls are ignored.
PersonnelReceiptWindow& PersonnelReceiptWindow::shared(Database& db, QWidget* parent) {
  static QPointer<PersonnelReceiptWindow> window;
  if (!window) window = new PersonnelReceiptWindow(db, parent);
  return *window;
}

// A null picture empties the frame. Others are scaled to fit the 220 by 220 label with their
// proportions kept: 1100 by 550 becomes 220 by 110.
void PersonnelReceiptWindow::showThumbnail(const QImage& picture) {
  if (picture.isNull()) {
    Image1->clear();
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Reloads the service and rebuilds the unit list while keeping the chosen unit if it still exists.
// It replaces service_ and fjoz, so the terms openChange took from a stored line are lost, and the
// totals need a new setkolmondeh afterwards.
void PersonnelReceiptWindow::readService() {
  service_ = readPersonnelService(db_);
  // Read before clear(), which would lose it.
  const QString unit = cmbvahed->currentText();
  cmbvahed->clear();
  // Without a service the unit list stays empty and fjoz keeps its last value; the users of
  // service_ test for this case.
  if (!service_) return;
  cmbvahed->addItem(service_->vahed1);
  // The second unit is optional. When present it always has index 1, and priceFromList,
  // unitChanged and receiptToSave rely on that position.
  if (!service_->vahed2.trimmed().isEmpty()) cmbvahed->addItem(service_->vahed2);
  cmbvahed->setEnabled(cmbvahed->count() > 1);
  fjoz = service_->joz;
  const int kept = cmbvahed->findText(unit);
  // findText gives -1 when the earlier unit is gone, and the first unit is taken then.
  cmbvahed->setCurrentIndex(kept < 0 ? 0 : kept);
}

// Empties the form for any opening. newchgrec must already be set, because the print box depends
// on it.
void PersonnelReceiptWindow::resetForShow() {
  readService();
  // readService keeps the last unit, but a fresh form starts with the first one, the unit that
  // goes with the price set below.
  cmbvahed->setCurrentIndex(0);
  lblvahed->hide();
  if (service_) edtghymat->setValue(service_->ghymatf);
  edttarikh->setDate(todayShamsi());
  // The casts give all elements one type, which a braced list in a range-for needs.
  for (QLineEdit* e : {static_cast<QLineEdit*>(edtkol), static_cast<QLineEdit*>(edttedad),
                       static_cast<QLineEdit*>(edtpish), static_cast<QLineEdit*>(edtmondeh), edtMobNO, edttozihat,
                       edtArchiveNO, static_cast<QLineEdit*>(edtVAT)})
    e->clear();
  edtesm->setEditText(QString());
  cmbtype->setEditText(QString());
  cmbsize->setEditText(QString());
  edttahvil->setDate(QString());
  edtsaatt->clear();
  gifts_->setGifts({});
  settle_ = PhotoSettlement{};
  Image1->clear();
  picpath.clear();
  makan.clear();
  // Adding items to an empty combo box makes Qt select the first one, so the text is blanked after
  // the fill; otherwise the form would open with a name, type or size nobody chose.
  auto refill = [](QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
    box->setEditText(QString());
  };
  refill(cmbtype, photoPriceListValues(db_, QStringLiteral("nov")));
  refill(cmbsize, photoPriceListValues(db_, QStringLiteral("andazeh")));
  refill(edtesm, photoCustomerNames(db_));
  const PhotoWindowPrefs prefs = loadPhotoWindowPrefs(kPersonnelPrefsSection);
  spshakhs->setChecked(prefs.saveNames);
  // Printing after saving is preset only for a new receipt; a change starts with it off whatever
  // the preference says.
  chkprn->setChecked(newchgrec == -1 && prefs.print);
  chknaghd->setChecked(prefs.prepaymentAsCash);
}

// madeWay comes first, and when it refuses, the form stays untouched. opened_ is dropped because
// only a change has a stored state to compare with.
void PersonnelReceiptWindow::openNew() {
  if (!madeWay()) return;
  opened_.reset();
  startNew(ReceiptCounters::personnelCounter());
  showCentred();
  edtesm->setFocus();
}

// Returns false, without showing the window, when madeWay refuses or the receipt cannot be loaded.
// The single line is filled in here, after showStoredReceipt.
bool PersonnelReceiptWindow::openChange(qint64 fid) {
  if (!madeWay()) return false;
  const std::optional<StoredPhotoReceipt> stored = startChange(fid);
  if (!stored) return false;
  showStoredReceipt(fid, *stored);
  if (photoAutoShowPicture() && !picpath.isEmpty()) showThumbnail(readPicture(picpath));
  if (!stored->receipt.lines.isEmpty()) {
    const PhotoReceiptLine& l = stored->receipt.lines.first();
    cmbtype->setEditText(l.bw);
    cmbsize->setEditText(l.andazeh);
    edttedad->setValue(l.tedad);
    const int unit = cmbvahed->findText(l.vahed);
    // A unit the service no longer offers cannot be selected, so the box falls back to the first
    // one and the label beside it shows the stored name.
    cmbvahed->setCurrentIndex(unit < 0 ? 0 : unit);
    lblvahed->setText(l.vahed);
    lblvahed->setVisible(unit < 0);
    fjoz = l.joz;
    edtghymat->setValue(l.ghymat);
    // The stored line's own price and VAT terms replace the current ones in memory, so a receipt
    // made at another rate keeps its rate when the totals are computed again.
    if (service_) {
      service_->ghymat = l.ghymat1;
      service_->vatPercent = l.vatPercent;
      service_->vatIncluded = l.vatIncluded != 0;
    }
  }
  // Needed although the fields already triggered it: those runs came before the VAT terms above
  // were replaced.
  setkolmondeh();
  // The starting point is read back from the form, not taken from the stored record, so
  // holdsUnsavedWork compares like with like. It must follow the last fill, or an untouched
  // receipt would count as changed.
  opened_ = receiptToSave().receipt;
  showCentred();
  edtesm->setFocus();
  return true;
}

// A new receipt's work is its count; a stored one's any change of it.
bool PersonnelReceiptWindow::holdsUnsavedWork() const {
  // A hidden window never holds anything up, even if its fields still have values.
  if (!isVisible()) return false;
  if (newchgrec == -2) return opened_ && receiptToSave().receipt != *opened_;
  return edttedad->value() != 0 || gifts_->rowCount() > 0;
}

// Recomputes from the fields each time and keeps no running sums, so it can be called at any
// moment. Without a service the VAT rate is 0.
void PersonnelReceiptWindow::setkolmondeh() {
  const double percent = service_ ? service_->vatPercent : 0;
  const PersonnelTotals t = personnelTotals(edtghymat->value(), edttedad->value(), percent, service_ && service_->vatIncluded);
  edtkol->setValue(t.total);
  // When personnelTotals gives no VAT figure, the box keeps what it showed.
  if (t.vat) edtVAT->setValue(*t.vat);
  // Payments, discount and the cash box enter here too, so a change in settle_ needs another call.
  edtmondeh->setValue(photoShownRemainder(t.total, edtpish->value(), settle_.naghd, settle_.gn, settle_.linesTotal(),
                                          settle_.takhfif, chknaghd->isChecked()));
}

// Runs whenever the type or size box loses focus and writes the price anew, replacing one typed by
// hand. A pair with no row in the price list gives 0.
void PersonnelReceiptWindow::priceFromList() {
  for (QComboBox* box : {cmbtype, cmbsize})
    if (!box->currentText().isEmpty() && box->findText(box->currentText()) < 0) box->addItem(box->currentText());
  // List prices are per first unit. With fjoz 12 and a list price of 100, the second unit gives
  // 1200 and the first 100.
  const double joz = cmbvahed->currentIndex() == 1 ? fjoz : 1;
  QSqlQuery q = db_.query(QStringLiteral("SELECT ghymat FROM ANovAn WHERE kalaid = ? AND nov = ? AND andazeh = ?"),
                          {kPersonnelServiceCode, cmbtype->currentText(), cmbsize->currentText()});
  edtghymat->setValue(q.next() ? roundHalfEven(q.value(0).toDouble() * joz) : 0);
}

// Converts the shown price instead of looking it up, so a hand-typed price survives a change of
// unit. With fjoz 12, 100 becomes 1200 for the second unit and 1200 goes back to 100 for the
// first.
void PersonnelReceiptWindow::unitChanged(int index) {
  // With one unit there is nothing to convert, and a zero fjoz would divide by zero.
  if (cmbvahed->count() < 2 || fjoz == 0) return;
  double price = edtghymat->value();
  price = index == 1 ? price * fjoz : price / fjoz;
  if (!startupSettings().decimalsAllowed) price = roundHalfEven(price);
  edtghymat->setValue(price);
  // The user has now picked a listed unit, so the stored unit's name no longer applies.
  lblvahed->hide();
}

void PersonnelReceiptWindow::nameLeft() { rememberName(edtesm); }

// The number, date and name on the form go along as the gift's description. An empty answer adds
// nothing.
void PersonnelReceiptWindow::newGift() {
  const std::optional<PhotoGiftLine> gift =
      askGift(QLatin1Char('a'), phototext::personnelLead() + edtnum->text() + QLatin1Char('-') + edttarikh->text() +
                                    QLatin1Char(' ') + edtesm->currentText());
  if (gift) gifts_->append(*gift);
}

// Takes gifts and discount from the shown total: 500000 less 40000 in gifts and 10000 discount
// leaves 450000. Nothing is stored.
void PersonnelReceiptWindow::showProfit() {
  const double total = roundHalfEven(edtkol->value());
  const double giftsValue = roundHalfEven(gifts_->total());
  const QString nl = QStringLiteral("\r\n");
  showDlg(0, receipttext::profitCaption(),
          receipttext::personnelProfit() + formatAmount(total) + nl + receipttext::profitGifts() +
              formatAmount(giftsValue) + nl + receipttext::profitDiscount() + formatAmount(settle_.takhfif) + nl +
              receipttext::profitRule() + nl + receipttext::profitTotal() +
              formatAmount(total - giftsValue - settle_.takhfif));
}

// Reads the form without changing it, so it is fit for checks and comparisons as well as saving. A
// new field must be added here, or it is neither saved nor noticed as a change.
PhotoReceiptToSave PersonnelReceiptWindow::receiptToSave() const {
  PhotoReceiptToSave r;
  PhotoReceiptHeader& h = r.receipt.header;
  h.fnum = edtnum->text().trimmed();
  h.tarikhv = edttarikh->text();
  h.shakhs = edtesm->currentText().trimmed();
  h.khf = photowords::photoSale();
  h.tarikht = edttahvil->text();
  h.saatt = edtsaatt->text();
  h.ghymatkol = edtkol->value();
  h.pish = edtpish->value();
  h.naghd = settle_.naghd;
  h.gn = settle_.gn;
  h.takhfif = settle_.takhfif;
  h.makan = makan;
  h.pic = picpath;
  h.tozihat = edttozihat->text();
  h.telMob = edtMobNO->text();
  h.archiveNo = edtArchiveNO->text();
  PhotoReceiptLine l;
  l.kalaid = kPersonnelServiceCode;
  // A fixed name stands in when the service could not be read, so the line still has an article
  // name.
  l.kala = service_ ? service_->kala : words::articlePersonnelService();
  l.tedad = edttedad->value();
  l.vahed = cmbvahed->currentText();
  // Same rule as in priceFromList: fjoz counts only for the second unit, and the first is stored
  // with 1.
  l.joz = cmbvahed->currentIndex() == 1 ? fjoz : 1;
  l.ghymat = edtghymat->value();
  l.ghymat1 = service_ ? service_->ghymat : 0;
  l.bw = cmbtype->currentText();
  l.andazeh = cmbsize->currentText();
  l.vatPercent = service_ ? service_->vatPercent : 0;
  l.vatIncluded = service_ && service_->vatIncluded ? 1 : 0;
  l.vatVal = edtVAT->value();
  r.receipt.lines = {l};
  r.receipt.gifts = gifts_->gifts();
  r.receipt.payments = settle_.payments;
  // Only a change names the receipt it replaces; for a new one changeOf keeps its default.
  if (newchgrec == -2) r.changeOf = oldfid;
  r.shownNumber = shownNumber_;
  return r;
}

// Moves to the field a check points at. Values without a box here leave the focus where it is.
void PersonnelReceiptWindow::focusField(PhotoReceiptField field) {
  switch (field) {
    case PhotoReceiptField::Number: edtnum->setFocus(); break;
    case PhotoReceiptField::Name: edtesm->setFocus(); break;
    case PhotoReceiptField::Type: cmbtype->setFocus(); break;
    case PhotoReceiptField::Size: cmbsize->setFocus(); break;
    case PhotoReceiptField::Date: edttarikh->setFocus(); break;
    case PhotoReceiptField::Mobile: edtMobNO->setFocus(); break;
    case PhotoReceiptField::Count: edttedad->setFocus(); break;
    case PhotoReceiptField::Price: edtghymat->setFocus(); break;
    case PhotoReceiptField::DeliveryDate: edttahvil->setFocus(); break;
    case PhotoReceiptField::DeliveryTime: edtsaatt->setFocus(); break;
    case PhotoReceiptField::Remainder: edtmondeh->setFocus(); break;
    default: break;
  }
}

// Count and price go over as typed text besides the numbers in the receipt, and the type and size
// as shown in their boxes.
PhotoReceiptField PersonnelReceiptWindow::checkReceipt() {
  return checkPersonnelReceipt(receiptToSave().receipt, cmbtype->currentText(), cmbsize->currentText(), edttedad->text(),
                               edtghymat->text(), edtmondeh->value(), windowTitle());
}

PhotoWindowPrefs PersonnelReceiptWindow::currentPrefs() const {
  // Filled by position: save names, print, prepayment as cash. All three are bool, so a swapped
  // order would still compile.
  return {spshakhs->isChecked(), chkprn->isChecked(), chknaghd->isChecked()};
}

// Sums are those on the form at this moment, so setkolmondeh must have run after the last change.
PhotoSettleRequest PersonnelReceiptWindow::settleRequest() const {
  PhotoSettleRequest r;
  r.number = edtnum->text();
  r.paying = false;
  r.sharh = phototext::personnelLead() + edtnum->text() + QLatin1Char('-') + edtesm->currentText();
  r.prepayment = edtpish->value();
  r.total = edtkol->value();
  r.remainder = edtmondeh->value();
  return r;
}

// Saves a snapshot taken once at the start, and prints from that same snapshot, so the paper
// matches what was handed to the save.
void PersonnelReceiptWindow::saveReceipt() {
  const PhotoReceiptToSave r = receiptToSave();
  const std::optional<SavedPhotoReceipt> saved = savePersonnelReceipt(currentPostingContext(db_), r, windowTitle());
  // After a failed save the entries stay for another try. The service is read again, and a new
  // receipt also gets the next number; a change keeps its own.
  if (!saved) {
    readService();
    if (newchgrec == -1) {
      showNextNumber(ReceiptCounters::personnelCounter());
    }
    return;
  }
  if (chkprn->isChecked()) {
    PhotoReceipt printed = r.receipt;
    // The paper carries the number and time the save returned, which need not be the number shown
    // on the form.
    printed.header.fnum = saved->number;
    printPhotoReceipt(*this, PhotoFamily::Personnel, printed, saved->time, QString());
  }
  // Comes last, since it may empty the form and the print check box is read above.
  closeChangeOrClear();
}

// Readies the form for the next receipt in a row. Unlike resetForShow it leaves type, size and
// price, so a run of similar receipts needs only a new name and count.
void PersonnelReceiptWindow::clearForNext() {
  edttarikh->setDate(todayShamsi());
  edtesm->setEditText(QString());
  for (QLineEdit* e : {static_cast<QLineEdit*>(edttedad), static_cast<QLineEdit*>(edtpish),
                       static_cast<QLineEdit*>(edtmondeh), edtMobNO, edttozihat, edtArchiveNO})
    e->clear();
  edttahvil->setDate(QString());
  edtsaatt->clear();
  gifts_->setGifts({});
  settle_ = PhotoSettlement{};
  Image1->clear();
  picpath.clear();
  makan.clear();
  showNextNumber(ReceiptCounters::personnelCounter());
  // Clearing the fields above computed totals with the old settlement and service, so the service
  // is reloaded and setkolmondeh runs once more after both are reset.
  readService();
  setkolmondeh();
  edtesm->setFocus();
}

bool PersonnelReceiptWindow::eventFilter(QObject* watched, QEvent* event) {
  // A window key reaches the window even from a field that takes every key
  // (the amounts).
  if (event->type() == QEvent::KeyPress && windowKeys_.run(*this, static_cast<QKeyEvent*>(event))) return true;
  // Leaving a field is only observed: the event still goes on to the widget below, which needs it
  // to drop its cursor and focus frame.
  if (event->type() == QEvent::FocusOut && watched == edtesm) nameLeft();
  if (event->type() == QEvent::FocusOut && (watched == cmbtype || watched == cmbsize)) priceFromList();
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Date keys are tried before Enter is handled, so a date field can use a key for itself.
  if (takeDateKey(watched, key)) return true;
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return QWidget::eventFilter(watched, event);
  // Enter walks forward and Shift+Enter back. The name and unit boxes name their next field
  // outright, so those two steps do not depend on the tab order.
  if (key->modifiers() & Qt::ShiftModifier)
    focusNextPrevChild(false);
  else if (watched == edtesm)
    edtMobNO->setFocus();
  else if (watched == cmbvahed)
    edtghymat->setFocus();
  else
    focusNextPrevChild(true);
  // Reports Enter as handled, so the field does not act on it as well.
  return true;
}

// Entry point for callers that hold only a receipt id. The result of openChange is dropped, so the
// caller does not learn whether the receipt opened.
void loadPersonnelReceipt(Database& db, QWidget* parent, qint64 fid) {
  PersonnelReceiptWindow::shared(db, parent).openChange(fid);
}
