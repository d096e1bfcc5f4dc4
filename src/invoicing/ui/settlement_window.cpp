/*
 * Settles an invoice request on one of two roads: settleInvoiceRequest either runs the quick road
 * without a window or opens a SettlementWindow. Both end in saveSettledInvoice, which stores a
 * checked invoice and prints it when asked. In the window the lines collect in settlement_ and the
 * installments in clghest_; save() puts the installments into request_, has checkBeforeSave judge
 * the whole and closes on success. Confirming installments may change the request's rows and
 * total, and takeInvoice then renews what was worked out from the old total.
 */
#include "invoicing/ui/settlement_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "invoicing/installment_book.h"
#include "invoicing/installment_texts.h"
#include "invoicing/invoice_print.h"
#include "invoicing/quick_settlement.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/interest_calculator_dialog.h"
#include "invoicing/ui/settlement_lines_view.h"
#include "persons/statement_windows.h"
#include "printing/print_settings.h"
#include "printing/ui/report_print.h"

namespace {


// The settings may hold no currency word; the fallback keeps the texts built with it from lacking
// one.
QString currencyWord() {
  const QString word = startupSettings().currencyWord;
  return word.isEmpty() ? QStringLiteral("ریال") : word;
}


// Lets rows that are only in memory go through fillInvoiceRows, which takes each row as a list of
// texts.
QList<QStringList> recordsOf(const std::vector<InvoiceLine>& rows) {
  QList<QStringList> records;
  for (const InvoiceLine& l : rows) records << storedRecordTexts(l);
  return records;
}

}  // namespace

// Works on its own copy of the settings, so the change below holds for this print only. When
// prepareInvoicePrint returns false nothing is printed. Exceptions from preparing and running the
// report are told here and go no further, which matters to saveSettledInvoice: its invoice is
// already stored by then.
void printInvoiceData(Database& db, const InvoicePrintData& data, QWidget* parent) {
  PrintSettings settings = currentPrintSettings();
  // The invoice window's menu may have changed it since the start.
  settings.printBalanceOnInvoice = startupSettings().printBalanceOnInvoice;
  // With no answer from the registry the texts are empty and the print goes on.
  const HeaderFooterTexts texts = WindowRegistry::open(kInvoiceHeaderFooter).value_or(HeaderFooterTexts{});
  try {
    ReportSpec spec;
    if (!prepareInvoicePrint(db, data, settings, texts, &spec)) return;
    const int copies = askPaperAndCopies(settings);
    runReport(spec, settings, copies, parent);
  } catch (const std::exception& e) {
    failWith(QString(), settletext::printFailed(), e);
  }
}

