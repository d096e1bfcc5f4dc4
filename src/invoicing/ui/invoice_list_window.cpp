#include "invoicing/ui/invoice_list_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QEventLoop>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "books/archive_window.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/ui/invoice_list_filter_dialog.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "persons/statement_windows.h"
#include "printing/print_settings.h"

namespace {

InvoiceListWindow* gOpenInvoiceListWindow = nullptr;

// Fills an invoice list model under the wait window, which the user may
// cancel, keeping the rows read; false after the message when the select
// failed.
bool fillInvoicesUnderWait(Database& db, InvoiceListModel& model, const InvoiceListChoices& c, InvoiceListTarget target,
                           QWidget* over, const QString& caption) {
  return fillUnderWait(over, caption, [&](const std::function<bool(int)>& step) {
    fillInvoiceList(db, model, c, target, step);
  });
}

}  // namespace

QStringList invoiceListTables() { return {QStringLiteral("faktor01"), QStringLiteral("bfaktor01")}; }

InvoiceListWindow* InvoiceListWindow::instance() { return gOpenInvoiceListWindow; }

InvoiceListWindow::InvoiceListWindow(Database& db, Database* prefDb, ActionHost* host, InvoiceWindow* picker, QWidget* parent)
    : ListWindow(invoiceListTables(), Remember::Selected, parent),
      db_(db),
      prefDb_(prefDb),
      host_(host),
      picker_(picker) {
  if (!picker_) {
    if (gOpenInvoiceListWindow) gOpenInvoiceListWindow->close();
    gOpenInvoiceListWindow = this;
  }
  setObjectName(QStringLiteral("frmfaktor"));
  setWindowTitle(listtext::invoiceListCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  model_ = new InvoiceListModel(this);
  QTableView* table = view();
  table->setToolTip(listtext::listHint());
  buildCommands(addListRow(outer, model_, kIlColDescription, startupSettings().listHotTrack));

  auto* bottom = new QHBoxLayout;
  lblBuy = new QLabel(this);
  Edit1 = new QLineEdit(this);
  lblSell = new QLabel(this);
  Edit3 = new QLineEdit(this);
  for (QLineEdit* e : {Edit1, Edit3}) {
    e->setReadOnly(true);
    e->setMaximumWidth(170);
    e->setLayoutDirection(Qt::LeftToRight);
    e->installEventFilter(this);
  }
  lblBuy->setBuddy(Edit1);
  lblSell->setBuddy(Edit3);
  bottom->addWidget(lblBuy);
  bottom->addWidget(Edit1);
  bottom->addSpacing(20);
  bottom->addWidget(lblSell);
  bottom->addWidget(Edit3);
  bottom->addStretch();
  outer->addLayout(bottom);
  showTotals();

  buildListMenu();
  for (QPushButton* b : findChildren<QPushButton*>()) b->installEventFilter(this);
  connect(table, &QAbstractItemView::doubleClicked, this, [this] {
    if (picker_) retrieveSelected();
    else openSelected(false);
  });

  setWidthRecord(kInvoiceListWidthTag, kInvoiceListColumnCount);
  defaultColumnWidths();
  restoreColumnWidths();
  widenDateColumn(table, kIlColDate);

  sort_ = new InvoiceListFilterDialog(prefDb_, InvoiceListTarget::List, this);
  sort_->setPicker(picker_ != nullptr);
  sort_->setApply([this](const InvoiceListChoices& c, InvoiceListTarget t) { return applyFilter(c, t); });

  if (picker_) {
    // A modal window of the invoice window: one invoice, nothing deleted.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    btndel->setEnabled(false);
    selectionMenu->setEnabled(false);
    setCaption(btnsel, listtext::pickInvoiceButton());
    btnsel->setToolTip(listtext::pickInvoiceHint());
    QFont bold = btnsel->font();
    bold.setBold(true);
    btnsel->setFont(bold);
  }
  resize(870, 500);
  loadFormPos(this, QString(), false);
}

InvoiceListWindow::~InvoiceListWindow() {
  if (gOpenInvoiceListWindow == this) gOpenInvoiceListWindow = nullptr;
}

void InvoiceListWindow::buildCommands(QBoxLayout* row) {
  ListCommands commands(this, row, QStringLiteral("commands"));
  btnchg = commands.add(listtext::openButton(), [this] { openSelected(false); });
  btnhavaleh = commands.add(listtext::deliveryNoteButton(), [this] { openSelected(true); });
  btndel = commands.add(listtext::deleteButton(), [this] { deleteSelected(); });
  btnsort = commands.add(listtext::sortButton(), [this] { sort_->exec(); });
  btnsel = commands.add(listtext::selectButton(), [this] {
    if (picker_) {
      retrieveSelected();
      return;
    }
    // The selection menu beside the button, the pointer on it.
    const QPoint at = btnsel->mapToGlobal(QPoint(0, btnsel->height()));
    QCursor::setPos(btnsel->mapToGlobal(QPoint(50, 90)));
    selectionMenu->exec(at);
  });
  btnprint = commands.add(listtext::printButton(), [this] { printList(); });
  btnadvanced = commands.addAdvanced(listtext::advancedButton());
  pnlCustom = commands.panel();
  btnsum = commands.add(listtext::sumInvoicesButton(), [this] { showSums(); });
  btnsumMondeh = commands.add(listtext::sumRemaindersButton(), [this] { showRemainderSums(); });
  btnexcel = commands.add(listtext::excelButton(), [this] { exportRows(); });
  btnjoz = commands.add(listtext::detailsButton(), [this] { toggleDetails(); });
  btnrefresh = commands.add(listtext::refreshButton(), [this] { refresh(); });
  commands.end(listtext::backButton());

  selectionMenu = new QMenu(this);
  setCaption(selectionMenu->menuAction(), listtext::selectButton());
  addSelectionItems(selectionMenu, listtext::selectAll(), listtext::selectInvert(), listtext::selectNone());
}

void InvoiceListWindow::buildListMenu() {
  listMenu = new QMenu(this);
  captioned(listMenu->addAction(QString(), this, [this] { openSelected(false); }), listtext::openButton());
  captioned(listMenu->addAction(QString(), this, [this] { openSelected(true); }), listtext::deliveryNoteButton());
  QAction* remove = captioned(listMenu->addAction(QString(), this, [this] { deleteSelected(); }), listtext::deleteButton());
  remove->setEnabled(!picker_);
  listMenu->addMenu(selectionMenu);
  listMenu->addSeparator();
  captioned(listMenu->addAction(QString(), this, [this] { showSums(); }), listtext::sumInvoicesButton());
  captioned(listMenu->addAction(QString(), this, [this] { sort_->exec(); }), listtext::sortButton());
  captioned(listMenu->addAction(QString(), this, [this] { toggleDetails(); }), listtext::detailsButton());
  captioned(listMenu->addAction(QString(), this, [this] { printList(); }), listtext::printButton());
  listMenu->addSeparator();
  addWidthItems(listMenu, listtext::saveWidths(), [this] { saveWidths(); }, listtext::defaultWidths(),
                [this] { defaultColumnWidths(); }, listtext::redrawList());
  setListMenu(listMenu);
}

bool InvoiceListWindow::applyFilter(const InvoiceListChoices& c, InvoiceListTarget target) {
  // The archive window fills itself through a dialog of its own.
  if (target == InvoiceListTarget::Archive) return false;
  const bool filled = fillInvoicesUnderWait(db_, *model_, c, target, window(), windowTitle());
  showTotals();
  widenAmountColumns();
  const int last = model_->rowCount() - 1;
  if (last >= 0) {
    selectRows({last});
    view()->scrollTo(model_->index(last, kIlColDescription));
  }
  return filled;
}

void InvoiceListWindow::refresh() { applyFilter(sort_->choices(), InvoiceListTarget::List); }

void InvoiceListWindow::showTotals() {
  const LabelledTotal buy = purchaseTotalText(model_->totals().purchase);
  const LabelledTotal sell = saleTotalText(model_->totals().sale);
  lblBuy->setText(buy.label);
  Edit1->setText(buy.amount);
  lblSell->setText(sell.label);
  Edit3->setText(sell.amount);
}

int InvoiceListWindow::oneSelectedRow(const QString& caption) {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(caption, listtext::noRowSelected(), {.fontSize = 12});
    return -1;
  }
  if (rows.size() > 1) {
    warn(caption, listtext::moreThanOneRow());
    return -1;
  }
  return rows.first();
}

