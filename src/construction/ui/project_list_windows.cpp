/*
 * Lists the expenses or the materials of a project in two windows that share a base class and one
 * filter dialog class. The open functions make a window and call btnokClick on its dialog; that
 * runs the load callback, which reads rows_ by the current choices and rebuilds model_ in the same
 * order. A table row is therefore the index into rows_ for notes, totals, changing and deleting. A
 * derived constructor has to set sort_ and call build, and the same btnokClick reloads the list
 * after a change.
 */
#include "construction/ui/project_list_windows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/item_lists.h"
#include "construction/ui/deal_change.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "foundation/ui/guarded_slot.h"
#include "invoicing/invoice_print.h"
#include "printing/print_settings.h"

namespace ct = constructiontext;

namespace {

// The expense list opened last, or null. The constructor sets it and the destructor clears it, but
// only if it still points to the window being destroyed.
ProjectExpenseListWindow* gOpenExpenseList = nullptr;
ProjectMaterialsListWindow* gOpenMaterialsList = nullptr;

// The suggestion lists of the data folder; a missing file offers nothing.
QString servicesItemFile() { return QStringLiteral("BU/Khadamat.itm"); }
QString materialsItemFile() { return QStringLiteral("BU/Masaleh.itm"); }
QString sectionsItemFile() { return QStringLiteral("BU/Bakhsh.itm"); }

// Each name comes once, however many rows carry it. The list is read when the dialog is made, so a
// person added later is missing from the suggestions but can still be typed.
QStringList personNames(Database& db) {
  QStringList names;
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT esm FROM mashkhas ORDER BY esm"));
  while (q.next()) names << q.value(0).toString();
  return names;
}

// A sorted box that takes typed text, disabled until its check box is ticked.
QComboBox* typedChoiceBox(QWidget* parent, const QStringList& items) {
  QStringList sorted = items;
  sorted.sort();
  QComboBox* box = filterCombo(parent, sorted);
  box->setEditable(true);
  // A typed text is used for the filter without being added to the suggestions.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setEnabled(false);
  return box;
}

// Makes a cell that cannot be edited in the table; the model owns it once it is appended.
QStandardItem* listCell(const QString& text) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  return item;
}

}  // namespace

// ---------------------------------------------------------------- the dialog

ProjectListFilterDialog::ProjectListFilterDialog(Database& db, const Setup& setup, std::function<void()> load,
                                                 QWidget* parent)
    : QDialog(parent), load_(std::move(load)) {
  // One dialog class serves both lists: captions, suggestion file, kinds and the first kind chosen
  // come from setup, and load is what OK will run.
  setObjectName(setup.objectName);
  setWindowTitle(QStringLiteral("مرتب سازي"));
  auto* outer = new QVBoxLayout(this);
  // The shared helper lays out the sort order and dates in the grid; the four choices made here
  // take rows 2 to 5 below them.
  QGridLayout* grid = addProjectSortAndDates(this, *this, outer, setup.sortItems, 0);
  // Takes the check box pointer by reference, so that the new box ends up in the dialog's own
  // member. The combo is then tied to it and can be used only while the box is ticked.
  auto choice = [this, grid](int row, const QString& caption, QCheckBox*& box, QComboBox* combo) {
    box = new QCheckBox(caption, this);
    grid->addWidget(box, row, 0);
    grid->addWidget(combo, row, 1, 1, 3);
    enableWithBox(box, {combo});
  };
  cmbhazineh = typedChoiceBox(this, readItemList(setup.nameFile));
  choice(2, setup.nameCaption, chkhazineh, cmbhazineh);
  cmbbakhsh = typedChoiceBox(this, readItemList(sectionsItemFile()));
  choice(3, QStringLiteral("بخش"), chkbakhsh, cmbbakhsh);
  cmbpersons = typedChoiceBox(this, personNames(db));
  choice(4, setup.personCaption, chkperson, cmbpersons);
  cmbnov = filterCombo(this, setup.kinds);
  // kindIndex counts from 0 in the order of setup.kinds: the expense list passes 1 and gets its
  // second word, the materials list 0 and its first. This list is not sorted, which would break
  // the index.
  cmbnov->setCurrentIndex(setup.kindIndex);
  cmbnov->setEnabled(false);
  choice(5, QStringLiteral("نوع"), chknov, cmbnov);

  addProjectFilterButtons(this, *this, outer);
  // Connected only after the helper has added the buttons, as btnok has no button to point to
  // before that.
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { btnokClick(); }));
}

