/*
 * Collects one movement of a consumable and posts it once the dialog is accepted.
 * runConsumablesAction opens the dialog, the goods picker hands its row to setArticle, and that
 * fills the units and the buy price; confirm checks the entries, and move() turns them into the
 * value that moveConsumables receives. The price, unitIndex_ and fjoz must change together,
 * because the price stands for one of whichever unit is selected.
 */
#include "photo/ui/consumables_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/window_helpers.h"
#include "goods/ui/goods_search_dialog.h"
#include "photo/consumable_texts.h"

ConsumablesDialog::ConsumablesDialog(Database& db, QChar kind, QWidget* parent) : QDialog(parent), db_(db), kind_(kind) {
  setObjectName(QStringLiteral("KFrmTrans"));
  setWindowTitle(kind == QLatin1Char('a') ? consumetext::pickTakeCaption() : consumetext::pickReturnCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  // A return to stock shows a red band across the top.
  shKahesh = new QFrame(this);
  shKahesh->setFixedHeight(6);
  shKahesh->setAutoFillBackground(true);
  QPalette band = shKahesh->palette();
  band.setColor(QPalette::Window, Qt::red);
  shKahesh->setPalette(band);
  // The constructor tests for 'k' here, while move() treats anything other than 'a' as a return,
  // so callers should pass just these two kinds.
  shKahesh->setVisible(kind == QLatin1Char('k'));
  layout->addWidget(shKahesh);
  auto* form = new QFormLayout;
  edttarikh = new DateEdit(this);
  edttarikh->setLayoutDirection(Qt::LeftToRight);
  auto* article = new QHBoxLayout;
  edtkala = new QLineEdit(this);
  edtkala->setObjectName(QStringLiteral("edtkala"));
  edtkala->installEventFilter(this);
  btnPick = new QToolButton(this);
  btnPick->setText(QStringLiteral("..."));
  article->addWidget(edtkala, 1);
  article->addWidget(btnPick);
  edttedad = new AmountEdit(this);
  edttedad->setMaxDigits(9);
  edttedad->setDecimalsAllowed(startupSettings().decimalsAllowed);
  cmbvahed = new QComboBox(this);
  edtghymat = new AmountEdit(this);
  edtghymat->setMaxDigits(15);
  edtghymat->setDecimalsAllowed(startupSettings().decimalsAllowed);
  edtsharh = new QLineEdit(this);
  limitToColumn(edtsharh, QStringLiteral("AMasraf"), QStringLiteral("sharh"));
  form->addRow(consumetext::dateLabel(), edttarikh);
  form->addRow(consumetext::articleLabel(), article);
  form->addRow(consumetext::quantityLabel(), edttedad);
  form->addRow(consumetext::unitLabel(), cmbvahed);
  form->addRow(consumetext::priceLabel(), edtghymat);
  form->addRow(consumetext::descriptionLabel(), edtsharh);
  layout->addLayout(form);
  auto* buttons = new QHBoxLayout;
  btnOk = captioned(new QPushButton(this), consumetext::okButton());
  btnCancel = captioned(new QPushButton(this), consumetext::cancelButton());
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // Together with edtkala, which got its filter above, these fields send their Return key to
  // eventFilter, which walks through the form instead of letting the dialog react to it.
  for (QWidget* w : {static_cast<QWidget*>(edttarikh), static_cast<QWidget*>(edttedad),
                     static_cast<QWidget*>(cmbvahed), static_cast<QWidget*>(edtghymat), static_cast<QWidget*>(edtsharh)})
    w->installEventFilter(this);
  resize(480, sizeHint().height());

  connect(btnPick, &QToolButton::clicked, this, &ConsumablesDialog::pickArticle);
  connect(btnOk, &QPushButton::clicked, this, &ConsumablesDialog::confirm);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmbvahed, &QComboBox::currentIndexChanged, this, &ConsumablesDialog::unitChosen);
}

// Converts the price when the selection moves between two known units; an index of -1 on either
// side leaves it alone. With 12 main units in a second unit, a price of 100 turns into 1,200 on
// choosing item 1.
void ConsumablesDialog::unitChosen(int index) {
  fjoz = index <= 0 ? 1 : units_.factor;
  // A consumable is valued at what it cost: one second unit costs as many
  // main units as it holds.
  if (unitIndex_ >= 0 && index >= 0 && index != unitIndex_)
    edtghymat->setValue(
        consumablePriceInUnit(edtghymat->value(), units_.factor, index > 0, startupSettings().decimalsAllowed));
  // Updated last, since the test above needs the former unit to tell whether anything changed.
  unitIndex_ = index;
}

