/*
 * Shows the account of one person and runs the commands on its rows. One table view is switched
 * between two models, the whole account and the full view; view_ tells which one is on, and the
 * commands, totals and sums follow it. A fill takes its choices from the owned filter dialog,
 * whose OK comes back through applyFilter, and then sets the totals, column widths and selection.
 * Many commands open their windows through WindowRegistry, and buttons that depend on an
 * unregistered window are disabled. A file-level pointer keeps track of the open statement.
 */
#include "persons/ui/statement_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/archive_window.h"
#include "books/postings.h"
#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/help_window.h"
#include "foundation/list_routines.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "persons/person_texts.h"
#include "persons/statement_view_texts.h"
#include "persons/statement_delete.h"
#include "persons/statement_lines.h"
#include "persons/statement_windows.h"
#include "persons/ui/account_entry_dialog.h"
#include "persons/ui/account_review_menu.h"
#include "persons/ui/statement_filter_dialog.h"
#include "printing/print_settings.h"

namespace {

// Set by the constructor and cleared on close or destruction. It does not own the window, which
// deletes itself when closed.
StatementWindow* gOpenStatementWindow = nullptr;

// Makes a read-only edit for a total. The numbers run left to right inside a right-to-left window,
// so both direction and alignment are set explicitly.
QLineEdit* hintedTotalEdit(QWidget* parent, const QString& hint) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  // The totals never hold the focus.
  e->setFocusPolicy(Qt::NoFocus);
  e->setToolTip(hint);
  e->setLayoutDirection(Qt::LeftToRight);
  e->setAlignment(Qt::AlignRight);
  return e;
}

// Red below 0, black at 0, blue above.
void showAmount(QLineEdit* edit, double value) {
  edit->setText(formatAmount(value));
  QPalette p = edit->palette();
  const int sign = totalColourSign(value);
  p.setColor(QPalette::Text, sign < 0 ? QColor(Qt::red) : (sign > 0 ? QColor(Qt::blue) : QColor(Qt::black)));
  edit->setPalette(p);
}

}  // namespace

// Called while the ListWindow base is being constructed, when book_ does not exist yet, so it
// works from the book passed in. The archive table belongs to the set because the statement can
// list archived rows.
QStringList statementTables(const StatementBook& book) {
  return {book.ledgerTable, book.archiveTable(), QStringLiteral("checkk")};
}

StatementWindow* StatementWindow::instance() { return gOpenStatementWindow; }

