/*
 * Shows the SMS members in a searchable grid and lets the user edit them, edit the lists they
 * belong to, and hand rows over to the SMS window. The member window and the member dialog work on
 * one SmsMembersModel, which holds at most one row in edit until post() accepts it or cancel()
 * drops it. Actions that reload, sort or leave the rows therefore post first and stop when the
 * post is refused. The grid sees the model through a filtering proxy, so its row numbers must be
 * mapped before they reach the model. The list editor keeps its own edit state and writes straight
 * to the database. The default list key is shared by window and dialog, with -1 for no list.
 */
#include "shell/ui/sms_member_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFontDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "printing/ui/column_chooser_dialog.h"
#include "shell/sms.h"
#include "shell/sms_members.h"
#include "shell/sms_texts.h"
#include "shell/ui/sms_send_window.h"
#include "foundation/ui/name_column.h"

using namespace smstext;

namespace {

// The one open member window, or null. The constructor sets it; closeEvent() and the destructor
// clear it.
SmsMembersWindow* gSmsMembersWindow = nullptr;
const QString kSmsMemberGridName = QStringLiteral("smsLstGrid");

// The prefixes of the SMS window, else those it would start with.
QStringList currentSmsPrefixes() {
  // An open SMS window wins, since its lines may differ from what is stored.
  if (SmsSendWindow* w = SmsSendWindow::instance()) return w->prefixLines();
  bool present = false;
  try {
    const QStringList stored = loadSmsPrefixes(&present);
    // present separates a stored list that is empty, which is returned as it is, from no stored
    // list at all. A read that fails with AppError also ends at the defaults.
    if (present) return stored;
  } catch (const AppError&) {
  }
  return defaultSmsPrefixes();
}

// An empty font name means that nothing was chosen and gives the fallback. Sizes below 9 are
// raised, so a stored 7 becomes 9 while 12 stays 12.
QFont fontOf(const FontSetting& f, const QFont& fallback) {
  if (f.name.isEmpty()) return fallback;
  QFont font(f.name, std::max(f.size, 9));
  font.setBold(f.bold);
  return font;
}

// The pick lists of the grid's sex and marital status columns.
class SmsPickListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStringList items;
    // The proxy filters rows and not columns, so the view's column number can be compared with the
    // model's constants directly.
    if (index.column() == kSmSex) items = {QString(), male(), female()};
    else if (index.column() == kSmMaryStatus) items = {QString(), married(), single()};
    else return QStyledItemDelegate::createEditor(parent, option, index);
    auto* box = new QComboBox(parent);
    box->addItems(items);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // findText() gives -1 for a text that is not on the list; the max turns that into 0, the
      // blank entry.
      box->setCurrentIndex(std::max(0, box->findText(index.data(Qt::EditRole).toString())));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // The text is stored and not the position, so the order of the entries carries no meaning.
      model->setData(index, box->currentText());
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }
};

QPushButton* navButton(QWidget* parent, QBoxLayout* row, const QString& caption) {
  auto* b = captioned(new QPushButton(parent), caption);
  b->setToolTip(caption);
  row->addWidget(b);
  return b;
}

// Refills the box and keeps the chosen list by its key, not by its position. Entry 0 is blank with
// an invalid key and stands for no list; it is also selected when the kept list no longer exists.
void fillListBox(QComboBox* box, Database& db) {
  const QVariant kept = box->currentData();
  box->clear();
  box->addItem(QString(), QVariant());
  for (const SmsList& l : loadSmsLists(db)) box->addItem(l.theName, l.aKey);
  const int at = kept.isValid() ? box->findData(kept) : -1;
  box->setCurrentIndex(std::max(0, at));
}

}  // namespace

// ================================================================ member window

SmsMembersWindow* SmsMembersWindow::instance() { return gSmsMembersWindow; }

