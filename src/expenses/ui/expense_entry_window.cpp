/*
 * Runs the entry window for one expense or income, from typing through settlement lines to saving
 * and closing. Fields, line list and remainder work on one Settlement: the quick buttons put a
 * single line in it and go straight to btnokClick, while the advanced panel changes it line by
 * line. btnokClick gathers fields and lines into a request for saveExpense and closes the window
 * on success. For a stored document loadStored must come before enterDiscountMode, which reads the
 * code, amount and view-only state it sets. btnok's enabled state doubles as the mark of an edited
 * stored document, even while its panel is hidden.
 */
#include "expenses/ui/expense_entry_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "banking/ui/quick_transfer_dialog.h"
#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "expenses/expense_texts.h"
#include "expenses/expense_types.h"
#include "expenses/ui/expense_types_window.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "invoicing/ui/settlement_lines_view.h"
#include "persons/ui/person_picker_dialog.h"

namespace {

// The window built last; the constructor sets it and the destructor clears it. It does not own the
// window.
ExpenseEntryWindow* gEntry = nullptr;

// An index other than kNewExpenseIndex counts as an income, so a wrong index is not reported here.
SettlementDirection directionOf(int index) {
  return index == kNewExpenseIndex ? SettlementDirection::Paid : SettlementDirection::Received;
}

// Falls back to the rial word when the startup settings hold no currency word, so the settlement
// context never gets an empty one.
QString currencyWord() {
  const QString word = startupSettings().currencyWord;
  return word.isEmpty() ? QStringLiteral("ریال") : word;
}

// The minimum width of 150 suits the side panels; the buttons beside the line list set it back to
// 0 afterwards.
QPushButton* sideButton(const QString& caption, QWidget* parent) {
  auto* b = captioned(new QPushButton(parent), caption);
  b->setAutoDefault(false);
  b->setMinimumWidth(150);
  return b;
}

// The question at closing a window that holds its work: save it (Yes), drop
// it (No) or go back to it (Cancel). Enter gives the safe answer, back to the
// work; nothing can be saved while nobody is logged in.
int askAboutWorkOnClose(const QString& caption, const QString& question) {
  DlgRequest r;
  r.kind = 2;
  r.caption = caption;
  r.text = question;
  r.buttons = Session::instance().loggedIn() ? MB_YES | MB_NO | MB_CANCEL : MB_NO | MB_CANCEL;
  r.defaultButton = MB_CANCEL;
  return showDlg(r);
}

}  // namespace

ExpenseEntryWindow* ExpenseEntryWindow::instance() { return gEntry; }