// Builds the window but fills no rows; the first fill is started from outside. The order matters
// in several places: the model goes in before column widths and the selection connection, the
// filter dialog before its button, and the archive button before setArchiveCommand.
StatementWindow::StatementWindow(Database& db, Database* prefDb, const StatementBook& book, QWidget* parent)
    : ListWindow(statementTables(book), Remember::LastRowWhenAppended, parent), db_(db), prefDb_(prefDb), book_(book) {
  // The former statement is closed before the pointer is set. In the other order its closeEvent
  // would compare against the new window, and instance() would already name a window still being
  // built.
  if (gOpenStatementWindow) gOpenStatementWindow->close();
  gOpenStatementWindow = this;
  setObjectName(QStringLiteral("frmashkhas"));
  setWindowTitle(book.bookWord + QLatin1Char('-') + book.person);
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  const StartupSettings& s = startupSettings();

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  searchBox()->hide();

  model_ = new StatementModel(this);
  QTableView* table = view();
  table->setModel(model_);
  // The columns run left to right: balance, credit, debit, description, date, number.
  table->setLayoutDirection(Qt::LeftToRight);
  table->setMouseTracking(s.listHotTrack);
  table->installEventFilter(this);
  table->horizontalHeader()->setStretchLastSection(false);
  // The description is the column that takes up spare width; see the Stretch mode set near the
  // end.
  setCurrentColumn(kStmtDescription);
  left->addWidget(table, 1);
  Label3 = new QLabel(this);
  left->addWidget(Label3);

  auto* totals = new QGridLayout;
  edtbed = hintedTotalEdit(this, QString());
  edtbes = hintedTotalEdit(this, QString());
  edtmondeh = hintedTotalEdit(this, persontext::balanceHint());
  edtm1 = hintedTotalEdit(this, QString());
  edtm2 = hintedTotalEdit(this, QString());
  edtm3 = hintedTotalEdit(this, QString());
  totals->addWidget(new QLabel(persontext::colDebit(), this), 0, 0);
  totals->addWidget(edtbed, 0, 1);
  totals->addWidget(new QLabel(persontext::colCredit(), this), 0, 2);
  totals->addWidget(edtbes, 0, 3);
  totals->addWidget(new QLabel(persontext::colBalance(), this), 0, 4);
  totals->addWidget(edtmondeh, 0, 5);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setArrowType(Qt::DownArrow);
  SpeedButton1->setCheckable(true);
  totals->addWidget(SpeedButton1, 0, 6);
  const QList<QPair<QString, QLineEdit*>> extra = {
      {persontext::m1Label(), edtm1}, {persontext::m2Label(), edtm2}, {persontext::m3Label(), edtm3}};
  // Each label and edit take two neighbouring columns: pair 0 goes to columns 0 and 1, pair 2 to
  // columns 4 and 5. The labels are named extraLabel1 to extraLabel3 so that showTotals and
  // toggleExtraBalances can find them again; a renamed label would silently lose its hint and stay
  // hidden.
  for (int i = 0; i < extra.size(); ++i) {
    auto* label = new QLabel(extra[i].first, this);
    label->setObjectName(QStringLiteral("extraLabel%1").arg(i + 1));
    totals->addWidget(label, 1, i * 2);
    totals->addWidget(extra[i].second, 1, i * 2 + 1);
    label->hide();
    extra[i].second->hide();
  }
  left->addLayout(totals);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { toggleExtraBalances(); });

  // ---- the commands
  // The commands in two columns beside the list; the advanced panel's apart.
  auto* commands = new QVBoxLayout;
  outer->addLayout(commands);
  auto* buttons = new QGridLayout;
  commands->addLayout(buttons);
  commands->addStretch();
  int placed = 0;
  // Places a button either in the given layout or, with null, in the next cell of the two-column
  // grid. Only grid buttons advance the counter: with four placed, the fifth goes to row 2, column
  // 0. Each button gets this window as event filter, which the drops and Shift+Enter rely on.
  auto button = [this, buttons, &placed](QBoxLayout* into, const QString& caption) {
    auto* b = captioned(new QPushButton(this), caption);
    b->setAutoDefault(true);
    b->installEventFilter(this);
    if (into) {
      into->addWidget(b);
    } else {
      buttons->addWidget(b, placed / 2, placed % 2);
      ++placed;
    }
    return b;
  };
  // Hands back the action so that a caller can enable or disable it in the same statement.
  auto item = [this](QMenu* menu, const QString& caption, auto slot) {
    QAction* a = captioned(menu->addAction(QString()), caption);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };

  auto* cash = new QMenu(this);
  item(cash, persontext::cashReceive(), [this] { newEntry(EntryKind::Cash, true); });
  item(cash, persontext::cashPay(), [this] { newEntry(EntryKind::Cash, false); });
  btnpdn = button(nullptr, persontext::cashButton());
  connect(btnpdn, &QPushButton::clicked, this, [this, cash] { cash->popup(btnpdn->mapToGlobal(QPoint(0, btnpdn->height()))); });

  auto* voucher = new QMenu(this);
  item(voucher, persontext::voucherReceive(), [this] { WindowRegistry::open(kVoucherEntryWindow, book_, true); });
  item(voucher, persontext::voucherPay(), [this] { WindowRegistry::open(kVoucherEntryWindow, book_, false); });
  Btnbon = button(nullptr, persontext::voucherButton());
  connect(Btnbon, &QPushButton::clicked, this, [this, voucher] { voucher->popup(Btnbon->mapToGlobal(QPoint(0, Btnbon->height()))); });
  Btnbon->setEnabled(WindowRegistry::has(kVoucherEntryWindow));

  auto* nonCash = new QMenu(this);
  item(nonCash, persontext::nonCashReceive(), [this] { newEntry(EntryKind::NonCash, true); });
  item(nonCash, persontext::nonCashPay(), [this] { newEntry(EntryKind::NonCash, false); });
  btnnonaghd = button(nullptr, persontext::nonCashButton());
  connect(btnnonaghd, &QPushButton::clicked, this,
          [this, nonCash] { nonCash->popup(btnnonaghd->mapToGlobal(QPoint(0, btnnonaghd->height()))); });

  auto* cheque = new QMenu(this);
  // Each item of this menu follows its own window, since one may be registered while another is
  // not.
  item(cheque, persontext::chequeReceive(), [this] { WindowRegistry::open(kChequeEntryWindow, book_, true); })
      ->setEnabled(WindowRegistry::has(kChequeEntryWindow));
  item(cheque, persontext::chequePay(), [this] { WindowRegistry::open(kChequeEntryWindow, book_, false); })
      ->setEnabled(WindowRegistry::has(kChequeEntryWindow));
  // Handing received cheques over needs the register's selection mode.
  item(cheque, persontext::handOverMenu(), [this] { handOverCheques(); })
      ->setEnabled(WindowRegistry::has(kChequesToHandOverPicker));
  item(cheque, persontext::bankTransferPayMenu(), [this] { WindowRegistry::open(kBankTransferPaymentWindow, book_); })
      ->setEnabled(WindowRegistry::has(kBankTransferPaymentWindow));
  item(cheque, persontext::transferReceive(), [this] { WindowRegistry::open(kTransferReceivedEntryWindow, book_); })
      ->setEnabled(WindowRegistry::has(kTransferReceivedEntryWindow));
  btncheck = button(nullptr, persontext::chequeButton());
  connect(btncheck, &QPushButton::clicked, this, [this, cheque] { cheque->popup(btncheck->mapToGlobal(QPoint(0, btncheck->height()))); });
  btncheck->setEnabled(WindowRegistry::has(kTransferReceivedEntryWindow) || WindowRegistry::has(kChequeEntryWindow));

  auto* onAccount = new QMenu(this);
  item(onAccount, book_.person + QLatin1Char(' ') + persontext::onAccountCreditor(),
       [this] { WindowRegistry::open(kPersonToPersonEntryWindow, book_, true); });
  item(onAccount, book_.person + QLatin1Char(' ') + persontext::onAccountDebtor(),
       [this] { WindowRegistry::open(kPersonToPersonEntryWindow, book_, false); });
  btnhesab = button(nullptr, persontext::onAccountButton());
  connect(btnhesab, &QPushButton::clicked, this,
          [this, onAccount] { onAccount->popup(btnhesab->mapToGlobal(QPoint(0, btnhesab->height()))); });
  btnhesab->setEnabled(WindowRegistry::has(kPersonToPersonEntryWindow));

  btnchange = button(nullptr, persontext::changeButton());
  connect(btnchange, &QPushButton::clicked, this, [this] { ListView1DblClick(); });
  btndel = button(nullptr, persontext::deleteButton());
  connect(btndel, &QPushButton::clicked, this, [this] { btndelClick(); });

  sort_ = new StatementFilterDialog(prefDb_, this);
  // An OK in the dialog and a confirm without showing it both end in applyFilter. The status
  // returned tells the dialog whether it may close.
  sort_->setApply([this](const StatementFilterChoices& c) { return applyFilter(c); });
  btnsort = button(nullptr, persontext::sortButton());
  connect(btnsort, &QPushButton::clicked, sort_, [this] { sort_->exec(); });

  // These actions belong to this menu and are lent to the list's context menu below, so both
  // places run the same commands.
  auto* select = new QMenu(this);
  captioned(select->addAction(QString(), table, &QTableView::selectAll), persontext::selectAll());
  captioned(select->addAction(QString(), this, [this] { invertSelection(); }), persontext::selectInvert());
  captioned(select->addAction(QString(), table, &QTableView::clearSelection), persontext::selectNone());
  btnall = button(nullptr, persontext::selectButton());
  connect(btnall, &QPushButton::clicked, this, [this, select] { select->popup(btnall->mapToGlobal(QPoint(0, btnall->height()))); });

  btnrefresh = button(nullptr, persontext::refreshButton());
  connect(btnrefresh, &QPushButton::clicked, this, [this] { refresh(); });

  btnsum = button(nullptr, persontext::sumButton());
  connect(btnsum, &QPushButton::clicked, this, guarded(this, [this] { btnsumClick(); }));
  btnprint = button(nullptr, persontext::printButton());
  connect(btnprint, &QPushButton::clicked, this, guarded(this, [this] { btnprintClick(); }));
  btnbayegani = button(nullptr, persontext::archiveButton());
  connect(btnbayegani, &QPushButton::clicked, this, guarded(this, [this] { btnbayeganiClick(); }));
  btnriz = button(nullptr, persontext::viewsButton());
  btnriz->setToolTip(stmttext::viewsHint());
  mnunovhesab = new QMenu(this);
  N4 = item(mnunovhesab, stmttext::wholeAccountItem(), guarded(this, [this] { N4Click(); }));
  N4->setToolTip(stmttext::wholeAccountHint());
  N31 = item(mnunovhesab, stmttext::fullViewItem(), guarded(this, [this] { N31Click(); }));
  N31->setToolTip(stmttext::fullViewHint());
  // Both items are checkable on their own, without an exclusive group. Clicking the checked one
  // would clear its mark, so each click ends in setViewCommands, which sets both marks from view_.
  for (QAction* a : {N4, N31}) a->setCheckable(true);
  N4->setChecked(true);
  mnunovhesab->setToolTipsVisible(true);
  connect(btnriz, &QPushButton::clicked, this, [this] { btnrizClick(); });
  btnbarhesab = button(nullptr, persontext::reviewButton());
  // The menu receives functions and not values, so the person and the working date are read when
  // it asks for them.
  review_ = new AccountReviewMenu(db_, this, [this] { return book_.person; }, [this] { return context().today(); });
  mnubarhesab = review_->menu();
  reviewItems = review_->items();
  connect(btnbarhesab, &QPushButton::clicked, this, guarded(this, [this] { btnbarhesabClick(); }));
  btnGhestBook = button(nullptr, persontext::installmentBookButton());
  // The first state of the archive button, which had to exist before this call; later fills and
  // view changes set it again.
  setArchiveCommand();
  btnGhestBook->setEnabled(WindowRegistry::has(kInstallmentBookWindow));
  connect(btnGhestBook, &QPushButton::clicked, this,
          guarded(this, [this] { WindowRegistry::open(kInstallmentBookWindow, book_.person); }));

  BitBtn2 = button(nullptr, persontext::advancedPanelButton());
  connect(BitBtn2, &QPushButton::clicked, this, [this] { setAdvancedPanelShown(true); });
  BitBtn4 = button(nullptr, persontext::helpButton());
  connect(BitBtn4, &QPushButton::clicked, this, [] { WindowRegistry::open(kHelpTopicWindow, persontext::helpTopic()); });
  BitBtn4->setEnabled(WindowRegistry::has(kHelpTopicWindow));

  // The advanced panel.
  Panel1 = new QWidget(this);
  auto* panel = new QVBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  auto* misc = new QMenu(this);
  item(misc, persontext::miscCreditor(), [this] { newEntry(EntryKind::Misc, true); });
  item(misc, persontext::miscDebtor(), [this] { newEntry(EntryKind::Misc, false); });
  btnmotofaregheh = button(panel, persontext::miscButton());
  connect(btnmotofaregheh, &QPushButton::clicked, this,
          [this, misc] { misc->popup(btnmotofaregheh->mapToGlobal(QPoint(btnmotofaregheh->width(), 0))); });
  btnsharh = button(panel, persontext::descriptionButton());
  connect(btnsharh, &QPushButton::clicked, this, [this] { btnsharhClick(); });
  auto* discount = new QMenu(this);
  item(discount, persontext::discountGive(), [this] { WindowRegistry::open(kDiscountEntryWindow, book_, true); });
  item(discount, persontext::discountTake(), [this] { WindowRegistry::open(kDiscountEntryWindow, book_, false); });
  btntakhfif = button(panel, persontext::discountButton());
  connect(btntakhfif, &QPushButton::clicked, this,
          [this, discount] { discount->popup(btntakhfif->mapToGlobal(QPoint(0, btntakhfif->height()))); });
  // Discounts are entries of the persons' book, never of the capital book.
  btntakhfif->setEnabled(WindowRegistry::has(kDiscountEntryWindow) &&
                         book_.ledgerTable.compare(words::ledgerCapital(), Qt::CaseInsensitive) != 0);
  btnPrnResid = button(panel, persontext::receiptPrintButton());
  connect(btnPrnResid, &QPushButton::clicked, this, guarded(this, [this] { btnPrnResidClick(); }));
  BitBtn10 = button(panel, stmttext::averageButton());
  BitBtn10->setToolTip(stmttext::averageHint());
  BitBtn10->setEnabled(WindowRegistry::has(kDueDateAverage));
  connect(BitBtn10, &QPushButton::clicked, this, guarded(this, [this] { BitBtn10Click(); }));
  btnExcel = button(panel, stmttext::excelButton());
  connect(btnExcel, &QPushButton::clicked, this, guarded(this, [this] { btnExcelClick(); }));
  BitBtn1 = button(panel, persontext::panelBackButton());
  connect(BitBtn1, &QPushButton::clicked, this, [this] { setAdvancedPanelShown(false); });
  panel->addStretch();
  outer->addWidget(Panel1);
  Panel1->hide();

  // The list's own menu.
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is built afresh at each request and takes its enabled states from the buttons at that
  // moment, so the two can't drift apart. exec() blocks until the menu closes, which lets it live
  // on the stack.
  connect(table, &QWidget::customContextMenuRequested, this, [this, table, select](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), this, [this] { ListView1DblClick(); }), persontext::changeButton())->setEnabled(btnchange->isEnabled());
    captioned(popup.addAction(QString(), this, [this] { btndelClick(); }), persontext::deleteMenu())->setEnabled(btndel->isEnabled());
    captioned(popup.addAction(QString(), sort_, [this] { sort_->exec(); }), persontext::sortMenu());
    popup.addSeparator();
    // The actions keep the select menu as their parent, so they outlive this temporary popup.
    for (QAction* a : select->actions()) popup.addAction(a);
    popup.addSeparator();
    captioned(popup.addAction(QString(), this, guarded(this, [this] { btnsumClick(); })), persontext::sumButton())
        ->setEnabled(btnsum->isEnabled());
    captioned(popup.addAction(QString(), this, guarded(this, [this] { btnprintClick(); })), persontext::printButton());
    captioned(popup.addAction(QString(), this, guarded(this, [this] { btnbayeganiClick(); })),
              persontext::archiveButton())
        ->setEnabled(btnbayegani->isEnabled());
    QMenu* views = popup.addMenu(QString());
    setCaption(views->menuAction(), persontext::viewsMenu());
    views->menuAction()->setToolTip(stmttext::viewsMenuHint());
    QAction* N16 = captioned(views->addAction(QString(), this, guarded(this, [this] { N4Click(); })),
                             stmttext::wholeAccountItem());
    QAction* N32 = captioned(views->addAction(QString(), this, guarded(this, [this] { N31Click(); })),
                             stmttext::fullViewItem());
    N16->setCheckable(true);
    N32->setCheckable(true);
    // These two exist for one popup only, so their marks come straight from view_ and need no
    // later upkeep.
    N16->setChecked(view_ == WholeAccount);
    N32->setChecked(view_ == FullView);
    captioned(popup.addAction(QString(), this,
                              guarded(this, [this] { WindowRegistry::open(kInstallmentBookWindow, book_.person); })),
              persontext::installmentBookButton())
        ->setEnabled(WindowRegistry::has(kInstallmentBookWindow));
    popup.addSeparator();
    // The widths of the whole account's columns only.
    captioned(popup.addAction(QString(), this, [this] {
      QString error;
      if (!saveColumnWidths(&error)) fail(windowTitle(), error);
    }), persontext::saveWidthsMenu())->setEnabled(view_ == WholeAccount);
    captioned(popup.addAction(QString(), this, [this] { defaultColumnWidths(); }), persontext::defaultWidthsMenu())
        ->setEnabled(view_ == WholeAccount);
    captioned(popup.addAction(QString(), table->viewport(), [table] { table->viewport()->update(); }), persontext::repaintMenu());
    popup.exec(table->viewport()->mapToGlobal(at));
  });
  connect(table, &QTableView::doubleClicked, this, [this] { ListView1DblClick(); });
  fullModel_ = new FullStatementModel(this);
  // The selection model exists only once the table has its model, so this can't move above
  // setModel.
  connectSelection();
  // Rows dragged onto the change, delete, sum, print or archive button run it.
  table->setDragEnabled(true);
  table->setDragDropMode(QAbstractItemView::DragOnly);
  // acceptDrops is also the mark by which eventFilter knows a drop target, so a button added to
  // dropTargets() needs nothing more here.
  for (QPushButton* b : dropTargets()) b->setAcceptDrops(true);

  // A stretched section must exist in the header, so the model has to be set already.
  table->horizontalHeader()->setSectionResizeMode(kStmtDescription, QHeaderView::Stretch);
  setWidthRecord(kStatementWidthTag, kStatementColumns);
  // The defaults go in before the restore; the other way round they would overwrite the widths
  // just restored.
  defaultColumnWidths();
  restoreColumnWidths();
  // The fixed size is set first so that a loaded position and size can replace it.
  resize(1000, 600);
  loadFormPos(this);
}