// Saves, uploads, then prints, in that order, because the print reads the invoice back by the
// fakcode that the save returned. An exception from the save goes on to the caller, while one from
// the print is told and dropped, so a failed print still returns the saved invoice. An empty
// result means that nothing was stored.
std::optional<SavedInvoice> saveSettledInvoice(Database& db, const CheckedInvoice& checked, bool printButton,
                                               const QString& caption, QWidget* parent) {
  const InvoiceToSave& invoice = checked.invoice();
  const SettlementRequest& request = invoice.request;
  // Override cursors are stacked, so this call needs exactly one restore on either way out;
  // without the one in the catch block a failed save would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::optional<SavedInvoice> saved;
  try {
    saved = saveCheckedInvoice(currentPostingContext(db), checked, caption);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  // Restored before the print, which asks for paper and copies, so that the question does not
  // stand under a wait cursor.
  QApplication::restoreOverrideCursor();
  // The sales upload after the commit.
  if (saved) WindowRegistry::open(kLedgerDataUpload);
  // The invoice window's print box holds for every road that saves.
  if (!saved || !(printButton || request.choices.printAfterSave)) return saved;
  try {
    // Loaded from the database, so the print shows what was stored; the widths, marketer name,
    // extra footer and buyer address are then laid over it from the request.
    InvoicePrintData data = loadInvoicePrint(db, saved->fakcode, InvoicePrintOrigin::NewInvoice, invoice.currencyWord);
    // Laid out as the window's printed list, as the reprint is.
    usePrintedWidths(data, request.choices.printedWidths);
    if (request.marketer.isSet()) data.marketerName = request.marketer.name;
    data.extraFooter = request.choices.extraFooter;
    // Other kinds than a sale keep whatever address loadInvoicePrint gave.
    if (request.choices.printBuyerAddress && request.kind == InvoiceKind::Sale)
      data.address = buyerAddressLine(db, request.personCode);
    printInvoiceData(db, data, parent);
  } catch (const std::exception& e) {
    failWith(QString(), settletext::printFailed(), e);
  }
  return saved;
}

// Tells the caller only whether the invoice was saved. On the Advanced road that is read from
// saved(), not from the dialog's result code.
SettlementOutcome settleInvoiceRequest(Database& db, const SettlementRequest& request, QWidget* parent) {
  if (request.road == SettlementRoad::Advanced) {
    SettlementWindow window(db, request, parent);
    window.exec();
    return window.saved() ? SettlementOutcome::Saved : SettlementOutcome::NotSaved;
  }
  Settlement settlement(requestDirection(request));
  const QString caption = settlementWindowCaption(request);
  InvoiceToSave invoice;
  invoice.request = request;
  invoice.currencyWord = currencyWord();
  // The save is handed over as a callback that receives the checked invoice. Its print flag is
  // false because this road has no print button; printAfterSave in the request's choices still
  // prints.
  const bool saved = settleOnQuickRoad(db, invoice, settlement, caption, [&](const CheckedInvoice& checked) {
    return saveSettledInvoice(db, checked, false, caption, parent).has_value();
  });
  return saved ? SettlementOutcome::Saved : SettlementOutcome::NotSaved;
}

// ---------------------------------------------------------------- the window

SettlementWindow::SettlementWindow(Database& db, const SettlementRequest& request, QWidget* parent)
    : QDialog(parent), db_(db), request_(request), settlement_(requestDirection(request)) {
  setObjectName(QStringLiteral("frmtasviyeh"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(settlementWindowCaption(request));
  // Built from the total as it is now, so it goes stale when the interest changes the total;
  // takeInvoice builds it again.
  context_ = invoiceSettlementContext(request.kind, request.person, request.number, request.total,
                                      request.choices.decimalsAllowed, currencyWord(), FiscalYearGuard::today());

  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  cmbkt = new QComboBox(this);
  cmbkt->addItems(lineKindItems(settlement_.direction(), request.personDefined));
  cmbkt->setMaxVisibleItems(9);
  cmbkt->setMinimumWidth(150);
  edtmkol = new QLineEdit(formatAmount(request.total), this);
  // The total stands here only until calcRemain, near the end of the constructor, takes the lines
  // into account.
  edtmremain = new QLineEdit(formatAmount(request.total), this);
  for (QLineEdit* e : {edtmkol, edtmremain}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignLeft);
    QFont f = e->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    e->setFont(f);
  }
  kindLabel_ = new QLabel(settletext::kindLabel(), this);
  kindLabel_->setBuddy(cmbkt);
  top->addWidget(kindLabel_, 0, 0);
  top->addWidget(cmbkt, 0, 1);
  top->addWidget(new QLabel(settletext::totalLabel(), this), 0, 2);
  top->addWidget(edtmkol, 0, 3);
  top->addWidget(new QLabel(settletext::remainderLabel(), this), 0, 4);
  top->addWidget(edtmremain, 0, 5);
  top->setColumnStretch(3, 1);
  top->setColumnStretch(5, 1);
  layout->addLayout(top);

  auto* middle = new QHBoxLayout;
  ListView1 = settlementLinesView(this, settlement_, 150);
  ListView1->installEventFilter(this);
  // With this policy a right click arrives as a ContextMenu event, which eventFilter answers with
  // menu_; the custom policy would send a signal instead.
  ListView1->setContextMenuPolicy(Qt::DefaultContextMenu);
  middle->addWidget(ListView1, 1);
  buildInstallmentPanel(middle);
  auto* side = new QVBoxLayout;
  btnchange = captioned(new QPushButton(this), settletext::changeButton());
  btndel = captioned(new QPushButton(this), settletext::removeButton());
  BitBtn5 = captioned(new QPushButton(this), settletext::chequeAverageButton());
  btnghest = captioned(new QPushButton(this), settletext::installmentButton());
  // Enabled only if the registry has something to work the average out. buildMenu copies this
  // state to its menu item, so it must be set before the menu is built.
  BitBtn5->setEnabled(WindowRegistry::has(kChequeAverage));
  btnghest->setEnabled(startupSettings().useInstallments);
  for (QPushButton* b : {btnchange, btndel, BitBtn5, btnghest}) side->addWidget(b);
  side->addStretch();
  middle->addLayout(side);
  layout->addLayout(middle, 1);

  // Holds the four closing buttons together, so that save() can disable them in one call.
  panel_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(panel_);
  buttons->setContentsMargins(0, 0, 0, 0);
  button2 = captioned(new QPushButton(panel_), settletext::saveButton());
  btnprint = captioned(new QPushButton(panel_), settletext::printButton());
  btnpish = captioned(new QPushButton(panel_), settletext::preInvoiceButton());
  btncan = captioned(new QPushButton(panel_), settletext::cancelButton());
  for (QPushButton* b : {button2, btnprint, btnpish, btncan}) {
    // Enter gets its meaning from eventFilter and keyPressEvent; an auto-default button would be
    // pressed by Enter from other boxes.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  for (QPushButton* b : {btnchange, btndel, BitBtn5, btnghest}) b->setAutoDefault(false);
  buttons->addStretch();
  layout->addWidget(panel_);

  connect(button2, &QPushButton::clicked, this, [this] { save(false); });
  connect(btnprint, &QPushButton::clicked, this, [this] { save(true); });
  connect(btnpish, &QPushButton::clicked, this, &SettlementWindow::btnpishClick);
  // The slot is virtual, so this reaches SettlementWindow::reject and its question about changed
  // lines.
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnchange, &QPushButton::clicked, this, &SettlementWindow::btnchangeClick);
  connect(btndel, &QPushButton::clicked, this, &SettlementWindow::btndelClick);
  connect(BitBtn5, &QPushButton::clicked, this, &SettlementWindow::chequeAverage);
  connect(ListView1, &QTableView::doubleClicked, this, &SettlementWindow::btnchangeClick);
  connect(btnghest, &QPushButton::clicked, this, guarded(this, [this] { btnghestClick(); }));
  cmbkt->installEventFilter(this);
  // A way to pay clicked in the open list is entered as Enter enters it.
  runOnListChoice(cmbkt, guarded(this, [this] { enterChosenKind(); }));
  buildMenu();

  // A stored invoice settled again starts from its stored lines.
  if (!request.newInvoice) {
    settlement_.setValues(storedSettlementOf(db_, request, currencyWord()));
    settlement_.setHowCaption(settletext::howColumnLead() + directionWord(settlement_.direction()) +
                              settletext::howColumnTail());
    selectLine(0);
  }
  // The state reject() compares with. Taken after the stored lines are loaded, or a stored invoice
  // opened and closed untouched would ask about dropping its lines.
  opened_ = settlement_.values();
  calcRemain();
  resize(720, 460);
  cmbkt->setFocus();
}

// The menu calls the same handlers as the buttons, and its close item goes through reject() with
// its question. The average item takes the state of BitBtn5 once, while the menu is built, and
// does not follow later changes.
void SettlementWindow::buildMenu() {
  SettlementMenuCommands commands;
  commands.change = [this] { btnchangeClick(); };
  commands.remove = [this] { btndelClick(); };
  commands.extra = [this](QMenu* menu) {
    QAction* average = menu->addAction(settletext::chequeAverageItem(), this, &SettlementWindow::chequeAverage);
    average->setEnabled(BitBtn5->isEnabled());
  };
  commands.close = [this] { reject(); };
  menu_ = settlementLinesMenu(this, ListView1, settlement_, commands);
}

QList<int> SettlementWindow::chosenLines() const { return chosenSettlementLines(ListView1); }

void SettlementWindow::selectLine(int row) { selectSettlementLine(ListView1, settlement_, row); }

void SettlementWindow::calcRemain() { showRemainder(edtmremain, settlement_.remainder(request_.total)); }

// The kind is found from the shown text, not from the item's position, so the combo may offer
// fewer items for some requests. A text that names no kind does nothing.
void SettlementWindow::enterChosenKind() {
  const auto kind = lineKindOfItem(cmbkt->currentText());
  if (!kind) return;
  editLine([this, kind] { return enterLine(settlement_, *kind, context_); });
}

void SettlementWindow::btnchangeClick() {
  editLine([this] { return changeChosenLine(settlement_, chosenLines(), context_); });
}

// The frame shared by entering and changing a line. edit() runs the dialogs and returns the row to
// choose; a negative row leaves the selection as it is. The remainder is counted again either way.
void SettlementWindow::editLine(const std::function<int()>& edit) {
  // Read before edit(), whose dialogs take the focus away.
  QWidget* before = QApplication::focusWidget();
  const int row = edit();
  // The entry goes on where it was once the line's dialog has closed.
  activateWindow();
  // Gives the focus back only to a widget of this window; it may have been elsewhere, or nowhere,
  // when the edit began.
  if (before && isAncestorOf(before)) before->setFocus();
  if (row >= 0) selectLine(row);
  calcRemain();
}

// Afterwards the line that moved into the topmost removed place is chosen. With rows 0 to 3 and
// rows 1 and 3 removed, row 1 is chosen, which was row 2 before; a place past the end becomes the
// last line. first() needs an entry, so removeChosenLines has to return false for an empty choice.
void SettlementWindow::btndelClick() {
  const QList<int> chosen = chosenLines();
  if (!removeChosenLines(settlement_, chosen)) return;
  selectLine(chosen.first());
  calcRemain();
}

void SettlementWindow::chequeAverage() {
  // Both lists count together, so one cheque in each is enough for the two that an average needs.
  arrformchh cheques = settlement_.parts().cheques + settlement_.parts().spentCheques;
  if (cheques.size() < 2) {
    warn(windowTitle(), settletext::tooFewCheques(), {.fontSize = 12});
    return;
  }
  // The result is nested: the registry may give no answer, and an answer may itself be empty. The
  // text is read only after both tests, and otherwise nothing is shown.
  if (const auto average = WindowRegistry::open(kChequeAverage, cheques); average && *average)
    inform(windowTitle(), settletext::chequeAverageLead() + **average, {.fontSize = 12});
}

// Joins request_, the installments and the currency word into one invoice, has it checked against
// the lines and stores it. A refused check leaves saved_ empty, so the buttons come back and the
// user can go on editing; a stored invoice closes the window.
void SettlementWindow::save(bool print) {
  if (saved_) return;  // one save per settlement
  // Keeps the closing buttons from starting another save while the check or the print shows a
  // dialog of its own.
  panel_->setEnabled(false);
  // clghest_ is the working schedule; the request takes it over only here, so that the check and
  // the save see its latest state.
  request_.installments = clghest_;
  InvoiceToSave invoice;
  invoice.request = request_;
  invoice.currencyWord = currencyWord();
  if (const auto checked = checkBeforeSave(db_, invoice, settlement_, windowTitle()))
    saved_ = saveSettledInvoice(db_, *checked, print, windowTitle(), this);
  panel_->setEnabled(true);
  calcRemain();
  if (saved_) accept();
}

// Cancel, Escape, the close button of the window and the menu's close item all pass through here.
// The question comes only when nothing was saved and the lines differ from those the window opened
// with; No is its default, so a stray Enter keeps the lines.
void SettlementWindow::reject() {
  if (!saved_ && settlement_.values() != opened_ &&
      !confirm(windowTitle(), settletext::dropLinesOnClose(), DefaultAnswer::No))
    return;
  QDialog::reject();
}

// Prints the invoice as it stands in the window without storing it. Since nothing is read back
// from the database, the data is put together by hand from request_, the lines of settlement_ and
// the schedule in clghest_, then goes the same way as a saved invoice, through printInvoiceData.
void SettlementWindow::btnpishClick() {
  InvoicePrintData data;
  data.kind = static_cast<int>(request_.kind);
  data.kindWord = settletext::preInvoiceTitle() + kindInfo(request_.kind).word;
  data.number = request_.number;
  data.personName = request_.person;
  data.personCode = request_.personDefined ? request_.personCode : QStringLiteral("-1");
  data.description = request_.description;
  data.total = formatAmount(request_.total);
  data.dateTime = FiscalYearGuard::today() + QLatin1Char('-') + FiscalYearGuard::nowTime();
  fillInvoiceRows(data, recordsOf(request_.rows));
  // Set after fillInvoiceRows so that the zero stands whatever that call left here.
  data.rowDiscountTotal = 0;
  data.settlement = settlement_.lines();
  for (const InstallmentRow& i : clghest_)
    data.installments << InstallmentLine{i.dueDate, formatAmount(i.amount)};
  data.noBalance = true;
  if (request_.marketer.isSet()) data.marketerName = request_.marketer.name;
  data.extraFooter = request_.choices.extraFooter;
  printInvoiceData(db_, data, this);
}

// Gets only the keys that the focused widget did not use. Ctrl with the slash jumps to the lines
// list; the rest, Escape among them, goes on to QDialog, which closes through reject().
void SettlementWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Slash && event->modifiers() & Qt::ControlModifier) {
    ListView1->setFocus();
    return;
  }
  if (isEnter(event)) return;  // Enter never closes the window
  QDialog::keyPressEvent(event);
}

