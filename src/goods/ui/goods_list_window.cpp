/*
 * Shows the rows of the anbar table that the filter dialog's choices let through, with their
 * buying and selling totals, and starts the commands that work on the chosen rows. The choices
 * held by sort_ become a query in applyFilter, which fills model_; the totals, the boxes under the
 * table, the search and the commands then read from that model. Commands turn selected row numbers
 * into item codes or row copies before they open a dialog, since a refill renumbers the rows. One
 * file-wide pointer names the open window, and opening a second window closes the first.
 */
#include "goods/ui/goods_list_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/failures.h"
#include "foundation/help_window.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_item.h"
#include "goods/goods_search.h"
#include "goods/goods_texts.h"
#include "goods/goods_transfer.h"
#include "goods/ui/bulk_price_dialog.h"
#include "goods/ui/goods_filter_dialog.h"
#include "goods/ui/goods_import_dialog.h"
#include "goods/ui/goods_item_dialog.h"
#include "goods/ui/goods_print.h"
#include "goods/ui/goods_search_dialog.h"
#include "goods/ui/goods_transfer_dialog.h"

namespace {
// Points at the open window without owning it: the window deletes itself on close. Set by the
// constructor, cleared by closeEvent or the destructor, so it is null when no list is open.
GoodsListWindow* gOpenGoodsListWindow = nullptr;
}

QStringList goodsListTables() { return {QStringLiteral("anbar")}; }

GoodsListWindow* GoodsListWindow::instance() { return gOpenGoodsListWindow; }

