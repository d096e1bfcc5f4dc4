#include "banking/ui/paid_transfer_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "banking/bank_accounts.h"
#include "banking/banking_texts.h"
#include "banking/ui/bank_combo.h"
#include "banking/ui/bank_info_dialog.h"
#include "books/fiscal_year.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/sql_builders.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/window_helpers.h"

namespace {

bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

PaidTransfer presetTransfer(const StatementBook& book, const formcheckh& preset, bool fromBank) {
  PaidTransfer t;
  t.book = book;
  t.fromBankAccount = fromBank;
  t.date = preset.tarikhcheck;
  t.number = preset.shoomarehch;
  t.sharh = preset.sharh;
  try {
    t.amount = toFloat(preset.mablagh);
  } catch (const ConversionError&) {
    t.amount = 0;
  }
  return t;
}

}  // namespace

PaidTransferDialog::PaidTransferDialog(const PostingContext& ctx, const PaidTransfer& transfer, Mode mode,
                                       bool viewOnly, QWidget* parent)
    : QDialog(parent), ctx_(ctx), transfer_(transfer), mode_(mode), viewOnly_(viewOnly) {
  const bool fromBank = transfer.fromBank();
  const bool change = transfer.isChange();
  setObjectName(fromBank ? QStringLiteral("frmphfb") : QStringLiteral("frmph"));
  setLayoutDirection(Qt::RightToLeft);
  setMinimumWidth(480);
  if (fromBank)
    setWindowTitle(banktext::bankTransferCaption());
  else if (change)
    setWindowTitle(banktext::cashTransferChangeCaption());
  else
    setWindowTitle(banktext::cashTransferCaption() + transfer.book.person);

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  tarikhvoorood = new QLineEdit(this);
  tarikhvoorood->setReadOnly(true);
  tarikhvoorood->setFocusPolicy(Qt::NoFocus);
  tarikhvoorood->setLayoutDirection(Qt::LeftToRight);
  tarikhch = new DateEdit(this, true);
  shoomarehch = new QLineEdit(this);
  shoomarehch->setMaxLength(30);
  mablaghch = new AmountEdit(this);
  mablaghch->setDecimalsFlag(startupSettings().decimalsAllowed);
  sharh = new QLineEdit(this);
  sharh->setMaxLength(60);
  for (QLineEdit* e : {shoomarehch, static_cast<QLineEdit*>(mablaghch), sharh}) installSelectAllOnce(e);
  int row = 0;
  auto add = [&](const QString& caption, QWidget* w) {
    auto* l = new QLabel(caption, this);
    l->setBuddy(w);
    grid->addWidget(l, row, 0);
    grid->addWidget(w, row++, 1);
  };
  add(banktext::entryDateLabel(), tarikhvoorood);
  add(banktext::transferDateLabel(), tarikhch);
  add(banktext::transferNumberLabel(), shoomarehch);
  if (fromBank) {
    DBLookupComboBox1 = new BankCombo(this);
    DBLookupComboBox1->setMinimumWidth(240);
    DBEdit1 = new QLineEdit(this);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    DBLookupComboBox1->showAccountNumberIn(DBEdit1);
    btnDefineBank = new QToolButton(this);
    btnDefineBank->setText(QStringLiteral("+"));
    btnDefineBank->setToolTip(banktext::defineBankHint());
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(DBLookupComboBox1, 1);
    bankRow->addWidget(btnDefineBank);
    auto* l = new QLabel(banktext::bankLabel(), this);
    l->setBuddy(DBLookupComboBox1);
    grid->addWidget(l, row, 0);
    grid->addLayout(bankRow, row++, 1);
    add(banktext::accountNumberLabel(), DBEdit1);
    DBLookupComboBox1->reload(ctx_.db);
    connect(btnDefineBank, &QToolButton::clicked, this, &PaidTransferDialog::defineBank);
  }
  add(banktext::amountLabel(), mablaghch);
  add(banktext::descriptionLabel(), sharh);

  auto* buttons = new QHBoxLayout;
  btnok = new QPushButton(change ? banktext::saveChangesCaption() : banktext::saveTransferCaption(), this);
  btncan = new QPushButton(change ? banktext::backCaption() : banktext::cancelCaption(), this);
  btnok->setAutoDefault(false);
  btncan->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btnok);
  buttons->addWidget(btncan);
  layout->addLayout(buttons);
  connect(btnok, &QPushButton::clicked, this, &PaidTransferDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);

  tarikhvoorood->setText(change ? transfer.entryDateTime : ctx_.nowDateTime());
  tarikhch->setDate(transfer.date);
  shoomarehch->setText(transfer.number);
  if (transfer.amount != 0 || change) mablaghch->setValue(transfer.amount);
  sharh->setText(transfer.sharh);
  if (fromBank && transfer.bankCode) DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(*transfer.bankCode));
  // A change waits for an edit; a view never posts.
  btnok->setEnabled(!change && !viewOnly);

  for (QLineEdit* e : {static_cast<QLineEdit*>(tarikhch), shoomarehch, static_cast<QLineEdit*>(mablaghch), sharh})
    connect(e, &QLineEdit::textChanged, this, &PaidTransferDialog::edited);
  if (fromBank) connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, &PaidTransferDialog::edited);
  for (QLineEdit* e : {shoomarehch, sharh}) {
    connect(e, &QLineEdit::textEdited, this, [e](const QString& text) {
      // Typed text in lower case, without blanks in front.
      QString t = text.toLower();
      while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
      if (t != text) {
        const int caret = e->cursorPosition() - static_cast<int>(text.size() - t.size());
        e->setText(t);
        e->setCursorPosition(qMax(0, caret));
      }
    });
    connect(e, &QLineEdit::editingFinished, this, [e] {
      QString t = e->text();
      while (t.endsWith(QLatin1Char(' '))) t.chop(1);
      if (t != e->text()) e->setText(t);
    });
  }
  QList<QWidget*> chain = {tarikhch, shoomarehch};
  if (fromBank) chain << DBLookupComboBox1;
  chain << mablaghch << sharh << btnok << btncan;
  for (int i = 0; i < chain.size(); ++i) {
    chain[i]->installEventFilter(this);
    if (i > 0) setTabOrder(chain[i - 1], chain[i]);
  }
  QTimer::singleShot(0, tarikhch, [this] { tarikhch->setFocus(); });
}

