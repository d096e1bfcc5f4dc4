/*
 * Shows the reminder notes in a tree and edits one of them at a time in the fields below it.
 * fillList reads the notes from db_ and keeps each note's key in a hidden column, from which
 * change and delete take it back. mode_ steers the rest: while it is Closed the fields mirror the
 * selected row, and while it is New or Change they hold the user's typing and the list no longer
 * writes to them. A save therefore closes the edit area first and fills the list afterwards.
 * Closing the window stores the due-check box in prefDb_.
 */
#include "shell/ui/reminders_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/wait_window.h"
#include "foundation/ui/window_helpers.h"
#include "printing/ui/report_print.h"
#include "shell/app_services.h"
#include "shell/reminder_texts.h"

namespace {
// The order must match the labels given to setHeaderLabels. kKey holds the note's database key as
// text; kRow is only a running number and identifies nothing in the database.
enum Column { kKey = 0, kNote, kDate, kRow };
}  // namespace

// prefDb may be null and both functions may be empty: each is tested before it is used. The
// widgets are made and connected first, then the edit area is closed and the list filled.
RemindersWindow::RemindersWindow(Database& db, Database* prefDb, std::function<bool()> timerOn, std::function<void(bool)> setTimer,
                 QWidget* parent)
    : QDialog(parent), db_(db), prefDb_(prefDb), timerOn_(std::move(timerOn)), setTimer_(std::move(setTimer)) {
  setObjectName(QStringLiteral("frmmes"));
  setWindowTitle(remtext::caption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  // The due check and the range of days.
  auto* top = new QHBoxLayout;
  chkTimer = captioned(new QCheckBox(this), remtext::timerCheck());
  // The box gets its state before its toggled signal is connected below, so opening the window
  // does not call setTimer_.
  chkTimer->setChecked(timerOn_ && timerOn_());
  chkRange = captioned(new QCheckBox(this), remtext::rangeCheck());
  edtFrom = new DateEdit(this);
  edtTo = new DateEdit(this, true);
  for (DateEdit* e : {edtFrom, edtTo}) e->setLayoutDirection(Qt::LeftToRight);
  // Both ends start at today, but the range counts only while chkRange is ticked; otherwise
  // fillList asks for the notes without dates.
  edtFrom->setDate(todayShamsi());
  edtTo->setDate(todayShamsi());
  btnConfirm = captioned(new QPushButton(this), remtext::confirmButton());
  btnRefresh = captioned(new QPushButton(this), remtext::refreshButton());
  top->addWidget(chkTimer);
  top->addSpacing(20);
  top->addWidget(chkRange);
  top->addWidget(edtFrom);
  top->addWidget(new QLabel(remtext::rangeTo(), this));
  top->addWidget(edtTo);
  top->addWidget(btnConfirm);
  top->addWidget(btnRefresh);
  top->addStretch();
  layout->addLayout(top);

  lv = new QTreeWidget(this);
  lv->setObjectName(QStringLiteral("lv"));
  lv->setRootIsDecorated(false);
  lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lv->setHeaderLabels({QString(), remtext::noteColumn(), remtext::dateColumn(), remtext::rowColumn()});
  lv->setColumnHidden(kKey, true);
  lv->setColumnWidth(kNote, 420);
  lv->setColumnWidth(kDate, 150);
  lv->setColumnWidth(kRow, 50);
  lv->installEventFilter(this);
  if (startupSettings().listHotTrack) lv->setMouseTracking(true);
  layout->addWidget(lv, 1);

  // The edit area.
  auto* edit = new QGridLayout;
  edtDate = new DateEdit(this, true);
  edtDate->setLayoutDirection(Qt::LeftToRight);
  edtTime = new QLineEdit(this);
  // The mask fixes the shape, not the value: 99:99 fits it, so saveNote still puts the text to
  // reminders::timeError. With a mask an untouched field reads as ":" and not as an empty string.
  edtTime->setInputMask(QStringLiteral("99:99;_"));
  edtTime->setLayoutDirection(Qt::LeftToRight);
  edtTime->setMaximumWidth(80);
  edtNote = new QLineEdit(this);
  limitToColumn(edtNote, QStringLiteral("mes"), QStringLiteral("message"), reminders::kMaxNoteLength);
  btnSave = captioned(new QPushButton(this), remtext::saveButton());
  btnCancel = captioned(new QPushButton(this), remtext::cancelButton());
  edit->addWidget(new QLabel(remtext::dateLabel(), this), 0, 0);
  edit->addWidget(edtDate, 0, 1);
  edit->addWidget(new QLabel(remtext::timeLabel(), this), 0, 2);
  edit->addWidget(edtTime, 0, 3);
  edit->addWidget(btnSave, 0, 5);
  edit->addWidget(btnCancel, 0, 6);
  edit->addWidget(new QLabel(remtext::noteLabel(), this), 1, 0);
  edit->addWidget(edtNote, 1, 1, 1, 6);
  edit->setColumnStretch(4, 1);
  layout->addLayout(edit);
  // These fields and the list send their key presses through eventFilter, which moves the focus on
  // Enter. A new field needs the filter here and a place in one of the chains there.
  for (QWidget* w : {static_cast<QWidget*>(edtDate), static_cast<QWidget*>(edtTime), static_cast<QWidget*>(edtNote),
                     static_cast<QWidget*>(edtFrom), static_cast<QWidget*>(edtTo)})
    w->installEventFilter(this);

  auto* buttons = new QHBoxLayout;
  btnNew = captioned(new QPushButton(this), remtext::newButton());
  btnChange = captioned(new QPushButton(this), remtext::changeButton());
  btnDelete = captioned(new QPushButton(this), remtext::deleteButton());
  btnPrint = captioned(new QPushButton(this), remtext::printButton());
  btnSelect = captioned(new QPushButton(this), remtext::selectButton());
  for (QPushButton* b : {btnNew, btnChange, btnDelete, btnPrint, btnSelect}) buttons->addWidget(b);
  buttons->addStretch();
  layout->addLayout(buttons);
  resize(820, 520);

  connect(chkTimer, &QCheckBox::toggled, this, [this](bool on) {
    if (setTimer_) setTimer_(on);
  });
  connect(btnConfirm, &QPushButton::clicked, this, [this] {
    normalizeFormDigits(this);
    fillList();
  });
  connect(btnRefresh, &QPushButton::clicked, this, &RemindersWindow::fillList);
  connect(btnNew, &QPushButton::clicked, this, &RemindersWindow::newNote);
  connect(btnChange, &QPushButton::clicked, this, &RemindersWindow::changeNote);
  connect(btnSave, &QPushButton::clicked, this, &RemindersWindow::saveNote);
  connect(btnCancel, &QPushButton::clicked, this, &RemindersWindow::cancelEdit);
  connect(btnDelete, &QPushButton::clicked, this, &RemindersWindow::deleteNotes);
  connect(btnPrint, &QPushButton::clicked, this, &RemindersWindow::printNotes);
  connect(btnSelect, &QPushButton::clicked, this, [this] {
    QMenu menu(this);
    captioned(menu.addAction(QString(), lv, &QTreeWidget::selectAll), remtext::selectAll());
    // Each row changed here can signal a new selection, so showSelected may run many times during
    // one inversion.
    captioned(menu.addAction(QString(), this, [this] {
      for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lv->topLevelItem(i);
        item->setSelected(!item->isSelected());
      }
    }), remtext::selectInverse());
    captioned(menu.addAction(QString(), lv, &QTreeWidget::clearSelection), remtext::selectNone());
    // The menu opens upwards: with a menu 90 pixels high its top lies 90 pixels above the button's
    // top edge. The pointer is then moved just inside the menu's corner.
    const QPoint at = btnSelect->mapToGlobal(QPoint(0, -menu.sizeHint().height()));
    QCursor::setPos(at + QPoint(10, 10));
    menu.exec(at);
  });
  connect(lv, &QTreeWidget::itemSelectionChanged, this, &RemindersWindow::showSelected);
  connect(lv, &QTreeWidget::itemDoubleClicked, this, &RemindersWindow::changeNote);
  // Leaving the edit area for any other part of the window closes it unsaved.
  focusFollower_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!editing() || !now || now->window() != this) return;
    if (now == lv || now == edtFrom || now == edtTo || now == chkRange || now == btnConfirm || now == btnRefresh ||
        now == btnNew || now == btnChange || now == btnDelete || now == btnPrint || now == btnSelect)
      cancelEdit();
  });

  // Disables the edit fields before the first fill; fillList can then show the first note in them,
  // as no edit is open.
  cancelEdit();
  fillList();
}

