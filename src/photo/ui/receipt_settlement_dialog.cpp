/*
 * Edits a receipt's settlement in memory. Cash, discount and non-cash amounts live as text in
 * three read-only fields, and cheques and transfers live as rows of a table model; settlement()
 * combines both into one value, from which the sums and the remainder are calculated anew each
 * time. Buttons, double-clicks and Enter lead to addPayment(), which branches on the kind box.
 * Focus decides what removePayment() clears. Every change to an amount or a line must be followed
 * by showRemainder(), because nothing else refreshes that field.
 */
#include "photo/ui/receipt_settlement_dialog.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "banking/cheque_texts.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "books/session.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/window_registry.h"
#include "invoicing/settlement_dialogs.h"
#include "photo/photo_texts.h"

// The payment lines of the dialog: number, bank, date and amount.
class PhotoPaymentLinesModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  const QList<PhotoPaymentLine>& lines() const { return lines_; }
  void append(const PhotoPaymentLine& line) {
    // The view must be told the row range before the list changes. First and last are both the old
    // size: with two lines present, the new one is row 2.
    beginInsertRows(QModelIndex(), static_cast<int>(lines_.size()), static_cast<int>(lines_.size()));
    lines_ << line;
    endInsertRows();
  }
  void removeLine(int row) {
    // A row outside the list is ignored; announcing its removal would break the row count the view
    // keeps.
    if (row < 0 || row >= lines_.size()) return;
    beginRemoveRows(QModelIndex(), row, row);
    lines_.removeAt(row);
    endRemoveRows();
  }
  void setLines(const QList<PhotoPaymentLine>& lines) {
    // Replacing the whole list is a model reset, which also drops the view's selection and current
    // row.
    beginResetModel();
    lines_ = lines;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A table has no child rows, so any valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex& index, int role) const override {
    // Only display text is supplied. The type, description and account number of a line are kept
    // in the list but have no column.
    if (!index.isValid() || role != Qt::DisplayRole) return QVariant();
    const PhotoPaymentLine& l = lines_.at(index.row());
    switch (index.column()) {
      case 0: return l.sanadnum;
      case 1: return l.bank;
      case 2: return l.tarikh;
      case 3: return formatAmount(l.mablagh);
      default: return QVariant();
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
      case 0: return phototext::columnNumber();
      case 1: return phototext::columnBank();
      case 2: return phototext::columnDate();
      case 3: return phototext::columnAmount();
      default: return QVariant();
    }
  }

 private:
  QList<PhotoPaymentLine> lines_;
};

namespace {

// The kinds of the kind box, in its order.
enum PhotoSettlementKind { kPhotoPayCheque = 0, kPhotoPayTransfer, kPhotoPayCash, kPhotoPayDiscount, kPhotoPayNonCash };

const QColor kPhotoPartChosen(0xB9, 0xDB, 0xFF);  // the colour value 16768185
const QColor kPhotoPartIdle(0xF4, 0xF4, 0xF4);  // 16053492

void paintPhotoPart(QLineEdit* edit, const QColor& colour) {
  QPalette p = edit->palette();
  // Works on a copy of the field's palette, so its other colours stay as they are.
  p.setColor(QPalette::Base, colour);
  edit->setPalette(p);
}

// Text that toFloat refuses counts as 0, so calculating the remainder doesn't fail on it. Other
// exceptions pass through.
double photoAmountOf(const QString& text) {
  try {
    return toFloat(text);
  } catch (const ConversionError&) {
    return 0;
  }
}

// Turns the result of a cheque or transfer dialog into a payment line. The amount arrives as text
// and is cleaned before conversion. In this dialog type is 'c' for a cheque and 'h' for a
// transfer, in either direction.
PhotoPaymentLine photoLineOf(const formcheckh& part, QChar type) {
  PhotoPaymentLine line;
  line.sanadnum = part.shoomarehch;
  line.bank = part.bank;
  line.tarikh = part.tarikhcheck;
  line.mablagh = photoAmountOf(cleanNumber(part.mablagh));
  line.type = type;
  line.sharh = part.sharh;
  line.shhesab = part.shoomarehhesab;
  return line;
}

}  // namespace

