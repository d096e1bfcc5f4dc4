/*
 * Shows the people of one project in two windows: its partners with their capital and shares, and
 * the persons with their balances. In both, reload reads the list and fills the grid in the same
 * order, so currentIndex can turn the current grid row into an index of that list for the actions.
 * Changes announced for the underlying tables call reload again, as do the partner actions after
 * their work. The small helpers at the top give both windows the same grid, selection menu, amount
 * colours and way to a statement.
 */
#include "construction/ui/partners_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "construction/construction_texts.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/window_state.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/window_registry.h"
#include "invoicing/invoice_print.h"
#include "persons/person_picker.h"
#include "persons/statement_windows.h"
#include "persons/ui/person_picker_dialog.h"
#include "printing/print_settings.h"
#include "printing/ui/excel_export_dialog.h"
#include "printing/ui/report_print.h"
#include "foundation/ui/name_column.h"

namespace ct = constructiontext;

namespace {

// The amount cells: light blue when positive, light red when negative.
void paintPeopleAmount(QTableWidgetItem* item, double amount) {
  // Zero keeps the normal background. reload makes a new item for each cell, so a colour from an
  // earlier amount does not stay behind.
  if (amount > 0) item->setBackground(QColor(0x80, 0x80, 0xFF));
  if (amount < 0) item->setBackground(QColor(0xFF, 0x6F, 0x6F));
}

// Starts with no rows; reload sets their number. Whole rows are selected, several at once if
// wanted, because printing works on the selected rows. Editing is off since the cells are a copy
// of the list and typing in them would store nothing.
QTableWidget* peopleGrid(QWidget* parent, const QStringList& headers) {
  auto* g = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  g->setHorizontalHeaderLabels(headers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::ExtendedSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

// The menu is returned so that a window can append its own actions, as the persons window does
// with the Excel export.
QMenu* peopleSelectionMenu(QTableWidget* grid) {
  auto* menu = new QMenu(grid);
  captioned(menu->addAction(QString(), grid, &QTableWidget::selectAll), QStringLiteral("انتخاب همه"));
  captioned(menu->addAction(QString(), grid, &QTableWidget::clearSelection), QStringLiteral("انتخاب هيچكدام"));
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A table reports the click position relative to its viewport, not to the whole widget. Mapping
  // it through the grid itself would shift the menu by the height of the header.
  QObject::connect(grid, &QWidget::customContextMenuRequested, grid,
                   [grid, menu](const QPoint& at) { menu->exec(grid->viewport()->mapToGlobal(at)); });
  return menu;
}

// The person goes to the statement by name, not by code. `pk` is the word for the kind of entry:
// the partners window passes the partnership word, the persons window the project deal word.
void openProjectStatement(const QString& person, qint64 projectId, const QString& pk) {
  StatementBook book;
  book.person = person;
  book.projectId = projectId;
  book.pk = pk;
  WindowRegistry::open(kPersonStatementWindow, book);
}

bool peopleRowsSelected(QTableWidget* grid) { return !grid->selectionModel()->selectedRows().isEmpty(); }

}  // namespace

// ---------------------------------------------------------------- partners

PartnersWindow::PartnersWindow(Database& db, qint64 projectId, const QString& caption, QWidget* parent)
    : QWidget(parent), db_(db), projectId_(projectId) {
  // The object name is also the first part of the key for the column widths, "BFrmSharik_DBGrid1".
  // Changing it would lose the widths users have saved.
  setObjectName(QStringLiteral("BFrmSharik"));
  setWindowTitle(caption);
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  DBGrid1 = peopleGrid(this, {QStringLiteral("كد پروژه"), QStringLiteral("کد شخص"), QStringLiteral("نام شريك"),
                              QStringLiteral("مبلغ شراكت"), QStringLiteral("درصد"), QStringLiteral("تلفن"),
                              QStringLiteral("آدرس")});
  peopleSelectionMenu(DBGrid1);
  keepNamesWhole(DBGrid1, 2, NameRoom::ItsNames);
  left->addWidget(DBGrid1, 1);
  auto* total = new QHBoxLayout;
  edtdarsad = new QLineEdit(this);
  edtdarsad->setReadOnly(true);
  edtdarsad->setFocusPolicy(Qt::NoFocus);
  edtdarsad->setMaximumWidth(110);
  total->addWidget(new QLabel(QStringLiteral("مجموع درصد شراكت"), this));
  total->addWidget(edtdarsad);
  total->addStretch(1);
  left->addLayout(total);

  auto* right = new QVBoxLayout;
  outer->addLayout(right);
  // Adds each button to the right column as it is made, so the order of the calls below is the
  // order on the screen. Slots run through guarded, bound to this window.
  auto button = [this, right](const QString& text, auto slot) {
    auto* b = captioned(new QPushButton(this), text);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    right->addWidget(b);
    return b;
  };
  BitBtn1 = button(QStringLiteral("جديد"), [this] { addPartner(); });
  auto* newMenu = new QMenu(BitBtn1);
  captioned(newMenu->addAction(QString(), this, guarded(this, [this] { addPartner(true); })),
            QStringLiteral("تعريف شخص جديد"));
  // A plain click picks an existing person; a right click offers to define a new person first.
  BitBtn1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BitBtn1, &QWidget::customContextMenuRequested, this,
          [this, newMenu](const QPoint& at) { newMenu->exec(BitBtn1->mapToGlobal(at)); });
  BitBtn2 = button(QStringLiteral("تغيير دادن درصد شراكت"), [this] { changeShare(); });
  BitBtn5 = button(QStringLiteral("محاسبه اتوماتيک درصد"), [this] { sharesFromCapital(); });
  BitBtn3 = button(QStringLiteral("حذف"), [this] { removePartner(); });
  BitBtn4 = button(QStringLiteral("ليست حساب"), [this] { openStatement(); });
  BitBtn6 = button(QStringLiteral("چاپ"), [this] { printRows(); });
  right->addStretch(1);
  BitBtn7 = button(QStringLiteral("بازگشت"), [this] { close(); });
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, guarded(this, [this] { openStatement(); }));
  // The callback captures `this`, so the subscription must not outlive the window and is kept in a
  // member. Names and phones come from the persons' side, hence the three tables rather than the
  // partners' alone.
  changes_ = ChangeSubscription({QStringLiteral("ushoraka"), QStringLiteral("ashkhas"), QStringLiteral("mashkhas")},
                                [this](const Change&) { reload(); });
  resize(860, 420);
  reload();
  // Loaded after the first fill, so the saved widths are applied last. closeEvent stores them
  // under the same key, and the two must stay equal.
  loadGridWidths(DBGrid1, objectName() + QStringLiteral("_DBGrid1"));
}

