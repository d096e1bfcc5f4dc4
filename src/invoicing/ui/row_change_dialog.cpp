/*
 * Lets the user change the quantity and the price of one row of an invoice window. The constructor
 * has prepareRowChange fill article_ and boxes_ and shows them in the widgets; btnsabtClick copies
 * the widgets back into boxes_ and hands them to changeInvoiceRow, which works on the owner's
 * rows. The dialog is accepted only when that call reports the row merged; otherwise focusBox goes
 * to the box the result names. percentOfInvoice just fills the price box, so its price reaches the
 * row through the same save. The database and the owner are held by reference and must outlive the
 * dialog.
 */
#include "invoicing/ui/row_change_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/tax_state.h"
#include "foundation/messages.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_common.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/row_entry.h"
#include "invoicing/ui/invoice_window.h"

namespace {

// NoFocus on top of read-only also keeps the box out of the tab order, so the keyboard stops only
// where something can change.
QLineEdit* readOnlyEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

}  // namespace

// The dialog keeps the row's index, not the row, and btnsabtClick uses it again, so the owner's
// rows must not be reordered or shortened while it is open.
RowChangeDialog::RowChangeDialog(Database& db, InvoiceWindow& owner, int row)
    : QDialog(&owner), db_(db), owner_(owner), row_(row) {
  setObjectName(QStringLiteral("frmchgrkala"));
  setWindowTitle(owner.windowTitle());
  setLayoutDirection(Qt::RightToLeft);
  const InvoiceOptions& options = owner.options();
  const InvoiceLine& line = owner.rows().line(row);
  // Has to run before the widgets are made: their texts below come from article_ and boxes_.
  prepareRowChange(db_, line, options, article_, boxes_);

  kala = new QComboBox(this);
  kala->setMinimumWidth(220);
  // The owner may have no chksanbar, hence the null test; the article then shows by its name
  // alone, as with the box unchecked.
  const bool withWarehouse = owner.chksanbar && owner.chksanbar->isChecked();
  kala->addItem(withWarehouse ? articleInWarehouse(line.name, line.warehouse) : line.name);
  edtkalacode = readOnlyEdit(this);
  edtkalacode->setText(QString::number(line.code));
  edtanbarnum = readOnlyEdit(this);
  edtanbarnum->setText(line.warehouse);
  Tedad = new AmountEdit(this);
  Tedad->setMaxDigits(9);
  Tedad->setText(boxes_.quantity);
  vahed = new QComboBox(this);
  // The row's own unit stands in when the article names no first unit, so the list has an entry at
  // index 0 for the selection below.
  vahed->addItem(article_.firstUnit.isEmpty() ? line.unit : article_.firstUnit);
  if (!article_.secondUnit.isEmpty()) vahed->addItem(article_.secondUnit);
  // A negative index would clear the selection, and btnsabtClick would read -1 back as the unit;
  // qMax turns it into 0, the first unit.
  vahed->setCurrentIndex(qMax(0, boxes_.unit));
  edtjoz = readOnlyEdit(this);
  edtjoz->setText(boxes_.ratio);
  Ghymat = new AmountEdit(this);
  Ghymat->setDecimalsAllowed(options.decimalsAllowed);
  Ghymat->setText(boxes_.price);
  // Only the quantity and the price change; the price not once the invoice
  // went to the tax terminal.
  kala->setEnabled(false);
  vahed->setEnabled(false);
  // The enabled state set here also steers the keyboard: focusBox, the Enter path and the Ctrl+D
  // shortcut test it before they use the price box.
  Ghymat->setEnabled(checkInvoiceSentToTax(owner.currentTaxStatus, false, false));
  // Shows the quantity the dialog opened with; nothing here updates it while Tedad is edited.
  Tedad->setToolTip(boxes_.quantity + QLatin1Char(' ') + vahed->currentText());
  installSelectAllOnce(Tedad);
  installSelectAllOnce(Ghymat);

  lblHlp = new QLabel(listtext::rowChangeHelp(), this);
  lblHlp->setWordWrap(true);
  // Hidden in one case only: rowDiscountMode is 2 and row descriptions are off.
  lblHlp->setVisible(options.rowDiscountMode != 2 || options.rowDescriptions);
  btnsabt = captioned(new QPushButton(this), listtext::saveChangesButton());
  btncancel = captioned(new QPushButton(this), listtext::cancelChangesButton());
  // Keeps QDialog's own Enter handling from pressing save; eventFilter decides when Enter saves.
  btnsabt->setAutoDefault(false);

  auto* grid = new QGridLayout;
  auto label = [this](const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    return l;
  };
  grid->addWidget(label(itext::articleLabel(), kala), 0, 0);
  grid->addWidget(kala, 1, 0, 1, 2);
  grid->addWidget(label(itext::warehouseLabel(), edtanbarnum), 0, 2);
  grid->addWidget(edtanbarnum, 1, 2);
  grid->addWidget(edtkalacode, 1, 3);
  grid->addWidget(label(itext::quantityLabel(), Tedad), 2, 0);
  grid->addWidget(Tedad, 3, 0);
  grid->addWidget(label(itext::unitLabel(), vahed), 2, 1);
  grid->addWidget(vahed, 3, 1);
  grid->addWidget(label(itext::ratioLabel(), edtjoz), 2, 2);
  grid->addWidget(edtjoz, 3, 2);
  grid->addWidget(label(itext::priceLabel(), Ghymat), 2, 3);
  grid->addWidget(Ghymat, 3, 3);
  grid->setColumnStretch(0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnsabt);
  buttons->addWidget(btncancel);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lblHlp);
  layout->addLayout(buttons);

  connect(btnsabt, &QPushButton::clicked, this, &RowChangeDialog::btnsabtClick);
  connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* menu = new QMenu(this);
  menu->addAction(listtext::percentOfInvoiceItem(), this, &RowChangeDialog::percentOfInvoice);
  Ghymat->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Ghymat, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->exec(Ghymat->mapToGlobal(at)); });
  auto* percent = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
  connect(percent, &QShortcut::activated, this, [this] {
    // The shortcut belongs to the dialog and fires with the focus in other boxes too, so a locked
    // price must be tested here.
    if (Ghymat->isEnabled()) percentOfInvoice();
  });
  // The Enter path runs over these three in this order; a widget without the filter keeps Qt's own
  // handling of Enter.
  for (QWidget* w : {static_cast<QWidget*>(Tedad), static_cast<QWidget*>(Ghymat), static_cast<QWidget*>(btnsabt)})
    w->installEventFilter(this);
  Tedad->setFocus();
}

