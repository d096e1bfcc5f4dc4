/*
 * Collects a person's data, checks it and saves it, for a new person, for a change or as a
 * read-only view. The caller runs prepareNew, prepareChange or prepareView before showing the
 * dialog; they set change_, which decides the save function and whether the opening balance
 * counts. Saving goes from the controls through entry() and checkPersonEntry to saveNewPerson or
 * saveChangedPerson, and a refusal or failure on the way leaves the dialog open with its fields.
 * identity_ carries the tax identity from the extra-info dialog, or from the stored person, to the
 * save.
 */
#include "persons/ui/person_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/schema/schema.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/ui/column_limits.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/window_helpers.h"
#include "groups/groups.h"
#include "persons/person_texts.h"
#include "persons/persons_list.h"
#include "persons/ui/person_widgets.h"
#include "persons/ui/tax_identity_dialog.h"

namespace {

// An edit of a text stored into the column `column` of the persons.
QLineEdit* textEdit(QWidget* parent, const char* column) {
  auto* e = new QLineEdit(parent);
  limitToColumn(e, QStringLiteral("mashkhas"), QLatin1String(column));
  installSelectAllOnce(e);
  return e;
}

// Amounts of the person window are never negative: the kind box gives the side.
class UnsignedFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true swallows the minus key before the edit sees it; other events take their usual
    // way.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Minus) return true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

PersonDialog::PersonDialog(const PostingContext& ctx, const PersonBook& book, QWidget* parent)
    : QDialog(parent), ctx_(ctx), book_(book), hold_(std::make_unique<ChangeHold>()) {
  // The context was copied into ctx_ above, so all persons saved while the dialog stays open are
  // posted with the context it was opened with.
  setObjectName(QStringLiteral("frmshakhsjadid"));
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  int row = 0;
  // `row` is held by reference, so each ++row below moves the fields that follow to the next line.
  // Pairs of caption and field start at column 0 or 2, which is why columns 1 and 3 get the
  // stretch.
  auto add = [&](const QString& caption, QWidget* w, int column = 0, int span = 1) {
    addLabelled(grid, row, column, caption, w, span);
  };

  esm = textEdit(this, "esm");
  edtcode = new QLineEdit(this);
  // The code is set by the prepare methods only; without a focus policy Tab passes over it.
  edtcode->setReadOnly(true);
  edtcode->setFocusPolicy(Qt::NoFocus);
  edtcode->setMaximumWidth(90);
  add(persontext::nameLabel(), esm);
  add(persontext::codeLabel(), edtcode, 2);
  ++row;
  Phone = textEdit(this, "phone");
  add(persontext::phoneLabel(), Phone, 0, 3);
  ++row;
  Cmbgooroh = new QComboBox(this);
  {
    PostingContext groups = ctx_;
    for (const GroupRow& g : listGroups(groups, GroupKind::Persons)) Cmbgooroh->addItem(g.name);
  }
  // Filling the box selected the first group. -1 means no choice, and entry() turns it into an
  // empty group name.
  Cmbgooroh->setCurrentIndex(-1);
  add(persontext::groupLabel(), Cmbgooroh);
  Tozihat = textEdit(this, "tozihat");
  add(persontext::notesLabel(), Tozihat, 2);
  ++row;
  memaddress = new AddressEdit(textColumnSize(QStringLiteral("mashkhas"), QStringLiteral("address")), this);
  add(persontext::addressLabel(), memaddress, 0, 3);
  ++row;
  edtsaghf = new AmountEdit(this);
  edtsaghf->setMaxDigits(13);
  // The edit is the filter's parent, so the filter is deleted along with it.
  edtsaghf->installEventFilter(new UnsignedFilter(edtsaghf));
  add(persontext::ceilingLabel(), edtsaghf);
  ++row;
  edtesmzamen = textEdit(this, "ezamen");
  edttzamen = textEdit(this, "tozihatzamen");
  add(persontext::guarantorLabel(), edtesmzamen);
  add(persontext::guarantorNotesLabel(), edttzamen, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  pnlBalance = new QWidget(this);
  pnlBalance->setAutoFillBackground(true);
  // The selector names the panel, so the yellow does not spread to the widgets inside it; it
  // matches through the object name set next.
  pnlBalance->setStyleSheet(QStringLiteral("QWidget#pnlBalance { background: #ffff99; }"));
  pnlBalance->setObjectName(QStringLiteral("pnlBalance"));
  auto* balance = new QGridLayout(pnlBalance);
  edtBalance = new AmountEdit(pnlBalance);
  edtBalance->setMaxDigits(13);
  edtBalance->installEventFilter(new UnsignedFilter(edtBalance));
  cmbBalanceKind = new QComboBox(pnlBalance);
  cmbBalanceKind->addItems({persontext::balanceDebtor(), persontext::balanceCreditor()});
  // -1 until the user chooses, then 0 for debtor and 1 for creditor. entry() passes this index on
  // and showBalanceStatus reads it, so the order of the two items matters.
  cmbBalanceKind->setCurrentIndex(-1);
  QLabel* balanceLabel = buddyLabel(persontext::openingBalanceLabel(), edtBalance, pnlBalance);
  balance->addWidget(balanceLabel, 0, 0);
  balance->addWidget(edtBalance, 0, 1);
  balance->addWidget(cmbBalanceKind, 0, 2);
  lblBalanceStatus = new QLabel(pnlBalance);
  lblBalanceStatus->hide();
  balance->addWidget(lblBalanceStatus, 1, 0, 1, 3);
  layout->addWidget(pnlBalance);
  lblChgBalance = new QLabel(persontext::changeBalanceHint(), this);
  lblChgBalance->setWordWrap(true);
  lblChgBalance->hide();
  layout->addWidget(lblChgBalance);

  btnExtraInfo = captioned(new QPushButton(this), persontext::extraInfoButton());
  layout->addWidget(btnExtraInfo);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), persontext::saveButton());
  btncan = captioned(new QPushButton(this), persontext::cancelEndButton());
  // With auto-default on, Enter in a text field would press one of these buttons; keyPressEvent
  // decides what Enter does instead.
  for (QPushButton* b : {BitBtn1, btncan, btnExtraInfo}) b->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(btncan);
  layout->addLayout(buttons);