// Reuses the open window if there is one; db and parent then go unused. A new window deletes
// itself on closing, so callers should not hold on to the pointer.
SmsMembersWindow* SmsMembersWindow::showMemberForm(Database& db, QWidget* parent) {
  SmsMembersWindow* w = gSmsMembersWindow ? gSmsMembersWindow : new SmsMembersWindow(db, parent);
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

SmsMembersWindow::SmsMembersWindow(Database& db, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), db_(db) {
  gSmsMembersWindow = this;
  setObjectName(QStringLiteral("sfrmList"));
  setWindowTitle(membersCaption());
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(fontOf(startupSettings().formsFont, font()));
  auto* outer = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  CheckBox1 = captioned(new QCheckBox(this), oneListCheck());
  DBLookupComboBox1 = new QComboBox(this);
  DBLookupComboBox1->setToolTip(listLookupHint());
  DBLookupComboBox1->setMinimumWidth(200);
  // eventFilter() applies the chosen list on Enter or when the box loses the focus.
  DBLookupComboBox1->installEventFilter(this);
  BitBtn3 = captioned(new QPushButton(this), editListsButton());
  btnsort = captioned(new QPushButton(this), showListButton());
  top->addWidget(CheckBox1);
  top->addWidget(DBLookupComboBox1);
  top->addWidget(btnsort);
  top->addStretch();
  top->addWidget(BitBtn3);
  outer->addLayout(top);

  auto* searchRow = new QHBoxLayout;
  CmbSearch = new QComboBox(this);
  edtsearch = new QLineEdit(this);
  btnsearch = captioned(new QPushButton(this), searchButton());
  searchRow->addWidget(CmbSearch);
  searchRow->addWidget(edtsearch, 1);
  searchRow->addWidget(btnsearch);
  outer->addLayout(searchRow);

  model_ = new SmsMembersModel(db_, this);
  model_->setPrefixSource([] { return currentSmsPrefixes(); });
  // The proxy serves the search only. Sorting is left to the model, so a row number from the grid
  // goes through mapToSource() before any call on model_.
  proxy_ = new QSortFilterProxyModel(this);
  proxy_->setSourceModel(model_);
  proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);
  proxy_->setFilterRole(Qt::EditRole);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(proxy_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  DBGrid1->setItemDelegate(new SmsPickListDelegate(DBGrid1));
  DBGrid1->setFont(fontOf(startupSettings().listFont, DBGrid1->font()));
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setSectionsClickable(true);
  DBGrid1->installEventFilter(this);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  outer->addWidget(DBGrid1, 1);
  // Starting widths by column number; showEvent() then restores the columns the user had kept.
  const QList<int> widths = {40, 50, 55, 160, 160, 110, 60, 85, 55, 85, 90, 130, 120, 150, 90};
  for (int c = 0; c < widths.size(); ++c) DBGrid1->setColumnWidth(c, widths[c]);

  auto* navRow = new QHBoxLayout;
  nav.first = navButton(this, navRow, navFirst());
  nav.last = navButton(this, navRow, navLast());
  nav.insert = navButton(this, navRow, navNew());
  nav.remove = navButton(this, navRow, navDelete());
  nav.post = navButton(this, navRow, navPost());
  nav.cancel = navButton(this, navRow, navCancel());
  navRow->addStretch();
  outer->addLayout(navRow);
  for (const QString& note : {gridNote(), dateNote(), sortNote()}) outer->addWidget(new QLabel(note, this));

  auto* bottom = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), sendButton());
  BitBtn2 = captioned(new QPushButton(this), editMembersButton());
  btnrefresh = captioned(new QPushButton(this), refreshButton());
  BitBtn4 = captioned(new QPushButton(this), fontButton());
  for (QPushButton* b : {BitBtn1, BitBtn2, btnrefresh, BitBtn4}) bottom->addWidget(b);
  bottom->addStretch();
  outer->addLayout(bottom);

  const QStringList titles = smsMemberColumnTitles();
  // The model's column number is stored with each title, because leaving out the list name makes
  // positions in the box differ from column numbers.
  for (int c = kSmKey; c < kSmColumns; ++c)
    if (c != kSmListName) CmbSearch->addItem(titles.at(c), c);
  CmbSearch->setCurrentIndex(2);

  // Ticking the box enables the list box and moves the focus there, since a list must still be
  // picked before the rows change.
  connect(CheckBox1, &QCheckBox::toggled, this, guarded(this, [this] {
            applyListFilter();
            if (CheckBox1->isChecked()) DBLookupComboBox1->setFocus();
          }));
  connect(btnsort, &QPushButton::clicked, this, guarded(this, [this] { applyListFilter(); }));
  connect(BitBtn3, &QPushButton::clicked, this, guarded(this, [this] { openListEditor(); }));
  connect(btnsearch, &QPushButton::clicked, this, guarded(this, [this] { search(); }));
  connect(edtsearch, &QLineEdit::textChanged, this, guarded(this, [this] { search(); }));
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { sendToMembers(); }));
  connect(BitBtn2, &QPushButton::clicked, this, guarded(this, [this] { openMemberEditor(); }));
  connect(btnrefresh, &QPushButton::clicked, this, guarded(this, [this] { refresh(); }));
  connect(BitBtn4, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, DBGrid1->font(), this);
    if (ok) DBGrid1->setFont(chosen);
  });
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu popup;
    QAction* N1 = captioned(popup.addAction(QString()), columnsItem());
    // exec() returns null when the menu is dismissed, so nothing happens then.
    if (popup.exec(DBGrid1->viewport()->mapToGlobal(at)) == N1) chooseGridColumns(DBGrid1, kSmsMemberGridName);
  });
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    guard(guardCaption(this), [&] {
      // Sorting moves rows, so the row in edit has to be posted first; if it is refused, the order
      // stays.
      if (!postEdit()) return;
      model_->sortByColumn(section);
    });
  });
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The handler expects a model row; -1 tells it that no row is current.
            guard(guardCaption(this), [&] { currentRowChanged(current.isValid() ? proxy_->mapToSource(current).row() : -1); });
          });
  connect(nav.first, &QPushButton::clicked, this, [this] {
    // Row 0 of the proxy is the first row that passes the search, which can be any row of the
    // model.
    if (proxy_->rowCount() > 0) selectSourceRow(proxy_->mapToSource(proxy_->index(0, 0)).row());
  });
  connect(nav.last, &QPushButton::clicked, this, [this] {
    const int last = proxy_->rowCount() - 1;
    if (last >= 0) selectSourceRow(proxy_->mapToSource(proxy_->index(last, 0)).row());
  });
  connect(nav.insert, &QPushButton::clicked, this, guarded(this, [this] {
            // A negative row means that no member was added, and the selection stays where it was.
            // Otherwise the name cell of the new row opens for typing at once.
            const int row = model_->insertMember();
            if (row < 0) return;
            selectSourceRow(row);
            const QModelIndex at = proxy_->mapFromSource(model_->index(row, kSmName));
            DBGrid1->setFocus();
            DBGrid1->edit(at);
          }));
  connect(nav.remove, &QPushButton::clicked, this, guarded(this, [this] {
            const int row = currentSourceRow();
            if (row >= 0) model_->removeMember(row);
          }));
  connect(nav.post, &QPushButton::clicked, this, guarded(this, [this] { postEdit(); }));
  connect(nav.cancel, &QPushButton::clicked, this, [this] { model_->cancel(); });

  reloadLists();
  resize(1000, 560);
  // At the desktop's centre, unless a place was kept; always inside the
  // desktop with its title bar.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect area = s->availableGeometry();
    // Leaves a margin of 20 by 40 pixels. In an area of 1024 by 560 the limit is 1004 by 520, so
    // the window of 1000 by 560 becomes 1000 by 520.
    resize(size().boundedTo(area.size() - QSize(20, 40)));
    move(area.center() - QPoint(width() / 2, height() / 2));
    loadFormPos(this);
    // The size is bounded again because the restored place may come from a larger screen.
    resize(size().boundedTo(area.size() - QSize(20, 40)));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. For an area from x 0 to 1023 and a width of 1000, x may lie between 0 and 23, so
    // a kept 500 becomes 23.
    move(std::clamp(x(), area.left(), std::max(area.left(), area.right() - width())),
         std::clamp(y(), area.top() + 30, std::max(area.top() + 30, area.bottom() - height())));
  }
}

