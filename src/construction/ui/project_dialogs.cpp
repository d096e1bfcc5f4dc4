/*
 * Three modal-style dialogs around project records: one edits a record, one collects a sort order
 * and date range, one picks a project from a list. Each keeps its result in members for the caller
 * to read once the dialog is accepted. The editor changes a copy and writes it through
 * saveProject, while the other two write nothing. The picker loads the projects once and filters
 * them in memory, with shown_ linking grid rows to the loaded list. Typed text passes through
 * asciiDigits before it is saved, returned or compared.
 */
#include "construction/ui/project_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/ui/column_limits.h"
#include "construction/construction_texts.h"
#include "foundation/text/digits.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/name_column.h"

namespace ct = constructiontext;

// A proId of 0 marks a new project: the code box stays empty and the date box shows today from the
// posting context. Otherwise both show the record's own values. They are display only, and save
// does not read them back.
ProjectDialog::ProjectDialog(Database& db, const ProjectRecord& project, QWidget* parent)
    : QDialog(parent), db_(db), project_(project) {
  setObjectName(QStringLiteral("TBfrmnewprj"));
  setWindowTitle(ct::projectCaption());
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  edtcode = new QLineEdit(project.proId == 0 ? QString() : QString::number(project.proId), this);
  edttarikh = new QLineEdit(project.proId == 0 ? currentPostingContext(db).today() : project.tarikh, this);
  // Read-only alone would still let Tab stop here; without focus the keyboard goes straight to the
  // name.
  for (QLineEdit* e : {edtcode, edttarikh}) {
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  edtname = new QLineEdit(project.pname, this);
  // The table and column are named as text, so the compiler does not notice a misspelling here or
  // in the two calls below.
  limitToColumn(edtname, QStringLiteral("uprj"), QStringLiteral("Pname"));
  edtmark = new QLineEdit(project.prMo, this);
  limitToColumn(edtmark, QStringLiteral("uprj"), QStringLiteral("PrMo"));
  edttozihat = new QLineEdit(project.tozihat, this);
  limitToColumn(edttozihat, QStringLiteral("uprj"), QStringLiteral("tozihat"));
  form->addRow(QStringLiteral("كد پروژه"), edtcode);
  form->addRow(QStringLiteral("تاريخ"), edttarikh);
  form->addRow(QStringLiteral("نام پروژه"), edtname);
  form->addRow(QStringLiteral("مشخصه"), edtmark);
  form->addRow(QStringLiteral("توضيحات"), edttozihat);
  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("&ثبت"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // These are the same widgets as the chain in eventFilter. A new field has to be added to both
  // lists, or Enter will not walk through it.
  for (QWidget* w : std::initializer_list<QWidget*>{edtname, edtmark, edttozihat, btnok, btncan})
    w->installEventFilter(this);
  resize(420, sizeHint().height());
  edtname->setFocus();
}

bool ProjectDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter walks the name, the mark and the notes to OK; Shift+Enter back.
  const QList<QWidget*> chain = {edtname, edtmark, edttozihat, btnok, btncan};
  // The step gives null at either end and for a widget outside the chain. Enter on edtmark (index
  // 1) leads to 2, edttozihat; Shift+Enter on edtname gives -1 and so null.
  if (handleEnterKey(watched, event, btnok, btncan, [chain](QWidget* from, bool back) -> QWidget* {
        const int at = static_cast<int>(chain.indexOf(from));
        if (at < 0) return nullptr;
        const int to = back ? at - 1 : at + 1;
        return to >= 0 && to < chain.size() ? chain.at(to) : nullptr;
      }))
    return true;
  return QDialog::eventFilter(watched, event);
}

// Starts from the stored record, so fields without an editable box, such as the id and the date,
// go through unchanged. The name is trimmed, the mark and the notes keep their outer spaces.
// Unless the outcome is Saved, the dialog stays open with the typed text in place.
void ProjectDialog::save() {
  ProjectRecord p = project_;
  p.pname = asciiDigits(edtname->text()).trimmed();
  p.prMo = asciiDigits(edtmark->text());
  p.tozihat = asciiDigits(edttozihat->text());
  const ProjectSaveResult r = saveProject(currentPostingContext(db_), p, windowTitle());
  if (r.outcome == ProjectSaveOutcome::Saved) {
    // Set before accept, which ends the dialog and lets the caller read them. The id is taken from
    // the result because a new project had only 0 until now.
    outcome_ = -3;
    savedId_ = r.proId;
    accept();
  } else if (p.pname.isEmpty() || r.outcome == ProjectSaveOutcome::Declined) {
    edtname->setFocus();
  }
}

ProjectSortDialog::ProjectSortDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tbfrmsortprj"));
  setWindowTitle(QStringLiteral("مرتب سازي"));
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  cmbsort = new QComboBox(this);
  // The order of these items matters: the index itself becomes order_.column, and
  // ProjectListOrder::Name is used as an index just below. Moving an item means changing the
  // constants with it.
  cmbsort->addItems({QStringLiteral("كد پروژه"), QStringLiteral("مشخصه"), QStringLiteral("نام"), QStringLiteral("تاریخ")});
  cmbsort->setCurrentIndex(ProjectListOrder::Name);
  radasc = new QRadioButton(QStringLiteral("صعودي"), this);
  raddesc = new QRadioButton(QStringLiteral("نزولي"), this);
  radasc->setChecked(true);
  grid->addWidget(cmbsort, 0, 0, 1, 2);
  grid->addWidget(radasc, 1, 0);
  grid->addWidget(raddesc, 1, 1);
  chktarikh = new QCheckBox(QStringLiteral("تاريخ ورود از"), this);
  edttarikh1 = new DateEdit(this);
  edttarikh2 = new DateEdit(this);
  lblta = new QLabel(QStringLiteral("تا"), this);
  auto* dates = new QHBoxLayout;
  dates->addWidget(chktarikh);
  dates->addWidget(edttarikh1);
  dates->addWidget(lblta);
  dates->addWidget(edttarikh2);
  outer->addLayout(dates);
  // The check box starts unticked and toggled fires only on a change, so the starting state has to
  // be set by hand.
  for (QWidget* w : std::initializer_list<QWidget*>{edttarikh1, edttarikh2, lblta}) w->setEnabled(false);
  connect(chktarikh, &QCheckBox::toggled, this, [this](bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{edttarikh1, edttarikh2, lblta}) w->setEnabled(on);
  });
  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("تاييد"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, [this] { btnokClick(); });
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
}