RemindersWindow::~RemindersWindow() { disconnect(focusFollower_); }

// Returns false for a bad range date and also when the database cannot be read. In both cases the
// tree is not yet cleared, so the rows listed before stay.
bool RemindersWindow::fillList() {
  QList<ReminderNote> notes;
  QString from = edtFrom->text(), to = edtTo->text();
  if (chkRange->isChecked()) {
    if (!validateShamsiDate(edtFrom, false)) {
      edtFrom->setFocus();
      return false;
    }
    if (!validateShamsiDate(edtTo, false)) {
      edtTo->setFocus();
      return false;
    }
  }
  // The dates are checked before the wait starts, so each way out after this point has its own
  // endWait, called before a failure is shown.
  beginWait(this);
  try {
    notes = chkRange->isChecked() ? reminders::list(db_, edtFrom->text(), edtTo->text()) : reminders::list(db_);
  } catch (const DbError& e) {
    endWait(this);
    failWith(windowTitle(), QString(), e);
    return false;
  }
  // Clearing, filling and selecting would each signal a changed selection. The signals stay
  // blocked until the method returns, which is why showSelected is called by hand at the end.
  const QSignalBlocker block(lv);
  lv->clear();
  int n = 0;
  for (const ReminderNote& note : notes) {
    auto* item = new QTreeWidgetItem(lv);
    item->setText(kKey, QString::number(note.key));
    item->setText(kNote, note.message);
    item->setText(kDate, note.tarikh);
    // Rows are numbered from 1 in the order in which reminders::list gave them.
    item->setText(kRow, QString::number(++n));
  }
  endWait(this);
  if (lv->topLevelItemCount() > 0) {
    lv->setCurrentItem(lv->topLevelItem(0));
    lv->topLevelItem(0)->setSelected(true);
  }
  showSelected();
  return true;
}