SmsMembersWindow::~SmsMembersWindow() {
  // Deletion follows closing with a delay, and a new window may have registered itself by then;
  // only its own entry is cleared.
  if (gSmsMembersWindow == this) gSmsMembersWindow = nullptr;
}

void SmsMembersWindow::reloadLists() { fillListBox(DBLookupComboBox1, db_); }

// The current row as a model row, or -1 if the grid has none.
int SmsMembersWindow::currentSourceRow() const {
  const QModelIndex at = DBGrid1->currentIndex();
  return at.isValid() ? proxy_->mapToSource(at).row() : -1;
}

// Makes a model row current and the only one selected. A row hidden by the search has no proxy
// index, and the call then does nothing.
void SmsMembersWindow::selectSourceRow(int row) {
  const QModelIndex at = proxy_->mapFromSource(model_->index(row, kSmName));
  if (!at.isValid()) return;
  DBGrid1->setCurrentIndex(at);
  DBGrid1->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Settles the row in edit before an action that depends on the stored rows. True means that
// nothing is pending; on false the caller must stop, and the grid stands on the refused row again.
// movingBack_ keeps that move from triggering another post.
bool SmsMembersWindow::postEdit() {
  if (!model_->isEditing()) return true;
  if (model_->post()) return true;
  movingBack_ = true;
  selectSourceRow(model_->editRow());
  movingBack_ = false;
  return false;
}

// Leaving a row in edit posts it. Nothing is done while the grid is being moved back, when no edit
// is open, or when the new row is the one in edit.
void SmsMembersWindow::currentRowChanged(int row) {
  if (movingBack_ || !model_->isEditing() || row == model_->editRow()) return;
  if (model_->post()) return;
  // The row in edit was refused: the grid goes back to it.
  const int back = model_->editRow();
  // The move back waits for the event loop, because the selection model is still in the middle of
  // announcing the current change.
  QTimer::singleShot(0, this, [this, back] {
    movingBack_ = true;
    selectSourceRow(back);
    movingBack_ = false;
  });
}

// Loads the members of the chosen list, or all of them when the box is not ticked. With the box
// ticked but the blank entry chosen, the rows already loaded stay.
void SmsMembersWindow::applyListFilter() {
  if (!postEdit()) return;
  if (!CheckBox1->isChecked()) {
    DBLookupComboBox1->setEnabled(false);
    btnsort->hide();
    model_->load(std::nullopt);
    setDefaultSmsListKey(-1);
    return;
  }
  DBLookupComboBox1->setEnabled(true);
  btnsort->show();
  const QVariant key = DBLookupComboBox1->currentData();
  if (key.isValid()) {
    model_->load(key.toLongLong());
    setDefaultSmsListKey(key.toInt());
  }
}

// Filters the grid by the chosen column, at each change of the text or by the button. Choosing
// another column does not search by itself.
void SmsMembersWindow::search() {
  const QString text = latinDigits(edtsearch->text());
  if (text.isEmpty()) {
    // An empty pattern matches every row, which takes the filter off.
    proxy_->setFilterRegularExpression(QString());
    return;
  }
  const int column = CmbSearch->currentData().toInt();
  proxy_->setFilterKeyColumn(column);
  // Escaping makes characters such as + and . stand for themselves instead of acting as pattern
  // signs.
  const QString escaped = QRegularExpression::escape(text);
  // Key columns must match as a whole: 12 finds key 12 but not 112 or 120. In the other columns
  // the text may stand anywhere.
  const bool numeric = column == kSmKey || column == kSmUserKey || column == kSmListKey;
  proxy_->setFilterRegularExpression(QRegularExpression(
      numeric ? QStringLiteral("^") + escaped + QStringLiteral("$") : escaped, QRegularExpression::CaseInsensitiveOption));
  if (proxy_->rowCount() > 0) selectSourceRow(proxy_->mapToSource(proxy_->index(0, 0)).row());
}

void SmsMembersWindow::refresh() {
  if (!postEdit()) return;
  const int row = currentSourceRow();
  // The key is remembered because row numbers may change with the reload. It is 0 when there is no
  // current row, and then no row is looked up again.
  const qint64 key = row >= 0 ? model_->member(row).aKey : 0;
  reloadLists();
  edtsearch->clear();
  // clear() triggers a search only if the field held text, so the filter is also reset directly.
  proxy_->setFilterRegularExpression(QString());
  model_->reload();
  const int back = key > 0 ? model_->rowOfKey(key) : -1;
  if (back >= 0) selectSourceRow(back);
}

void SmsMembersWindow::sendToMembers() {
  if (!postEdit()) return;
  // While the SMS window reports status 2, the rows are not offered and the user is asked to wait.
  if (SmsSendWindow* w = SmsSendWindow::instance(); w && w->smsStatus() == 2) {
    warn(QString(), busyWait());
    return;
  }
  // Collects the rows in the order the grid shows them, either all that pass the search or the
  // selected ones.
  auto rows = [this](bool all) {
    QList<int> sourceRows;
    if (all) {
      for (int r = 0; r < proxy_->rowCount(); ++r) sourceRows << proxy_->mapToSource(proxy_->index(r, 0)).row();
    } else {
      QList<int> viewRows;
      for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) viewRows << i.row();
      // selectedRows() promises no order, so the view rows are sorted before they are mapped to
      // the model.
      std::sort(viewRows.begin(), viewRows.end());
      for (int r : viewRows) sourceRows << proxy_->mapToSource(proxy_->index(r, 0)).row();
    }
    QList<QStringList> out;
    for (int r : sourceRows) {
      QStringList cells;
      // Every column is passed in model order, so that the titles and the column number kSmMobiles
      // fit the cells.
      for (int c = 0; c < kSmColumns; ++c) cells << model_->cellText(r, c);
      out << cells;
    }
    return out;
  };
  offerRowsToSms(this, smsMemberColumnTitles(), rows, kSmMobiles);
}

