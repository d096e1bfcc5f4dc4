/*
 * Asks for a quantity and a destination warehouse and moves that much of one goods row there. The
 * constructor shows the source row read-only; btnSaveClick gathers the fields into a
 * TransferRequest, and transferBetweenWarehouses does the move. Its outcome decides whether the
 * dialog closes.
 */
#include "goods/ui/goods_transfer_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "books/startup_settings.h"
#include "foundation/change_notifier.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_texts.h"
#include "goods/goods_transfer.h"

// The context and the row are kept as copies, so the code, stock and price sent on saving are
// those the dialog was opened with.
GoodsTransferDialog::GoodsTransferDialog(const PostingContext& ctx, const GoodsRow& source, const QStringList& destinations,
                           QWidget* parent)
    : QDialog(parent), ctx_(ctx), source_(source) {
  setObjectName(QStringLiteral("frmtransfer"));
  setWindowTitle(gtext::transferCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  edtkala = new QLineEdit(source.kala, this);
  edtkala->setReadOnly(true);
  edtoldanbar = new QLineEdit(source.anbarnum, this);
  edtoldanbar->setReadOnly(true);
  edttedad = new AmountEdit(this);
  edttedad->setMaxDigits(9);
  edttedad->setDecimalsAllowed(startupSettings().decimalsAllowed);
  cmbnewanbar = new QComboBox(this);
  cmbnewanbar->addItems(destinations);
  btnSave = captioned(new QPushButton(this), gtext::transferSave());
  btnCancel = captioned(new QPushButton(this), gtext::transferCancel());
  grid->addWidget(edtkala, 0, 0, 1, 2);
  grid->addWidget(edttedad, 1, 0);
  grid->addWidget(new QLabel(gtext::transferUnitLabel(), this), 1, 1);
  grid->addWidget(edtoldanbar, 2, 0);
  grid->addWidget(new QLabel(gtext::toWord().trimmed(), this), 2, 1);
  grid->addWidget(cmbnewanbar, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  grid->addLayout(buttons, 4, 0, 1, 2);
  connect(btnSave, &QPushButton::clicked, this, guarded(this, [this] { btnSaveClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GoodsTransferDialog::btnSaveClick() {
  // Has to run before the quantity is read from its field below.
  normalizeFormDigits(this);
  TransferRequest r;
  r.sourceCode = source_.cod;
  r.kala = source_.kala;
  r.sourceWarehouse = source_.anbarnum;
  // With no warehouse in the box, the request carries an empty destination.
  r.destination = cmbnewanbar->count() > 0 ? cmbnewanbar->currentText() : QString();
  r.quantity = edttedad->text();
  r.sourceStock = source_.tedad;
  r.sourcePrice = source_.ghymat;
  r.priceRule = transferPriceRule();
  // The lists read the goods again once the dialog has closed.
  ChangeHold hold;
  // Only a finished move closes the dialog. A refused quantity returns the focus to its field, and
  // the other outcomes leave everything as entered for another try.
  switch (transferBetweenWarehouses(ctx_, r)) {
    case TransferOutcome::Done:
      accept();
      break;
    case TransferOutcome::QuantityRefused: edttedad->setFocus(); break;
    case TransferOutcome::NoDestination:
    case TransferOutcome::Failed: break;
  }
}
