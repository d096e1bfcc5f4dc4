/*
 * Shows the bank accounts of one person in a window that is kept for the run, and opens a small
 * dialog to type a single account. The picker and the code edit both lead to shownCode_;
 * readAccounts turns shownCode_ and sort_ into accounts_ and the grid rows. New and change send an
 * account through the dialog, write what comes back and read the grid again; delete asks first and
 * needs no dialog. All account dialogs share one list of bank names, which the dialog's
 * constructor fills before anything else in the dialog uses it.
 */
#include "persons/ui/person_accounts_window.h"

#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/window_helpers.h"
#include "persons/person_texts.h"

namespace {

// Set by shared() and cleared by the destructor, so a window destroyed together with its parent
// leaves no dangling pointer and the next shared() makes a new one.
PersonAccountsWindow* gOpenPersonAccountsWindow = nullptr;
// The bank names offered, read once a run and grown by what is typed.
QStringList* gBankNames = nullptr;

// Built anew for every write: the window can stay open for long, and a change of user or working
// date in the session must reach the next posting.
PostingContext contextOf(Database& db) {
  return PostingContext{db, Session::instance().currentUser(), Session::instance().workingDate()};
}

// Three ways to report, tried in order: a refusal that warnRefusal handles ends here, an AppError
// shows its own text, and anything else gets the general error caption.
void showError(const std::exception& e) {
  if (warnRefusal(QString(), e)) return;
  if (const auto* app = dynamic_cast<const AppError*>(&e)) fail(QString(), app->text());
  else failWith(persontext::errorCaption(), QString(), e);
}

}  // namespace

// ---------------------------------------------------------------- PersonAccountDialog

PersonAccountDialog::PersonAccountDialog(Database& db, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmnewaccount"));
  setWindowTitle(QString());
  setLayoutDirection(Qt::RightToLeft);
  if (!gBankNames) gBankNames = new QStringList(accountBankNames(db));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  DBComboBox1 = new QComboBox(this);
  DBComboBox1->setEditable(true);
  // Enter must not put the raw text into the list; addTypedBank adds it trimmed and without
  // duplicates.
  DBComboBox1->setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(DBComboBox1, QStringLiteral("NPerAccounts"), QStringLiteral("bankname"));
  DBComboBox1->lineEdit()->installEventFilter(this);
  DBEdit2 = new QLineEdit(this);
  limitToColumn(DBEdit2, QStringLiteral("NPerAccounts"), QStringLiteral("accnumber"));
  DBEdit3 = new QLineEdit(this);
  limitToColumn(DBEdit3, QStringLiteral("NPerAccounts"), QStringLiteral("ownername"));
  DBEdit4 = new QLineEdit(this);
  limitToColumn(DBEdit4, QStringLiteral("NPerAccounts"), QStringLiteral("tozihat"));
  form->addRow(persontext::accountBankLabel(), DBComboBox1);
  form->addRow(persontext::accountsButton(), DBEdit2);
  form->addRow(persontext::accountOwnerColumn(), DBEdit3);
  form->addRow(persontext::accountNotesColumn(), DBEdit4);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), persontext::accountSaveButton());
  BitBtn2 = captioned(new QPushButton(this), persontext::cancelButton());
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    // The digits are normalised first, because addTypedBank below and account(), which editAccount
    // calls after the dialog has closed, read the fields as they stand then.
    normalizeFormDigits(this);
    addTypedBank();
    accept();
  });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  resize(420, sizeHint().height());
}

void PersonAccountDialog::setAccount(const PersonAccount& a) {
  // The list is still empty before the first show. An editable box takes the text all the same, so
  // a bank missing from the list is shown too.
  DBComboBox1->setCurrentText(a.bankname);
  DBEdit2->setText(a.accnumber);
  DBEdit3->setText(a.ownername);
  DBEdit4->setText(a.tozihat);
}