GoodsListWindow::GoodsListWindow(Database& db, Database* prefDb, QWidget* parent)
    : ListWindow(goodsListTables(), Remember::Selected, parent), db_(db), prefDb_(prefDb) {
  // Closing runs the old window's closeEvent, which clears the pointer, so the new window must
  // register itself after this line and not before.
  if (gOpenGoodsListWindow) gOpenGoodsListWindow->close();
  gOpenGoodsListWindow = this;
  setObjectName(QStringLiteral("frmanbar"));
  setWindowTitle(gtext::bookWarehouse());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  const StartupSettings& s = startupSettings();

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);

  cmbsearch = searchBox();
  cmbsearch->setToolTip(gtext::searchHint());
  // "جستجوي جزيي": the partial search of the invoice windows.
  addSearchBoxOption(gtext::partialSearch(), QStringLiteral("jozi"));
  left->addWidget(cmbsearch);

  model_ = new GoodsListModel(this);
  QTableView* table = view();
  table->setModel(model_);
  table->setMouseTracking(s.listHotTrack);
  table->installEventFilter(this);
  setCurrentColumn(kColName);
  left->addWidget(table, 1);
  // A width of 0 keeps a column out of sight (the values, the second
  // prices): the style's least width of a section would show it.
  table->horizontalHeader()->setMinimumSectionSize(0);
  defaultColumnWidths();

  auto* totals = new QHBoxLayout;
  // The boxes start as children of the window; adding them to a layout moves them to that layout's
  // widget. The three price boxes thus end up inside pricesStrip_ and disappear with it when
  // several prices are not in use.
  auto readOnly = [this](const QString& hint) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    e->setToolTip(hint);
    return e;
  };
  edtSumBuy = readOnly(gtext::buyTotalHint());
  edtSumSale = readOnly(gtext::saleTotalHint());
  edtBarcode = readOnly(QString());
  totals->addWidget(new QLabel(gtext::buyTotal(), this));
  totals->addWidget(edtSumBuy);
  totals->addWidget(new QLabel(gtext::saleTotal(), this));
  totals->addWidget(edtSumSale);
  auto* barcodeLabel = new QLabel(gtext::colBarcode(), this);
  totals->addWidget(barcodeLabel);
  totals->addWidget(edtBarcode);
  barcodeLabel->setVisible(s.useBarcode);
  edtBarcode->setVisible(s.useBarcode);
  left->addLayout(totals);

  pricesStrip_ = new QWidget(this);
  auto* strip = new QHBoxLayout(pricesStrip_);
  strip->setContentsMargins(0, 0, 0, 0);
  edtP2_ = readOnly(QString());
  edtP3_ = readOnly(QString());
  edtP4_ = readOnly(QString());
  strip->addWidget(new QLabel(gtext::sale2(), pricesStrip_));
  strip->addWidget(edtP2_);
  strip->addWidget(new QLabel(gtext::sale3(), pricesStrip_));
  strip->addWidget(edtP3_);
  strip->addWidget(new QLabel(gtext::sale4(), pricesStrip_));
  strip->addWidget(edtP4_);
  pricesStrip_->setVisible(s.useMultiPrice);
  left->addWidget(pricesStrip_);

  auto* buttons = new QVBoxLayout;
  outer->addLayout(buttons);
  // Makes a button, wires it to its command and appends it to the column, so the order of the
  // calls below is the order on screen.
  auto button = [this, buttons](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(this), caption);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    buttons->addWidget(b);
    return b;
  };
  btnNew = button(gtext::newGoodsButton(), [this] { newItem(false); });
  btnService = button(gtext::newServiceButton(), [this] { newItem(true); });
  btnChange = button(gtext::changeButton(), [this] { changeSelected(); });
  btnDelete = button(gtext::deleteButton(), [this] { deleteSelected(); });
  btnTransfer = button(gtext::transferButton(), [this] { transferSelected(); });
  btnPrint = button(gtext::printButton(), [this] { printList(); });
  // sort_ is created further down. The lambda reads the member when the button is clicked, so the
  // connection can be made before the dialog exists.
  btnSort = button(gtext::sortButton(), [this] { sort_->exec(); });
  btnSum = button(gtext::sumButton(), [this] { showSums(); });
  btnDetails = button(gtext::detailsButton(), [this] { toggleDetails(); });
  btnRefresh = button(gtext::refreshButton(), [this] { refresh(); });
  btnExcel = button(gtext::excelButton(), [this] { exportExcel(); });
  btnHelp = button(gtext::helpButton(), [this] { showHelp(); });
  // The help window is opened through the registry by its name; with nothing registered there, the
  // button stays disabled.
  btnHelp->setEnabled(WindowRegistry::has(kHelpTopicWindow));
  buttons->addStretch();
  // Shift+Enter on a button goes back along the buttons' chain.
  backChain_ = {btnDetails, btnSum, btnSort, btnPrint, btnTransfer, btnDelete, btnChange, btnNew};
  // The chain runs from the bottom of the column upwards, so the next index is the button one step
  // back. Buttons left out of it, such as btnService and btnRefresh, get no filter here and keep
  // their usual Enter handling.
  for (QPushButton* b : backChain_) b->installEventFilter(this);

  table->setContextMenuPolicy(Qt::CustomContextMenu);
  // The table reports the point in its viewport's coordinates, hence the mapping through the
  // viewport. The menu lives on the stack and takes its actions with it when exec returns.
  connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), this, guarded(this, [this] { newItem(false); })), gtext::newGoodsButton());
    captioned(popup.addAction(QString(), this, guarded(this, [this] { changeSelected(); })), gtext::changeMenu());
    captioned(popup.addAction(QString(), this, guarded(this, [this] { deleteSelected(); })), gtext::deleteMenu());
    popup.addSeparator();
    captioned(popup.addAction(QString(), table, &QTableView::selectAll), gtext::selectAll());
    captioned(popup.addAction(QString(), this, [this] { invertSelection(); }), gtext::selectInvert());
    captioned(popup.addAction(QString(), table, &QTableView::clearSelection), gtext::selectNone());
    popup.addSeparator();
    captioned(popup.addAction(QString(), this, guarded(this, [this] { bulkPrice(); })), gtext::bulkPriceMenu());
    captioned(popup.addAction(QString(), this, guarded(this, [this] { showSums(); })), gtext::sumButton());
    captioned(popup.addAction(QString(), this, guarded(this, [this] { toggleDetails(); })), gtext::detailsButton());
    captioned(popup.addAction(QString(), this, guarded(this, [this] { printList(); })), gtext::printButton());
    popup.addSeparator();
    captioned(popup.addAction(QString(), this, guarded(this, [this] { saveColumnWidths(); })), gtext::saveWidthsMenu());
    captioned(popup.addAction(QString(), this, guarded(this, [this] { defaultColumnWidths(); })),
              gtext::defaultWidthsMenu());
    captioned(popup.addAction(QString(), table->viewport(), [table] { table->viewport()->update(); }), gtext::repaintMenu());
    popup.exec(table->viewport()->mapToGlobal(at));
  });
  connect(table, &QTableView::doubleClicked, this, guarded(this, [this] { changeSelected(); }));
  // setModel gives the table a new selection model, so this connection has to follow it; a later
  // setModel would leave it tied to the old one.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { currentChanged(); });

  // The dialog hands its choices to applyFilter and gets back whether the list could be filled.
  // refresh() asks the same dialog for its choices, so it must not run before this point.
  sort_ = new GoodsFilterDialog(db_, prefDb_, this);
  sort_->setApply([this](const GoodsFilterChoices& c) { return applyFilter(c); });

  // Stored column widths; the warehouse column is hidden with one warehouse.
  setWidthRecord(kGoodsListWidthTag, kGoodsColumnCount - 3);
  restoreColumnWidths();
  // Hidden after the restore so that a stored width cannot bring the column back. fitColumnTitles
  // comes last and skips columns of width 0, so it stays hidden.
  if (!getMultipleInventory()) table->setColumnWidth(kColWarehouse, 0);
  fitColumnTitles();
}