void PaidTransferDialog::edited() {
  if (transfer_.isChange() && !viewOnly_) btnok->setEnabled(true);
}

PaidTransfer PaidTransferDialog::transfer() const {
  PaidTransfer t = transfer_;
  t.entryDateTime = tarikhvoorood->text();
  t.date = tarikhch->text();
  t.number = shoomarehch->text().trimmed();
  t.amount = mablaghch->value();
  t.sharh = sharh->text().trimmed();
  if (DBLookupComboBox1) t.bankCode = DBLookupComboBox1->chosenId();
  return t;
}

formcheckh PaidTransferDialog::part() const {
  const std::optional<BankAccount> bank = DBLookupComboBox1 ? DBLookupComboBox1->account() : std::nullopt;
  return paidTransferPart(transfer(), bank ? bank->name : QString(), bank ? bank->accountNumber : QString());
}

void PaidTransferDialog::defineBank() {
  if (::defineBank(ctx_, this)) DBLookupComboBox1->reload(ctx_.db);
}

void PaidTransferDialog::btnokClick() {
  if (viewOnly_ || !btnok->isEnabled()) return;
  normalizeFormDigits(this);
  const QString caption = windowTitle();
  try {
    TNY_Lib::canInsert_Edit(ctx_.db, tarikhvoorood->text());
  } catch (const AppError& refusal) {
    warn(caption, refusal.text());
    return;
  }
  if (!validateShamsiDate(tarikhch, true)) {
    tarikhch->setFocus();
    return;
  }
  if (!confirmAmount(shortestDecimal(mablaghch->value()), caption)) {
    mablaghch->setFocus();
    return;
  }
  if (DBLookupComboBox1 && !DBLookupComboBox1->account()) {
    inform(QString(), banktext::chooseBank());
    return;
  }
  if (mode_ == Mode::Collect || savePaidTransfer(ctx_, transfer(), caption)) accept();
}

