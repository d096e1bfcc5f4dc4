/*
 * Lets the user find one person in a searchable grid and either hands that person to the caller or
 * adds them to a project's partners with a share. Both sets of buttons are built at once, and the
 * dialog stands ready for partners until setPickingMode() swaps them. Search text goes through
 * cmbesmChange() into list_, the model behind the grid, and both confirm buttons read their row
 * from currentRow(). A caller sets the mode and the public flags, runs exec(), then asks
 * cancelled() before chosen(), since cancelled_ starts true and only a successful confirm clears
 * it.
 */
#include "persons/ui/person_picker_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/type_ahead.h"
#include "persons/person_texts.h"
#include "printing/ui/column_chooser_dialog.h"

namespace {
const QString kGridName = QStringLiteral("Bfrmnewsharik_DBGrid1");
}

PersonPickerDialog::PersonPickerDialog(Database& db, const QString& group, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(QStringLiteral("Bfrmnewsharik"));
  setWindowTitle(persontext::partnerCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  cmbesm = new QLineEdit(this);
  cmbesm->setStyleSheet(QStringLiteral("background: yellow;"));
  cmbesm->installEventFilter(this);
  top->addWidget(new QLabel(persontext::searchLabel(), this));
  top->addWidget(cmbesm, 1);
  layout->addLayout(top);

  list_.open(db, group);
  DBGrid1 = new QTableView(this);
  DBGrid1->setModel(&list_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->setColumnWidth(1, 160);
  DBGrid1->setColumnWidth(4, 255);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), this, [this] { chooseGridColumns(DBGrid1, kGridName); }), persontext::visibleColumns());
    popup.exec(DBGrid1->viewport()->mapToGlobal(at));
  });
  restoreGridColumns(DBGrid1, kGridName);
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
    if (BitBtn1->isVisible()) BitBtn1Click();
  });
  layout->addWidget(DBGrid1, 1);

  auto* share = new QHBoxLayout;
  lblShare = new QLabel(persontext::shareLabel(), this);
  DBEdit1 = new AmountEdit(this);
  DBEdit1->setMaxDigits(3);
  DBEdit1->installEventFilter(this);
  share->addWidget(lblShare);
  share->addWidget(DBEdit1);
  share->addStretch();
  layout->addLayout(share);

  auto* buttons = new QHBoxLayout;
  btnok = captioned(new QPushButton(this), persontext::addPartnerButton());
  btncan = captioned(new QPushButton(this), persontext::cancelButton());
  BitBtn1 = captioned(new QPushButton(this), persontext::chooseButton());
  BitBtn2 = captioned(new QPushButton(this), persontext::cancelButton());
  for (QPushButton* b : {btnok, btncan, BitBtn1, BitBtn2}) buttons->addWidget(b);
  layout->addLayout(buttons);
  BitBtn1->hide();
  BitBtn2->hide();
  resize(760, 420);

  connect(cmbesm, &QLineEdit::textChanged, this, &PersonPickerDialog::cmbesmChange);
  connect(BitBtn1, &QPushButton::clicked, this, &PersonPickerDialog::BitBtn1Click);
  connect(btnok, &QPushButton::clicked, this, &PersonPickerDialog::btnokClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  if (list_.visibleCount() > 0) DBGrid1->selectionModel()->setCurrentIndex(list_.index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The visible state of BitBtn1 and BitBtn2 is itself the mode flag: the double click, Enter and
// Escape test it, so the buttons must be swapped as a set.
void PersonPickerDialog::setPickingMode() {
  btnok->hide();
  btncan->hide();
  DBEdit1->hide();
  lblShare->hide();
  BitBtn1->show();
  BitBtn2->show();
  setWindowTitle(persontext::pickCaption());
}

void PersonPickerDialog::setPartnerMode(qint64 projectId, const QString& partnersCaption) {
  projectId_ = projectId;
  partnersCaption_ = partnersCaption;
}

// Runs as the slot for typing and as a direct call. In a direct call with new text the box is
// filled with its signals blocked, or textChanged would call this method a second time.
void PersonPickerDialog::cmbesmChange(const QString& text) {
  if (cmbesm->text() != text) {
    const QSignalBlocker block(cmbesm);
    cmbesm->setText(text);
  }
  list_.setSearchText(text);
  if (list_.visibleCount() > 0) DBGrid1->selectionModel()->setCurrentIndex(list_.index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Falls back to the first row when the view has no valid current one, so Enter right after a
// search takes the first match: 3 visible rows and no current index give 0, an empty list gives
// -1.
int PersonPickerDialog::currentRow() const {
  const int row = DBGrid1->currentIndex().row();
  if (row >= 0 && row < list_.visibleCount()) return row;
  return list_.visibleCount() > 0 ? 0 : -1;
}

// An accepted dialog still gives nothing when the list is empty, so a caller tells that from a
// cancel by cancelled() and reads typedText().
std::optional<PickedPerson> PersonPickerDialog::chosen() const {
  const int row = currentRow();
  if (cancelled_ || row < 0) return std::nullopt;
  return list_.visiblePerson(row);
}

QString PersonPickerDialog::typedText() const { return cmbesm->text(); }

int PersonPickerDialog::exec() {
  TypeAhead typedAhead(this, cmbesm);
  // When showModal() answers false the modal loop is not started and the result so far is
  // returned.
  if (!typedAhead.showModal()) return result();
  return QDialog::exec();
}

void PersonPickerDialog::BitBtn1Click() {
  PickerFlags flags{ask4CreatePerson, createPerson, anonymousPerson};
  switch (decidePick(currentRow() >= 0, flags, windowTitle())) {
    case PickDecision::Chosen:
    case PickDecision::Anonymous:
      cancelled_ = false;
      accept();
      break;
    case PickDecision::NotFound:
      break;
    case PickDecision::BackToSearch:
      cmbesm->setFocus();
      break;
    case PickDecision::CreatePerson:
      // The dialog stays open: the list is reopened and the same search applied by a direct call,
      // because unchanged text would emit no textChanged. The user still has to confirm the row.
      WindowRegistry::open(kNewPersonWindow, cmbesm->text());
      list_.reopen();
      cmbesmChange(cmbesm->text());
      break;
  }
}

void PersonPickerDialog::btnokClick() {
  const int row = currentRow();
  if (row < 0) {
    showDlg(1, windowTitle(), persontext::noPersonChosen());
    return;
  }
  try {
    // A refusal returns to the share box and a database error is reported; both leave the dialog
    // open with added_ and cancelled_ untouched. projectId_ is -1 until setPartnerMode() has been
    // called.
    if (!addProjectPartner(db_, projectId_, list_.visiblePerson(row).code, DBEdit1->text(), SumDarsad,
                           partnersCaption_.isEmpty() ? windowTitle() : partnersCaption_)) {
      DBEdit1->setFocus();
      return;
    }
  } catch (const DbError& e) {
    failWith(windowTitle(), QString(), e);
    return;
  }
  added_ = true;
  cancelled_ = false;
  accept();
}

bool PersonPickerDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == cmbesm && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
      const int row = currentRow();
      // The step stops at both ends: on row 4 of 5 rows, numbered from 0, Down asks for 5 and gets
      // 4. The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs its
      // bounds in order.
      const int next = std::clamp(row + (key->key() == Qt::Key_Down ? 1 : -1), 0, std::max(0, list_.visibleCount() - 1));
      if (list_.visibleCount() > 0) DBGrid1->selectionModel()->setCurrentIndex(list_.index(next, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      return true;
    }
    // Shares are never negative: the minus key does nothing in the share box.
    if (watched == DBEdit1 && key->key() == Qt::Key_Minus) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void PersonPickerDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && BitBtn2->isVisible()) {
    reject();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BitBtn1->isVisible()) {
    BitBtn1Click();
    return;
  }
  QDialog::keyPressEvent(event);
}
