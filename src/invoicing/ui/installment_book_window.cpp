/*
 * Shows the list of installments and lets the user filter, settle, sum and print them. The panel's
 * controls are only a draft: btnokClick checks them, copies them to applied_ and calls reload,
 * which fills the model from the database and then refreshes the three sums. The actions that
 * change data end in another reload, so the list shows what is stored rather than what was asked
 * for. One book is open at a time, tracked by a file-level pointer, and openInstallmentBook
 * prepares the filter before the first fill.
 */
#include "invoicing/ui/installment_book_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "banking/cheque_entry.h"
#include "banking/settlement_types.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/wait_window.h"
#include "foundation/window_registry.h"
#include "invoicing/installment_texts.h"
#include "persons/account_entry.h"
#include "persons/ui/account_entry_dialog.h"
#include "printing/print_settings.h"

namespace {
// Set by the constructor and cleared by the destructor. It does not own the window, which deletes
// itself on close.
InstallmentBookWindow* gOpenInstallmentBook = nullptr;

// The width file of the book's columns, in the data folder.
const char* const kInstallmentBookWidthFile = "GGhest";
}  // namespace

InstallmentBookWindow* InstallmentBookWindow::instance() { return gOpenInstallmentBook; }

InstallmentBookWindow::InstallmentBookWindow(Database& db, QWidget* parent)
    : ListWindow({QStringLiteral("tghest"), QStringLiteral("mashkhas")}, Remember::Selected, parent), db_(db) {
  // The old book must be closed before the pointer is overwritten, or nothing here would lead to
  // it any more. Because of WA_DeleteOnClose its deletion comes later from the event loop, when
  // the pointer already names the new book.
  if (gOpenInstallmentBook) gOpenInstallmentBook->close();
  gOpenInstallmentBook = this;
  setObjectName(QStringLiteral("frmghestbook"));
  setWindowTitle(insttext::bookCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  // The filter panel, shown by the sort button.
  pnlsort = new QWidget(this);
  pnlsort->setObjectName(QStringLiteral("pnlsort"));
  auto* grid = new QGridLayout(pnlsort);
  chkstarikh = captioned(new QCheckBox(pnlsort), insttext::dueRangeCheck());
  edttarikh0 = new DateEdit(pnlsort, true);
  edttarikh1 = new DateEdit(pnlsort, true);
  grid->addWidget(chkstarikh, 0, 0);
  grid->addWidget(edttarikh0, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("تا"), pnlsort), 0, 2);
  grid->addWidget(edttarikh1, 0, 3);
  chkesm = captioned(new QCheckBox(pnlsort), insttext::personCheck());
  cmbesm = new QComboBox(pnlsort);
  cmbesm->setMinimumWidth(200);
  grid->addWidget(chkesm, 1, 0);
  grid->addWidget(cmbesm, 1, 1, 1, 3);
  chksettled = captioned(new QCheckBox(pnlsort), insttext::settledCheck());
  chkopen = captioned(new QCheckBox(pnlsort), insttext::openCheck());
  chkreceived = captioned(new QCheckBox(pnlsort), insttext::receivedCheck());
  chkpaid = captioned(new QCheckBox(pnlsort), insttext::paidCheck());
  grid->addWidget(chksettled, 2, 0);
  grid->addWidget(chkopen, 2, 1);
  grid->addWidget(chkreceived, 3, 0);
  grid->addWidget(chkpaid, 3, 1);
  cmbsort = new QComboBox(pnlsort);
  // The order of these entries must follow the values of InstallmentSort: filter() casts the index
  // to that type and showFilter() casts it back. A new sort needs both places in step.
  cmbsort->addItems({insttext::sortDate(), insttext::sortPerson(), insttext::sortKind(), insttext::sortState(),
                     insttext::sortAmount()});
  cmbdir = new QComboBox(pnlsort);
  // Index 1 is read as descending by filter(), so the two entries cannot change places.
  cmbdir->addItems({insttext::ascending(), insttext::descending()});
  grid->addWidget(new QLabel(insttext::sortButton(), pnlsort), 4, 0);
  grid->addWidget(cmbsort, 4, 1);
  grid->addWidget(cmbdir, 4, 3);
  btnok = captioned(new QPushButton(pnlsort), insttext::confirmButton());
  btncancel = captioned(new QPushButton(pnlsort), insttext::filterCancelButton());
  auto* okRow = new QHBoxLayout;
  okRow->addStretch();
  okRow->addWidget(btnok);
  okRow->addWidget(btncancel);
  grid->addLayout(okRow, 5, 0, 1, 4);
  grid->setColumnStretch(4, 1);
  outer->addWidget(pnlsort);
  pnlsort->hide();
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { btnokClick(); }));
  // Cancel goes through showSortPanel(false), which also puts the applied filter back into the
  // controls.
  connect(btncancel, &QPushButton::clicked, this, [this] { showSortPanel(false); });
  connect(chkstarikh, &QCheckBox::toggled, this, [this](bool on) {
    edttarikh0->setEnabled(on);
    edttarikh1->setEnabled(on);
  });
  connect(chkesm, &QCheckBox::toggled, cmbesm, &QWidget::setEnabled);
  // Enter and Escape reach eventFilter() only from widgets registered here, so a new control of
  // the panel has to join this list.
  for (QWidget* w : std::initializer_list<QWidget*>{chkstarikh, edttarikh0, edttarikh1, chkesm, cmbesm, chksettled,
                                                    chkopen, chkreceived, chkpaid, cmbsort, cmbdir, btnok, btncancel})
    w->installEventFilter(this);

  model_ = new InstallmentBookModel(this);
  QHBoxLayout* row = addListRow(outer, model_, kInstPersonName, startupSettings().listHotTrack);
  QTableView* table = view();
  table->horizontalHeader()->setMinimumSectionSize(30);
  table->setColumnWidth(kInstRow, 50);
  table->setColumnWidth(kInstDue, 95);
  table->setColumnWidth(kInstPersonCode, 70);
  table->setColumnWidth(kInstPersonName, 200);
  table->setColumnWidth(kInstAmount, 120);
  table->setColumnWidth(kInstKind, 90);
  ListCommands commands(this, row);
  btnsort = commands.add(insttext::sortButton(), guarded(this, [this] { showSortPanel(true); }));
  quickMenu = new QMenu(this);
  captioned(quickMenu->addAction(QString(), this, guarded(this, [this] { quickSettle(0); })), insttext::quickCash());
  captioned(quickMenu->addAction(QString(), this, guarded(this, [this] { quickSettle(1); })), insttext::quickCheque());
  captioned(quickMenu->addAction(QString(), this, guarded(this, [this] { quickSettle(2); })), insttext::quickTransfer());
  btnquick = commands.addMenu(insttext::quickSettleButton(), quickMenu);
  btndetails = commands.add(insttext::detailsButton(), guarded(this, [this] { showDetails(); }));
  btnsum = commands.add(insttext::sumButton(), guarded(this, [this] { showSum(); }));
  btnprint = commands.add(insttext::printButton(), guarded(this, [this] { printList(); }));
  setListMenu(quickMenu);

  auto* stateRow = new QHBoxLayout;
  btnstate = captioned(new QPushButton(this), insttext::changeStateLabel());
  cmbstate = new QComboBox(this);
  // changeState() takes index 0 as settled and the other entry as open.
  cmbstate->addItems({insttext::stateSettled(), insttext::stateOpen()});
  chkauto = captioned(new QCheckBox(this), insttext::autoCheck());
  // Set before the signal is connected, so loading the stored choice does not write it back.
  chkauto->setChecked(startupSettings().autoInstallmentCheck);
  stateRow->addWidget(btnstate);
  stateRow->addWidget(cmbstate);
  stateRow->addStretch();
  stateRow->addWidget(chkauto);
  outer->addLayout(stateRow);
  connect(btnstate, &QPushButton::clicked, this, guarded(this, [this] { changeState(); }));
  connect(chkauto, &QCheckBox::toggled, this, guarded(this, [this] {
            // A toggle made while the window is not on screen is neither remembered nor passed on
            // to the timer.
            if (!isVisible()) return;
            rememberAutoInstallmentCheck(chkauto->isChecked());
            WindowRegistry::open(kInstallmentTimerSwitch, startupSettings().installmentTimer);
          }));

  auto* sums = new QHBoxLayout;
  auto sumBox = [this, sums](const QString& label) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignLeft);
    sums->addWidget(new QLabel(label, this));
    sums->addWidget(e, 1);
    return e;
  };
  edtreceived = sumBox(insttext::receivedSumLabel());
  edtpaid = sumBox(insttext::paidSumLabel());
  edtremain = sumBox(insttext::remainderLabel());
  outer->addLayout(sums);

  setWidthFile(QLatin1String(kInstallmentBookWidthFile), kInstColumns);
  restoreColumnWidths();  // a file that cannot be read leaves the default widths
  fillPersons();
  // The controls start from the default filter, but no row is read yet. The list stays empty until
  // btnokClick runs, which openInstallmentBook calls last.
  showFilter(applied_);
}