// With WA_DeleteOnClose the object is destroyed some time after it closes, when a newer window may
// already have registered itself. The comparison keeps the old window from clearing the new one's
// pointer.
GoodsListWindow::~GoodsListWindow() {
  if (gOpenGoodsListWindow == this) gOpenGoodsListWindow = nullptr;
}

// Built afresh on each call, so every command works with the user and the working date of the
// moment it starts.
PostingContext GoodsListWindow::context() const {
  return PostingContext{db_, Session::instance().currentUser(), Session::instance().workingDate()};
}

// Refills the list and returns false, after telling the user, when the query or the fill fails. In
// that case the totals and the search text are left as they were.
bool GoodsListWindow::applyFilter(const GoodsFilterChoices& choices) {
  QWidget* over = window();
  try {
    const bool several = hasSeveralWarehouses(db_);
    const GoodsQuery query = buildGoodsQuery(db_, choices);
    // Counts the whole table, not the filtered rows, so the gauge's maximum is an upper bound:
    // with 500 items of which the filter passes 40, it is still set up for 500.
    const int total = db_.scalar(QStringLiteral("SELECT count(*) FROM anbar")).toInt();
    beginWaitGauge(total, over);
    model_->fill(db_, query, several, [](int done) { return waitStep(done); });
    endWait(over);
  } catch (const AppError& e) {
    // Both handlers end the wait before showing the message. They also run when building the query
    // throws, which is before the gauge was begun, so endWait has to accept that.
    endWait(over);
    fail(windowTitle(), e.text());
    return false;
  } catch (const DbError& e) {
    endWait(over);
    failWith(windowTitle(), QString(), e);
    return false;
  }
  updateTotals();
  cmbsearch->clear();
  // Making the first row current also fills the barcode and price boxes through currentChanged. An
  // empty list has no row 0 to select.
  if (model_->rowCount() > 0) selectRows({0});
  return true;
}

void GoodsListWindow::refresh() { applyFilter(sort_->choices()); }

void GoodsListWindow::updateTotals() {
  edtSumBuy->setText(formatAmount(model_->buyTotal()));
  edtSumSale->setText(formatAmount(model_->saleTotal()));
}

void GoodsListWindow::currentChanged() {
  const int row = view()->currentIndex().row();
  // A refill can leave the table without a current row; the boxes then keep their text until a row
  // becomes current again.
  if (row < 0 || row >= model_->rowCount()) return;
  edtBarcode->setText(model_->row(row).barcode);
  edtP2_->setText(model_->cellText(row, kColP2));
  edtP3_->setText(model_->cellText(row, kColP3));
  edtP4_->setText(model_->cellText(row, kColP4));
}

