/*
 * Shows archived rows of one kind in a list window and lets the user filter, sum, print, view and
 * restore them. The kind picks the model in the constructor and the filter dialog in buildFilter.
 * Rows reach the model through the callback given to that dialog, whether it is shown
 * (btnsortClick) or applied unseen (runFilterUnseen). A person's account also has three detailed
 * layouts that swap another model into the view, so code turning a row number into a record must
 * first look at kind_ and accountMode_. The open window is kept in one file-wide pointer, and a
 * new window closes the one before it.
 */
#include "fiscal/ui/archive_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "banking/cheque_filter.h"
#include "banking/cheques.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_filter_dialog.h"
#include "banking/ui/cheque_register_window.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "expenses/day_book_filter.h"
#include "expenses/day_book_model.h"
#include "expenses/expense_filter.h"
#include "expenses/expense_list.h"
#include "expenses/ui/day_book_filter_dialog.h"
#include "expenses/ui/day_book_window.h"
#include "expenses/ui/expense_entry_opening.h"
#include "expenses/ui/expense_filter_dialog.h"
#include "expenses/ui/expense_list_window.h"
#include "fiscal/archive_detail.h"
#include "fiscal/archive_texts.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "invoicing/invoice_line_list.h"
#include "invoicing/invoice_list.h"
#include "invoicing/ui/invoice_line_filter_dialog.h"
#include "invoicing/ui/invoice_list_filter_dialog.h"
#include "invoicing/ui/invoicing_installer.h"
#include "persons/person_texts.h"
#include "persons/statement_filter.h"
#include "persons/statement_windows.h"
#include "persons/ui/statement_filter_dialog.h"
#include "persons/ui/statement_window.h"
#include "printing/print_settings.h"