void SmsMembersWindow::openMemberEditor() {
  if (!postEdit()) return;
  // The dialog edits the same model, so its changes need no reload here. Afterwards the grid moves
  // to the member the dialog ended on.
  SmsMemberDialog dialog(db_, model_, currentSourceRow(), this);
  dialog.exec();
  if (dialog.currentRow() >= 0) selectSourceRow(dialog.currentRow());
}

void SmsMembersWindow::openListEditor() {
  if (!postEdit()) return;
  SmsListsDialog::showNewListForm(db_, this);
  reloadLists();
  const int row = currentSourceRow();
  // Reloaded because the rows may show lists that were renamed or deleted. The old row number is
  // used again only if it still lies within the new rows.
  model_->reload();
  if (row >= 0 && row < model_->rowCount()) selectSourceRow(row);
}

void SmsMembersWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example after minimizing, and must
  // not reset the chosen list.
  if (event->spontaneous()) return;
  restoreGridColumns(DBGrid1, kSmsMemberGridName);
  DBLookupComboBox1->setCurrentIndex(0);
  // The constructor loads no members; this call does it for the first time. It also brings the
  // list box and its button in line with the check box.
  applyListFilter();
  search();
}

bool SmsMembersWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBLookupComboBox1) {
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    if (enter || event->type() == QEvent::FocusOut) {
      // With no valid list chosen there is nothing to apply.
      if (CheckBox1->isChecked() && DBLookupComboBox1->currentData().isValid())
        guard(guardCaption(this), [&] { applyListFilter(); });
      // Enter is used up here, so the list box does not handle it as well.
      if (enter) return true;
    }
  }
  // Asks about unsaved changes when the focus goes from the grid to another control of this
  // window.
  if (watched == DBGrid1 && event->type() == QEvent::FocusOut && model_->isEditing()) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Qt has already switched the focus widget when it sends FocusOut, so this is the one
    // receiving the focus.
    QWidget* to = QApplication::focusWidget();
    // These buttons deal with the open edit themselves; a question before the click would get in
    // their way.
    const bool toNavigator = to == nav.post || to == nav.cancel || to == nav.insert || to == nav.remove;
    // Switching windows, opening a popup or starting a cell editor, which is a child of the grid,
    // does not count as leaving. A click into the search field does.
    const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && to &&
                         to->window() == this && !DBGrid1->isAncestorOf(to) && !toNavigator;
    if (leaving) {
      guard(guardCaption(this), [&] {
        if (ask(QString(), saveChangesAsk())) {
          // A refused post leaves the row in edit, so the focus returns to the grid.
          if (!model_->post()) DBGrid1->setFocus();
        } else {
          model_->cancel();
        }
      });
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SmsMembersWindow::closeEvent(QCloseEvent* event) {
  // Yes posts the open row and No drops it. If the post is refused, the window stays open with the
  // edit intact.
  if (model_->isEditing()) {
    if (ask(QString(), saveChangesAsk())) {
      if (!model_->post()) {
        event->ignore();
        return;
      }
    } else {
      model_->cancel();
    }
  }
  saveFormPos(this);
  setDefaultSmsListKey(-1);
  // Cleared now and not only in the destructor, so that a call of showMemberForm() before the
  // delayed deletion builds a new window.
  if (gSmsMembersWindow == this) gSmsMembersWindow = nullptr;
  QWidget::closeEvent(event);
}

// ================================================================ list editor

void SmsListsDialog::showNewListForm(Database& db, QWidget* parent) {
  // exec() returns only when the dialog is closed, so callers can reload their lists right
  // afterwards.
  SmsListsDialog dialog(db, parent);
  dialog.exec();
}

SmsListsDialog::SmsListsDialog(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("sFrmNewList"));
  setWindowTitle(listsCaption());
  setLayoutDirection(Qt::RightToLeft);
  setFont(fontOf(startupSettings().formsFont, font()));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edtName = new QLineEdit(this);
  edtDescr = new QLineEdit(this);
  form->addRow(listNameLabel(), edtName);
  form->addRow(descrLabel(), edtDescr);
  outer->addLayout(form);
  grid = new QTableWidget(0, 3, this);
  grid->setHorizontalHeaderLabels({listKeyLabel(), listNameLabel(), descrLabel()});
  // The grid only displays; names and descriptions are typed in the two fields above it.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setFont(fontOf(startupSettings().listFont, grid->font()));
  keepNamesWhole(grid, 1, NameRoom::ItsNames);
  outer->addWidget(grid, 1);
  auto* navRow = new QHBoxLayout;
  nav.first = navButton(this, navRow, navFirst());
  nav.prior = navButton(this, navRow, navPrior());
  nav.next = navButton(this, navRow, navNext());
  nav.last = navButton(this, navRow, navLast());
  nav.insert = navButton(this, navRow, navNew());
  nav.remove = navButton(this, navRow, navDelete());
  nav.post = navButton(this, navRow, navPost());
  nav.cancel = navButton(this, navRow, navCancel());
  btnrefresh = captioned(new QPushButton(this), refreshButton());
  navRow->addWidget(btnrefresh);
  outer->addLayout(navRow);

  // Negative codes stand for targets that depend on the moment of the click: -2 is the previous
  // row, -3 the next and -4 the last; other values are rows. With current_ at 4, -3 asks for row
  // 5, which goTo() turns down if there are only five rows.
  auto step = [this](int to) { return guarded(this, [this, to] { goTo(to == -2 ? current_ - 1 : to == -3 ? current_ + 1 : to == -4 ? grid->rowCount() - 1 : to); }); };
  connect(nav.first, &QPushButton::clicked, this, step(0));
  connect(nav.prior, &QPushButton::clicked, this, step(-2));
  connect(nav.next, &QPushButton::clicked, this, step(-3));
  connect(nav.last, &QPushButton::clicked, this, step(-4));
  connect(nav.insert, &QPushButton::clicked, this, guarded(this, [this] { insertList(); }));
  connect(nav.remove, &QPushButton::clicked, this, guarded(this, [this] { deleteList(); }));
  connect(nav.post, &QPushButton::clicked, this, guarded(this, [this] { postList(); }));
  connect(nav.cancel, &QPushButton::clicked, this, [this] { cancelEdit(); });
  connect(btnrefresh, &QPushButton::clicked, this, guarded(this, [this] { reload(); }));
  connect(grid, &QTableWidget::cellClicked, this, guarded(this, [this] { goTo(grid->currentRow()); }));
  fillGrid(0);
  resize(560, 420);
}

