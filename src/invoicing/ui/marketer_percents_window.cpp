/*
 * Shows and edits the percents of one calculation kind at a time in a dialog. The combo index plus
 * one is the kind, and kindChanged turns it into a visible panel, a set of grid columns and a
 * fresh read of the rows. A percent reaches the database from a panel's set button through
 * setPercent, from a typed grid cell through the model's setData and its onEdit callback, or from
 * the group dialog. The first and last are followed by reloadGrid, while a typed cell is updated
 * in place. The view sits on a sorting proxy, so a view row has to be mapped to the source before
 * the model is asked for it.
 */
#include "invoicing/ui/marketer_percents_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "invoicing/marketer.h"
#include "invoicing/marketer_percents.h"
#include "invoicing/marketer_texts.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/marketer_lookup_box.h"

namespace {

// The order here is the column order of the grid. kPgColumnCount must stay last, because
// columnCount returns it.
enum PercentGridColumn { kPgGoodsName, kPgGoodsCode, kPgPersonName, kPgPersonCode, kPgPercent, kPgColumnCount };

// The percent edits: three digits at most, decimals allowed.
AmountEdit* percentEdit(QWidget* parent) {
  auto* e = new AmountEdit(parent);
  e->setMaxDigits(3);
  e->setDecimalsAllowed(true);
  e->setMaximumWidth(90);
  return e;
}

// The buddy lets the label's mnemonic key move the focus to the field beside it.
QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setBuddy(buddy);
  return l;
}

// A missing code becomes an invalid variant, so the cell stays blank instead of showing 0 or -1.
QVariant codeCell(const std::optional<qint64>& code) { return code ? QVariant(*code) : QVariant(); }

}  // namespace

// The grid of the percents: every column read only but the percent, whose
// typed value goes through `onEdit` (true when it was written).
class MarketerPercentGridModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // setData refuses edits while this is empty. The row is handed over by reference into rows_, so
  // the callback must not call setRows before it returns.
  std::function<bool(MarketerPercentRow& row, double percent)> onEdit;

  // The full reset drops the current index and the selection of the view, which is why reloadGrid
  // notes the current row before calling this.
  void setRows(QList<MarketerPercentRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  // Takes a source row that exists; a row number from the view must go through mapToSource first.
  const MarketerPercentRow& row(int r) const { return rows_.at(r); }

  // A table has no children, so a valid parent has no rows.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kPgColumnCount; }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == kPgPercent) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const MarketerPercentRow& r = rows_.at(index.row());
    if (role == Qt::TextAlignmentRole && index.column() == kPgPercent) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // From here on the display and edit roles are the ones answered; the percent's alignment was
    // handled above.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    switch (index.column()) {
      case kPgGoodsName:
        return r.goodsName;
      case kPgGoodsCode:
        return codeCell(r.articleId);
      case kPgPersonName:
        return r.personName;
      case kPgPersonCode:
        return codeCell(r.marketerId);
      case kPgPercent:
        // The editor and the sort get the number itself, the cell gets its short text.
        return role == Qt::EditRole ? QVariant(r.percent) : QVariant(shortestDecimal(r.percent));
      default:
        return {};
    }
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // The proxy and the delegate both arrive here with a source index. Without a callback there is
    // nowhere to write, so the edit is refused.
    if (role != Qt::EditRole || index.column() != kPgPercent || index.row() >= rows_.size() || !onEdit) return false;
    const QString text = cleanNumber(latinDigits(value.toString()));
    bool ok = false;
    const double percent = text.toDouble(&ok);
    // Typing the same percent again counts as no edit: 5 over 5 returns false and nothing is
    // written.
    if (!ok || percent == rows_[index.row()].percent) return false;
    // The row gets the percent and its stored state from the write.
    if (!onEdit(rows_[index.row()], percent)) return false;
    // The signal goes out after the write has filled the row, so the proxy and the view read the
    // new values.
    emit dataChanged(index, index);
    return true;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // The vertical header and the other roles keep the defaults of the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
      case kPgGoodsName:
        return mktext::goodsNameColumn();
      case kPgGoodsCode:
        return mktext::goodsCodeColumn();
      case kPgPersonName:
        return mktext::personNameColumn();
      case kPgPersonCode:
        return mktext::personCodeColumn();
      case kPgPercent:
        return mktext::percentColumn();
      default:
        return {};
    }
  }

 private:
  QList<MarketerPercentRow> rows_;
};