// Reads the texts even where a box is not ticked. The flag beside each text tells whether the
// choice was made, so a text must not be used without looking at its flag.
ProjectListFilter ProjectListFilterDialog::choices() const {
  ProjectListFilter c;
  readProjectSortAndDates(*this, c);
  c.nameOn = chkhazineh->isChecked();
  c.name = cmbhazineh->currentText();
  c.sectionOn = chkbakhsh->isChecked();
  c.section = cmbbakhsh->currentText();
  c.personOn = chkperson->isChecked();
  c.person = cmbpersons->currentText();
  c.kindOn = chknov->isChecked();
  c.kind = cmbnov->currentText();
  return c;
}

// Loads first and closes the dialog afterwards, so if loading throws, the dialog is not accepted.
// The list windows also call this directly, with the dialog hidden, to read their rows again with
// the choices as they stand.
void ProjectListFilterDialog::btnokClick() {
  load_();
  accept();
}

// ---------------------------------------------------------------- the list base

ProjectListWindow::ProjectListWindow(Database& db, qint64 projectId, const QString& projectName,
                                     const QStringList& tables, QWidget* parent)
    : ListWindow(tables, Remember::Selected, parent), db_(db), projectId_(projectId), projectName_(projectName) {
  // Makes it a window of its own although it has a parent; the application modality then holds
  // back input to the other windows while it is open.
  setWindowFlag(Qt::Window);
  setWindowModality(Qt::ApplicationModal);
  searchBox()->hide();
  // The open functions create the window with new and keep no pointer, so closing it is what ends
  // its life.
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  model_ = new QStandardItemModel(this);
}

// Lays out buttons, table, notes field and menu for the given captions. It is called by the
// derived constructors and not by the base one, since the columns differ and the commands are
// handled in the derived classes.
void ProjectListWindow::build(const QStringList& captions, const QString& widthFile) {
  auto* outer = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  outer->addLayout(buttons);
  auto button = [this, buttons](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(this), caption);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    buttons->addWidget(b);
    return b;
  };
  BitBtn10 = button(QStringLiteral("مشاهده يا تغيير"), [this] { viewOrChange(); });
  BitBtn3 = button(QStringLiteral("حذف"), [this] { deleteRow(); });
  BitBtn15 = button(QStringLiteral("چاپ"), [this] { printList(); });
  // The dialog is shown without waiting for an answer. No reload is needed here, because its OK
  // button loads the list by itself.
  BitBtn5 = button(QStringLiteral("مرتب سازي"), [this] { sort_->show(); });
  BitBtn16 = button(QStringLiteral("مجموع"), [this] { showSum(); });
  buttons->addStretch(1);
  BitBtn7 = button(QStringLiteral("بازگشت"), [this] { close(); });

  model_->setColumnCount(static_cast<int>(captions.size()));
  model_->setHorizontalHeaderLabels(captions);
  QTableView* table = view();
  table->setModel(model_);
  table->horizontalHeader()->setStretchLastSection(true);
  outer->addWidget(table, 1);
  connect(table, &QTableView::doubleClicked, this, guarded(this, [this] { viewOrChange(); }));
  // setModel gives the table a new selection model, so this connection must come after it. The
  // model has no rows yet, so the slot cannot run before DBEdit1 is made below.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { DBEdit1->setText(current.isValid() ? notesOf(current.row()) : QString()); });

  auto* notes = new QHBoxLayout;
  outer->addLayout(notes);
  DBEdit1 = new QLineEdit(this);
  DBEdit1->setReadOnly(true);
  notes->addWidget(new QLabel(QStringLiteral("توضيحات"), this));
  notes->addWidget(DBEdit1, 1);

  auto* menu = new QMenu(this);
  captioned(menu->addAction(QString(), table, &QTableView::selectAll), QStringLiteral("انتخاب همه"));
  captioned(menu->addAction(QString(), table, &QTableView::clearSelection), QStringLiteral("انتخاب هيچكدام"));
  menu->addSeparator();
  captioned(menu->addAction(QString(), this, [this] { exportRows(); }), QStringLiteral("خروجی اکسل"));
  setListMenu(menu);

  // The entry date shows its time.
  widenDateColumn(table, 1);
  // The file has to be named before it can be read, and the stored widths are restored last so
  // that they win over the default width of the date column.
  setWidthFile(widthFile, static_cast<int>(captions.size()));
  restoreColumnWidths();
}