StatementWindow::~StatementWindow() {
  // A closed window can be destroyed after its successor has registered itself. The comparison
  // keeps the late destructor from clearing the pointer to the new one.
  if (gOpenStatementWindow == this) gOpenStatementWindow = nullptr;
}

PostingContext StatementWindow::context() const {
  return PostingContext{db_, Session::instance().currentUser(), Session::instance().workingDate()};
}

// A default width of 0 marks a column that is hidden. The amount columns are widened last, because
// the loop would set them back to their defaults.
void StatementWindow::defaultColumnWidths() {
  const QList<int> widths = statementDefaultColumnWidths();
  for (int c = 0; c < widths.size(); ++c) {
    view()->setColumnWidth(c, widths[c]);
    view()->setColumnHidden(c, widths[c] == 0);
  }
  widenAmountColumns();
}

// The model is checked along with view_, because during a switch view_ changes before the table
// gets its new model. Column numbers of one view would otherwise be applied to the columns of the
// other.
void StatementWindow::widenAmountColumns() {
  if (view_ == FullView) {
    if (view()->model() == fullModel_) widenToAmounts(view(), {kFullBalance, kFullCredit, kFullDebit, kFullPrice});
  } else if (view()->model() == model_) {
    widenToAmounts(view(), {kStmtBalance, kStmtCredit, kStmtDebit});
  }
}

