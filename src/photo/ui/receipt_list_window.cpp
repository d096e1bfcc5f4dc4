/*
 * Lists photo receipts found by a search, shows the amounts and picture of the current one, and
 * starts opening, deleting, settling, picture editing and printing from it. A search dialog's
 * choices go through runSearch() and applyReceiptSearch() to reload(), which fills model_ from the
 * database. upcoming_ switches between the ordinary search and the one for upcoming works.
 * Commands take the current row through currentSourceRow(), since proxy_ may hide rows of the
 * model. Those that change data then call reloadKeepingSelection(), and showCurrentReceipt() keeps
 * the detail fields and picture_ in step with the current row.
 */
#include "photo/ui/receipt_list_window.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/entry_guard.h"
#include "foundation/help_window.h"
#include "foundation/messages.h"
#include "foundation/settings/program_folders.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/window_registry.h"
#include "photo/later_settlement.h"
#include "photo/photo_texts.h"
#include "photo/receipt_delete.h"
#include "photo/receipt_list_texts.h"
#include "photo/receipt_pictures.h"
#include "photo/ui/personnel_receipt_window.h"
#include "photo/ui/photo_field.h"
#include "photo/ui/quick_pay_dialog.h"
#include "photo/ui/receipt_picture_dialog.h"
#include "photo/ui/receipt_search_dialog.h"
#include "photo/ui/service_receipt_window.h"
#include "printing/print_settings.h"
#include "printing/ui/column_chooser_dialog.h"

namespace {

// Becomes null on its own when the window is destroyed, which is what lets showFor() know that it
// has to make a new one.
QPointer<ReceiptListWindow> gReceiptList;

const QString kReceiptListWidthFile = QStringLiteral("GSize/repfish");

// Read-only fields for totals and details; the parent given here owns them.
QLineEdit* receiptListField(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  return e;
}

}  // namespace

