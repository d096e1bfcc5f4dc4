/*
 * Asks for search choices in a dialog and shows the receipt lines they find in a grid, with totals
 * above the details of the current line. btnsortClick opens the dialog; accepted choices go to
 * search(), which keeps them in choices_ and calls reload() to fill model_ from the database. The
 * grid shows model_ through proxy_, which sorts and filters, so a shown row number must pass
 * through sourceRow() before it is used on the model. reload() does nothing until a first search
 * has set filled_. One window is shared through gReceiptLinesWindow and made by showFor() on first
 * use.
 */
#include "photo/ui/receipt_lines_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "books/postings.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/entry_guard.h"
#include "foundation/messages.h"
#include "foundation/settings/program_folders.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "goods/ui/goods_search_dialog.h"
#include "photo/photo_report_texts.h"
#include "photo/photo_texts.h"
#include "printing/print_settings.h"
#include "printing/ui/column_chooser_dialog.h"

namespace {

// A QPointer turns null by itself when the window is destroyed, for instance along with its
// parent, so showFor() then makes a new one instead of using a dead pointer.
QPointer<ReceiptLinesWindow> gReceiptLinesWindow;

const QString kReceiptLinesWidthFile = QStringLiteral("GSize/repjozi_new");

// A key that types something into the article box (no control key).
bool typesIntoArticle(const QKeyEvent* key) {
  // Shift is left out of the test, so capitals and shifted signs still count as typing.
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  // The empty test must come first, since at(0) needs a character. Keys such as Backspace or
  // Escape give no printable character and are refused, while Space is printable and passes.
  return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

// ---------------------------------------------------------------- the search

ReceiptLineSearchDialog::ReceiptLineSearchDialog(Database& db, const ReceiptLineChoices& c, QWidget* parent)
    : QDialog(parent), db_(db), article_(c.article) {
  using namespace photoreporttext;
  setObjectName(QStringLiteral("frmKSortRiz"));
  setWindowTitle(linesSortCaption());
  setLayoutDirection(Qt::RightToLeft);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);

  // The sort box takes grid row 0, the date rows take rows 1 to 3 and the four filters below start
  // at row 4.
  cmbSort = filterCombo(this, sortItems());
  setComboIndex(cmbSort, c.sortIndex);
  grid->addWidget(new QLabel(sortLabel(), this), 0, 0);
  grid->addWidget(cmbSort, 0, 1, 1, 2);
  enter = addDateRow(grid, 1, enterDatesBox(), c.enter);
  action = addDateRow(grid, 2, actionDatesBox(), c.action);
  deliver = addDateRow(grid, 3, deliverDatesBox(), c.deliver);

  chkArticle = new QCheckBox(articleBox(), this);
  edtArticle = new QLineEdit(c.article, this);
  edtArticle->setObjectName(QStringLiteral("edtArticle"));
  chkType = new QCheckBox(typeBox(), this);
  cmbtype = filterCombo(this, receiptLineTypes(db));
  chkSize = new QCheckBox(sizeBox(), this);
  cmbsize = filterCombo(this, receiptLineSizes(db));
  chkGroup = new QCheckBox(groupBox(), this);
  cmbGroup = filterCombo(this, receiptLineGroups(db));
  // Index -1 leaves the box with no choice while its filter is off. findText() also gives -1 when
  // the preset text is no longer among the items.
  cmbtype->setCurrentIndex(c.typeOn ? static_cast<int>(cmbtype->findText(c.type)) : -1);
  cmbsize->setCurrentIndex(c.sizeOn ? static_cast<int>(cmbsize->findText(c.size)) : -1);
  // With the group filter off, this box keeps the index filterCombo() left it with, unlike the two
  // above.
  if (c.groupOn) cmbGroup->setCurrentIndex(static_cast<int>(cmbGroup->findText(c.group)));
  // filters and on are matched by position, so a filter added to one must be added at the same
  // place in the other, and the loop's bound of 4 raised.
  const std::pair<QCheckBox*, QWidget*> filters[] = {
      {chkArticle, edtArticle}, {chkType, cmbtype}, {chkSize, cmbsize}, {chkGroup, cmbGroup}};
  const bool on[] = {c.articleOn, c.typeOn, c.sizeOn, c.groupOn};
  int row = 4;
  for (int i = 0; i < 4; ++i) {
    auto [box, field] = filters[i];
    grid->addWidget(box, row, 0);
    grid->addWidget(field, row, 1, 1, 4);
    box->setChecked(on[i]);
    // The field starts out in step with its box; enableWithBox() is then given the same pair for
    // later clicks.
    field->setEnabled(on[i]);
    enableWithBox(box, {field});
    ++row;
  }

  auto* kinds = new QHBoxLayout;
  chkBuy = new QCheckBox(buyBox(), this);
  chkSell = new QCheckBox(sellBox(), this);
  chkRetBuy = new QCheckBox(buyReturnBox(), this);
  chkRetSell = new QCheckBox(sellReturnBox(), this);
  chkBuy->setChecked(c.buy);
  chkSell->setChecked(c.sell);
  chkRetBuy->setChecked(c.buyReturn);
  chkRetSell->setChecked(c.sellReturn);
  for (QCheckBox* b : {chkBuy, chkSell, chkRetBuy, chkRetSell}) kinds->addWidget(b);
  kinds->addStretch();
  layout->addLayout(kinds);

  const OkCancel buttons = addOkCancelRow(layout, this, okButton(), cancelButton());
  btnOK = buttons.ok;
  btnCan = buttons.cancel;
  connect(btnOK, &QPushButton::clicked, this, guarded(this, [this] { okClick(); }));
  connect(btnCan, &QPushButton::clicked, this, &QDialog::reject);

  // The order in which nextControl() moves the focus, and also the list of widgets whose events
  // reach eventFilter(). A control left out of it gets no Enter handling here; the date spinners
  // and labels are left out.
  chain_ = {cmbSort,     enter.box,   enter.from,   enter.to, action.box, action.from, action.to,
            deliver.box, deliver.from, deliver.to,  chkArticle, edtArticle, chkType,    cmbtype,
            chkSize,     cmbsize,     chkGroup,     cmbGroup, chkBuy,     chkSell,     chkRetBuy,
            chkRetSell,  btnOK,       btnCan};
  for (QWidget* w : chain_) w->installEventFilter(this);
  // Measured last, when the layout holds all its controls. The width is at least 520 and the
  // height is what the layout asks for: a hint of 480 by 400 gives 520 by 400.
  setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

ReceiptLineSearchDialog::DateRow ReceiptLineSearchDialog::addDateRow(QGridLayout* grid, int row, const QString& caption,
                                                                     const ReceiptLineDates& dates) {
  // The widgets belong to the dialog as their parent; the returned struct merely points to them
  // and can be copied freely.
  DateRow r;
  r.box = new QCheckBox(caption, this);
  r.from = new DateEdit(this);
  r.to = new DateEdit(this);
  r.fromSpin = new DateSpinner(this);
  r.toSpin = new DateSpinner(this);
  r.toLabel = new QLabel(photoreporttext::toLabel(), this);
  attachDateSpinner(r.fromSpin, r.from);
  attachDateSpinner(r.toSpin, r.to);
  r.from->setDate(dates.from);
  r.to->setDate(dates.to);
  // The dialog runs right to left, but dates are written from left to right.
  for (DateEdit* e : {r.from, r.to}) e->setLayoutDirection(Qt::LeftToRight);
  grid->addWidget(r.box, row, 0);
  grid->addWidget(r.from, row, 1);
  grid->addWidget(r.fromSpin, row, 2);
  grid->addWidget(r.toLabel, row, 3);
  grid->addWidget(r.to, row, 4);
  grid->addWidget(r.toSpin, row, 5);
  // All that goes grey with the row's box: both dates, their spinners and the label between them.
  const QList<QWidget*> fields = {r.from, r.to, r.fromSpin, r.toSpin, r.toLabel};
  r.box->setChecked(dates.on);
  for (QWidget* f : fields) f->setEnabled(dates.on);
  enableWithBox(r.box, fields);
  return r;
}

// Values are copied even for filters that are switched off, so a reader of the result has to look
// at the matching flag before using a text or a date.
ReceiptLineChoices ReceiptLineSearchDialog::choices() const {
  ReceiptLineChoices c;
  c.sortIndex = cmbSort->currentIndex();
  auto dates = [](const DateRow& r) {
    // The dates are taken as raw text. okClick() therefore normalizes the digits and checks the
    // dates before it calls choices().
    return ReceiptLineDates{r.box->isChecked(), r.from->text(), r.to->text()};
  };
  c.enter = dates(enter);
  c.action = dates(action);
  c.deliver = dates(deliver);
  c.articleOn = chkArticle->isChecked();
  c.article = edtArticle->text();
  c.typeOn = chkType->isChecked();
  c.type = cmbtype->currentText();
  c.sizeOn = chkSize->isChecked();
  c.size = cmbsize->currentText();
  c.groupOn = chkGroup->isChecked();
  c.group = cmbGroup->currentText();
  c.buy = chkBuy->isChecked();
  c.sell = chkSell->isChecked();
  c.buyReturn = chkRetBuy->isChecked();
  c.sellReturn = chkRetSell->isChecked();
  return c;
}

void ReceiptLineSearchDialog::okClick() {
  // Comes first, because the date checks and choices() below read the text of the controls this
  // call normalizes.
  normalizeFormDigits(this);
  for (const DateRow* r : {&enter, &action, &deliver}) {
    // A date row that is switched off takes no part in the search, so a bad date in it does not
    // hold up OK.
    if (!r->box->isChecked()) continue;
    for (DateEdit* e : {r->from, r->to})
      if (!validateShamsiDate(e, false)) {
        // The dialog stays open with the cursor on the first date refused, in the order enter,
        // action, deliver and from before to.
        e->setFocus();
        return;
      }
  }
  // An empty text means there is no objection. Otherwise the text is shown and the dialog stays
  // open for a correction.
  const QString refusal = receiptLineRefusal(choices());
  if (!refusal.isEmpty()) {
    fail(windowTitle(), refusal);
    return;
  }
  accept();
}

void ReceiptLineSearchDialog::pickArticle(const QString& typed) {
  // The picker is shared with other users of it, so its settings and search text are set again
  // before it is run.
  GoodsSearchDialog& picker = GoodsSearchDialog::shared(db_);
  picker.ask4CreateArticle = false;
  // A lone space opens the picker with an empty search. Space pressed in an empty or fully
  // selected box arrives here as " ", while "ab " is passed on as typed.
  picker.setSearch(typed == QLatin1String(" ") ? QString() : typed);
  const int result = picker.exec();
  activateWindow();
  // Accepting without a current row counts the same as cancelling: no row comes back.
  const std::optional<ArticleRow> row = result == QDialog::Accepted ? picker.currentRow() : std::nullopt;
  if (!row) {
    // Nothing was picked, so the box gets back the article it had, selected so that the next key
    // starts a new search.
    edtArticle->setText(article_);
    edtArticle->selectAll();
    return;
  }
  // Must be set before the focus moves on, because eventFilter() writes article_ back into the box
  // when the user leaves it.
  article_ = row->kala;
  edtArticle->setText(article_);
  chkType->setFocus();
}

// Gives the control that Enter leads to, or with back the one before it; null means there is
// nowhere to go.
QWidget* ReceiptLineSearchDialog::nextControl(QWidget* from, bool back) const {
  // The sort box goes to the entry dates' box, the group box to the kinds.
  if (!back && from == cmbSort) return enter.box;
  if (!back && from == cmbGroup) return chkBuy;
  const qsizetype at = chain_.indexOf(from);
  // A widget outside the chain has no neighbours.
  if (at < 0) return nullptr;
  // Steps over disabled controls: with the article filter off, going on from chkArticle skips
  // edtArticle and lands on chkType. The index is signed, so stepping back from the first entry
  // gives -1 and ends the loop.
  for (qsizetype i = at + (back ? -1 : 1); i >= 0 && i < chain_.size(); i += back ? -1 : 1)
    if (chain_.at(i)->isEnabled()) return chain_.at(i);
  return nullptr;
}

bool ReceiptLineSearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtArticle) {
    // Only an article picked stays in the box: entering it remembers the
    // text, leaving it puts the remembered one back.
    if (event->type() == QEvent::FocusIn) {
      // Selecting the whole text makes the next key start a new search text, through the
      // comparison with selectedText() below.
      article_ = edtArticle->text();
      edtArticle->selectAll();
    } else if (event->type() == QEvent::FocusOut && userMovedFocus(event)) {
      edtArticle->setText(article_);
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Enter is kept out of the search and left to handleEnterKey() further down.
      if (!isEnter(key) && typesIntoArticle(key)) {
        // A fully selected text is replaced, otherwise the key is added at the end wherever the
        // cursor stands. With "ab" selected, typing c searches for "c"; unselected, it searches
        // for "abc". An empty box equals its empty selection and gives the key alone.
        const QString typed = edtArticle->selectedText() == edtArticle->text() ? key->text()
                                                                               : edtArticle->text() + key->text();
        // Guarded because an exception must not escape from a Qt event handler.
        guard(windowTitle(), [&] { pickArticle(typed); });
        // The key is used up here, so the letter goes to the picker's search and is not typed into
        // the box.
        return true;
      }
    }
  }
  if (handleEnterKey(watched, event, btnOK, btnCan,
                     [this](QWidget* from, bool back) { return nextControl(from, back); }))
    return true;
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the report

ReceiptLinesWindow::ReceiptLinesWindow(ActionHost& host, QWidget* parent)
    : ListWindow({QStringLiteral("AFish"), QStringLiteral("AFishDet"), QStringLiteral("anbar")}, Remember::Selected,
                 parent),
      host_(host) {
  using namespace photoreporttext;
  setObjectName(QStringLiteral("KFrmrepjozi"));
  setWindowTitle(linesCaption());
  setLayoutDirection(Qt::RightToLeft);
  // Its own window, kept above the main window.
  setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

  // The view is given proxy_, not model_. Sorting and searching thus reorder or hide rows while
  // the model keeps its own order.
  model_ = new ReceiptLineModel(this);
  proxy_ = new GridSearchFilter(this);
  proxy_->setSourceModel(model_);
  // Columns are compared by the model's UserRole data instead of the text on display.
  proxy_->setSortRole(Qt::UserRole);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(searchBox());
  ListCommands commands(this, addListRow(outer, proxy_, kRlColArticle, startupSettings().listHotTrack));
  searchBox()->show();
  {
    // A copy of the palette is changed and set back, which keeps the box's other colours.
    QPalette yellow = searchBox()->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    searchBox()->setPalette(yellow);
  }
  btnsort = commands.add(searchButton(), guarded(this, [this] { btnsortClick(); }));
  btnrefresh = commands.add(phototext::refreshButton(), guarded(this, [this] { reloadKeepingSelection(); }));
  btnprnlst = commands.add(phototext::printButton(), guarded(this, [this] { printList(); }));
  btnSumVat = commands.add(vatSumButton(), guarded(this, [this] { showVatSums(false); }));
  // The expanding space takes up the spare height and keeps the buttons together at the top.
  commands.box()->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

  auto readOnly = [this](int width) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    e->setLayoutDirection(Qt::LeftToRight);
    e->setMinimumWidth(width);
    return e;
  };
  auto* totals = new QHBoxLayout;
  edtsumsell = readOnly(70);
  edtsumbuy = readOnly(70);
  edttedadkol = readOnly(70);
  edtsood = readOnly(110);
  for (auto [label, edit] : {std::pair{outLabel(), edtsumsell}, std::pair{inLabel(), edtsumbuy},
                             std::pair{netLabel(), edttedadkol}, std::pair{profitLabel(), edtsood}}) {
    totals->addWidget(buddyLabel(label, edit, this));
    totals->addWidget(edit);
  }
  totals->addStretch();
  outer->addLayout(totals);
  auto* current = new QHBoxLayout;
  edttanjam = readOnly(80);
  edtsanjam = readOnly(50);
  edttarikht = readOnly(80);
  edtsaatt = readOnly(50);
  for (auto [label, edit] : {std::pair{actionDateLabel(), edttanjam}, std::pair{actionTimeLabel(), edtsanjam},
                             std::pair{deliverDateLabel(), edttarikht}, std::pair{deliverTimeLabel(), edtsaatt}}) {
    current->addWidget(buddyLabel(label, edit, this));
    current->addWidget(edit);
  }
  current->addStretch();
  outer->addLayout(current);
  // Called once the total fields exist, so the new window shows the totals of an empty model
  // instead of blanks.
  showTotals();