// Reads the lists again and shows the one whose key is keep. If the key is not found, as with 0,
// the first row is shown, and with no lists none is. For keys 3, 7 and 9, a keep of 7 shows row 1.
void SmsListsDialog::fillGrid(qint64 keep) {
  const QList<SmsList> lists = loadSmsLists(db_);
  grid->setRowCount(static_cast<int>(lists.size()));
  int at = lists.isEmpty() ? -1 : 0;
  for (int r = 0; r < lists.size(); ++r) {
    grid->setItem(r, 0, new QTableWidgetItem(QString::number(lists[r].aKey)));
    grid->setItem(r, 1, new QTableWidgetItem(lists[r].theName));
    grid->setItem(r, 2, new QTableWidgetItem(lists[r].descr));
    if (lists[r].aKey == keep) at = r;
  }
  showRow(at);
}

// Makes a row current and copies it into the fields, which ends an insert and replaces whatever
// was typed. A row outside the grid empties the fields and sets current_ to -1.
void SmsListsDialog::showRow(int row) {
  inserting_ = false;
  current_ = row >= 0 && row < grid->rowCount() ? row : -1;
  if (current_ < 0) {
    edtName->clear();
    edtDescr->clear();
    return;
  }
  grid->setCurrentCell(current_, 1);
  edtName->setText(grid->item(current_, 1)->text());
  edtDescr->setText(grid->item(current_, 2)->text());
}