// The order matters: the model and proxy come before the list row that shows them, and the
// connections and saved widths follow once the view has its columns.
ReceiptListWindow::ReceiptListWindow(ActionHost& host, QWidget* parent)
    : ListWindow(photoReceiptTables(), Remember::Selected, parent), host_(host) {
  using namespace receiptlisttext;
  setObjectName(QStringLiteral("kfrmrepfish"));
  setWindowTitle(listCaption());
  setLayoutDirection(Qt::RightToLeft);
  // Its own window, kept above the main window.
  setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

  model_ = new ReceiptListModel(this);
  proxy_ = new GridSearchFilter(this);
  proxy_->setSourceModel(model_);
  // The proxy no longer sorts or filters again by itself when the model's data changes. Code that
  // reorders or refills the model therefore calls proxy_->invalidate() afterwards.
  proxy_->setDynamicSortFilter(false);

  auto* outer = new QVBoxLayout(this);
  pnlIncommingWorks = new QWidget(this);
  auto* upcomingRow = new QHBoxLayout(pnlIncommingWorks);
  upcomingRow->setContentsMargins(0, 0, 0, 0);
  auto* upcomingTitle = new QLabel(receiptlisttext::upcomingTitle(), pnlIncommingWorks);
  QFont bold = upcomingTitle->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  upcomingTitle->setFont(bold);
  upcomingTitle->setStyleSheet(QStringLiteral("color: green;"));
  upcomingTitle->setAlignment(Qt::AlignCenter);
  upcomingRow->addWidget(upcomingTitle);
  // Hidden until an accepted search for upcoming works; runSearch() shows or hides it.
  pnlIncommingWorks->hide();
  outer->addWidget(pnlIncommingWorks);
  outer->addWidget(searchBox());

  ListCommands commands(this, addListRow(outer, proxy_, kRlPerson, startupSettings().listHotTrack));
  searchBox()->show();
  searchBox()->setStyleSheet(QStringLiteral("QComboBox { background: yellow; }"));
  btnchg = commands.add(openButton(), guarded(this, [this] { openCurrent(); }));
  btndel = commands.add(deleteButton(), guarded(this, [this] { deleteCurrent(); }));
  btnprnlst = commands.add(printButton(), guarded(this, [this] { printList(); }));
  btnsort = commands.add(searchButton(), guarded(this, [this] { btnsortClick(); }));
  BitBtn3 = commands.add(settleButton(), guarded(this, [this] { settleCurrent(); }));
  // The button borrows the main window's action, looked up at each click. A missing or disabled
  // action makes the click do nothing, even if the button itself is still enabled.
  BitBtn2 = commands.add(takeButton(), [this] {
    if (QAction* a = host_.action(QStringLiteral("actafzayesh")); a && a->isEnabled()) a->trigger();
  });
  BitBtn5 = commands.add(giveBackButton(), [this] {
    if (QAction* a = host_.action(QStringLiteral("actkahesh")); a && a->isEnabled()) a->trigger();
  });
  btnrefresh = commands.add(refreshButton(), guarded(this, [this] { reloadKeepingSelection(); }));
  BitBtn13 = commands.add(helpButton(), [] { WindowRegistry::open(kHelpTopicWindow, receiptlisttext::helpTopic()); });
  // Tested once, here. A help window registered after this window is made does not enable the
  // button.
  BitBtn13->setEnabled(WindowRegistry::has(kHelpTopicWindow));
  btnExcel = commands.add(excelButton(), guarded(this, [this] { exportRows(); }));
  BitBtn4 = commands.add(picturesButton(), guarded(this, [this] { editPictures(); }));
  commands.box()->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

  // The four totals.
  auto* totals = new QHBoxLayout;
  edtbuy = receiptListField(this);
  edtMondehBuy = receiptListField(this);
  edtsell = receiptListField(this);
  edtmondeh = receiptListField(this);
  // Field, caption and hint stand together, so a new total is one more entry here plus its line in
  // showTotals().
  const std::tuple<QLineEdit*, QString, QString> totalFields[] = {{edtbuy, buyTotal(), buyTotalHint()},
                                                                   {edtMondehBuy, buyRemainder(), buyRemainderHint()},
                                                                   {edtsell, sellTotal(), sellTotalHint()},
                                                                   {edtmondeh, sellRemainder(), sellRemainderHint()}};
  for (const auto& [edit, caption, hint] : totalFields) {
    edit->setToolTip(hint);
    edit->setLayoutDirection(Qt::LeftToRight);
    totals->addWidget(buddyLabel(caption, edit, this));
    totals->addWidget(edit);
  }
  totals->addStretch();
  outer->addLayout(totals);

  // The current receipt: its amounts, folder, description and picture.
  auto* details = new QHBoxLayout;
  auto* amounts = new QGridLayout;
  edtpish = receiptListField(this);
  edtnaghd = receiptListField(this);
  edtcheck = receiptListField(this);
  edttakhfif = receiptListField(this);
  edtgn = receiptListField(this);
  const std::pair<QLineEdit*, QString> amountFields[] = {{edtpish, prepaymentLabel()},  {edtnaghd, cashLabel()},
                                                         {edtcheck, cardChequeLabel()}, {edttakhfif, discountLabel()},
                                                         {edtgn, nonCashLabel()}};
  int at = 0;
  for (const auto& [edit, caption] : amountFields) {
    edit->setLayoutDirection(Qt::LeftToRight);
    // Three label and field pairs go on a row. The fourth field has at = 3 and lands in row 1,
    // columns 0 and 1; the fifth lands in row 1, columns 2 and 3. Rows 2 and 3 are then free for
    // the folder and the description.
    amounts->addWidget(buddyLabel(caption, edit, this), at / 3, (at % 3) * 2);
    amounts->addWidget(edit, at / 3, (at % 3) * 2 + 1);
    ++at;
  }
  edtmakan = receiptListField(this);
  edtmakan->setLayoutDirection(Qt::LeftToRight);
  // Without tracking, Qt sends mouse moves only while a button is held, and eventFilter() needs
  // the plain ones to set the tooltip.
  edtmakan->setMouseTracking(true);
  edtmakan->installEventFilter(this);
  edttozihat = receiptListField(this);
  amounts->addWidget(buddyLabel(folderLabel(), edtmakan, this), 2, 0);
  amounts->addWidget(edtmakan, 2, 1, 1, 5);
  amounts->addWidget(buddyLabel(descriptionLabel(), edttozihat, this), 3, 0);
  amounts->addWidget(edttozihat, 3, 1, 1, 5);
  details->addLayout(amounts, 1);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setFixedSize(120, 90);
  Image1->setFrameShape(QFrame::Box);
  // The picture is stretched to the fixed 120 by 90, whatever its own proportions.
  Image1->setScaledContents(true);
  // A QLabel has no click signal, so eventFilter() watches for the mouse release.
  Image1->installEventFilter(this);
  Image1->setContextMenuPolicy(Qt::CustomContextMenu);
  details->addWidget(Image1);
  outer->addLayout(details);

  pictureMenu = new QMenu(this);
  N2 = captioned(pictureMenu->addAction(QString()), autoPictureItem());
  N2->setCheckable(true);
  // Checked before toggled is connected, so that restoring the setting does not already run
  // showCurrentReceipt().
  N2->setChecked(receiptListAutoShowPicture());
  connect(N2, &QAction::toggled, this, guarded(this, [this] { showCurrentReceipt(); }));
  connect(captioned(pictureMenu->addAction(QString()), showPictureItem()), &QAction::triggered, this,
          guarded(this, [this] { showCurrentPicture(); }));
  connect(captioned(pictureMenu->addAction(QString()), picturePathItem()), &QAction::triggered, this,
          guarded(this, [this] { showPicturePath(); }));
  connect(captioned(pictureMenu->addAction(QString()), openFolderItem()), &QAction::triggered, this,
          guarded(this, [this] { openPictureFolder(); }));
  connect(Image1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pictureMenu->popup(Image1->mapToGlobal(p)); });

  QTableView* table = view();
  // The view's own sorting is off because the model orders its rows itself, in the title click
  // handler below.
  table->setSortingEnabled(false);
  table->horizontalHeader()->setSectionsClickable(true);
  table->horizontalHeader()->setSortIndicatorShown(false);
  // A title's click orders the list by its column; the row number orders
  // nothing.
  connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    // This handler needs the column as an argument and calls guard() directly, where the others
    // are wrapped by guarded().
    guard(guardCaption(this), [&] {
      if (column == kRlRow) return;
      const int current = currentSourceRow();
      // The receipt is remembered by its fid, as its row number changes with the sorting; 0 stands
      // for no current receipt.
      const qint64 fid = current >= 0 ? model_->fid(current) : 0;
      model_->sortBy(column);
      // Has to come between the sort and the selection: the proxy must see the new order before a
      // model row is mapped to a shown one.
      proxy_->invalidate();
      selectSourceRow(model_->rowOfFid(fid));
    });
  });
  // Hidden to begin with; the column chooser in the grid's menu works on this same table.
  for (int c : {kRlTime, kRlActionTime, kRlDeliveryTime}) table->setColumnHidden(c, true);
  // The first widths: the columns up to the delivery date fit the window.
  table->horizontalHeader()->setMinimumSectionSize(30);
  const std::pair<int, int> widths[] = {{kRlRow, 40},       {kRlDate, 80},       {kRlKind, 75},
                                        {kRlFamily, 55},    {kRlNumber, 55},     {kRlPerson, 140},
                                        {kRlPhone, 95},     {kRlAmount, 85},     {kRlRemainder, 85},
                                        {kRlActionDate, 80}, {kRlDeliveryDate, 80}, {kRlArchive, 60},
                                        {kRlDescription, 160}};
  for (const auto& [column, width] : widths) table->setColumnWidth(column, width);
  connect(table, &QTableView::doubleClicked, this, guarded(this, [this] { openCurrent(); }));
  // Moving to another row by mouse, keys or code refreshes the details through this one
  // connection.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          guarded(this, [this] { showCurrentReceipt(); }));

  gridMenu = new QMenu(this);
  connect(captioned(gridMenu->addAction(QString()), selectAllItem()), &QAction::triggered, table,
          &QTableView::selectAll);
  connect(captioned(gridMenu->addAction(QString()), visibleColumnsItem()), &QAction::triggered, this,
          [table] { chooseGridColumns(table); });
  setListMenu(gridMenu);

  connect(searchBox(), &QComboBox::editTextChanged, this, [this] { filterBySearch(); });
  // The widths are kept in the layouts' folder of the program; a failure to
  // read or write them is no reason to stop.
  QDir().mkpath(appFolder() + QStringLiteral("GSize"));
  setWidthFile(kReceiptListWidthFile, kReceiptListColumnCount);
  // Comes after the default widths above, so that saved widths replace them.
  restoreColumnWidths();
  showTotals();
  resize(1100, 640);
}