void InvoiceListWindow::openSelected(bool deliveryNote) {
  const int row = oneSelectedRow(listtext::openCaption());
  if (row < 0) return;
  const InvoiceListRow& r = model_->row(row);
  if (r.isMarker()) {
    if (picker_) {
      fail(listtext::archiveCaption(), listtext::archiveNotHere());
      return;
    }
    openArchive();
    return;
  }
  // In picker mode the invoice is only viewed; a compaction summary opens
  // nothing (the loader says so).
  openStoredInvoice(db_, r.fakcode, window(), picker_ != nullptr, deliveryNote, true, true);
}

void InvoiceListWindow::openArchive() {
  if (!host_) return;
  WindowRegistry::open(kArchiveWindow, ArchiveKind::Invoices, static_cast<QWidget*>(this));
}

void InvoiceListWindow::deleteSelected() {
  if (picker_) return;
  if (!Session::instance().mayChangeDelete()) {
    inform(windowTitle(), sessiontext::changeDeleteRefused());
    return;
  }
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(listtext::deleteCaption(), listtext::noRowSelected(), {.fontSize = 12});
    return;
  }
  QWidget* over = window();
  beginWaitGauge(rows.size(), over);
  if (!ask(listtext::deleteCaption(), listtext::deleteQuestion())) {
    endWait(over);
    return;
  }
  // The keys first: the open lists refresh once, after the last delete.
  QList<qint64> keys;
  for (int r : rows) keys << model_->row(r).fakcode;
  {
    ChangeHold hold;
    const PostingContext ctx{db_, Session::instance().currentUser(), Session::instance().workingDate()};
    int done = 0;
    bool anyDeleted = false;
    for (qint64 key : keys) {
      // Each invoice in a transaction of its own: a refused or failed one
      // shows its message and the next goes on.
      if (key == -1)
        warn(listtext::deleteCaption(), listtext::markerRefused());
      else if (deleteInvoice(ctx, key) == DeleteOutcome::Deleted)
        anyDeleted = true;
      if (!waitStep(++done)) break;
    }
    endWait(over);
    // The sales upload, once after the last delete.
    if (anyDeleted) WindowRegistry::open(kLedgerDataUpload);
  }
}

