/*
 * Lets the user create, rename and delete expense and income types in a dialog. Buttons,
 * double-click and keys lead to the same slots, which hand the posting context and, for renaming
 * and deleting, the selected types to functions outside the class. The tree is not patched after a
 * command: fillTypeList empties it and reads the types from the database again, so the selection
 * starts over at the first row.
 */
#include "expenses/ui/expense_types_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "books/startup_settings.h"
#include "expenses/expense_texts.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/code_name_list.h"

ExpenseTypesWindow::ExpenseTypesWindow(PostingContext ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("frmthazineh"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(exptext::typesCaption());

  ListView1 = makeCodeNameList(this);
  // Column 0 has an empty heading, which makes the code column 1 and the name column 2 in the
  // width calls below.
  ListView1->setHeaderLabels({QString(), exptext::typesColCode(), exptext::typesColName(), exptext::typesColRow()});
  ListView1->setColumnWidth(1, 60);
  ListView1->setColumnWidth(2, 220);
  ListView1->setMouseTracking(startupSettings().listHotTrack);
  ListView1->installEventFilter(this);

  btnnew = captioned(new QPushButton(this), exptext::typesNewButton());
  btnchange = captioned(new QPushButton(this), exptext::typesChangeButton());
  btnhazf = captioned(new QPushButton(this), exptext::typesDeleteButton());
  btncan = captioned(new QPushButton(this), exptext::typesBackButton());
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {btnnew, btnchange, btnhazf, btncan}) {
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one. Here Enter belongs to the event filter, which renames from the list and moves between
    // the buttons.
    b->setAutoDefault(false);
    // A mnemonic inside a joined Persian word is measured narrower than it is
    // drawn: room for it, so that no caption is cut.
    b->setMinimumWidth(b->sizeHint().width() + 2 * b->fontMetrics().averageCharWidth());
    b->installEventFilter(this);
    buttons->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListView1);
  layout->addLayout(buttons);

  connect(btnnew, &QPushButton::clicked, this, &ExpenseTypesWindow::onNew);
  connect(btnchange, &QPushButton::clicked, this, &ExpenseTypesWindow::onChange);
  connect(btnhazf, &QPushButton::clicked, this, &ExpenseTypesWindow::onDelete);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &ExpenseTypesWindow::onChange);
  fillTypeList();
  // Measured once the layout is complete. The width is at least 520: a hint of 480 gives 520, a
  // hint of 610 gives 610, so longer captions still fit.
  resize(std::max(520, sizeHint().width()), 420);
}

void ExpenseTypesWindow::fillTypeList() {
  ListView1->clear();
  QList<ExpenseType> types;
  try {
    // If the read fails, types stays empty, and after the message the list is shown without rows.
    types = listExpenseTypes(ctx_.db);
  } catch (const DbError& e) {
    failWith(exptext::errorCaption(), exptext::processError(), e);
  }
  fillCodeNameList(ListView1, types);
  // Selecting the first row gives rename and delete something to work on straight away; an empty
  // list has no item 0 to select.
  if (ListView1->topLevelItemCount() > 0) ListView1->topLevelItem(0)->setSelected(true);
}

// The leading :: is needed here and in selectNames: without it the name would find the member
// itself, which hides the free function and does not take these arguments.
QStringList ExpenseTypesWindow::listedNames() const { return ::listedNames(ListView1); }

void ExpenseTypesWindow::selectNames(const QStringList& names) { ::selectNames(ListView1, names); }

QList<ExpenseType> ExpenseTypesWindow::selection() const { return selectedCodeRows<ExpenseType>(ListView1); }

void ExpenseTypesWindow::onNew() {
  // Refills only when a type was created, so a cancelled entry leaves the selection alone. Rename
  // and delete refill whatever the outcome.
  if (newExpenseType(ctx_)) fillTypeList();
}

void ExpenseTypesWindow::onChange() {
  // The selection goes over as it stands, whether it is empty or holds several types.
  renameExpenseType(ctx_, selection());
  fillTypeList();
}

void ExpenseTypesWindow::onDelete() {
  deleteExpenseTypes(ctx_, selection());
  fillTypeList();
}

// Enter in the list renames and Delete deletes; on a button Enter moves the focus. Returning true
// keeps these keys from being handled a second time by the widget or the dialog.
bool ExpenseTypesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == ListView1) {
      if (enter) {
        onChange();
        return true;
      }
      if (key->key() == Qt::Key_Delete) {
        onDelete();
        return true;
      }
    } else if (enter) {
      // Enter walks the buttons, Shift+Enter back.
      if (key->modifiers() & Qt::ShiftModifier)
        focusPreviousChild();
      else
        focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void ExpenseTypesWindow::keyPressEvent(QKeyEvent* event) {
  // Only the Control bit is tested, so the shortcut also works on keyboards where the question
  // mark needs Shift. It returns without calling the base class, which never sees the key.
  if (event->key() == Qt::Key_Question && (event->modifiers() & Qt::ControlModifier)) {
    ListView1->setFocus();
    return;
  }
  QDialog::keyPressEvent(event);
}