ReceiptListWindow::~ReceiptListWindow() = default;

// Null until showFor() has made the window, so callers have to test the result.
ReceiptListWindow* ReceiptListWindow::instance() { return gReceiptList; }

ReceiptListWindow& ReceiptListWindow::showFor(ActionHost& host) {
  if (!gReceiptList) {
    QWidget* over = host.dialogParent();
    gReceiptList = new ReceiptListWindow(host, over);
    // The first time in the middle of the screen, within it.
    if (QScreen* screen = over ? over->screen() : nullptr) {
      const QRect room = screen->availableGeometry();
      // Leaves at least 40 pixels across and 80 down. An available area of 1280 by 700 gives 1100
      // by 620, and centring then puts the top 40 pixels below the edge of that area.
      const QSize size = QSize(1100, 640).boundedTo(room.size() - QSize(40, 80));
      QRect place(QPoint(0, 0), size);
      place.moveCenter(room.center());
      place.moveTop(std::max(place.top(), room.top() + 30));
      gReceiptList->setGeometry(place);
    }
  }
  ReceiptListWindow* w = gReceiptList;
  // An existing window may be hidden or lie behind others, so it is shown, raised and activated
  // whether or not it is new.
  w->show();
  w->raise();
  w->activateWindow();
  return *w;
}

