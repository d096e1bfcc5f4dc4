/*
 * Shows the deals of one project in one of two grids and starts the windows that add, change,
 * divide, delete, sum or print them. refresh loads deals_ or ledger_ and fills the matching grid
 * in the same order, so a grid row number is also the index into the list behind it. radkol
 * decides which view is on, and dealsView, currentGrid and currentRow let the commands work for
 * both. Commands that change stored data end in refresh, mostly once the window they opened
 * reports a save.
 */
#include "construction/ui/project_hub_window.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <set>

#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/doc_numbers.h"
#include "construction/ui/deal_change.h"
#include "construction/ui/hub_filter_dialogs.h"
#include "construction/ui/land_deal_window.h"
#include "construction/ui/land_division_window.h"
#include "construction/ui/materials_deal_window.h"
#include "construction/ui/materials_transfer_window.h"
#include "construction/ui/profit_window.h"
#include "construction/ui/project_expense_window.h"
#include "construction/ui/unit_invoice_window.h"
#include "construction/ui/project_drilldown_window.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "persons/person_picker.h"
#include "printing/print_settings.h"
#include "printing/ui/excel_export_dialog.h"
#include "printing/ui/report_print.h"
#include "foundation/ui/name_column.h"

namespace ct = constructiontext;

namespace {

// Makes an empty grid for reading only: cells cannot be edited, and a click takes the whole row,
// with several rows allowed for the sum and the print.
QTableWidget* hubGrid(QWidget* parent, const QStringList& headers) {
  auto* g = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  g->setHorizontalHeaderLabels(headers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::ExtendedSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

// The row must exist already, since setItem ignores a row outside the table; refresh therefore
// sets the row count first. An older item in the cell is deleted by the table when the new one
// takes its place.
void fillHubRow(QTableWidget* g, int row, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) g->setItem(row, c, new QTableWidgetItem(cells.at(c)));
}

}  // namespace

// Builds both views side by side and hides the persons one, to match radkol being checked at the
// start. The first list is loaded at the very end, when the filter dialogs and grids it needs are
// there.
ProjectHubWindow::ProjectHubWindow(Database& db, qint64 projectId, const QString& projectName, QWidget* parent)
    : QDialog(parent), db_(db), projectId_(projectId), projectName_(projectName) {
  setObjectName(QStringLiteral("BfrmKharjprj"));
  setWindowTitle(QStringLiteral("ليست خرج كردها") + ct::projectLead() + projectName);
  sort1 = new LedgerFilterDialog(this);
  sort2 = new DealFilterDialog(this);
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  auto* views = new QHBoxLayout;
  radkol = new QRadioButton(QStringLiteral("گزارش از خرج كردها"), this);
  radsh = new QRadioButton(QStringLiteral("گزارش از حساب اشخاص"), this);
  // Checked before toggled is connected further down, so this does not set off a refresh on a
  // half-built window.
  radkol->setChecked(true);
  auto* viewGroup = new QButtonGroup(this);
  viewGroup->addButton(radkol);
  viewGroup->addButton(radsh);
  views->addWidget(radkol);
  views->addWidget(radsh);
  views->addStretch(1);
  left->addLayout(views);
  dbgsood = hubGrid(this, {QStringLiteral("تاريخ ورود"), QStringLiteral("تاريخ سند"), QStringLiteral("شرح"),
                           QStringLiteral("سند"), QStringLiteral("مبلغ كل"), QStringLiteral("نوع")});
  DBGrid1 = hubGrid(this, {QStringLiteral("نام"), QStringLiteral("تاريخ ورود"), QStringLiteral("تاريخ سند"),
                           QStringLiteral("شرح"), QStringLiteral("بدهكار"), QStringLiteral("بستانكار")});
  dbgsood->setColumnWidth(0, 140);
  dbgsood->setColumnWidth(2, 220);
  DBGrid1->setColumnWidth(1, 140);
  keepNamesWhole(DBGrid1, 0, NameRoom::ItsNames);
  DBGrid1->setColumnWidth(3, 220);
  left->addWidget(dbgsood, 1);
  left->addWidget(DBGrid1, 1);
  DBGrid1->hide();

  // Makes a button, runs its slot through guarded and adds it to the given row. Both views have
  // their own row of buttons, but the sum, print and details buttons call the same methods, which
  // ask for the current view themselves.
  auto button = [this](QBoxLayout* box, QWidget* parent, const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(parent), caption);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    box->addWidget(b);
    return b;
  };
  pnlkol = new QWidget(this);
  auto* kol = new QHBoxLayout(pnlkol);
  kol->setContentsMargins(0, 0, 0, 0);
  // The profit button exists only in this row, because the profit is worked out from the deals and
  // not from the person ledger.
  BitBtn13 = button(kol, pnlkol, QStringLiteral("محاسبه سود"), [this] { showProfit(); });
  BitBtn14 = button(kol, pnlkol, QStringLiteral("مجموع"), [this] { showSum(); });
  BitBtn6 = button(kol, pnlkol, QStringLiteral("چاپ"), [this] { printRows(); });
  BitBtn18 = button(kol, pnlkol, QStringLiteral("جزييات"), [this] { showDetails(); });
  pnlsh = new QWidget(this);
  auto* sh = new QHBoxLayout(pnlsh);
  sh->setContentsMargins(0, 0, 0, 0);
  BitBtn16 = button(sh, pnlsh, QStringLiteral("مجموع"), [this] { showSum(); });
  BitBtn15 = button(sh, pnlsh, QStringLiteral("چاپ"), [this] { printRows(); });
  BitBtn17 = button(sh, pnlsh, QStringLiteral("جزييات"), [this] { showDetails(); });
  left->addWidget(pnlkol);
  left->addWidget(pnlsh);
  pnlsh->hide();