// The direction is fixed here for the window's life: directionIndex_ and the settlement's
// direction both come from the argument and are not changed later. Widgets are built first, then
// connected, then filled with the types.
ExpenseEntryWindow::ExpenseEntryWindow(Database& db, int directionIndex, QWidget* parent)
    : QWidget(parent), db_(db), directionIndex_(directionIndex), settlement_(directionOf(directionIndex)) {
  gEntry = this;
  setObjectName(QStringLiteral("frmhazineh"));
  setLayoutDirection(Qt::RightToLeft);
  const QString word = isExpense() ? exptext::expenseWord() : exptext::incomeWord();
  setWindowTitle(word);
  context_ = expenseSettlementContext(FiscalYearGuard::today(), currencyWord(), startupSettings().decimalsAllowed);

  // The direction is the opener's: kept, not shown.
  cmbkind = new QComboBox(this);
  // The order must match kNewExpenseIndex (0) and kNewIncomeIndex (1), since the index is set from
  // them. The hidden box still matters: its text goes into the line list's heading and into the
  // saved document.
  cmbkind->addItems({words::paid(), words::received()});
  cmbkind->setCurrentIndex(directionIndex);
  cmbkind->hide();

  auto* layout = new QVBoxLayout(this);
  label1 = new QLabel(word, this);
  QFont big = label1->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 8);
  label1->setFont(big);
  QPalette titleColours = label1->palette();
  titleColours.setColor(QPalette::WindowText, isExpense() ? QColor(0x80, 0x80, 0xFF) : QColor(0xFF, 0x80, 0x80));
  label1->setPalette(titleColours);
  layout->addWidget(label1);

  auto* fields = new QGridLayout;
  cmbname = new QComboBox(this);
  cmbname->setEditable(true);
  // Without NoInsert, Enter would add the typed text to the list as if it were a type. New names
  // get in through the reloads after createExpenseType or the types window.
  cmbname->setInsertPolicy(QComboBox::NoInsert);
  limitToColumn(cmbname, QStringLiteral("hazineh"), QStringLiteral("kind"));
  cmbname->setMinimumWidth(220);
  installDescriptionRules(cmbname->lineEdit(), [this] { edited(); });
  lblname = buddyLabel(isExpense() ? exptext::typeLabel() : exptext::incomeTypeLabel(), cmbname, this);
  edttarikh = new QLineEdit(FiscalYearGuard::today(), this);
  edttarikh->setReadOnly(true);
  // The date is shown and not typed, so Tab passes it by; saving takes its date from entryDate(),
  // not from this box.
  edttarikh->setFocusPolicy(Qt::NoFocus);
  edttarikh->setLayoutDirection(Qt::LeftToRight);
  edtmablagh = new AmountEdit(this);
  edtmablagh->setDecimalsAllowed(startupSettings().decimalsAllowed);
  installSelectAllOnce(edtmablagh);
  edtsharh = new QLineEdit(this);
  limitToColumn(edtsharh, QStringLiteral("hazineh"), QStringLiteral("sharh"), 60);
  installDescriptionRules(edtsharh, [this] { edited(); });
  installSelectAllOnce(edtsharh);
  edtremain = new QLineEdit(QStringLiteral("0"), this);
  edtremain->setReadOnly(true);
  edtremain->setFocusPolicy(Qt::NoFocus);
  edtremain->setLayoutDirection(Qt::LeftToRight);
  edtremain->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (QLineEdit* e : {static_cast<QLineEdit*>(edtmablagh), edtremain}) {
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
  }
  fields->addWidget(new QLabel(exptext::dateLabel(), this), 0, 0);
  fields->addWidget(edttarikh, 0, 1);
  fields->addWidget(lblname, 1, 0);
  fields->addWidget(cmbname, 1, 1);
  fields->addWidget(buddyLabel(exptext::amountLabel(), edtmablagh, this), 2, 0);
  fields->addWidget(edtmablagh, 2, 1);
  fields->addWidget(buddyLabel(exptext::sharhLabel(), edtsharh, this), 3, 0);
  fields->addWidget(edtsharh, 3, 1);
  fields->addWidget(new QLabel(exptext::remainLabel(), this), 4, 0);
  fields->addWidget(edtremain, 4, 1);
  fields->setColumnStretch(1, 1);

  // The quick buttons, the advanced entry of lines, and (from a statement)
  // the discount: one panel at a time beside the fields.
  pnlSimple = new QWidget(this);
  // The three panels share one place in the row; pnlCustomPay and pnlDiscount start hidden, so a
  // new document begins with the quick buttons.
  auto* simple = new QVBoxLayout(pnlSimple);
  simple->setContentsMargins(0, 0, 0, 0);
  NetBtnTasNaghd = sideButton(exptext::cashButton(), pnlSimple);
  BitBtn2 = sideButton(exptext::onAccountButton(), pnlSimple);
  btnCard = sideButton(exptext::cardButton(), pnlSimple);
  btnCustomPay = sideButton(exptext::customPayButton(), pnlSimple);
  for (QPushButton* b : {NetBtnTasNaghd, BitBtn2, btnCard, btnCustomPay}) simple->addWidget(b);
  simple->addStretch();

  pnlCustomPay = new QWidget(this);
  auto* custom = new QVBoxLayout(pnlCustomPay);
  custom->setContentsMargins(0, 0, 0, 0);
  cmbkt = new QComboBox(pnlCustomPay);
  cmbkt->addItems(expenseLineKindItems(isExpense()));
  cmbkt->setMaxVisibleItems(9);
  // A way to pay clicked in the open list is entered as Enter enters it.
  runOnListChoice(cmbkt, guarded(this, [this] { enterChosenKind(); }));
  // This button starts enabled for a new document. loadStored disables it, and from then on
  // edited() wakes it.
  btnok = sideButton(exptext::saveButton(), pnlCustomPay);
  BitBtn1 = sideButton(exptext::quickPayButton(), pnlCustomPay);
  custom->addWidget(buddyLabel(exptext::lineKindLabel(), cmbkt, pnlCustomPay));
  custom->addWidget(cmbkt);
  custom->addWidget(btnok);
  custom->addWidget(BitBtn1);
  custom->addStretch();
  pnlCustomPay->hide();

  pnlDiscount = new QWidget(this);
  auto* discount = new QVBoxLayout(pnlDiscount);
  discount->setContentsMargins(0, 0, 0, 0);
  BitBtn4 = sideButton(exptext::discountButton(), pnlDiscount);
  discount->addWidget(BitBtn4);
  discount->addStretch();
  pnlDiscount->hide();

  auto* top = new QHBoxLayout;
  top->addLayout(fields, 1);
  top->addSpacing(12);
  top->addWidget(pnlSimple);
  top->addWidget(pnlCustomPay);
  top->addWidget(pnlDiscount);
  layout->addLayout(top);

  auto* middle = new QHBoxLayout;
  ListView1 = settlementLinesView(this, settlement_, 140);
  // Reads cmbkind's text, so the direction must already be set in the box.
  settlement_.setHowCaption(exptext::howColumnLead() + cmbkind->currentText() + exptext::howColumnTail());
  middle->addWidget(ListView1, 1);
  auto* lineButtons = new QVBoxLayout;
  btnchange = sideButton(exptext::lineChangeButton(), this);
  btndel = sideButton(exptext::lineDeleteButton(), this);
  btncan = sideButton(exptext::cancelButton(), this);
  for (QPushButton* b : {btnchange, btndel}) {
    b->setMinimumWidth(0);
    lineButtons->addWidget(b);
  }
  lineButtons->addStretch();
  btncan->setMinimumWidth(0);
  lineButtons->addWidget(btncan);
  middle->addLayout(lineButtons);
  layout->addLayout(middle, 1);

  connect(NetBtnTasNaghd, &QPushButton::clicked, this, &ExpenseEntryWindow::quickCash);
  connect(BitBtn2, &QPushButton::clicked, this, &ExpenseEntryWindow::quickOnAccount);
  connect(btnCard, &QPushButton::clicked, this, &ExpenseEntryWindow::quickCard);
  connect(btnCustomPay, &QPushButton::clicked, this, [this] { showCustomPay(true); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { showCustomPay(false); });
  connect(btnok, &QPushButton::clicked, this, &ExpenseEntryWindow::btnokClick);
  connect(BitBtn4, &QPushButton::clicked, this, &ExpenseEntryWindow::btnokClick);
  connect(btnchange, &QPushButton::clicked, this, &ExpenseEntryWindow::btnchangeClick);
  connect(btndel, &QPushButton::clicked, this, &ExpenseEntryWindow::btndelClick);
  connect(btncan, &QPushButton::clicked, this, &ExpenseEntryWindow::closeWindow);
  // A double click takes the button's own path, so a disabled btnchange also stops changes made
  // from the list.
  connect(ListView1, &QTableView::doubleClicked, this, &ExpenseEntryWindow::btnchangeClick);
  // A changed amount counts as an edit and moves the remainder at once, before the field is left.
  connect(edtmablagh, &QLineEdit::textChanged, this, [this] {
    edited();
    calcRemain();
  });
  connect(cmbname, &QComboBox::currentIndexChanged, this, [this] { edited(); });
  // Enter, Delete, leaving a field and the list's context menu are handled in eventFilter, which
  // sees just the widgets listed here. An input added to the window needs a place in this list to
  // follow the same keys.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbname, edtmablagh, edtsharh, cmbkt, ListView1, NetBtnTasNaghd,
                                                   BitBtn2, btnCard, btnCustomPay, btnok, BitBtn1, BitBtn4, btnchange,
                                                   btndel, btncan})
    w->installEventFilter(this);
  buildMenu();

  // Filling an empty combo box makes its first item current. The index and the text are therefore
  // cleared afterwards, or a new document would start with a type nobody chose.
  cmbname->addItems(expenseTypeNames(db_));
  cmbname->setCurrentIndex(-1);
  cmbname->setEditText(QString());
  calcRemain();
  resize(720, 460);
  cmbname->setFocus();
}