// Turns the result of changeInvoiceRow into a focus. A disabled price box gives way to the
// quantity, None leaves the focus where it is, and the remaining values go to the quantity with
// its text selected, so that typing replaces it.
void RowChangeDialog::focusBox(EntryFocus focus) {
  switch (focus) {
    case EntryFocus::Price:
      (Ghymat->isEnabled() ? static_cast<QWidget*>(Ghymat) : Tedad)->setFocus();
      break;
    case EntryFocus::None:
      break;
    default:
      Tedad->setFocus();
      Tedad->selectAll();
      break;
  }
}

// Reads the boxes into boxes_ and lets changeInvoiceRow judge and apply them. A blank box counts
// as "0", so the engine does not get an empty text. After a refusal the dialog stays open, and the
// next try overwrites the quantity, price and unit in boxes_ again.
void RowChangeDialog::btnsabtClick() {
  // Must come before the texts are read, so that boxes_ takes them as this call leaves them.
  normalizeFormDigits(this);
  boxes_.quantity = Tedad->text().trimmed().isEmpty() ? QStringLiteral("0") : Tedad->text();
  boxes_.price = Ghymat->text().trimmed().isEmpty() ? QStringLiteral("0") : Ghymat->text();
  boxes_.unit = vahed->currentIndex();
  const RowEntryResult r =
      changeInvoiceRow(db_, owner_.fakkind, owner_.options(), row_, article_, boxes_, owner_.rows(), windowTitle());
  if (!r.merged) {
    focusBox(r.focus);
    return;
  }
  accept();
}

// Writes the price into the box only; the row stays as it is until btnsabtClick. An empty answer
// returns with the price and the focus untouched, while a percent that gives no price keeps the
// old text but still moves to the price box.
void RowChangeDialog::percentOfInvoice() {
  InputBoxRequest r;
  r.caption = windowTitle();
  r.prompt = itext::percentPrompt();
  r.maxDigits = 5;
  r.decimalsAllowed = true;
  r.format = snum;
  const QString typed = inputBox(r);
  if (typed.isEmpty()) return;
  if (const auto price =
          rowChangePercentPrice(owner_.rows(), row_, typed, !owner_.options().decimals(), windowTitle()))
    Ghymat->setText(*price);
  Ghymat->setFocus();
}

// Enter goes from quantity to price to save, Shift+Enter goes back, and a disabled price is
// skipped both ways. These keys are consumed here, so QDialog does not see them and cannot press a
// default button.
bool RowChangeDialog::eventFilter(QObject* watched, QEvent* event) {
  // Queued because the focus change that sent this event is still under way; the jump to the save
  // button follows once it is finished.
  if (event->type() == QEvent::FocusIn && watched == Ghymat && Session::instance().userPriceLocked()) {
    // This user takes the price as it stands.
    QMetaObject::invokeMethod(btnsabt, [this] { btnsabt->setFocus(); }, Qt::QueuedConnection);
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key)) {
      const bool back = key->modifiers() & Qt::ShiftModifier;
      if (watched == Tedad) {
        // Shift+Enter on this first box is swallowed without moving.
        if (!back) (Ghymat->isEnabled() ? static_cast<QWidget*>(Ghymat) : btnsabt)->setFocus(Qt::TabFocusReason);
        return true;
      }
      if (watched == Ghymat) {
        (back ? static_cast<QWidget*>(Tedad) : btnsabt)->setFocus(Qt::TabFocusReason);
        return true;
      }
      if (watched == btnsabt) {
        if (back) (Ghymat->isEnabled() ? static_cast<QWidget*>(Ghymat) : Tedad)->setFocus(Qt::TabFocusReason);
        else btnsabtClick();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}
