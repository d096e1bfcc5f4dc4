/*
 * Lists the consumables movements of a date range, with totals, search, sorting, printing and
 * deletion. Rows go from the database into ConsumablesRegisterModel, then through a sort and
 * filter proxy to the table, so a shown row number has to be mapped back before the model is read.
 * loadRange stores the range and marks the window filled; before that, reload does nothing. A
 * single window is kept in a global guarded pointer, and taking or returning stock is left to the
 * main window's actions.
 */
#include "photo/ui/consumables_register_window.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/entry_guard.h"
#include "foundation/help_window.h"
#include "foundation/messages.h"
#include "foundation/settings/program_folders.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/window_registry.h"
#include "goods/goods_common.h"
#include "photo/consumable_texts.h"
#include "photo/photo_texts.h"
#include "printing/print_settings.h"
#include "printing/ui/column_chooser_dialog.h"

using Col = ConsumablesRegisterWindow::Column;

// The movements of the register, as read.
class ConsumablesRegisterModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // The reset makes every index into the old rows invalid, so callers must not keep one across a
  // reload.
  void setRows(QList<ConsumableRegisterRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  const ConsumableRegisterRow& row(int i) const { return rows_.at(i); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : Col::ColumnCount;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return QVariant();
    const ConsumableRegisterRow& r = rows_.at(index.row());
    // The movement's id serves as the row's key because row numbers change with sorting and
    // reloading; deleteConsumableRow takes the same id.
    if (role == kListRowKeyRole) return r.mid;
    if (role == Qt::DisplayRole) {
      switch (index.column()) {
        // This is the row's place in the model, not on screen, so the number travels with its
        // movement when the list is sorted or filtered.
        case Col::Row: return index.row() + 1;
        case Col::Date: return r.tarikh;
        case Col::Kind: return r.kind();
        case Col::Article: return r.kala;
        case Col::Count: return goods::numberText(r.count());
        case Col::Unit: return r.vahed;
        case Col::Price: return formatAmount(r.ghymat);
        case Col::Total: return formatAmount(r.total());
        case Col::Description: return r.sharh;
        case Col::Time: return r.saat;
        case Col::Code: return QString::number(r.kalaid);
        case Col::Factor: return goods::numberText(r.joz);
        case Col::Group: return r.gooroh;
        default: return QVariant();
      }
    }
    // The sort keys: numbers as numbers.
    if (role == Qt::UserRole) {
      // The proxy compares these values instead of the shown text; as text, "1,000" would sort
      // before "200".
      switch (index.column()) {
        case Col::Row: return index.row();
        case Col::Count: return r.count();
        case Col::Price: return r.ghymat;
        case Col::Total: return r.total();
        case Col::Code: return r.kalaid;
        case Col::Factor: return r.joz;
        // The time is appended so that movements of one day sort by hour: on the same date "09:15"
        // comes before "14:30".
        case Col::Date: return r.tarikh + r.saat;
        // Text columns have no separate key and sort by what they show.
        default: return data(index, Qt::DisplayRole);
      }
    }
    // A return's kind is marked (the colour value 8421631).
    if (role == Qt::BackgroundRole && index.column() == Col::Kind && r.tedad < 0) return QColor(0xFF, 0x80, 0x80);
    return QVariant();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    switch (section) {
      case Col::Row: return phototext::colRow();
      case Col::Date: return phototext::columnDate();
      case Col::Kind: return phototext::colKind();
      case Col::Article: return phototext::colArticle();
      case Col::Count: return phototext::colCount();
      case Col::Unit: return phototext::colUnit();
      case Col::Price: return phototext::columnAmount();
      case Col::Total: return phototext::colTotal();
      case Col::Description: return phototext::colDescription();
      case Col::Time: return phototext::colTime();
      case Col::Code: return phototext::colCode();
      case Col::Factor: return phototext::colFactor();
      case Col::Group: return phototext::colGroup();
      default: return QVariant();
    }
  }

 private:
  QList<ConsumableRegisterRow> rows_;
};

namespace {

// Becomes null by itself when the window is destroyed, for instance along with its parent, so
// showFor can then build a new one.
QPointer<ConsumablesRegisterWindow> gConsumablesRegister;

const QString kConsumablesWidthFile = QStringLiteral("GSize/masraf");

}  // namespace