// The comparison keeps a late deletion of an older window from clearing the pointer to a newer
// one.
ExpenseEntryWindow::~ExpenseEntryWindow() {
  if (gEntry == this) gEntry = nullptr;
}

// loadStored and enterDiscountMode switch off this menu's first two actions by position, so a
// change in the order of its actions must be carried over to them.
void ExpenseEntryWindow::buildMenu() {
  SettlementMenuCommands commands;
  commands.change = [this] { btnchangeClick(); };
  commands.remove = [this] { btndelClick(); };
  commands.close = [this] { closeWindow(); };
  menu_ = settlementLinesMenu(this, ListView1, settlement_, commands);
}

// Sets the code before anything else, which makes isChange() true; a stored code of 0 would leave
// the window treating the document as new. loading_ stays on while the fields are filled, so that
// the filling does not count as an edit.
void ExpenseEntryWindow::loadStored(const StoredExpense& stored, bool viewOnly) {
  loading_ = true;
  storedCode_ = stored.record.code;
  storedDate_ = stored.record.tarikh;
  edttarikh->setText(stored.record.tarikh);
  // The stored type may no longer be in the list. The index is then left alone, and the text set
  // next still shows the stored name.
  const int type = cmbname->findText(stored.document.kind, Qt::MatchExactly);
  if (type >= 0) cmbname->setCurrentIndex(type);
  cmbname->setEditText(stored.document.kind);
  edtmablagh->setValue(stored.document.amount);
  edtsharh->setText(stored.document.sharh);
  settlement_.setValues(stored.settlement);
  setWindowTitle(viewOnly ? exptext::viewCaption() : exptext::changeCaption());
  setCaption(btnok, exptext::changeSaveButton());
  setCaption(btncan, exptext::backButton());
  // The disabled button means "nothing edited yet": btnokClick does nothing and closing asks
  // nothing until edited() enables it.
  btnok->setEnabled(false);
  // Stored lines are shown with the advanced panel. This also moves the cursor to cmbkt, which is
  // why the list takes the focus at the very end.
  showCustomPay(true);
  if (viewOnly) {
    viewOnly_ = true;
    // The buttons that swap the panels stay enabled, as they change nothing in the document.
    for (QWidget* w : std::initializer_list<QWidget*>{btnchange, btndel, cmbkt, NetBtnTasNaghd, BitBtn2, btnCard})
      w->setEnabled(false);
    for (QAction* a : menu_->actions().mid(0, 2)) a->setEnabled(false);
    cmbname->setEnabled(false);
    edtmablagh->setReadOnly(true);
    edtsharh->setReadOnly(true);
  }
  selectLine(0);
  calcRemain();
  loading_ = false;
  ListView1->setFocus();
}