namespace {

// Set by the constructor and cleared on closing or destruction. It does not own the window, which
// deletes itself on close.
ArchiveWindow* gOpenArchiveWindow = nullptr;

// The live table and its twin each kind shows: a change to one refreshes it.
QStringList archiveWindowTables(ArchiveKind kind, QWidget* opener) {
  // The base class takes these names in its constructor call, before book_ is filled, so the
  // ledger's name is read straight from the opener. The twin is the live name with "b" in front:
  // "ashkhas2" gives "bashkhas2". An opener that is no statement window leaves "ashkhas".
  switch (kind) {
    case ArchiveKind::PersonAccount: {
      QString ledger = QStringLiteral("ashkhas");
      if (auto* s = qobject_cast<StatementWindow*>(opener)) ledger = s->book().ledgerTable;
      return {ledger, QStringLiteral("b") + ledger};
    }
    case ArchiveKind::Cheques: return {QStringLiteral("checkk"), QStringLiteral("bcheckk")};
    case ArchiveKind::Expenses: return {QStringLiteral("hazineh"), QStringLiteral("bhazineh")};
    case ArchiveKind::Invoices: return {QStringLiteral("faktor01"), QStringLiteral("bfaktor01")};
    case ArchiveKind::DayBook: return {QStringLiteral("sandoogh"), QStringLiteral("bsandoogh")};
    case ArchiveKind::InvoiceLines: return {QStringLiteral("faktorl"), QStringLiteral("bfaktorl")};
  }
  return {};
}

// The opener's list columns: their widths and which are hidden.
void copyArchiveColumns(QTableView* to, const QTableView* like) {
  // The opener may be no list window at all, and then `like` is null and the widths already set
  // stay.
  if (!like || !like->model() || !to->model()) return;
  // The two lists may differ in their number of columns. With 12 here and 9 in the opener, the
  // first 9 are copied and the last 3 keep their own widths.
  const int n = std::min(to->model()->columnCount(), like->model()->columnCount());
  for (int c = 0; c < n; ++c) {
    to->setColumnWidth(c, like->columnWidth(c));
    to->setColumnHidden(c, like->isColumnHidden(c));
  }
}

// Made anew for each use, so that it carries the user and the working date of that moment, not
// those of the window's opening.
PostingContext archiveContext(Database& db) {
  return PostingContext{db, Session::instance().currentUser(), Session::instance().workingDate()};
}

// The debit and credit totals as the sum box writes them.
QString debitCreditText(double debit, double credit) {
  // The difference is written without a sign and the label tells its side: debit 500 and credit
  // 200 give 300 with the debit label, 200 and 500 give 300 with the credit label, and equal sums
  // give 0 with no label.
  const double difference = debit - credit;
  QString side;
  if (difference > 0) side = archivetext::debitLabel();
  if (difference < 0) side = archivetext::creditLabel();
  // Four lines parted by carriage returns: the debit, the credit, a rule drawn with 75 tatweel
  // characters, and the difference.
  return formatAmount(debit) + archivetext::debitLabel() + QStringLiteral("\r") + formatAmount(credit) +
         archivetext::creditLabel() + QStringLiteral("\r") + QString(75, QChar(0x0640)) + QStringLiteral("\r") +
         formatAmount(std::abs(difference)) + side;
}

// An amount cell of a detailed layout; what is no number counts 0.
double archiveCellAmount(const QString& text) {
  try {
    // toFloat throws on text it cannot read. Catching it here, cell by cell, lets a sum over many
    // rows go on past such a cell.
    return toFloat(text.trimmed());
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

ArchiveWindow* ArchiveWindow::instance() { return gOpenArchiveWindow; }

// The order of the steps matters: the model comes before the list row that shows it, the buttons
// before the search that gives them their event filter, and the menu before its items are hidden
// by kind. The columns are set up last, when the view has its model. No row is read here; the list
// stays empty until the filter is applied.
ArchiveWindow::ArchiveWindow(ActionHost& host, ArchiveKind kind, QWidget* opener, QWidget* parent)
    : ListWindow(archiveWindowTables(kind, opener), Remember::Selected, parent),
      host_(host),
      db_(host.database()),
      kind_(kind) {
  // openArchiveWindow has already closed an earlier window; this covers a window constructed
  // directly.
  if (gOpenArchiveWindow) gOpenArchiveWindow->close();
  gOpenArchiveWindow = this;
  setObjectName(QStringLiteral("frmbaygani"));
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(archivetext::formCaption());

  // Besides model_, just the typed pointer of this kind is assigned here. The other typed pointers
  // get no model, so later code must switch on kind_ before it uses one.
  switch (kind_) {
    case ArchiveKind::PersonAccount: model_ = personModel_ = new StatementModel(this); break;
    case ArchiveKind::Cheques: model_ = chequeModel_ = new ChequeListModel(this); break;
    case ArchiveKind::Expenses: model_ = expenseModel_ = new ExpenseListModel(this); break;
    case ArchiveKind::Invoices: model_ = invoiceModel_ = new InvoiceListModel(this); break;
    case ArchiveKind::DayBook: model_ = journalModel_ = new DayBookModel(this); break;
    case ArchiveKind::InvoiceLines: model_ = lineModel_ = new InvoiceLineModel(this); break;
  }
  // Made for every kind, but put into the view by showAccountMode alone, which returns at once
  // unless the kind is a person's account.
  detailModel_ = new DetailStatementModel(this);

  auto* outer = new QVBoxLayout(this);
  view()->setToolTip(archivetext::listHint());
  ListCommands commands(this, addListRow(outer, model_, 0, startupSettings().listHotTrack));
  btnsort = commands.add(archivetext::sortButton(), [this] { btnsortClick(); });
  btnchange = commands.add(archivetext::viewButton(), [this] { btnchangeClick(); });
  btnbaygani = commands.add(archivetext::restoreButton(), [this] { btnbayganiClick(); });
  mnunovhesab = new QMenu(this);
  const QStringList modeCaptions = {archivetext::wholeAccount(), archivetext::detailMode1(), archivetext::detailMode2(),
                                    archivetext::detailMode3()};
  // These four items fill places 0 to 3 of modeItems, and buildListMenu adds 4 to 7 in the same
  // order. showAccountMode relies on that layout to keep both menus ticked alike.
  for (int mode = 0; mode < 4; ++mode) {
    QAction* item = captioned(mnunovhesab->addAction(QString(), this, [this, mode] { showAccountMode(mode); }),
                              modeCaptions[mode]);
    item->setCheckable(true);
    item->setChecked(mode == 0);
    modeItems << item;
  }
  btnriz = commands.addMenu(archivetext::accountKindButton(), mnunovhesab);
  btnsum = commands.add(archivetext::sumButton(), [this] { btnsumClick(); });
  mnuselect = new QMenu(this);
  addSelectionItems(mnuselect, archivetext::selectAll(), archivetext::selectInvert(), archivetext::selectNone());
  btnall = commands.addMenu(archivetext::selectButton(), mnuselect);
  btnprint = commands.add(archivetext::printButton(), [this] { btnprintClick(); });
  btncan = commands.add(archivetext::backButton(), [this] { close(); });
  if (auto* column = qobject_cast<QBoxLayout*>(commands.box()->layout())) column->addStretch();

  // The person's totals under the list.
  auto* totals = new QHBoxLayout;
  auto totalEdit = [this, totals](const QString& name, const QString& label, const QString& hint) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setToolTip(hint);
    edit->setMaximumWidth(140);
    // Lets eventFilter see the focus arrive in a total and pass it on to the sort button.
    edit->installEventFilter(this);
    auto* caption = new QLabel(label, this);
    // The label's name begins with the field's name, so the search by prefix further down hides
    // the field and its label together.
    caption->setObjectName(name + QStringLiteral("Label"));
    totals->addWidget(caption);
    totals->addWidget(edit);
    return edit;
  };
  edtbed = totalEdit(QStringLiteral("edtbed"), archivetext::debitLabel(), archivetext::debitHint());
  edtbes = totalEdit(QStringLiteral("edtbes"), archivetext::creditLabel(), archivetext::creditHint());
  edtmondeh = totalEdit(QStringLiteral("edtmondeh"), archivetext::balanceLabel(), archivetext::balanceHint());
  totals->addStretch(1);
  outer->addLayout(totals);

  // findChildren finds what exists by now, so a button added after this line would not get the
  // Enter and Shift+Enter handling of eventFilter.
  for (QPushButton* b : findChildren<QPushButton*>()) b->installEventFilter(this);
  // A double click works through btnchangeClick and its checks, so it does nothing where the view
  // button is hidden or disabled.
  connect(view(), &QTableView::doubleClicked, this, [this] { guard(guardCaption(this), [this] { btnchangeClick(); }); });
  buildListMenu();

  const bool person = kind_ == ArchiveKind::PersonAccount;
  btnriz->setVisible(person);
  N15->menuAction()->setVisible(person);
  // The prefix "edtb" takes in edtbed and edtbes with their labels, and "edtmondeh" takes the
  // balance with its label. Another widget whose name began with either would be hidden or shown
  // along with them.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->objectName().startsWith(QStringLiteral("edtb")) || w->objectName().startsWith(QStringLiteral("edtmondeh")))
      w->setVisible(person);
  // The journal and the invoice lines have no view.
  const bool viewable = kind_ != ArchiveKind::DayBook && kind_ != ArchiveKind::InvoiceLines;
  btnchange->setVisible(viewable);
  N10->setVisible(viewable);

  buildFilter(opener);
  // An opener that is no list window gives null, and setUpColumns then has no columns to copy.
  auto* like = qobject_cast<ListWindow*>(opener);
  setUpColumns(like ? like->view() : nullptr);
  resize(600, 470);
}

ArchiveWindow::~ArchiveWindow() {
  // Closing deletes the window later, from the event loop, and by then a new window may have put
  // itself in the pointer. The comparison keeps the old window's end from clearing the new one's
  // entry.
  if (gOpenArchiveWindow == this) gOpenArchiveWindow = nullptr;
}

// Builds the list's context menu with the same handlers as the buttons. The actions kept in
// members are those that must be hidden or disabled together with their button; a change to one of
// the pair needs the same change to the other.
void ArchiveWindow::buildListMenu() {
  mnulv = new QMenu(this);
  N10 = captioned(mnulv->addAction(QString(), this, [this] { btnchangeClick(); }), archivetext::viewButton());
  N12 = captioned(mnulv->addAction(QString(), this, [this] { btnbayganiClick(); }), archivetext::restoreButton());
  N15 = new QMenu(this);
  setCaption(N15->menuAction(), archivetext::accountKindButton());
  const QStringList modeCaptions = {archivetext::wholeAccount(), archivetext::detailMode1(), archivetext::detailMode2(),
                                    archivetext::detailMode3()};
  for (int mode = 0; mode < 4; ++mode) {
    QAction* item = captioned(N15->addAction(QString(), this, [this, mode] { showAccountMode(mode); }), modeCaptions[mode]);
    item->setCheckable(true);
    item->setChecked(mode == 0);
    modeItems << item;
  }
  mnulv->addMenu(N15);
  auto* selection = new QMenu(this);
  setCaption(selection->menuAction(), archivetext::selectButton());
  addSelectionItems(selection, archivetext::selectAll(), archivetext::selectInvert(), archivetext::selectNone());
  mnulv->addMenu(selection);
  N24 = captioned(mnulv->addAction(QString(), this, [this] { btnsumClick(); }), archivetext::sumButton());
  N25 = captioned(mnulv->addAction(QString(), this, [this] { btnsortClick(); }), archivetext::sortButton());
  captioned(mnulv->addAction(QString(), this, [this] { btnprintClick(); }), archivetext::printButton());
  QTableView* table = view();
  // The viewport is the context object of the connection, so the lambda cannot run once the
  // viewport it uses is gone.
  captioned(mnulv->addAction(QString(), table->viewport(), [table] { table->viewport()->update(); }),
            archivetext::redrawList());
  captioned(mnulv->addAction(QString(), this, [this] { close(); }), archivetext::backButton());
  setListMenu(mnulv);
}

// Makes the dialog that suits the kind and gives it a callback; the callbacks do not run here but
// when the dialog applies its choices. Each one fills the typed model of its kind, selects a row
// and reports whether the fill succeeded. What the window must know of its opener (book, register
// page, direction, scope) is read here too.
void ArchiveWindow::buildFilter(QWidget* opener) {
  Database* prefDb = host_.settingsDatabase();
  switch (kind_) {
    case ArchiveKind::PersonAccount: {
      // The book names the person and the ledger for the title, the query, the detailed layouts
      // and the restore request, so it must be taken before the title is set.
      if (auto* s = qobject_cast<StatementWindow*>(opener)) book_ = s->book();
      setWindowTitle(archivetext::personCaption(book_.bookWord, book_.person));
      auto* dialog = new StatementFilterDialog(prefDb, this);
      dialog->hideArchiveBoxes();
      dialog->setApply([this](const StatementFilterChoices& c) {
        return fillPersonRows(c) ? StatementFillResult::Filled : StatementFillResult::Failed;
      });
      filter_ = dialog;
      break;
    }
    case ArchiveKind::Cheques: {
      if (auto* r = qobject_cast<ChequeRegisterWindow*>(opener)) {
        // The page is read once and then goes into the dialog and into each fill, so it has to
        // stay the same as long as this window lives.
        chequeTab_ = r->currentTab();
        // Another page of the register closes the window.
        connect(r->pg, &QTabBar::currentChanged, this, &QWidget::close);
      }
      setWindowTitle(archivetext::chequesCaption());
      auto* dialog = new ChequeFilterDialog(db_, prefDb, chequeTab_, this);
      dialog->setApply([this, prefDb](ChequeFilterChoices& c, bool visible) {
        ChequeFillResult result;
        // The choices are checked before the wait window and the query. A refused field goes back
        // to the dialog at once, and the rows already listed stay.
        result.field = checkChequeFilter(chequeTab_, c, visible);
        if (result.field != ChequeFilterField::None) {
          result.status = ChequeFillResult::Refused;
          return result;
        }
        const bool filled = fillUnderWait(window(), windowTitle(), [&](const std::function<bool(int)>& step) {
          result = fillChequeArchive(db_, prefDb, chequeTab_, c, visible, todayShamsi(), *chequeModel_, step);
        });
        // `result` may still hold its starting status when the fill breaks off, so the failure is
        // written into it here.
        if (!filled) result.status = ChequeFillResult::Refused;
        selectFirst();
        return result;
      });
      filter_ = dialog;
      break;
    }
    case ArchiveKind::Expenses: {
      // Stands when the opener is no expense list, which would otherwise give its own direction.
      int direction = kExpenseIndex;
      if (auto* e = qobject_cast<ExpenseListWindow*>(opener)) {
        direction = e->directionIndex();
        expenseModel_->setTitleWord(e->titleWord());
      }
      setWindowTitle(archivetext::expensesCaption());
      auto* dialog = new ExpenseFilterDialog(db_, prefDb, direction, this);
      dialog->setTarget(ExpenseFilterTarget::Archive);
      dialog->setApply([this](const ExpenseFilterChoices& c, ExpenseFilterTarget) {
        if (!fillExpenseListWaiting(db_, *expenseModel_, c, ExpenseFilterTarget::Archive, window(), windowTitle()))
          return false;
        selectFirst();
        return true;
      });
      filter_ = dialog;
      break;
    }
    case ArchiveKind::Invoices: {
      setWindowTitle(archivetext::listCaption(opener ? opener->windowTitle() : QString()));
      auto* dialog = new InvoiceListFilterDialog(prefDb, InvoiceListTarget::Archive, this);
      dialog->setApply([this](const InvoiceListChoices& c, InvoiceListTarget) {
        const bool filled = fillUnderWait(window(), windowTitle(), [&](const std::function<bool(int)>& step) {
          fillInvoiceList(db_, *invoiceModel_, c, InvoiceListTarget::Archive, step);
        });
        selectLast();
        return filled;
      });
      filter_ = dialog;
      break;
    }
    case ArchiveKind::DayBook: {
      DayBookScope scope;
      if (auto* d = qobject_cast<DayBookWindow*>(opener)) scope = d->scope();
      // The scope comes from the opener's live list; without this line the dialog would start with
      // the opener's own target instead of the archive.
      scope.target = DayBookTarget::Archive;
      setWindowTitle(archivetext::dayBookCaption());
      auto* dialog = new DayBookFilterDialog(db_, prefDb, scope, this);
      dialog->setApply([this](const DayBookFilterChoices& c, const DayBookScope& s) {
        if (!fillDayBookList(db_, *journalModel_, c, s, window(), windowTitle())) return false;
        selectLast();
        return true;
      });
      filter_ = dialog;
      break;
    }
    case ArchiveKind::InvoiceLines: {
      setWindowTitle(archivetext::listCaption(opener ? opener->windowTitle() : QString()));
      auto* dialog = new InvoiceLineFilterDialog(db_, prefDb, InvoiceLineTarget::Archive, this);
      dialog->setApply([this](const InvoiceLineChoices& c, InvoiceLineTarget) {
        const bool filled = fillUnderWait(window(), windowTitle(), [&](const std::function<bool(int)>& step) {
          fillInvoiceLines(db_, *lineModel_, c, InvoiceLineTarget::Archive, step);
        });
        // The grouped lists cannot go back.
        linesGrouped_ = lineModel_->grouped();
        btnbaygani->setEnabled(!linesGrouped_);
        N12->setEnabled(!linesGrouped_);
        selectLast();
        return filled;
      });
      filter_ = dialog;
      break;
    }
  }
}

// Default widths are set first and the opener's are laid over them, so columns the opener lacks
// still have a width. Expenses and the day book take their own widths and ignore the opener;
// cheques and invoices have just the opener's.
void ArchiveWindow::setUpColumns(const QTableView* like) {
  switch (kind_) {
    case ArchiveKind::PersonAccount: {
      const QList<int> widths = statementDefaultColumnWidths();
      for (int c = 0; c < widths.size(); ++c) view()->setColumnWidth(c, widths[c]);
      copyArchiveColumns(view(), like);
      break;
    }
    case ArchiveKind::Expenses: setExpenseColumnWidths(view()); break;
    case ArchiveKind::DayBook: setDayBookColumnWidths(view()); break;
    case ArchiveKind::InvoiceLines: {
      const QList<int> widths = invoiceLineDefaultWidths();
      for (int c = 0; c < widths.size(); ++c) view()->setColumnWidth(c, widths[c]);
      copyArchiveColumns(view(), like);
      break;
    }
    case ArchiveKind::Cheques:
    case ArchiveKind::Invoices: copyArchiveColumns(view(), like); break;
  }
  // Remembered for the return from a detailed layout, whose widths replace these in the same view.
  // A hidden column reports width 0, so it is kept as 0 and comes back without width.
  wholeAccountWidths_.clear();
  for (int c = 0; c < model_->columnCount(); ++c) wholeAccountWidths_ << view()->columnWidth(c);
}

bool ArchiveWindow::fillPersonRows(const StatementFilterChoices& c) {
  // Refused before the model is touched, so the list keeps the rows it had.
  if (!c.anyKindChosen()) {
    warn(windowTitle(), persontext::noKindChosen());
    return false;
  }
  // Works on a copy, so the dialog's choices stay as the user set them. showAccountMode switches
  // off the same two flags and builds the same query, which keeps the whole account and its
  // detailed layouts on the same archived rows.
  StatementFilterChoices choices = c;
  choices.summaryRow = false;
  choices.archived = false;
  const SqlFilter select = buildStatementQuery(choices, book_.person, book_.archiveTable());
  const bool filled = fillUnderWait(window(), windowTitle(), [&](const std::function<bool(int)>& step) {
    // append adds to what the model holds, so without the clear a second filter would list rows
    // twice. As the clear comes first, a fill that breaks off does not bring the former rows back.
    personModel_->clear();
    personModel_->append(db_, select, step);
  });
  if (!filled) return false;
  edtmondeh->setText(QStringLiteral("0"));
  showTotals(personModel_->debitTotal(), personModel_->creditTotal(), personModel_->balance());
  selectLast();
  return true;
}

void ArchiveWindow::showTotals(double debit, double credit, double balance) {
  edtbed->setText(formatAmount(debit));
  edtbes->setText(formatAmount(credit));
  edtmondeh->setText(formatAmount(balance));
}

void ArchiveWindow::selectLast() {
  const int last = listRowCount() - 1;
  // An empty list gives -1, and there is no row to select or scroll to.
  if (last < 0) return;
  selectRows({last});
  view()->scrollTo(view()->model()->index(last, 0));
}

void ArchiveWindow::selectFirst() {
  if (listRowCount() > 0) selectRows({0});
}

// Applies the dialog's present choices through its own OK handler without showing it, so a refresh
// takes the same path as the user's filter. filter_ is held under a general type, so the class is
// found by trying each cast; a new kind of dialog needs its line here or its list would not
// refresh.
void ArchiveWindow::runFilterUnseen() {
  if (auto* d = qobject_cast<StatementFilterDialog*>(filter_)) d->btnokClick();
  else if (auto* d = qobject_cast<ChequeFilterDialog*>(filter_)) d->btnokClick();
  else if (auto* d = qobject_cast<ExpenseFilterDialog*>(filter_)) d->btnokClick();
  else if (auto* d = qobject_cast<InvoiceListFilterDialog*>(filter_)) d->btnokClick();
  else if (auto* d = qobject_cast<DayBookFilterDialog*>(filter_)) d->btnokClick();
  else if (auto* d = qobject_cast<InvoiceLineFilterDialog*>(filter_)) d->btnokClick();
}

void ArchiveWindow::reload() {
  // A detailed layout must be rebuilt as a whole, as its rows live in detailModel_. The plain list
  // goes straight to the filter and not through showAccountMode(0), which would also put the
  // remembered widths over those the user has since dragged.
  if (kind_ == ArchiveKind::PersonAccount && accountMode_ != 0) {
    showAccountMode(accountMode_);
    return;
  }
  runFilterUnseen();
}

void ArchiveWindow::btnsortClick() {
  // The sort button is disabled in the detailed layouts, and the menu item arrives here too, so
  // the check stands in the handler.
  if (!btnsort->isEnabled() || !filter_) return;
  // Modal: the dialog's callback has filled the list by the time exec returns, or the user has
  // left it unfilled.
  filter_->exec();
  bringForward();
}

void ArchiveWindow::bringForward() {
  // A window shown modally gives the focus back, once the main window is
  // active again, to the control that had it in the main window: the list
  // that opened this one would come forward over it. The list of this one
  // takes that place.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  // There is no subwindow when the window was not opened inside the main window's area; then just
  // the focus is set.
  if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
  view()->setFocus();
}

// ---------------------------------------------------------------- the layouts of an account

void ArchiveWindow::showAccountMode(int mode) {
  // Mode 0 is the plain list on personModel_, and 1 to 3 are detailed layouts on detailModel_.
  // accountMode_ is set before anything is filled, because sums, viewing and restoring read it to
  // know which model the row numbers belong to.
  if (kind_ != ArchiveKind::PersonAccount) return;
  accountMode_ = mode;
  // modeItems holds two runs of four, the button's menu and the context menu. The remainder gives
  // the mode in both: for mode 2, items 2 and 6 are ticked.
  for (int i = 0; i < modeItems.size(); ++i) modeItems[i]->setChecked(i % 4 == mode);
  const bool whole = mode == 0;
  // What each mode can do follows from its rows: filtering and restoring work on the plain list
  // alone; a sum needs the plain rows or the amount cells of mode 3; viewing needs the plain rows
  // or the key and kind cells of mode 1. Enabling more here would need matching code in sumText,
  // viewRow or restoreRequest.
  btnsort->setEnabled(whole);
  N25->setEnabled(whole);
  btnbaygani->setEnabled(whole);
  N12->setEnabled(whole);
  btnsum->setEnabled(whole || mode == 3);
  N24->setEnabled(whole || mode == 3);
  btnchange->setEnabled(whole || mode == 1);
  N10->setEnabled(whole || mode == 1);
  if (whole) {
    // The model goes in before the widths, as they belong to the columns of the model in the view.
    view()->setModel(personModel_);
    for (int c = 0; c < wholeAccountWidths_.size(); ++c) view()->setColumnWidth(c, wholeAccountWidths_[c]);
    // Reads the rows again instead of showing the old ones: the archive may have changed while a
    // detailed layout was open, and the totals under the list still show that layout's sums.
    runFilterUnseen();
    return;
  }
  StatementFilterChoices choices;
  // The dialog cannot be opened from the sort button in these modes, so its choices are still
  // those of the plain list.
  if (auto* d = qobject_cast<StatementFilterDialog*>(filter_)) choices = d->choices();
  choices.summaryRow = false;
  choices.archived = false;
  const SqlFilter select = buildStatementQuery(choices, book_.person, book_.archiveTable());
  DetailStatement built;
  fillUnderWait(window(), windowTitle(), [&](const std::function<bool(int)>& step) {
    // The builder reports two numbers while it works and the wait window takes one, so the inner
    // lambda passes on the first and hands back the answer on whether to go on.
    built = buildDetailStatement(db_, mode, book_.ledgerTable, book_.person, select, startupSettings().currencyWord,
                                 [&step](int done, int) { return step(done); });
  });
  // Copied out, as are the totals on the next line, because `built` is moved into the model and
  // must not be read afterwards.
  const QList<int> widths = built.widths;
  showTotals(built.debit, built.credit, built.balance);
  detailModel_->setStatement(std::move(built));
  view()->setModel(detailModel_);
  for (int c = 0; c < widths.size(); ++c) {
    // The plain list may have hidden columns taken over from the opener; all columns of the layout
    // are shown here.
    view()->setColumnHidden(c, false);
    view()->setColumnWidth(c, widths[c]);
  }
  // The dates show their time too.
  widenDateColumn(view(), mode == 3 ? 7 : 6);
  selectLast();
}

// ---------------------------------------------------------------- sums and print

QString ArchiveWindow::sumText(const QList<int>& chosen, QString* caption, int* fontSize) const {
  QList<int> rows = chosen;
  // Fewer than two selected rows mean the whole list: with 40 rows, one selected sums all 40,
  // while two selected sum those two. A single selected row is usual, as filling the list selects
  // one itself.
  if (rows.size() < 2) {
    rows.clear();
    for (int r = 0; r < listRowCount(); ++r) rows << r;
  }
  const QString currency = startupSettings().currencyWord;
  *caption = archivetext::sumCaption();
  *fontSize = 8;
  double debit = 0;
  double credit = 0;
  double amount = 0;
  switch (kind_) {
    case ArchiveKind::PersonAccount:
      for (int r : rows) {
        if (accountMode_ == 3) {
          // In mode 3 the credit stands in cell 2 and the debit in cell 3. These places must
          // follow the layout buildDetailStatement makes. Modes 1 and 2 do not come here, since
          // their sum button is disabled; the other branch would index personModel_ with their row
          // numbers.
          credit += archiveCellAmount(detailModel_->cell(r, 2));
          debit += archiveCellAmount(detailModel_->cell(r, 3));
        } else {
          const StatementRow row = personModel_->row(r);
          debit += row.debit();
          credit += row.credit();
        }
      }
      return debitCreditText(debit, credit);
    case ArchiveKind::DayBook:
      for (int r : rows) {
        // One signed amount is split by its sign: rows of 300 and -120 give debit 300 and credit
        // 120, and the box shows a difference of 180 on the debit side.
        const double a = journalModel_->amount(r);
        if (a >= 0)
          debit += a;
        else
          credit += -a;
      }
      return debitCreditText(debit, credit);
    case ArchiveKind::Cheques:
      for (int r : rows) amount += chequeModel_->record(r).mablaghch;
      *caption = archivetext::amountsSumCaption();
      *fontSize = 12;
      return formatAmount(amount) + currency;
    case ArchiveKind::Expenses:
      for (int r : rows) amount += expenseModel_->amount(r);
      *fontSize = 10;
      return formatAmount(amount) + currency;
    case ArchiveKind::Invoices: {
      // Two sums run side by side over the same rows, the invoices' totals and what remains of
      // them.
      double remainder = 0;
      for (int r : rows) {
        amount += invoiceModel_->total(r);
        remainder += invoiceModel_->remainder(r);
      }
      return archivetext::invoicesTotal() + formatAmount(amount) + currency + QStringLiteral("\r") +
             archivetext::invoicesRemainder() + formatAmount(remainder) + currency;
    }
    case ArchiveKind::InvoiceLines:
      for (int r : rows) amount += lineModel_->profit(r);
      *caption = archivetext::profitSumCaption();
      *fontSize = 10;
      return formatAmount(amount) + currency;
  }
  return QString();
}

void ArchiveWindow::btnsumClick() {
  if (!btnsum->isEnabled()) return;
  QString caption;
  int fontSize = 8;
  const QString text = sumText(selectedRows(), &caption, &fontSize);
  inform(caption, text, {.fontSize = fontSize});
}

void ArchiveWindow::btnprintClick() {
  // Unlike the sum, printing does not fall back to the whole list; an empty selection is refused
  // with a message.
  if (selectedRows().isEmpty()) {
    warn(archivetext::printCaption(), archivetext::noRowSelected(), {.fontSize = 12});
    return;
  }
  printRows(windowTitle(), QString(), GridPrintOptions{}, currentPrintSettings());
}

// ---------------------------------------------------------------- restore

bool ArchiveWindow::restoreAllowed() const {
  // restoreRequest reads personModel_ by row number, and in a detailed layout the numbers belong
  // to detailModel_, so the wrong rows would go back. This holds even if the button's enabled
  // state were ever out of step.
  if (kind_ == ArchiveKind::PersonAccount && accountMode_ != 0) return false;
  if (kind_ == ArchiveKind::InvoiceLines && linesGrouped_) return false;
  return true;
}

// Turns row numbers into stored keys, so that the restore does not depend on the list, which may
// be refreshed while it runs. The row numbers must come from the plain list of the kind;
// btnbayganiClick sees to that through restoreAllowed.
ArchiveRestoreRequest ArchiveWindow::restoreRequest(const QList<int>& rows) const {
  ArchiveRestoreRequest r;
  r.kind = kind_;
  r.ledgerTable = book_.ledgerTable;
  r.person = book_.person;
  for (int row : rows) {
    switch (kind_) {
      case ArchiveKind::PersonAccount: {
        const StatementRow s = personModel_->row(row);
        // A ledger row is known by its number together with its kind, as archiveStatementRows also
        // finds it. The person, the third part, is the same for all rows and is set once above.
        r.ledgerRows << ArchivedLedgerKey{s.fchcode, s.kind};
        break;
      }
      case ArchiveKind::Cheques: r.keys << chequeModel_->record(row).code; break;
      case ArchiveKind::Expenses: r.keys << expenseModel_->row(row).code; break;
      case ArchiveKind::Invoices: r.keys << invoiceModel_->row(row).fakcode; break;
      case ArchiveKind::DayBook: r.keys << journalModel_->row(row).keylid; break;
      case ArchiveKind::InvoiceLines: r.keys << lineModel_->line(row).rowKey; break;
    }
  }
  return r;
}

void ArchiveWindow::btnbayganiClick() {
  if (!btnbaygani->isEnabled() || !restoreAllowed()) return;
  // An empty selection makes an empty request, which still goes on to runArchiveRestore, from the
  // page of all cheques as well.
  const ArchiveRestoreRequest request = restoreRequest(selectedRows());
  // The register's page of every cheque and transfer moves nothing back.
  if (kind_ == ArchiveKind::Cheques && chequeTab_ == kTabAll && request.size() > 0) return;
  QWidget* over = window();
  bool waiting = false;
  runArchiveRestore(db_, request, startupSettings().isClient, [&](int done) {
    // The wait window starts with the first reported step and not before the call, so it does not
    // lie over anything shown until then. Its length is one more than the rows: 5 rows give 6.
    if (!waiting) {
      beginWaitProgress(request.size() + 1, over);
      waiting = true;
    }
    return waitStep(done);
  });
  // If no step was ever reported, no wait was begun and there is none to end.
  if (waiting) endWait(over);
}

// ---------------------------------------------------------------- views

void ArchiveWindow::btnchangeClick() {
  // The button, the menu item, a double click and Enter all arrive here, so this one check covers
  // kinds without a view and modes whose rows cannot be opened.
  if (!btnchange->isVisible() || !btnchange->isEnabled()) return;
  viewRow();
  bringForward();
}

void ArchiveWindow::viewRow() {
  const QString caption = archivetext::archiveCaption();
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(caption, archivetext::noRowSelected(), {.fontSize = 10});
    return;
  }
  if (rows.size() > 1) {
    warn(caption, archivetext::moreThanOneRow(), {.fontSize = 10, .retry = true});
    return;
  }
  const int row = rows.first();
  switch (kind_) {
    case ArchiveKind::Invoices: openStoredInvoice(db_, invoiceModel_->row(row).fakcode, window(), true, false, false); break;
    case ArchiveKind::Expenses: {
      const ExpenseRecord e = expenseModel_->row(row);
      if (e.code > 0) {
        warn(archivetext::photoExpenseCaption(), archivetext::photoExpense(), {.fontSize = 10});
        return;
      }
      if (e.fakcode != 0) {
        inform(archivetext::invoiceExpenseCaption(), archivetext::invoiceExpense(), {.fontSize = 10});
        return;
      }
      openStoredExpense(db_, e.code, ExpenseOpener::Archive, this);
      break;
    }
    case ArchiveKind::Cheques: {
      bool archived = true;
      // Read again by its key from the live table or the archive, as the listed row may be out of
      // date. When the record is gone nothing opens.
      const std::optional<ChequeRecord> stored =
          readLiveOrArchivedCheque(db_, chequeModel_->record(row).code, &archived);
      if (!stored) return;
      // A cheque list spans many persons and this window's book_ is not set for it, so the book is
      // put together from the cheque itself.
      StatementBook book;
      book.person = stored->esmcode;
      book.ledgerTable = stored->ledgerTable();
      book.bookWord = stored->bookWord();
      const PostingContext ctx = archiveContext(db_);
      if (!stored->isTransfer()) {
        openChequeForChange(ctx, book, *stored, true, this);
      } else if (!stored->isPaid()) {
        openTransferForChange(ctx, book, *stored, true, this);
      } else {
        // A paid transfer: from a bank account, or (no bank) from the cash box.
        StatementRow ledger;
        // A ledger row made up from the cheque, with no more than its number, person and pk,
        // because the transfer windows take a ledger row and not a cheque.
        ledger.fchcode = stored->code;
        ledger.esmcode = stored->esmcode;
        ledger.pk = book.pk;
        // An empty bank and "-" both count as no bank.
        if (!stored->bank.isEmpty() && stored->bank != QLatin1String("-"))
          openBankTransferRow(ctx, book, ledger, this);
        else
          openCashTransferRow(ctx, book, ledger, this);
      }
      break;
    }
    case ArchiveKind::PersonAccount: {
      StatementRow r;
      // Mode 1 has no StatementRow behind its lines, so one is rebuilt from the cells. The cell
      // numbers must follow the columns of that layout.
      if (accountMode_ == 1) {
        r.fchcode = detailModel_->cell(row, 0).toLongLong();
        r.kind = detailModel_->cell(row, 1);
        r.esmcode = book_.person;
        r.sharh = detailModel_->cell(row, 5);
        r.tarikh = detailModel_->cell(row, 6);
        // Two unsigned columns become one signed amount: 500 in cell 3 and nothing in cell 4 give
        // -500.
        r.amount = archiveCellAmount(detailModel_->cell(row, 4)) - archiveCellAmount(detailModel_->cell(row, 3));
      } else {
        r = personModel_->row(row);
      }
      // For these two kinds the row's number is the invoice's key, so the invoice itself is
      // opened.
      if (r.kind == QLatin1String("*") || r.kind == words::entryInvoice()) {
        openStoredInvoice(db_, r.fchcode, window(), true, false, false);
        return;
      }
      // A kind with no window registered for it gives null, and the command then does nothing.
      if (const StatementRowWindow* key = statementRowWindow(r.kind)) WindowRegistry::open(*key, book_, r);
      break;
    }
    case ArchiveKind::DayBook:
    case ArchiveKind::InvoiceLines: break;
  }
}

// ---------------------------------------------------------------- keys

bool ArchiveWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Shift+Enter leaves the list for the first command that suits: the account kinds where they
      // are shown, else restore if it is enabled, else sort.
      if (key->modifiers() & Qt::ShiftModifier) {
        if (btnriz->isVisible())
          btnriz->setFocus();
        else if (btnbaygani->isEnabled())
          btnbaygani->setFocus();
        else
          btnsort->setFocus();
      } else {
        guard(guardCaption(this), [this] { btnchangeClick(); });
      }
      // Taking the event here keeps the table from acting on Enter as well.
      return true;
    }
  }
  // Gives the arrow keys and Enter a row to start from. The event is not taken, so the table still
  // handles its focus as usual.
  if (watched == view() && event->type() == QEvent::FocusIn && selectedRows().isEmpty() && listRowCount() > 0)
    selectLast();
  // The totals are for reading, so the focus is not left in them.
  if ((watched == edtbed || watched == edtbes || watched == edtmondeh) && event->type() == QEvent::FocusIn)
    btnsort->setFocus();
  // Enter presses a command; Shift+Enter goes back to the one before it.
  if (auto* button = qobject_cast<QPushButton*>(watched); button && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (key->modifiers() & Qt::ShiftModifier)
        focusPreviousChild();
      else
        button->click();
      return true;
    }
  }
  return ListWindow::eventFilter(watched, event);
}