// The one place that writes order_, so after a cancel order() still gives what it gave before.
// Both dates are copied even when the range is off; dateRange tells whether they were meant to
// count.
void ProjectSortDialog::btnokClick() {
  order_.column = cmbsort->currentIndex();
  order_.ascending = radasc->isChecked();
  order_.dateRange = chktarikh->isChecked();
  order_.from = asciiDigits(edttarikh1->text());
  order_.to = asciiDigits(edttarikh2->text());
  accept();
}

ProjectPickerDialog::ProjectPickerDialog(Database& db, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TBFrmprjsel"));
  setWindowTitle(QStringLiteral("انتخاب پروژه"));
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  edtsearch = new QLineEdit(this);
  radname = new QRadioButton(QStringLiteral("نام پروژه"), this);
  radcode = new QRadioButton(QStringLiteral("كد پروژه"), this);
  radmark = new QRadioButton(QStringLiteral("مشخصه پروژه"), this);
  // Checked before the signals are connected, so this does not start a search while the widgets
  // and the list are still incomplete.
  radname->setChecked(true);
  top->addWidget(edtsearch, 1);
  top->addWidget(radname);
  top->addWidget(radcode);
  top->addWidget(radmark);
  outer->addLayout(top);
  grid = new QTableWidget(0, 5, this);
  grid->setHorizontalHeaderLabels({QStringLiteral("كد"), QStringLiteral("مشخصه"), QStringLiteral("نام پروژه"),
                                   QStringLiteral("تاريخ"), QStringLiteral("توضيحات")});
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  keepNamesWhole(grid, 2, NameRoom::ItsNames);
  outer->addWidget(grid, 1);
  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("انتخاب پروژه"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  // With no row to choose, OK does nothing and the dialog stays open, so an accepted picker has a
  // project behind it.
  connect(btnok, &QPushButton::clicked, this, [this] {
    if (chosen()) accept();
  });
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid, &QTableWidget::cellDoubleClicked, this, [this] {
    if (chosen()) accept();
  });
  connect(edtsearch, &QLineEdit::textChanged, this, [this] { search(); });
  // Changing the choice toggles two buttons, the one going off and the one coming on, so search
  // runs twice. Each run rebuilds the list from the start, and the last one settles it.
  for (QRadioButton* r : {radname, radcode, radmark}) connect(r, &QRadioButton::toggled, this, [this] { search(); });
  // Read once: projects added or changed while the dialog is open do not appear. It has to precede
  // the first search, which filters this list.
  projects_ = listProjects(db);
  search();
  resize(620, 380);
  edtsearch->setFocus();
}

// An empty text shows the whole list. The code must match as a whole number, so "12" finds project
// 12 but not 112, and "012" finds nothing. Name and mark match on any part, ignoring case.
void ProjectPickerDialog::search() {
  const QString text = asciiDigits(edtsearch->text()).trimmed();
  shown_.clear();
  for (int i = 0; i < projects_.size(); ++i) {
    const ProjectRecord& p = projects_.at(i);
    bool match = text.isEmpty();
    if (!match && radcode->isChecked()) match = QString::number(p.proId) == text;
    if (!match && radname->isChecked()) match = p.pname.contains(text, Qt::CaseInsensitive);
    if (!match && radmark->isChecked()) match = p.prMo.contains(text, Qt::CaseInsensitive);
    // Holds positions in projects_, not ids. If projects 0, 3 and 5 match, grid row 1 stands for
    // position 3.
    if (match) shown_ << i;
  }
  grid->setRowCount(static_cast<int>(shown_.size()));
  for (int r = 0; r < shown_.size(); ++r) {
    const ProjectRecord& p = projects_.at(shown_.at(r));
    const QStringList cells{QString::number(p.proId), p.prMo, p.pname, p.tarikh, p.tozihat};
    for (int c = 0; c < cells.size(); ++c) grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
  }
  // Selecting the first match lets OK take it at once. With no match the grid has no rows, hence
  // no current row, and chosen returns nothing.
  if (!shown_.isEmpty()) grid->setCurrentCell(0, 2);
}

// Translates the current grid row through shown_ into a copy of the record. This holds only while
// grid rows and shown_ agree, so the grid must not be sorted or changed outside search.
std::optional<ProjectRecord> ProjectPickerDialog::chosen() const {
  const int row = grid->currentRow();
  if (row < 0 || row >= shown_.size()) return std::nullopt;
  return projects_.at(shown_.at(row));
}