// With a book set, btnokClick saves into that book and marks a change as made from a statement. In
// discount mode the person must be known before an amount is left, as the discount's line is put
// on that person.
void ExpenseEntryWindow::setStatement(const ExpenseLedgerBook& book, const QString& person,
                                      const std::optional<ExpenseStatementCells>& row) {
  statementBook_ = book;
  statementPerson_ = person;
  statementRow_ = row;
}

// For `given` the box shows the paid side, otherwise the received side. directionIndex_ and the
// settlement keep the constructor's direction, so `given` must go with kNewExpenseIndex there and
// its opposite with kNewIncomeIndex.
void ExpenseEntryWindow::enterDiscountMode(bool given) {
  discount_ = true;
  cmbkind->setCurrentIndex(given ? kNewExpenseIndex : kNewIncomeIndex);
  if (!isChange()) {
    // Setting the type is not the user's edit, so the index change must not reach edited(). If the
    // list lacks the discount type, the index becomes -1 and the text alone carries the name.
    const QSignalBlocker block(cmbname);
    cmbname->setCurrentIndex(cmbname->findText(words::expenseDiscount(), Qt::MatchExactly));
    cmbname->setEditText(words::expenseDiscount());
  }
  for (QWidget* w : std::initializer_list<QWidget*>{cmbname, btnchange, btndel, cmbkt}) w->setEnabled(false);
  for (QAction* a : menu_->actions().mid(0, 2)) a->setEnabled(false);
  pnlSimple->hide();
  pnlCustomPay->hide();
  pnlDiscount->show();
  BitBtn4->setEnabled(!viewOnly_);
  // The starting amount is remembered, so leaving the field without a change keeps a stored
  // discount's lines as they are.
  amountOnEntry_ = edtmablagh->value();
  if (viewOnly_) ListView1->setFocus();
  else edtmablagh->setFocus();
}

