/*
 * Shows VAT reports on sales or purchases in two dialogs, one split by VAT type over tabs and one
 * as a single list that also sums returns. In the first, four grid tabs share two panels:
 * showPage() moves the taxable or the exempt panel onto the open tab and loads its rows and sums
 * for the stored range, while a fifth tab holds totals. In the second, loadReport() replaces the
 * model's rows and works out the sums from them. The grids read through search and sort proxies,
 * so a grid row is not a model row. Column choices are restored in the constructors and stored in
 * done().
 */
#include "reports/ui/vat_report_windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "books/fiscal_year.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/entry_guard.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "printing/column_choices.h"
#include "printing/print_settings.h"
#include "printing/ui/column_chooser_dialog.h"
#include "printing/ui/excel_export_dialog.h"
#include "printing/ui/list_window.h"
#include "printing/ui/report_print.h"
#include "reports/vat_report_texts.h"

namespace {

// Each name is the key of one stored column choice, used alike for restoring, choosing and saving.
// The two grids of the first window have separate keys, while the sales and purchase forms of the
// second window share kVat3GridName.
const QString kVatTaxableGridName = QStringLiteral("frmVATIncluded");
const QString kVatExemptGridName = QStringLiteral("frmVATIncluded2");
const QString kVat3GridName = QStringLiteral("gVAT3sell");
// The light yellow of the purchase report.
const QString kVatPurchaseYellow = QStringLiteral("background: rgb(255, 255, 91);");

// The rows of a VAT report searched and sorted; the row number counts the
// rows as they show.
class VatReportRowsFilter : public GridSearchFilter {
 public:
  VatReportRowsFilter(int rowColumn, QObject* parent) : GridSearchFilter(parent), rowColumn_(rowColumn) {}
  QVariant data(const QModelIndex& index, int role) const override {
    // The index belongs to the proxy, so its row is the place on screen. A row that is eighth in
    // the model but sorted to the top gets the number 1, and the numbers stay 1, 2, 3 after a sort
    // or a search.
    if (index.column() == rowColumn_ && (role == Qt::DisplayRole || role == Qt::EditRole)) return index.row() + 1;
    return GridSearchFilter::data(index, role);
  }

 private:
  // The column whose own value is replaced by the running number; both uses in this window pass 0.
  int rowColumn_;
};

// Makes a read-only amount field. It takes the focus by click, so that its text can be copied, but
// Tab passes over it. The direction is set left to right because the windows around it run right
// to left.
QLineEdit* vatSumEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::ClickFocus);
  e->setLayoutDirection(Qt::LeftToRight);
  e->setMinimumWidth(140);
  e->setMaximumWidth(220);
  return e;
}

QTableView* vatReportGrid(QWidget* parent, QAbstractItemModel* model, const char* name) {
  QTableView* grid = makeListView(parent, model);
  grid->setObjectName(QLatin1String(name));
  // With this policy a right click just emits customContextMenuRequested, so the window that makes
  // the grid must connect that signal to get a menu.
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->horizontalHeader()->setDefaultSectionSize(100);
  return grid;
}

void saveVatGridColumns(QTableView* grid, const QString& name) {
  QList<ColumnChoice> columns;
  // Entry c describes model column c, hidden ones included, so the list has one entry per column.
  // The grid must still have its model here; done() runs before the destructor takes it away.
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    columns << ColumnChoice{!grid->isColumnHidden(c), grid->columnWidth(c)};
  saveColumnChoices(name, columns);
}

QString vatRangeLine(const QString& from, const QString& to) {
  return vrtext::fromWord() + from + vrtext::toWord() + to;
}

}  // namespace

// ================================================================ by VAT type