ConsumablesRegisterWindow::ConsumablesRegisterWindow(ActionHost& host, QWidget* parent)
    : ListWindow({QStringLiteral("AMasraf"), QStringLiteral("anbar")}, Remember::Selected, parent), host_(host) {
  setObjectName(QStringLiteral("KFrmmasraf"));
  setWindowTitle(phototext::registerCaption());
  setLayoutDirection(Qt::RightToLeft);
  // Its own window, kept above the main window.
  setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

  model_ = new ConsumablesRegisterModel(this);
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model_);
  // Sorting reads the raw keys of the model, while the search filter works on the shown article
  // name.
  proxy_->setSortRole(Qt::UserRole);
  proxy_->setFilterKeyColumn(Col::Article);
  proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(searchBox());
  ListCommands commands(this, addListRow(outer, proxy_, Col::Article, startupSettings().listHotTrack));
  searchBox()->show();
  btnsort = commands.add(phototext::dateRangeButton(), guarded(this, [this] { chooseRange(); }));
  btnrefresh = commands.add(phototext::refreshButton(), guarded(this, [this] { reloadKeepingSelection(); }));
  btndel = commands.add(phototext::deleteButton(), guarded(this, [this] { deleteCurrent(); }));
  btnprint = commands.add(phototext::printButton(), guarded(this, [this] { printList(); }));
  // Taking and returning trigger the main window's own actions, looked up by name at each click. A
  // missing or disabled action makes the click do nothing, even if the button was enabled when the
  // window was shown.
  btnafzayesh = commands.add(phototext::takeButton(), [this] {
    if (QAction* a = host_.action(QStringLiteral("actafzayesh")); a && a->isEnabled()) a->trigger();
  });
  btnafzayesh->setToolTip(consumetext::takeHint());
  btnkahesh = commands.add(consumetext::returnCaption(), [this] {
    if (QAction* a = host_.action(QStringLiteral("actkahesh")); a && a->isEnabled()) a->trigger();
  });
  btnkahesh->setToolTip(consumetext::returnHint());
  btnhelp = commands.add(phototext::helpButton(), [] {
    WindowRegistry::open(kHelpTopicWindow, phototext::registerHelpTopic());
  });
  // Without a registered help window the button could open nothing, so it stays disabled.
  btnhelp->setEnabled(WindowRegistry::has(kHelpTopicWindow));
  commands.box()->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

  auto* totals = new QHBoxLayout;
  edttedadkol = new QLineEdit(this);
  edtghymatkol = new QLineEdit(this);
  for (QLineEdit* e : {edttedadkol, edtghymatkol}) {
    e->setReadOnly(true);
    e->setLayoutDirection(Qt::LeftToRight);
  }
  totals->addWidget(buddyLabel(phototext::totalCountLabel(), edttedadkol, this));
  totals->addWidget(edttedadkol);
  totals->addWidget(buddyLabel(phototext::totalAmountLabel(), edtghymatkol, this));
  totals->addWidget(edtghymatkol);
  totals->addStretch();
  outer->addLayout(totals);

  QTableView* table = view();
  // A title click sorts; until then the rows stay in date and time order.
  table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Enabling sorting sorts at once by the header's current section, so the indicator has to be
  // cleared before this line for the rows to keep the order they were read in.
  table->setSortingEnabled(true);
  table->horizontalHeader()->setSortIndicatorShown(false);
  // Hidden columns remain in the model and count towards ColumnCount, so column numbers stay the
  // same whether or not they are shown.
  for (int c : {Col::Time, Col::Code, Col::Factor, Col::Group}) table->setColumnHidden(c, true);
  table->setColumnWidth(Col::Row, 45);
  table->setColumnWidth(Col::Article, 200);
  table->setColumnWidth(Col::Description, 200);

  gridMenu = new QMenu(this);
  auto* sumCount = captioned(gridMenu->addAction(QString()), phototext::sumCountItem());
  connect(sumCount, &QAction::triggered, this, guarded(this, [this] { sumSelectedCounts(); }));
  auto* sumAmount = captioned(gridMenu->addAction(QString()), phototext::sumAmountItem());
  connect(sumAmount, &QAction::triggered, this, guarded(this, [this] { sumSelectedAmounts(); }));
  gridMenu->addSeparator();
  auto* all = captioned(gridMenu->addAction(QString()), phototext::selectAllItem());
  // This selects the rows the table shows, so with a search active the sums in this menu cover
  // just the matching movements.
  connect(all, &QAction::triggered, table, &QTableView::selectAll);
  auto* columns = captioned(gridMenu->addAction(QString()), phototext::visibleColumnsItem());
  connect(columns, &QAction::triggered, this, [table] { chooseGridColumns(table); });
  setListMenu(gridMenu);

  connect(searchBox(), &QComboBox::editTextChanged, this, [this] { filterBySearch(); });
  // The widths are kept in the layouts' folder of the program; a failure
  // to read or write them is no reason to stop.
  QDir().mkpath(appFolder() + QStringLiteral("GSize"));
  // The file must be named before the widths are restored, and both come after the default widths
  // above so that stored widths replace them.
  setWidthFile(kConsumablesWidthFile, Col::ColumnCount);
  restoreColumnWidths();
  resize(1000, 600);
}