void ReceiptListWindow::showReceipts() {
  // Must be set before btnsortClick(), which chooses the kind of search by it.
  upcoming_ = false;
  btnsortClick();
}

void ReceiptListWindow::showUpcomingWorks() {
  // The flag stays set afterwards, so the search button goes on offering the upcoming works until
  // showReceipts() clears it.
  upcoming_ = true;
  incommingWorks();
}

// Asked for afresh at each use instead of being kept, so a window left open overnight does not
// work with an old context.
PostingContext ReceiptListWindow::context() const { return currentPostingContext(host_.database()); }

void ReceiptListWindow::btnsortClick() {
  if (upcoming_) {
    incommingWorks();
    return;
  }
  // Presets start from today's date each time, not from the last choices.
  runSearch(receiptSearchPreset(context().today()));
}

void ReceiptListWindow::incommingWorks() { runSearch(upcomingWorksPreset(context().today())); }

void ReceiptListWindow::runSearch(const ReceiptSearchChoices& preset) {
  const std::optional<ReceiptSearchChoices> chosen = askReceiptSearch(preset, this);
  // Cancelling leaves the list, its choices and the title panel untouched.
  if (!chosen) return;
  applyReceiptSearch(*chosen);
  // Changed after the list is filled, so a search that fails with an exception leaves the panel as
  // it was.
  pnlIncommingWorks->setVisible(upcoming_);
}