// Tells the user under the given caption what is wrong with the selection. Callers may take
// selectedRows().first() only after this returned true.
bool GoodsListWindow::exactlyOneSelected(const QString& caption) {
  const QList<int> rows = selectedRows();
  if (rows.isEmpty()) {
    inform(caption, gtext::noRowSelected());
    return false;
  }
  if (rows.size() > 1) {
    inform(caption, gtext::moreThanOneRow());
    return false;
  }
  return true;
}

void GoodsListWindow::newItem(bool service) {
  // The 2 tells the dialog that the goods list opened it. No refresh follows here: the dialog
  // holds back the changes of its saves until it is done, however many items were defined while it
  // stayed open.
  const std::unique_ptr<GoodsItemDialog> dialog = makeGoodsItemDialog(context(), 2, this);
  dialog->prepareNew(service);
  dialog->setStayOpenAfterSave(true);
  dialog->exec();
}

void GoodsListWindow::changeSelected() {
  if (!exactlyOneSelected(gtext::changeItemCaption())) return;
  const GoodsRow row = model_->row(selectedRows().first());
  std::optional<GoodsChangeOpening> opening;
  try {
    // The row is read again from the database by its code, as the list may be older than the data.
    // No result means the row cannot be opened any more, so the list is refreshed in place of
    // showing the dialog.
    opening = openGoodsChange(db_, row.cod);
  } catch (const DbError& e) {
    failWith(gtext::changeItemCaption(), QString(), e);
    return;
  }
  if (!opening) {
    refresh();
    return;
  }
  const std::unique_ptr<GoodsItemDialog> dialog = makeGoodsItemDialog(context(), 2, this);
  dialog->prepareChange(*opening);
  dialog->exec();
}

void GoodsListWindow::deleteSelected() {
  // Code, name and warehouse are collected before anything is deleted, because row numbers would
  // no longer fit once the list changes. The callback below captures refs by reference, so it has
  // to run before runRowsCommand returns.
  QList<GoodsRef> refs;
  for (int r : selectedRows()) refs << GoodsRef{model_->row(r).cod, model_->row(r).kala, model_->row(r).anbarnum};
  runRowsCommand([&](const RowsStep& step) { return deleteGoodsItems(context(), refs, step).asked; });
}

void GoodsListWindow::transferSelected() {
  if (!exactlyOneSelected(gtext::changeItemCaption())) return;
  // A copy, not a reference into the model, so the dialog's data stays valid if the list is
  // refilled while it is open.
  const GoodsRow row = model_->row(selectedRows().first());
  GoodsTransferDialog dialog(context(), row, transferDestinations(db_, row.kala, row.anbarnum), this);
  dialog.exec();
}

void GoodsListWindow::bulkPrice() {
  const bool all = ask(gtext::bulkPriceMenu(), gtext::bulkAllQuestion());
  // A yes replaces the user's own selection with all listed rows, that is, those the current
  // filter lets through. The check below then fails only for an empty list; after a no it also
  // catches an empty selection.
  if (all) view()->selectAll();
  if (selectedRows().isEmpty()) {
    fail(gtext::bulkPriceMenu(), gtext::noGoodsChosen());
    return;
  }
  // The codes are gathered when the dialog asks for them, not when it opens, so they follow the
  // selection at that moment.
  BulkPriceDialog dialog(db_, [this] {
    QList<qint64> codes;
    for (int r : selectedRows()) codes << model_->row(r).cod;
    return codes;
  }, all, this);
  dialog.exec();
  // Runs however the dialog was closed, and goes through applyFilter, which also clears the search
  // text and selects the first row.
  refresh();
}

void GoodsListWindow::showSums() {
  const QList<int> rows = selectedRows();
  double sale = 0;
  double buy = 0;
  // One selected row is the normal state after a fill, so it is not taken as a choice: with 0 or 1
  // rows selected the sums cover the whole list, with 3 selected they cover those 3.
  if (rows.size() < 2) {
    sale = model_->saleTotal();
    buy = model_->buyTotal();
  } else {
    for (int r : rows) {
      sale += model_->saleValue(r);
      buy += model_->buyValue(r);
    }
  }
  inform(gtext::sumCaption(), gtext::saleSumPrefix() + formatAmount(sale) + QLatin1Char('\r') + gtext::buySumPrefix() + formatAmount(buy));
}