void ConsumablesDialog::pickArticle() {
  GoodsSearchDialog& picker = GoodsSearchDialog::shared(db_);
  // The picker instance is shared, so its option and search text are set before each run instead
  // of relying on what an earlier use left behind.
  picker.ask4CreateArticle = false;
  picker.setSearch(edtkala->text());
  const int result = picker.exec();
  // The picker belongs to no window: the keyboard comes back here, not to
  // whichever window the system would choose.
  activateWindow();
  if (result != QDialog::Accepted) return;
  if (const std::optional<ArticleRow> row = picker.currentRow()) setArticle(*row);
}

void ConsumablesDialog::setArticle(const ArticleRow& row) {
  try {
    // The units are read before anything else changes, so a failed read leaves the previous
    // article, name and price in place.
    units_ = consumableUnits(db_, row.cod);
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
    return;
  }
  article_ = row;
  {
    const QSignalBlocker block(edtkala);
    edtkala->setText(row.kala);
  }
  {
    // Refilling the box moves its index to -1 and back to 0. With signals blocked unitChosen does
    // not run, which is why unitIndex_ and fjoz are set by hand below.
    const QSignalBlocker block(cmbvahed);
    cmbvahed->clear();
    cmbvahed->addItem(units_.main);
    // Without a second unit the box holds item 0 alone, and the factor stays 1.
    if (!units_.second.trimmed().isEmpty()) cmbvahed->addItem(units_.second);
    cmbvahed->setCurrentIndex(0);
  }
  unitIndex_ = 0;
  fjoz = 1;
  // The buy price of one main unit, not the sale price: what the stock cost.
  edtghymat->setValue(row.ghymat);
  edttedad->setFocus();
}

void ConsumablesDialog::confirm() {
  normalizeFormDigits(this);
  // A typed name is not enough: article_ is set by setArticle alone, so the article must come from
  // a goods row.
  if (!article_) {
    warn(windowTitle(), consumetext::noArticle());
    edtkala->setFocus();
    return;
  }
  if (edttedad->value() <= 0) {
    warn(windowTitle(), consumetext::noQuantity());
    edttedad->setFocus();
    return;
  }
  if (!validateShamsiDate(edttarikh, false)) {
    edttarikh->setFocus();
    return;
  }
  // Reached when every check has passed; each failed one returns early with the dialog still open
  // and the focus on its field.
  accept();
}

ConsumableMove ConsumablesDialog::move() const {
  ConsumableMove m;
  m.direction = kind_ == QLatin1Char('a') ? ConsumableDirection::Take : ConsumableDirection::Return;
  m.date = edttarikh->text();
  // Code 0 stands for no article; confirm() does not accept the dialog in that state.
  m.cod = article_ ? article_->cod : 0;
  m.quantity = edttedad->value();
  m.unit = cmbvahed->currentText();
  // Item 0 is the main unit.
  m.factor = cmbvahed->currentIndex() <= 0 ? 1 : fjoz;
  m.price = edtghymat->text();
  m.description = edtsharh->text().trimmed();
  return m;
}

bool ConsumablesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Return in the article field opens the picker while no article is chosen; once there is
      // one, it moves on like the other fields.
      if (watched == edtkala && !article_) {
        pickArticle();
        return true;
      }
      if (watched == edtsharh) {
        confirm();
        return true;
      }
      // Return steps forward and Shift+Return steps back. The event is consumed, so the dialog's
      // own Return handling does not see it.
      focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
  }
  if (watched == edtkala && event->type() == QEvent::KeyPress && article_) {
    // Typing another name drops the chosen article.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->text().isEmpty()) article_.reset();
  }
  return QDialog::eventFilter(watched, event);
}

void runConsumablesAction(ActionHost& host, ConsumableDirection direction) {
  const bool take = direction == ConsumableDirection::Take;
  ConsumablesDialog dialog(host.database(), take ? QLatin1Char('a') : QLatin1Char('k'), host.dialogParent());
  dialog.edttarikh->setDate(todayShamsi());
  if (dialog.exec() != QDialog::Accepted) return;
  try {
    // exec() has returned and the dialog is hidden, but the object still lives here, so move() can
    // read its fields. An AppError from the posting is shown after the dialog has gone, and the
    // entries are not offered again.
    moveConsumables(currentPostingContext(), dialog.move());
  } catch (const AppError& e) {
    fail(QString(), e.text());
  }
}