// Works on a difference from amountOnEntry_, so a second call with the same amount does nothing;
// leaving the field and the save button can both call it. Going from 0 to 500 clears the lines and
// puts one line of 500 on the person's account; going from 500 to 0 clears them and adds none.
void ExpenseEntryWindow::discountAmountLeft() {
  const double amount = edtmablagh->value();
  if (amount == amountOnEntry_) return;
  amountOnEntry_ = amount;
  settlement_.clear();
  if (amount != 0) settlement_.setOtherAccount(statementPerson_, formatAmount(amount));
  selectLine(0);
  edited();
  calcRemain();
}

void ExpenseEntryWindow::edited() {
  if (!loading_ && !viewOnly_) btnok->setEnabled(true);
}

// A change keeps the stored document's day and a new one takes today's. The first ten characters
// of the stored text are used; a shorter text passes whole.
QString ExpenseEntryWindow::entryDate() const { return isChange() ? storedDate_.left(10) : FiscalYearGuard::today(); }

// With an amount of 1000 and lines settling 600, the remainder is 400; lines settling 1200 give
// -200. It must run after a change to the lines, since the settlement does not call it from here.
void ExpenseEntryWindow::calcRemain() {
  showRemainder(edtremain, edtmablagh->value() - expenseSettledAmount(settlement_.values(), isExpense()));
}

QList<int> ExpenseEntryWindow::chosenLines() const { return chosenSettlementLines(ListView1); }

void ExpenseEntryWindow::selectLine(int row) { selectSettlementLine(ListView1, settlement_, row); }

void ExpenseEntryWindow::showCustomPay(bool custom) {
  pnlSimple->setVisible(!custom);
  pnlCustomPay->setVisible(custom);
  if (custom) cmbkt->setFocus();
  else NetBtnTasNaghd->setFocus();
}

// A row below 0 means no line was entered, so nothing is selected or marked as edited. A text that
// stands for no line kind is ignored.
void ExpenseEntryWindow::enterChosenKind() {
  if (viewOnly_) return;
  const auto kind = lineKindOfItem(cmbkt->currentText());
  if (!kind) return;
  const int row = enterLine(settlement_, *kind, context_);
  if (row >= 0) {
    selectLine(row);
    edited();
  }
  calcRemain();
}

// Enter in the list, a double click and the menu also end here, so the button's enabled state is
// the one guard for view-only and discount windows.
void ExpenseEntryWindow::btnchangeClick() {
  if (!btnchange->isEnabled()) return;
  const int row = changeChosenLine(settlement_, chosenLines(), context_);
  if (row >= 0) {
    selectLine(row);
    edited();
  }
  calcRemain();
}

void ExpenseEntryWindow::btndelClick() {
  if (!btndel->isEnabled()) return;
  const QList<int> chosen = chosenLines();
  if (!removeChosenLines(settlement_, chosen)) return;
  // The index now names the line that moved up: with row 2 of rows 0 to 4 deleted, index 2 is the
  // former row 3.
  selectLine(chosen.first());
  edited();
  calcRemain();
}

// The inner block destroys the types window before the list is read again. What was typed is put
// back even if its type is gone, and the blocked signals keep the refill from counting as an edit.
void ExpenseEntryWindow::openTypesWindow() {
  const QString typed = cmbname->currentText();
  {
    ExpenseTypesWindow types(currentPostingContext(db_), this);
    types.exec();
  }
  const QSignalBlocker block(cmbname);
  cmbname->clear();
  cmbname->addItems(expenseTypeNames(db_));
  const int found = cmbname->findText(typed, Qt::MatchExactly);
  cmbname->setCurrentIndex(found);
  if (found < 0) cmbname->setEditText(typed);
}