// The key is read from the grid before fillGrid() replaces its cells.
void SmsListsDialog::reload() { fillGrid(current_ >= 0 ? grid->item(current_, 0)->text().toLongLong() : 0); }

// Tells whether something is unsaved. An insert counts even with empty fields; without a current
// row any text counts; otherwise the fields are compared with the cells of the row.
bool SmsListsDialog::changed() const {
  if (inserting_) return true;
  if (current_ < 0) return !edtName->text().isEmpty() || !edtDescr->text().isEmpty();
  return edtName->text() != grid->item(current_, 1)->text() || edtDescr->text() != grid->item(current_, 2)->text();
}

void SmsListsDialog::goTo(int row) {
  // A target outside the rows changes nothing except putting the highlight back on the current
  // row.
  if (row < 0 || row >= grid->rowCount()) {
    if (current_ >= 0) grid->setCurrentCell(current_, 1);
    return;
  }
  if (row == current_ && !inserting_) return;
  // Moving on saves what was typed, as the list's navigator does.
  if (changed() && !postList()) {
    // A click has already moved the highlight, so it is set back when the typed text could not be
    // saved.
    if (current_ >= 0) grid->setCurrentCell(current_, 1);
    return;
  }
  showRow(row);
}

void SmsListsDialog::insertList() {
  if (changed() && !postList()) return;
  // current_ keeps the previous row during an insert, so that cancelEdit() can return to it.
  inserting_ = true;
  edtName->clear();
  edtDescr->clear();
  edtName->setFocus();
}

bool SmsListsDialog::postList() {
  if (!changed()) return true;
  SmsList list;
  // Key 0 marks a list that is not stored yet; for an existing one the key comes from the first
  // column.
  list.aKey = inserting_ || current_ < 0 ? 0 : grid->item(current_, 0)->text().toLongLong();
  list.theName = edtName->text();
  list.descr = edtDescr->text();
  const std::optional<qint64> key = saveSmsList(db_, list);
  // Without a key nothing was saved, and the fields keep the typed text. On success the grid is
  // refilled and stands on the saved list.
  if (!key) return false;
  fillGrid(*key);
  return true;
}

// Goes back to the row shown before, else to the first one, else to empty fields.
void SmsListsDialog::cancelEdit() { showRow(current_ >= 0 ? current_ : (grid->rowCount() > 0 ? 0 : -1)); }

void SmsListsDialog::deleteList() {
  // A list still being entered is not stored, so deleting it only ends the insert.
  if (inserting_) {
    cancelEdit();
    return;
  }
  if (current_ < 0) return;
  if (!deleteSmsList(db_, grid->item(current_, 0)->text().toLongLong(), grid->item(current_, 1)->text())) return;
  // The row is gone, so current_ must not point at it while the grid is refilled.
  current_ = -1;
  fillGrid(0);
}

// Escape and the window's close button both end here. Cancel, or a Yes whose save is refused,
// keeps the dialog open; No lets the typed text go.
void SmsListsDialog::reject() {
  if (changed()) {
    const int answer = showDlg(2, QString(), saveChangesAsk(), MB_YES | MB_NO | MB_CANCEL);
    if (answer == MR_CANCEL || answer == MR_NONE) return;
    if (answer == MR_YES && !postList()) return;
  }
  QDialog::reject();
}