// Does nothing as long as the derived constructor has not made its dialog.
void ProjectListWindow::reload() {
  if (sort_) sort_->btnokClick();
}

// Adds up the selected rows through totalOf, which each list supplies for its own row type. The
// caller chooses the line separator, as the message and the print use different ones.
QString ProjectListWindow::totalsText(const QString& separator) const {
  UnitTotals totals;
  for (int r : selectedRows()) totalOf(r, totals);
  return unitTotalsText(totals, startupSettings().currencyWord, separator);
}

void ProjectListWindow::showSum() { showDlg(1, windowTitle(), totalsText(QStringLiteral("\r\n"))); }

// Prints the selected rows only. The window title goes above the user's header text and the totals
// go in front of the footer text, so the sums on paper belong to the rows printed.
void ProjectListWindow::printList() {
  if (selectedRows().isEmpty()) {
    warn(ct::printCaption(), ct::noRowSelected());
    return;
  }
  const HeaderFooterTexts texts = loadHeaderFooterTexts(dataFolder());
  GridPrintOptions options;
  options.printAllRows = false;
  const PrintSettings settings = currentPrintSettings();
  printListRows(windowTitle() + QStringLiteral("\r\n") + texts.header, totalsText(QStringLiteral("\r")) + texts.footer,
                options, settings);
}

// Gives the current row if the user may delete and there is such a row. Otherwise it has already
// told the user why and gives -1, so callers just return without a message of their own.
int ProjectListWindow::rowToDelete() {
  if (!Session::instance().mayChangeDelete()) {
    inform(windowTitle(), sessiontext::changeDeleteRefused());
    return -1;
  }
  // An invalid index has row -1, so the test below also catches an empty list and a table without
  // a current row.
  const int r = view()->currentIndex().row();
  if (r < 0 || r >= model_->rowCount()) {
    showDlg(1, windowTitle(), ct::nothingToDelete());
    return -1;
  }
  return r;
}

void ProjectListWindow::closeEvent(QCloseEvent* event) {
  QString error;
  // Passing error along collects a failure text instead of showing it, and closing goes on in
  // either case.
  saveColumnWidths(&error);
  ListWindow::closeEvent(event);
}

// ---------------------------------------------------------------- the expense list

ProjectExpenseListWindow* ProjectExpenseListWindow::instance() { return gOpenExpenseList; }