VatTypeReportWindow::VatTypeReportWindow(Database& db, VatReportSide side, const QString& from, const QString& to,
                                         QWidget* parent)
    : QDialog(parent),
      db_(db),
      texts_(vatTypeReportTexts(side)),
      from_(from),
      to_(to),
      taxable_(new VatTypeModel(false, this)),
      exempt_(new VatTypeModel(true, this)),
      taxableFilter_(new VatReportRowsFilter(0, this)),
      exemptFilter_(new VatReportRowsFilter(0, this)) {
  // The constructor builds the window and reads the percents, but loads no rows or totals; that
  // waits for the first showEvent().
  setObjectName(QStringLiteral("frmVATIncluded"));
  setWindowTitle(texts_.caption);
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  auto* layout = new QVBoxLayout(this);

  pnlTop = new QLabel(this);
  pnlTop->setObjectName(QStringLiteral("pnlTop"));
  pnlTop->setAlignment(Qt::AlignCenter);
  QFont bold = pnlTop->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() + 1);
  pnlTop->setFont(bold);
  pnlTop->setMargin(6);
  pnlTop->setAutoFillBackground(true);
  // The selector names the label by its object name, so the yellow applies to it alone. Renaming
  // the object would lose the colour.
  if (texts_.purchase) pnlTop->setStyleSheet(QStringLiteral("QLabel#pnlTop { ") + kVatPurchaseYellow + QStringLiteral(" }"));
  layout->addWidget(pnlTop);

  auto* searchRow = new QHBoxLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  btnRange = captioned(new QPushButton(this), vrtext::setRange());
  // The object name differs from the member's name, so a lookup by object name has to ask for
  // BitBtn4.
  btnRange->setObjectName(QStringLiteral("BitBtn4"));
  searchRow->addWidget(buddyLabel(vrtext::searchLabel(), edtSearch, this));
  searchRow->addWidget(edtSearch, 1);
  searchRow->addWidget(btnRange);
  layout->addLayout(searchRow);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // Makes the empty grid tabs 0 to 3. The totals tab is added after them, which gives it index 4;
  // the page constants used as tab indexes depend on this order.
  for (int i = 0; i < 4; ++i) {
    auto* page = new QWidget(PageControl1);
    pageLayouts_[i] = new QVBoxLayout(page);
    pageLayouts_[i]->setContentsMargins(2, 2, 2, 2);
    PageControl1->addTab(page, texts_.pages[i]);
  }
  layout->addWidget(PageControl1, 1);

  // The taxable grid with its sums, moved onto page 0 or 1.
  taxableFilter_->setSourceModel(taxable_);
  // Sorting compares the EditRole values rather than the texts on display. The header clicks
  // connected further down use this role.
  taxableFilter_->setSortRole(Qt::EditRole);
  taxablePanel_ = new QWidget(this);
  auto* taxableLayout = new QVBoxLayout(taxablePanel_);
  taxableLayout->setContentsMargins(0, 0, 0, 0);
  DBGrid1 = vatReportGrid(taxablePanel_, taxableFilter_, "DBGrid1");
  taxableLayout->addWidget(DBGrid1, 1);
  auto* taxableSums = new QHBoxLayout;
  lblSumCaption = new QLabel(taxablePanel_);
  edtSumPrice = vatSumEdit(taxablePanel_, "edtSumPrice");
  edtSumVAT = vatSumEdit(taxablePanel_, "edtSumVAT");
  edtSumMuni = vatSumEdit(taxablePanel_, "edtSumMuni");
  edtSumFinal = vatSumEdit(taxablePanel_, "edtSumFinal");
  // This field is in no layout, so it is kept hidden; showPage() still writes the gross sum into
  // it.
  edtSumFinal->hide();
  btnprint = captioned(new QPushButton(taxablePanel_), vrtext::printPage());
  btnprint->setObjectName(QStringLiteral("btnprint"));
  BitBtn2 = captioned(new QPushButton(taxablePanel_), vrtext::columnsButton());
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  taxableSums->addWidget(lblSumCaption);
  taxableSums->addWidget(edtSumPrice);
  taxableSums->addWidget(new QLabel(vrtext::vatWord(), taxablePanel_));
  taxableSums->addWidget(edtSumVAT);
  taxableSums->addWidget(new QLabel(vrtext::muniWord(), taxablePanel_));
  taxableSums->addWidget(edtSumMuni);
  taxableSums->addStretch(1);
  taxableSums->addWidget(BitBtn2);
  taxableSums->addWidget(btnprint);
  taxableLayout->addLayout(taxableSums);

  // The exempt grid with its sum, moved onto page 2 or 3.
  exemptFilter_->setSourceModel(exempt_);
  exemptFilter_->setSortRole(Qt::EditRole);
  exemptPanel_ = new QWidget(this);
  auto* exemptLayout = new QVBoxLayout(exemptPanel_);
  exemptLayout->setContentsMargins(0, 0, 0, 0);
  DBGrid2 = vatReportGrid(exemptPanel_, exemptFilter_, "DBGrid2");
  exemptLayout->addWidget(DBGrid2, 1);
  auto* exemptSums = new QHBoxLayout;
  lblSumFreeCaption = new QLabel(exemptPanel_);
  edtSumTaxFree = vatSumEdit(exemptPanel_, "edtSumTaxFree");
  BitBtn1 = captioned(new QPushButton(exemptPanel_), vrtext::printPage());
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn3 = captioned(new QPushButton(exemptPanel_), vrtext::columnsButton());
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  exemptSums->addWidget(lblSumFreeCaption);
  exemptSums->addWidget(edtSumTaxFree);
  exemptSums->addStretch(1);
  exemptSums->addWidget(BitBtn3);
  exemptSums->addWidget(BitBtn1);
  exemptLayout->addLayout(exemptSums);
  // Starting places for the two panels. showPage() moves them later, so pages 1 and 3 have no
  // panel until they are opened.
  pageLayouts_[0]->addWidget(taxablePanel_);
  pageLayouts_[2]->addWidget(exemptPanel_);

  // The totals page.
  pgTotals = new QWidget(PageControl1);
  pgTotals->setObjectName(QStringLiteral("pgTotals"));
  pgTotals->setAutoFillBackground(true);
  if (texts_.purchase)
    pgTotals->setStyleSheet(QStringLiteral("QWidget#pgTotals { ") + kVatPurchaseYellow + QStringLiteral(" }"));
  auto* totals = new QGridLayout(pgTotals);
  edtTotalSell = vatSumEdit(pgTotals, "edtTotalSell");
  edtTotalVAT = vatSumEdit(pgTotals, "edtTotalVAT");
  edtTotalMuni = vatSumEdit(pgTotals, "edtTotalMuni");
  edtTotalFree = vatSumEdit(pgTotals, "edtTotalFree");
  edtVATPercent = vatSumEdit(pgTotals, "edtVATPercent");
  edtMuniPercent = vatSumEdit(pgTotals, "edtMuniPercent");
  edtTotalPercent = vatSumEdit(pgTotals, "edtTotalPercent");
  auto label = [this](const QString& text) { return new QLabel(text, pgTotals); };
  totals->addWidget(label(texts_.totalsLabels[0]), 0, 0, 1, 2);
  totals->addWidget(label(texts_.totalsLabels[1]), 0, 2);
  totals->addWidget(label(texts_.pages[kVatPageTotals]), 1, 0);
  totals->addWidget(edtTotalSell, 1, 1);
  totals->addWidget(label(vrtext::vatWord()), 2, 0);
  totals->addWidget(edtTotalVAT, 2, 1);
  totals->addWidget(label(vrtext::muniWord()), 3, 0);
  totals->addWidget(edtTotalMuni, 3, 1);
  totals->addWidget(label(texts_.totalsLabels[2]), 4, 0, 1, 2);
  totals->addWidget(label(texts_.totalsLabels[3]), 4, 2);
  totals->addWidget(label(texts_.pages[kVatPageTotals]), 5, 0);
  totals->addWidget(edtTotalFree, 5, 1);
  totals->addWidget(label(vrtext::vatPercentLabel()), 6, 0);
  totals->addWidget(edtVATPercent, 6, 1);
  totals->addWidget(label(vrtext::muniPercentLabel()), 7, 0);
  totals->addWidget(edtMuniPercent, 7, 1);
  totals->addWidget(label(vrtext::totalPercentLabel()), 8, 0);
  totals->addWidget(edtTotalPercent, 8, 1);
  // Column 3 and row 9 hold nothing and take the spare room, which keeps the labels and fields
  // close together.
  totals->setColumnStretch(3, 1);
  totals->setRowStretch(9, 1);
  PageControl1->addTab(pgTotals, texts_.pages[kVatPageTotals]);

  // The columns shown at first, then the stored choice.
  for (int c : {kVtDate, kVtNumber, kVtPerson, kVtCode, kVtWarehouse, kVtUnitPrice, kVtDiscount, kVtGroup})
    DBGrid1->setColumnHidden(taxable_->columnOf(static_cast<VatTypeColumn>(c)), true);
  for (int c : {kVtDate, kVtNumber, kVtPerson, kVtCode, kVtWarehouse, kVtGroup})
    DBGrid2->setColumnHidden(exempt_->columnOf(static_cast<VatTypeColumn>(c)), true);
  DBGrid1->setColumnWidth(taxable_->columnOf(kVtRow), 45);
  DBGrid2->setColumnWidth(exempt_->columnOf(kVtRow), 45);
  DBGrid1->setColumnWidth(taxable_->columnOf(kVtArticle), 220);
  DBGrid2->setColumnWidth(exempt_->columnOf(kVtArticle), 220);
  restoreGridColumns(DBGrid1, kVatTaxableGridName);
  restoreGridColumns(DBGrid2, kVatExemptGridName);
  sortOnHeaderClicks(DBGrid1, taxableFilter_);
  sortOnHeaderClicks(DBGrid2, exemptFilter_);

  // Grid and name are captured by value in the inner lambda, because it runs long after this call
  // has ended.
  auto columnsMenu = [this](QTableView* grid, const QString& name) {
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, name](const QPoint& at) {
      QMenu menu(this);
      captioned(menu.addAction(QString(), this, guarded(this, [grid, name] { chooseGridColumns(grid, name); })),
                vrtext::visibleColumns());
      // The signal gives the point in viewport coordinates, so it is mapped by the viewport and
      // not by the grid, whose header would shift the menu.
      menu.exec(grid->viewport()->mapToGlobal(at));
    });
  };
  columnsMenu(DBGrid1, kVatTaxableGridName);
  columnsMenu(DBGrid2, kVatExemptGridName);
  connect(BitBtn2, &QPushButton::clicked, this, guarded(this, [this] { chooseGridColumns(DBGrid1, kVatTaxableGridName); }));
  connect(BitBtn3, &QPushButton::clicked, this, guarded(this, [this] { chooseGridColumns(DBGrid2, kVatExemptGridName); }));
  connect(btnprint, &QPushButton::clicked, this, guarded(this, [this] { printPage(); }));
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { printPage(); }));
  connect(btnRange, &QPushButton::clicked, this, guarded(this, [this] { chooseRange(); }));
  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& text) { search(text); });
  // The guard keeps a failing load from throwing out of the slot into Qt's event loop, and the
  // lambda around it carries the page number.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
    guard(windowTitle(), [this, page] { showPage(page); });
  });

  // The percents of the first range's year stay on the totals page.
  percents_ = vatPercentsOf(db_, from_ + QStringLiteral("-00:00:00"));
  edtVATPercent->setText(shortestDecimal(percents_.vat));
  edtMuniPercent->setText(shortestDecimal(percents_.muni));
  edtTotalPercent->setText(shortestDecimal(percents_.total()));
  // The signal is blocked because changing the tab would run showPage() at once, before the window
  // is shown; showEvent() makes that first call instead.
  PageControl1->blockSignals(true);
  PageControl1->setCurrentIndex(kVatPageTotals);
  PageControl1->blockSignals(false);
  resize(1100, 640);
}

