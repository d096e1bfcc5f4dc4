/*
 * Lets the user enter or change one expense of a project and passes it on to the settlement.
 * openProjectExpense prepares the record and runs the window; the constructor spreads the record
 * over the controls, and typedExpense gathers them into a copy of it. settle checks the entries
 * one after another, then opens DealSettlementDialog with a callback that does the saving. The
 * checked state of radnovahed is the one source for the amount mode. Outcome -3 means saved, from
 * the dialog up to the caller.
 */
#include "construction/ui/project_expense_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "books/ui/column_limits.h"
#include "books/ui/document_number_box.h"
#include "construction/construction_texts.h"
#include "construction/deal_payment_entry.h"
#include "construction/doc_numbers.h"
#include "construction/item_lists.h"
#include "construction/projects.h"
#include "construction/ui/deal_settlement_dialog.h"
#include "foundation/db/db_texts.h"
#include "foundation/entry_aids.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"

namespace ct = constructiontext;

// Builds the controls first, then connects the signals, and only then sets the person, the mode
// and the amounts. Those last settings therefore already run the connected slots, while the window
// is still hidden.
ProjectExpenseWindow::ProjectExpenseWindow(Database& db, const ProjectExpense& expense, const QString& projectName,
                                           bool change, QWidget* parent)
    : QDialog(parent), db_(db), expense_(expense), projectName_(projectName), change_(change) {
  setObjectName(QStringLiteral("TBFrmHazineh"));
  setWindowTitle(ct::expenseCaption());
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  auto label = [this](const QString& text) { return new QLabel(text, this); };

  dcmbhname = makeItemListBox(this, expenseNameListFile());
  limitToColumn(dcmbhname, QStringLiteral("uhazineh"), QStringLiteral("name"));
  dcmbhname->setEditText(expense.name);
  dcmbpardar = new QComboBox(this);
  dcmbpardar->addItems({words::paid(), words::received()});
  // Anything but the stored word for received, an empty text included, selects the first entry,
  // paid.
  dcmbpardar->setCurrentIndex(expense.pardar == words::received() ? 1 : 0);
  dedtnum = new QLineEdit(shortestDecimal(expense.num), this);
  makeDocumentNumberBox(dedtnum, docNumbersOf(DocCounter::Expense), [this] { return windowTitle(); });
  installSelectAllOnce(dedtnum);  // the next document number
  // dcmbname and cmbmondeh are the same widgets that person_ holds, so person_ can read the typed
  // name and write the balance by itself.
  person_ = makeDealPersonBox(this);
  dcmbname = person_.box;
  cmbmondeh = person_.balance;
  limitToColumn(dcmbname, QStringLiteral("uhazineh"), QStringLiteral("esm"));
  edttarikh = new DateEdit(this);
  // A record without a date gets today's date from the posting context; a stored date is shown as
  // it is.
  edttarikh->setDate(expense.tarikh.isEmpty() ? currentPostingContext(db).today() : expense.tarikh);

  radvahed = captioned(new QRadioButton(this), QStringLiteral("براساس واحد:"));
  radnovahed = captioned(new QRadioButton(this), QStringLiteral("بدون واحد:"));
  auto* modes = new QButtonGroup(this);
  modes->addButton(radvahed);
  modes->addButton(radnovahed);
  dcmbvahed = makeItemListBox(this, unitListFile());
  limitToColumn(dcmbvahed, QStringLiteral("uhazineh"), QStringLiteral("vahed"));
  dedtghymat = new AmountEdit(this);
  dedtghymat->setDecimalsAllowed(startupSettings().decimalsAllowed);
  dedtsize = new AmountEdit(this);
  dedtsize->setDecimalsAllowed(startupSettings().decimalsAllowed);
  dedtfinall2 = new AmountEdit(this);
  dedtfinall2->setDecimalsAllowed(startupSettings().decimalsAllowed);
  edtsum = new QLineEdit(this);
  edtsum->setReadOnly(true);
  // Without a focus policy the field is left out of the tab order, so Enter, which moves the focus
  // on, passes over it.
  edtsum->setFocusPolicy(Qt::NoFocus);
  dcmbakhsh = makeItemListBox(this, sectionListFile());
  limitToColumn(dcmbakhsh, QStringLiteral("uhazineh"), QStringLiteral("bakhsh"));
  dcmbakhsh->setEditText(expense.bakhsh);
  edttozihat = new QLineEdit(expense.tozihat, this);
  installDescriptionRules(edttozihat);
  limitToColumn(edttozihat, QStringLiteral("uhazineh"), QStringLiteral("tozihat"));
  dedttv = new QLineEdit(expense.tarikhv, this);
  dedttv->setReadOnly(true);
  dedttv->setFocusPolicy(Qt::NoFocus);
  dedttv->setLayoutDirection(Qt::LeftToRight);

  int row = 0;
  grid->addWidget(label(QStringLiteral("نام هزينه")), row, 0);
  grid->addWidget(dcmbhname, row, 1);
  grid->addWidget(label(QStringLiteral("نوع")), row, 2);
  grid->addWidget(dcmbpardar, row, 3);
  ++row;
  grid->addWidget(label(QStringLiteral("نام شخص")), row, 0);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(dcmbname, 1);
  nameRow->addWidget(cmbmondeh);
  grid->addLayout(nameRow, row, 1);
  grid->addWidget(label(QStringLiteral("شماره  سند")), row, 2);
  grid->addWidget(dedtnum, row, 3);
  ++row;
  grid->addWidget(label(QStringLiteral("تاريخ")), row, 0);
  grid->addWidget(edttarikh, row, 1);
  grid->addWidget(label(QStringLiteral("تاريخ ورود")), row, 2);
  grid->addWidget(dedttv, row, 3);
  ++row;
  grid->addWidget(radvahed, row, 0, 1, 2);
  ++row;
  auto* unitLabel = label(QStringLiteral("واحد"));
  auto* priceLabel = label(QStringLiteral("قيمت هر واحد"));
  auto* sizeLabel = label(QStringLiteral("مقدار"));
  grid->addWidget(unitLabel, row, 0);
  grid->addWidget(dcmbvahed, row, 1);
  grid->addWidget(sizeLabel, row, 2);
  grid->addWidget(dedtsize, row, 3);
  ++row;
  grid->addWidget(priceLabel, row, 0);
  grid->addWidget(dedtghymat, row, 1);
  ++row;
  grid->addWidget(radnovahed, row, 0, 1, 2);
  ++row;
  auto* lumpLabel = label(QStringLiteral("قيمت نهايي"));
  grid->addWidget(lumpLabel, row, 0);
  grid->addWidget(dedtfinall2, row, 1);
  ++row;
  grid->addWidget(label(QStringLiteral("جمع كل")), row, 0);
  grid->addWidget(edtsum, row, 1);
  grid->addWidget(label(QStringLiteral("بخش")), row, 2);
  grid->addWidget(dcmbakhsh, row, 3);
  ++row;
  grid->addWidget(label(QStringLiteral("توضيحات")), row, 0);
  grid->addWidget(edttozihat, row, 1, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  // The labels are in the lists too, so that they turn grey together with their fields when the
  // mode changes.
  unitParts_ = {dcmbvahed, dedtghymat, dedtsize, unitLabel, priceLabel, sizeLabel};
  lumpParts_ = {dedtfinall2, lumpLabel};

  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("تسويه"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { settle(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(dcmbname, &QComboBox::currentTextChanged, this, [this] { person_.showBalance(); });
  for (AmountEdit* e : {dedtghymat, dedtsize, dedtfinall2})
    connect(e, &QLineEdit::textChanged, this, [this] { showTotal(); });
  // One connection serves both directions: the two buttons exclude each other in their group, so
  // choosing radvahed switches radnovahed off and sends toggled(false).
  connect(radnovahed, &QRadioButton::toggled, this, [this](bool on) { modeChosen(on); });
  for (QWidget* w : std::initializer_list<QWidget*>{dcmbhname, dcmbpardar, dedtnum, dcmbname, edttarikh, radvahed,
                                                    dcmbvahed, dedtghymat, dedtsize, radnovahed, dedtfinall2,
                                                    dcmbakhsh, edttozihat, btnok, btncan})
    w->installEventFilter(this);

  // The typed name is set after the list is filled. The balance is then asked for directly,
  // because setting a text the box already shows sends no change signal.
  person_.fill(db_);
  dcmbname->setEditText(expense.esm);
  person_.showBalance();
  // A stored lump sum opens in the lump-sum mode; the controls only switch
  // while the window is not yet shown.
  if (change && expense.lumpSum()) {
    // The button goes from off to on here, so toggled runs modeChosen(true) and the lump-sum field
    // is enabled without a further call.
    radnovahed->setChecked(true);
    dedtfinall2->setValue(expense.price);
  } else {
    // radnovahed has been off from the start, so no toggled signal comes from this; modeChosen has
    // to be called by hand to disable the lump-sum field.
    radvahed->setChecked(true);
    modeChosen(false);
    dcmbvahed->setEditText(expense.vahed);
    // A price of 0 leaves the field empty, and a new expense gets no quantity, so the user does
    // not have to delete a figure first.
    if (expense.price != 0) dedtghymat->setValue(expense.price);
    if (change) dedtsize->setText(shortestDecimal(expense.s_ize));
  }
  showTotal();
  resize(620, 420);
  dcmbhname->setFocus();
}

bool ProjectExpenseWindow::lumpSumMode() const { return radnovahed->isChecked(); }

// Enables the fields of one mode and disables those of the other. On a visible window it also
// empties the unit and all three amounts, so no figure of the old mode is left behind.
void ProjectExpenseWindow::modeChosen(bool lumpSum) {
  for (QWidget* w : unitParts_) w->setEnabled(!lumpSum);
  for (QWidget* w : lumpParts_) w->setEnabled(lumpSum);
  if (!isVisible()) return;
  // Switching empties the amounts: they are entered again.
  dcmbvahed->setEditText(QString());
  dedtghymat->clear();
  dedtsize->clear();
  dedtfinall2->clear();
  // Clearing a field that was empty already sends no signal, so the total is worked out once more
  // here.
  showTotal();
  if (lumpSum)
    dedtfinall2->setFocus();
  else
    dcmbvahed->setFocus();
}

// Shows the lump sum, or the price times the quantity: a price of 1200 and a quantity of 2.5 give
// 3000. It runs at each change of one of the three amounts.
void ProjectExpenseWindow::showTotal() {
  const double total = lumpSumMode() ? dedtfinall2->value() : dedtghymat->value() * dedtsize->value();
  edtsum->setText(formatAmount(total));
}

// Starts from a copy of the record the window was opened with, so that what is not read back from
// a control, such as pid and the entry date tarikhv, is carried over unchanged.
ProjectExpense ProjectExpenseWindow::typedExpense() const {
  ProjectExpense e = expense_;
  e.name = dcmbhname->currentText().trimmed();
  e.pardar = dcmbpardar->currentText();
  e.num = asciiDigits(dedtnum->text()).toDouble();
  e.esm = dcmbname->currentText().trimmed();
  e.code = person_.code();
  e.tarikh = asciiDigits(edttarikh->text());
  if (lumpSumMode()) {
    e.vahed.clear();
    // With a quantity of 1, price times quantity gives the lump sum itself: 5000 stays 1 x 5000.
    // The unit is emptied, as it has no meaning in this mode.
    e.s_ize = 1;
    e.price = dedtfinall2->value();
  } else {
    e.vahed = dcmbvahed->currentText().trimmed();
    e.s_ize = dedtsize->value();
    e.price = dedtghymat->value();
  }
  e.bakhsh = dcmbakhsh->currentText().trimmed();
  e.tozihat = edttozihat->text();
  return e;
}

// Checks the date, person, expense name, unit, total and document number in this order. The first
// one that fails puts the focus on a field to correct and returns with the window still open and
// the entries kept.
void ProjectExpenseWindow::settle() {
  const QString caption = windowTitle();
  // Comes before the checks, so that they and typedExpense see the same digits in all fields.
  normalizeFormDigits(this);
  if (!validateShamsiDate(edttarikh, true)) {
    edttarikh->setFocus();
    return;
  }
  const MsgOptions retry{10, true, false};
  if (dcmbname->currentText().trimmed().isEmpty()) {
    inform(caption, ct::dealPersonMissing(), retry);
    dcmbname->setFocus();
    return;
  }
  if (dcmbhname->currentText().trimmed().isEmpty()) {
    inform(caption, ct::expenseNameMissing(), retry);
    dcmbhname->setFocus();
    return;
  }
  // The unit is asked for only in the unit mode; typedExpense empties it for a lump sum.
  if (!lumpSumMode() && dcmbvahed->currentText().trimmed().isEmpty()) {
    inform(caption, ct::unitMissing(), retry);
    dcmbvahed->setFocus();
    return;
  }
  // Gathered once, after the required fields are known to be filled. The total confirmed below and
  // the record saved later come from this same copy.
  const ProjectExpense e = typedExpense();
  if (!confirmNonPositive(shortestDecimal(e.total()), ct::totalNotPositive())) {
    if (lumpSumMode())
      dedtfinall2->setFocus();
    else
      dcmbvahed->setFocus();
    return;
  }
  // A new deal's number, or one typed over a stored deal's, is held to the
  // numbers' rule.
  const QString typedNumber = asciiDigits(dedtnum->text()).trimmed();
  // The numbers are compared as text. A stored expense 12 still showing 12 skips the check, which
  // keeps its own number from being tested against itself; typing 13 there, or entering a new
  // expense, goes through it.
  if ((!change_ || typedNumber != shortestDecimal(expense_.num)) &&
      !docNumberAccepted(db_, DocCounter::Expense, typedNumber, caption)) {
    dedtnum->setFocus();
    return;
  }
  DealPaymentEntry payment(e.total());
  if (change_) {
    // The earlier payment is looked up with the header as it was loaded, since the typed one may
    // already differ. The new total is then put over it.
    payment = storedDealPayment(db_, expense_.header());
    payment.setTotal(e.total());
  }
  const QString project = projectName_;
  const bool change = change_;
  // The callback captures the record, project name and change flag by value, and takes the posting
  // context at the moment of saving, not when the dialog opens.
  DealSettlementDialog dialog(
      db_, e.header(), projectName_, payment,
      [this, e, project, change](const DealPayment& pay, const QString& dialogCaption) {
        return settleProjectExpense(currentPostingContext(db_), ProjectExpenseSave{e, pay, project, change},
                                    dialogCaption);
      },
      this);
  dialog.exec();
  outcome_ = dialog.outcome();
  // After -3 this window closes as accepted and after -4 as rejected. Any other outcome leaves it
  // open, so the user can correct the entries and settle again.
  if (outcome_ == -3) {
    writeItemList(unitListFile(), itemListBoxEntries(dcmbvahed));
    writeItemList(expenseNameListFile(), itemListBoxEntries(dcmbhname));
    writeItemList(sectionListFile(), itemListBoxEntries(dcmbakhsh));
    accept();
  } else if (outcome_ == -4) {
    reject();
  }
}

// Watches the entry controls and both buttons for two things: a name left behind that its list may
// not know yet, and Enter used to go on to the next field.
bool ProjectExpenseWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only a focus change made by the user counts; otherwise an offer to add a name could come up
  // without the user having left the field.
  if (event->type() == QEvent::FocusOut && userMovedFocus(watched, event)) {
    const QString caption = windowTitle();
    if (watched == dcmbname) guard(caption, [this] { person_.offerNewPerson(db_); });
    if (watched == dcmbvahed)
      guard(caption, [&] { offerNewItemListEntry(dcmbvahed, ct::unitWordForList(), true, caption); });
    else if (watched == dcmbhname)
      guard(caption, [&] { offerNewItemListEntry(dcmbhname, ct::expenseWordForList(), true, caption); });
    else if (watched == dcmbakhsh)
      guard(caption, [&] { offerNewItemListEntry(dcmbakhsh, ct::sectionWordForList(), true, caption); });
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter goes to the next control and the event is swallowed, so it cannot press the default
    // button halfway through. On the two buttons themselves it passes on and presses them.
    if (isEnter(key) && watched != btnok && watched != btncan) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// With key 0 it starts a new expense, paid by default and with the next free number of the expense
// counter. With another key it reads the row again, and gives false after a warning if the row is
// gone.
bool openProjectExpense(Database& db, qint64 projectId, const QString& projectName, qint64 key, QWidget* parent) {
  ProjectExpense expense;
  const bool change = key != 0;
  if (change) {
    const auto stored = readProjectExpense(db, key);
    if (!stored) {
      warn(ct::expenseCaption(), dbtext::rowChangedOrDeleted());
      return false;
    }
    expense = *stored;
  } else {
    const PostingContext ctx = currentPostingContext(db);
    expense.pid = projectId;
    expense.tarikhv = ctx.nowDateTime();
    expense.pardar = words::paid();
    expense.num = nextDocNumber(db, DocCounter::Expense).toDouble();
  }
  // An empty name is looked up by the record's own pid, which for a stored expense comes from the
  // row and not from projectId.
  const QString name = projectName.isEmpty() ? getProjectName(db, expense.pid) : projectName;
  ProjectExpenseWindow window(db, expense, name, change, parent);
  window.exec();
  return window.outcome() == -3;
}