// Fills the whole account with the given choices and brings everything that depends on the rows up
// to date. A fill that found no kind chosen or that failed returns early, so the totals, the
// archive command and the selection still match the rows already on show. The status goes back to
// the filter dialog.
StatementFillResult::Status StatementWindow::applyFilter(const StatementFilterChoices& choices) {
  QWidget* over = window();
  bool waiting = false;
  const StatementFillResult result =
      fillStatement(db_, prefDb_, book_, choices, context().today(), *model_, [&](int read) {
        // The wait window is opened at the first progress call, so a fill that reports none shows
        // no window. The callback gets only the number read, hence the gauge starts without a
        // total.
        if (!waiting) {
          beginWaitGauge(0, over);
          waiting = true;
        }
        return waitStep(read);
      });
  // The wait ends before the status is looked at, so that the early return below can't leave the
  // window waiting.
  if (waiting) endWait(over);
  if (result.status == StatementFillResult::NoKind || result.status == StatementFillResult::Failed)
    return result.status;
  showTotals(result);
  widenAmountColumns();
  // Archived rows listed too: they are archived already.
  archiveAllowed_ = result.archiveEnabled;
  setArchiveCommand();
  if (model_->rowCount() > 0) {
    // The last row carries the closing balance when rows are in running order, and it is where the
    // list opens: with 40 rows, index 39 is selected.
    selectRows({model_->rowCount() - 1});
    view()->scrollToBottom();
  }
  // Called directly because an empty list selects nothing, and a selection on the same row number
  // as before need not report a change; the description label would then keep the old text.
  selectionChanged();
  return result.status;
}

