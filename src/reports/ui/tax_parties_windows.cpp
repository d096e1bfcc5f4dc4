/*
 * Provides two non-modal windows over lists of parties. In the mandatory list a code is typed into
 * the grid, the delegate passes it to the model, and a refusal is reported after the event loop
 * turns, with the edit open on it again. The details window shows its model through a search
 * filter, so rows are mapped between view and model; a change goes through a dialog, is saved, and
 * the list is reloaded and the party selected again. Each constructor closes the earlier window of
 * its kind and records itself in a global pointer, which instance() returns.
 */
#include "reports/ui/tax_parties_windows.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "foundation/db/database.h"
#include "foundation/db/query_routines.h"
#include "foundation/entry_guard.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "persons/ui/tax_identity_dialog.h"
#include "printing/column_choices.h"
#include "printing/ui/column_chooser_dialog.h"
#include "printing/ui/list_window.h"
#include "reports/vat_report_texts.h"

namespace {

QPointer<MandatoryPartiesWindow> gOpenMandatoryParties;
QPointer<TaxPartiesWindow> gOpenTaxParties;
const QString kTaxPartiesGridName = QStringLiteral("FrmPersonsVATG1");

// Date and time joined by a hyphen; editCurrent takes it once, so that loading, the dialog and
// saving all work with the same moment.
QString taxPartiesNow() { return FiscalYearGuard::today() + QLatin1Char('-') + FiscalYearGuard::nowTime(); }

// The national code's edit in the mandatory list: at most the column's size;
// a refused code calls `refused` once the edit has closed.
class MandatoryCodeDelegate : public QStyledItemDelegate {
 public:
  MandatoryCodeDelegate(MandatoryPartiesModel* model, std::function<void(const QModelIndex&)> refused, QObject* parent)
      : QStyledItemDelegate(parent), model_(model), refused_(std::move(refused)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
      line->setMaxLength(20);
      line->setLayoutDirection(Qt::LeftToRight);
    }
    return editor;
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QStyledItemDelegate::setModelData(editor, model, index);
    if (model_->refused()) {
      // The view may still be closing the editor at this point, so the report waits for the next
      // turn of the event loop. The persistent index follows its row or turns invalid if the row
      // goes, and the parent as context cancels the call if the window is deleted first.
      const QPersistentModelIndex at(index);
      QTimer::singleShot(0, parent(), [refused = refused_, at] {
        if (at.isValid()) refused(at);
      });
    }
  }

 private:
  MandatoryPartiesModel* model_;
  std::function<void(const QModelIndex&)> refused_;
};

QTableView* taxPartiesGrid(QWidget* parent, QAbstractItemModel* model) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QStringLiteral("DBGrid1"));
  grid->setModel(model);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->horizontalHeader()->setDefaultSectionSize(110);
  return grid;
}

}  // namespace

// ================================================================ mandatory codes

MandatoryPartiesWindow::MandatoryPartiesWindow(Database& db, const QString& from, const QString& to, QWidget* parent)
    : QDialog(parent), db_(db), from_(from), to_(to), model_(new MandatoryPartiesModel(db, this)) {
  // Closing the earlier window runs its closeEvent, which tries to store a code still being typed
  // there. It is deleted later, after this window has taken over the pointer.
  if (gOpenMandatoryParties) gOpenMandatoryParties->close();
  gOpenMandatoryParties = this;
  setObjectName(QStringLiteral("frmMandatoryNatCode"));
  setWindowTitle(vrtext::mandatoryCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(vrtext::mandatoryNote(), this);
  QFont bold = note->font();
  bold.setBold(true);
  note->setFont(bold);
  note->setStyleSheet(QStringLiteral("color: maroon;"));
  note->setAlignment(Qt::AlignCenter);
  layout->addWidget(note);
  layout->addWidget(new QLabel(vrtext::mandatoryHint(), this));

  DBGrid1 = taxPartiesGrid(this, model_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  delegate_ = new MandatoryCodeDelegate(
      model_, [this](const QModelIndex& index) { refusedEdit(index); }, this);
  DBGrid1->setItemDelegateForColumn(kMcNationalCode, delegate_);
  DBGrid1->setColumnWidth(kMcPersonId, 60);
  DBGrid1->setColumnWidth(kMcName, 200);
  DBGrid1->setColumnWidth(kMcNationalCode, 140);
  DBGrid1->setColumnWidth(kMcAddress, 220);
  layout->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), vrtext::mandatorySave());
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = captioned(new QPushButton(this), vrtext::mandatoryRetry());
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  // Otherwise Enter pressed elsewhere in the dialog could click one of these buttons.
  for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { commitEdit(); }));
  connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);

  reload();
  resize(900, 420);
}