bool ExpenseEntryWindow::typeLeft(bool askAboutMissing) {
  const ExpenseTypeLookup found = lookUpExpenseType(db_, cmbname->currentText());
  switch (found.result) {
    // An empty field passes without a question, whichever way it was left.
    case ExpenseTypeLookup::Result::Empty:
      return true;
    case ExpenseTypeLookup::Result::Found: {
      // A text that is already the exact name is left untouched, so looking it up does not wake
      // the save button of an unedited document.
      if (cmbname->currentText() == found.name) return true;
      const int i = cmbname->findText(found.name, Qt::MatchExactly);
      if (i >= 0) cmbname->setCurrentIndex(i);
      cmbname->setEditText(found.name);
      return true;
    }
    case ExpenseTypeLookup::Result::Missing:
      break;
  }
  // The field was left by a click or Tab: the unknown name stays as typed, and true lets the
  // cursor go on.
  if (!askAboutMissing) return true;
  // The lookup gives just a message here and no offer to create, so the user has to correct the
  // text.
  if (!found.offerCreate) {
    warn(windowTitle(), found.message);
    return false;
  }
  if (!ask(windowTitle(), found.message)) return false;
  // Yes creates the type with the name typed, and the entry goes on with it.
  const std::optional<QString> created = createExpenseType(currentPostingContext(db_), cmbname->currentText());
  if (!created) return false;
  // The refill would otherwise pass through other types as current on its way to the new one, each
  // reported as an edit.
  const QSignalBlocker block(cmbname);
  cmbname->clear();
  cmbname->addItems(expenseTypeNames(db_));
  cmbname->setCurrentIndex(cmbname->findText(*created, Qt::MatchExactly));
  cmbname->setEditText(*created);
  return true;
}

// ---------------------------------------------------------------- saving

void ExpenseEntryWindow::btnokClick() {
  if (viewOnly_) return;
  // A discount's button saves also with the amount not yet left.
  if (discount_) discountAmountLeft();
  // Must come after discountAmountLeft, which can enable the button through edited(). The
  // discount's own button obeys this state too, so an unchanged stored discount is not saved
  // again.
  if (!btnok->isEnabled()) return;
  // Comes before the fields are read, so that the type lookup and the request work with normalised
  // digits.
  normalizeFormDigits(this);
  // A name that is no type yet is asked about here, not as the field was left
  // (a discount's type is its opener's).
  if (!discount_ && !typeLeft(true)) {
    cmbname->setFocus();
    return;
  }
  ExpenseSaveRequest request;
  request.document = ExpenseDocument{cmbkind->currentText(), cmbname->currentText().trimmed(), edtmablagh->value(),
                                     edtsharh->text().trimmed()};
  request.settlement = settlement_.values();
  // Without this part the request describes a new document. The second value tells whether a
  // statement opened it, the third is the row it was opened from, if one was given.
  if (isChange()) request.change = ExpenseChange{storedCode_, statementBook_.has_value(), statementRow_};
  if (statementBook_) {
    request.book = *statementBook_;
    request.ledgerKind = words::entryExpense();
  }
  request.entryDate = entryDate();
  ExpenseCheck check = ExpenseCheck::Passed;
  const auto done = saveExpense(currentPostingContext(db_), request, windowTitle(), &check);
  if (!done) {
    // The work stays in the window after a refusal. Unsettled amounts lead to the advanced panel
    // and a declined amount back to its field; other refusals leave the cursor where it was.
    if (check == ExpenseCheck::Unsettled) showCustomPay(true);
    else if (check == ExpenseCheck::AmountDeclined) edtmablagh->setFocus();
    return;
  }
  // Set before closing, because the amount and lines are still in the window and closeEvent would
  // otherwise ask about them. When the save was started from closeEvent, this flag is also what
  // lets that close go on.
  saved_ = true;
  closeWindow();
}

// The fiscal-year guard reports by throwing AppError, which becomes a warning and a false result;
// other exceptions pass through to the caller.
bool ExpenseEntryWindow::quickAllowed() {
  normalizeFormDigits(this);
  if (viewOnly_) return false;
  try {
    FiscalYearGuard::canInsert_Edit(db_, entryDate());
  } catch (const AppError& e) {
    warn(windowTitle(), e.text());
    return false;
  }
  // The type before a dialog of the button opens.
  if (!typeLeft(true)) {
    cmbname->setFocus();
    return false;
  }
  return true;
}