// The three extra balances are worked out from the same balance that is shown, so they have to be
// renewed with it. Their hints name the start date of the sums and change with each fill as well.
void StatementWindow::showTotals(const StatementFillResult& result) {
  const double b = model_->balance();
  showAmount(edtmondeh, b);
  edtbes->setText(formatAmount(model_->creditTotal()));
  edtbed->setText(formatAmount(model_->debitTotal()));
  showAmount(edtm1, result.sums.m1(b));
  showAmount(edtm2, result.sums.m2(b));
  showAmount(edtm3, result.sums.m3(b));
  const QStringList hints = {persontext::m1Hint(result.sums.from), persontext::m2Hint(result.sums.from),
                             persontext::m3Hint(result.sums.from)};
  const QList<QLineEdit*> edits = {edtm1, edtm2, edtm3};
  for (int i = 0; i < 3; ++i) {
    edits[i]->setToolTip(hints[i]);
    if (auto* label = findChild<QLabel*>(QStringLiteral("extraLabel%1").arg(i + 1))) label->setToolTip(hints[i]);
  }
}

// Fills whichever view is on. Both use the current choices of the filter dialog, so changing the
// view does not change the filter.
void StatementWindow::reload() {
  if (view_ == FullView)
    fillFullView();
  else
    applyFilter(sort_->choices());
}

void StatementWindow::refresh() {
  reloadKeepingSelection();
}

bool StatementWindow::isActiveList() const {
  // Whatever changes the books while it shows was entered from it or from a
  // dialog over it: it shows the change at once, as a child window the user
  // works in does, not only once the dialog has given it the keyboard back.
  if (isWindow() && isModal()) return isVisible();
  return ListWindow::isActiveList();
}

// Puts the description of the current row under the list. Without a current row the index is -1,
// and after a refill it can lie past the end; both give an empty label and no read outside the
// model.
void StatementWindow::selectionChanged() {
  const int row = view()->currentIndex().row();
  QString text;
  if (view_ == FullView) {
    if (row >= 0 && row < fullModel_->rowCount()) text = fullModel_->description(row);
  } else if (row >= 0 && row < model_->rowCount()) {
    text = model_->row(row).sharh;
  }
  Label3->setText(text);
}

// setModel gives the table a new selection model, so this has to be repeated after each switch.
// The unique connection prevents a second call on the same selection model from reporting every
// change twice.
void StatementWindow::connectSelection() {
  connect(view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &StatementWindow::selectionChanged,
          Qt::UniqueConnection);
}

// The row numbers come from the table and the rows from model_, so the result is right only while
// the whole account is showing.
QList<StatementRow> StatementWindow::selectedStatementRows() const {
  QList<StatementRow> rows;
  for (int r : selectedRows()) rows << model_->row(r);
  return rows;
}