void ReceiptListWindow::applyReceiptSearch(const ReceiptSearchChoices& choices) {
  choices_ = choices;
  // reload() returns at once without this flag, so it is set first.
  filled_ = true;
  reload();
  // Upcoming works start at the first row, an ordinary search at the last. With 25 receipts that
  // is row 0 or row 24. If the search box hides that row, selectSourceRow() selects nothing.
  if (model_->rowCount() > 0) selectSourceRow(upcoming_ ? 0 : model_->rowCount() - 1);
}

void ReceiptListWindow::reload() {
  // Before the first search there are no choices to query with, so a refresh does nothing.
  if (!filled_) return;
  try {
    fillReceiptList(host_.database(), *model_, choices_);
  } catch (...) {
    // After a failed fill the totals are still brought in line with what the model now holds; the
    // exception then goes on to the caller.
    showTotals();
    throw;
  }
  // Needed because the proxy does not follow the model by itself.
  proxy_->invalidate();
  showTotals();
  showCurrentReceipt();
}

int ReceiptListWindow::sourceRow(int shownRow) const {
  return proxy_->mapToSource(proxy_->index(shownRow, 0)).row();
}

// Gives the model's row number, or -1 without a current row. The commands below test for that
// before they touch the model.
int ReceiptListWindow::currentSourceRow() const {
  const QModelIndex i = view()->currentIndex();
  if (!i.isValid()) return -1;
  return proxy_->mapToSource(i).row();
}

// Counts the rows left by the search box, which can be fewer than model_->rowCount().
int ReceiptListWindow::shownCount() const { return proxy_->rowCount(); }

void ReceiptListWindow::selectSourceRow(int row) {
  // A row outside the model, such as the -1 of a failed lookup, changes no selection and just
  // refreshes the details.
  if (row < 0 || row >= model_->rowCount()) {
    showCurrentReceipt();
    return;
  }
  const QModelIndex shown = proxy_->mapFromSource(model_->index(row, 0));
  // The row exists but the search box hides it, so the selection is left alone.
  if (!shown.isValid()) return;
  selectRows({shown.row()});
  view()->scrollTo(proxy_->index(shown.row(), kRlPerson));
  // Called directly as well, because selecting the row that is already current does not fire
  // currentRowChanged.
  showCurrentReceipt();
}

void ReceiptListWindow::showTotals() {
  // The totals come from the model and cover all the receipts found, including those the search
  // box hides.
  const ReceiptListTotals& t = model_->totals();
  edtbuy->setText(formatAmount(t.purchases));
  edtMondehBuy->setText(formatAmount(t.purchasesRemainder));
  edtsell->setText(formatAmount(t.sales));
  edtmondeh->setText(formatAmount(t.salesRemainder));
}

void ReceiptListWindow::showCurrentReceipt() {
  const int row = currentSourceRow();
  if (row < 0) {
    for (QLineEdit* e : {edtpish, edtnaghd, edtcheck, edttakhfif, edtgn, edtmakan, edttozihat}) e->clear();
    Image1->clear();
    // Emptied together with the label, so a click on the empty frame does not open the last
    // receipt's picture.
    picture_ = QImage();
    return;
  }
  const PhotoReceiptHeader h = model_->row(row);
  edtpish->setText(formatAmount(h.pish));
  edtnaghd->setText(formatAmount(h.naghd));
  edtcheck->setText(formatAmount(h.cheque));
  edttakhfif->setText(formatAmount(h.takhfif));
  edtgn->setText(formatAmount(h.gn));
  edtmakan->setText(h.makan);
  edttozihat->setText(h.tozihat);
  // The picture quietly, when each receipt shows its own.
  loadPhotoFromField(h.pic, Image1, true, N2->isChecked());
  // Keeps picture_ equal to what the label shows; the click in eventFilter() and editPictures()
  // both use it. It is null when no picture was loaded.
  picture_ = Image1->pixmap().isNull() ? QImage() : Image1->pixmap().toImage();
}

