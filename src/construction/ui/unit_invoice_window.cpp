/*
 * Gathers building units into one sale or purchase invoice and passes them to the settlement
 * dialog, whose callback does the saving. The buttons change the in-memory draft and showUnits()
 * redraws the grid and the total from it, so grid row r and draft line r stand for the same unit.
 * The description box is normally read-only: changeDescription() opens it and memoLeft() closes it
 * when the focus leaves. settle() checks the typed fields, takes copies of the invoice and the
 * draft, and closes this window by the settlement's outcome.
 */
#include "construction/ui/unit_invoice_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "books/ui/document_number_box.h"
#include "construction/construction_texts.h"
#include "construction/doc_numbers.h"
#include "construction/ui/land_division_window.h"
#include "construction/ui/deal_settlement_dialog.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/ui/name_column.h"

namespace ct = constructiontext;

// The draft's side is fixed here from the invoice's kind and the window gives no way to change it.
// A change loads the units the stored invoice already holds; a new invoice starts with an empty
// list.
UnitInvoiceWindow::UnitInvoiceWindow(Database& db, const UnitInvoice& invoice, const QString& projectName,
                                     bool change, QWidget* parent)
    : QDialog(parent),
      db_(db),
      invoice_(invoice),
      projectName_(projectName),
      change_(change),
      draft_(change ? UnitInvoiceDraft::ofInvoice(db, invoice) : UnitInvoiceDraft(invoice.sale())) {
  setObjectName(QStringLiteral("BFrmFoorosh"));
  setWindowTitle(invoice.sale() ? words::invoiceSale() : words::invoicePurchase());
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  dcmbkind = new QLabel(invoice.kind, this);
  form->addRow(QStringLiteral("نوع"), dcmbkind);
  // settle() compares the box with this same shortestDecimal form to see whether a stored deal's
  // number was retyped, so the two must stay formatted alike.
  dedtnum = new QLineEdit(shortestDecimal(invoice.fnum), this);
  makeDocumentNumberBox(dedtnum, docNumbersOf(DocCounter::Unit), [this] { return windowTitle(); });
  installSelectAllOnce(dedtnum);  // the next document number
  form->addRow(QStringLiteral("شماره سند"), dedtnum);
  auto* nameRow = new QHBoxLayout;
  dcmbname = new QComboBox(this);
  dcmbname->setEditable(true);
  // A name typed by hand must not become an item of the list, which mirrors persons_.
  dcmbname->setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(dcmbname, QStringLiteral("uvhfak"), QStringLiteral("esm"));
  cmbmondeh = new QLabel(this);
  cmbmondeh->setToolTip(QStringLiteral("مانده شخص"));
  nameRow->addWidget(dcmbname, 1);
  nameRow->addWidget(cmbmondeh);
  form->addRow(QStringLiteral("نام شخص"), nameRow);
  edttarikh = new DateEdit(this);
  edttarikh->setDate(invoice.tarikh.isEmpty() ? currentPostingContext(db).today() : invoice.tarikh);
  form->addRow(QStringLiteral("تاريخ"), edttarikh);
  edttozihat = new QLineEdit(invoice.tozihat, this);
  installDescriptionRules(edttozihat);
  limitToColumn(edttozihat, QStringLiteral("uvhfak"), QStringLiteral("tozihat"));
  form->addRow(QStringLiteral("توضيحات"), edttozihat);
  // The entry date-time is for reading: typedInvoice() takes it from invoice_, not from this box.
  DBEdit6 = new QLineEdit(invoice.tarikhv, this);
  DBEdit6->setReadOnly(true);
  DBEdit6->setFocusPolicy(Qt::NoFocus);
  DBEdit6->setLayoutDirection(Qt::LeftToRight);
  form->addRow(QStringLiteral("تاريخ ورود"), DBEdit6);

  auto* middle = new QHBoxLayout;
  outer->addLayout(middle, 1);
  auto* list = new QVBoxLayout;
  middle->addLayout(list, 1);
  DBGrid1 = new QTableWidget(0, 6, this);
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("نام واحد"), QStringLiteral("مشخصه واحد"), QStringLiteral("اندازه"),
                                      QStringLiteral("واحد"), QStringLiteral("قيمت"), QStringLiteral("قيمت نهايي")});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  keepNamesWhole(DBGrid1, 0, NameRoom::ItsNames);
  list->addWidget(DBGrid1, 1);
  DBMemo1 = new QPlainTextEdit(this);
  DBMemo1->setReadOnly(true);
  DBMemo1->setTabChangesFocus(true);
  DBMemo1->setMaximumHeight(70);
  limitToMemoColumn(DBMemo1);
  list->addWidget(DBMemo1);
  auto* sum = new QHBoxLayout;
  edtsum = new QLineEdit(this);
  edtsum->setReadOnly(true);
  edtsum->setFocusPolicy(Qt::NoFocus);
  sum->addWidget(new QLabel(QStringLiteral("مبلغ كل"), this));
  sum->addWidget(edtsum, 1);
  list->addLayout(sum);

  auto* side = new QVBoxLayout;
  middle->addLayout(side);
  auto button = [this, side](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(this), caption);
    // Without this QDialog could make one of these buttons its default, and Enter would press it.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    side->addWidget(b);
    return b;
  };
  btnpick = button(QStringLiteral("انتخاب واحد . . ."), [this] { pickUnit(); });
  btndel = button(QStringLiteral("حذف"), [this] { removeUnit(); });
  btnprice = button(QStringLiteral("تغيير دادن قيمت"), [this] { changePrice(); });
  btndesc = button(QStringLiteral("تغيير دادن توضيحات"), [this] { changeDescription(); });
  side->addStretch(1);

  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("تسويه"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { settle(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(dcmbname, &QComboBox::currentTextChanged, this, [this] { nameChanged(); });
  connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
  // The memo is watched for the loss of focus, the combo box for that and for Enter, the others
  // for Enter alone.
  for (QWidget* w : std::initializer_list<QWidget*>{dedtnum, dcmbname, edttarikh, edttozihat, DBMemo1, btnok, btncan})
    w->installEventFilter(this);

  // The persons come first, since the name is looked up among them. The explicit nameChanged() is
  // needed for a new invoice: setting an empty name on an already empty box emits no signal, and
  // the balance label would stay blank.
  fillPersons();
  dcmbname->setCurrentText(invoice.esm);
  nameChanged();
  showUnits();
  resize(760, 520);
  dedtnum->setFocus();
}

void UnitInvoiceWindow::fillPersons() {
  persons_ = dealPersonChoices(db_);
  // The first item added to an empty combo box becomes its current one. Signals are held back so
  // that this passing name does not reach nameChanged(), and the text is blanked again before they
  // return.
  dcmbname->blockSignals(true);
  dcmbname->clear();
  for (const DealPersonChoice& p : persons_) dcmbname->addItem(p.esm);
  dcmbname->setCurrentText(QString());
  dcmbname->blockSignals(false);
}

// Runs at each change of the text, so a half-typed name simply shows the balance as unknown; the
// complaint waits for nameLeft().
void UnitInvoiceWindow::nameChanged() {
  const QString name = dcmbname->currentText();
  for (const DealPersonChoice& p : persons_)
    if (p.esm == name) {
      cmbmondeh->setText(formatAmount(p.mondeh));
      return;
    }
  cmbmondeh->setText(QStringLiteral("نا مشخص"));
}

// Called from eventFilter() when the user leaves the box. An empty name may be left, as settle()
// asks for it later; an undefined one is reported, cleared and the focus brought back.
void UnitInvoiceWindow::nameLeft() {
  const QString name = dcmbname->currentText().trimmed();
  if (name.isEmpty()) return;
  for (const DealPersonChoice& p : persons_)
    if (p.esm == name) return;
  showDlg(1, QString(), ct::personNotDefined());
  dcmbname->setCurrentText(QString());
  dcmbname->setFocus();
}

// Empty when no row is current or the row has no draft line, which callers take as nothing chosen.
std::optional<qint64> UnitInvoiceWindow::currentVid() const {
  const int r = DBGrid1->currentRow();
  if (r < 0 || r >= draft_.lines().size()) return std::nullopt;
  return draft_.lines().at(r).unit.vid;
}

void UnitInvoiceWindow::showUnits() {
  // Read before the row count changes, because shrinking the table can move the current row. After
  // the last of three units is removed, keep is 2 and is bounded to row 1; with no earlier row, -1
  // becomes 0.
  const int keep = DBGrid1->currentRow();
  const QList<UnitInvoiceLine>& lines = draft_.lines();
  DBGrid1->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < lines.size(); ++r) {
    const UnitInvoiceLine& l = lines.at(r);
    const QStringList cells{l.unit.vname,         l.unit.vmo,         shortestDecimal(l.unit.vsize),
                            l.unit.vVahed,        formatAmount(l.price), formatAmount(l.finalPrice())};
    // The table owns its items and deletes the one it replaces, so redrawing leaks nothing.
    for (int c = 0; c < cells.size(); ++c) DBGrid1->setItem(r, c, new QTableWidgetItem(cells.at(c)));
  }
  if (!lines.isEmpty()) DBGrid1->setCurrentCell(qBound(0, keep, DBGrid1->rowCount() - 1), 0);
  edtsum->setText(formatAmount(draft_.total()));
  // Called directly as well, because currentCellChanged is not emitted when the current cell stays
  // the same, though its description may differ.
  showCurrent();
}

void UnitInvoiceWindow::showCurrent() {
  // While a description is being typed, a redraw must not replace the text.
  if (editingDescription_) return;
  const int r = DBGrid1->currentRow();
  DBMemo1->setPlainText(r >= 0 && r < draft_.lines().size() ? draft_.description(draft_.lines().at(r).unit)
                                                            : QString());
}

// The picker offers a unit through the callback, which answers with the draft's refusal text or
// nothing when the unit was added. The draft appends, so after outcome -3 the new unit is the last
// row and is made current.
void UnitInvoiceWindow::pickUnit() {
  LandDivisionWindow picker(db_, invoice_.pid, projectName_, this);
  picker.setPickerMode(draft_.sale(), [this](const BuildingUnit& unit, double price) {
    return draft_.pick(unit, price, invoice_.fid);
  });
  picker.exec();
  if (picker.pickOutcome() != -3) return;
  showUnits();
  DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, 0);
}