VatTypeReportWindow::~VatTypeReportWindow() {
  // Proxies and grids are children of the dialog and are deleted by the base destructor, so the
  // grids let go of their models while everything still exists.
  DBGrid1->setModel(nullptr);
  DBGrid2->setModel(nullptr);
}

void VatTypeReportWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window can get several show events, for example after being hidden. Loading and maximizing
  // happen on the first one, so a size set later by the user is kept.
  if (shownOnce_) return;
  shownOnce_ = true;
  setWindowState(windowState() | Qt::WindowMaximized);
  guard(windowTitle(), [this] { showPage(PageControl1->currentIndex()); });
}

QTableView* VatTypeReportWindow::activeGrid() const {
  // The totals page lies above kVatPageExempt and so also answers DBGrid2; printPage() leaves
  // before asking on that page.
  return PageControl1->currentIndex() >= kVatPageExempt ? DBGrid2 : DBGrid1;
}

void VatTypeReportWindow::search(const QString& text) {
  try {
    // The open tab decides which proxy gets the text. The article column is then looked up in the
    // model that belongs to the same proxy.
    const bool exemptPage = PageControl1->currentIndex() >= kVatPageExempt;
    GridSearchFilter* filter = exemptPage ? exemptFilter_ : taxableFilter_;
    VatTypeModel* model = exemptPage ? exempt_ : taxable_;
    filter->filterGridSearch(text, model->columnOf(kVtArticle));
  } catch (const std::exception& e) {
    failWith(windowTitle(), vrtext::searchError(), e);
  }
}