void SmsListsDialog::closeEvent(QCloseEvent* event) {
  // The event is refused so that reject() alone decides whether the dialog closes.
  event->ignore();
  reject();
}

// ================================================================ member editor

SmsMemberDialog::SmsMemberDialog(Database& db, SmsMembersModel* model, int row, QWidget* parent)
    : QDialog(parent), db_(db), model_(model), mapper_(new QDataWidgetMapper(this)) {
  setObjectName(QStringLiteral("sFrmNewMember"));
  setWindowTitle(memberCaption());
  setLayoutDirection(Qt::RightToLeft);
  setFont(fontOf(startupSettings().formsFont, font()));
  // The dialog changes the shared default list while it is open; the destructor puts this kept
  // value back.
  keptListKey_ = defaultSmsListKey();
  setDefaultSmsListKey(-1);

  auto* outer = new QVBoxLayout(this);
  auto* form = new QGridLayout;
  listKey = new QComboBox(this);
  memName = new QLineEdit(this);
  memMobiles = new QLineEdit(this);
  birthdate = new DateEdit(this);
  emails = new QLineEdit(this);
  emails->setLayoutDirection(Qt::LeftToRight);
  maryDate = new DateEdit(this);
  favorits = new QLineEdit(this);
  descr = new QLineEdit(this);
  groupClass = new QLineEdit(this);
  sex = new QComboBox(this);
  sex->addItems({QString(), male(), female()});
  maryStatus = new QComboBox(this);
  maryStatus->addItems({QString(), single(), married()});
  const QList<QPair<QString, QWidget*>> rows = {
      {listNameLabel(), listKey},     {memberNameLabel(), memName}, {mobilesLabel(), memMobiles},
      {birthdateLabel(), birthdate},  {sexLabel(), sex},            {maryStatusLabel(), maryStatus},
      {maryDateLabel(), maryDate},    {emailsLabel(), emails},      {favoritsLabel(), favorits},
      {descrLabel(), descr},          {groupLabel(), groupClass}};
  for (int r = 0; r < rows.size(); ++r) {
    form->addWidget(new QLabel(rows[r].first, this), r, 0);
    form->addWidget(rows[r].second, r, 1);
    // Every field passes its keys through eventFilter(), which handles F1 and Enter.
    rows[r].second->installEventFilter(this);
  }
  outer->addLayout(form);
  auto* navRow = new QHBoxLayout;
  nav.first = navButton(this, navRow, navFirst());
  nav.prior = navButton(this, navRow, navPrior());
  nav.next = navButton(this, navRow, navNext());
  nav.last = navButton(this, navRow, navLast());
  nav.insert = navButton(this, navRow, navNewF1());
  nav.remove = navButton(this, navRow, navDelete());
  nav.cancel = navButton(this, navRow, navCancel());
  outer->addLayout(navRow);
  auto* buttons = new QHBoxLayout;
  btnsave = captioned(new QPushButton(this), saveMemberButton());
  BitBtn1 = captioned(new QPushButton(this), editListsButton());
  buttons->addWidget(btnsave);
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  outer->addLayout(buttons);
  auto* note = new QLabel(memberEditorNote(), this);
  note->setWordWrap(true);
  outer->addWidget(note);

  mapper_->setModel(model_);
  // Typed text stays in the fields until submit() is called, which leave() and reject() do.
  mapper_->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
  mapper_->addMapping(memName, kSmName);
  mapper_->addMapping(memMobiles, kSmMobiles);
  mapper_->addMapping(birthdate, kSmBirthdate);
  mapper_->addMapping(emails, kSmEmails);
  mapper_->addMapping(maryDate, kSmMaryDate);
  mapper_->addMapping(favorits, kSmFavorits);
  mapper_->addMapping(descr, kSmDescr);
  mapper_->addMapping(groupClass, kSmGroup);
  // These boxes are mapped by text, because the grid's pick list has the marital status in another
  // order and a position would mean different things.
  mapper_->addMapping(sex, kSmSex, "currentText");
  mapper_->addMapping(maryStatus, kSmMaryStatus, "currentText");
  // The list box is not mapped, so it has to be set by hand whenever another member is shown.
  connect(mapper_, &QDataWidgetMapper::currentIndexChanged, this, [this](int r) { showListOf(r); });

  reloadLists();
  // activated comes only from a choice by the user, so filling the box in reloadLists() writes
  // nothing to the member.
  connect(listKey, &QComboBox::activated, this, guarded(this, [this] {
            const QVariant key = listKey->currentData();
            setDefaultSmsListKey(key.isValid() ? key.toInt() : -1);
            const int r = currentRow();
            if (r >= 0) model_->setData(model_->index(r, kSmListKey), key.isValid() ? key.toString() : QString());
          }));
  connect(btnsave, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] {
            SmsListsDialog::showNewListForm(db_, this);
            reloadLists();
          }));
  // The target is worked out at the click: 0 is the first row, 1 the previous, 2 the next and 3
  // the last. On row 4 of five members, 2 gives row 5, which moveTo() ignores.
  auto move = [this](int which) {
    return guarded(this, [this, which] {
      const int last = model_->rowCount() - 1;
      const int r = currentRow();
      moveTo(which == 0 ? 0 : which == 1 ? r - 1 : which == 2 ? r + 1 : last);
    });
  };
  connect(nav.first, &QPushButton::clicked, this, move(0));
  connect(nav.prior, &QPushButton::clicked, this, move(1));
  connect(nav.next, &QPushButton::clicked, this, move(2));
  connect(nav.last, &QPushButton::clicked, this, move(3));
  connect(nav.insert, &QPushButton::clicked, this, guarded(this, [this] { insertMember(); }));
  connect(nav.remove, &QPushButton::clicked, this, guarded(this, [this] {
            normalizeFormDigits(this);
            const int r = currentRow();
            if (r < 0 || !model_->removeMember(r)) return;
            // The following member moves up into the same row number. After deleting row 4 of
            // five, min(4, 3) shows row 3 instead.
            mapper_->setCurrentIndex(std::min(r, model_->rowCount() - 1));
          }));
  connect(nav.cancel, &QPushButton::clicked, this, [this] {
    model_->cancel();
    // Cancelling can leave the model with fewer rows, so the index is kept within them. revert()
    // then fills the fields from the model again and drops the typed text.
    mapper_->setCurrentIndex(std::min(mapper_->currentIndex(), model_->rowCount() - 1));
    mapper_->revert();
  });
  // Without a given row the dialog starts on the first member, if there is one.
  if (row >= 0) mapper_->setCurrentIndex(row);
  else if (model_->rowCount() > 0) mapper_->setCurrentIndex(0);
  resize(520, 520);
}