// Fields the dialog does not show, such as key and pkey, pass through from `base`; without them a
// change or a new account would lose its row or its person.
PersonAccount PersonAccountDialog::account(PersonAccount base) const {
  base.bankname = DBComboBox1->currentText().trimmed();
  base.accnumber = DBEdit2->text().trimmed();
  base.ownername = DBEdit3->text().trimmed();
  base.tozihat = DBEdit4->text().trimmed();
  return base;
}

void PersonAccountDialog::addTypedBank() {
  const QString typed = DBComboBox1->currentText().trimmed();
  // The comparison is exact after trimming: with "Bank A" in the list, " Bank A " adds nothing,
  // while "bank a" becomes a second entry. A repeated call for the same text does nothing.
  if (typed.isEmpty() || gBankNames->contains(typed)) return;
  gBankNames->append(typed);
  DBComboBox1->addItem(typed);
}

void PersonAccountDialog::showEvent(QShowEvent* event) {
  // setAccount has already run here. Filling an empty box selects its first item and would
  // overwrite the account's bank, or give a new account one nobody chose, so the text is kept and
  // put back.
  if (DBComboBox1->count() == 0) {
    const QString text = DBComboBox1->currentText();
    DBComboBox1->addItems(*gBankNames);
    DBComboBox1->setCurrentText(text);
  }
  DBComboBox1->setFocus();
  QDialog::showEvent(event);
}

bool PersonAccountDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBComboBox1->lineEdit() && event->type() == QEvent::FocusOut) addTypedBank();
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- PersonAccountsWindow

PersonAccountsWindow::PersonAccountsWindow(Database& db, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), db_(db) {
  setObjectName(QStringLiteral("frmaccounts"));
  setWindowTitle(persontext::accountsCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  DBLookupComboBox1 = new QComboBox(this);
  DBLookupComboBox1->setEditable(true);
  DBLookupComboBox1->setInsertPolicy(QComboBox::NoInsert);
  // Typing any part of a name finds the person, not just its beginning. The matches need a popup,
  // since inline completion can only carry on from the text typed.
  DBLookupComboBox1->completer()->setFilterMode(Qt::MatchContains);
  DBLookupComboBox1->completer()->setCompletionMode(QCompleter::PopupCompletion);
  DBLookupComboBox1->setStyleSheet(QStringLiteral("background: yellow;"));
  DBLookupComboBox1->setMinimumWidth(260);
  Edit1 = new QLineEdit(this);
  Edit1->setStyleSheet(QStringLiteral("background: yellow;"));
  Edit1->setLayoutDirection(Qt::LeftToRight);
  Edit1->setMaximumWidth(100);
  QLabel* nameLabel = buddyLabel(persontext::accountsNameLabel(), DBLookupComboBox1, this);
  QLabel* codeLabel = buddyLabel(persontext::accountsCodeLabel(), Edit1, this);
  top->addWidget(nameLabel);
  top->addWidget(DBLookupComboBox1, 1);
  top->addWidget(codeLabel);
  top->addWidget(Edit1);
  layout->addLayout(top);
  auto* hint = new QLabel(persontext::accountsSortHint(), this);
  hint->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
  layout->addWidget(hint);

  model_ = new QStandardItemModel(0, 4, this);
  model_->setHorizontalHeaderLabels({persontext::accountBankColumn(), persontext::accountsButton(),
                                     persontext::accountOwnerColumn(), persontext::accountNotesColumn()});
  DBGrid1 = new QTableView(this);
  DBGrid1->setModel(model_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  // In the order of the model's columns, and set after setModel, because a header without columns
  // ignores widths.
  const int widths[] = {233, 229, 115, 207};
  for (int c = 0; c < 4; ++c) DBGrid1->setColumnWidth(c, widths[c]);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), persontext::accountNewButton());
  BitBtn2 = captioned(new QPushButton(this), persontext::accountChangeButton());
  BitBtn3 = captioned(new QPushButton(this), persontext::accountDeleteButton());
  BitBtn4 = captioned(new QPushButton(this), persontext::accountRefreshButton());
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) buttons->addWidget(b);
  buttons->addStretch();
  layout->addLayout(buttons);
  resize(820, 420);

  connect(BitBtn1, &QPushButton::clicked, this, &PersonAccountsWindow::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &PersonAccountsWindow::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &PersonAccountsWindow::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &PersonAccountsWindow::BitBtn4Click);
  // This signal also comes when code moves the index, which is why readPersons and codeEdited
  // block the picker's signals.
  connect(DBLookupComboBox1, &QComboBox::currentIndexChanged, this, [this] { pickerChanged(); });
  // textEdited comes from the user's typing only, so the setText in pickerChanged does not come
  // back through codeEdited.
  connect(Edit1, &QLineEdit::textEdited, this, &PersonAccountsWindow::codeEdited);
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // Same order as the grid's columns: a click on column 2 sorts by OwnerName. The sorting is
    // done by the read, and sort_ stays in force for later reads and other persons.
    static const AccountSort sorts[] = {AccountSort::BankName, AccountSort::AccNumber, AccountSort::OwnerName,
                                        AccountSort::Notes};
    if (column >= 0 && column < 4) sort_ = sorts[column];
    readAccounts();
  });
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] { BitBtn2Click(); });
  // The persons come first, because choosePersonCode looks the code up among the picker's items.
  readPersons();
  // At first the anonymous person "0", code 1.
  choosePersonCode(1);
}