// Sets up the filter dialog before build, and leaves the table empty; the rows come with the first
// btnokClick.
ProjectExpenseListWindow::ProjectExpenseListWindow(Database& db, qint64 projectId, const QString& projectName,
                                                   QWidget* parent)
    : ProjectListWindow(db, projectId, projectName,
                        {QStringLiteral("uhazineh"), QStringLiteral("ashkhas"), QStringLiteral("sandoogh")}, parent) {
  // An earlier expense list is closed before this one takes its place. Deletion on close happens
  // later, through the event loop, so the old window's destructor may run when the pointer already
  // names the new one.
  if (gOpenExpenseList) gOpenExpenseList->close();
  gOpenExpenseList = this;
  setObjectName(QStringLiteral("bfrmlsthazineh"));
  setWindowTitle(QStringLiteral("لیست هزینه های ") + projectName);
  ProjectListFilterDialog::Setup setup;
  setup.objectName = QStringLiteral("BfrmSLstH");
  setup.sortItems = {QStringLiteral("نام هزینه"), QStringLiteral("تاریخ ورود"), QStringLiteral("تاریخ سند"),
                     QStringLiteral("شماره سند"), QStringLiteral("بخش"),       QStringLiteral("نام شخص"),
                     QStringLiteral("نوع"),       QStringLiteral("واحد")};
  setup.nameCaption = QStringLiteral("نام هزينه");
  setup.nameFile = servicesItemFile();
  setup.personCaption = QStringLiteral("نام شخص");
  setup.kinds = {QStringLiteral("دریافتی"), QStringLiteral("پرداختی")};
  setup.kindIndex = 1;
  // The callback asks for filter() only when it runs, so it takes the choices of that moment; by
  // then sort_ has been assigned.
  sort_ = new ProjectListFilterDialog(db, setup, [this] { load(filter()); }, this);
  // The order of the eleven captions has to match the cells that load appends; a column moved in
  // one place must be moved in the other.
  build({QStringLiteral("تاريخ سند"), QStringLiteral("تاريخ ورود"), QStringLiteral("شماره"), QStringLiteral("بخش"),
         QStringLiteral("نام هزينه"), QStringLiteral("واحد"), QStringLiteral("قيمت"), QStringLiteral("مقدار"),
         QStringLiteral("مبلغ نهايي"), QStringLiteral("نام شخص"), QStringLiteral("نوع")},
        QStringLiteral("GH.Siz"));
}

ProjectExpenseListWindow::~ProjectExpenseListWindow() {
  // Leaves the pointer alone when a newer list has taken over, which would otherwise be forgotten
  // while still open.
  if (gOpenExpenseList == this) gOpenExpenseList = nullptr;
}

ExpenseListFilter ProjectExpenseListWindow::filter() const {
  ExpenseListFilter f;
  // Assigns only the part shared by both lists; fields that ExpenseListFilter adds of its own keep
  // their defaults.
  static_cast<ProjectListFilter&>(f) = sort_->choices();
  return f;
}

// Replaces rows_ and rebuilds the model from it row by row, which keeps the two in step. It ends
// with the first row current, whatever row was current before.
void ProjectExpenseListWindow::load(const ExpenseListFilter& filter) {
  rows_ = loadProjectExpenses(db_, projectId_, filter);
  // Drops the rows but keeps the columns and their headers, which clear() would remove as well.
  model_->setRowCount(0);
  for (const ProjectExpenseRow& r : rows_) {
    auto* total = listCell(formatAmount(r.total()));
    total->setBackground(QColor(0xFF, 0xF4, 0xD0));
    QStandardItem* first = listCell(r.tarikh);
    // The key travels with the first cell under its own role, apart from the date shown there. One
    // number is enough here, since all rows are expenses.
    first->setData(r.scode, kListRowKeyRole);
    model_->appendRow({first, listCell(r.tarikhv), listCell(shortestDecimal(r.num)), listCell(r.bakhsh),
                       listCell(r.name), listCell(r.vahed), listCell(formatAmount(r.price)),
                       listCell(shortestDecimal(r.size)), total, listCell(r.esm), listCell(r.pardar)});
  }
  if (model_->rowCount() > 0) view()->setCurrentIndex(model_->index(0, 0));
  // Set directly as well, so that the notes field is right for an empty list too, where no row
  // becomes current.
  DBEdit1->setText(rows_.isEmpty() ? QString() : rows_.first().tozihat);
}