ReceiptSettlementDialog::ReceiptSettlementDialog(Database& db, const PhotoSettlementRequest& request, QWidget* parent)
    : QDialog(parent), db_(db), request_(request), lines_(new PhotoPaymentLinesModel(this)) {
  setObjectName(QStringLiteral("Kfrmtas"));
  setWindowTitle(phototext::settlementCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* kindRow = new QHBoxLayout;
  cmbkt = new QComboBox(this);
  // The entries must stay in the order of PhotoSettlementKind, since addPayment() compares the
  // current index with those values.
  cmbkt->addItems({phototext::kindCheque(), phototext::kindCardTransfer(), phototext::kindCash(),
                   phototext::kindDiscount(), phototext::kindNonCash()});
  cmbkt->setCurrentIndex(kPhotoPayTransfer);
  btnadd = captioned(new QPushButton(this), phototext::addButton());
  btndel = captioned(new QPushButton(this), phototext::removeButton());
  lblhint = new QLabel(phototext::enterHint(), this);
  kindRow->addWidget(cmbkt, 1);
  kindRow->addWidget(btnadd);
  kindRow->addWidget(btndel);
  layout->addLayout(kindRow);
  layout->addWidget(lblhint);

  auto* amounts = new QGridLayout;
  // The amount fields can't be typed into. The event filter is what makes them usable: it marks
  // the focused one and opens the amount question on Enter or a double-click.
  auto amountEdit = [this] {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignLeft);
    e->setLayoutDirection(Qt::LeftToRight);
    paintPhotoPart(e, kPhotoPartIdle);
    e->installEventFilter(this);
    return e;
  };
  edtnaghd = amountEdit();
  edttakh = amountEdit();
  edtgn = amountEdit();
  amounts->addWidget(buddyLabel(phototext::cashLabel(), edtnaghd, this), 0, 0);
  amounts->addWidget(edtnaghd, 0, 1);
  amounts->addWidget(buddyLabel(phototext::discountLabel(), edttakh, this), 1, 0);
  amounts->addWidget(edttakh, 1, 1);
  amounts->addWidget(buddyLabel(phototext::nonCashLabel(), edtgn, this), 2, 0);
  amounts->addWidget(edtgn, 2, 1);
  layout->addLayout(amounts);

  DBGrid2 = new QTableView(this);
  DBGrid2->setModel(lines_);
  DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid2->verticalHeader()->hide();
  DBGrid2->horizontalHeader()->setStretchLastSection(true);
  DBGrid2->setMinimumHeight(140);
  DBGrid2->installEventFilter(this);
  layout->addWidget(DBGrid2, 1);

  auto* foot = new QHBoxLayout;
  edtmondeh = new QLineEdit(this);
  edtmondeh->setReadOnly(true);
  edtmondeh->setLayoutDirection(Qt::LeftToRight);
  btnok = captioned(new QPushButton(this), phototext::saveReceiptButton());
  foot->addWidget(buddyLabel(phototext::remainderLabel(), edtmondeh, this));
  foot->addWidget(edtmondeh, 1);
  foot->addStretch();
  foot->addWidget(btnok);
  layout->addLayout(foot);
  // In a QDialog push buttons are auto-default, so Enter could press one of them. Turning that off
  // leaves Enter to the event filter.
  for (QPushButton* b : {btnadd, btndel, btnok}) b->setAutoDefault(false);
  cmbkt->installEventFilter(this);

  connect(btnadd, &QPushButton::clicked, this, guarded(this, [this] { addPayment(); }));
  connect(btndel, &QPushButton::clicked, this, guarded(this, [this] { removePayment(); }));
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { confirmSettlement(); }));

  // Fills the dialog from the request. The remainder comes after the lines and the three amounts
  // because it is calculated from what they hold.
  lines_->setLines(request.current.payments);
  edtnaghd->setText(formatAmount(request.current.naghd));
  edtgn->setText(formatAmount(request.current.gn));
  edttakh->setText(formatAmount(request.current.takhfif));
  showRemainder();
  resize(520, 420);
}

ReceiptSettlementDialog::~ReceiptSettlementDialog() = default;