void GoodsListWindow::printList() {
  if (selectedRows().isEmpty()) {
    inform(gtext::printCaption(), gtext::noRowSelected());
    return;
  }
  const PrintSettings settings = goodsPrintSettings();
  // The totals of the rows that print.
  const QString currency = settings.currencyText();
  // The footer is computed by a callback that receives the rows really printed, so its totals
  // match the paper and not the whole list.
  printRows(
      gtext::bookWarehouse(),
      [this, currency](const QList<int>& printed) {
        double buy = 0;
        double sale = 0;
        for (int r : printed) {
          buy += model_->buyValue(r);
          sale += model_->saleValue(r);
        }
        return goodsPrintFooter(buy, sale, currency);
      },
      goodsPrintOptions(), settings);
}

void GoodsListWindow::exportExcel() {
  QMenu popup;
  QAction* in = captioned(popup.addAction(QString()), gtext::excelIn());
  QAction* out = captioned(popup.addAction(QString()), gtext::excelOut());
  // Opens just below the button. Dismissing the menu gives null, which matches neither action, so
  // nothing happens.
  QAction* chosen = popup.exec(btnExcel->mapToGlobal(QPoint(0, btnExcel->height())));
  if (chosen == out) exportRows();
  if (chosen == in) importExcel();
}

void GoodsListWindow::toggleDetails() {
  detailsShown_ = !detailsShown_;
  // Least widths of the four detail columns, read with c - 1. This relies on kColSaleValue being 1
  // and kColBuy at most 4; moving the columns means changing this table too.
  const int minimum[] = {78, 72, 65, 65};
  QTableView* table = view();
  // Showing lifts a width of 64 or less to 65, then applies the column's minimum: column 1 at 0
  // becomes 65, then 78, while one at 100 stays 100. Hiding sets 0, so widths the user had dragged
  // are lost and the next showing starts from the minimums.
  for (int c = kColSaleValue; c <= kColBuy; ++c)
    table->setColumnWidth(c, detailsShown_ ? std::max(table->columnWidth(c) <= 64 ? 65 : table->columnWidth(c),
                                                      minimum[c - 1])
                                           : 0);
  fitColumnTitles();
}

void GoodsListWindow::saveColumnWidths() {
  QString error;
  // The qualified name reaches the base class's method, which this method of the same name hides;
  // unqualified, the name would mean this one.
  if (!ListWindow::saveColumnWidths(&error)) fail(windowTitle(), gtext::programError() + error);
}

void GoodsListWindow::defaultColumnWidths() {
  const QList<int> widths = goodsDefaultColumnWidths();
  for (int c = 0; c < widths.size(); ++c) view()->setColumnWidth(c, widths[c]);
  // The default widths count as details hidden, so the next toggle shows them.
  detailsShown_ = false;
  fitColumnTitles();
}

// Widens columns whose title would be cut off and narrows none: a width of 50 with a title needing
// 70 becomes 70, while 90 stays. Widths of 0 or 1 are skipped, otherwise hidden columns would
// reappear.
void GoodsListWindow::fitColumnTitles() {
  QHeaderView* header = view()->horizontalHeader();
  for (int c = 0; c < header->count(); ++c) {
    const int width = view()->columnWidth(c);
    if (width > 1) view()->setColumnWidth(c, std::max(width, header->sectionSizeHint(c)));
  }
}

// Finds the row for the text in the search box, selects it and gives the table the focus, so the
// next Enter opens that row for change. The typed text is then replaced by the item's name.
void GoodsListWindow::searchEnter() {
  const int row = findGoodsRow(*model_, cmbsearch->currentText());
  if (row < 0) {
    inform(gtext::searchCaption(), gtext::notInList());
    return;
  }
  selectRows({row});
  view()->scrollTo(model_->index(row, kColName));
  view()->setFocus();
  cmbsearch->setCurrentText(model_->row(row).kala);
}