MarketerPercentsWindow::MarketerPercentsWindow(Database& db, int calcIndex, QWidget* parent)
    : QDialog(parent), db_(db) {
  // The order of construction matters: the panels and buttons are made first, then the event
  // filters that look for them, then the lookup rows, and the kind last, because kindChanged
  // touches the panels, the grid and the bottom row.
  setObjectName(QStringLiteral("FrmMarketerConfig"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(mktext::percentsCaption());
  auto* layout = new QVBoxLayout(this);

  // The kind, on top.
  auto* intro = new QLabel(mktext::percentsIntro(), this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* kindRow = new QHBoxLayout;
  cmbCalcKind = new QComboBox(this);
  cmbCalcKind->addItems(settletext::calcKinds());
  cmbCalcKind->setContextMenuPolicy(Qt::CustomContextMenu);
  kindRow->addWidget(labelFor(settletext::calcKindLabel(), cmbCalcKind, this));
  kindRow->addWidget(cmbCalcKind, 1);
  layout->addLayout(kindRow);
  // The menu stores the combo index, not the kind, so the third entry is saved as 2.
  // openMarketerPercents takes the same index when the menu action opens the window.
  connect(cmbCalcKind, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    captioned(menu.addAction(QString(), this, [this] { setLastMarketerCalcIndex(cmbCalcKind->currentIndex()); }),
              mktext::saveKindForever());
    menu.exec(cmbCalcKind->mapToGlobal(at));
  });

  // One panel per kind.
  auto panel = [this, layout](const QString& name) {
    auto* p = new QWidget(this);
    p->setObjectName(name);
    layout->addWidget(p);
    return p;
  };
  auto setButton = [](QWidget* parent) {
    auto* b = new QPushButton(mktext::setButton(), parent);
    // Buttons in a QDialog are auto-default, so an Enter that no event filter catches could click
    // one of them. The commands under the grid are set the same way.
    b->setAutoDefault(false);
    return b;
  };
  // The panel of kind 1 holds text alone: it has no percent to set, and kindChanged shows no grid
  // with it.
  pnlManual = panel(QStringLiteral("pnlManual"));
  {
    auto* l = new QVBoxLayout(pnlManual);
    auto* text = new QLabel(mktext::manualKindText(), pnlManual);
    text->setWordWrap(true);
    l->addWidget(text);
  }
  pnlInvoice = panel(QStringLiteral("pnlInvoice"));
  {
    auto* l = new QHBoxLayout(pnlInvoice);
    edtPercentInvoice = percentEdit(pnlInvoice);
    btnSetInvoice = setButton(pnlInvoice);
    l->addWidget(labelFor(mktext::percentLabel(), edtPercentInvoice, pnlInvoice));
    l->addWidget(edtPercentInvoice);
    l->addWidget(btnSetInvoice);
    l->addStretch();
  }
  pnlInvoice_Marketer = panel(QStringLiteral("pnlInvoice_Marketer"));
  {
    auto* l = new QHBoxLayout(pnlInvoice_Marketer);
    // Each panel has its own boxes and percent field, so what was entered for one kind is still
    // there after switching to another and back.
    cmbMarketerOnly = new MarketerLookupBox(pnlInvoice_Marketer);
    edtPercentMarketerOnly = percentEdit(pnlInvoice_Marketer);
    btnSetMarketerOnly = setButton(pnlInvoice_Marketer);
    l->addWidget(labelFor(mktext::marketerLabel(), cmbMarketerOnly, pnlInvoice_Marketer));
    l->addWidget(cmbMarketerOnly, 1);
    l->addWidget(labelFor(mktext::percentLabel(), edtPercentMarketerOnly, pnlInvoice_Marketer));
    l->addWidget(edtPercentMarketerOnly);
    l->addWidget(btnSetMarketerOnly);
  }
  pnlArticle = panel(QStringLiteral("pnlArticle"));
  {
    auto* l = new QHBoxLayout(pnlArticle);
    cmbArticleOnly = new MarketerLookupBox(pnlArticle);
    edtPercentArticleOnly = percentEdit(pnlArticle);
    btnSetArticleOnly = setButton(pnlArticle);
    l->addWidget(labelFor(mktext::goodsLabel(), cmbArticleOnly, pnlArticle));
    l->addWidget(cmbArticleOnly, 1);
    l->addWidget(labelFor(mktext::percentLabel(), edtPercentArticleOnly, pnlArticle));
    l->addWidget(edtPercentArticleOnly);
    l->addWidget(btnSetArticleOnly);
  }
  pnlArticle_Marketer = panel(QStringLiteral("pnlArticle_Marketer"));
  {
    auto* l = new QGridLayout(pnlArticle_Marketer);
    cmbMarketer = new MarketerLookupBox(pnlArticle_Marketer);
    cmbArticle = new MarketerLookupBox(pnlArticle_Marketer);
    edtPercentArticleMarketer = percentEdit(pnlArticle_Marketer);
    btnSetArticleMarketer = setButton(pnlArticle_Marketer);
    l->addWidget(labelFor(mktext::marketerLabel(), cmbMarketer, pnlArticle_Marketer), 0, 0);
    l->addWidget(cmbMarketer, 0, 1);
    l->addWidget(labelFor(mktext::goodsLabel(), cmbArticle, pnlArticle_Marketer), 1, 0);
    l->addWidget(cmbArticle, 1, 1);
    l->addWidget(labelFor(mktext::percentLabel(), edtPercentArticleMarketer, pnlArticle_Marketer), 0, 2);
    l->addWidget(edtPercentArticleMarketer, 0, 3);
    l->addWidget(btnSetArticleMarketer, 1, 3);
    l->setColumnStretch(1, 1);
  }

  // The grid and the commands under it.
  model_ = new MarketerPercentGridModel(this);
  // `written` starts false and changes only when changeMarketerPercent returns, so a write that
  // breaks off halfway counts as refused.
  model_->onEdit = [this](MarketerPercentRow& row, double percent) {
    bool written = false;
    guard(guardCaption(this), [&] { written = changeMarketerPercent(db_, row, percent, windowTitle()); });
    // The reload is queued because setData still holds a reference into the model's rows at this
    // point, and a reset now would leave it dangling. Once control is back in the event loop the
    // grid shows the stored percent again.
    if (!written) QMetaObject::invokeMethod(this, [this] { reloadGrid(); }, Qt::QueuedConnection);
    return written;
  };
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  // The edit role gives the sort numbers for the codes and the percent, so 9 comes before 10;
  // compared as text, 10 would come first.
  sorted_->setSortRole(Qt::EditRole);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(sorted_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  // A typed character opens the editor at once. The other columns ignore it, since flags makes
  // just the percent editable.
  DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->setColumnWidth(kPgGoodsName, 200);
  DBGrid1->setColumnWidth(kPgPersonName, 160);
  sortOnHeaderClicks(DBGrid1, sorted_);
  layout->addWidget(DBGrid1, 1);

  pnlBottom = new QWidget(this);
  auto* bottom = new QGridLayout(pnlBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  // Each command is a member function run through guarded. The buttons are children of pnlBottom,
  // so hiding that widget hides them all for the kinds without a grid.
  auto command = [this](const QString& caption, void (MarketerPercentsWindow::*slot)()) {
    auto* b = new QPushButton(caption, pnlBottom);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, guarded(this, [this, slot] { (this->*slot)(); }));
    return b;
  };
  btnDelete = command(mktext::deleteRowButton(), &MarketerPercentsWindow::deleteRow);
  btnDeleteAll = command(mktext::deleteAllButton(), &MarketerPercentsWindow::deleteAll);
  btnGroupWage = command(mktext::groupPercentButton(), &MarketerPercentsWindow::groupPercent);
  btnRefresh = command(mktext::refreshButton(), &MarketerPercentsWindow::reloadGrid);
  btnRefresh->setToolTip(mktext::refreshHint());
  // Ticking the box writes nothing by itself; done compares it with the stored setting when the
  // window closes.
  chkDefPercent = new QCheckBox(mktext::useDefaultPercent(), pnlBottom);
  bottom->addWidget(btnDelete, 0, 0);
  bottom->addWidget(btnDeleteAll, 0, 1);
  bottom->addWidget(btnGroupWage, 0, 2);
  bottom->addWidget(btnRefresh, 0, 3);
  bottom->addWidget(chkDefPercent, 1, 0, 1, 4);
  layout->addWidget(pnlBottom);

  // Each set button carries the number of its panel's kind. Kind 1 is missing because its panel
  // has no button.
  const std::pair<QPushButton*, int> sets[] = {
      {btnSetInvoice, 2}, {btnSetMarketerOnly, 3}, {btnSetArticleOnly, 4}, {btnSetArticleMarketer, 5}};
  for (const auto& [button, kind] : sets)
    connect(button, &QPushButton::clicked, this, guarded(this, [this, kind = kind] { setPercent(kind); }));
  // These fields send their Enter key through eventFilter, which moves the focus on instead of
  // letting the dialog handle the key.
  for (QWidget* w : std::initializer_list<QWidget*>{edtPercentInvoice, cmbMarketerOnly, edtPercentMarketerOnly,
                                                    cmbArticleOnly, edtPercentArticleOnly, cmbMarketer, cmbArticle,
                                                    edtPercentArticleMarketer})
    w->installEventFilter(this);
  // findChildren finds the buttons that exist at this moment, so a button created further down
  // would not get the Enter handling.
  for (QPushButton* b : findChildren<QPushButton*>()) b->installEventFilter(this);
  for (MarketerLookupBox* box : {cmbMarketerOnly, cmbMarketer}) addMarketerMenu(box);

  reloadPersons();
  // The goods are read once for both boxes and stay as they are while the window is open, unlike
  // the persons, whose list can be changed from the context menu.
  const QList<CodeNameRow> goods = goodsLookup(db_);
  cmbArticleOnly->setRows(goods);
  cmbArticle->setRows(goods);
  chkDefPercent->setChecked(useMarketerDefaultPercent(db_));

  // An index outside the list selects nothing: with five entries, 5 or -1 both end as -1, which
  // calcKind reports as 0.
  cmbCalcKind->setCurrentIndex(calcIndex >= 0 && calcIndex < cmbCalcKind->count() ? calcIndex : -1);
  // Connected after the first index is set, so the start does not run kindChanged twice. The
  // direct call below is still needed, since setting an index that was already current sends no
  // signal.
  connect(cmbCalcKind, &QComboBox::currentIndexChanged, this, guarded(this, [this] { kindChanged(); }));
  kindChanged();
  resize(700, 560);
}

MarketerPercentsWindow::~MarketerPercentsWindow() = default;

// Index 0 is kind 1 and index 4 is kind 5; with nothing chosen, -1 gives 0, which the other
// methods read as no kind.
int MarketerPercentsWindow::calcKind() const { return cmbCalcKind->currentIndex() + 1; }

int MarketerPercentsWindow::gridRowCount() const { return sorted_->rowCount(); }

// Walks the rows in the order shown and compares both codes, with a missing code counting as -1. A
// row for goods 12 without a marketer is found by (12, -1). The result is a view row, ready for
// sorted_->index.
int MarketerPercentsWindow::gridRowOf(qint64 articleId, qint64 marketerId) const {
  for (int r = 0; r < sorted_->rowCount(); ++r) {
    const MarketerPercentRow& row = model_->row(sorted_->mapToSource(sorted_->index(r, 0)).row());
    if (row.articleId.value_or(-1) == articleId && row.marketerId.value_or(-1) == marketerId) return r;
  }
  return -1;
}

// The place is kept by row number, not by key: with row 4 current and four rows left after a
// delete, min(4, 3) makes row 3 current. An empty grid gets no current cell.
void MarketerPercentsWindow::reloadGrid() {
  // Must be read before setRows, whose reset clears the current index.
  const int current = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
  model_->setRows(marketerPercentRows(db_, calcKind()));
  const int count = sorted_->rowCount();
  // The percent column is made current so that typing starts an edit right away.
  if (count > 0) DBGrid1->setCurrentIndex(sorted_->index(std::min(current, count - 1), kPgPercent));
}

void MarketerPercentsWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later shows, such as after minimizing, must not ask for the kind again.
  if (shown_) return;
  shown_ = true;
  // Queued so that the message comes up after the show event is finished, over a window that is
  // already there.
  if (calcKind() < 1) QMetaObject::invokeMethod(this, [this] { inform(windowTitle(), mktext::chooseKind()); },
                                                Qt::QueuedConnection);
}

// Brings the whole window in line with the combo. It can be called repeatedly, and it starts each
// kind unsorted with freshly read rows.
void MarketerPercentsWindow::kindChanged() {
  const int kind = calcKind();
  // During construction shown_ is still false and the question is left to showEvent.
  if (kind < 1 && shown_) inform(windowTitle(), mktext::chooseKind());
  const std::pair<QWidget*, int> panels[] = {{pnlManual, 1}, {pnlInvoice, 2}, {pnlInvoice_Marketer, 3},
                                             {pnlArticle, 4}, {pnlArticle_Marketer, 5}};
  // For kind 0 no pair matches, so all the panels are hidden.
  for (const auto& [p, k] : panels) p->setVisible(k == kind);
  const bool grid = kind >= 2;
  DBGrid1->setVisible(grid);
  pnlBottom->setVisible(grid);
  // A goods group makes sense just for the two kinds that have a goods box.
  btnGroupWage->setVisible(kind == 4 || kind == 5);
  DBGrid1->setColumnHidden(kPgGoodsName, !kindKeysGoods(kind));
  DBGrid1->setColumnHidden(kPgGoodsCode, !kindKeysGoods(kind));
  DBGrid1->setColumnHidden(kPgPersonName, !kindKeysMarketer(kind));
  DBGrid1->setColumnHidden(kPgPersonCode, !kindKeysMarketer(kind));
  DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
  // Column -1 puts the rows back in the order they were read. Otherwise a sort by a column that
  // the new kind hides would go on with no sign of it.
  sorted_->sort(-1);
  if (grid) reloadGrid();
  else model_->setRows({});
}

// Kind 2 keeps the values set before the switch: the invoice percent field, no code in the key and
// no box to return to. The other kinds pick their own boxes and field.
void MarketerPercentsWindow::setPercent(int kind) {
  // Done before the codes and the value are read, so that they are taken from the normalized text.
  normalizeFormDigits(this);
  PercentKey key;
  key.calcKind = kind;
  AmountEdit* edit = edtPercentInvoice;
  MarketerLookupBox* first = nullptr;
  switch (kind) {
    case 3:
      key.marketerId = cmbMarketerOnly->code();
      edit = edtPercentMarketerOnly;
      first = cmbMarketerOnly;
      break;
    case 4:
      key.articleId = cmbArticleOnly->code();
      edit = edtPercentArticleOnly;
      first = cmbArticleOnly;
      break;
    case 5:
      key.marketerId = cmbMarketer->code();
      key.articleId = cmbArticle->code();
      edit = edtPercentArticleMarketer;
      first = cmbMarketer;
      break;
    default:
      break;
  }
  // When nothing was written, the fields, the focus and the grid stay as they are, so the entry
  // can be corrected.
  if (!setMarketerPercent(db_, key, edit->value(), windowTitle())) return;
  reloadGrid();
  // Kind 2 ends here, as it has no box to go back to for the next entry.
  if (!first) return;
  first->setFocus();
  // Parts the kind does not key by are passed as -1, the value gridRowOf uses for a missing code.
  // For kind 4 and goods 12 this looks for (12, -1).
  const int row = gridRowOf(kindKeysGoods(kind) ? key.articleId : -1, kindKeysMarketer(kind) ? key.marketerId : -1);
  if (row >= 0) DBGrid1->setCurrentIndex(sorted_->index(row, kPgPercent));
}

void MarketerPercentsWindow::deleteRow() {
  const QModelIndex current = DBGrid1->currentIndex();
  if (!current.isValid()) {
    // The question is asked all the same; nothing is deleted without a row.
    ask(windowTitle(), mktext::deleteRowQuestion());
    return;
  }
  // The current index belongs to the proxy, so it is mapped first; after a sort, view row 0 can be
  // any row of the model.
  const qint64 key = model_->row(sorted_->mapToSource(current).row()).key;
  if (deleteMarketerPercent(db_, key, windowTitle())) reloadGrid();
}

void MarketerPercentsWindow::deleteAll() {
  // The proxy sets no filter here, so the count passed on is that of all rows read for the kind.
  if (deleteAllMarketerPercents(db_, gridRowCount(), windowTitle())) reloadGrid();
}

void MarketerPercentsWindow::groupPercent() {
  const int kind = calcKind();
  // Mirrors the visibility of the button in kindChanged. Kind 4 opens the dialog without a
  // marketer box, kind 5 with one.
  if (kind != 4 && kind != 5) return;
  GroupPercentDialog dialog(db_, kind == 5, this);
  if (dialog.exec() == QDialog::Accepted) reloadGrid();
}

// One read serves both boxes, so they offer the same persons after the list is limited or opened
// up again.
void MarketerPercentsWindow::reloadPersons() {
  const QList<CodeNameRow> persons = marketerLookup(db_);
  cmbMarketerOnly->setRows(persons);
  cmbMarketer->setRows(persons);
}

// The box must be editable, since lineEdit is null otherwise. The menu goes on the line edit
// because that is what a right click on the text hits, and it takes the place of the standard edit
// menu.
void MarketerPercentsWindow::addMarketerMenu(MarketerLookupBox* box) {
  QLineEdit* edit = box->lineEdit();
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
    QMenu menu(this);
    // The persons are read again only if askMarketerGroup returns true; the item below clears the
    // group and reloads without asking.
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
}

// OK, Escape and the title bar all end here, so a pending cell and the fallback box are handled
// whichever way the window closes. Moving the focus to the grid makes the cell editor commit,
// which runs setData and onEdit before the dialog ends.
void MarketerPercentsWindow::done(int result) {
  // A percent still being typed into the grid is written first.
  if (QWidget* editor = QApplication::focusWidget(); editor && editor != DBGrid1 && DBGrid1->isAncestorOf(editor))
    DBGrid1->setFocus();
  // The stored setting is read again and written only when the box differs from it.
  guard(guardCaption(this), [&] {
    if (chkDefPercent->isChecked() != useMarketerDefaultPercent(db_))
      setUseMarketerDefaultPercent(db_, chkDefPercent->isChecked());
  });
  QDialog::done(result);
}

// Returning true swallows the key, so the dialog's own Enter handling does not run as well. With
// Shift, a button passes the focus back instead of being clicked.
bool MarketerPercentsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool back = key->modifiers() & Qt::ShiftModifier;
    // Enter presses a command; elsewhere it moves on, Shift+Enter back.
    if (auto* button = qobject_cast<QPushButton*>(watched); button && !back) button->click();
    else focusNextPrevChild(!back);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ group dialog

GroupPercentDialog::GroupPercentDialog(Database& db, bool forOneMarketer, QWidget* parent)
    : QDialog(parent), db_(db) {
  // cmbMarketer is created in the one-marketer form and stays null otherwise; okClicked and the
  // Enter chain take the form from that pointer.
  setObjectName(forOneMarketer ? QStringLiteral("frmGroupPercentMarketer") : QStringLiteral("frmGroupPercent"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(forOneMarketer ? mktext::groupMarketerCaption() : mktext::groupCaption());
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // The row is counted, not fixed, because the marketer box shifts the rest: the percent is in row
  // 2 with it and in row 1 without it.
  int row = 0;
  if (forOneMarketer) {
    cmbMarketer = new MarketerLookupBox(this);
    cmbMarketer->setRows(marketerLookup(db_, true));
    grid->addWidget(labelFor(mktext::marketerLabel(), cmbMarketer, this), row, 0);
    grid->addWidget(cmbMarketer, row++, 1);
  }
  cmbGroups = new MarketerLookupBox(this);
  cmbGroups->setRows(goodsGroupLookup(db_));
  grid->addWidget(labelFor(mktext::goodsGroupLabel(), cmbGroups, this), row, 0);
  grid->addWidget(cmbGroups, row++, 1);
  edtPercent = percentEdit(this);
  grid->addWidget(labelFor(mktext::groupPercentLabel(), edtPercent, this), row, 0);
  grid->addWidget(edtPercent, row++, 1);
  layout->addLayout(grid);
  const OkCancel buttons = addOkCancelRow(layout, this, mktext::okButton(), mktext::cancelButton());
  btnOk = buttons.ok;
  btnCancel = buttons.cancel;
  connect(btnOk, &QPushButton::clicked, this, guarded(this, [this] { okClicked(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The order of the chain is the order in which Enter walks the dialog. A null box is left out,
  // since the loop below calls every entry.
  if (cmbMarketer) chain_ << cmbMarketer;
  chain_ << cmbGroups << edtPercent << btnOk << btnCancel;
  for (QWidget* w : chain_) w->installEventFilter(this);
  setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

// The marketer is -1 both without a box and when its text names no row, so the flag passed beside
// it tells the two apart. The dialog closes only when setGroupPercent returns true and otherwise
// stays open with its entries.
void GroupPercentDialog::okClicked() {
  normalizeFormDigits(this);
  const qint64 marketer = cmbMarketer ? cmbMarketer->code() : -1;
  if (setGroupPercent(db_, cmbGroups->name(), cmbMarketer != nullptr, marketer, edtPercent->value(), windowTitle()))
    accept();
}

// The lambda gives the neighbour to move to and stops at the ends: of five entries, the last (4)
// stays at 4 going forward, and 0 stays at 0 going back. A widget outside the chain gets null.
bool GroupPercentDialog::eventFilter(QObject* watched, QEvent* event) {
  auto chain = [this](QWidget* from, bool back) -> QWidget* {
    const int at = static_cast<int>(chain_.indexOf(from));
    if (at < 0) return nullptr;
    return chain_.value(back ? std::max(0, at - 1) : std::min(static_cast<int>(chain_.size()) - 1, at + 1));
  };
  if (handleEnterKey(watched, event, btnOk, btnCancel, chain)) return true;
  return QDialog::eventFilter(watched, event);
}