// The field texts are the only store of the three amounts, so whatever is written into a field
// takes effect at the next call.
PhotoSettlement ReceiptSettlementDialog::settlement() const {
  PhotoSettlement s;
  s.payments = lines_->lines();
  s.naghd = photoAmountOf(edtnaghd->text());
  s.gn = photoAmountOf(edtgn->text());
  s.takhfif = photoAmountOf(edttakh->text());
  return s;
}

double ReceiptSettlementDialog::sumOfLines() const { return settlement().linesTotal(); }

double ReceiptSettlementDialog::remainder() const { return settlement().remainder(request_.total); }

void ReceiptSettlementDialog::showRemainder() {
  const double left = remainder();
  edtmondeh->setText(formatAmount(left));
  QPalette p = edtmondeh->palette();
  // A negative remainder, meaning more was settled than the total, shows in red: -50000 is red, 0
  // and 50000 are black.
  p.setColor(QPalette::Text, left < 0 ? Qt::red : Qt::black);
  edtmondeh->setPalette(p);
}

// Records what the remove button will act on and highlights that field. Lines and None leave all
// three fields idle. Losing the focus resets nothing, so the choice survives the move to the
// remove button.
void ReceiptSettlementDialog::select(Selected part) {
  selected_ = part;
  paintPhotoPart(edtnaghd, part == Selected::Cash ? kPhotoPartChosen : kPhotoPartIdle);
  paintPhotoPart(edtgn, part == Selected::NonCash ? kPhotoPartChosen : kPhotoPartIdle);
  paintPhotoPart(edttakh, part == Selected::Discount ? kPhotoPartChosen : kPhotoPartIdle);
}

// The answer replaces the amount in the field and is not added to it; the present amount is
// offered as the default.
void ReceiptSettlementDialog::askAmount(QLineEdit* edit, const QString& prompt) {
  InputBoxRequest r;
  r.caption = windowTitle();
  r.prompt = prompt;
  // With no decimals and at most 15 digits, the amount is a whole number that a double holds
  // exactly.
  r.maxDigits = 15;
  r.decimalsAllowed = false;
  r.format = snum_sprator;
  r.defaultText = edit->text();
  const QString answer = inputBox(r);
  if (answer.isEmpty()) return;  // cancelled
  edit->setText(formatAmount(photoAmountOf(answer)));
  showRemainder();
}

void ReceiptSettlementDialog::addLine(const PhotoPaymentLine& line) {
  lines_->append(line);
  // The new line is the last row, so its index is the size after appending less one. It becomes
  // the current line, ready for removal.
  DBGrid2->setCurrentIndex(lines_->index(static_cast<int>(lines_->lines().size()) - 1, 0));
  showRemainder();
}

// Cash, discount and non-cash each have one field, so adding again overwrites it. A cheque or
// transfer adds a new line each time. Cancelling a question or dialog leaves the settlement as it
// was.
void ReceiptSettlementDialog::addPayment() {
  const bool paying = request_.paying;
  switch (cmbkt->currentIndex()) {
    case kPhotoPayCash: askAmount(edtnaghd, phototext::cashPrompt()); return;
    case kPhotoPayDiscount: askAmount(edttakh, phototext::discountPrompt()); return;
    case kPhotoPayNonCash: askAmount(edtgn, phototext::nonCashPrompt()); return;
    case kPhotoPayCheque: {
      SettlementDialogRequest r;
      // The cheque goes the opposite way to paying: a receipt that pays hands out a cheque, any
      // other receives one.
      r.received = !paying;
      r.caption = paying ? phototext::chequePaidCaption() : phototext::chequeReceivedCaption();
      r.person = phototext::studioPerson();
      r.sharh = request_.sharh;
      r.date = todayShamsi();
      const auto part = WindowRegistry::open(kSettlementChequeDialog, r);
      // Two levels are tested: whether the registry gave an answer at all, and whether that answer
      // holds a cheque. Only then is the inner value read.
      if (part && *part) addLine(photoLineOf(**part, QLatin1Char('c')));
      return;
    }
    case kPhotoPayTransfer: {
      if (paying) {
        // Paid out of the cash box: no bank and no account number.
        formcheckh preset;
        preset.sharh = request_.sharh;
        preset.tarikhcheck = todayShamsi();
        const auto part = askCashTransferDetails(currentPostingContext(db_), preset, this);
        if (!part) return;
        PhotoPaymentLine line = photoLineOf(*part, QLatin1Char('h'));
        // Both are emptied even if the details dialog filled them in, so the stored line carries
        // neither.
        line.bank.clear();
        line.shhesab.clear();
        addLine(line);
        return;
      }
      // The receiving side asks through the registry's own transfer dialog; its result keeps the
      // bank and account number it came with.
      SettlementDialogRequest r;
      r.received = true;
      r.caption = chqtext::receiveTransferCaption() + phototext::studioPerson();
      r.person = phototext::studioPerson();
      r.sharh = request_.sharh;
      r.date = todayShamsi();
      const auto part = WindowRegistry::open(kSettlementTransferInDialog, r);
      if (part && *part) addLine(photoLineOf(**part, QLatin1Char('h')));
      return;
    }
    default: return;
  }
}

