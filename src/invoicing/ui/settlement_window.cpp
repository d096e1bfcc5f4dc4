#include "invoicing/ui/settlement_window.h"

#include <QApplication>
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
#include <QTableView>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "invoicing/invoice_print.h"
#include "invoicing/quick_settlement.h"
#include "invoicing/settlement_dialogs.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/settlement_lines_view.h"
#include "printing/print_settings.h"
#include "printing/ui/report_print.h"

namespace {


QString currencyWord() {
  const QString word = startupSettings().currencyWord;
  return word.isEmpty() ? QStringLiteral("ریال") : word;
}

// Lays the invoice out and prints it; a failure shows its message.
void printData(Database& db, const InvoicePrintData& data, QWidget* parent) {
  PrintSettings settings = currentPrintSettings();
  // The invoice window's menu may have changed it since the start.
  settings.printBalanceOnInvoice = startupSettings().printBalanceOnInvoice;
  const HeaderFooterTexts texts = WindowRegistry::open(kInvoiceHeaderFooter).value_or(HeaderFooterTexts{});
  try {
    ReportSpec spec;
    if (!prepareInvoicePrint(db, data, settings, texts, &spec)) return;
    const int copies = askPaperAndCopies(settings);
    runReport(spec, settings, copies, parent);
  } catch (const std::exception& e) {
    fail(QString(), settletext::printFailed() + userErrorText(e));
  }
}

QList<QStringList> recordsOf(const std::vector<InvoiceLine>& rows) {
  QList<QStringList> records;
  for (const InvoiceLine& l : rows) records << storedRecordTexts(l);
  return records;
}

}  // namespace