// Copies the current row into the edit fields. It does nothing during an edit, so that a changed
// selection cannot overwrite the typing, nor without a selected current row; the fields then keep
// their text.
void RemindersWindow::showSelected() {
  if (editing()) return;
  QTreeWidgetItem* item = lv->currentItem();
  if (!item || !item->isSelected()) return;
  const QString moment = item->text(kDate);
  // The moment is cut by position: "1403/05/12 08:30" gives the ten characters "1403/05/12" as the
  // date, skips the one at index 10 and takes "08:30" from index 11.
  edtDate->setDate(moment.left(10));
  edtTime->setText(moment.mid(11, 5));
  edtNote->setText(item->text(kNote));
}

// Walks the rows from top to bottom, so the keys come in list order whatever the order in which
// they were selected.
QList<qint64> RemindersWindow::selectedKeys() const {
  QList<qint64> keys;
  for (int i = 0; i < lv->topLevelItemCount(); ++i)
    if (lv->topLevelItem(i)->isSelected()) keys << lv->topLevelItem(i)->text(kKey).toLongLong();
  return keys;
}

// The caller fills or clears the fields first. They are enabled before the focus is set, as a
// disabled widget cannot take it.
void RemindersWindow::openEditArea(Mode mode) {
  mode_ = mode;
  for (QWidget* w : {static_cast<QWidget*>(edtDate), static_cast<QWidget*>(edtTime), static_cast<QWidget*>(edtNote)})
    w->setEnabled(true);
  btnSave->setEnabled(true);
  btnCancel->setEnabled(true);
  edtDate->setFocus();
  edtDate->selectAll();  // typing starts a new date
}

// Closes the edit area without clearing the text. The mode is set first because disabling the
// focused field moves the focus: the focus follower then finds no edit open and does not call this
// method again.
void RemindersWindow::cancelEdit() {
  mode_ = Mode::Closed;
  for (QWidget* w : {static_cast<QWidget*>(edtDate), static_cast<QWidget*>(edtTime), static_cast<QWidget*>(edtNote)})
    w->setEnabled(false);
  btnSave->setEnabled(false);
  btnCancel->setEnabled(false);
}

void RemindersWindow::newNote() {
  edtNote->clear();
  edtDate->setDate(QString());
  edtTime->clear();
  openEditArea(Mode::New);
}

// Needs exactly one selected row; none or several are refused with a warning.
void RemindersWindow::changeNote() {
  const QList<qint64> keys = selectedKeys();
  if (keys.isEmpty()) {
    warn(remtext::changeCaption(), remtext::noRowSelected());
    return;
  }
  if (keys.size() > 1) {
    warn(remtext::changeCaption(), remtext::severalRowsSelected());
    return;
  }
  // The key is kept apart from the selection, so saveNote writes to this note even if another row
  // is selected by then.
  changing_ = keys.first();
  // An edit may still be open, for instance when a row is double-clicked; showSelected would then
  // return at once and the old text would stay in the fields.
  mode_ = Mode::Closed;
  showSelected();
  openEditArea(Mode::Change);
}