void VatTypeReportWindow::showPage(int page) {
  edtSearch->clear();
  // Two lines, page title and range. printPage() takes this text as the heading of the print.
  pnlTop->setText(texts_.pages[page] + QStringLiteral("\r\n") + vatRangeLine(from_, to_));
  // Must return here, because pageLayouts_ is filled for pages 0 to 3 and has no entry for the
  // totals page.
  if (page == kVatPageTotals) {
    const VatTypeTotals t = vatTypeTotals(db_, texts_, from_, to_);
    edtTotalSell->setText(formatAmount(t.net));
    edtTotalVAT->setText(formatAmount(t.vat));
    edtTotalMuni->setText(formatAmount(t.muni));
    edtTotalFree->setText(formatAmount(t.exempt));
    return;
  }
  const QString kind = texts_.pageKinds[page];
  const bool exemptPage = page >= kVatPageExempt;
  QWidget* panel = exemptPage ? exemptPanel_ : taxablePanel_;
  // Adding the panel to this layout takes it out of the page it was on. Going from page 0 to page
  // 1, for example, carries the taxable grid and its sum fields along and leaves page 0 empty
  // until it is opened again.
  pageLayouts_[page]->addWidget(panel);
  // Qt hides a widget when its parent changes, so the panel has to be shown again.
  panel->show();
  // The unit price of the page: the row price, or `ghymat` on the return pages.
  sums_ = vatTypePageSums(db_, page, kind, from_, to_);
  // The exempt panel has a single sum field and shows just the net amount; the taxable panel shows
  // net, VAT and municipal sums.
  if (exemptPage) {
    exempt_->setRows(loadVatTypeRows(db_, page, kind, from_, to_));
    lblSumFreeCaption->setText(vatTypePageSumCaption(texts_, page));
    edtSumTaxFree->setText(formatAmount(sums_.net));
  } else {
    taxable_->setRows(loadVatTypeRows(db_, page, kind, from_, to_));
    lblSumCaption->setText(vatTypePageSumCaption(texts_, page));
    edtSumPrice->setText(formatAmount(sums_.net));
    edtSumVAT->setText(formatAmount(sums_.vat));
    edtSumMuni->setText(formatAmount(sums_.muni));
    edtSumFinal->setText(formatAmount(sums_.gross));
  }
}