void ReceiptListWindow::filterBySearch() {
  // Taken as a model row before filtering, since shown row numbers change with the filter.
  const int current = currentSourceRow();
  proxy_->filterGridSearch(searchBox()->currentText(), kRlPerson);
  if (shownCount() == 0) return;
  // Finds the same receipt in the filtered list. If model row 8 was current and rows 3, 8 and 12
  // remain, it is now shown row 1. If the filter hides it, the index is invalid and the first
  // shown row is selected.
  const QModelIndex kept = current >= 0 ? proxy_->mapFromSource(model_->index(current, 0)) : QModelIndex();
  if (kept.isValid())
    selectRows({kept.row()});
  else
    selectSourceRow(sourceRow(0));
}

void ReceiptListWindow::openCurrent() {
  const int row = currentSourceRow();
  if (row < 0) return;
  const PhotoReceiptHeader h = model_->row(row);
  // The receipt's perother decides which of the two windows opens it; anything but the general
  // word goes to the personnel one.
  if (h.perother == words::receiptGeneral())
    loadPhotoReceipt(host_.database(), host_.dialogParent(), h.fid);
  else
    loadPersonnelReceipt(host_.database(), host_.dialogParent(), h.fid);
}

void ReceiptListWindow::deleteCurrent() {
  // The right is checked first, so a user without it is told so even when no row is current.
  if (!Session::instance().mayChangeDelete()) {
    inform(windowTitle(), sessiontext::changeDeleteRefused());
    return;
  }
  const int row = currentSourceRow();
  if (row < 0) return;
  if (!ask(windowTitle(), receiptlisttext::deleteQuestion())) return;
  try {
    // The delete tells its own failure once it has rolled back.
    deletePhotoReceipt(context(), model_->fid(row), true, true);
  } catch (const std::exception&) {
  }
  // Runs after a failed delete too, so the list again shows what the database holds.
  reloadKeepingSelection();
}

void ReceiptListWindow::settleCurrent() {
  const int row = currentSourceRow();
  if (row < 0) return;
  // A copy taken before any dialog opens, so the settlement works on the receipt the user chose
  // even if the list is refilled meanwhile.
  const PhotoReceiptHeader h = model_->row(row);
  if (!Session::instance().mayChangeDelete()) {
    inform(windowTitle(), sessiontext::changeDeleteRefused());
    return;
  }
  // Nothing to settle: told before the dialog asks anything.
  if (roundTo(h.remainder(), 3) == 0) {
    // The remainder is compared after rounding, so a tiny leftover of the arithmetic does not
    // count as a debt.
    fail(windowTitle(), receiptlisttext::nothingLeft());
    return;
  }
  const std::optional<QuickPayChoice> choice = askPhotoQuickPay(host_.database(), laterSettlementSharh(h), 0, this);
  // No choice means the dialog was cancelled, and nothing is written.
  if (!choice) return;
  settleRemainderLater(context(), h, *choice, windowTitle());
  reloadKeepingSelection();
}

void ReceiptListWindow::editPictures() {
  const int row = currentSourceRow();
  if (row < 0) return;
  const PhotoReceiptHeader h = model_->row(row);
  // Carries the path, the loaded image and the folder into the editor; the path and folder are
  // read back from it for storing. The image is null when none has been loaded for this receipt.
  ReceiptPicture picture{h.pic, picture_, h.makan};
  // A false result leaves both the stored pictures and the list as they are.
  if (!editReceiptPicture(host_.database(), picture, this)) return;
  storeReceiptPictures(context(), h, picture.path, picture.folder, windowTitle());
  reloadKeepingSelection();
}

void ReceiptListWindow::printList() {
  GridPrintOptions o;
  o.firstColumn = kRlRow;
  o.dateColumn = kRlDate;
  o.numericColumns = {kRlAmount, kRlRemainder};
  // The title follows the panel, which shows the kind of search last accepted. The footer takes
  // the totals of the whole model, not a sum over the rows printed.
  printRows(receiptListPrintTitle(pnlIncommingWorks->isVisible()), receiptListPrintFooter(model_->totals()), o,
            currentPrintSettings());
}