void PartnersWindow::closeEvent(QCloseEvent* event) {
  saveGridWidths(DBGrid1, objectName() + QStringLiteral("_DBGrid1"));
  QWidget::closeEvent(event);
}

// Gives -1 when there is no current row or it lies outside the list. Callers must test for that
// before partners_.at(), which does not accept an index outside the list.
int PartnersWindow::currentIndex() const {
  const int r = DBGrid1->currentRow();
  return r >= 0 && r < partners_.size() ? r : -1;
}

void PartnersWindow::reload() {
  // Remembers the row's position, not the partner, and must be read before the number of rows
  // changes.
  const int keep = DBGrid1->currentRow();
  partners_ = listProjectPartners(db_, projectId_);
  DBGrid1->setRowCount(static_cast<int>(partners_.size()));
  for (int r = 0; r < partners_.size(); ++r) {
    const ProjectPartner& p = partners_.at(r);
    // The order must match the headers in the constructor. Capital is column 3 and the share
    // column 4, numbers that the colouring below and printRows rely on.
    const QStringList cells{QString::number(p.prjid), QString::number(p.shid), p.esm,    formatAmount(p.capital),
                            formatAmount(p.darsad),   p.phone,                 p.address};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells.at(c));
      if (c == 3) paintPeopleAmount(item, p.capital);
      DBGrid1->setItem(r, c, item);
    }
  }
  // With 5 rows and the last one (4) removed, 4 is bounded to 3, the new last row; with no current
  // row before, -1 becomes 0. An empty list is skipped because the bounds would be 0 and -1, which
  // qBound does not allow.
  if (!partners_.isEmpty()) DBGrid1->setCurrentCell(qBound(0, keep, DBGrid1->rowCount() - 1), 0);
  const double total = sharesTotal(partners_);
  edtdarsad->setText(formatAmount(total));
  // Red and bold until the shares make exactly 100.
  const bool complete = sharesComplete(total);
  QFont f = edtdarsad->font();
  f.setBold(!complete);
  edtdarsad->setFont(f);
  edtdarsad->setStyleSheet(complete ? QStringLiteral("color: black;") : QStringLiteral("color: red;"));
}