bool VatTypeReportWindow::setRange(const QString& from, const QString& to) {
  try {
    // Checked before anything is stored, so a refused range leaves the old dates and the shown
    // page as they were. Exceptions that are not an AppError pass on to the caller.
    checkVatReportArchive(db_, from, to);
  } catch (const AppError& e) {
    fail(windowTitle(), e.text());
    return false;
  }
  from_ = from;
  to_ = to;
  // Reloads the open page alone. The others need no reload now, since opening a tab runs
  // showPage() with the new dates.
  showPage(PageControl1->currentIndex());
  return true;
}

void VatTypeReportWindow::chooseRange() {
  QString from;
  QString to;
  const int result = getDateRangeFrom(from, to, QString(), QString(), this);
  // Cancelling ends quietly, while another result that is not a chosen range brings a message.
  if (result == kDateRangeCancelled) return;
  if (result != kDateRangeChosen) {
    inform(windowTitle(), vrtext::chooseRange());
    return;
  }
  // The result can be ignored, as setRange() has already reported a refusal itself.
  setRange(from, to);
}

void VatTypeReportWindow::printPage() {
  const int page = PageControl1->currentIndex();
  // The totals page has no grid to print.
  if (page == kVatPageTotals) return;
  edtSearch->clear();
  QTableView* grid = activeGrid();
  const VatTypeModel* model = page >= kVatPageExempt ? exempt_ : taxable_;
  GridPrintOptions options;
  options.dateColumn = model->columnOf(kVtDate);
  // Goes through the positions of this page's model and asks what each one holds, the reverse of
  // columnOf(). If the VAT column stands at position 6, then 6 joins the numeric columns.
  for (int c = 0; c < model->columnCount(); ++c) {
    switch (model->columnAt(c)) {
      case kVtTotal: case kVtNumber: case kVtCode: case kVtQuantity: case kVtUnitPrice: case kVtDiscount: case kVtVat:
      case kVtMuni: case kVtFinal:
        options.numericColumns << c;
        break;
      default: break;
    }
  }
  options.printAllRows = true;
  // The footer uses the sums that showPage() stored when this page was last loaded.
  printGrid(grid, pnlTop->text(), vatTypePageFooter(texts_, page, sums_, percents_), options, currentPrintSettings());
}