void ArchiveWindow::keyPressEvent(QKeyEvent* event) {
  // Ctrl and the key that carries "؟" go to the list.
  if ((event->modifiers() & Qt::ControlModifier) && (event->key() == Qt::Key_Slash || event->key() == Qt::Key_Question)) {
    view()->setFocus();
    return;
  }
  ListWindow::keyPressEvent(event);
}

void ArchiveWindow::closeEvent(QCloseEvent* event) {
  // Cleared already here, because the deletion comes later and instance() must not hand out a
  // window that is closing.
  if (gOpenArchiveWindow == this) gOpenArchiveWindow = nullptr;
  ListWindow::closeEvent(event);
}

// Opens the window inside the main window and at once shows its filter, which fills the list.
// Gives null if the window was gone by the time the filter closed, so the caller must check the
// result.
QWidget* openArchiveWindow(ActionHost& host, ArchiveKind kind, QWidget* opener) {
  if (ArchiveWindow* open = ArchiveWindow::instance()) open->close();
  auto* window = new ArchiveWindow(host, kind, opener);
  const bool lower = kind == ArchiveKind::Invoices || kind == ArchiveKind::InvoiceLines;
  // Taken before openChild, since being placed in a subwindow may resize the window.
  const QSize wanted = window->size();
  if (QMdiSubWindow* sub = host.openChild(window, QPoint(30, lower ? 60 : 40)))
    sizeChildWindow(sub, wanted + (sub->size() - window->size()));
  // The filter runs its own event loop, in which the window can be closed and deleted. The guarded
  // pointer then turns null, where the plain one would dangle.
  QPointer<ArchiveWindow> alive = window;
  window->btnsortClick();
  return alive.data();
}