void PartnersWindow::addPartner(bool newPersonFirst) {
  // The picker opens whether or not a person was defined; the note appears only when the new
  // person window reports success.
  if (newPersonFirst && WindowRegistry::open(kNewPersonWindow, QString())) inform(windowTitle(), ct::personDefined());
  PersonPickerDialog picker(db_, QString(), this);
  picker.setPartnerMode(projectId_, windowTitle());
  // Hands the picker the sum of the shares already given, taken from the list as last loaded.
  picker.SumDarsad = sharesTotal(partners_);
  picker.exec();
  if (picker.partnerAdded()) reload();
}

void PartnersWindow::changeShare() {
  const QString caption = windowTitle();
  // The right is checked before the row, so a user without it gets the refusal even on an empty
  // list.
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return;
  }
  const int r = currentIndex();
  if (r < 0) return;
  InputBoxRequest req;
  req.caption = ct::shareChangeCaption();
  req.prompt = ct::shareChangePrompt();
  // The box opens with the present share, so confirming it unchanged sends the same number.
  req.defaultText = shortestDecimal(partners_.at(r).darsad);
  req.format = snum;
  req.maxDigits = 6;
  req.decimalsAllowed = true;
  const QString answer = inputBox(req).trimmed();
  // An empty answer, like one that cannot be read as a number below, ends quietly and leaves the
  // share as it was.
  if (answer.isEmpty()) return;
  double share = 0;
  try {
    share = toFloat(cleanNumber(answer));
  } catch (const ConversionError&) {
    return;
  }
  // The number is passed on without a range check here; the called function gets the caption for
  // its messages, and the grid is read again only if it returns true.
  if (changePartnerShare(currentPostingContext(db_), projectId_, partners_.at(r).shid, share, caption)) reload();
}

// The leading :: calls the free function of the same name; without it the name would mean this
// method, and the call would not compile. The grid is read again whatever the function did.
void PartnersWindow::sharesFromCapital() {
  ::sharesFromCapital(currentPostingContext(db_), projectId_, windowTitle());
  reload();
}

void PartnersWindow::removePartner() {
  const QString caption = windowTitle();
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused());
    return;
  }
  const int r = currentIndex();
  if (r < 0) {
    showDlg(1, caption, ct::nothingToDelete());
    return;
  }
  // Here too :: picks the free function over this method. The partner is named by project and
  // shid, not by grid row, and false leaves the grid as it is.
  if (::removePartner(currentPostingContext(db_), projectId_, partners_.at(r).shid, caption)) reload();
}

void PartnersWindow::openStatement() {
  const int r = currentIndex();
  if (r < 0) {
    showDlg(1, windowTitle(), ct::emptyList());
    return;
  }
  openProjectStatement(partners_.at(r).esm, projectId_, words::sourcePartnership());
}