SmsMemberDialog::~SmsMemberDialog() { setDefaultSmsListKey(keptListKey_); }

int SmsMemberDialog::currentRow() const { return mapper_->currentIndex(); }

void SmsMemberDialog::reloadLists() {
  fillListBox(listKey, db_);
  showListOf(currentRow());
}

// Shows the list of a member in the box. A member without a list, or with one that is not in the
// box, gets the blank entry.
void SmsMemberDialog::showListOf(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const QVariant key = model_->member(row).listKey;
  listKey->setCurrentIndex(key.isNull() ? 0 : std::max(0, listKey->findData(key.toLongLong())));
}

// Hands the typed text to the model and posts it, in that order, since post() sees only what was
// submitted. On false the caller has to stay on the row.
bool SmsMemberDialog::leave() {
  normalizeFormDigits(this);
  if (currentRow() >= 0) mapper_->submit();
  return model_->post();
}

bool SmsMemberDialog::save() {
  return leave();
}

// Ignores a row outside the model and the row already shown, so the buttons may ask for one past
// either end. The current member is posted before the next one replaces it in the fields.
void SmsMemberDialog::moveTo(int row) {
  if (row < 0 || row >= model_->rowCount() || row == currentRow()) return;
  if (!leave()) return;
  mapper_->setCurrentIndex(row);
}

void SmsMemberDialog::insertMember() {
  if (!leave()) return;
  const int row = model_->insertMember();
  // A negative row means that no member was added, and the fields keep showing the current one.
  if (row < 0) return;
  mapper_->setCurrentIndex(row);
  memName->setFocus();
}

bool SmsMemberDialog::eventFilter(QObject* watched, QEvent* event) {
  // Accepting the override makes Qt deliver F1 as an ordinary key press, which is handled below,
  // instead of triggering a shortcut.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
      guard(guardCaption(this), [&] { insertMember(); });
      return true;
    }
    // Enter goes to the next field. Returning true uses the key up, so it does not also press a
    // default button.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      if (watched == sex) maryStatus->setFocus();
      else focusNextChild();
      return true;
    }
  }
  if (watched == listKey && event->type() == QEvent::FocusOut) {
    // The list left in the box becomes the default one; the blank entry gives -1.
    const QVariant key = listKey->currentData();
    setDefaultSmsListKey(key.isValid() ? key.toInt() : -1);
  }
  return QDialog::eventFilter(watched, event);
}

void SmsMemberDialog::reject() {
  // Submitted first, so that text still standing only in the fields counts as an edit in the check
  // below.
  if (currentRow() >= 0) mapper_->submit();
  if (model_->isEditing()) {
    const int answer = showDlg(2, QString(), saveChangesAsk(), MB_YES | MB_NO | MB_CANCEL);
    if (answer == MR_CANCEL || answer == MR_NONE) return;
    if (answer == MR_YES) {
      // A refused post keeps the dialog open with the member still in edit.
      if (!model_->post()) return;
    } else {
      model_->cancel();
    }
  }
  QDialog::reject();
}

void SmsMemberDialog::closeEvent(QCloseEvent* event) {
  // As in the list editor, closing goes through reject() and its question.
  event->ignore();
  reject();
}
