/*
 * Shows the two marketer reports, one by invoices and one by goods, and connects them and the
 * percents window to the program's actions. A report opens empty and at once asks for its choices;
 * accepting them runs apply, which fills the model, sets the title and the footer and selects the
 * last row. The common base window does the searching, printing and summing, while the two
 * subclasses supply the model, the columns and the texts through virtual methods. A filter lies
 * between model and list, so shown rows are turned into source rows before the model sums them.
 * Two pointers keep one open window of each report.
 */
#include "invoicing/ui/marketer_report_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include "books/menu_texts.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/menu_actions.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "invoicing/marketer.h"
#include "invoicing/marketer_texts.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/marketer_lookup_box.h"
#include "invoicing/ui/marketer_percents_window.h"
#include "printing/column_choices.h"
#include "printing/print_settings.h"
#include "printing/ui/column_chooser_dialog.h"

namespace {

// Set by the constructors and cleared in closeEvent as well as in the destructors. Closing alone
// does not destroy the window at once, and in between instance must not hand out a window that is
// going away.
MarketerInvoicesWindow* gOpenMarketerInvoices = nullptr;
MarketerGoodsWindow* gOpenMarketerGoods = nullptr;

// The search of the reports: the row column counts the rows as they show.
class MarketerReportFilter : public GridSearchFilter {
 public:
  using GridSearchFilter::GridSearchFilter;
  // The number comes from the position in the filter, not from the model, so the first row shown
  // is 1 after a sort or a search too.
  QVariant data(const QModelIndex& index, int role) const override {
    if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) return index.row() + 1;
    return GridSearchFilter::data(index, role);
  }
};

// The window is placed first so that the choice dialog opens over it. Cancelling that dialog
// leaves the report open without having been filled.
void placeOpenedReport(ActionHost& host, MarketerReportWindow* window) {
  host.openChild(window, QPoint(10, 10));
  window->sortClick();
}

}  // namespace

// ------------------------------------------------------------ choice dialog