// An amount is set to 0, while a payment line is taken out of the list. With no line selected or
// current, or with None chosen, nothing is removed.
void ReceiptSettlementDialog::removePayment() {
  switch (selected_) {
    case Selected::Cash: edtnaghd->setText(QStringLiteral("0")); break;
    case Selected::NonCash: edtgn->setText(QStringLiteral("0")); break;
    case Selected::Discount: edttakh->setText(QStringLiteral("0")); break;
    case Selected::Lines: {
      // The chosen line: the selected one, else the current one.
      const QModelIndexList chosen = DBGrid2->selectionModel()->selectedRows();
      const QModelIndex current = chosen.isEmpty() ? DBGrid2->currentIndex() : chosen.first();
      if (current.isValid()) lines_->removeLine(current.row());
      break;
    }
    case Selected::None: break;
  }
  showRemainder();
}

void ReceiptSettlementDialog::confirmSettlement() {
  // A remainder on either side of 0 may be accepted by the user, for instance when part of the
  // total stays unpaid. Declining returns to the kind box to add more.
  if (remainder() != 0 && !ask(windowTitle(), phototext::remainderNotZero())) {
    cmbkt->setFocus();
    return;
  }
  // This check comes after the question and can't be overridden: agreeing to a remainder doesn't
  // excuse a prepayment that the settlement falls short of.
  if (settlement().prepaymentShort(request_.prepayment) > 0) {
    inform(windowTitle(), phototext::prepaymentNotCovered());
    return;
  }
  accept();
}

bool ReceiptSettlementDialog::eventFilter(QObject* watched, QEvent* event) {
  // part is null for the grid and the kind box. partKind then holds a value without meaning and is
  // used only where part is set.
  QLineEdit* part = watched == edtnaghd ? edtnaghd : watched == edtgn ? edtgn : watched == edttakh ? edttakh : nullptr;
  const int partKind = part == edtnaghd ? kPhotoPayCash : part == edtgn ? kPhotoPayNonCash : kPhotoPayDiscount;
  // Only notes the focus and goes on, so the widget still receives the event and handles it as
  // usual.
  if (event->type() == QEvent::FocusIn) {
    if (part) select(part == edtnaghd ? Selected::Cash : part == edtgn ? Selected::NonCash : Selected::Discount);
    if (watched == DBGrid2) select(Selected::Lines);
  }
  // The type test has to come first, since the cast is valid only for a key event.
  const bool enter = event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event));
  if (part && (enter || event->type() == QEvent::MouseButtonDblClick)) {
    // Sets the kind box to the field's own kind first, because addPayment() looks only at that
    // box. A double-click on the discount field thus asks for the discount even if the box stood
    // on cheque.
    cmbkt->setCurrentIndex(partKind);
    // This call doesn't come through a guarded slot, so it is wrapped here.
    guard(windowTitle(), [this] { addPayment(); });
    return true;
  }
  if (watched == cmbkt && enter) {
    guard(windowTitle(), [this] { addPayment(); });
    return true;
  }
  // Enter never closes the dialog by itself.
  if (enter) return true;
  return QDialog::eventFilter(watched, event);
}

std::optional<PhotoSettlement> askPhotoSettlement(Database& db, const PhotoSettlementRequest& request,
                                                  QWidget* parent) {
  ReceiptSettlementDialog dialog(db, request, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // Read after the dialog has closed but before it is destroyed; the caller gets a value that no
  // longer depends on it.
  return dialog.settlement();
}