// The comparison matters when one book replaces another: the old one is destroyed after the new
// one has registered itself, and clearing the pointer unconditionally would lose the new book.
InstallmentBookWindow::~InstallmentBookWindow() {
  if (gOpenInstallmentBook == this) gOpenInstallmentBook = nullptr;
}

// Each entry shows the name and carries the person's code as its data. filter() reads that code
// and showFilter() searches by it, so the data must stay a 64-bit integer.
void InstallmentBookWindow::fillPersons() {
  cmbesm->clear();
  // The reserved person "0" of unnamed invoices never pays in installments.
  QSqlQuery q = db_.query(QStringLiteral("SELECT code, esm FROM mashkhas WHERE esm <> ? ORDER BY esm"),
                          {words::personDefault()});
  while (q.next()) cmbesm->addItem(q.value(1).toString(), q.value(0).toLongLong());
}

// An unknown name is added with the code -1, so the filter asks for that code instead of whichever
// person happened to be current. The disabled check box also serves as the mark by which
// showFilter() knows to leave the person alone.
void InstallmentBookWindow::lockPerson(const QString& person) {
  int at = cmbesm->findText(person, Qt::MatchExactly);
  if (at < 0) {
    cmbesm->addItem(person, qint64(-1));
    at = cmbesm->count() - 1;
  }
  cmbesm->setCurrentIndex(at);
  // Ticking the box sends toggled, which enables the combo box, so both controls can be disabled
  // only after this.
  chkesm->setChecked(true);
  chkesm->setEnabled(false);
  cmbesm->setEnabled(false);
}