void InvoiceListWindow::retrieveSelected() {
  if (!picker_) return;
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(listtext::retrieveCaption(), listtext::noRowSelected(), {.fontSize = 12});
    return;
  }
  const InvoiceListRow& r = model_->row(rows.first());
  if (r.isMarker()) {
    fail(listtext::archiveCaption(), listtext::archiveNotHere());
    return;
  }
  std::optional<RetrievedInvoice> retrieved;
  try {
    retrieved = retrieveStoredInvoice(db_, r.fakcode, picker_->fakkind);
  } catch (const DbError& e) {
    failWith(listtext::retrieveCaption(), listtext::programError() + QStringLiteral("\r"), e);
    return;
  }
  if (!retrieved) return;
  picker_->takeRetrievedInvoice(*retrieved);
  close();
}

void InvoiceListWindow::showSums() {
  const QList<int> chosen = rowsToSum(selectedRows(), model_->rowCount());
  selectRows(chosen);
  inform(listtext::sumCaption(), invoiceSumText(*model_, chosen));
}

void InvoiceListWindow::showRemainderSums() {
  const QList<int> chosen = rowsToSum(selectedRows(), model_->rowCount());
  selectRows(chosen);
  inform(listtext::remaindersCaption(), remainderSumText(*model_, chosen));
}