// Opens a modal entry dialog on a fresh entry of this book. The dialog is a local object and
// exec() blocks, so it is gone when the command returns.
void StatementWindow::newEntry(EntryKind kind, bool received) {
  AccountEntry e;
  e.kind = kind;
  e.book = book_;
  e.received = received;
  AccountEntryDialog dialog(context(), e, false, true, this);
  dialog.exec();
}

// Reached by double click, Enter, the change button and the menu. The button's state stands for
// the permission, which stops the command in the full view, where row numbers belong to another
// model. Exactly one row is needed: none and several each get their own message.
void StatementWindow::ListView1DblClick() {
  if (!btnchange->isEnabled()) return;
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    warn(persontext::viewOrChangeCaption(), persontext::noRowSelected(), {.fontSize = 12});
    return;
  }
  if (rows.size() > 1) {
    warn(persontext::viewOrChangeCaption(), persontext::moreThanOneRow(), {.retry = true});
    return;
  }
  // A copy, so the row stays valid for the window opened below even if the list is filled again
  // meanwhile.
  const StatementRow row = model_->row(rows.first());
  // The archive summary row opens the person's archived rows.
  if (row.kind == archiveSummaryKind()) {
    WindowRegistry::open(kArchiveWindow, ArchiveKind::PersonAccount, static_cast<QWidget*>(this));
    return;
  }
  // A kind of row without a window of its own gives null, and nothing opens.
  if (const StatementRowWindow* key = statementRowWindow(row.kind)) WindowRegistry::open(*key, book_, row);
}

void StatementWindow::btndelClick() {
  const QList<StatementRow> rows = selectedStatementRows();
  QWidget* over = window();
  bool waiting = false;
  // The progress window opens at the first step and closes at the last one or when waitStep
  // returns false. With 3 rows selected, the call with done equal to 3 closes it, inside the
  // callback, before the deletion goes on to its messages.
  deleteStatementRows(context(), book_, rows, windowTitle(), [&](int done) {
    if (!waiting) {
      beginWaitProgress(rows.size(), over);
      waiting = true;
    }
    const bool go = waitStep(done);
    // The closing counts show over a window the user can use again.
    if (!go || done == rows.size()) {
      endWait(over);
      waiting = false;
    }
    return go;
  });
  // Covers a deletion that ended between two steps, for which the callback had no chance to close
  // the progress window.
  if (waiting) endWait(over);
}

// Three conditions have to hold together: the command is registered, the last fill allowed
// archiving, and the whole account is showing. It is called again wherever archiveAllowed_ or
// view_ changes.
void StatementWindow::setArchiveCommand() {
  btnbayegani->setEnabled(WindowRegistry::has(kStatementArchiveCommand) && archiveAllowed_ && view_ == WholeAccount);
}

void StatementWindow::btnbayeganiClick() {
  // A click on a disabled button does nothing anyway, but the menu calls this method directly, so
  // the state is checked here too.
  if (!btnbayegani->isEnabled()) return;
  WindowRegistry::open(kStatementArchiveCommand, book_, selectedStatementRows(), windowTitle());
}

void StatementWindow::btnsharhClick() {
  if (addDescriptionLine(context(), book_, selectedStatementRows())) view()->setFocus();
}

void StatementWindow::handOverCheques() {
  // No picker or no answer becomes an empty list. The leading :: on the next call selects the free
  // function; without it the name would mean this method, which takes no arguments.
  const QList<qint64> codes = WindowRegistry::open(kChequesToHandOverPicker, book_).value_or(QList<qint64>());
  ::handOverCheques(context(), book_, codes, windowTitle());
}

// Shows or hides the second row of balances. isHidden tells whether the edit itself was hidden,
// while isVisible would also be false for a window that is not on screen.
void StatementWindow::toggleExtraBalances() {
  const bool show = edtm1->isHidden();
  for (QLineEdit* e : {edtm1, edtm2, edtm3}) e->setVisible(show);
  for (int i = 1; i <= 3; ++i)
    if (auto* label = findChild<QLabel*>(QStringLiteral("extraLabel%1").arg(i))) label->setVisible(show);
  SpeedButton1->setArrowType(show ? Qt::UpArrow : Qt::DownArrow);
  // The click has already toggled the button. Setting the mark from `show` ties it to what is
  // displayed and not to the number of clicks.
  SpeedButton1->setChecked(show);
}

void StatementWindow::setAdvancedPanelShown(bool shown) {
  Panel1->setVisible(shown);
  if (shown) btnmotofaregheh->setFocus();
}

void StatementWindow::showEvent(QShowEvent* event) {
  ListWindow::showEvent(event);
  // A window can be shown more than once, and the help topic is meant for the first time only.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (getAutoShowHlp() && !startupSettings().photoStudioMode)
    WindowRegistry::open(kAutoHelpTopicWindow, persontext::helpTopic());
}