// Touches the draft alone; a stored unit keeps its link until the settlement is saved.
void UnitInvoiceWindow::removeUnit() {
  const auto vid = currentVid();
  if (!vid) return;
  draft_.remove(*vid);
  showUnits();
}

// An empty answer or one that does not convert leaves the price as it was. Zero is accepted here;
// a total that is not positive is put to the user in settle().
void UnitInvoiceWindow::changePrice() {
  const int r = DBGrid1->currentRow();
  if (r < 0 || r >= draft_.lines().size()) return;
  InputBoxRequest req;
  req.caption = ct::priceChangeCaption();
  req.prompt = ct::priceChangePrompt();
  req.defaultText = formatAmount(draft_.lines().at(r).price);
  req.format = snum_sprator;
  req.maxDigits = 15;
  req.decimalsAllowed = startupSettings().decimalsAllowed;
  const QString answer = inputBox(req).trimmed();
  if (answer.isEmpty()) return;
  double price = 0;
  try {
    price = toFloat(cleanNumber(answer));
  } catch (const ConversionError&) {
    return;
  }
  draft_.setPrice(draft_.lines().at(r).unit.vid, price);
  showUnits();
}

void UnitInvoiceWindow::changeDescription() {
  if (!currentVid()) return;
  // Marks the edit as open before the focus moves. The read-only memo can take the focus too, and
  // memoLeft() must then ask nothing.
  editingDescription_ = true;
  DBMemo1->setReadOnly(false);
  DBMemo1->setFocus();
}