// Reads the controls as they stand, without checking them; btnokClick does the checking of dates.
// The dates are turned to Latin digits whatever digits the fields show, and the person counts only
// when the box is ticked and an entry is chosen.
InstallmentBookFilter InstallmentBookWindow::filter() const {
  InstallmentBookFilter f;
  f.dueRange = chkstarikh->isChecked();
  f.dueFrom = latinDigits(edttarikh0->text());
  f.dueTo = latinDigits(edttarikh1->text());
  f.personOn = chkesm->isChecked() && cmbesm->currentIndex() >= 0;
  f.personCode = cmbesm->currentData().toLongLong();
  f.settled = chksettled->isChecked();
  f.open = chkopen->isChecked();
  f.received = chkreceived->isChecked();
  f.paid = chkpaid->isChecked();
  // A combo box without a choice gives -1, which becomes 0, the first sort, before the cast.
  f.sort = static_cast<InstallmentSort>(std::max(0, cmbsort->currentIndex()));
  f.descending = cmbdir->currentIndex() == 1;
  return f;
}

// The reverse of filter(). Empty dates are shown as today, so ticking the range later starts from
// a usable date. A person code that is not in the list leaves the current entry as it is.
void InstallmentBookWindow::showFilter(const InstallmentBookFilter& f) {
  chkstarikh->setChecked(f.dueRange);
  edttarikh0->setText(f.dueFrom.isEmpty() ? todayShamsi() : f.dueFrom);
  edttarikh1->setText(f.dueTo.isEmpty() ? todayShamsi() : f.dueTo);
  // The toggled signal comes only when a tick really changes. If the box is already unticked and
  // the filter has no range, no signal is sent, so the date fields are enabled or disabled here
  // explicitly.
  edttarikh0->setEnabled(f.dueRange);
  edttarikh1->setEnabled(f.dueRange);
  if (chkesm->isEnabled()) {
    chkesm->setChecked(f.personOn);
    const int at = cmbesm->findData(f.personCode);
    if (at >= 0) cmbesm->setCurrentIndex(at);
    cmbesm->setEnabled(f.personOn);
  }
  chksettled->setChecked(f.settled);
  chkopen->setChecked(f.open);
  chkreceived->setChecked(f.received);
  chkpaid->setChecked(f.paid);
  cmbsort->setCurrentIndex(static_cast<int>(f.sort));
  cmbdir->setCurrentIndex(f.descending ? 1 : 0);
}

// Hiding the panel this way drops the edits that were not confirmed, so the controls again agree
// with the rows on screen. printList() relies on that agreement when it takes the person's name
// from the combo box.
void InstallmentBookWindow::showSortPanel(bool show) {
  pnlsort->setVisible(show);
  if (show) {
    chkstarikh->setFocus();
  } else {
    showFilter(applied_);
    view()->setFocus();
  }
}