  QTableView* table = view();
  for (int c : receiptLineHiddenColumns()) table->setColumnHidden(c, true);
  table->setColumnWidth(kRlColRow, 45);
  table->setColumnWidth(kRlColArticle, 180);
  table->setColumnWidth(kRlColPerson, 140);
  // A title click sorts by its column; the row numbers sort nothing.
  table->horizontalHeader()->setSectionsClickable(true);
  connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column == kRlColRow) return;
    // The order is ascending on a second click too; a click does not turn it round.
    proxy_->sort(column, Qt::AscendingOrder);
  });
  // The selection model belongs to the model now set on the view. Giving the view another model
  // later would replace it and drop this connection.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrentLine(); });

  gridMenu = new QMenu(this);
  auto* profit = captioned(gridMenu->addAction(QString()), profitOfSelectedItem());
  connect(profit, &QAction::triggered, this, guarded(this, [this] { showSelectedProfit(); }));
  auto* vat = captioned(gridMenu->addAction(QString()), vatOfSelectedItem());
  // true limits the sums to the selected lines, while the VAT button passes false for the whole
  // shown list.
  connect(vat, &QAction::triggered, this, guarded(this, [this] { showVatSums(true); }));
  auto* excel = captioned(gridMenu->addAction(QString()), excelItem());
  connect(excel, &QAction::triggered, this, guarded(this, [this] { exportRows(); }));
  gridMenu->addSeparator();
  auto* all = captioned(gridMenu->addAction(QString()), phototext::selectAllItem());
  connect(all, &QAction::triggered, table, &QTableView::selectAll);
  auto* columns = captioned(gridMenu->addAction(QString()), phototext::visibleColumnsItem());
  connect(columns, &QAction::triggered, this, [table] { chooseGridColumns(table); });
  setListMenu(gridMenu);

  connect(searchBox(), &QComboBox::editTextChanged, this, [this](const QString& text) {
    // The totals are not recomputed here: they go on covering the whole search result while the
    // grid shows a part of it.
    proxy_->filterGridSearch(text, kRlColArticle);
    // A current row that is still shown stays current; the first row is taken when the filter has
    // hidden it.
    if (shownCount() > 0 && currentShownRow() < 0) selectShownRow(0);
  });
  // Makes the folder for the width file; a folder that already exists is fine.
  QDir().mkpath(appFolder() + QStringLiteral("GSize"));
  setWidthFile(kReceiptLinesWidthFile, kReceiptLineColumnCount);
  restoreColumnWidths();
  resize(1100, 620);
}