void UnitInvoiceWindow::memoLeft() {
  if (!editingDescription_) return;
  const auto vid = currentVid();
  if (ask(windowTitle(), ct::saveChangesQuestion())) {
    if (vid)
      draft_.setDescription(*vid, DBMemo1->toPlainText());
    else
      inform(windowTitle(), ct::chooseUnitFirst());
  }
  // The flag is cleared before the redraw, since showCurrent() returns early while it is set.
  // After a "no" the redraw puts the draft's description back in place of the rejected text.
  editingDescription_ = false;
  DBMemo1->setReadOnly(true);
  showUnits();
}

UnitInvoice UnitInvoiceWindow::typedInvoice() const {
  // Starting from the stored record keeps what the window does not edit, such as the key, the
  // project and the state read with the invoice.
  UnitInvoice i = invoice_;
  i.fnum = asciiDigits(dedtnum->text()).toDouble();
  i.esm = dcmbname->currentText().trimmed();
  // Stays -1 when no defined person bears the typed name.
  i.code = -1;
  for (const DealPersonChoice& p : persons_)
    if (p.esm == i.esm) i.code = p.code;
  i.tarikh = asciiDigits(edttarikh->text());
  i.tozihat = edttozihat->text();
  i.ghymatkoly = draft_.total();
  return i;
}