// Replaces whatever lines were entered before with the one from putLine. If the save is then
// refused, that new line stays in the list and the former ones are gone. putLine runs before this
// returns, so callers may capture their locals by reference.
void ExpenseEntryWindow::quickSave(const std::function<void()>& putLine) {
  settlement_.clear();
  putLine();
  selectLine(0);
  calcRemain();
  // putLine does not go through edited(), so a stored document not yet edited would still have the
  // button disabled and btnokClick would return without saving.
  btnok->setEnabled(true);
  btnokClick();
}

void ExpenseEntryWindow::quickCash() {
  if (!quickAllowed()) return;
  // Read after quickAllowed, which has normalised the digits in the field by then.
  const QString amount = formatAmount(edtmablagh->value());
  quickSave([&] { settlement_.setAmountLine(QLatin1Char('n'), amount); });
}

void ExpenseEntryWindow::quickOnAccount() {
  if (!quickAllowed()) return;
  PersonPickerDialog picker(db_, QString(), this);
  picker.setPickingMode();
  picker.setWindowTitle(exptext::pickPersonCaption());
  picker.exec();
  const auto person = picker.chosen();
  // Left without a choice: the lines stay as they were and nothing is saved.
  if (picker.cancelled() || !person) return;
  const QString amount = formatAmount(edtmablagh->value());
  quickSave([&] { settlement_.setOtherAccount(person->esm, amount); });
}

void ExpenseEntryWindow::quickCard() {
  if (!quickAllowed()) return;
  auto transfer = askExpenseCardTransfer(currentPostingContext(db_), edtsharh->text().trimmed(), this);
  if (!transfer) return;
  // The line takes the amount field's value whatever the dialog left in this member, so the
  // transfer matches the document's amount.
  transfer->mablagh = formatAmount(edtmablagh->value());
  quickSave([&] { settlement_.addTransfer(*transfer, transferLineText(SettlementDirection::Paid, *transfer)); });
}

// ---------------------------------------------------------------- keys

QWidget* ExpenseEntryWindow::nextInChain(QWidget* from, bool back) const {
  // The last stop is the button or box of the panel in use. Enter in the description goes there,
  // while Shift+Enter in the type field would give index -1 and so null: the cursor stays.
  QWidget* side = discount_                ? static_cast<QWidget*>(BitBtn4)
                  : pnlSimple->isVisible() ? static_cast<QWidget*>(NetBtnTasNaghd)
                                           : static_cast<QWidget*>(cmbkt);
  const QList<QWidget*> chain = {cmbname, edtmablagh, edtsharh, side};
  const int i = chain.indexOf(from);
  if (i < 0) return nullptr;
  const int next = back ? i - 1 : i + 1;
  if (next < 0 || next >= chain.size()) return nullptr;
  return chain.at(next);
}