ReceiptLinesWindow::~ReceiptLinesWindow() = default;

// Null before the first showFor() and again after the window is destroyed, so callers have to test
// it.
ReceiptLinesWindow* ReceiptLinesWindow::instance() { return gReceiptLinesWindow; }

// Shows the window with whatever it held before. A new one is empty until search() runs.
ReceiptLinesWindow& ReceiptLinesWindow::showFor(ActionHost& host) {
  if (!gReceiptLinesWindow) {
    QWidget* over = host.dialogParent();
    gReceiptLinesWindow = new ReceiptLinesWindow(host, over);
    // The first time in the middle of the main window's screen.
    if (QScreen* screen = over ? over->screen() : nullptr) {
      const QRect room = screen->availableGeometry();
      // Leaves a margin of 40 across and 80 down. An available area of 1024 by 600 gives a window
      // of 984 by 520, while a large screen gives the full 1100 by 620.
      const QSize size = QSize(1100, 620).boundedTo(room.size() - QSize(40, 80));
      QRect place(QPoint(0, 0), size);
      place.moveCenter(room.center());
      gReceiptLinesWindow->setGeometry(place);
    }
  }
  ReceiptLinesWindow* w = gReceiptLinesWindow;
  w->show();
  w->raise();
  w->activateWindow();
  return *w;
}