void GoodsListWindow::openSearchPicker(const QString& first) {
  GoodsSearchDialog& picker = GoodsSearchDialog::shared(db_);
  // The picker is shared, so a setting left by another user of it would still hold; it is set
  // before each use.
  picker.ask4CreateArticle = false;
  picker.setSearch(first);
  if (picker.exec() != QDialog::Accepted || !picker.currentRow()) return;
  const ArticleRow chosen = *picker.currentRow();
  GoodsRow asRow;
  asRow.kala = chosen.kala;
  asRow.anbarnum = chosen.anbarnum;
  const QString entry = goodsSearchEntry(asRow, model_->severalWarehouses());
  // The entry joins the box's list once, in the same form as its other search entries.
  if (cmbsearch->findText(entry) < 0) cmbsearch->addItem(entry);
  // The code, not the name, is handed to searchEnter: item 57 is looked up as "57", and the name
  // replaces it once the row is found. If the current filter leaves the item out, the user is told
  // it is not in the list.
  cmbsearch->setCurrentText(QString::number(chosen.cod));
  searchEnter();
}

// Returns true when the key was used. A typed character opens the picker with that character as
// its first search text; control keys, keys without text and Ctrl, Alt or Meta combinations are
// left to the caller. Shift is not in the mask, so capitals count as typing.
bool GoodsListWindow::searchKey(QKeyEvent* key) {
  if (isControlKey(key->key()) || key->text().isEmpty() ||
      (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
    return false;
  guard(guardCaption(this), [this, first = key->text()] { openSearchPicker(first); });
  return true;
}

// Static, since the queued call in showEvent uses it from a lambda that captures no window.
QString GoodsListWindow::helpTopic() {
  return startupSettings().photoStudioMode ? gtext::photoNewArticleHelpTopic() : gtext::newArticleHelpTopic();
}

void GoodsListWindow::showHelp() {
  if (WindowRegistry::has(kHelpTopicWindow)) WindowRegistry::open(kHelpTopicWindow, helpTopic());
}

void GoodsListWindow::showEvent(QShowEvent* event) {
  ListWindow::showEvent(event);
  // Show events come again when a hidden window is shown once more; the flag keeps the help to one
  // opening per window.
  if (helpShown_) return;
  // The call below is queued so that the help opens after this show event has been handled; with
  // the window as its context, it is dropped if the window is destroyed first.
  helpShown_ = true;
  // The help opens by itself when the user asked for it, outside the studio.
  if (getAutoShowHlp() && !startupSettings().photoStudioMode)
    QMetaObject::invokeMethod(
        this, [] { WindowRegistry::open(kAutoHelpTopicWindow, helpTopic()); }, Qt::QueuedConnection);
}

bool GoodsListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The cast gives null for the table, which is not in the chain, so at is -1 and the key goes
    // on to the table's handling below.
    const int at = backChain_.indexOf(qobject_cast<QPushButton*>(watched));
    if (enter && key->modifiers() & Qt::ShiftModifier && at >= 0 && at + 1 < backChain_.size()) {
      // The next visible and usable button back along the chain.
      for (int i = at + 1; i < backChain_.size(); ++i)
        if (backChain_[i]->isVisible() && backChain_[i]->isEnabled()) {
          backChain_[i]->setFocus(Qt::BacktabFocusReason);
          break;
        }
      // Swallowed even if no button further back could take the focus, so that Shift+Enter does
      // not press the current one. On btnNew, the chain's end, this block is not entered and the
      // key is handled as usual.
      return true;
    }
  }
  if (watched == view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The key follows the button: while deleting is disabled there, Delete goes on to the base
    // class.
    if (key->key() == Qt::Key_Delete && btnDelete->isEnabled()) {
      guard(guardCaption(this), [this] { deleteSelected(); });
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      guard(guardCaption(this), [this] { changeSelected(); });
      return true;
    }
  }
  return ListWindow::eventFilter(watched, event);
}

void GoodsListWindow::closeEvent(QCloseEvent* event) {
  // Cleared at once rather than on destruction, which comes later, so instance() does not return a
  // window that is already closing.
  if (gOpenGoodsListWindow == this) gOpenGoodsListWindow = nullptr;
  ListWindow::closeEvent(event);
}

void GoodsListWindow::importExcel() {
  GoodsImportDialog dialog(context(), this);
  dialog.exec();
  // The import marked the open lists; this one shows its new rows now.
  activateList();
}