// Accepting, rejecting and closing a visible dialog all end in done(), so the column choices are
// stored whichever way the window is left.
void VatTypeReportWindow::done(int result) {
  saveVatGridColumns(DBGrid1, kVatTaxableGridName);
  saveVatGridColumns(DBGrid2, kVatExemptGridName);
  QDialog::done(result);
}

// ================================================================ per row

Vat3ReportWindow::Vat3ReportWindow(Database& db, VatReportSide side, QWidget* parent)
    : QDialog(parent),
      db_(db),
      side_(side),
      model_(new Vat3Model(this)),
      filter_(new GridSearchFilter(this)) {
  const bool sales = side == VatReportSide::Sales;
  setObjectName(sales ? QStringLiteral("frmVAT3Sell") : QStringLiteral("frmVAT3Buy"));
  setWindowTitle(sales ? vrtext::vat3SellCaption() : vrtext::vat3BuyCaption());
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // Gives the model its side, with no rows yet, before the grid is built on it.
  model_->setRows(side_, {});
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  BitBtn4 = captioned(new QPushButton(this), vrtext::setRange());
  BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
  btnprint = captioned(new QPushButton(this), vrtext::vat3Print());
  btnprint->setObjectName(QStringLiteral("btnprint"));
  BitBtn1 = captioned(new QPushButton(this), vrtext::vat3Excel());
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = captioned(new QPushButton(this), vrtext::vat3Columns());
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  top->addWidget(buddyLabel(vrtext::searchLabel(), edtSearch, this));
  top->addWidget(edtSearch, 1);
  for (QPushButton* b : {BitBtn4, btnprint, BitBtn1, BitBtn2}) top->addWidget(b);
  layout->addLayout(top);

  filter_->setSourceModel(model_);
  filter_->setSortRole(Qt::EditRole);
  gSell = vatReportGrid(this, filter_, "gSell");
  // Columns from this constant on start hidden. The restore below comes later, so a stored choice
  // can bring them back.
  for (int c = kVat3FirstVisibleColumns; c < kVat3ColumnCount; ++c) gSell->setColumnHidden(c, true);
  gSell->setColumnWidth(kV3Article, 220);
  widenDateColumn(gSell, kV3Date);
  restoreGridColumns(gSell, kVat3GridName);
  sortOnHeaderClicks(gSell, filter_);
  layout->addWidget(gSell, 1);

  auto* sums = new QGridLayout;
  edtSumSell = vatSumEdit(this, "edtSumSell");
  edtSumVATSell = vatSumEdit(this, "edtSumVATSell");
  edtSumRetSell = vatSumEdit(this, "edtSumRetSell");
  edtSumVATRetSell = vatSumEdit(this, "edtSumVATRetSell");
  edtFinalSell = vatSumEdit(this, "edtFinalSell");
  edtFinalVAT = vatSumEdit(this, "edtFinalVAT");
  // Places a caption and its field as a pair: pair n takes grid columns 2n and 2n + 1. Pair 2
  // therefore fills columns 4 and 5, and the empty column 6 takes the spare width.
  auto add = [&](int row, int column, const QString& caption, QLineEdit* edit) {
    sums->addWidget(new QLabel(caption, this), row, column * 2);
    sums->addWidget(edit, row, column * 2 + 1);
  };
  add(0, 0, sales ? vrtext::vat3SellSum() : vrtext::vat3BuySum(), edtSumSell);
  add(1, 0, sales ? vrtext::vat3SellVat() : vrtext::vat3BuyVat(), edtSumVATSell);
  add(0, 1, sales ? vrtext::vat3SellReturnSum() : vrtext::vat3BuyReturnSum(), edtSumRetSell);
  add(1, 1, sales ? vrtext::vat3SellReturnVat() : vrtext::vat3BuyReturnVat(), edtSumVATRetSell);
  add(0, 2, sales ? vrtext::vat3SellNet() : vrtext::vat3BuyNet(), edtFinalSell);
  add(1, 2, vrtext::vat3NetVat(), edtFinalVAT);
  sums->setColumnStretch(6, 1);
  layout->addLayout(sums);

  // This slot is not wrapped by guarded(), so it catches a failing search itself and shows the
  // search message.
  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
    try {
      filter_->filterGridSearch(text, kV3Article);
    } catch (const std::exception& e) {
      failWith(windowTitle(), vrtext::searchError(), e);
    }
  });
  connect(BitBtn4, &QPushButton::clicked, this, guarded(this, [this] { chooseRange(false); }));
  connect(btnprint, &QPushButton::clicked, this, guarded(this, [this] { printReport(); }));
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { exportExcel(); }));
  connect(BitBtn2, &QPushButton::clicked, this, guarded(this, [this] { chooseGridColumns(gSell, kVat3GridName); }));
  // Built once as a child of the dialog and opened again at each right click, unlike the menus of
  // the first window, which are made anew each time.
  auto* popup = new QMenu(this);
  captioned(popup->addAction(QString(), this, guarded(this, [this] { showSelectedSums(); })),
            vrtext::vat3SelectedSum());
  connect(gSell, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->exec(gSell->viewport()->mapToGlobal(at)); });
  // An empty range gives an empty list, and the sum fields are filled from no rows. Real rows come
  // once a range has been chosen.
  loadReport(QString(), QString());
  resize(1100, 640);
}