// Checks run in the order name, date, total, number; the first that fails returns with the focus
// where it can be put right, and the settlement does not open.
void UnitInvoiceWindow::settle() {
  const QString caption = windowTitle();
  if (dcmbname->currentText().trimmed().isEmpty()) {
    inform(caption, ct::personMissing());
    dcmbname->setFocus();
    return;
  }
  if (!validateShamsiDate(edttarikh, true)) {
    edttarikh->setFocus();
    return;
  }
  const UnitInvoice inv = typedInvoice();
  if (!confirmNonPositive(shortestDecimal(inv.ghymatkoly), ct::totalNotPositive())) {
    btnpick->setFocus();
    return;
  }
  // A new deal's number, or one typed over a stored deal's, is held to the
  // numbers' rule.
  const QString typedNumber = asciiDigits(dedtnum->text()).trimmed();
  // With 12 stored, a change that still reads 12 skips the check, while 13 goes through it; a new
  // deal is checked in either case.
  if ((!change_ || typedNumber != shortestDecimal(invoice_.fnum)) &&
      !docNumberAccepted(db_, DocCounter::Unit, typedNumber, caption)) {
    dedtnum->setFocus();
    return;
  }
  DealPaymentEntry payment(inv.ghymatkoly);
  if (change_) {
    payment = storedUnitPayment(db_, invoice_);
    // The stored payment was made for the old total; units or prices may have changed since, so
    // the new total replaces it.
    payment.setTotal(inv.ghymatkoly);
  }
  // The callback holds copies, so what is saved is the invoice as it stood when the dialog opened.
  // The posting context is fetched inside the callback, at the moment of saving.
  const UnitInvoiceDraft units = draft_;
  Database& db = db_;
  const QString project = projectName_;
  const bool change = change_;
  DealSettlementDialog dialog(
      db_, inv.header(), projectName_, payment,
      [&db, inv, units, project, change](const DealPayment& pay, const QString& caption) {
        return settleUnitInvoice(currentPostingContext(db), UnitInvoiceSave{inv, units, pay, project, change}, caption);
      },
      this);
  dialog.exec();
  outcome_ = dialog.outcome();
  // Saved and failed both close the window. A cancelled settlement leaves it open with the draft
  // intact, so the user can correct and settle again.
  if (outcome_ == -3)
    accept();
  else if (outcome_ == -4)
    reject();
}

// Enter steps to the next field instead of reaching the dialog. The two bottom buttons are left
// out so Enter can press them, and the memo so it can start a new line. Focus events are acted on
// and still passed along.
bool UnitInvoiceWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && userMovedFocus(watched, event)) {
    if (watched == dcmbname) guard(guardCaption(this), [this] { nameLeft(); });
    if (watched == DBMemo1) guard(guardCaption(this), [this] { memoLeft(); });
  }
  if (event->type() == QEvent::KeyPress && watched != DBMemo1) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key) && watched != btnok && watched != btncan) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// False covers a missing invoice, a cancel and a failed save alike.
bool editUnitInvoice(Database& db, qint64 fid, const QString& projectName, QWidget* parent) {
  const auto stored = readUnitInvoice(db, fid);
  if (!stored) return false;
  UnitInvoiceWindow window(db, *stored, projectName, true, parent);
  window.exec();
  return window.outcome() == -3;
}
