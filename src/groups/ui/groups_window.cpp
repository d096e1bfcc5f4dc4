/*
 * Shows the groups of the kind chosen in the combo box and hands the selection to the commands of
 * the groups logic. The combo box itself holds the current kind, and a change of it refills the
 * list. Buttons, double click and keys lead to the same three handlers, and each of them refills
 * the list after its command.
 */
#include "groups/ui/groups_window.h"

#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "books/stored_words.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/code_name_list.h"
#include "groups/groups_texts.h"

GroupsWindow::GroupsWindow(PostingContext ctx, GroupKind kind, bool mayChangeDelete, QWidget* parent)
    : QDialog(parent), ctx_(ctx), mayChangeDelete_(mayChangeDelete) {
  setLayoutDirection(Qt::RightToLeft);
  kind_ = new QComboBox(this);
  // The two kinds, sorted by their words.
  QList<GroupKind> kinds = {GroupKind::Goods, GroupKind::Persons};
  // Sorted by the shown word, so the position of a kind is not fixed; the enum value travels as
  // item data and is what kind() and setKind() go by.
  std::sort(kinds.begin(), kinds.end(), [](GroupKind a, GroupKind b) { return groupKindWord(a) < groupKindWord(b); });
  for (GroupKind k : kinds) kind_->addItem(groupKindWord(k), static_cast<int>(k));

  list_ = makeCodeNameList(this);

  new_ = captioned(new QPushButton(this), grouptext::newGroupButton());
  rename_ = captioned(new QPushButton(this), grouptext::renameGroupButton());
  delete_ = captioned(new QPushButton(this), grouptext::deleteGroupsButton());
  back_ = captioned(new QPushButton(this), grouptext::backButton());

  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {new_, rename_, delete_, back_}) {
    // A mnemonic inside a joined Persian word is measured narrower than it is
    // drawn: room for it, so that no caption is cut.
    b->setMinimumWidth(b->sizeHint().width() + 2 * b->fontMetrics().averageCharWidth());
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kind_);
  layout->addWidget(list_);
  layout->addLayout(buttons);

  connect(new_, &QPushButton::clicked, this, &GroupsWindow::onNew);
  connect(rename_, &QPushButton::clicked, this, &GroupsWindow::onRename);
  connect(delete_, &QPushButton::clicked, this, &GroupsWindow::onDelete);
  connect(back_, &QPushButton::clicked, this, &QDialog::reject);
  // A double click renames, through the same checks as the button.
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &GroupsWindow::onRename);
  connect(kind_, &QComboBox::currentIndexChanged, this, &GroupsWindow::fill);
  // Changing the index fills the list through the signal, but a kind already at index 0 changes
  // nothing and gives no signal. The explicit fill() below covers that case.
  setKind(kind);
  fill();
  // At least 460 wide, and wider when the four buttons need more room.
  resize(std::max(460, sizeHint().width()), 420);
}

GroupKind GroupsWindow::kind() const { return static_cast<GroupKind>(kind_->currentData().toInt()); }

// The constructor adds both kinds, so findData finds either of them.
void GroupsWindow::setKind(GroupKind kind) { kind_->setCurrentIndex(kind_->findData(static_cast<int>(kind))); }

// The kind word serves both in the window title and as the heading of the name column.
void GroupsWindow::fill() {
  const QString word = groupKindWord(kind());
  setWindowTitle(grouptext::groupsCaption() + QLatin1Char(' ') + word);
  list_->setHeaderLabels({QString(), grouptext::codeColumn(), word, grouptext::rowColumn()});
  fillCodeNameList(list_, listGroups(ctx_, kind()));
}

// The `::` is needed: inside the class the method's own name hides the free function.
QStringList GroupsWindow::listedNames() const { return ::listedNames(list_); }

void GroupsWindow::selectNames(const QStringList& names) { ::selectNames(list_, names); }

QList<GroupRow> GroupsWindow::selection() const { return selectedCodeRows<GroupRow>(list_); }

// The result is not looked at: the list is read again even after a refusal, which also brings in
// changes made elsewhere.
void GroupsWindow::onNew() {
  newGroup(ctx_, kind());
  fill();
}

void GroupsWindow::onRename() {
  renameGroup(ctx_, kind(), mayChangeDelete_, selection());
  fill();
}

void GroupsWindow::onDelete() {
  deleteGroups(ctx_, kind(), mayChangeDelete_, selection());
  fill();
}

// Gets the keys that the focused widget leaves unhandled. Enter in the list must be caught here,
// or QDialog would press its default button; Escape passes on to QDialog and closes the window.
void GroupsWindow::keyPressEvent(QKeyEvent* event) {
  if (list_->hasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    onRename();
    return;
  }
  if (list_->hasFocus() && event->key() == Qt::Key_Delete) {
    onDelete();
    return;
  }
  // Ctrl with the question mark key moves the focus to the list, where Enter and Delete take
  // effect.
  if (event->key() == Qt::Key_Question && (event->modifiers() & Qt::ControlModifier)) {
    list_->setFocus();
    return;
  }
  QDialog::keyPressEvent(event);
}