void ReceiptListWindow::showCurrentPicture() {
  const int row = currentSourceRow();
  if (row < 0) return;
  // Loads the picture on request even when N2 is off and moving between rows does not show one.
  loadPhotoFromField(model_->row(row).pic, Image1, false, true);
  // Without this a click on the label would still open the previous image, or none.
  picture_ = Image1->pixmap().isNull() ? QImage() : Image1->pixmap().toImage();
}

void ReceiptListWindow::showPicturePath() {
  const int row = currentSourceRow();
  if (row < 0) return;
  // The path is isolated as left-to-right text; in a right-to-left message its separators and
  // parts could otherwise appear in the wrong order.
  inform(QString(), ltrIsolate(model_->row(row).pic));
}

// The member has the same name as the free function, so the call below needs the leading :: to
// reach the latter. With no current receipt it is given an empty folder.
void ReceiptListWindow::openPictureFolder() {
  const int row = currentSourceRow();
  // The receipt's own picture folder, whether or not a picture was chosen.
  const QString folder = row >= 0 ? model_->row(row).makan : QString();
  ::openPictureFolder(folder, phototext::noPictureOrFolder(), this);
}

// Lets the arrow and page keys move through the list; false hands other keys back to the caller.
bool ReceiptListWindow::searchKey(QKeyEvent* key) {
  int step = 0;
  switch (key->key()) {
    case Qt::Key_Down: step = 1; break;
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_PageDown: step = 10; break;
    case Qt::Key_PageUp: step = -10; break;
    default: return false;
  }
  // Must precede the clamp, whose upper bound would be -1 and below its lower one in an empty
  // list. The key still counts as handled.
  if (shownCount() == 0) return true;
  const QModelIndex i = view()->currentIndex();
  // With 12 rows, PageDown from row 5 aims at 15 and stops at 11. Without a current row the count
  // starts from 0, so Down goes to row 1.
  const int shown = std::clamp((i.isValid() ? i.row() : 0) + step, 0, shownCount() - 1);
  // The step is made in shown rows and then mapped back, because selectSourceRow() expects a row
  // of the model.
  selectSourceRow(sourceRow(shown));
  return true;
}

void ReceiptListWindow::searchEnter() { openCurrent(); }

bool ReceiptListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      guard(guardCaption(this), [this] { openCurrent(); });
      // Used up here, so the table does not act on the same key as well.
      return true;
    }
  }
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The left click is used up even when there is no picture to enlarge.
    if (!picture_.isNull()) showPicture(picture_, this);
    return true;
  }
  // The folder's whole text shows over it.
  if (watched == edtmakan && event->type() == QEvent::MouseMove) edtmakan->setToolTip(edtmakan->text());
  return ListWindow::eventFilter(watched, event);
}

bool ReceiptListWindow::event(QEvent* event) {
  // Its own window: activation runs a refresh that a change left pending.
  if (event->type() == QEvent::WindowActivate && lvindex != -1) activateList();
  return ListWindow::event(event);
}

void ReceiptListWindow::showEvent(QShowEvent* event) {
  // The consumables commands follow the rights of the main window's actions.
  QAction* take = host_.action(QStringLiteral("actafzayesh"));
  QAction* give = host_.action(QStringLiteral("actkahesh"));
  // Set again at each showing, so a change of rights counts the next time the window is shown. A
  // missing action disables its button.
  BitBtn2->setEnabled(take && take->isEnabled());
  BitBtn5->setEnabled(give && give->isEnabled());
  searchBox()->setFocus();
  ListWindow::showEvent(event);
}

void ReceiptListWindow::closeEvent(QCloseEvent* event) {
  saveColumnWidths(nullptr);
  // The check of N2 is stored here, at closing, and read back when a new window is made.
  saveReceiptListAutoShowPicture(N2->isChecked());
  ListWindow::closeEvent(event);
}