MandatoryPartiesWindow::~MandatoryPartiesWindow() {
  // The model and the grid are both children of this window; the grid lets go of the model before
  // the base class deletes them.
  DBGrid1->setModel(nullptr);
  // An earlier window can be destroyed after its successor has registered, and must not clear the
  // successor's entry.
  if (gOpenMandatoryParties == this) gOpenMandatoryParties = nullptr;
}

MandatoryPartiesWindow* MandatoryPartiesWindow::instance() { return gOpenMandatoryParties; }

void MandatoryPartiesWindow::reload() {
  model_->load(from_, to_);
  if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, kMcNationalCode));
}

// With no open editor there is nothing to store and the result is true. Emitting commitData runs
// the delegate's setModelData before it returns, so refused() already speaks of this code. After a
// refusal the editor stays open and refusedEdit, queued by the delegate, shows the reason.
bool MandatoryPartiesWindow::commitEdit() {
  const QModelIndex current = DBGrid1->currentIndex();
  auto* editor = qobject_cast<QLineEdit*>(DBGrid1->indexWidget(current));
  if (!current.isValid() || !editor) return true;
  emit delegate_->commitData(editor);
  if (model_->refused()) return false;
  emit delegate_->closeEditor(editor);
  return true;
}

// Runs from the delegate's timer, so the refusal is looked up again and may be gone by then. When
// commitEdit caused it, the editor is still open and is left alone; when the view has closed it,
// as after Enter, it is opened again.
void MandatoryPartiesWindow::refusedEdit(const QModelIndex& index) {
  if (!model_->refused()) return;
  warn(windowTitle(), *model_->refused());
  // The edit opens again on the code as it was typed.
  DBGrid1->setCurrentIndex(index);
  if (DBGrid1->indexWidget(index) == nullptr) DBGrid1->edit(index);
}

void MandatoryPartiesWindow::closeEvent(QCloseEvent* event) {
  // Starts as true, so the window stays open only when commitEdit has reported a refusal.
  bool stored = true;
  guard(windowTitle(), [this, &stored] { stored = commitEdit(); });
  if (!stored) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void MandatoryPartiesWindow::keyPressEvent(QKeyEvent* event) {
  // QDialog's own Escape handling rejects without a close event; close() makes sure closeEvent can
  // store the typed code first.
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ================================================================ parties' details

TaxPartiesWindow::TaxPartiesWindow(Database& db, QWidget* parent)
    : QDialog(parent), db_(db), model_(new TaxPartiesModel(this)), filter_(new GridSearchFilter(this)) {
  if (gOpenTaxParties) gOpenTaxParties->close();
  gOpenTaxParties = this;
  setObjectName(QStringLiteral("FrmPersonsVAT"));
  setWindowTitle(vrtext::partiesCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  btnChg = captioned(new QPushButton(this), vrtext::partiesEdit());
  btnChg->setObjectName(QStringLiteral("btnChg"));
  btnChg->setAutoDefault(false);
  top->addWidget(buddyLabel(vrtext::searchLabel(), edtSearch, this));
  top->addWidget(edtSearch, 1);
  top->addWidget(btnChg);
  layout->addLayout(top);

  filter_->setSourceModel(model_);
  // Sorts by the model's edit values rather than by the displayed text.
  filter_->setSortRole(Qt::EditRole);
  DBGrid1 = makeListView(this, filter_);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->horizontalHeader()->setDefaultSectionSize(110);
  DBGrid1->setColumnWidth(kTpPersonId, 60);
  DBGrid1->setColumnWidth(kTpName, 180);
  DBGrid1->setColumnWidth(kTpAddress, 220);
  DBGrid1->setColumnWidth(kTpBuyerKind, 180);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // Comes after the default widths, which would otherwise overwrite the restored ones.
  restoreGridColumns(DBGrid1, kTaxPartiesGridName);
  sortOnHeaderClicks(DBGrid1, filter_);
  layout->addWidget(DBGrid1, 1);

  edtSearch->installEventFilter(this);
  DBGrid1->installEventFilter(this);
  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
    filter_->filterGridAllColumns(text);
    // If the new text filters out the current row, the first remaining one becomes current, so
    // Enter has a party to edit.
    if (filter_->rowCount() > 0 && !DBGrid1->currentIndex().isValid()) moveRow(0);
  });
  connect(btnChg, &QPushButton::clicked, this, guarded(this, [this] { editCurrent(); }));
  connect(DBGrid1, &QTableView::doubleClicked, this, guarded(this, [this] { editCurrent(); }));
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    captioned(menu.addAction(QString(), this,
                             guarded(this, [this] { chooseGridColumns(DBGrid1, kTaxPartiesGridName); })),
              vrtext::visibleColumns());
    menu.exec(DBGrid1->viewport()->mapToGlobal(at));
  });

  reload();
  resize(1100, 520);
}