// Serves the table and all command buttons. Drops on a button become clicks, the table gets a row
// selected on focus, and the keys Enter, Shift+Enter and Delete are handled here. Returning true
// uses up the event; whatever is not handled goes on to ListWindow.
bool StatementWindow::eventFilter(QObject* watched, QEvent* event) {
  if (auto* button = qobject_cast<QPushButton*>(watched); button && button->acceptDrops()) {
    const QEvent::Type t = event->type();
    // Only rows of the list the window shows (either view), none from elsewhere.
    if ((t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) &&
        isListRowsDrop(static_cast<QDropEvent*>(event)->mimeData(), view()->model())) {
      auto* drop = static_cast<QDropEvent*>(event);
      drop->acceptProposedAction();
      // The click waits for the event loop, so the drop is finished before a command opens a
      // message or dialog. click() does nothing on a disabled button, which keeps the full view's
      // disabled commands out of reach of a drop.
      if (t == QEvent::Drop) QTimer::singleShot(0, button, [button] { button->click(); });
      return true;
    }
  }
  if (watched == view() && event->type() == QEvent::FocusIn && view()->selectionModel()->selectedRows().isEmpty() &&
      model_->rowCount() > 0)
    selectRows({model_->rowCount() - 1});
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    if (watched == view()) {
      if (enter && shift) {
        (btndel->isEnabled() ? btndel : btnhesab)->setFocus();
        return true;
      }
      if (enter) {
        ListView1DblClick();
        return true;
      }
      if (key->key() == Qt::Key_Delete && btndel->isEnabled()) {
        btndelClick();
        return true;
      }
    } else if (enter && shift) {
      // Shift+Enter walks the buttons back.
      const QList<QPushButton*> chain = {btnpdn, Btnbon, btnnonaghd, btncheck, btnhesab, btnchange, btndel};
      // A button outside the chain gives -1 and is passed on to the base class.
      int at = static_cast<int>(chain.indexOf(qobject_cast<QPushButton*>(watched)));
      if (at >= 0) {
        // Disabled buttons are skipped. From btnhesab at 4 with btncheck at 3 disabled, the focus
        // goes to btnnonaghd at 2. From the first button `at` ends at -1: the focus stays, and the
        // key is still used up.
        while (--at >= 0 && !chain.at(at)->isEnabled()) {
        }
        if (at >= 0) chain.at(at)->setFocus();
        return true;
      }
    }
  }
  return ListWindow::eventFilter(watched, event);
}

void StatementWindow::closeEvent(QCloseEvent* event) {
  // Cleared already here because the object is deleted some time after closing, and instance()
  // should not hand out a closed window until then.
  if (gOpenStatementWindow == this) gOpenStatementWindow = nullptr;
  ListWindow::closeEvent(event);
}

// ---------------------------------------------------------------- views

void StatementWindow::setViewCommands() {
  const bool whole = view_ == WholeAccount;
  // The full view only reads: its sum stays.
  btnsort->setEnabled(whole);
  btndel->setEnabled(whole);
  btnchange->setEnabled(whole);
  btnsum->setEnabled(true);
  setArchiveCommand();
  N4->setChecked(whole);
  N31->setChecked(!whole);
}

void StatementWindow::btnrizClick() { mnunovhesab->popup(btnriz->mapToGlobal(QPoint(0, btnriz->height()))); }

// Switches to the whole account and fills it anew. It may be called while that view is already on;
// then the model stays and only the layout, widths and rows are renewed.
void StatementWindow::N4Click() {
  view_ = WholeAccount;
  setViewCommands();
  QTableView* table = view();
  if (table->model() != model_) {
    table->setModel(model_);
    connectSelection();
  }
  // The whole account reads left to right.
  table->setLayoutDirection(Qt::LeftToRight);
  // All columns are reset first, since the other view may have left its own description column
  // stretched at a different index. Only then is this view's description stretched.
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  table->horizontalHeader()->setSectionResizeMode(kStmtDescription, QHeaderView::Stretch);
  setWidthRecord(kStatementWidthTag, kStatementColumns);
  defaultColumnWidths();
  restoreColumnWidths();
  applyFilter(sort_->choices());
}

// Switches to the full view. As in N4Click, view_ comes first, then the commands, the model and
// its selection connection, and the rows last, because the columns must exist before they are
// sized.
void StatementWindow::N31Click() {
  view_ = FullView;
  setViewCommands();
  QTableView* table = view();
  if (table->model() != fullModel_) {
    table->setModel(fullModel_);
    connectSelection();
  }
  // The full view reads right to left, its columns at their fixed widths.
  table->setLayoutDirection(Qt::RightToLeft);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  const QList<int> widths = fullStatementColumnWidths();
  for (int c = 0; c < widths.size(); ++c) {
    table->setColumnHidden(c, widths[c] == 0);
    // Hidden columns have width 0 and keep whatever width they had.
    if (widths[c] > 0) table->setColumnWidth(c, widths[c]);
  }
  // The lines' dates carry their time: the date column shows it whole.
  widenDateColumn(table, kFullDate);
  table->horizontalHeader()->setSectionResizeMode(kFullDescription, QHeaderView::Stretch);
  fillFullView();
}

// Fills the full view with the dialog's current choices. After a failure it still goes on to the
// totals and the selection, so these describe the lines the model holds at that point.
void StatementWindow::fillFullView() {
  QWidget* over = window();
  bool waiting = false;
  // Clearing the flag makes a second call harmless: the handlers close the wait window before
  // their message, and the common path below calls this again.
  auto closeWait = [&] {
    if (waiting) endWait(over);
    waiting = false;
  };
  try {
    fullModel_->fill(db_, book_, sort_->choices(), startupSettings().currencyWord, [&](int done, int total) {
      if (!waiting) {
        // Here the callback knows the total, so the gauge can show a share of the whole.
        beginWaitGauge(total, over);
        waiting = true;
      }
      return waitStep(done);
    });
  } catch (const AppError& e) {
    closeWait();
    fail(persontext::filterWarningCaption(), e.text());
  } catch (const std::exception& e) {
    // The progress window closes and the window is usable again; the lines
    // listed before the failing select stay.
    closeWait();
    showQueryError(e, QueryRunner::Select);
  }
  closeWait();
  showAmount(edtmondeh, fullModel_->balance());
  edtbes->setText(formatAmount(fullModel_->creditTotal()));
  edtbed->setText(formatAmount(fullModel_->debitTotal()));
  widenAmountColumns();
  if (fullModel_->rowCount() > 0) {
    selectRows({fullModel_->rowCount() - 1});
    view()->scrollToBottom();
  }
  selectionChanged();
}