void ReceiptLinesWindow::btnsortClick() {
  // The preset is worked out anew from today on each call; the choices of the last search are not
  // offered again.
  const ReceiptLineChoices preset = defaultReceiptLineChoices(currentPostingContext(host_.database()).today());
  ReceiptLineSearchDialog dialog(host_.database(), preset, this);
  // Cancelling leaves the choices and the lines as they were.
  if (dialog.exec() != QDialog::Accepted) return;
  search(dialog.choices());
}

void ReceiptLinesWindow::search(const ReceiptLineChoices& choices) {
  choices_ = choices;
  // Set before reload(), which returns at once while it is false.
  filled_ = true;
  reload();
  // The shown count is tested, not the model's, because the search box may be hiding the lines
  // found.
  if (shownCount() > 0) selectShownRow(0);
}

void ReceiptLinesWindow::reload() {
  // A refresh that arrives before the first search has no choices to run, so nothing is queried.
  if (!filled_) return;
  fillReceiptLines(host_.database(), *model_, choices_);
  showTotals();
  // Called directly because a refill may leave the same row current, in which case
  // currentRowChanged brings no update.
  showCurrentLine();
}

void ReceiptLinesWindow::showTotals() {
  // Totals of all the lines in the model, whatever the search box hides.
  const ReceiptLineTotals& t = model_->totals();
  edtsumsell->setText(receiptLineCountText(t.out));
  edtsumbuy->setText(receiptLineCountText(t.in));
  edttedadkol->setText(receiptLineCountText(t.net()));
  edtsood->setText(formatAmount(t.profit));
}