std::optional<SavedInvoice> saveSettledInvoice(Database& db, const SettlementRequest& request, Settlement& settlement,
                                               bool printButton, const QString& caption, QWidget* parent) {
  InvoiceToSave invoice;
  invoice.request = request;
  invoice.currencyWord = currencyWord();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::optional<SavedInvoice> saved;
  try {
    saved = saveInvoice(currentPostingContext(db), invoice, settlement, caption);
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  // The invoice window's print box holds for every road that saves.
  if (!saved || !(printButton || request.choices.printAfterSave)) return saved;
  try {
    InvoicePrintData data = loadInvoicePrint(db, saved->fakcode, InvoicePrintOrigin::NewInvoice, invoice.currencyWord);
    if (request.marketer.isSet()) data.marketerName = request.marketer.name;
    if (request.choices.printBuyerAddress && request.kind == InvoiceKind::Sale)
      data.address = buyerAddressLine(db, request.personCode);
    printData(db, data, parent);
  } catch (const std::exception& e) {
    fail(QString(), settletext::printFailed() + userErrorText(e));
  }
  return saved;
}

SettlementOutcome settleInvoiceRequest(Database& db, const SettlementRequest& request, QWidget* parent) {
  if (request.road == SettlementRoad::Advanced) {
    SettlementWindow window(db, request, parent);
    window.exec();
    return window.saved() ? SettlementOutcome::Saved : SettlementOutcome::NotSaved;
  }
  Settlement settlement(requestDirection(request));
  const QString caption = settlementWindowCaption(request);
  if (!quickSettlementLines(request, settlement, caption)) return SettlementOutcome::NotSaved;
  return saveSettledInvoice(db, request, settlement, false, caption, parent)
             ? SettlementOutcome::Saved
             : SettlementOutcome::NotSaved;
}

// ---------------------------------------------------------------- the window

SettlementWindow::SettlementWindow(Database& db, const SettlementRequest& request, QWidget* parent)
    : QDialog(parent), db_(db), request_(request), settlement_(requestDirection(request)) {
  setObjectName(QStringLiteral("frmtasviyeh"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(settlementWindowCaption(request));
  context_ = invoiceSettlementContext(request.kind, request.person, request.number, request.total,
                                      request.choices.decimalsAllowed, currencyWord(), FiscalYearGuard::today());

  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  cmbkt = new QComboBox(this);
  cmbkt->addItems(lineKindItems(settlement_.direction(), request.personDefined));
  cmbkt->setMaxVisibleItems(9);
  cmbkt->setMinimumWidth(150);
  edtmkol = new QLineEdit(formatAmount(request.total), this);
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
  auto* kindLabel = new QLabel(settletext::kindLabel(), this);
  kindLabel->setBuddy(cmbkt);
  top->addWidget(kindLabel, 0, 0);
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
  ListView1->setContextMenuPolicy(Qt::DefaultContextMenu);
  middle->addWidget(ListView1, 1);
  auto* side = new QVBoxLayout;
  btnchange = captioned(new QPushButton(this), settletext::changeButton());
  btndel = captioned(new QPushButton(this), settletext::removeButton());
  BitBtn5 = captioned(new QPushButton(this), settletext::chequeAverageButton());
  btnghest = captioned(new QPushButton(this), settletext::installmentButton());
  BitBtn5->setEnabled(WindowRegistry::has(kChequeAverage));
  btnghest->setEnabled(false);  // installment sales are settled elsewhere
  for (QPushButton* b : {btnchange, btndel, BitBtn5, btnghest}) side->addWidget(b);
  side->addStretch();
  middle->addLayout(side);
  layout->addLayout(middle, 1);

  panel_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(panel_);
  buttons->setContentsMargins(0, 0, 0, 0);
  button2 = captioned(new QPushButton(panel_), settletext::saveButton());
  btnprint = captioned(new QPushButton(panel_), settletext::printButton());
  btnpish = captioned(new QPushButton(panel_), settletext::preInvoiceButton());
  btncan = captioned(new QPushButton(panel_), settletext::cancelButton());
  for (QPushButton* b : {button2, btnprint, btnpish, btncan}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  for (QPushButton* b : {btnchange, btndel, BitBtn5, btnghest}) b->setAutoDefault(false);
  buttons->addStretch();
  layout->addWidget(panel_);

  connect(button2, &QPushButton::clicked, this, [this] { save(false); });
  connect(btnprint, &QPushButton::clicked, this, [this] { save(true); });
  connect(btnpish, &QPushButton::clicked, this, &SettlementWindow::btnpishClick);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnchange, &QPushButton::clicked, this, &SettlementWindow::btnchangeClick);
  connect(btndel, &QPushButton::clicked, this, &SettlementWindow::btndelClick);
  connect(BitBtn5, &QPushButton::clicked, this, &SettlementWindow::chequeAverage);
  connect(ListView1, &QTableView::doubleClicked, this, &SettlementWindow::btnchangeClick);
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
  opened_ = settlement_.values();
  calcRemain();
  resize(640, 420);
  cmbkt->setFocus();
}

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

void SettlementWindow::enterChosenKind() {
  const auto kind = lineKindOfItem(cmbkt->currentText());
  if (!kind) return;
  editLine([this, kind] { return enterLine(settlement_, *kind, context_); });
}

void SettlementWindow::btnchangeClick() {
  editLine([this] { return changeChosenLine(settlement_, chosenLines(), context_); });
}

void SettlementWindow::editLine(const std::function<int()>& edit) {
  QWidget* before = QApplication::focusWidget();
  const int row = edit();
  // The entry goes on where it was once the line's dialog has closed.
  activateWindow();
  if (before && isAncestorOf(before)) before->setFocus();
  if (row >= 0) selectLine(row);
  calcRemain();
}

void SettlementWindow::btndelClick() {
  const QList<int> chosen = chosenLines();
  if (!removeChosenLines(settlement_, chosen)) return;
  selectLine(chosen.first());
  calcRemain();
}

void SettlementWindow::chequeAverage() {
  arrformchh cheques = settlement_.parts().cheques + settlement_.parts().spentCheques;
  if (cheques.size() < 2) {
    warn(windowTitle(), settletext::tooFewCheques(), {.fontSize = 12});
    return;
  }
  if (const auto average = WindowRegistry::open(kChequeAverage, cheques); average && *average)
    inform(windowTitle(), settletext::chequeAverageLead() + **average, {.fontSize = 12});
}

void SettlementWindow::save(bool print) {
  if (saved_) return;  // one save per settlement
  panel_->setEnabled(false);
  saved_ = saveSettledInvoice(db_, request_, settlement_, print, windowTitle(), this);
  panel_->setEnabled(true);
  calcRemain();
  if (saved_) accept();
}

void SettlementWindow::reject() {
  if (!saved_ && settlement_.values() != opened_ &&
      !confirm(windowTitle(), settletext::dropLinesOnClose(), DefaultAnswer::No))
    return;
  QDialog::reject();
}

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
  data.rowDiscountTotal = 0;
  data.settlement = settlement_.lines();
  for (const InstallmentRow& i : request_.installments)
    data.installments << InstallmentLine{i.dueDate, formatAmount(i.amount)};
  data.noBalance = true;
  if (request_.marketer.isSet()) data.marketerName = request_.marketer.name;
  printData(db_, data, this);
}

void SettlementWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Slash && event->modifiers() & Qt::ControlModifier) {
    ListView1->setFocus();
    return;
  }
  if (isEnter(event)) return;  // Enter never closes the window
  QDialog::keyPressEvent(event);
}

bool SettlementWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool back = key->modifiers() & Qt::ShiftModifier;
    if (watched == cmbkt && isEnter(key)) {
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
      if (key->key() == Qt::Key_Delete && btndel->isEnabled()) {
        btndelClick();
        return true;
      }
    }
  } else if (event->type() == QEvent::FocusIn && watched == ListView1) {
    if (settlement_.count() > 0 && !ListView1->selectionModel()->hasSelection()) selectLine(0);
  } else if (event->type() == QEvent::ContextMenu && watched == ListView1) {
    menu_->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