void ProjectExpenseListWindow::totalOf(int row, UnitTotals& totals) const {
  const ProjectExpenseRow& r = rows_.at(row);
  // The quantity is passed with its unit, because amounts of money can be added across rows but 3
  // of one unit and 2 of another cannot.
  totals.add(r.total(), r.vahed, r.size);
}

// A row that rows_ does not hold gives an empty text instead of an access outside the list.
QString ProjectExpenseListWindow::notesOf(int row) const { return row < rows_.size() ? rows_.at(row).tozihat : QString(); }

void ProjectExpenseListWindow::viewOrChange() {
  const int r = view()->currentIndex().row();
  if (r < 0 || r >= rows_.size()) return;
  // The letter q stands for an expense here and in deleteRow; together with scode it names the
  // deal. The list is read again only if the change window reports true.
  if (openDealForChange(db_, QLatin1Char('q'), rows_.at(r).scode, projectId_, projectName_, this))
    sort_->btnokClick();
}

void ProjectExpenseListWindow::deleteRow() {
  const int r = rowToDelete();
  if (r < 0) return;
  deleteProjectDeal(currentPostingContext(db_), QLatin1Char('q'), rows_.at(r).scode, projectName_, windowTitle());
  // Reads the list again whatever came of the deletion, so a refused or cancelled one also ends
  // with the first row current.
  sort_->btnokClick();
}

// ---------------------------------------------------------------- the materials list

ProjectMaterialsListWindow* ProjectMaterialsListWindow::instance() { return gOpenMaterialsList; }

// Built like the expense list, with its own captions, suggestion file, kinds and width file. Deals
// and transfers appear together, which is why the person column also names projects.
ProjectMaterialsListWindow::ProjectMaterialsListWindow(Database& db, qint64 projectId, const QString& projectName,
                                                       QWidget* parent)
    : ProjectListWindow(db, projectId, projectName,
                        {QStringLiteral("umasaleh"), QStringLiteral("UMsList"), QStringLiteral("utrans")}, parent) {
  if (gOpenMaterialsList) gOpenMaterialsList->close();
  gOpenMaterialsList = this;
  setObjectName(QStringLiteral("bfrmlstmasaleh"));
  setWindowTitle(QStringLiteral("لیست مصالح ") + projectName);
  ProjectListFilterDialog::Setup setup;
  setup.objectName = QStringLiteral("bfrmslstM");
  setup.sortItems = {QStringLiteral("نام مصالح"), QStringLiteral("تاریخ ورود"), QStringLiteral("تاریخ سند"),
                     QStringLiteral("شماره سند"), QStringLiteral("بخش"),       QStringLiteral("نام شخص/پروژه"),
                     QStringLiteral("نوع"),       QStringLiteral("واحد")};
  setup.nameCaption = QStringLiteral("نام مصالح");
  setup.nameFile = materialsItemFile();
  setup.personCaption = QStringLiteral("نام شخص/پروژه");
  setup.kinds = {QStringLiteral("خرید"),      QStringLiteral("فروش"),  QStringLiteral("مرجوعی از"),
                 QStringLiteral("مرجوعی به"), QStringLiteral("افزایش"), QStringLiteral("كاهش")};
  setup.kindIndex = 0;
  sort_ = new ProjectListFilterDialog(db, setup, [this] { load(filter()); }, this);
  // The columns are not in the order of the expense list: the kind stands third and the quantity
  // before the price. The cells in load follow this order.
  build({QStringLiteral("تاريخ سند"), QStringLiteral("تاريخ ورود"), QStringLiteral("نوع"), QStringLiteral("شماره"),
         QStringLiteral("بخش"), QStringLiteral("نام مصالح"), QStringLiteral("واحد"), QStringLiteral("مقدار"),
         QStringLiteral("قيمت"), QStringLiteral("مبلغ كل"), QStringLiteral("نام شخص/پروژه")},
        QStringLiteral("GM.Siz"));
}