// Serves the widgets of the installment panel first, then the kind combo and the lines list.
// Returning true ends the event here; what is not handled goes on to QDialog and then to the
// widget itself.
bool SettlementWindow::eventFilter(QObject* watched, QEvent* event) {
  // pnlghest is read for each event that comes through, so it has to exist before watched widgets
  // receive any. A watched object that is no widget casts to null, which counts as outside the
  // panel.
  if (pnlghest->isAncestorOf(qobject_cast<QWidget*>(watched))) {
    // Qt also sends FocusOut when another window or a popup takes over, hence the second test:
    // only a move made by the user counts as leaving the box.
    if (event->type() == QEvent::FocusOut && userMovedFocus(event)) {
      // The value as it was left; the question waits until the focus has moved.
      if (watched == edtbahreh)
        QMetaObject::invokeMethod(this, [this, rate = edtbahreh->value()] { rateLeft(rate); }, Qt::QueuedConnection);
      if (watched == edttedadmah || watched == edtperiod)
        QMetaObject::invokeMethod(this, [this] {
          // Kept in the startup settings as soon as the box is left, even if no schedule is
          // confirmed; done() hands the values on again at closing.
          StartupSettings& s = startupSettings();
          s.installmentMonths = edttedadmah->value();
          s.installmentInterval = edtperiod->value();
        }, Qt::QueuedConnection);
    }
    // Enter on one of the panel's buttons presses it, as on the others of the window.
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)) &&
        !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier)) {
      // Ends the event here, so the step through installmentChain() below is left to the input
      // boxes.
      if (auto* button = qobject_cast<QPushButton*>(watched)) {
        button->click();
        return true;
      }
    }
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event)) &&
        !qobject_cast<QPushButton*>(watched)) {
      const bool back = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
      const QList<QWidget*> chain = installmentChain();
      const int at = static_cast<int>(chain.indexOf(static_cast<QWidget*>(watched)));
      // From edtperiod, at place 2 of the chain, Enter goes to place 3 and Shift+Enter to place 1.
      // At either end, or for a widget outside the chain (place -1), the key is swallowed and the
      // focus stays.
      const int to = back ? at - 1 : at + 1;
      if (at >= 0 && to >= 0 && to < chain.size()) chain[to]->setFocus();
      return true;
    }
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool back = key->modifiers() & Qt::ShiftModifier;
    if (watched == cmbkt && isEnter(key)) {
      // Shift+Enter steps back from the first box to the print button.
      if (back) btnprint->setFocus();
      else enterChosenKind();
      return true;
    }
    if (watched == ListView1) {
      if (isEnter(key)) {
        if (back) cmbkt->setFocus();
        else btnchangeClick();
        return true;
      }
      // The key obeys the button: with btndel disabled it removes nothing.
      if (key->key() == Qt::Key_Delete && btndel->isEnabled()) {
        btndelClick();
        return true;
      }
    }
  } else if (event->type() == QEvent::FocusIn && watched == ListView1) {
    // Gives Enter and Delete a line to work on when the list is entered with nothing chosen. The
    // event is not consumed, so the view still handles its own focus.
    if (settlement_.count() > 0 && !ListView1->selectionModel()->hasSelection()) selectLine(0);
  } else if (event->type() == QEvent::ContextMenu && watched == ListView1) {
    menu_->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- installments

void SettlementWindow::buildInstallmentPanel(QBoxLayout* into) {
  // The panel is built once and stays hidden until btnghestClick puts it in the place of the lines
  // list. Its boxes start from the startup settings, which eventFilter and rateLeft keep up to
  // date.
  const StartupSettings& settings = startupSettings();
  pnlghest = new QWidget(this);
  pnlghest->setObjectName(QStringLiteral("pnlghest"));
  auto* outer = new QHBoxLayout(pnlghest);
  outer->setContentsMargins(0, 0, 0, 0);

  auto* inputs = new QGridLayout;
  edtghest = new AmountEdit(pnlghest);
  edtghest->setDecimalsAllowed(settings.decimalsAllowed);
  edttarikhghest = new DateEdit(pnlghest, true);
  // The first due date comes from the request and is not typed here; btnokghestClick still tests
  // its form before a schedule is built on it.
  edttarikhghest->setReadOnly(true);
  edttarikhghest->setDate(request_.firstInstallmentDate);
  edttedadmah = new AmountEdit(pnlghest);
  edtperiod = new AmountEdit(pnlghest);
  // Three whole digits and three decimals hold every month count and period
  // a schedule takes (kMostInstallmentMonths).
  edttedadmah->setMaxDigits(6);
  edtperiod->setMaxDigits(6);
  edtbahreh = new AmountEdit(pnlghest);
  edttedadmah->setText(shortestDecimal(settings.installmentMonths));
  edtperiod->setText(shortestDecimal(settings.installmentInterval));
  edtbahreh->setText(shortestDecimal(settings.installmentInterest));
  for (QLineEdit* e : {static_cast<QLineEdit*>(edtghest), static_cast<QLineEdit*>(edttedadmah),
                       static_cast<QLineEdit*>(edtperiod), static_cast<QLineEdit*>(edtbahreh)})
    e->setAlignment(Qt::AlignLeft);
  btnghesti = new QPushButton(insttext::calculatorButton(), pnlghest);
  btnghesti->setToolTip(insttext::calculatorHint());
  btnghesti->setFixedWidth(32);
  inputs->addWidget(buddyLabel(insttext::installmentTotalLabel(), edtghest, pnlghest), 0, 0);
  inputs->addWidget(edtghest, 0, 1);
  inputs->addWidget(btnghesti, 0, 2);
  inputs->addWidget(buddyLabel(insttext::firstDueLabel(), edttarikhghest, pnlghest), 1, 0);
  inputs->addWidget(edttarikhghest, 1, 1);
  inputs->addWidget(buddyLabel(insttext::monthsLabel(), edttedadmah, pnlghest), 2, 0);
  inputs->addWidget(edttedadmah, 2, 1);
  inputs->addWidget(buddyLabel(insttext::periodLabel(), edtperiod, pnlghest), 3, 0);
  inputs->addWidget(edtperiod, 3, 1);
  inputs->addWidget(new QLabel(insttext::monthWord(), pnlghest), 3, 2);
  inputs->addWidget(buddyLabel(insttext::monthlyRateLabel(), edtbahreh, pnlghest), 4, 0);
  inputs->addWidget(edtbahreh, 4, 1);
  inputs->addWidget(new QLabel(QStringLiteral("%"), pnlghest), 4, 2);
  chkAddRowGhest = captioned(new QCheckBox(pnlghest), insttext::interestRowCheck());
  chkPakhsh = captioned(new QCheckBox(pnlghest), insttext::spreadCheck());
  chkPrnGhest = captioned(new QCheckBox(pnlghest), insttext::printDuesCheck());
  inputs->addWidget(chkAddRowGhest, 5, 0, 1, 3);
  inputs->addWidget(chkPakhsh, 6, 0, 1, 3);
  inputs->addWidget(chkPrnGhest, 7, 0, 1, 3);
  auto* confirmRow = new QHBoxLayout;
  btnokghest = captioned(new QPushButton(pnlghest), insttext::confirmButton());
  btnSabtghest = captioned(new QPushButton(pnlghest), insttext::confirmSaveButton());
  btnChapghest = captioned(new QPushButton(pnlghest), insttext::confirmPrintButton());
  for (QPushButton* b : {btnokghest, btnSabtghest, btnChapghest}) confirmRow->addWidget(b);
  inputs->addLayout(confirmRow, 8, 0, 1, 3);
  inputs->setRowStretch(9, 1);
  outer->addLayout(inputs);

  auto* scheduleSide = new QVBoxLayout;
  scheduleModel_ = new QStandardItemModel(0, 2, pnlghest);
  scheduleModel_->setHorizontalHeaderLabels({insttext::dueColumn(), insttext::amountColumn()});
  gridGhest = new QTableView(pnlghest);
  gridGhest->setModel(scheduleModel_);
  gridGhest->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridGhest->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridGhest->setSelectionMode(QAbstractItemView::SingleSelection);
  gridGhest->verticalHeader()->hide();
  gridGhest->horizontalHeader()->setStretchLastSection(true);
  gridGhest->setColumnWidth(0, 100);
  scheduleSide->addWidget(gridGhest, 1);
  auto* dueButtons = new QHBoxLayout;
  btnNewGhest = captioned(new QPushButton(pnlghest), insttext::newDueButton());
  btnDelGhest = captioned(new QPushButton(pnlghest), insttext::removeDueButton());
  dueButtons->addWidget(btnNewGhest);
  dueButtons->addWidget(btnDelGhest);
  scheduleSide->addLayout(dueButtons);
  pnlnewghest = new QWidget(pnlghest);
  auto* newDue = new QGridLayout(pnlnewghest);
  newDue->setContentsMargins(0, 0, 0, 0);
  edtmablaghnew = new AmountEdit(pnlnewghest);
  edtmablaghnew->setDecimalsAllowed(settings.decimalsAllowed);
  edttarikhnew = new DateEdit(pnlnewghest, true);
  newDue->addWidget(new QLabel(insttext::newDueTitle(), pnlnewghest), 0, 0, 1, 2);
  newDue->addWidget(buddyLabel(insttext::amountColumn(), edtmablaghnew, pnlnewghest), 1, 0);
  newDue->addWidget(edtmablaghnew, 1, 1);
  newDue->addWidget(buddyLabel(insttext::dueColumn(), edttarikhnew, pnlnewghest), 2, 0);
  newDue->addWidget(edttarikhnew, 2, 1);
  btnAddNewGhest = captioned(new QPushButton(pnlnewghest), insttext::addDueButton());
  btnNewGhestBack = captioned(new QPushButton(pnlnewghest), insttext::newDueBack());
  newDue->addWidget(btnAddNewGhest, 3, 0);
  newDue->addWidget(btnNewGhestBack, 3, 1);
  pnlnewghest->hide();
  scheduleSide->addWidget(pnlnewghest);
  outer->addLayout(scheduleSide, 1);
  into->addWidget(pnlghest, 1);
  pnlghest->hide();

  for (QPushButton* b : {btnokghest, btnSabtghest, btnChapghest, btnghesti, btnNewGhest, btnDelGhest, btnAddNewGhest,
                         btnNewGhestBack})
    b->setAutoDefault(false);
  // An input added to the panel needs a place in this list as well as in installmentChain(), or
  // Enter will not step through it.
  for (QWidget* w : std::initializer_list<QWidget*>{edtghest, edttedadmah, edtperiod, edtbahreh, chkAddRowGhest,
                                                    chkPakhsh, chkPrnGhest, edtmablaghnew, edttarikhnew, btnokghest,
                                                    btnSabtghest, btnChapghest, btnghesti, btnNewGhest, btnDelGhest,
                                                    btnAddNewGhest, btnNewGhestBack})
    w->installEventFilter(this);
  connect(btnokghest, &QPushButton::clicked, this, guarded(this, [this] { btnokghestClick(); }));
  connect(btnSabtghest, &QPushButton::clicked, this, guarded(this, [this] { btnSabtghestClick(false); }));
  connect(btnChapghest, &QPushButton::clicked, this, guarded(this, [this] { btnSabtghestClick(true); }));
  connect(btnghesti, &QPushButton::clicked, this, guarded(this, [this] { btnghestiClick(); }));
  connect(btnNewGhest, &QPushButton::clicked, this, guarded(this, [this] { showNewDue(); }));
  connect(btnDelGhest, &QPushButton::clicked, this, guarded(this, [this] { removeDue(); }));
  connect(btnAddNewGhest, &QPushButton::clicked, this, guarded(this, [this] { addNewDue(); }));
  // Only hides the form. The amount and date typed in it are still there when showNewDue opens it
  // again.
  connect(btnNewGhestBack, &QPushButton::clicked, pnlnewghest, &QWidget::hide);
  // The two ways of the interest exclude each other.
  connect(chkAddRowGhest, &QCheckBox::toggled, this, [this](bool on) {
    // Unchecking leaves the other box alone, so both can be off, which btnokghestClick refuses.
    // The change made here fires the other box's handler with false, where the chain of signals
    // ends.
    if (on) chkPakhsh->setChecked(false);
  });
  connect(chkPakhsh, &QCheckBox::toggled, this, [this](bool on) {
    if (on) chkAddRowGhest->setChecked(false);
  });
  // Set before the connection below, so that loading the setting is not remembered as a new choice
  // of the user.
  chkPrnGhest->setChecked(settings.printInstallments);
  connect(chkPrnGhest, &QCheckBox::toggled, this, guarded(this, [this] { rememberInstallmentPrint(chkPrnGhest->isChecked()); }));

  // If reading fails the user is told and the default choices stand, so the window still opens.
  InterestChoices choices;
  try {
    choices = readInterestChoices();
  } catch (const std::exception&) {
    fail(windowTitle(), insttext::settingsReadFailed());
  }
  // The handlers are connected by now, so the two boxes cannot both end up checked: if both
  // choices were on, checking chkPakhsh on the next line clears this one.
  chkAddRowGhest->setChecked(choices.addRow);
  chkPakhsh->setChecked(choices.spread);
  if (!request_.newInvoice) {
    // Spreading the interest over the rows is for new invoices only. The box forced off here does
    // not replace the remembered choice, because done() writes the choices for new invoices only.
    chkPakhsh->setChecked(false);
    chkPakhsh->setEnabled(false);
  }
  chkAddRowGhest->hide();
  chkPakhsh->hide();
  // A working copy: dues added, removed or built anew change this list, and the request keeps the
  // old ones until save().
  clghest_ = request_.installments;
  showSchedule();
}

// Worked out anew for each key, because the check boxes and the new due form come and go. While
// that form is open its three widgets replace the whole chain, so Enter stays inside it.
QList<QWidget*> SettlementWindow::installmentChain() const {
  QList<QWidget*> chain{edtghest, edttedadmah, edtperiod, edtbahreh};
  for (QCheckBox* c : {chkAddRowGhest, chkPakhsh, chkPrnGhest})
    if (c->isVisible() && c->isEnabled()) chain << c;
  chain << btnokghest;
  if (pnlnewghest->isVisible()) chain = {edtmablaghnew, edttarikhnew, btnAddNewGhest};
  return chain;
}

// Rebuilds the grid from clghest_, so that grid row n is entry n of the list, which removeDue
// relies on. Each change of the list must be followed by this call. It chooses the first row, so
// callers that want another one select it afterwards.
void SettlementWindow::showSchedule() {
  scheduleModel_->removeRows(0, scheduleModel_->rowCount());
  for (const InstallmentRow& r : std::as_const(clghest_)) {
    auto* amount = new QStandardItem(formatAmount(r.amount));
    amount->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    scheduleModel_->appendRow({new QStandardItem(r.dueDate), amount});
  }
  if (!clghest_.isEmpty()) gridGhest->selectRow(0);
}

// Switches between the lines list and the installment panel, taking the direction from whether the
// panel is visible. Installments need a defined person; without one a message shows and nothing
// changes.
void SettlementWindow::btnghestClick() {
  if (!request_.personDefined) {
    inform(windowTitle(), insttext::unknownPerson());
    return;
  }
  const bool showPanel = !pnlghest->isVisible();
  for (QWidget* w : std::initializer_list<QWidget*>{kindLabel_, cmbkt, btnchange, btndel, ListView1})
    w->setVisible(!showPanel);
  pnlghest->setVisible(showPanel);
  chkAddRowGhest->setVisible(showPanel);
  const bool sale = request_.kind == InvoiceKind::Sale;
  chkPakhsh->setVisible(showPanel && sale);
  if (showPanel) {
    setCaption(btnghest, insttext::backButtonCaption());
    // Spreading is offered for sales only, so for the other kinds the interest row is the one way
    // left and is checked for the user.
    if (!sale) {
      chkPakhsh->setChecked(false);
      chkAddRowGhest->setChecked(true);
    }
    // The amount to spread over installments is what the lines of letter 'k' already hold plus
    // what is still open: 300 under 'k' and a remainder of 500 give 800.
    edtghest->setValue(settlement_.sum(QLatin1Char('k')) + settlement_.remainder(request_.total));
    edtghest->setFocus();
    edtghest->selectAll();
  } else {
    setCaption(btnghest, insttext::installmentButtonBack());
    btnprint->setFocus();
  }
}

// Takes over the rows and the total after interest was added, then renews what depends on the
// total: the context for further lines, the total box and the remainder. The settlement lines
// themselves are not touched.
void SettlementWindow::takeInvoice(const InstallmentInvoice& invoice) {
  request_.rows = invoice.rows;
  request_.total = invoice.total;
  context_ = invoiceSettlementContext(request_.kind, request_.person, request_.number, request_.total,
                                      request_.choices.decimalsAllowed, currencyWord(), FiscalYearGuard::today());
  edtmkol->setText(formatAmount(request_.total));
  calcRemain();
}

// Checks the inputs, applies the interest in the chosen way and builds the schedule. Each refusal
// returns false before clghest_ is assigned, so the earlier schedule stays in place; the return
// value tells btnSabtghestClick whether it may save.
bool SettlementWindow::btnokghestClick() {
  // Cleared first, so a refusal below leaves it false; only a schedule that was built sets it.
  bolBtnOKGhest_ = false;
  const QString caption = windowTitle();
  const double months = edttedadmah->value();
  const double period = edtperiod->value();
  const double rate = edtbahreh->value();
  if (edtghest->value() == 0) {
    inform(caption, insttext::noTotal());
    edtghest->setFocus();
    return false;
  }
  if (!isWellFormedShamsiDate(edttarikhghest->text())) {
    edttarikhghest->setFocus();
    return false;
  }
  if (months == 0) {
    inform(caption, insttext::noMonths());
    edttedadmah->setFocus();
    return false;
  }
  if (period == 0) {
    inform(caption, insttext::noPeriod());
    edtperiod->setFocus();
    return false;
  }
  // The schedule's bounds are judged before the interest changes the invoice.
  if (refuseSchedule(months, period)) return false;
  if (!chkAddRowGhest->isChecked() && !chkPakhsh->isChecked()) {
    inform(caption, insttext::noInterestWay());
    return false;
  }
  if (chkAddRowGhest->isChecked()) {
    // Looked up before the invoice is changed, so a missing article leaves the rows and the total
    // as they were.
    const std::optional<InterestArticle> article = findInterestArticle(db_);
    if (!article) {
      inform(caption, insttext::noInterestArticle(), {.fontSize = 10});
      return false;
    }
    // The interest is worked out on an InstallmentInvoice made from the request, and takeInvoice
    // then puts the result back. The schedule below is counted from the new installment total, not
    // from the amount first typed.
    InstallmentInvoice invoice{request_.kind, request_.rows, request_.total};
    const InterestRowChange change = addInterestRow(invoice, *article, edtghest->value(), months, rate);
    takeInvoice(invoice);
    edtghest->setValue(change.installmentTotal);
  }
  // spreadDone_ lets the interest be spread once per window; confirming again would otherwise put
  // it on rows that already carry it.
  if (chkPakhsh->isChecked() && !spreadDone_ && request_.newInvoice) {
    InstallmentInvoice invoice{request_.kind, request_.rows, request_.total};
    // The rate is monthly, so the product is the percent for the whole run: 2 percent over 10
    // months is 20 percent.
    spreadInterest(invoice, rate * months, request_.rowDiscountByAmount);
    takeInvoice(invoice);
    // The total has changed and the remainder with it, so the amount is counted again as it was
    // when the panel opened.
    edtghest->setValue(settlement_.sum(QLatin1Char('k')) + settlement_.remainder(request_.total));
    spreadDone_ = true;
  }
  // The interest changed the total: judged again, so that the schedule's own
  // refusal is told at its box as well.
  if (refuseSchedule(months, period)) return false;
  clghest_ = buildInstallmentSchedule(edtghest->value(), months, period, edttarikhghest->text());
  showSchedule();
  bolBtnOKGhest_ = true;
  return true;
}

// True means refused: the reason has been shown, the focus is on the box at fault and the caller
// must stop. The total and the first date are read from their boxes at each call, so the second
// call in btnokghestClick judges the amount with the interest in it.
bool SettlementWindow::refuseSchedule(double months, double period) {
  const std::optional<ScheduleRefusal> refusal =
      installmentScheduleRefusal(edtghest->value(), months, period, edttarikhghest->text());
  if (!refusal) return false;
  inform(windowTitle(), refusal->text);
  switch (refusal->field) {
    case ScheduleField::Total: edtghest->setFocus(); break;
    case ScheduleField::FirstDate: edttarikhghest->setFocus(); break;
    case ScheduleField::Months: edttedadmah->setFocus(); break;
    case ScheduleField::Period: edtperiod->setFocus(); break;
  }
  return true;
}

// save() takes the schedule from clghest_, so it runs only after the schedule was built from the
// present inputs; a refusal stops before anything is stored.
void SettlementWindow::btnSabtghestClick(bool print) {
  if (btnokghestClick()) save(print);
}

// A side calculation on the present total; nothing is read back from the dialog into the panel.
void SettlementWindow::btnghestiClick() {
  InterestCalculatorDialog calculator(request_.total, QString(), this);
  calculator.exec();
}

// Runs queued after the rate box was left, with the value it had then. A rate in range is kept at
// once, one outside it only if the user confirms; otherwise the focus returns to the box and the
// settings keep the earlier rate.
void SettlementWindow::rateLeft(double rate) {
  // The question runs an event loop of its own, in which another queued call can arrive; the flag
  // drops it so that the question does not stack. By the time a queued call runs the window may
  // also have closed, and then nothing is asked.
  if (askingRate_ || !isVisible()) return;
  if (interestRateInRange(rate)) {
    startupSettings().installmentInterest = rate;
    return;
  }
  askingRate_ = true;
  const bool goOn = confirm(windowTitle(), insttext::rateOutOfRange(), DefaultAnswer::No, {.fontSize = 10});
  askingRate_ = false;
  if (goOn) startupSettings().installmentInterest = rate;
  else edtbahreh->setFocus();
}

void SettlementWindow::showNewDue() {
  pnlnewghest->show();
  edtmablaghnew->setFocus();
}

void SettlementWindow::addNewDue() {
  QString date = edttarikhnew->text();
  // The check works on a variable, and its value afterwards goes both to the box and to the new
  // row, so the two agree.
  if (!validateShamsiDate(date, true)) {
    edttarikhnew->setFocus();
    return;
  }
  edttarikhnew->setDate(date);
  clghest_ << InstallmentRow{0, date, edtmablaghnew->value(), false};
  showSchedule();
  // showSchedule has just chosen the first row; the new due is last in the list whatever its date,
  // so its row is the size less one.
  gridGhest->selectRow(static_cast<int>(clghest_.size()) - 1);
  pnlnewghest->hide();
}

void SettlementWindow::removeDue() {
  if (clghest_.isEmpty()) return;
  const QModelIndex current = gridGhest->currentIndex();
  // Read before showSchedule clears the grid and the current row with it. With no current row the
  // first due is taken.
  const int row = current.isValid() ? current.row() : 0;
  if (row < 0 || row >= clghest_.size()) return;
  clghest_.removeAt(row);
  showSchedule();
  // Chooses the due that moved into the removed place, or the new last one: after removing row 3
  // of 4, the smaller of 3 and 2 is row 2.
  if (!clghest_.isEmpty()) gridGhest->selectRow(std::min(row, static_cast<int>(clghest_.size()) - 1));
}

// accept() and reject() both end here, so the installment inputs are remembered after a cancel
// too. A failure to write them is told but does not keep the window open.
void SettlementWindow::done(int result) {
  try {
    if (request_.newInvoice) writeInterestChoices({chkPakhsh->isChecked(), chkAddRowGhest->isChecked()});
    rememberInstallmentInputs(edtbahreh->value(), edttedadmah->value(), edtperiod->value());
  } catch (const std::exception&) {
    fail(windowTitle(), insttext::settingsWriteFailed());
  }
  QDialog::done(result);
}