// The grid lets go of the proxy while both still exist, as in the first window.
Vat3ReportWindow::~Vat3ReportWindow() { gSell->setModel(nullptr); }

void Vat3ReportWindow::chooseRange(bool preset) {
  QString from;
  QString to;
  const QString today = FiscalYearGuard::today();
  // With preset, the dialog gets the dates from 200 days before today up to today; without it,
  // both are empty. The button in this window asks without preset.
  const int result = preset ? getDateRangeFrom(from, to, shamsiMinusDays(today, 200), today, this)
                            : getDateRangeFrom(from, to, QString(), QString(), this);
  if (result == kDateRangeCancelled) return;
  if (result != kDateRangeChosen) {
    inform(windowTitle(), vrtext::chooseRange());
    return;
  }
  loadReport(from, to);
}

void Vat3ReportWindow::loadReport(const QString& from, const QString& to) {
  // Clearing the line also resets the proxy's search through textChanged, so the new rows are not
  // filtered by an old text.
  edtSearch->clear();
  // An empty start date means no range, and the database is then not asked at all.
  model_->setRows(side_, from.isEmpty() ? std::vector<Vat3Row>{} : loadVat3Rows(db_, side_, from, to));
  // Summed over the model's rows, not the proxy's, so a later search or sort leaves the fields
  // unchanged.
  const Vat3Sums s = vat3Sums(side_, model_->rows());
  edtSumSell->setText(formatAmount(s.amount));
  edtSumVATSell->setText(formatAmount(s.vat));
  edtSumRetSell->setText(formatAmount(s.returnAmount));
  edtSumVATRetSell->setText(formatAmount(s.returnVat));
  edtFinalSell->setText(formatAmount(s.netAmount()));
  edtFinalVAT->setText(formatAmount(s.netVat()));
}