// Returning true swallows an event and false lets the widget handle it. Enter and Shift+Enter are
// swallowed in the watched widgets, other keys reach them except Delete in the list.
bool ExpenseEntryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool back = key->modifiers() & Qt::ShiftModifier;
    if (watched == ListView1) {
      if (isEnter(key)) {
        if (back) cmbkt->setFocus();
        else btnchangeClick();
        return true;
      }
      if (key->key() == Qt::Key_Delete) {
        btndelClick();
        return true;
      }
      return false;
    }
    if (!isEnter(key)) return false;
    // Enter confirms the type: a name that is no type is asked about now,
    // before the cursor moves on; No keeps it in the field.
    if (watched == cmbname && !back && !typeLeft(true)) return true;
    if (watched == cmbkt) {
      if (back) edtsharh->setFocus();
      else enterChosenKind();
      return true;
    }
    // click() does nothing on a disabled button, so Enter cannot get round a switched-off one.
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
      if (back) {
        edtsharh->setFocus();
      } else {
        button->click();
      }
      return true;
    }
    if (QWidget* next = nextInChain(static_cast<QWidget*>(watched), back)) {
      next->setFocus();
      return true;
    }
    return true;  // Enter never closes the window
  }
  if (event->type() == QEvent::FocusOut && watched == cmbname && !closing_ && !loading_) {
    auto* focus = static_cast<QFocusEvent*>(event);
    // A box that opens, a popup or leaving the window is no leaving of the
    // field; nor is going back or closing. Left by a click or Tab, the keys
    // that follow are on their way to the next box: the type is looked up
    // without a question, which waits for Enter or the save.
    const bool leaving = focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason &&
                         QApplication::focusWidget() != btncan && isVisible();
    if (leaving) typeLeft(false);
    return false;
  }
  // Unlike the type field, the amount is also taken as left when a popup opens or another window
  // is activated. The event is not swallowed, so the field still does its own focus work.
  if (discount_ && !viewOnly_ && watched == edtmablagh) {
    if (event->type() == QEvent::FocusIn) amountOnEntry_ = edtmablagh->value();
    else if (event->type() == QEvent::FocusOut && !closing_) discountAmountLeft();
  }
  if (event->type() == QEvent::FocusIn && watched == ListView1) {
    // Gives Enter and Delete a line to act on when the list is reached by keyboard; an existing
    // selection is kept.
    if (settlement_.count() > 0 && !ListView1->selectionModel()->hasSelection()) selectLine(0);
  } else if (event->type() == QEvent::ContextMenu && watched == ListView1) {
    menu_->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ExpenseEntryWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    closeWindow();
    return;
  }
  // Both key codes count because on many layouts the slash key reports a question mark while Shift
  // is held.
  if ((event->key() == Qt::Key_Slash || event->key() == Qt::Key_Question) && event->modifiers() & Qt::ControlModifier) {
    ListView1->setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ExpenseEntryWindow::changeEvent(QEvent* event) {
  // A new document is dated today, whenever the window comes back.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isChange())
    edttarikh->setText(FiscalYearGuard::today());
  QWidget::changeEvent(event);
}

// closing_ keeps the focus changes during the close from looking up the type or rebuilding a
// discount's line. Inside the main window the frame has to be closed, as closing the inner widget
// alone would not close its frame in the same way.
bool ExpenseEntryWindow::closeWindow() {
  closing_ = true;
  bool closed = false;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) closed = sub->close();
  else closed = close();
  // Reset because the window may stay open after Cancel or a refused save. Qt defers a deletion on
  // close, so the object still exists here.
  closing_ = false;
  return closed;
}

bool ExpenseEntryWindow::holdsUnsavedWork() const {
  // saved_ is tested first, since the fields keep their values after a save. For a new document, a
  // type or description alone does not count as work, so closing then asks nothing.
  if (saved_ || viewOnly_) return false;
  // A stored document: its save button wakes at the first edit.
  if (isChange()) return btnok->isEnabled();
  // A new one: its amount or its lines; a discount's type and description
  // are its opener's.
  return edtmablagh->value() != 0 || settlement_.count() > 0;
}

void ExpenseEntryWindow::closeEvent(QCloseEvent* event) {
  if (holdsUnsavedWork()) {
    const QString question = isChange()    ? exptext::saveChangeOnClose()
                             : discount_   ? exptext::saveDiscountOnClose()
                             : isExpense() ? exptext::saveExpenseOnClose()
                                           : exptext::saveIncomeOnClose();
    const int answer = askAboutWorkOnClose(windowTitle(), question);
    // Yes saves (the checks may refuse, and the window stays with the work);
    // No drops the work; Cancel goes back to it.
    if (answer == MR_YES) btnokClick();
    // After Yes, saved_ tells whether the save went through. No reaches accept() with the work
    // unsaved.
    if (answer == MR_CANCEL || (answer == MR_YES && !saved_)) {
      event->ignore();
      return;
    }
  }
  event->accept();
  // Sent just for an accepted close, so a listener can read saved() here to learn whether to
  // refresh.
  emit closed();
}

// Returns null when the user went back to the open window's work, so callers must test the result
// before using it.
ExpenseEntryWindow* openExpenseEntry(ActionHost& host, int directionIndex) {
  // One entry window at a time: the open one stays when the user goes back to it.
  if (ExpenseEntryWindow* open = ExpenseEntryWindow::instance(); open && !open->closeWindow()) {
    open->activateWindow();
    return nullptr;
  }
  // Carries out pending deletions now instead of waiting for the event loop, so a closed entry
  // window is gone before the next one is built.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* window = new ExpenseEntryWindow(host.database(), directionIndex);
  host.openChild(window, QPoint(20, 0));
  window->cmbname->setFocus();
  return window;
}
