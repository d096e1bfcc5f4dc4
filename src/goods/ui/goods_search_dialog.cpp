/*
 * Lets the user narrow a shared set of goods rows by typing and pick one of them, or ask for a new
 * article. Text reaches the set through setSearch or the search box's own change signal, and after
 * each filtering the first visible row is made current. Enter, a double click and the choose
 * button all end in choose(), which decides whether the dialog closes. The caller then reads
 * currentRow(), where an empty result means that no existing row was taken. The set belongs to
 * GoodsSearchSet::shared(), so the dialog opens it when needed but does not own it.
 */
#include "goods/ui/goods_search_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/type_ahead.h"
#include "foundation/ui/window_helpers.h"
#include "goods/goods_texts.h"
#include "printing/ui/column_chooser_dialog.h"

namespace {
// Lives until the program ends; never destroyed after the application object.
GoodsSearchDialog*& sharedPicker() {
  // Returned by reference, so that shared() can replace the pointer and the destructor can clear
  // it.
  static GoodsSearchDialog* picker = nullptr;
  return picker;
}
const QString kGridName = QStringLiteral("frmsearchKala_grid");
}  // namespace

GoodsSearchDialog& GoodsSearchDialog::shared(Database& db) {
  GoodsSearchDialog*& p = sharedPicker();
  // Compared by connection name rather than by address. A picker of another connection is
  // destroyed first, because its db_ reference cannot be pointed at a different database.
  if (p && p->connection_ != db.connectionName()) {
    delete p;
    p = nullptr;
  }
  if (!p) p = new GoodsSearchDialog(db);
  return *p;
}

GoodsSearchDialog::GoodsSearchDialog(Database& db, QWidget* parent)
    : QDialog(parent), db_(db), connection_(db.connectionName()), set_(GoodsSearchSet::shared()) {
  setObjectName(QStringLiteral("frmSearchKala"));
  setWindowTitle(gtext::pickerCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->installEventFilter(this);
  btnNew = new QToolButton(this);
  btnNew->setText(QStringLiteral("+"));
  btnNew->setToolTip(gtext::defineGoodsHint());
  top->addWidget(edtSearch, 1);
  top->addWidget(btnNew);
  layout->addLayout(top);

  DBGrid1 = new QTableView(this);
  DBGrid1->setModel(&set_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSortingEnabled(false);
  DBGrid1->horizontalHeader()->setSectionsClickable(true);
  DBGrid1->verticalHeader()->hide();
  // Row height follows the font: a font 16 pixels high gives rows of 22.
  DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
  DBGrid1->setColumnWidth(kSrchKala, 256);
  DBGrid1->setColumnWidth(kSrchSale, 132);
  DBGrid1->setColumnWidth(kSrchStock, 64);
  DBGrid1->setColumnWidth(kSrchGroup, 115);
  DBGrid1->setColumnWidth(kSrchWarehouse, 123);
  DBGrid1->setColumnWidth(kSrchBarcode, 132);
  DBGrid1->setColumnWidth(kSrchUserCode, 150);
  for (int c : {kSrchJoz, kSrchP2, kSrchP3, kSrchP4}) DBGrid1->setColumnHidden(c, true);
  DBGrid1->installEventFilter(this);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  btnChoose = captioned(new QPushButton(this), gtext::pickChoose());
  btnCancel = captioned(new QPushButton(this), gtext::pickCancel());
  buttons->addWidget(btnChoose);
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  resize(900, 500);

  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& t) {
    guard(guardCaption(this), [this, &t] {
      set_.setSearchText(t);
      if (set_.visibleCount() > 0) selectAt(0);
    });
  });
  connect(btnChoose, &QPushButton::clicked, this, guarded(this, [this] { choose(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnNew, &QToolButton::clicked, this, [this] {
    // Set before accept(), so that currentRow() already answers with nothing when the caller's
    // exec() returns.
    forceNew = true;
    accept();
  });
  connect(DBGrid1, &QTableView::doubleClicked, this, guarded(this, [this] { choose(); }));
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    const Qt::SortOrder order = DBGrid1->horizontalHeader()->sortIndicatorSection() == column &&
                                        DBGrid1->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    DBGrid1->horizontalHeader()->setSortIndicator(column, order);
    set_.sort(column, order);
  });
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), this, [this] { chooseGridColumns(DBGrid1, kGridName); }), gtext::visibleColumns());
    popup.exec(DBGrid1->viewport()->mapToGlobal(at));
  });
  // Comes after the widths and hidden columns set above, which would otherwise overwrite what is
  // restored here.
  restoreGridColumns(DBGrid1, kGridName);
  loadFormPos(this, QString(), false);
}