  // Names are lower case; blanks in front go while typing, behind when left.
  connect(esm, &QLineEdit::textEdited, this, [this](const QString& text) {
    QString t = text.toLower();
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    if (t != text) {
      // setText puts the cursor at the end, so it is moved back by the blanks removed. A blank
      // typed in front of "ab" gives " ab" with the cursor at 1; one character goes, and the
      // cursor lands at 0. setText raises no textEdited, so this does not call itself.
      const int at = esm->cursorPosition() - (text.size() - t.size());
      esm->setText(t);
      esm->setCursorPosition(std::max(0, at));
    }
  });
  connect(esm, &QLineEdit::editingFinished, this, [this] { esm->setText(esm->text().trimmed()); });
  connect(edtBalance, &QLineEdit::textChanged, this, [this] { showBalanceStatus(); });
  connect(cmbBalanceKind, &QComboBox::currentIndexChanged, this, [this] { showBalanceStatus(); });
  connect(BitBtn1, &QPushButton::clicked, this, &PersonDialog::BitBtn1Click);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnExtraInfo, &QPushButton::clicked, this, &PersonDialog::btnExtraInfoClick);
  resize(620, sizeHint().height());
}

// Defined here because unique_ptr needs the full ChangeHold to delete it, and the header only
// declares that class.
PersonDialog::~PersonDialog() = default;

void PersonDialog::prepareNew(const QString& caption, const QString& codeShown, const QString& name,
                                 bool stayOpen) {
  change_ = false;
  stayOpen_ = stayOpen;
  setWindowTitle(caption);
  edtcode->setText(codeShown);
  // The textEdited handler does not run for setText, so a name handed in is trimmed and lowered
  // here.
  esm->setText(name.trimmed().toLower());
  pnlBalance->show();
  lblChgBalance->hide();
  // An opening balance belongs to the first fiscal year only.
  if (!FiscalYearGuard::isFirstYearActive(ctx_.db)) {
    // The "0" stays for every person of a stay-open run, since clearFields spares a disabled
    // balance, and the kind stays unchosen.
    edtBalance->setText(QStringLiteral("0"));
    edtBalance->setEnabled(false);
    cmbBalanceKind->setEnabled(false);
  }
}