  auto* right = new QVBoxLayout;
  outer->addLayout(right);
  BitBtn1 = button(right, this, QStringLiteral("معامله زمين"), [this] { newLandDeal(); });
  BitBtn9 = button(right, this, QStringLiteral("معامله مصالح"), [this] {
    if (openMaterialsDeal(db_, projectId_, projectName_, 0, this)) refresh(true);
  });
  BitBtn2 = button(right, this, QStringLiteral("انتقال مصالح"), [this] {
    if (openMaterialsTransfer(db_, projectId_, projectName_, this)) refresh(true);
  });
  BitBtn4 = button(right, this, QStringLiteral("هزينه"), [this] {
    // Key 0 asks for a new expense. A true result means it was saved, and refresh(true) then makes
    // the last row of the list the current one.
    if (openProjectExpense(db_, projectId_, projectName_, 0, this)) refresh(true);
  });
  BitBtn8 = button(right, this, QStringLiteral("تقسيم بندي زمين"), [this] { divideLand(); });
  BitBtn12 = button(right, this, QStringLiteral("فروش واحدها"), [this] { newUnitInvoice(true); });
  auto* saleMenu = new QMenu(BitBtn12);
  // The right-click entry makes the same sale as the button, but opens the new-person form first.
  captioned(saleMenu->addAction(QString(), this, guarded(this, [this] { newUnitInvoice(true, true); })),
            QStringLiteral("تعريف شخص جديد و فروش واحد"));
  BitBtn12->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BitBtn12, &QWidget::customContextMenuRequested, this,
          [this, saleMenu](const QPoint& at) { saleMenu->exec(BitBtn12->mapToGlobal(at)); });
  BitBtn11 = button(right, this, QStringLiteral("خريد واحدها"), [this] { newUnitInvoice(false); });
  BitBtn10 = button(right, this, QStringLiteral("مشاهده يا تغيير"), [this] { viewOrChange(); });
  BitBtn3 = button(right, this, QStringLiteral("حذف"), [this] { deleteDeal(); });
  BitBtn5 = button(right, this, QStringLiteral("مرتب سازي"), [this] { sortView(); });
  right->addStretch(1);
  BitBtn7 = button(right, this, QStringLiteral("بازگشت"), [this] { reject(); });

  for (QTableWidget* g : {dbgsood, DBGrid1}) {
    connect(g, &QTableWidget::cellDoubleClicked, this, guarded(this, [this] { viewOrChange(); }));
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives only as long as this call. Its entries act on g, the grid that was clicked,
    // so one handler serves both grids.
    connect(g, &QWidget::customContextMenuRequested, this, [g](const QPoint& at) {
      QMenu popup;
      captioned(popup.addAction(QString(), g, &QTableWidget::selectAll), QStringLiteral("انتخاب همه"));
      captioned(popup.addAction(QString(), g, &QTableWidget::clearSelection), QStringLiteral("انتخاب هيچكدام"));
      popup.addSeparator();
      captioned(popup.addAction(QString(), g, [g] { ExcelExportDialog::createForm(g); }), QStringLiteral("خروجی اکسل"));
      popup.exec(g->viewport()->mapToGlobal(at));
    });
  }
  // The group is exclusive, so this one signal covers a switch in either direction. The list is
  // loaded only for the view now shown, which is why refresh is needed at each switch.
  connect(radkol, &QRadioButton::toggled, this, guarded(this, [this] {
            dbgsood->setVisible(dealsView());
            pnlkol->setVisible(dealsView());
            DBGrid1->setVisible(!dealsView());
            pnlsh->setVisible(!dealsView());
            refresh();
          }));
  resize(1000, 600);
  // The stored place and widths are read after the default size and widths are set, so that they
  // win over them. The names used for the grids must be the same as in done().
  loadFormPos(this);
  loadGridWidths(dbgsood, objectName() + QStringLiteral("_dbgsood"));
  loadGridWidths(DBGrid1, objectName() + QStringLiteral("_DBGrid1"));
  refresh();
}