// ---------------------------------------------------------------- sums, print, receipt

DebitCredit StatementWindow::debitCreditSums() const {
  QList<int> rows = selectedRows();
  const int count = view()->model()->rowCount();
  // The count and the amounts both come from the view that is on, so the row numbers fit the model
  // they are used with.
  if (rows.size() < 2) {
    rows.clear();
    for (int r = 0; r < count; ++r) rows << r;
  }
  DebitCredit s;
  for (int r : rows) {
    if (view_ == FullView) {
      s.debit += fullModel_->debitAmount(r);
      s.credit += fullModel_->creditAmount(r);
    } else {
      s.debit += model_->row(r).debit();
      s.credit += model_->row(r).credit();
    }
  }
  return s;
}

void StatementWindow::btnsumClick() {
  inform(stmttext::sumCaption() + QString::number(selectedRows().size()), statementSumText(debitCreditSums()),
         {.fontSize = 8});
}

// Prints either view. The column numbers differ between the two models, so the numeric and date
// columns are chosen by view. The footer receives the debit and credit totals as displayed, which
// cover the filled list and not the selection.
void StatementWindow::btnprintClick() {
  if (selectedRows().isEmpty()) {
    warn(stmttext::printCaption(), stmttext::noRowSelected(), {.fontSize = 12});
    return;
  }
  const PrintSettings settings = currentPrintSettings();
  const bool full = view_ == FullView;
  const double balance = full ? fullModel_->balance() : model_->balance();
  GridPrintOptions o;
  if (full) {
    o.numericColumns = {kFullBalance, kFullCredit, kFullDebit, kFullPrice, kFullQuantity};
    o.dateColumn = kFullDate;
  } else {
    o.numericColumns = {kStmtBalance, kStmtCredit, kStmtDebit};
    o.dateColumn = kStmtDate;
  }
  printRows(statementPrintTitle(full, settings.namePrefixText(), book_.person),
            statementPrintFooter(edtbed->text(), edtbes->text(), balance), o, settings);
}

// Prints a receipt from the selected rows. The view is checked first, because
// selectedStatementRows reads the model of the whole account.
void StatementWindow::btnPrnResidClick() {
  if (view_ != WholeAccount) {
    inform(QString(), stmttext::receiptOnlyWholeAccount());
    return;
  }
  const QList<StatementRow> rows = selectedStatementRows();
  if (rows.isEmpty()) {
    warn(stmttext::printCaption(), stmttext::noRowSelected(), {.fontSize = 12});
    return;
  }
  const std::optional<QString> contents = receiptContents(rows);
  // No value means that the selection has no contents a receipt can state, and the command ends
  // with a message before any printing is prepared.
  if (!contents) {
    inform(stmttext::printCaption(), stmttext::receiptOnlyCashAndCheques(), {.fontSize = 12});
    return;
  }
  const PrintSettings settings = currentPrintSettings();
  GridPrintOptions o;
  o.numericColumns = {kStmtBalance, kStmtCredit, kStmtDebit};
  o.dateColumn = kStmtDate;
  // A receipt covers the selected rows, so printing the rest of the list is switched off.
  o.printAllRows = false;
  printListRows(receiptTitle(*contents, book_.person), receiptFooter(model_->balance()), o, settings);
}

void StatementWindow::btnExcelClick() { exportRows(); }

// Shows the average due date of the selected rows. An average needs two rows or more, and they are
// read from the whole account's model, so the full view is refused first.
void StatementWindow::BitBtn10Click() {
  if (view_ == FullView) {
    warn(QString(), stmttext::averageNotInFullView(), {.fontSize = 12});
    return;
  }
  const QList<StatementRow> rows = selectedStatementRows();
  if (rows.size() < 2) {
    warn(QString(), stmttext::twoRowsAtLeast(), {.fontSize = 12});
    return;
  }
  try {
    const QList<QPair<QString, double>> due = dueDatesOfRows(db_, rows);
    double total = 0;
    // The amounts are the weights, and their sum is shown with the date: rows of 1,000 and 3,000
    // give a total of 4,000.
    for (const auto& d : due) total += d.second;
    const std::optional<QString> date = WindowRegistry::open(kDueDateAverage, due);
    // No date came back from the calculation, so there is nothing to show.
    if (!date) return;
    inform(QString(), weightedDueDateText(*date, total), {.fontSize = 12});
  } catch (const std::exception& e) {
    failWith(QString(), stmttext::processError(), e);
  }
}

// ---------------------------------------------------------------- account review

void StatementWindow::btnbarhesabClick() {
  // The menu is prepared before its height is measured, so that the measurement fits what will be
  // shown.
  review_->prepare();
  // The negative offset lifts the menu by its own height, so it opens above the button: a menu 200
  // high starts 200 above the button's top edge.
  mnubarhesab->popup(btnbarhesab->mapToGlobal(QPoint(0, -mnubarhesab->sizeHint().height())));
}

void StatementWindow::reviewSum(int which) { review_->showSum(which); }

void StatementWindow::reviewList(int which) { review_->openList(which); }