void PersonDialog::fillFromRow(const PickedPerson& r) {
  edtcode->setText(QString::number(r.code));
  esm->setText(r.esm);
  // Kept beside the editable name, so that entry() can hand over both and a renaming can be told
  // from other changes.
  oldName_ = r.esm;
  Phone->setText(r.phone);
  Tozihat->setText(r.tozihat);
  memaddress->setText(r.address);
  edtsaghf->setValue(r.saghf);
  edtesmzamen->setText(r.ezamen);
  edttzamen->setText(r.tozihatzamen);
  // A group that is no longer in the list gives -1 and shows as no group.
  Cmbgooroh->setCurrentIndex(Cmbgooroh->findText(r.gooroh));
  pnlBalance->hide();
  lblChgBalance->show();
  // For a capital book identity_ stays empty. A change is still saved then, because BitBtn1Click
  // asks for an identity for new persons only.
  if (!book_.isCapital()) identity_ = loadTaxIdentity(ctx_.db, QString::number(r.code), r.address, ctx_.nowDateTime());
}

void PersonDialog::prepareChange(const PickedPerson& row) {
  change_ = true;
  setWindowTitle(persontext::changePersonCaption());
  setCaption(BitBtn1, persontext::okChange());
  setCaption(btncan, persontext::cancelNew());
  fillFromRow(row);
}

void PersonDialog::prepareView(const PickedPerson& row) {
  change_ = true;
  setWindowTitle(persontext::viewPersonCaption());
  // The hidden button also marks the view mode: btnExtraInfoClick looks at it to open the tax
  // identity for viewing only.
  BitBtn1->hide();
  setCaption(btncan, persontext::backButton());
  fillFromRow(row);
  // The search goes through all levels, so the amount edits and those inside the hidden balance
  // panel are locked as well.
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->setReadOnly(true);
  memaddress->setReadOnly(true);
  Cmbgooroh->setEnabled(false);
}

PersonEntry PersonDialog::entry() const {
  PersonEntry e;
  e.change = change_;
  e.code = edtcode->text();
  e.oldName = oldName_;
  e.name = esm->text().trimmed();
  e.phone = Phone->text();
  e.address = memaddress->text();
  e.group = Cmbgooroh->currentIndex() < 0 ? QString() : Cmbgooroh->currentText();
  e.notes = Tozihat->text();
  e.guarantor = edtesmzamen->text();
  e.guarantorNotes = edttzamen->text();
  e.ceiling = edtsaghf->text();
  // The balance panel is hidden in a change and its edit was never filled from the row, so no
  // amount is handed over.
  e.balance = change_ ? QString() : edtBalance->text();
  e.balanceKind = cmbBalanceKind->currentIndex();
  return e;
}

void PersonDialog::showBalanceStatus() {
  const int kind = cmbBalanceKind->currentIndex();
  const QString amount = edtBalance->text().trimmed();
  // The sentence needs both a kind and an amount. With "500" and kind 0 it reads: the lead, 500,
  // the "to you" words, the debtor caption, the closing word and a star.
  if (kind < 0 || amount.isEmpty()) {
    lblBalanceStatus->clear();
    lblBalanceStatus->hide();
    return;
  }
  lblBalanceStatus->setText(persontext::balanceStatusLead() + amount + QLatin1Char(' ') +
                            (kind == 0 ? persontext::toYou() : persontext::fromYou()) + QLatin1Char(' ') +
                            cmbBalanceKind->currentText() + QLatin1Char(' ') + persontext::isWord() +
                            QLatin1Char('*'));
  lblBalanceStatus->show();
}

void PersonDialog::clearFields() {
  for (QLineEdit* e : {esm, Phone, Tozihat, edtesmzamen, edttzamen}) e->clear();
  memaddress->clear();
  edtsaghf->clear();
  if (edtBalance->isEnabled()) edtBalance->clear();
  cmbBalanceKind->setCurrentIndex(-1);
  lblBalanceStatus->clear();
  lblBalanceStatus->hide();
  // Otherwise the next person of a stay-open run would be saved with the tax identity of the one
  // before.
  identity_.reset();
}