PersonAccountsWindow::~PersonAccountsWindow() {
  if (gOpenPersonAccountsWindow == this) gOpenPersonAccountsWindow = nullptr;
}

PersonAccountsWindow& PersonAccountsWindow::shared(Database& db, QWidget* parent) {
  // `db` and `parent` count on the first call only; later calls get the same window whatever they
  // pass. Closing must just hide it, or the shared pointer would lose its window.
  if (!gOpenPersonAccountsWindow) {
    gOpenPersonAccountsWindow = new PersonAccountsWindow(db, parent);
    gOpenPersonAccountsWindow->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  return *gOpenPersonAccountsWindow;
}

PersonAccountsWindow* PersonAccountsWindow::instance() { return gOpenPersonAccountsWindow; }

void PersonAccountsWindow::readPersons() {
  // Clearing and filling move the current index; unblocked, pickerChanged would switch shownCode_
  // to the first person of the list.
  const QSignalBlocker block(DBLookupComboBox1);
  DBLookupComboBox1->clear();
  try {
    for (const PersonName& p : accountPersons(db_)) DBLookupComboBox1->addItem(p.esm, p.code);
  } catch (const std::exception& e) {
    showError(e);
  }
  // A person who is gone gives -1, which leaves the picker empty while shownCode_ keeps its value.
  DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(shownCode_));
}

// Keeps accounts_ and the grid in step: row n shows accounts_[n], which currentAccount relies on.
// After a failed read both are empty, so no stale row can be changed or deleted.
void PersonAccountsWindow::readAccounts() {
  try {
    accounts_ = personAccounts(db_, shownCode_, sort_);
  } catch (const std::exception& e) {
    showError(e);
    accounts_.clear();
  }
  model_->removeRows(0, model_->rowCount());
  for (const PersonAccount& a : accounts_) {
    QList<QStandardItem*> row;
    for (const QString& text : {a.bankname, a.accnumber, a.ownername, a.tozihat}) row << new QStandardItem(text);
    model_->appendRow(row);
  }
  if (!accounts_.isEmpty()) DBGrid1->selectRow(0);
}

void PersonAccountsWindow::showWindow() {
  readPersons();
  readAccounts();
  // Later shows keep the place the user has moved the window to.
  if (!centred_) {
    // Centred on the desktop the first time it shows.
    if (const QScreen* screen = (parentWidget() ? parentWidget()->screen() : this->screen()))
      move(screen->availableGeometry().center() - rect().center());
    centred_ = true;
  }
  show();
  raise();
  activateWindow();
}