ConsumablesRegisterWindow::~ConsumablesRegisterWindow() = default;

// Null while no register window exists; unlike showFor, this does not create one.
ConsumablesRegisterWindow* ConsumablesRegisterWindow::instance() { return gConsumablesRegister; }

// Creates and places the window on first use. Later calls bring the existing one forward with its
// range, rows and position unchanged, and a different host passed then is not taken over.
ConsumablesRegisterWindow& ConsumablesRegisterWindow::showFor(ActionHost& host) {
  if (!gConsumablesRegister) {
    QWidget* over = host.dialogParent();
    gConsumablesRegister = new ConsumablesRegisterWindow(host, over);
    // The first time over the middle of the main window, within its screen.
    if (QScreen* screen = over ? over->screen() : nullptr) {
      const QRect room = screen->availableGeometry();
      // Leaves 40 pixels of width and 80 of height free: an available area of 1024 by 768 gives a
      // window of 984 by 600.
      const QSize size = QSize(1000, 600).boundedTo(room.size() - QSize(40, 80));
      QRect place(QPoint(0, 0), size);
      place.moveCenter(over->frameGeometry().center());
      // setGeometry places the area inside the frame, so at least 30 pixels are kept above it,
      // where the title bar goes.
      place.moveTop(std::max(place.top(), room.top() + 30));
      // std::clamp needs its lower bound not to exceed the upper one; the width limit above
      // guarantees that by keeping the window narrower than the screen.
      place.moveLeft(std::clamp(place.left(), room.left(), room.right() - size.width()));
      // Applied last, this cannot undo the top margin: the height is at least 80 pixels less than
      // the screen's, so the top still lies well below the 30 pixel limit.
      if (place.bottom() > room.bottom() - 10) place.moveBottom(room.bottom() - 10);
      gConsumablesRegister->setGeometry(place);
    }
  }
  ConsumablesRegisterWindow* w = gConsumablesRegister;
  w->show();
  w->raise();
  w->activateWindow();
  return *w;
}

PostingContext ConsumablesRegisterWindow::context() const { return currentPostingContext(host_.database()); }

void ConsumablesRegisterWindow::chooseRange() {
  // The preset only fills the date dialog, and both of its ends are dereferenced below, so it must
  // carry two dates.
  const ConsumablesRange preset = defaultConsumablesRange(context().today());
  QString from;
  QString to;
  const int result = getDateRangeFrom(from, to, *preset.from, *preset.to, this);
  // A chosen range loads those dates and "none" loads without limits; with another result, such as
  // a cancelled dialog, the list stays as it was.
  if (result == kDateRangeChosen)
    loadRange({from, to});
  else if (result == kDateRangeNone)
    loadRange({});
}

// The one place that sets filled_. Later reloads reuse the stored range, so a refresh or a
// deletion keeps the period the user chose.
void ConsumablesRegisterWindow::loadRange(const ConsumablesRange& range) {
  range_ = range;
  filled_ = true;
  reload();
}

void ConsumablesRegisterWindow::reload() {
  // Until a range has been loaded, a refresh leaves the list empty rather than reading every
  // movement.
  if (!filled_) return;
  Database& db = host_.database();
  model_->setRows(readConsumablesRegister(db, range_));
  // The totals are read for the whole range, not added up from the shown rows, so searching does
  // not change them.
  totals_ = consumablesTotals(db, range_);
  edttedadkol->setText(formatAmountText(shortestDecimal(totals_.count)));
  edtghymatkol->setText(formatAmountText(shortestDecimal(totals_.amount)));
}

// Needs a row that is currently shown; an index out of range maps to row -1, which the model's
// row() does not check.
ConsumableRegisterRow ConsumablesRegisterWindow::rowAt(int shownRow) const {
  return model_->row(proxy_->mapToSource(proxy_->index(shownRow, 0)).row());
}

void ConsumablesRegisterWindow::filterBySearch() {
  proxy_->setFilterFixedString(searchBox()->currentText());
  // When the filter has hidden the current row, the first match is selected, so the row commands
  // have something to act on.
  if (shownCount() > 0 && currentShownRow() < 0) selectShownRow(0);
}

