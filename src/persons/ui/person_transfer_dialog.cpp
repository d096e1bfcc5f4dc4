/*
 * Takes the other party, direction, amount and description of a transfer between two accounts and
 * either saves it at once or returns the person and amount as a line. A caller first runs one of
 * prepareNew(), prepareChange() or prepareLine(), which set mode_ and book_; the name list, the
 * picker and the OK button depend on them. The name is checked by checkParty() when the box is
 * left, on Enter and again on OK. btnokClick() then splits by mode_: the statement modes go to
 * savePersonTransfer() and set posted_, the others go to checkTransferLine() and fill line_.
 */
#include "persons/ui/person_transfer_dialog.h"

#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/window_helpers.h"
#include "persons/person_texts.h"
#include "persons/ui/person_picker_dialog.h"
#include "persons/ui/person_widgets.h"

PersonTransferDialog::PersonTransferDialog(const PostingContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("frmbehesab"));
  setWindowTitle(persontext::transferCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto label = [this](const QString& text, QWidget* buddy) {
    return buddyLabel(text, buddy, this);
  };
  Tarikh = new QLineEdit(this);
  Tarikh->setReadOnly(true);
  Tarikh->setFixedWidth(Tarikh->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00-00:00:00")) + 16);
  Tarikh->setLayoutDirection(Qt::LeftToRight);
  // Tab passes the date by, but a click still gives it the focus, which eventFilter() answers with
  // the hint.
  Tarikh->setFocusPolicy(Qt::ClickFocus);
  Tarikh->installEventFilter(this);
  grid->addWidget(label(persontext::dateLabel(), Tarikh), 0, 0);
  grid->addWidget(Tarikh, 0, 1, Qt::AlignRight);
  nn = new QComboBox(this);
  nn->addItems({persontext::colDebit(), persontext::colCredit()});
  grid->addWidget(label(persontext::transferPersonLabel(), nn), 1, 0);
  grid->addWidget(nn, 1, 1);
  Mablagh = new AmountEdit(this);
  Mablagh->setMaxDigits(15);
  installSelectAllOnce(Mablagh);
  grid->addWidget(label(persontext::amountLabel(), Mablagh), 2, 0);
  grid->addWidget(Mablagh, 2, 1);
  cmbhesab = new QComboBox(this);
  cmbhesab->setEditable(true);
  cmbhesab->setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(cmbhesab, QStringLiteral("mashkhas"), QStringLiteral("esm"));
  // The box takes the keyboard's keys and the focus itself and hands the keys
  // to its edit directly: both are watched.
  cmbhesab->installEventFilter(this);
  cmbhesab->lineEdit()->installEventFilter(this);
  grid->addWidget(label(persontext::transferAccountLabel(), cmbhesab), 3, 0);
  grid->addWidget(cmbhesab, 3, 1);
  Sharh = new QLineEdit(this);
  limitToColumn(Sharh, QStringLiteral("ashkhas"), QStringLiteral("sharh"), 60);
  installSelectAllOnce(Sharh);
  sharhLabel_ = label(persontext::descriptionLabel(), Sharh);
  grid->addWidget(sharhLabel_, 4, 0);
  grid->addWidget(Sharh, 4, 1);
  grid->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  btnok = captioned(new QPushButton(this), persontext::okNew());
  btncan = captioned(new QPushButton(this), persontext::cancelNew());
  // As auto-default buttons they could be pressed by Enter in a field, while here keyPressEvent()
  // decides what Enter does.
  btnok->setAutoDefault(false);
  btncan->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(btnok);
  buttons->addWidget(btncan);
  layout->addLayout(buttons);

  connect(btnok, &QPushButton::clicked, this, &PersonTransferDialog::btnokClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // Names and descriptions are lower case; leading blanks go while typing.
  for (QLineEdit* e : {cmbhesab->lineEdit(), Sharh})
    connect(e, &QLineEdit::textEdited, this, [e](const QString& text) {
      QString t = text.toLower();
      while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
      // setText() emits no textEdited, so this does not call itself; it also puts the cursor at
      // the end, hence only when the text changed. Typing "  Ali" leaves "ali".
      if (t != text) e->setText(t);
    });
  // Trailing blanks wait until the field is left, since cutting them while typing would swallow
  // the space between two words.
  connect(Sharh, &QLineEdit::editingFinished, this, [this] { Sharh->setText(Sharh->text().trimmed()); });
  // A change's OK waits for an edit; a view-only dialog never enables it.
  auto edited = [this] {
    if (!viewOnly_) btnok->setEnabled(true);
  };
  connect(Mablagh, &QLineEdit::textEdited, this, edited);
  connect(Sharh, &QLineEdit::textEdited, this, edited);
  connect(cmbhesab, &QComboBox::currentTextChanged, this, edited);
  connect(nn, &QComboBox::currentIndexChanged, this, edited);
  resize(540, sizeHint().height());
}

// Needs book_ to be set, as pickerBook() chooses the way of completion. The signals are blocked
// because clearing and filling the box would count as an edit and enable OK.
void PersonTransferDialog::fillNames() {
  const QSignalBlocker block(cmbhesab);
  cmbhesab->clear();
  // Persons of the first book are picked in the person picker that a typed
  // letter opens; the capital book's few accounts complete in the box.
  if (pickerBook()) {
    cmbhesab->setCompleter(nullptr);
  } else {
    auto* completer = new QCompleter(cmbhesab->model(), cmbhesab);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    cmbhesab->setCompleter(completer);
  }
  try {
    cmbhesab->addItems(transferPartyNames(ctx_.db, book_));
  } catch (const std::exception& e) {
    failWith(persontext::errorCaption(), QString(), e);
  }
  // Adding items to an empty combo box selects the first one; without this the dialog would open
  // on a party nobody chose.
  cmbhesab->setCurrentIndex(-1);
  cmbhesab->setEditText(QString());
}

void PersonTransferDialog::prepareNew(const StatementBook& book, bool creditor) {
  mode_ = kToAccountNew;
  book_ = book;
  setWindowTitle(persontext::transferCaption() + QLatin1Char('-') + book.person);
  nn->setCurrentIndex(creditor ? 1 : 0);
  fillNames();
  Tarikh->setText(ctx_.today());
}

void PersonTransferDialog::prepareChange(const TransferToOpen& open) {
  mode_ = kToAccountChange;
  changing_ = open;
  viewOnly_ = open.viewOnly;
  const PersonTransfer& t = open.transfer;
  book_ = t.book;
  setWindowTitle(persontext::changePrefix() + persontext::transferCaption() + QLatin1Char('-') + t.book.person);
  fillNames();
  {
    const QSignalBlocker a(nn);
    const QSignalBlocker b(cmbhesab);
    nn->setCurrentIndex(t.creditor ? 1 : 0);
    Mablagh->setValue(t.amount);
    cmbhesab->setEditText(t.other);
    Sharh->setText(t.sharh);
  }
  Tarikh->setText(t.tarikh);
  setCaption(btnok, persontext::okChange());
  setCaption(btncan, persontext::panelBackButton());
  // Comes after the fields are filled, so the dialog opens with OK disabled; the edited handler
  // enables it at the first change, except in a view-only dialog.
  btnok->setEnabled(false);
  nn->setFocus();
}

void PersonTransferDialog::prepareLine(int mode, bool creditor, const std::optional<a_shkhas>& selected) {
  mode_ = mode;
  book_ = StatementBook{};
  nn->setCurrentIndex(creditor ? 1 : 0);
  nn->setEnabled(false);
  Sharh->hide();
  sharhLabel_->hide();
  fillNames();
  Tarikh->setText(ctx_.today());
  // Follows fillNames(), which empties the box. Only the two change modes take over the selected
  // line; in the others `selected` has no effect.
  if (selected && (mode == kToAccountInvoiceLineChange || mode == kToAccountExpenseLineChange)) {
    cmbhesab->setEditText(selected->esm);
    Mablagh->setText(selected->mablagh);
  }
}

// Both the completer in fillNames() and the opening of the picker in eventFilter() hang on this
// answer; they must agree, or a book would have both ways or neither.
bool PersonTransferDialog::pickerBook() const {
  return book_.ledgerTable.compare(words::ledgerPersons(), Qt::CaseInsensitive) == 0;
}

PersonTransfer PersonTransferDialog::transfer() const {
  // A change starts from the opened record, so fields of it that the form does not show are kept;
  // a new transfer or a line starts from an empty one.
  PersonTransfer t = changing_ ? changing_->transfer : PersonTransfer{};
  t.book = book_;
  t.other = cmbhesab->currentText().trimmed();
  // Relies on the order in which the constructor added the entries: 0 debit, 1 credit.
  t.creditor = nn->currentIndex() == 1;
  t.amount = Mablagh->value();
  t.sharh = Sharh->text().trimmed();
  t.tarikh = Tarikh->text();
  return t;
}

// Turns the typed text into the party's name through transferPartyName(). A refused text is
// cleared and the focus returns to the box; after an exception the text stays. Either way false
// tells the caller not to go on.
bool PersonTransferDialog::checkParty() {
  QString refusal;
  std::optional<QString> name;
  try {
    name = transferPartyName(ctx_.db, book_, cmbhesab->currentText(), &refusal);
  } catch (const std::exception& e) {
    failWith(persontext::errorCaption(), QString(), e);
    return false;
  }
  if (!name) {
    warn(persontext::transferCaption(), refusal);
    cmbhesab->setEditText(QString());
    cmbhesab->setFocus();
    return false;
  }
  if (*name != cmbhesab->currentText()) {
    const QSignalBlocker block(cmbhesab);
    cmbhesab->setEditText(*name);
  }
  return true;
}

void PersonTransferDialog::openPicker(const QString& first) {
  // The picker takes the focus from the box; the flag keeps eventFilter() from checking the typed
  // letter as a name meanwhile, and the rollback restores it on every way out.
  const QScopedValueRollback<bool> picking(picking_, true);
  PersonPickerDialog picker(ctx_.db, QString(), this);
  picker.setPickingMode();
  picker.ask4CreatePerson = false;
  picker.anonymousPerson = false;
  picker.cmbesmChange(first);
  picker.exec();
  if (picker.cancelled()) {
    cmbhesab->setFocus();
    return;
  }
  const std::optional<PickedPerson> chosen = picker.chosen();
  if (!chosen) {
    warn(persontext::transferCaption(), persontext::personNotFound());
    return;
  }
  cmbhesab->setEditText(chosen->esm);
}

void PersonTransferDialog::btnokClick() {
  // Also called directly from keyPressEvent(), so a disabled or hidden button has to be refused
  // here.
  if (!btnok->isEnabled() || btnok->isHidden()) return;
  normalizeFormDigits(this);
  // An empty name is not checked here but goes on to the save or the line check, whose NoParty
  // answer sets the focus on the box.
  if (!cmbhesab->currentText().trimmed().isEmpty() && !checkParty()) return;
  const PersonTransfer t = transfer();
  const QString caption = windowTitle();
  if (mode_ == kToAccountChange || mode_ == kToAccountNew) {
    const TransferSave result = savePersonTransfer(ctx_, t, caption);
    if (result == TransferSave::AmountDeclined) Mablagh->setFocus();
    if (result == TransferSave::NoParty) cmbhesab->setFocus();
    if (result != TransferSave::Saved) return;
    posted_ = true;
    accept();
    return;
  }
  // The settlement modes end here with a check only: the caller gets the pair in line_, with the
  // amount as the text of the box.
  const TransferSave result = checkTransferLine(ctx_, t, caption);
  if (result == TransferSave::AmountDeclined) Mablagh->setFocus();
  if (result == TransferSave::NoParty) cmbhesab->setFocus();
  if (result != TransferSave::Saved) return;
  line_ = a_shkhas{t.other, Mablagh->text()};
  accept();
}

bool PersonTransferDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmbhesab || watched == cmbhesab->lineEdit()) {
    // Leaving the box for another control of the dialog checks the name;
    // the picker or another window taking the focus does not.
    if (event->type() == QEvent::FocusOut && !picking_ && !cmbhesab->currentText().trimmed().isEmpty()) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Qt has already moved the focus when FocusOut arrives, so a click on Cancel shows here, and
      // a wrong name does not hold up leaving the dialog.
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible() &&
          !btncan->hasFocus())
        checkParty();
    }
    if (event->type() == QEvent::KeyRelease && pickerBook()) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = cmbhesab->currentText();
      // On release the box already holds the typed character. Text of digits only stays in the
      // box; otherwise the picker starts with the first character of the whole text, so "r" typed
      // into the empty box opens it on "r".
      if (!isControlKey(key->key()) && !key->text().isEmpty() && !text.isEmpty() && !isDigits(text)) {
        openPicker(text.left(1));
        return true;
      }
    }
  }
  if (watched == Tarikh && event->type() == QEvent::FocusIn) showDateChangeHint();
  return QDialog::eventFilter(watched, event);
}

void PersonTransferDialog::keyPressEvent(QKeyEvent* event) {
  auto toOkOrCancel = [this] {
    if (btnok->isEnabled()) btnok->setFocus();
    else btncan->setFocus();
  };
  if (dialogEnter(this, event,
                  {{btnok, [this] { btnokClick(); }},
                   {btncan, [this] { reject(); }},
                   {cmbhesab,
                    [this, toOkOrCancel] {
                      // A refused name ends the step with the focus still in the box. Sharh is
                      // hidden for settlement lines, and Enter then goes straight on to OK or
                      // Cancel.
                      if (!cmbhesab->currentText().trimmed().isEmpty() && !checkParty()) return;
                      if (Sharh->isVisible()) Sharh->setFocus();
                      else toOkOrCancel();
                    }},
                   {Sharh, toOkOrCancel}}))
    return;
  QDialog::keyPressEvent(event);
}