bool PaidTransferDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key)) {
      auto* w = static_cast<QWidget*>(watched);
      const bool back = key->modifiers() & Qt::ShiftModifier;
      if (!back && (w == btnok || w == btncan)) {
        static_cast<QPushButton*>(w)->click();
        return true;
      }
      QWidget* to = nullptr;
      if (back) {
        if (w == tarikhch) to = btncan;
        else if (w == btncan) to = btnok->isEnabled() ? static_cast<QWidget*>(btnok) : sharh;
        else if (w == btnok) to = sharh;
        else to = w->previousInFocusChain();
      } else if (w == sharh) {
        to = btnok->isEnabled() ? static_cast<QWidget*>(btnok) : static_cast<QWidget*>(btncan);
      } else {
        to = w->nextInFocusChain();
      }
      if (to) to->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void PaidTransferDialog::keyPressEvent(QKeyEvent* event) {
  // Enter never closes the dialog by itself.
  if (isEnter(event)) return;
  QDialog::keyPressEvent(event);
}

bool openNewCashTransfer(const PostingContext& ctx, const StatementBook& book, QWidget* parent) {
  PaidTransferDialog dialog(ctx, presetTransfer(book, {}, false), PaidTransferDialog::Mode::Entry, false, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool openNewBankTransfer(const PostingContext& ctx, const StatementBook& book, const formcheckh& preset,
                         QWidget* parent) {
  PaidTransferDialog dialog(ctx, presetTransfer(book, preset, true), PaidTransferDialog::Mode::Entry, false, parent);
  return dialog.exec() == QDialog::Accepted;
}

namespace {

bool openTransferRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row, bool fromBank,
                     QWidget* parent) {
  std::optional<PaidTransferToOpen> open = readPaidTransfer(ctx.db, book, row.fchcode);
  if (!open) {
    fail(banktext::viewOrChangeCaption(), deletedFirstText());
    return false;
  }
  open->transfer.fromBankAccount = fromBank;
  open->transfer.book.projectId = row.pid;
  open->transfer.book.pk = row.pk;
  PaidTransferDialog dialog(ctx, open->transfer, PaidTransferDialog::Mode::Entry, open->archived, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool openCashTransferRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                         QWidget* parent) {
  return openTransferRow(ctx, book, row, false, parent);
}

bool openBankTransferRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                         QWidget* parent) {
  if (book.ledgerTable.compare(words::ledgerPersons(), Qt::CaseInsensitive) != 0) {
    inform(QString(), banktext::onlyInPersonsBook());
    return false;
  }
  return openTransferRow(ctx, book, row, true, parent);
}

std::optional<formcheckh> askCashTransferDetails(const PostingContext& ctx, const formcheckh& preset,
                                                 QWidget* parent) {
  PaidTransferDialog dialog(ctx, presetTransfer({}, preset, false), PaidTransferDialog::Mode::Collect, false, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.part();
}

std::optional<formcheckh> askBankTransferDetails(const PostingContext& ctx, const formcheckh& preset,
                                                 QWidget* parent) {
  PaidTransferDialog dialog(ctx, presetTransfer({}, preset, true), PaidTransferDialog::Mode::Collect, false, parent);
  if (!preset.bank.isEmpty()) dialog.DBLookupComboBox1->chooseByName(preset.bank);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.part();
}