void ConsumablesRegisterWindow::deleteCurrent() {
  try {
    // The right to delete is checked before the row is even looked up; without it the user gets
    // the message and nothing else happens.
    Session::instance().requireChangeDelete();
  } catch (const AppError& e) {
    inform(windowTitle(), e.text());
    return;
  }
  const int current = currentShownRow();
  if (current < 0) return;
  // A copy, because the reload further down replaces the model's rows.
  const ConsumableRegisterRow row = rowAt(current);
  // A movement with a receipt id belongs to that receipt and is not deleted from here. This test
  // uses the row as last read, and the delete call can still answer OfReceipt.
  if (row.fid != 0) {
    inform(windowTitle(), phototext::receiptRow());
    return;
  }
  if (!ask(windowTitle(), phototext::deleteRowQuestion())) return;
  // Another station may have removed or changed the row since the list was read. Whatever the
  // answer, the list is reloaded, so it also catches up after Gone and OfReceipt.
  switch (deleteConsumableRow(context(), row.mid)) {
    case ConsumableDelete::Gone: inform(windowTitle(), phototext::rowGone()); break;
    case ConsumableDelete::OfReceipt: inform(windowTitle(), phototext::receiptRow()); break;
    case ConsumableDelete::Deleted: break;
  }
  // The list steps to the previous row.
  reload();
  // Deleting shown row 3 of 0 to 4 leaves four rows and selects min(2, 3) = 2. Deleting row 0
  // gives -1, which the lower bound lifts to 0.
  selectShownRow(std::max(0, std::min(current - 1, shownCount() - 1)));
}

void ConsumablesRegisterWindow::printList() {
  GridPrintOptions o;
  o.firstColumn = Col::Row;
  o.dateColumn = Col::Date;
  o.numericColumns = {Col::Count, Col::Price, Col::Total};
  // The footer repeats the two total boxes, so it gives the totals of the range even when a search
  // narrows the list.
  const QString footer = phototext::registerCountLead() + edttedadkol->text() + QStringLiteral("\r\n") +
                         phototext::registerAmountLead() + edtghymatkol->text();
  printRows(phototext::registerPrintTitle(), footer, o, currentPrintSettings());
}

QList<int> ConsumablesRegisterWindow::selectedSourceRows() const {
  QList<int> rows;
  // The sums read the model directly, so each shown row is translated through the proxy; without
  // this a sorted or filtered list would add up the wrong movements.
  for (int shown : selectedRows()) rows << proxy_->mapToSource(proxy_->index(shown, 0)).row();
  return rows;
}

bool ConsumablesRegisterWindow::twoSelected() {
  // A sum needs at least two rows; with fewer the user is told so, and the calling sum stops.
  if (selectedRows().size() > 1) return true;
  showDlg(1, windowTitle(), phototext::selectTwoRows(), MB_RETRY);
  return false;
}

void ConsumablesRegisterWindow::sumSelectedCounts() {
  if (!twoSelected()) return;
  double sum = 0;
  // The factor brings rows in different units to a common one, and a return's negative tedad
  // lowers the sum: 2 x 12 and -5 x 1 give 19.
  for (int r : selectedSourceRows()) sum += model_->row(r).tedad * model_->row(r).joz;
  showDlg(1, windowTitle(), phototext::sumCountLead() + goods::numberText(roundTo(sum, 3)), MB_OK, 9);
}

void ConsumablesRegisterWindow::sumSelectedAmounts() {
  if (!twoSelected()) return;
  double sum = 0;
  // No factor here, because the price belongs to the row's own unit: 2 at 1,200 less a return of 1
  // at 1,200 leaves 1,200.
  for (int r : selectedSourceRows()) sum += model_->row(r).tedad * model_->row(r).ghymat;
  showDlg(1, windowTitle(), phototext::sumAmountLead() + formatAmount(sum), MB_OK, 9);
}

bool ConsumablesRegisterWindow::searchKey(QKeyEvent* key) { return stepSelection(key, 5, Col::Article); }

bool ConsumablesRegisterWindow::event(QEvent* event) {
  // Its own window: activation runs a refresh that a change left pending.
  if (event->type() == QEvent::WindowActivate && lvindex != -1) activateList();
  return ListWindow::event(event);
}

void ConsumablesRegisterWindow::showEvent(QShowEvent* event) {
  // The two commands follow the rights of the main window's actions.
  QAction* take = host_.action(QStringLiteral("actafzayesh"));
  QAction* give = host_.action(QStringLiteral("actkahesh"));
  // Read again each time the window is shown, so changed rights appear at the next showing. An
  // action the host does not have disables its button.
  btnafzayesh->setEnabled(take && take->isEnabled());
  btnkahesh->setEnabled(give && give->isEnabled());
  searchBox()->setFocus();
  ListWindow::showEvent(event);
}

void ConsumablesRegisterWindow::closeEvent(QCloseEvent* event) {
  // The widths go to the file named in the constructor, where the next window picks them up.
  saveColumnWidths(nullptr);
  ListWindow::closeEvent(event);
}