void PersonDialog::focusOn(PersonFocus focus) {
  switch (focus) {
    case PersonFocus::Name: esm->setFocus(); break;
    case PersonFocus::Group: Cmbgooroh->setFocus(); break;
    case PersonFocus::Address: memaddress->setFocus(); break;
    case PersonFocus::BalanceKind:
      cmbBalanceKind->setFocus();
      cmbBalanceKind->showPopup();
      break;
    case PersonFocus::None: break;
  }
}

void PersonDialog::btnExtraInfoClick() {
  // A person without an identity goes by "-1", as in the default that BitBtn1Click makes. The
  // address typed so far goes in, and after OK the address of the identity comes back into the
  // field; a cancelled dialog changes neither.
  TaxIdentityDialog dialog(ctx_.db, identity_, identity_ ? identity_->personId : QStringLiteral("-1"),
                            esm->text().trimmed(), ctx_.nowDateTime(), this);
  dialog.setAddress(memaddress->text());
  if (!BitBtn1->isVisible()) dialog.setViewOnly();
  if (dialog.exec() != QDialog::Accepted || !dialog.identity()) return;
  identity_ = dialog.identity();
  memaddress->setText(identity_->fallbackAddress());
}

void PersonDialog::BitBtn1Click() {
  // Must come before entry(), so that the checks and the save both see the normalised digits.
  normalizeFormDigits(this);
  const QString caption = windowTitle();
  const PersonEntry e = entry();
  const bool checksOff = isTTMSRepDisabled();
  std::optional<PersonRefusal> refusal;
  try {
    refusal = checkPersonEntry(ctx_.db, book_, e, checksOff);
  } catch (const std::exception& error) {
    failWith(persontext::errorCaption(), persontext::processErrorCr(), error);
    return;
  }
  if (refusal) {
    // 'e' shows an error, 'w' a warning, any other kind a plain message; then the field at fault
    // gets the focus.
    if (refusal->kind == QLatin1Char('e')) fail(caption, refusal->text);
    else if (refusal->kind == QLatin1Char('w')) warn(caption, refusal->text);
    else inform(caption, refusal->text);
    focusOn(refusal->focus);
    return;
  }
  if (!identity_ && !change_) {
    if (taxIdentityRequired(book_, checksOff)) {
      inform(caption, persontext::enterExtraInfo());
      // The save stops here even when the extra-info dialog ends with OK. The user presses save
      // again, and this time identity_ is set.
      btnExtraInfoClick();
      return;
    }
    identity_ = defaultTaxIdentity(QStringLiteral("-1"), e.address, ctx_.nowDateTime());
  }
  // The right is asked for only when changing; a new person does not need it.
  if (change_ && !Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return;
  }
  try {
    if (change_) {
      saveChangedPerson(ctx_, book_, e, identity_);
    } else {
      saveNewPerson(ctx_, book_, e, identity_);
    }
  } catch (const std::exception& error) {
    failWith(persontext::errorCaption(), persontext::saveFailed() + QLatin1Char('\r'), error);
    return;
  }
  // Stays true when a stay-open run is ended with cancel, so saved() tells the caller of earlier
  // saves although the dialog was rejected.
  saved_ = true;
  if (change_ || !stayOpen_) {
    accept();
    return;
  }
  bool ok = false;
  const qint64 shown = edtcode->text().toLongLong(&ok);
  // Moves the code on for the next person, "41" to "42"; text that is not a number stays as it is.
  if (ok) edtcode->setText(QString::number(shown + 1));
  clearFields();
  esm->setFocus();
  inform(QString(), persontext::personDefined());
}

void PersonDialog::keyPressEvent(QKeyEvent* event) {
  // Enter on the kind box only moves to the save button, and a second Enter there saves. Keys that
  // dialogEnter does not take go on to QDialog, where Escape rejects.
  if (dialogEnter(this, event,
                  {{BitBtn1, [this] { BitBtn1Click(); }},
                   {btncan, [this] { reject(); }},
                   {btnExtraInfo, [this] { btnExtraInfoClick(); }},
                   {cmbBalanceKind, [this] { BitBtn1->setFocus(); }}}))
    return;
  QDialog::keyPressEvent(event);
}