// QDialog sends accepting, rejecting and the closing of the visible window through done, so one
// override is enough to store the place and widths whichever way the user leaves.
void ProjectHubWindow::done(int result) {
  saveFormPos(this);
  saveGridWidths(dbgsood, objectName() + QStringLiteral("_dbgsood"));
  saveGridWidths(DBGrid1, objectName() + QStringLiteral("_DBGrid1"));
  QDialog::done(result);
}

bool ProjectHubWindow::dealsView() const { return radkol->isChecked(); }

QTableWidget* ProjectHubWindow::currentGrid() const { return dealsView() ? dbgsood : DBGrid1; }

int ProjectHubWindow::currentRow() const {
  QTableWidget* g = currentGrid();
  if (g->currentRow() >= 0) return g->currentRow();
  const QList<int> rows = selected();
  return rows.isEmpty() ? -1 : rows.first();
}

// Gives the selected row numbers once each and in rising order, whatever the order they were
// clicked in: rows picked as 7, 2, 4 come back as 2, 4, 7. The sum and the print test work from
// it.
QList<int> ProjectHubWindow::selected() const {
  std::set<int> rows;
  for (const QModelIndex& i : currentGrid()->selectionModel()->selectedRows()) rows.insert(i.row());
  return QList<int>(rows.begin(), rows.end());
}

void ProjectHubWindow::refresh(bool toLast) {
  QTableWidget* g = currentGrid();
  // Read before the row count changes, since the table may move or drop its current cell when rows
  // disappear.
  const int keep = g->currentRow();
  if (dealsView()) {
    deals_ = loadDealList(db_, projectId_, sort2->choices());
    // The count follows the new list exactly, so surplus rows vanish and the loop fills each one
    // that is left.
    dbgsood->setRowCount(static_cast<int>(deals_.size()));
    for (int r = 0; r < deals_.size(); ++r) {
      const DealListRow& d = deals_.at(r);
      fillHubRow(dbgsood, r, {d.tarikhv, d.tarikh, d.sharh, shortestDecimal(d.faknum), formatAmount(d.kol), d.kind});
    }
  } else {
    ledger_ = loadProjectLedger(db_, projectId_, sort1->choices());
    DBGrid1->setRowCount(static_cast<int>(ledger_.size()));
    for (int r = 0; r < ledger_.size(); ++r) {
      const ProjectLedgerRow& l = ledger_.at(r);
      fillHubRow(DBGrid1, r, {l.esmcode, l.tarikh, l.st, l.sharh, formatAmount(l.debit()), formatAmount(l.credit())});
    }
  }
  if (g->rowCount() > 0) {
    // With 10 rows and row 9 current, a list that shrinks to 9 rows gives row 8; no current row,
    // -1, gives row 0. toLast takes the last row instead. An empty list is left without a current
    // cell.
    const int row = toLast ? g->rowCount() - 1 : qBound(0, keep, g->rowCount() - 1);
    // setCurrentCell selects the whole row; selectRow would look for its
    // column at the viewport's edge, which a right-to-left table may miss.
    g->setCurrentCell(row, 0);
  }
}

// Prepares a purchase for this project, with the present moment as entry time and the next number
// of the land counter, and lets the window do the rest. Only outcome -3 reloads the list.
void ProjectHubWindow::newLandDeal() {
  const PostingContext ctx = currentPostingContext(db_);
  LandDeal deal;
  deal.pid = projectId_;
  deal.tarikhv = ctx.nowDateTime();
  deal.faknum = nextDocNumber(db_, DocCounter::Land).toLongLong();
  deal.kind = words::invoicePurchase();
  LandDealWindow window(db_, deal, projectName_, false, this);
  window.exec();
  if (window.outcome() == -3) refresh(true);
}

void ProjectHubWindow::divideLand() {
  LandDivisionWindow window(db_, projectId_, projectName_, this);
  window.exec();
  // The division reports its result through dtch, with the same -3 for saved. The list keeps its
  // place here, unlike after a new deal.
  if (window.dtch() == -3) refresh();
}

void ProjectHubWindow::newUnitInvoice(bool sale, bool newPerson) {
  // The person form is opened before the entry time and number are taken. Its result is not looked
  // at: the invoice window follows in any case.
  if (newPerson) WindowRegistry::open(kNewPersonWindow, QString());
  const PostingContext ctx = currentPostingContext(db_);
  UnitInvoice invoice;
  invoice.pid = projectId_;
  invoice.kind = sale ? words::invoiceSale() : words::invoicePurchase();
  invoice.tarikhv = ctx.nowDateTime();
  invoice.fnum = nextDocNumber(db_, DocCounter::Unit).toDouble();
  UnitInvoiceWindow window(db_, invoice, projectName_, false, this);
  window.exec();
  if (window.outcome() == -3) refresh(true);
}