TaxPartiesWindow::~TaxPartiesWindow() {
  DBGrid1->setModel(nullptr);
  if (gOpenTaxParties == this) gOpenTaxParties = nullptr;
}

TaxPartiesWindow* TaxPartiesWindow::instance() { return gOpenTaxParties; }

// The search text is applied again after loading. moveRow(0) keeps a valid current row and
// otherwise takes the first.
void TaxPartiesWindow::reload() {
  model_->load(db_);
  filter_->filterGridAllColumns(edtSearch->text());
  moveRow(0);
}

void TaxPartiesWindow::setSearch(const QString& text) { edtSearch->setText(text); }

int TaxPartiesWindow::currentSourceRow() const {
  const QModelIndex current = DBGrid1->currentIndex();
  if (!current.isValid()) return -1;
  return filter_->mapToSource(current).row();
}

// A party hidden by the search has no row in the view, and the selection then stays as it is.
void TaxPartiesWindow::selectSourceRow(int row) {
  const QModelIndex at = filter_->mapFromSource(model_->index(row, kTpPersonId));
  if (!at.isValid()) return;
  DBGrid1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  DBGrid1->scrollTo(at);
}

// Moves within the filtered rows and stops at the ends: with 25 rows, 10 down from row 20 gives
// 30, held to 24. Without a current row any delta leads to row 0. The empty list must return
// first, since the clamp's upper bound would be -1.
void TaxPartiesWindow::moveRow(int delta) {
  const int count = filter_->rowCount();
  if (count == 0) return;
  const QModelIndex current = DBGrid1->currentIndex();
  const int row = std::clamp(current.isValid() ? current.row() + delta : 0, 0, count - 1);
  const QModelIndex at = filter_->index(row, kTpPersonId);
  DBGrid1->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  DBGrid1->scrollTo(at);
}

void TaxPartiesWindow::editCurrent() {
  const int row = currentSourceRow();
  if (row < 0) return;
  // Held as a value, because the person's number is needed after reload has refilled the model.
  // The row is then found by that number, as its position may have changed.
  const TaxPartyRow party = model_->row(row);
  const QString now = taxPartiesNow();
  const QString personId = QString::number(party.personId);
  const TaxIdentity identity = loadTaxIdentity(db_, personId, party.address, now);
  TaxIdentityDialog dialog(db_, identity, personId, party.esm, now, this);
  if (dialog.exec() != QDialog::Accepted || !dialog.identity()) return;
  saveTaxPartyIdentity(db_, *dialog.identity(), now);
  reload();
  const int again = model_->rowOfPerson(party.personId);
  if (again >= 0) selectSourceRow(again);
}

// Arrow and page keys typed in the search field move the list while the focus stays in the field.
// Enter there or in the grid edits the current party, and returning true keeps it from reaching
// the dialog's default handling.
bool TaxPartiesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == edtSearch) {
      switch (key->key()) {
        case Qt::Key_Down: moveRow(1); return true;
        case Qt::Key_Up: moveRow(-1); return true;
        case Qt::Key_PageDown: moveRow(10); return true;
        case Qt::Key_PageUp: moveRow(-10); return true;
        default: break;
      }
    }
    if (enter && (watched == edtSearch || watched == DBGrid1)) {
      guard(windowTitle(), [this] { editCurrent(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TaxPartiesWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Stores the visibility and width of every column in column order, under the name the constructor
// restores them from. Escape calls close(), so it passes through here too.
void TaxPartiesWindow::closeEvent(QCloseEvent* event) {
  QList<ColumnChoice> columns;
  for (int c = 0; c < filter_->columnCount(); ++c)
    columns << ColumnChoice{!DBGrid1->isColumnHidden(c), DBGrid1->columnWidth(c)};
  saveColumnChoices(kTaxPartiesGridName, columns);
  QDialog::closeEvent(event);
}