void PartnersWindow::printRows() {
  // Printing covers the selected rows, so an empty selection is stopped here with a warning.
  if (!peopleRowsSelected(DBGrid1)) {
    warn(ct::printCaption(), ct::noRowSelected());
    return;
  }
  const HeaderFooterTexts texts = loadHeaderFooterTexts(dataFolder());
  GridPrintOptions options;
  options.printAllRows = false;
  // Zero-based columns of the capital and the share; they must follow if the cells in reload are
  // reordered.
  options.numericColumns = {3, 4};
  // The caption goes above the user's header and the total above the footer. That total is of all
  // the project's partners, even when just some rows are selected: one printed row of 30 may stand
  // over a total of 100.
  printGrid(DBGrid1, QStringLiteral("شركا - ") + windowTitle() + QStringLiteral("\r\n") + texts.header,
            QStringLiteral("مجموع درصد شراكت:") + edtdarsad->text() + QStringLiteral("\r") + texts.footer, options,
            currentPrintSettings());
}

// ---------------------------------------------------------------- persons

ProjectPersonsWindow::ProjectPersonsWindow(Database& db, qint64 projectId, const QString& caption, QWidget* parent)
    : QWidget(parent), db_(db), projectId_(projectId) {
  // Also the key for the saved window position and the first part of the key for the column
  // widths.
  setObjectName(QStringLiteral("BFrm_Ashkhas"));
  setWindowTitle(caption);
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);
  auto* top = new QHBoxLayout;
  edtsearch = new QLineEdit(this);
  top->addWidget(new QLabel(QStringLiteral("نام شخص"), this));
  top->addWidget(edtsearch, 1);
  // Starts unchecked, so the first reload lists with the filter off.
  chkjustp = captioned(new QCheckBox(this), QStringLiteral("فقط اشخاص مربوط به پروژه"));
  top->addWidget(chkjustp);
  left->addLayout(top);
  DBGrid1 = peopleGrid(this, {QStringLiteral("كد شخص"), QStringLiteral("نام شخص"), QStringLiteral("مانده پروژه"),
                              QStringLiteral("مانده كلي"), QStringLiteral("تلفن"), QStringLiteral("آدرس")});
  QMenu* menu = peopleSelectionMenu(DBGrid1);
  keepNamesWhole(DBGrid1, 1, NameRoom::ItsNames);
  captioned(menu->addAction(QString(), this, guarded(this, [this] { ExcelExportDialog::createForm(DBGrid1); })),
            QStringLiteral("خروجی اکسل"));
  left->addWidget(DBGrid1, 1);

  auto* right = new QVBoxLayout;
  outer->addLayout(right);
  auto button = [this, right](const QString& text, auto slot) {
    auto* b = captioned(new QPushButton(this), text);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    right->addWidget(b);
    return b;
  };
  BitBtn4 = button(QStringLiteral("ليست حساب"), [this] { openStatement(); });
  BitBtn6 = button(QStringLiteral("چاپ"), [this] { printRows(); });
  right->addStretch(1);
  BitBtn7 = button(QStringLiteral("بازگشت"), [this] { close(); });
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, guarded(this, [this] { openStatement(); }));
  // The tick changes what is read from the database and needs a reload, while typing in the search
  // box just hides rows already loaded.
  connect(chkjustp, &QCheckBox::toggled, this, guarded(this, [this] { reload(); }));
  connect(edtsearch, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
  // The filter lets Enter open the statement from the search box or the grid, and lets the arrow
  // keys move through the grid while typing.
  edtsearch->installEventFilter(this);
  DBGrid1->installEventFilter(this);
  changes_ = ChangeSubscription({QStringLiteral("ashkhas"), QStringLiteral("mashkhas")},
                                [this](const Change&) { reload(); });
  resize(860, 460);
  reload();
  loadGridWidths(DBGrid1, objectName() + QStringLiteral("_DBGrid1"));
}

// Kept out of the constructor, so whoever opens the window decides whether to call it. Without a
// saved position it leaves the window where it is; closeEvent saves one at each close.
void ProjectPersonsWindow::restorePlace() {
  if (hasFormPos(objectName())) loadFormPos(this);
}

void ProjectPersonsWindow::closeEvent(QCloseEvent* event) {
  saveFormPos(this);
  saveGridWidths(DBGrid1, objectName() + QStringLiteral("_DBGrid1"));
  QWidget::closeEvent(event);
}