// The dates are checked only when the range is ticked. A date that fails returns before applied_
// is touched, so the old rows and their filter stay together and the panel stays open for the
// correction.
void InstallmentBookWindow::btnokClick() {
  InstallmentBookFilter f = filter();
  if (f.dueRange) {
    for (DateEdit* e : {edttarikh0, edttarikh1}) {
      QString date = latinDigits(e->text());
      // The open range of the unpaid action starts before every date.
      if (date == QLatin1String("0000/00/00")) continue;
      if (!validateShamsiDate(date, false)) {
        e->setFocus();
        return;
      }
      e->setText(date);
    }
    // The loop may have rewritten the date fields, so the filter is read again to carry the dates
    // as they now stand there.
    f = filter();
  }
  // reload() takes its filter from applied_, so this has to come first.
  applied_ = f;
  reload();
  pnlsort->hide();
  if (model_->rowCount() > 0) selectRows({0});
  view()->setFocus();
}

// The wait window must be ended on both ways out, hence the catch that ends it and passes the
// exception on. When the fill fails, showSums() is not reached and the sum boxes keep their
// earlier text.
void InstallmentBookWindow::reload() {
  QWidget* over = window();
  try {
    beginWait(over);
    model_->fill(db_, applied_);
    endWait(over);
  } catch (...) {
    endWait(over);
    throw;
  }
  showSums();
}

void InstallmentBookWindow::showSums() {
  edtreceived->setText(formatAmount(model_->receivedSum()));
  edtpaid->setText(formatAmount(model_->paidSum()));
  const double remainder = model_->remainder();
  edtremain->setText(formatAmount(remainder));
  QPalette p = edtremain->palette();
  // Only a remainder below zero is red; zero itself is shown in blue like a positive one.
  p.setColor(QPalette::Text, remainder < 0 ? QColor(Qt::red) : QColor(Qt::blue));
  edtremain->setPalette(p);
}

// The view can keep a current index on a row that is no longer selected. Such a row is not used:
// the first of the selected rows stands in for it, and -1 means that nothing is selected.
int InstallmentBookWindow::currentRow() const {
  const QModelIndex current = view()->currentIndex();
  if (current.isValid() && view()->selectionModel()->isRowSelected(current.row(), QModelIndex())) return current.row();
  const QList<int> rows = selectedRows();
  return rows.isEmpty() ? -1 : rows.first();
}

// Works on every selected row, not only the current one. A change made meanwhile on another
// computer is reported as a warning, and the reload after it then shows the stored state in either
// case.
void InstallmentBookWindow::changeState() {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    inform(windowTitle(), insttext::selectRowsFirst());
    return;
  }
  if (cmbstate->currentIndex() < 0) {
    inform(windowTitle(), insttext::chooseState());
    return;
  }
  // Row numbers are valid only until the next fill, so the installments are handed on by their
  // ids.
  QList<qint64> ids;
  for (int r : rows) ids << model_->id(r);
  const int current = currentRow();
  try {
    setInstallmentsSettled(db_, ids, cmbstate->currentIndex() == 0);
  } catch (const ChangedByOthers& e) {
    warn(windowTitle(), e.text());
  }
  reload();
  if (current >= 0 && current < model_->rowCount()) selectRows(rows);
}

// Gives the row as freshly read from the database, so quickSettle() works with the stored amount,
// person and direction and not with the list's copy. Both refusals after the read also reload,
// because they prove the list out of date.
std::optional<InstallmentBookRow> InstallmentBookWindow::openCurrentRow() {
  const int r = currentRow();
  if (r < 0) {
    inform(windowTitle(), insttext::noRowChosen());
    return std::nullopt;
  }
  // Another computer may have settled or removed it since the list was read.
  const std::optional<InstallmentBookRow> stored = readInstallment(db_, model_->id(r));
  if (!stored) {
    warn(windowTitle(), dbtext::rowChangedOrDeleted());
    reload();
    return std::nullopt;
  }
  if (stored->settled) {
    inform(windowTitle(), insttext::alreadySettled());
    reload();
    return std::nullopt;
  }
  return stored;
}