void InvoiceListWindow::printList() {
  if (selectedRows().isEmpty()) {
    warn(listtext::printCaption(), listtext::noRowSelected(), {.fontSize = 12});
    return;
  }
  const PrintSettings settings = currentPrintSettings();
  const QString money = settings.currencyText();
  GridPrintOptions options;
  options.dateColumn = kIlColDate;
  options.numericColumns = {kIlColRemainder, kIlColTotal, kIlColNumber};
  // The totals of the rows that print.
  printRows(
      windowTitle(),
      [this, money](const QList<int>& printed) {
        return invoiceListPrintFooter(invoiceListTotals(*model_, printed), money);
      },
      options, settings);
}

void InvoiceListWindow::toggleDetails() {
  QTableView* t = view();
  if (!folded_) {
    t->setColumnWidth(kIlColDescription, t->columnWidth(kIlColDescription) + t->columnWidth(kIlColRemainder));
    t->setColumnWidth(kIlColPerson, t->columnWidth(kIlColPerson) + t->columnWidth(kIlColKind));
    t->setColumnWidth(kIlColRemainder, 0);
    t->setColumnWidth(kIlColKind, 0);
  } else {
    t->setColumnWidth(kIlColDescription, std::max(0, t->columnWidth(kIlColDescription) - 83));
    t->setColumnWidth(kIlColRemainder, 83);
    t->setColumnWidth(kIlColPerson, std::max(0, t->columnWidth(kIlColPerson) - 60));
    t->setColumnWidth(kIlColKind, 60);
  }
  folded_ = !folded_;
  widenAmountColumns();
}

void InvoiceListWindow::defaultColumnWidths() {
  const QList<int> widths = invoiceListDefaultWidths();
  for (int c = 0; c < widths.size(); ++c) view()->setColumnWidth(c, widths[c]);
  folded_ = false;
  widenAmountColumns();
}

void InvoiceListWindow::widenAmountColumns() {
  widenToAmounts(view(), {kIlColRemainder, kIlColTotal, kIlColCash, kIlColNonCash, kIlColNumber});
}

void InvoiceListWindow::saveWidths() {
  QString error;
  if (!saveColumnWidths(&error))
    fail(listtext::widthsCaption(), listtext::programError() + QStringLiteral("\r") + error);
}

bool InvoiceListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter presses a command; Shift+Enter goes back to the one before it.
    if (auto* button = qobject_cast<QPushButton*>(watched); button && enter) {
      if (key->modifiers() & Qt::ShiftModifier) focusPreviousChild();
      else button->click();
      return true;
    }
    if (watched == view()) {
      if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
        openSelected(false);
        return true;
      }
      if (key->key() == Qt::Key_Delete && btndel->isEnabled()) {
        deleteSelected();
        return true;
      }
    }
  }
  // Entering the list with nothing selected selects the last row.
  if (watched == view() && event->type() == QEvent::FocusIn && selectedRows().isEmpty() && model_->rowCount() > 0)
    selectRows({model_->rowCount() - 1});
  // The totals pass the focus to the list.
  if ((watched == Edit1 || watched == Edit3) && event->type() == QEvent::FocusIn) view()->setFocus();
  return ListWindow::eventFilter(watched, event);
}

void InvoiceListWindow::closeEvent(QCloseEvent* event) {
  if (gOpenInvoiceListWindow == this) gOpenInvoiceListWindow = nullptr;
  ListWindow::closeEvent(event);
}

void pickStoredInvoice(Database& db, Database* prefDb, InvoiceWindow& owner) {
  auto* picker = new InvoiceListWindow(db, prefDb, nullptr, &owner, &owner);
  picker->setWindowFlag(Qt::Dialog);
  picker->setWindowModality(Qt::ApplicationModal);
  QPointer<InvoiceListWindow> alive = picker;
  QEventLoop loop;
  QObject::connect(picker, &QObject::destroyed, &loop, &QEventLoop::quit);
  picker->show();
  // Opening it asks for its choices: temporary invoices of the last days.
  picker->filterDialog()->exec();
  if (alive) loop.exec();
}

InvoiceListWindow* openInvoiceList(ActionHost& host) {
  if (InvoiceListWindow* open = InvoiceListWindow::instance()) open->close();
  auto* list = new InvoiceListWindow(host.database(), host.settingsDatabase(), &host);
  host.openChild(list, QPoint(20, 40));
  list->filterDialog()->openOrApply();
  return list;
}
