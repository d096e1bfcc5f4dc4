/*
 * Builds a form of two rows, each with a price column, an amount and a percent-or-fixed choice,
 * and turns the row whose button is pressed into a `BulkPriceRequest`. Both buttons end in
 * confirm(), which reads the fields, asks the caller's function for the article codes and passes
 * all of it to changePricesInBulk(). The form changes no price itself.
 */
#include "goods/ui/bulk_price_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "books/startup_settings.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_texts.h"
#include "goods/goods_transfer.h"

// The multi-price setting is read once and kept, so the captions offered here and the change made
// later go by the same value. The combo boxes' indexes are positions in those caption lists.
BulkPriceDialog::BulkPriceDialog(Database& db, std::function<QList<qint64>()> codes, bool allRows, QWidget* parent)
    : QDialog(parent), db_(db), codes_(std::move(codes)), multiPrice_(startupSettings().useMultiPrice) {
  setObjectName(QStringLiteral("frmSetPrice"));
  setWindowTitle(gtext::priceCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  auto kinds = [this] {
    auto* c = new QComboBox(this);
    c->addItems({gtext::percentWord(), gtext::fixedWord()});
    c->setCurrentIndex(0);
    return c;
  };
  auto amount = [this] {
    auto* e = new AmountEdit(this);
    e->setMaxDigits(15);
    return e;
  };
  cmbType = new QComboBox(this);
  cmbType->addItems(bulkPriceUpperCaptions(multiPrice_));
  cmbType->setCurrentIndex(1);
  edtBuy = amount();
  cmbBuy = kinds();
  btnUpper = captioned(new QPushButton(this), gtext::priceOk());
  grid->addWidget(new QLabel(gtext::raiseOwn(), this), 0, 0);
  grid->addWidget(cmbType, 0, 1);
  grid->addWidget(edtBuy, 0, 2);
  grid->addWidget(cmbBuy, 0, 3);
  grid->addWidget(btnUpper, 0, 4);

  cmbType2 = new QComboBox(this);
  cmbType2->addItems(bulkPriceLowerCaptions(multiPrice_));
  cmbType2->setCurrentIndex(0);
  edtBuy2 = amount();
  cmbBuy2 = kinds();
  btnLower = captioned(new QPushButton(this), gtext::priceOk());
  grid->addWidget(new QLabel(gtext::raiseOnBuy(), this), 1, 0);
  grid->addWidget(cmbType2, 1, 1);
  grid->addWidget(edtBuy2, 1, 2);
  grid->addWidget(cmbBuy2, 1, 3);
  grid->addWidget(new QLabel(gtext::relativeToBuy(), this), 1, 4);
  grid->addWidget(btnLower, 1, 5);

  lblAll = new QLabel(gtext::bulkNoteAll(), this);
  lblSelected = new QLabel(gtext::bulkNoteSelected(), this);
  // `allRows` only picks which of the two notes is seen; the goods changed are those codes_()
  // gives.
  lblAll->setVisible(allRows);
  lblSelected->setVisible(!allRows);
  grid->addWidget(lblAll, 2, 0, 1, 6);
  grid->addWidget(lblSelected, 3, 0, 1, 6);
  // The clicks drop the returned count, which serves code that calls the confirm methods directly.
  connect(btnUpper, &QPushButton::clicked, this, guarded(this, [this] { confirmUpper(); }));
  connect(btnLower, &QPushButton::clicked, this, guarded(this, [this] { confirmLower(); }));
}

int BulkPriceDialog::confirmUpper() { return confirm(false); }
int BulkPriceDialog::confirmLower() { return confirm(true); }

int BulkPriceDialog::confirm(bool lower) {
  // Has to run before the amounts are read, so the request takes the texts as it leaves them.
  normalizeFormDigits(this);
  BulkPriceRequest r;
  r.lowerRow = lower;
  // The two rows have different caption lists, so an index means something only together with
  // `lowerRow`.
  r.priceIndex = lower ? cmbType2->currentIndex() : cmbType->currentIndex();
  r.kindIndex = lower ? cmbBuy2->currentIndex() : cmbBuy->currentIndex();
  r.amount = lower ? edtBuy2->text() : edtBuy->text();
  r.codes = codes_();
  // Nothing here closes the dialog, so another press sends a new request: 10% on 1000, taken
  // twice, comes to 1210.
  return changePricesInBulk(db_, r, multiPrice_);
}