// The direction of the installment picks the form as well as the way does. For way 2, a received
// installment opens TransferDialog, while a paid one goes to openNewBankTransfer with a preset. In
// all the ways the amount, the person and a description ending in the due date are filled in
// beforehand.
void InstallmentBookWindow::quickSettle(int way) {
  const std::optional<InstallmentBookRow> row = openCurrentRow();
  if (!row) return;
  // The dialog's save posts the payment and marks the installment settled
  // in one transaction; a computer that settled it meanwhile refuses it.
  const PostingContext ctx = installmentSettlingContext(currentPostingContext(db_), row->id);
  StatementBook book;
  book.person = row->personName;
  const QString sharh = insttext::installmentFor() + row->dueDate;
  const bool received = row->received();
  if (way == 0) {
    AccountEntry entry;
    entry.kind = EntryKind::Cash;
    entry.book = book;
    entry.received = received;
    entry.amount = row->amount;
    entry.sharh = sharh;
    AccountEntryDialog dialog(ctx, entry, false, false, this);
    dialog.nn->setEnabled(false);  // the installment's direction
    dialog.exec();
  } else if (way == 1) {
    ChequeDialog dialog(ctx, received ? kChequeReceive : kChequePay, book, this);
    dialog.setAmount(row->amount);
    dialog.setDescription(sharh);
    dialog.exec();
  } else if (received) {
    TransferDialog dialog(ctx, kTransferReceive, book, this);
    dialog.setAmount(row->amount);
    dialog.setDescription(sharh);
    dialog.exec();
  } else {
    formcheckh preset;
    // The preset holds its amount as text, so the number is converted here, whereas the dialogs
    // above take it as a number.
    preset.mablagh = shortestDecimal(row->amount);
    preset.sharh = sharh;
    openNewBankTransfer(ctx, book, preset, this);
  }
  // Posted, refused or cancelled: the row as it stands now.
  reload();
}

// Unlike the quick settle, this starts from the row as the list holds it, so a settled installment
// can be looked at too.
void InstallmentBookWindow::showDetails() {
  const int r = currentRow();
  if (r < 0) {
    inform(windowTitle(), insttext::noRowChosen());
    return;
  }
  const InstallmentDetails d = installmentDetails(db_, model_->row(r));
  showDlg(1, d.caption, d.text);
}

// Adds up the whole selection, not just the current row.
void InstallmentBookWindow::showSum() {
  inform(windowTitle(), insttext::sumLead() + formatAmount(model_->sumOf(selectedRows())));
}

// The footer takes its sums from the boxes on screen, so the paper shows the same formatted
// figures. The person's name joins the title only when the applied filter is limited to one
// person.
void InstallmentBookWindow::printList() {
  const PrintSettings settings = currentPrintSettings();
  QString person;
  if (applied_.personOn) person = cmbesm->currentText();
  const QString blanks(5, QLatin1Char(' '));
  const QString footer = insttext::printReceived() + edtreceived->text() + blanks + insttext::printPaid() +
                         edtpaid->text() + blanks + insttext::printRemainder() + edtremain->text();
  GridPrintOptions options;
  options.dateColumn = kInstDue;
  options.numericColumns = {kInstRow, kInstPersonCode, kInstAmount};
  printRows(insttext::printTitle() + person, footer, options, settings);
}

// Serves only the widgets inside the filter panel; the rest goes to the base class. Escape is
// consumed here, so it closes the panel and does not travel on to the window.
bool InstallmentBookWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (w && pnlsort->isAncestorOf(w)) {
    if (handleEnterKey(watched, event, btnok, btncancel, [this](QWidget* from, bool back) -> QWidget* {
          QWidget* next = back ? from->previousInFocusChain() : from->nextInFocusChain();
          // The focus chain is a ring through the whole window, so the walk skips what lies
          // outside the panel or cannot take focus, and stops when it is back at its start. With
          // the range unticked, the step forward from chkstarikh passes the two disabled date
          // fields and lands on chkesm.
          while (next && next != from && (!pnlsort->isAncestorOf(next) || !next->isEnabled() || !next->isVisible() ||
                                          next->focusPolicy() == Qt::NoFocus))
            next = back ? next->previousInFocusChain() : next->nextInFocusChain();
          return next;
        }))
      return true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      showSortPanel(false);
      return true;
    }
  }
  return ListWindow::eventFilter(watched, event);
}

void InstallmentBookWindow::closeEvent(QCloseEvent* event) {
  QString error;
  saveColumnWidths(&error);  // a layout that cannot be kept is no reason to stay open
  ListWindow::closeEvent(event);
}

// The order counts. The person is locked first, because showFilter() would otherwise set the
// person controls from the unpaid filter, and btnokClick comes last, since it applies the prepared
// controls and reads the rows for the first time.
InstallmentBookWindow* openInstallmentBook(ActionHost& host, bool unpaid, const QString& person) {
  if (InstallmentBookWindow* open = InstallmentBookWindow::instance()) open->close();
  auto* window = new InstallmentBookWindow(host.database());
  host.openChild(window, QPoint(40, 30));
  if (!person.isEmpty()) window->lockPerson(person);
  if (unpaid) window->showFilter(unpaidInstallmentsFilter(todayShamsi()));
  window->btnokClick();
  return window;
}