void ReceiptLinesWindow::showCurrentLine() {
  const int shown = view()->currentIndex().isValid() ? view()->currentIndex().row() : -1;
  // Covers both no current row and a row past the end of a list that has become shorter; the
  // details are then emptied.
  if (shown < 0 || shown >= shownCount()) {
    for (QLineEdit* e : {edttanjam, edtsanjam, edttarikht, edtsaatt}) e->clear();
    return;
  }
  const ReceiptLineEntry l = model_->line(sourceRow(shown));
  edttanjam->setText(l.tanjam);
  edtsanjam->setText(l.sanjam);
  edttarikht->setText(l.tarikht);
  edtsaatt->setText(l.saatt);
}

int ReceiptLinesWindow::sourceRow(int shownRow) const {
  return proxy_->mapToSource(proxy_->index(shownRow, 0)).row();
}

QList<int> ReceiptLinesWindow::selectedSourceRows() const {
  QList<int> rows;
  for (int shown : selectedRows()) rows << sourceRow(shown);
  return rows;
}

void ReceiptLinesWindow::printList() {
  GridPrintOptions o;
  o.firstColumn = kRlColRow;
  o.dateColumn = kRlColDate;
  o.numericColumns = {kRlColCount, kRlColBuy, kRlColSell, kRlColProfit, kRlColVat};
  // The footer sums the lines that print: every line or the selected ones.
  printRows(
      photoreporttext::linesPrintTitle(),
      [this](const QList<int>& printed) {
        // The print passes shown row numbers, which are turned into model rows before totalsOf()
        // adds them up.
        QList<int> rows;
        for (int shown : printed) rows << sourceRow(shown);
        return receiptLinePrintFooter(model_->totalsOf(rows));
      },
      o, currentPrintSettings());
}