MarketerReportChoiceDialog::MarketerReportChoiceDialog(Database& db, const MarketerReportChoices& current,
                                                       QWidget* parent)
    : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("frmMarketerSort"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(mktext::sortCaption());
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  chkMarketer = new QCheckBox(mktext::marketerLabel(), this);
  // Ticked at each opening, whatever the last run used; `current` brings just the code for the
  // box. Unticking it is the way to ask for all marketers.
  chkMarketer->setChecked(true);
  cmbMarketer = new MarketerLookupBox(this);
  grid->addWidget(chkMarketer, 0, 0);
  grid->addWidget(cmbMarketer, 0, 1, 1, 3);
  chktarikh = new QCheckBox(mktext::dateFrom(), this);
  edttarikh0 = new DateEdit(this);
  edttarikh1 = new DateEdit(this);
  grid->addWidget(chktarikh, 1, 0);
  grid->addWidget(edttarikh0, 1, 1);
  grid->addWidget(buddyLabel(mktext::dateTo(), edttarikh1, this), 1, 2);
  grid->addWidget(edttarikh1, 1, 3);
  chkDoNotShowTemp = new QCheckBox(mktext::hideTemporary(), this);
  chkDoNotShowTemp->setChecked(true);
  grid->addWidget(chkDoNotShowTemp, 2, 0, 1, 4);
  layout->addLayout(grid);
  const OkCancel buttons = addOkCancelRow(layout, this, mktext::sortOk(), mktext::sortCancel());
  btnOk = buttons.ok;
  btnCancel = buttons.cancel;
  connect(btnOk, &QPushButton::clicked, this, guarded(this, [this] { okClicked(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Used by the check box and once directly further down, when the earlier choices are filled in.
  auto dates = [this](bool on) {
    edttarikh0->setEnabled(on);
    edttarikh1->setEnabled(on);
  };
  connect(chktarikh, &QCheckBox::toggled, this, dates);
  connect(chkMarketer, &QCheckBox::toggled, cmbMarketer, &QWidget::setEnabled);
  QLineEdit* edit = cmbMarketer->lineEdit();
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu changes which persons the box offers. The group is a shared setting, not one of this
  // dialog, so it stays in force after Cancel.
  connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
    QMenu menu(this);
    captioned(menu.addAction(QString(), this, guarded(this, [this] {
                if (askMarketerGroup(db_)) reloadPersons();
              })),
              settletext::onlyMarketersItem());
    captioned(menu.addAction(QString(), this, guarded(this, [this] {
                clearMarketerGroup(db_);
                reloadPersons();
              })),
              settletext::allPersonsItem());
    menu.exec(edit->mapToGlobal(at));
  });
  reloadPersons();

  // The window's choices.
  cmbMarketer->setCode(current.marketerId);
  chktarikh->setChecked(current.hasRange());
  edttarikh0->setDate(current.fromDate);
  edttarikh1->setDate(current.toDate);
  // Needed besides the toggled signal: without an earlier range the box goes from unticked to
  // unticked, no signal is sent, and the date fields would stay enabled.
  dates(current.hasRange());
  chkDoNotShowTemp->setChecked(current.hideTemporary);

  // The order in which Enter walks the dialog. All controls are listed, and eventFilter skips
  // those that are disabled at the time.
  chain_ << chkMarketer << cmbMarketer << chktarikh << edttarikh0 << edttarikh1 << chkDoNotShowTemp << btnOk
         << btnCancel;
  for (QWidget* w : chain_) w->installEventFilter(this);
  setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
}

// Called at the start and after the group changes from the context menu, so the box follows the
// group in force.
void MarketerReportChoiceDialog::reloadPersons() { cmbMarketer->setRows(marketerLookup(db_)); }

// A part whose box is unticked keeps the defaults of MarketerReportChoices, so a name or date
// still standing in a disabled field does not reach the report.
MarketerReportChoices MarketerReportChoiceDialog::choices() const {
  MarketerReportChoices c;
  if (chkMarketer->isChecked()) {
    c.marketerId = cmbMarketer->code();
    c.marketerName = cmbMarketer->name();
  }
  if (chktarikh->isChecked()) {
    c.fromDate = edttarikh0->text();
    c.toDate = edttarikh1->text();
  }
  c.hideTemporary = chkDoNotShowTemp->isChecked();
  return c;
}

// Checks stop at the first failing field, which gets the focus while the dialog stays open. Fields
// whose box is unticked are not checked.
void MarketerReportChoiceDialog::okClicked() {
  // code gives -1 for an empty text and for a name that matches no row, so both are refused here.
  if (chkMarketer->isChecked() && cmbMarketer->code() == -1) {
    fail(windowTitle(), mktext::chooseMarketer());
    cmbMarketer->setFocus();
    return;
  }
  if (chktarikh->isChecked()) {
    for (DateEdit* e : {edttarikh0, edttarikh1})
      if (!validateShamsiDate(e, false)) {
        e->setFocus();
        return;
      }
  }
  accept();
}

bool MarketerReportChoiceDialog::eventFilter(QObject* watched, QEvent* event) {
  auto chain = [this](QWidget* from, bool back) -> QWidget* {
    // With the dates off, Enter on the date box (2) steps over 3 and 4 and lands on 5, the box for
    // temporary invoices.
    int at = static_cast<int>(chain_.indexOf(from));
    if (at < 0) return nullptr;
    // Past the controls that are off.
    do at += back ? -1 : 1;
    while (at >= 0 && at < chain_.size() && !chain_.at(at)->isEnabled());
    // Going past an end leaves the index at -1 or 8, and the clamp brings it back to 0 or 7. The
    // first box and the cancel button are not disabled by this dialog, so the focus has somewhere
    // to land.
    return chain_.value(std::clamp(at, 0, static_cast<int>(chain_.size()) - 1));
  };
  if (handleEnterKey(watched, event, btnOk, btnCancel, chain)) return true;
  return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ report window

MarketerReportWindow::MarketerReportWindow(Database& db, QAbstractItemModel* model, const QString& gridName,
                                           QWidget* parent)
    : ListWindow(marketerReportTables(), Remember::Selected, parent),
      db_(db),
      filter_(new MarketerReportFilter(this)),
      gridName_(gridName) {
  // The same name serves as the object name and as the key under which the grid's columns are
  // stored, so it has to differ between the two reports.
  setObjectName(gridName);
  setLayoutDirection(Qt::RightToLeft);
  // Closing destroys the window, so a pointer to it must not be kept beyond that.
  setAttribute(Qt::WA_DeleteOnClose);
  filter_->setSourceModel(model);
  filter_->setSortRole(Qt::EditRole);
  QList<GridSearchFilter::ColumnKind> kinds;
  // Column 0 is filled by the filter and has no value in the model, so it is marked as computed.
  // The kinds are set once, which means the model must have its final column count here.
  for (int c = 0; c < model->columnCount(); ++c)
    kinds << (c == 0 ? GridSearchFilter::ColumnKind::Computed : GridSearchFilter::ColumnKind::Auto);
  filter_->setColumnKinds(kinds);
}

MarketerReportWindow::~MarketerReportWindow() = default;

// Called from the subclass constructors, once their model is in place. It creates footer_, so
// addFooter must come after it.
void MarketerReportWindow::build(const QList<int>& hiddenColumns, int currentColumn, int dateColumn) {
  dateColumn_ = dateColumn;
  outer_ = new QVBoxLayout(this);
  lblTlt = new QLabel(this);
  QFont bold = lblTlt->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() + 1);
  lblTlt->setFont(bold);
  lblTlt->setAlignment(Qt::AlignCenter);
  outer_->addWidget(lblTlt);
  auto* searchRow = new QHBoxLayout;
  QComboBox* search = searchBox();
  search->setToolTip(mktext::searchHint());
  search->lineEdit()->setPlaceholderText(mktext::searchHint());
  searchRow->addWidget(buddyLabel(mktext::searchLabel(), search, this));
  searchRow->addWidget(search, 1);
  outer_->addLayout(searchRow);
  outer_->addWidget(new QLabel(mktext::sortHint(), this));

  // The list gets the filter, not the model, so the rows it reports are filter rows; sourceRows
  // converts them.
  QHBoxLayout* row = addListRow(outer_, filter_, currentColumn, startupSettings().listHotTrack);
  search->show();
  // The search runs with each change of the text, so clearing the box brings all rows back.
  connect(search->lineEdit(), &QLineEdit::textChanged, this,
          [this](const QString& text) { filter_->filterGridAllColumns(text); });
  sortOnHeaderClicks(view(), filter_);
  ListCommands commands(this, row);
  btnsort = commands.add(mktext::sortButton(), guarded(this, [this] { sortClick(); }));
  btnprint = commands.add(mktext::printButton(), guarded(this, [this] { printList(); }));
  btnexcel = commands.add(mktext::excelButton(), guarded(this, [this] { exportRows(); }));
  btnrefresh = commands.add(mktext::refreshButton(), guarded(this, [this] { reload(); }));
  commands.box()->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  for (QPushButton* b : {btnsort, btnprint, btnexcel, btnrefresh}) b->installEventFilter(this);

  // Left empty here; the subclasses put their own totals into it.
  footer_ = new QGridLayout;
  outer_->addLayout(footer_);

  listMenu = new QMenu(this);
  captioned(listMenu->addAction(QString(), view(), &QTableView::selectAll), mktext::selectAllItem());
  captioned(listMenu->addAction(QString(), this, guarded(this, [this] { chooseGridColumns(view(), gridName_); })),
            mktext::visibleColumnsItem());
  listMenu->addSeparator();
  // The flag chooses the rows: false sums those the search leaves visible, true the selected ones.
  captioned(listMenu->addAction(QString(), this, guarded(this, [this] { showWageSum(false); })),
            mktext::wageSumAllItem());
  captioned(listMenu->addAction(QString(), this, guarded(this, [this] { showWageSum(true); })),
            mktext::wageSumSelectedItem());
  captioned(listMenu->addAction(QString(), this, guarded(this, [this] { showAmountSum(false); })),
            mktext::amountSumAllItem());
  captioned(listMenu->addAction(QString(), this, guarded(this, [this] { showAmountSum(true); })),
            mktext::amountSumSelectedItem());
  setListMenu(listMenu);

  QTableView* table = view();
  table->horizontalHeader()->setDefaultSectionSize(95);
  table->setColumnWidth(0, 45);
  // The defaults are hidden first and the stored columns applied after them, so that the user's
  // own choice can override the defaults. The date column is widened last, on top of either.
  for (int c : hiddenColumns) table->setColumnHidden(c, true);
  restoreGridColumns(table, gridName_);
  widenDateColumn(table, dateColumn_);
  resize(1000, 560);
  // Comes after resize, so that a remembered position can replace the default size.
  loadFormPos(this, QString(), false);
}

// Filling comes first because the footer and the selection read the new rows. If the filling
// throws, choices_ and the title still belong to the earlier run.
void MarketerReportWindow::apply(const MarketerReportChoices& c) {
  fill(c);
  choices_ = c;
  lblTlt->setText(marketerReportTitle(titleLead(), c));
  showFooter();
  // Selects the last row shown; an empty report has nothing to select.
  if (listRowCount() > 0) selectRows({listRowCount() - 1});
}

void MarketerReportWindow::sortClick() {
  MarketerReportChoiceDialog dialog(db_, choices_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Cleared before the rows change, so an old search does not hide part of the new report. A
  // cancelled dialog leaves search and rows alone.
  searchBox()->clearEditText();
  apply(dialog.choices());
}

// Runs the last accepted choices again and, unlike sortClick, keeps the search text.
void MarketerReportWindow::reload() { apply(choices_); }

bool MarketerReportWindow::searchKey(QKeyEvent*) { return false; }

bool MarketerReportWindow::eventFilter(QObject* watched, QEvent* event) {
  // Enter presses a command; Shift+Enter goes back to the one before it.
  if (auto* button = qobject_cast<QPushButton*>(watched); button && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key)) {
      if (key->modifiers() & Qt::ShiftModifier) focusPreviousChild();
      else button->click();
      return true;
    }
  }
  return ListWindow::eventFilter(watched, event);
}

// Takes rows as the list shows them. With a search or sort active, shown row 0 may be row 7 of the
// model, and the sums need the 7.
QList<int> MarketerReportWindow::sourceRows(const QList<int>& shownRows) const {
  QList<int> out;
  for (int r : shownRows) out << filter_->mapToSource(filter_->index(r, 0)).row();
  return out;
}

// Holds the rows that pass the search, in the order shown, so sums built on it follow the search.
QList<int> MarketerReportWindow::shownSourceRows() const {
  QList<int> rows;
  for (int r = 0; r < filter_->rowCount(); ++r) rows << r;
  return sourceRows(rows);
}

// The list is passed by pointer to restrict the sum. The footer calls the model without one, so
// with a search active this figure can be lower than the footer's.
void MarketerReportWindow::showWageSum(bool selectedOnly) {
  const QList<int> rows = selectedOnly ? selectedSourceRows() : shownSourceRows();
  inform(windowTitle(), mktext::wageSumLead() + formatAmount(wageSum(&rows)));
}

void MarketerReportWindow::showAmountSum(bool selectedOnly) {
  const QList<int> rows = selectedOnly ? selectedSourceRows() : shownSourceRows();
  inform(windowTitle(), mktext::amountSumLead() + formatAmount(amountSum(&rows)));
}

void MarketerReportWindow::printList() {
  GridPrintOptions options;
  options.dateColumn = dateColumn_;
  // Hidden columns are left out of the numeric ones handed to the printing options.
  for (int c : numericColumns())
    if (!view()->isColumnHidden(c)) options.numericColumns << c;
  // The footer is built by a callback from the rows actually printed, mapped to source rows, so
  // the printed totals match the printed lines.
  printRows(
      marketerPrintTitle(printLead(), choices_),
      [this](const QList<int>& printed) { return printFooter(sourceRows(printed)); }, options,
      currentPrintSettings());
}

// Click focus keeps the totals out of the Tab order while their text can still be selected and
// copied.
QLineEdit* MarketerReportWindow::footerEdit() {
  auto* e = new QLineEdit(this);
  e->setReadOnly(true);
  e->setLayoutDirection(Qt::LeftToRight);
  e->setMinimumWidth(150);
  e->setMaximumWidth(200);
  e->setFocusPolicy(Qt::ClickFocus);
  return e;
}

// Each total takes two grid columns, caption and field: number 2 uses columns 4 and 5, and column
// 6 gets the stretch. Between two totals the stretched column is the next caption's.
void MarketerReportWindow::addFooter(QGridLayout* footer, int column, const QString& caption, QLineEdit* edit) {
  footer->addWidget(buddyLabel(caption, edit, this), 0, column * 2);
  footer->addWidget(edit, 0, column * 2 + 1);
  footer->setColumnStretch(column * 2 + 2, 1);
}

// The position and the columns are saved while the view and filter still exist. The columns are
// stored by index, so changing the column order of a model changes what stored choices apply to.
void MarketerReportWindow::closeEvent(QCloseEvent* event) {
  saveFormPos(this);
  QList<ColumnChoice> columns;
  for (int c = 0; c < filter_->columnCount(); ++c)
    columns << ColumnChoice{!view()->isColumnHidden(c), view()->columnWidth(c)};
  saveColumnChoices(gridName_, columns);
  // Compared with this first, since a newer window may already hold the pointer.
  if (gOpenMarketerInvoices == this) gOpenMarketerInvoices = nullptr;
  if (gOpenMarketerGoods == this) gOpenMarketerGoods = nullptr;
  ListWindow::closeEvent(event);
}

// ---------------------------------------------------------------- invoices

MarketerInvoicesWindow::MarketerInvoicesWindow(Database& db, QWidget* parent)
    : MarketerReportWindow(db, new MarketerInvoiceModel, QStringLiteral("frmMarketerInvoices"), parent),
      model_(static_cast<MarketerInvoiceModel*>(filter()->sourceModel())) {
  // The model is created in the call to the base constructor, before this object can be its
  // parent. The filter does not take ownership, so without this line the model would never be
  // freed.
  model_->setParent(this);
  // The old window is closed before build runs, so its position and columns are stored by the time
  // the new window restores its own. Its closeEvent also clears the pointer before the next line
  // sets it.
  if (gOpenMarketerInvoices) gOpenMarketerInvoices->close();
  gOpenMarketerInvoices = this;
  setWindowTitle(mktext::invoiceReportCaption());
  // The listed columns start hidden and can be shown from the list menu. The person column is the
  // current one at the start.
  build({kMiMarketerCode, kMiWagePercent, kMiBalance, kMiPhone, kMiAddress, kMiMarketerNote, kMiInvoiceNote},
        kMiPerson, kMiDate);
  edtTotalPrice = footerEdit();
  edtTotal = footerEdit();
  addFooter(footer_, 0, mktext::amountTotalLabel(), edtTotalPrice);
  addFooter(footer_, 1, mktext::wageWithDiscountLabel(), edtTotal);
  // Stands until the first run, when apply writes the full title.
  lblTlt->setText(mktext::invoiceTitleLead());
}

MarketerInvoicesWindow::~MarketerInvoicesWindow() {
  // The old window is destroyed after its successor has registered, and the comparison keeps it
  // from wiping the new pointer.
  if (gOpenMarketerInvoices == this) gOpenMarketerInvoices = nullptr;
}

MarketerInvoicesWindow* MarketerInvoicesWindow::instance() { return gOpenMarketerInvoices; }

void MarketerInvoicesWindow::fill(const MarketerReportChoices& c) { model_->fill(db_, c); }

// These totals cover the whole model and change with apply, not with the search.
void MarketerInvoicesWindow::showFooter() {
  edtTotalPrice->setText(formatAmount(model_->amountSum()));
  edtTotal->setText(formatAmount(model_->wageSum()));
}

QString MarketerInvoicesWindow::titleLead() const { return mktext::invoiceTitleLead(); }
QString MarketerInvoicesWindow::printLead() const { return mktext::invoicePrintTitle(); }

// One line for the amounts and one for the wage, both over the source rows it is given.
QString MarketerInvoicesWindow::printFooter(const QList<int>& rows) const {
  return mktext::printAmounts() + formatAmount(model_->amountSum(&rows)) + QStringLiteral("\r\n") +
         mktext::printWage() + formatAmount(model_->wageSum(&rows));
}

QSet<int> MarketerInvoicesWindow::numericColumns() const {
  return {kMiNumber, kMiAmount, kMiMarketerCode, kMiWage, kMiWagePercent, kMiBalance, kMiPhone};
}

// ------------------------------------------------------------------- goods

MarketerGoodsWindow::MarketerGoodsWindow(Database& db, QWidget* parent)
    : MarketerReportWindow(db, new MarketerGoodsModel, QStringLiteral("frmMarketer_Articles"), parent),
      model_(static_cast<MarketerGoodsModel*>(filter()->sourceModel())) {
  // Same ownership as in the invoice report: the filter refers to the model, and this window frees
  // it.
  model_->setParent(this);
  // Closing comes before build here too, for the stored columns and position.
  if (gOpenMarketerGoods) gOpenMarketerGoods->close();
  gOpenMarketerGoods = this;
  setWindowTitle(mktext::goodsReportCaption());
  build({kMgGoodsCode, kMgGroup, kMgWarehouse, kMgPart, kMgRowNote, kMgMarketerCode, kMgBalance, kMgPhone,
         kMgAddress, kMgMarketerNote},
        kMgGoods, kMgDate);
  // The fields are added after build, which creates the layout they go into.
  edtTotalPrice = footerEdit();
  edtTotal = footerEdit();
  edtTotal_Discount = footerEdit();
  addFooter(footer_, 0, mktext::amountTotalLabel(), edtTotalPrice);
  addFooter(footer_, 1, mktext::wageWithoutDiscountLabel(), edtTotal);
  addFooter(footer_, 2, mktext::wageWithDiscountLabel(), edtTotal_Discount);
  lblTlt->setText(mktext::goodsTitleLead());
}

MarketerGoodsWindow::~MarketerGoodsWindow() {
  if (gOpenMarketerGoods == this) gOpenMarketerGoods = nullptr;
}

MarketerGoodsWindow* MarketerGoodsWindow::instance() { return gOpenMarketerGoods; }

void MarketerGoodsWindow::fill(const MarketerReportChoices& c) { model_->fill(db_, c); }

// This report has two wage totals: wageSum stands under the caption without discount,
// invoiceWageSum under the one with discount. printFooter keeps the same pairing, so change both
// together.
void MarketerGoodsWindow::showFooter() {
  edtTotalPrice->setText(formatAmount(model_->amountSum()));
  edtTotal->setText(formatAmount(model_->wageSum()));
  edtTotal_Discount->setText(formatAmount(model_->invoiceWageSum()));
}

QString MarketerGoodsWindow::titleLead() const { return mktext::goodsTitleLead(); }
QString MarketerGoodsWindow::printLead() const { return mktext::goodsPrintTitle(); }

QString MarketerGoodsWindow::printFooter(const QList<int>& rows) const {
  return mktext::printAmounts() + formatAmount(model_->amountSum(&rows)) + QStringLiteral("\r\n") +
         mktext::printWageWithout() + formatAmount(model_->wageSum(&rows)) + QStringLiteral("\r\n") +
         mktext::printWageWith() + formatAmount(model_->invoiceWageSum(&rows));
}

// Columns not listed here are printed as ordinary text.
QSet<int> MarketerGoodsWindow::numericColumns() const {
  return {kMgNumber, kMgQuantity, kMgMarketerCode, kMgWage, kMgWagePercent, kMgBalance, kMgPhone, kMgPrice,
          kMgDiscount};
}

// ------------------------------------------------------------------ opening

MarketerInvoicesWindow* openMarketerInvoices(ActionHost& host) {
  // Must come before the window is made, because the constructor already closes an open report of
  // the same kind.
  requireMarketerReportsRight();
  auto* window = new MarketerInvoicesWindow(host.database());
  placeOpenedReport(host, window);
  // The window deletes itself on closing, so the caller may use the pointer only while it is open.
  return window;
}

MarketerGoodsWindow* openMarketerGoods(ActionHost& host) {
  requireMarketerReportsRight();
  auto* window = new MarketerGoodsWindow(host.database());
  placeOpenedReport(host, window);
  return window;
}

void openMarketerPercents(ActionHost& host, int calcIndex) {
  // Without the right the user gets a message and the function returns normally, so callers cannot
  // tell a refusal from a closed window.
  if (!Session::instance().hasRight(QStringLiteral("b8"))) {
    fail(mktext::percentsCaption(), sessiontext::settingsRefused());
    return;
  }
  // The dialog lives on the stack and exec blocks until it is closed, so at the return its changes
  // are already written.
  MarketerPercentsWindow window(host.database(), calcIndex, host.dialogParent());
  window.exec();
}

// The callbacks keep a reference to the host, so it must outlive the registry entry and the bound
// actions.
void installMarketers(ActionHost& host) {
  // Lets other code open the percents window by its registered key, without including this
  // window's header.
  WindowRegistry::provide(kMarketerPercentsWindow, [&host](int calcIndex) {
    guard(mktext::percentsCaption(), [&] { openMarketerPercents(host, calcIndex); });
  });
  const QString percents = QStringLiteral("actMarketer");
  const QString invoices = QStringLiteral("actMarketerInvoices");
  const QString goods = QStringLiteral("actMarketerArticles");
  // The index is read when the action is triggered, not at installation, so a kind saved from the
  // combo's menu applies at the next opening.
  host.bindAction(percents, [&host] { openMarketerPercents(host, getLastMarketerCalcIndex()); });
  host.bindAction(invoices, [&host] { openMarketerInvoices(host); });
  host.bindAction(goods, [&host] { openMarketerGoods(host); });
  QMenu* menu = MenuActions::submenu(host.menu(menutext::otherOptionsMenu()), menutext::marketerSubmenu());
  // The menu order is set here and differs from the binding order: the two reports first, then the
  // percents.
  for (const QString& name : {invoices, goods, percents}) menu->addAction(host.action(name));
}