QList<int> Vat3ReportWindow::selectedSourceRows() const {
  QList<int> rows;
  // The selection holds proxy rows, while vat3Sums() works on the model's rows, so each one is
  // mapped. After a sort, grid rows 0 and 1 may be model rows 7 and 2.
  for (const QModelIndex& i : gSell->selectionModel()->selectedRows()) rows << filter_->mapToSource(i).row();
  // Selected rows come in no fixed order; sorting returns them in model order, here 2 and then 7.
  std::sort(rows.begin(), rows.end());
  return rows;
}

Vat3Sums Vat3ReportWindow::selectedSums() const {
  const QList<int> rows = selectedSourceRows();
  // The third argument limits the sums to these rows; loadReport() leaves it out to sum the whole
  // list.
  return vat3Sums(side_, model_->rows(), &rows);
}

void Vat3ReportWindow::showSelectedSums() {
  // The current cell is noted before the message and set again afterwards. The sums are taken
  // first, because setting the current cell can change the selection.
  const QModelIndex current = gSell->currentIndex();
  const Vat3Sums s = selectedSums();
  inform(windowTitle(), vrtext::vat3SelectedSumText(formatAmount(s.netAmount()), formatAmount(s.netVat())));
  if (current.isValid()) gSell->setCurrentIndex(current);
}

void Vat3ReportWindow::printReport() {
  GridPrintOptions options;
  // -1 tells the print that there is no date column, for when the user has hidden it.
  options.dateColumn = gSell->isColumnHidden(kV3Date) ? -1 : kV3Date;
  options.printAllRows = true;
  // The footer takes the texts of the two net fields, so it shows the sums of the whole loaded
  // range whatever is selected or searched.
  printGrid(gSell, windowTitle(), vrtext::vat3PrintFooter(edtFinalSell->text(), edtFinalVAT->text()), options,
            currentPrintSettings());
}

void Vat3ReportWindow::exportExcel() { ExcelExportDialog::createForm(gSell); }

void Vat3ReportWindow::done(int result) {
  // Sales and purchase windows store under the same name, so the one closed last sets the columns
  // for both.
  saveVatGridColumns(gSell, kVat3GridName);
  QDialog::done(result);
}