void ReceiptLinesWindow::showVatSums(bool selectedOnly) {
  QList<int> rows;
  if (selectedOnly) {
    rows = selectedSourceRows();
  } else {
    // Runs over the shown rows, so lines hidden by the search box stay out of the sums.
    for (int shown = 0; shown < shownCount(); ++shown) rows << sourceRow(shown);
  }
  inform(windowTitle(), receiptLineVatText(model_->vatSumsOf(rows)));
}

void ReceiptLinesWindow::showSelectedProfit() {
  showDlg(1, windowTitle(), photoreporttext::profitSumLead() + formatAmount(model_->profitOf(selectedSourceRows())),
          MB_OK, 9);
}

bool ReceiptLinesWindow::searchKey(QKeyEvent* key) { return stepSelection(key, 5, kRlColArticle); }

bool ReceiptLinesWindow::event(QEvent* event) {
  // Its own window: activation runs a refresh that a change left pending.
  if (event->type() == QEvent::WindowActivate && lvindex != -1) activateList();
  return ListWindow::event(event);
}

void ReceiptLinesWindow::showEvent(QShowEvent* event) {
  // The cursor starts in the search box at each showing, ready to filter.
  searchBox()->setFocus();
  ListWindow::showEvent(event);
}

void ReceiptLinesWindow::closeEvent(QCloseEvent* event) {
  // Widths are saved when the window closes, and a new window reads them back in its constructor.
  saveColumnWidths(nullptr);
  ListWindow::closeEvent(event);
}