// A refused or failed save leaves the edit area open with its text, so the user can correct it and
// try again. Without an open edit nothing is saved.
bool RemindersWindow::saveNote() {
  if (!editing()) return false;
  normalizeFormDigits(this);
  if (!validateShamsiDate(edtDate, false)) {
    edtDate->setFocus();
    return false;
  }
  // Read only after normalizeFormDigits has gone over the form, so the value checked is the value
  // stored.
  const QString time = edtTime->text();
  const QString refusal = reminders::timeError(time);
  if (!refusal.isEmpty()) {
    fail(remtext::messageCaption(), refusal);
    edtTime->setFocus();
    return false;
  }
  const QString note = edtNote->text().trimmed();
  try {
    if (mode_ == Mode::New)
      reminders::add(db_, edtDate->text(), time, note);
    else
      reminders::change(db_, changing_, edtDate->text(), time, note);
  } catch (const std::exception& e) {
    failWith(windowTitle(), QString(), e);
    return false;
  }
  // The edit must be closed before the list is filled, or showSelected would skip the fields.
  // Afterwards the first row is selected, which need not be the note just saved.
  cancelEdit();
  fillList();
  return true;
}

void RemindersWindow::deleteNotes() {
  const QList<qint64> keys = selectedKeys();
  if (keys.isEmpty()) {
    warn(remtext::deleteCaption(), remtext::noRowSelected());
    return;
  }
  if (!ask(windowTitle(), remtext::deleteQuestion())) return;
  WaitWindow* wait = beginWaitProgress(keys.size(), this);
  int done = 0;
  try {
    // The callback counts its own calls, passing 1, 2, 3 and so on to waitStep, and hands back the
    // opposite of its answer.
    reminders::remove(db_, keys, [&] { return !waitStep(++done); });
  } catch (const std::exception& e) {
    endWait(this);
    failWith(remtext::deleteCaption(), QString(), e);
    // The list is read again after a failure too, so it shows what the database really holds, not
    // what was meant to be deleted.
    fillList();
    return;
  }
  Q_UNUSED(wait);
  endWait(this);
  fillList();
}

// The selection is only tested for being empty here; it is the tree itself, not the keys, that
// goes to printListView.
void RemindersWindow::printNotes() {
  if (selectedKeys().isEmpty()) {
    warn(remtext::printCaption(), remtext::noRowSelected());
    return;
  }
  printListView(lv, windowTitle(), QString(), kDate, {}, false, printSettings());
}

// Returning true ends the key press here. An Enter passed on could reach the dialog, which would
// click its default button. Ctrl+? goes to the list from each watched widget.
bool RemindersWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  const bool back = enter && (key->modifiers() & Qt::ShiftModifier);
  if (key->key() == Qt::Key_Question && (key->modifiers() & Qt::ControlModifier)) {
    lv->setFocus();
    return true;
  }
  if (watched == lv) {
    if (back) {
      btnConfirm->setFocus();
      return true;
    }
    if (enter) {
      changeNote();
      return true;
    }
    if (key->key() == Qt::Key_Delete) {
      deleteNotes();
      return true;
    }
    // Other keys stay with the tree, so the arrows and its own key handling work as usual.
    return false;
  }
  // Enter and Shift+Enter: date, time, note; from-date, to-date, confirm.
  const QList<QWidget*> editChain{edtDate, edtTime, edtNote};
  const QList<QWidget*> rangeChain{edtFrom, edtTo, btnConfirm};
  for (const QList<QWidget*>& chain : {editChain, rangeChain}) {
    const int at = chain.indexOf(static_cast<QWidget*>(watched));
    if (at < 0 || !enter) continue;
    // From edtTime, index 1 of its chain, Enter goes to edtNote and Shift+Enter to edtDate. From
    // edtNote, Enter gives 3, past the end, and goes to btnSave. Shift+Enter on a first field
    // gives -1: the focus stays, but the key is still consumed.
    const int next = back ? at - 1 : at + 1;
    if (next >= 0 && next < chain.size()) chain.at(next)->setFocus();
    else if (!back && watched == edtNote) btnSave->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing a dialog all end here, so the setting is stored on each of
// these ways out. A failed store is only reported; the window closes all the same.
void RemindersWindow::done(int result) {
  // The check box is the setting of the due check.
  if (prefDb_) {
    try {
      reminders::setTimerOn(*prefDb_, chkTimer->isChecked());
    } catch (const std::exception& e) {
      inform(QString(), failureText(QString(), e));
    }
  }
  QDialog::done(result);
}