GoodsSearchDialog::~GoodsSearchDialog() {
  // The set is shared and not owned here, so the grid lets go of it before the dialog is torn
  // down. Clearing the kept pointer makes the next shared() build a new picker instead of
  // returning a dead one.
  DBGrid1->setModel(nullptr);
  if (sharedPicker() == this) sharedPicker() = nullptr;
}

void GoodsSearchDialog::setSearch(const QString& text) {
  if (!set_.isOpenOn(db_)) {
    try {
      set_.open(db_);
    } catch (const DbError& e) {
      failWith(windowTitle(), QString(), e);
    }
  }
  // QLineEdit reports a change only when the text really differs. A new text therefore filters
  // through the connected slot, while the same text has to be filtered directly below, or a
  // freshly opened set would stay unfiltered.
  if (edtSearch->text() != text) {
    edtSearch->setText(text);  // filters through the text's change
    return;
  }
  set_.setSearchText(text);
  if (set_.visibleCount() > 0) selectAt(0);
}

QString GoodsSearchDialog::searchText() const { return edtSearch->text(); }

std::optional<ArticleRow> GoodsSearchDialog::currentRow() const {
  // The + button wins over a row that is still current in the grid.
  if (forceNew) return std::nullopt;
  const int row = DBGrid1->currentIndex().row();
  if (row < 0 || row >= set_.visibleCount()) return std::nullopt;
  return set_.visibleRow(row);
}

// With rows visible it accepts, making the first row current if none is. Without rows it accepts
// only after a yes to the creation question, and currentRow() is then empty. If the caller did not
// set ask4CreateArticle, a warning appears and the picker stays open.
void GoodsSearchDialog::choose() {
  if (set_.visibleCount() > 0) {
    if (DBGrid1->currentIndex().row() < 0) selectAt(0);
    accept();
    return;
  }
  if (ask4CreateArticle) {
    const QString head = startupSettings().photoStudioMode ? gtext::notDefinedPhoto() : gtext::notDefinedGoods();
    if (ask(windowTitle(), head + QStringLiteral("\r\n") + gtext::createQuestion()))
      accept();
    return;
  }
  warn(windowTitle(), gtext::noGoodsPicked(), {.retry = true});
}

void GoodsSearchDialog::selectAt(int row) {
  // Also before the grid is shown, so the row is current when the caller reads it.
  DBGrid1->selectionModel()->setCurrentIndex(set_.index(row, kSrchKala),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GoodsSearchDialog::moveRow(int delta) {
  // Also keeps the clamp valid, since its upper bound would be -1 for an empty list. With 12 rows,
  // five down from row 9 gives 14, which is held at 11.
  if (set_.visibleCount() == 0) return;
  const int row = std::clamp(DBGrid1->currentIndex().row() + delta, 0, set_.visibleCount() - 1);
  selectAt(row);
}

int GoodsSearchDialog::exec() {
  TypeAhead typedAhead(this, edtSearch);
  if (!typedAhead.showModal()) return result();
  return QDialog::exec();
}

void GoodsSearchDialog::showEvent(QShowEvent* event) {
  // The picker is reused, so a + pressed last time must not make this round's currentRow() empty.
  forceNew = false;
  if (!set_.isOpenOn(db_)) setSearch(edtSearch->text());
  QDialog::showEvent(event);
  edtSearch->setFocus();
  edtSearch->deselect();
  edtSearch->setCursorPosition(edtSearch->text().size());
}

bool GoodsSearchDialog::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate) {
    // Activating the picker leaves the character handed over unselected, with
    // the caret after it, once the focus has settled: the next key typed
    // follows it instead of replacing it.
    QTimer::singleShot(0, edtSearch, [this] {
      // The search box is the timer's context object, so this does not run if the box is gone by
      // then.
      edtSearch->deselect();
      edtSearch->setCursorPosition(int(edtSearch->text().size()));
    });
  }
  return handled;
}

bool GoodsSearchDialog::eventFilter(QObject* watched, QEvent* event) {
  // Arrow and page keys move the grid's row while the caret stays in the search box; inside the
  // grid they keep their usual work. Enter is consumed here, so the dialog's default button does
  // not act on it as well.
  if (event->type() == QEvent::KeyPress && (watched == edtSearch || watched == DBGrid1)) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: choose(); return true;
      case Qt::Key_Down: if (watched == edtSearch) { moveRow(1); return true; } break;
      case Qt::Key_Up: if (watched == edtSearch) { moveRow(-1); return true; } break;
      case Qt::Key_PageDown: if (watched == edtSearch) { moveRow(5); return true; } break;
      case Qt::Key_PageUp: if (watched == edtSearch) { moveRow(-5); return true; } break;
      default: break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing the window all pass through done(), so the position is saved
// whichever way the picker ends.
void GoodsSearchDialog::done(int result) {
  saveFormPos(this);
  QDialog::done(result);
}