void PersonAccountsWindow::pickerChanged() {
  const QVariant code = DBLookupComboBox1->currentData();
  // Without a chosen item the last person's accounts stay in the grid.
  if (DBLookupComboBox1->currentIndex() < 0 || !code.isValid()) return;
  shownCode_ = code.toLongLong();
  Edit1->setText(QString::number(shownCode_));
  readAccounts();
}

void PersonAccountsWindow::codeEdited(const QString& text) {
  // Text that is no number, such as "12a" or an empty edit, converts to 0 and is looked up as code
  // 0.
  const int at = DBLookupComboBox1->findData(latinDigits(text.trimmed()).toLongLong());
  if (at < 0) {
    // No person has the code: the picker empties, the grid stays.
    const QSignalBlocker block(DBLookupComboBox1);
    DBLookupComboBox1->setCurrentIndex(-1);
    return;
  }
  // Unblocked, pickerChanged would read the accounts twice and rewrite the edit under the user's
  // hands: a typed "05" would turn into "5".
  const QSignalBlocker block(DBLookupComboBox1);
  DBLookupComboBox1->setCurrentIndex(at);
  shownCode_ = DBLookupComboBox1->itemData(at).toLongLong();
  readAccounts();
}

void PersonAccountsWindow::choosePersonCode(qint64 code) {
  Edit1->clear();
  Edit1->setText(QString::number(code));
  // setText does not raise textEdited, so the lookup is called by hand. An unknown code empties
  // the picker and leaves the grid alone.
  codeEdited(Edit1->text());
}

// Goes by the picker and not by shownCode_: after an unknown code the grid still shows the former
// person, who must not receive a new account by mistake.
std::optional<qint64> PersonAccountsWindow::chosenCode() const {
  if (DBLookupComboBox1->currentIndex() < 0) return std::nullopt;
  return DBLookupComboBox1->currentData().toLongLong();
}

std::optional<PersonAccount> PersonAccountsWindow::currentAccount() const {
  const int row = DBGrid1->currentIndex().row();
  if (row < 0 || row >= accounts_.size()) return std::nullopt;
  return accounts_[row];
}

std::optional<PersonAccount> PersonAccountsWindow::editAccount(const PersonAccount& account) {
  PersonAccountDialog dialog(db_, this);
  dialog.setAccount(account);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.account(account);
}

void PersonAccountsWindow::BitBtn1Click() {
  const std::optional<qint64> code = chosenCode();
  if (!code) {
    fail(QString(), persontext::choosePerson());
    return;
  }
  PersonAccount fresh;
  fresh.pkey = *code;
  const std::optional<PersonAccount> typed = editAccount(fresh);
  if (!typed) return;
  try {
    addPersonAccount(contextOf(db_), *typed);
  } catch (const std::exception& e) {
    showError(e);
  }
  // Read again after a failure too, so the grid shows what the database holds and not what was
  // typed.
  readAccounts();
}

void PersonAccountsWindow::BitBtn2Click() {
  const std::optional<PersonAccount> current = currentAccount();
  if (!current) return;
  const std::optional<PersonAccount> typed = editAccount(*current);
  if (!typed) return;
  try {
    changePersonAccount(contextOf(db_), *typed);
  } catch (const std::exception& e) {
    showError(e);
  }
  readAccounts();
}

void PersonAccountsWindow::BitBtn3Click() {
  // No is the default answer, so a stray Enter deletes nothing.
  if (!confirm(QString(), persontext::deleteRowQuestion(), DefaultAnswer::No)) return;
  const std::optional<PersonAccount> current = currentAccount();
  if (!current) return;
  try {
    deletePersonAccount(contextOf(db_), current->key);
  } catch (const std::exception& e) {
    showError(e);
  }
  readAccounts();
}

void PersonAccountsWindow::BitBtn4Click() {
  // shownCode_ and sort_ survive, so a refresh keeps the person and the order, and refills a
  // picker that an unknown code had emptied.
  readPersons();
  readAccounts();
}

void PersonAccountsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape only hides the window; the person and the sorting are still there when showWindow
    // reads again.
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}