// A row hidden by the search counts as no row. Otherwise Enter could open the statement of a
// person the user cannot see.
int ProjectPersonsWindow::currentIndex() const {
  const int r = DBGrid1->currentRow();
  return r >= 0 && r < persons_.size() && !DBGrid1->isRowHidden(r) ? r : -1;
}

void ProjectPersonsWindow::reload() {
  const int keep = DBGrid1->currentRow();
  persons_ = listProjectPersons(db_, projectId_, chkjustp->isChecked());
  DBGrid1->setRowCount(static_cast<int>(persons_.size()));
  for (int r = 0; r < persons_.size(); ++r) {
    const ProjectPerson& p = persons_.at(r);
    // A person without a project balance gets an empty, uncoloured cell, which differs from a
    // balance of 0, shown as a number. The overall balance is always present.
    const QStringList cells{QString::number(p.code), p.esm,
                            p.projectBalance ? formatAmount(*p.projectBalance) : QString(), formatAmount(p.mondeh),
                            p.phone, p.address};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells.at(c));
      if (c == 2 && p.projectBalance) paintPeopleAmount(item, *p.projectBalance);
      if (c == 3) paintPeopleAmount(item, p.mondeh);
      DBGrid1->setItem(r, c, item);
    }
  }
  // Hidden flags belong to row numbers, not to persons. After a refill the same row may hold
  // someone else, so the search is applied again.
  search(edtsearch->text());
  if (!persons_.isEmpty()) DBGrid1->setCurrentCell(qBound(0, keep, DBGrid1->rowCount() - 1), 0);
}

void ProjectPersonsWindow::search(const QString& text) {
  // Digits typed in Persian are turned into ASCII before comparing. The text may stand anywhere in
  // the name, so 12 finds "Block 12" and "Block 120"; an empty or blank text shows every row
  // again.
  const QString wanted = asciiDigits(text).trimmed();
  for (int r = 0; r < persons_.size(); ++r)
    DBGrid1->setRowHidden(r, !wanted.isEmpty() && !persons_.at(r).esm.contains(wanted));
}

void ProjectPersonsWindow::openStatement() {
  const int r = currentIndex();
  if (r < 0) {
    showDlg(1, windowTitle(), ct::emptyList());
    return;
  }
  // The same statement window as for partners, but opened with the project deal word.
  openProjectStatement(persons_.at(r).esm, projectId_, words::sourceProjectDeal());
}

void ProjectPersonsWindow::printRows() {
  if (!peopleRowsSelected(DBGrid1)) {
    warn(ct::printCaption(), ct::noRowSelected());
    return;
  }
  const HeaderFooterTexts texts = loadHeaderFooterTexts(dataFolder());
  printGridRows(DBGrid1, windowTitle(), texts.header, 10, texts.footer, currentPrintSettings());
}

bool ProjectPersonsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter is swallowed, so it does nothing else in the grid or the search box. With no visible
    // current row, openStatement shows the empty list message.
    if (enter && (watched == edtsearch || watched == DBGrid1)) {
      guard(guardCaption(this), [this] { openStatement(); });
      return true;
    }
    // These keys move the current row of the grid while the cursor stays in the search box, so the
    // user can type and pick without changing focus.
    if (watched == edtsearch && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                                 key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
      int r = DBGrid1->currentRow();
      const int step = key->key() == Qt::Key_Up || key->key() == Qt::Key_PageUp ? -1 : 1;
      const int times = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ? 10 : 1;
      // One step goes to the next visible row. From row 1 with rows 2 and 3 hidden, Down tries 2,
      // then 3, and lands on 4. The page keys make up to 10 such steps; at either end the loop
      // stops with `r` on the last visible row reached.
      for (int i = 0; i < times; ++i) {
        int next = r + step;
        while (next >= 0 && next < DBGrid1->rowCount() && DBGrid1->isRowHidden(next)) next += step;
        if (next < 0 || next >= DBGrid1->rowCount()) break;
        r = next;
      }
      // `r` is still -1 if there was no current row and the key went up, or no visible row was
      // found; then nothing is selected, but the key is still swallowed.
      if (r >= 0) DBGrid1->setCurrentCell(r, 0);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