// A deal is named by two values, a letter for its kind and a key within that kind. Both views
// supply the pair from their own list, and openDealForChange picks the window from it.
void ProjectHubWindow::viewOrChange() {
  QTableWidget* g = currentGrid();
  const int r = currentRow();
  QChar letter;
  qint64 key = 0;
  if (dealsView()) {
    if (r < 0 || r >= deals_.size()) return;
    letter = deals_.at(r).k;
    key = deals_.at(r).key;
  } else {
    // A ledger row without a kind leads to no deal, so nothing is opened. The test also has to
    // come before at(0), which needs a letter to be there.
    if (r < 0 || r >= ledger_.size() || ledger_.at(r).kind.isEmpty()) return;
    letter = ledger_.at(r).kind.at(0);
    key = ledger_.at(r).fchcode;
  }
  if (openDealForChange(db_, letter, key, projectId_, projectName_, this)) {
    refresh();
    // refresh brings back only the grid's own current row. When r came from the selection instead,
    // this returns to it, provided the list is still long enough.
    if (r < g->rowCount()) g->setCurrentCell(r, 0);
  }
}

// Checks the user's right first, then that there is a row, and leaves the deletion itself to
// deleteProjectDeal. The list is read again afterwards without asking whether anything was
// deleted.
void ProjectHubWindow::deleteDeal() {
  const QString caption = windowTitle();
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return;
  }
  QTableWidget* g = currentGrid();
  const int r = currentRow();
  if (r < 0 || g->rowCount() == 0) {
    showDlg(1, caption, ct::nothingToDelete());
    return;
  }
  QChar letter;
  qint64 key = 0;
  if (dealsView()) {
    letter = deals_.at(r).k;
    key = deals_.at(r).key;
  } else {
    // An empty kind is handed on as a null QChar, as at(0) may not be called on an empty text.
    letter = ledger_.at(r).kind.isEmpty() ? QChar() : ledger_.at(r).kind.at(0);
    key = ledger_.at(r).fchcode;
  }
  deleteProjectDeal(currentPostingContext(db_), letter, key, projectName_, caption);
  refresh();
}

void ProjectHubWindow::showSum() {
  double sum = 0;
  // Adds kol for deals and mondehf for ledger rows, over the selected rows only: 100, 250 and 50
  // give 400, and no selection gives 0.
  for (int r : selected()) sum += dealsView() ? deals_.value(r).kol : ledger_.value(r).mondehf;
  showDlg(1, QStringLiteral("مجموع"), formatAmount(sum));
}

// Prints the selected rows of the view that is on. An empty selection is stopped with a warning,
// because printAllRows is switched off and nothing would be left to print.
void ProjectHubWindow::printRows() {
  if (selected().isEmpty()) {
    warn(ct::printCaption(), ct::noRowSelected());
    return;
  }
  GridPrintOptions options;
  options.printAllRows = false;
  const PrintSettings settings = currentPrintSettings();
  printGrid(currentGrid(), windowTitle(), QString(), options, settings);
}

void ProjectHubWindow::showProfit() {
  const DealListFilter f = sort2->choices();
  // The profit is taken from deals_, the list as it was last loaded. Dates limited in the filter
  // may have left deals out of it, so the user has to agree to a profit for that range.
  if (f.limitsDates() && !ask(windowTitle(), ct::profitForRangeQuestion())) return;
  ProfitWindow window(db_, projectId_, projectName_, projectProfit(deals_), this);
  window.exec();
}

void ProjectHubWindow::sortView() {
  // The two dialogs are of different classes, so both pointers are cast to QDialog to give the
  // conditional one type. The list is read again only if the dialog was accepted.
  QDialog* d = dealsView() ? static_cast<QDialog*>(sort2) : static_cast<QDialog*>(sort1);
  if (d->exec() == QDialog::Accepted) refresh();
}

void ProjectHubWindow::showDetails() {
  // Later calls use the same window again; as a child of the hub it is deleted together with it.
  if (!details_) details_ = new ProjectDrilldownWindow(this);
  details_->show();
  // On top once filled: the progress window's end gives the hub the focus back.
  const auto onTop = qScopeGuard([this] {
    details_->raise();
    details_->activateWindow();
  });
  // The window is already visible while it is filled. The scope guard above runs when the method
  // is left, also if fill throws, so the window comes to the front either way.
  details_->fill();
}