ProjectMaterialsListWindow::~ProjectMaterialsListWindow() {
  if (gOpenMaterialsList == this) gOpenMaterialsList = nullptr;
}

MaterialsListFilter ProjectMaterialsListWindow::filter() const {
  MaterialsListFilter f;
  // As in the expense list, only the common part of the filter is filled from the dialog.
  static_cast<ProjectListFilter&>(f) = sort_->choices();
  return f;
}

// Fills the table as the expense list does, but the key of a row needs two parts, because the rows
// come from two numberings.
void ProjectMaterialsListWindow::load(const MaterialsListFilter& filter) {
  rows_ = loadProjectMaterials(db_, projectId_, filter);
  model_->setRowCount(0);
  for (const ProjectMaterialsRow& r : rows_) {
    auto* total = listCell(formatAmount(r.total()));
    total->setBackground(QColor(0xFF, 0xF4, 0xD0));
    // A deal and a transfer number their rows apart: the kind tells them.
    QStandardItem* first = listCell(r.tarikh);
    // A purchase with key 5 and an increase with key 5 would look like one row by number alone;
    // the kind in front keeps them apart.
    first->setData(compositeListKey({r.kind, QString::number(r.key)}), kListRowKeyRole);
    model_->appendRow({first, listCell(r.tarikhv), listCell(r.kind), listCell(shortestDecimal(r.faknum)),
                       listCell(r.bakhsh), listCell(r.mname), listCell(r.vahed), listCell(shortestDecimal(r.size)),
                       listCell(formatAmount(r.price)), total, listCell(r.esm)});
  }
  if (model_->rowCount() > 0) view()->setCurrentIndex(model_->index(0, 0));
  DBEdit1->setText(rows_.isEmpty() ? QString() : notesOf(0));
}

void ProjectMaterialsListWindow::totalOf(int row, UnitTotals& totals) const {
  const ProjectMaterialsRow& r = rows_.at(row);
  totals.add(r.total(), r.vahed, r.size);
}

QString ProjectMaterialsListWindow::notesOf(int row) const {
  return row < rows_.size() ? rows_.at(row).tozihat : QString();
}

void ProjectMaterialsListWindow::viewOrChange() {
  const int r = view()->currentIndex().row();
  // Transfers are shown in the list but not opened from it: a double click or the button on such a
  // row does nothing.
  if (r < 0 || r >= rows_.size() || rows_.at(r).transfer()) return;
  if (openDealForChange(db_, QLatin1Char('p'), rows_.at(r).key, projectId_, projectName_, this))
    sort_->btnokClick();
}

void ProjectMaterialsListWindow::deleteRow() {
  const int r = rowToDelete();
  if (r < 0) return;
  // A copy, so that the values stay the same while the deletion runs, whatever becomes of rows_.
  const ProjectMaterialsRow row = rows_.at(r);
  // The letter decides which numbering the key belongs to. With the wrong one, key 5 of a transfer
  // would be taken for deal 5.
  deleteProjectDeal(currentPostingContext(db_), row.transfer() ? transferLetter() : materialsDealLetter(), row.key,
                    projectName_, windowTitle());
  sort_->btnokClick();
}

// ---------------------------------------------------------------- opening

void openProjectExpenseList(Database& db, qint64 projectId, const QString& projectName, QWidget* parent) {
  auto* list = new ProjectExpenseListWindow(db, projectId, projectName, parent);
  // Loads the rows with the dialog's starting choices before the window is shown, so it appears
  // already filled.
  list->filterDialog()->btnokClick();
  list->showMaximized();
}

void openProjectMaterialsList(Database& db, qint64 projectId, const QString& projectName, QWidget* parent) {
  // The constructor closes a materials list that is still open, so the caller need not look for
  // one. The new window deletes itself when closed.
  auto* list = new ProjectMaterialsListWindow(db, projectId, projectName, parent);
  list->filterDialog()->btnokClick();
  list->showMaximized();
}
