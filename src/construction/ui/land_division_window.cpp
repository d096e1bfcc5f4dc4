/*
 * Lists the building units of one project in a grid and edits them through a modal unit dialog,
 * or, once setPickerMode() has run, lets a caller choose one unit and a price. units_ holds the
 * listed units in grid order: reload() fills both, and the other methods use a grid row as an
 * index into units_. After a successful save or delete the window reads the units again instead of
 * patching the grid. Results travel back as codes, -3 for success, through the dialog's outcome()
 * and savedKey() and the window's dtch() and pickOutcome().
 */
#include "construction/ui/land_division_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <set>

#include "books/schema/schema.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "books/ui/column_limits.h"
#include "construction/construction_prints.h"
#include "construction/construction_texts.h"
#include "construction/item_lists.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/digits.h"
#include "foundation/text/input_clean.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "invoicing/invoice_print.h"
#include "printing/print_settings.h"
#include "printing/ui/report_print.h"
#include "foundation/ui/name_column.h"

namespace ct = constructiontext;

namespace {

// Sold units are painted in this colour (a light blue).
const QColor kSoldUnitColour(0xB7, 0xB7, 0xFF);

// The box is filled by code alone: read-only keeps typing out and NoFocus keeps it out of the tab
// order.
QLineEdit* divisionCountBox(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setMaximumWidth(90);
  return e;
}

}  // namespace

// Runs on each text change with the memo itself as context object, so the connection ends with the
// memo. The cheap count comes first, and the text is copied and measured just when that count is
// over the limit.
void limitToMemoColumn(QPlainTextEdit* memo) {
  // characterCount() includes the separator that ends even an empty document, hence the minus one:
  // an empty memo gives 1 - 1 = 0.
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
    // Within the bound in UTF-16 units is within it in characters too.
    if (memo->document()->characterCount() - 1 <= kLongestMemo) return;
    const QString text = memo->toPlainText();
    if (columnLength(text) <= kLongestMemo) return;
    // setPlainText() would emit textChanged and enter this lambda again; the blocker holds the
    // memo's signals until the lambda returns.
    const QSignalBlocker quiet(memo);
    memo->setPlainText(cutToLength(text, kLongestMemo));
    // setPlainText() leaves the cursor at the start, so it is moved back to where typing goes on.
    memo->moveCursor(QTextCursor::End);
  });
}

// ---------------------------------------------------------------- the unit dialog

UnitDialog::UnitDialog(Database& db, const BuildingUnit& unit, QWidget* parent)
    : QDialog(parent), db_(db), unit_(unit) {
  setObjectName(QStringLiteral("BFrmNewVahed"));
  setWindowTitle(QStringLiteral("ايجاد/تغيير واحد"));
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  dedtmo = new QLineEdit(unit.vmo, this);
  limitToColumn(dedtmo, QStringLiteral("uvaheds"), QStringLiteral("Vmo"));
  form->addRow(QStringLiteral("مشخصه واحد"), dedtmo);
  dedtvname = new QLineEdit(unit.vname, this);
  limitToColumn(dedtvname, QStringLiteral("uvaheds"), QStringLiteral("Vname"));
  form->addRow(QStringLiteral("نام واحد"), dedtvname);
  dedtsize = new AmountEdit(this);
  dedtsize->setMaxDigits(15);
  dedtsize->setDecimalsAllowed(startupSettings().decimalsAllowed);
  // A size of 0 is shown as an empty box, so a new unit starts without a zero to delete.
  dedtsize->setText(unit.vsize == 0 ? QString() : shortestDecimal(unit.vsize));
  form->addRow(QStringLiteral("اندازه"), dedtsize);
  dcmvsize = new QComboBox(this);
  dcmvsize->setEditable(true);
  // Enter must not add an entry by itself; a new measure enters the list through measureLeft(),
  // which asks first.
  dcmvsize->setInsertPolicy(QComboBox::NoInsert);
  QStringList measures = readItemList(unitListFile());
  measures.sort();
  dcmvsize->addItems(measures);
  // On an editable box this sets the text even when no entry matches, so a stored measure that has
  // left the list file still shows.
  dcmvsize->setCurrentText(unit.vVahed);
  limitToColumn(dcmvsize, QStringLiteral("uvaheds"), QStringLiteral("V_Vahed"));
  form->addRow(QStringLiteral("واحد اندازه گيري"), dcmvsize);
  DBMemo1 = new QPlainTextEdit(unit.vtozihat, this);
  DBMemo1->setTabChangesFocus(true);
  DBMemo1->setMaximumHeight(90);
  limitToMemoColumn(DBMemo1);
  form->addRow(QStringLiteral("توضيحات"), DBMemo1);
  const OkCancel buttons = addOkCancelRow(outer, this, QStringLiteral("اضافه كردن به ليست"), QStringLiteral("انصراف"));
  btnok = buttons.ok;
  btncan = buttons.cancel;
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { save(); }));
  connect(btncan, &QPushButton::clicked, this, &QDialog::reject);
  // The memo is left out on purpose of this list: eventFilter() swallows Enter, which in the memo
  // has to start a new line.
  for (QWidget* w : std::initializer_list<QWidget*>{dedtmo, dedtvname, dedtsize, dcmvsize, btnok, btncan})
    w->installEventFilter(this);
  dedtmo->setFocus();
}

// Starts from the unit the dialog was opened with, so what has no box here, such as vid and pid,
// reaches the save unchanged. The description is taken as typed, without the digit conversion of
// the other texts.
BuildingUnit UnitDialog::typedUnit() const {
  BuildingUnit u = unit_;
  u.vmo = asciiDigits(dedtmo->text());
  u.vname = asciiDigits(dedtvname->text());
  u.vsize = dedtsize->value();
  u.vVahed = asciiDigits(dcmvsize->currentText()).trimmed();
  u.vtozihat = DBMemo1->toPlainText();
  return u;
}

// Called when the focus leaves the measure box. An empty or already listed measure passes without
// a question. An unknown one is either added to the box's entries, which save() later writes to
// the list file, or cleared, with the focus brought back.
void UnitDialog::measureLeft() {
  const QString measure = asciiDigits(dcmvsize->currentText()).trimmed();
  dcmvsize->setCurrentText(measure);
  if (measure.isEmpty() || dcmvsize->findText(measure) >= 0) return;
  if (ask(windowTitle(), ct::newMeasureQuestion() + measure + QStringLiteral("»"))) {
    dcmvsize->addItem(measure);
    dcmvsize->setCurrentText(measure);
  } else {
    dcmvsize->setCurrentText(QString());
    dcmvsize->setFocus();
  }
}

// saveUnit() does the checking and storing. A result without a vid means nothing was accepted: the
// dialog stays open, and the focus goes to the field the result names, or stays where it is for
// None.
void UnitDialog::save() {
  const UnitSaveResult r = saveUnit(currentPostingContext(db_), typedUnit(), windowTitle());
  if (!r.vid) {
    switch (r.focus) {
      case UnitEntryField::Name:
        dedtvname->setFocus();
        break;
      case UnitEntryField::Size:
        dedtsize->setFocus();
        break;
      case UnitEntryField::Measure:
        dcmvsize->setFocus();
        break;
      case UnitEntryField::None:
        break;
    }
    return;
  }
  savedKey_ = r.vid;
  outcome_ = -3;
  // The list file is written after the unit was stored, so a measure added in a dialog that is
  // then cancelled is dropped with it.
  QStringList measures;
  for (int i = 0; i < dcmvsize->count(); ++i) measures << dcmvsize->itemText(i);
  writeItemList(unitListFile(), measures);
  accept();
}

// Leaving the measure box triggers its check, but the focus event itself still goes on to the base
// class. Enter moves to the next field and is consumed, as the dialog could otherwise press a
// default button with it; on the two buttons it keeps its normal effect.
bool UnitDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == dcmvsize && userMovedFocus(event))
    guard(guardCaption(this), [this] { measureLeft(); });
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (isEnter(key) && watched != btnok && watched != btncan) {
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the division window

LandDivisionWindow::LandDivisionWindow(Database& db, qint64 projectId, const QString& projectName, QWidget* parent)
    : QDialog(parent), db_(db), projectId_(projectId), projectName_(projectName) {
  setObjectName(QStringLiteral("BFrmDiv"));
  setWindowTitle(ct::landDivisionCaption() + projectName);
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left, 1);

  DBGrid1 = new QTableWidget(0, 7, this);
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("نام واحد"), QStringLiteral("مشخصه واحد"), QStringLiteral("اندازه"),
                                      QStringLiteral("واحد اندازه گيري"), QStringLiteral("قيمت خريد"),
                                      QStringLiteral("قيمت فروش"), QStringLiteral("قيمت كل")});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  // Columns 4 to 6 (purchase price, sale price, total) belong to the picker; setPickerMode() shows
  // the total and one of the prices.
  for (int c = 4; c < 7; ++c) DBGrid1->setColumnHidden(c, true);
  keepNamesWhole(DBGrid1, 0, NameRoom::ItsNames);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), DBGrid1, &QTableWidget::selectAll), QStringLiteral("انتخاب همه"));
    captioned(popup.addAction(QString(), DBGrid1, &QTableWidget::clearSelection), QStringLiteral("انتخاب هيچكدام"));
    popup.exec(DBGrid1->viewport()->mapToGlobal(at));
  });
  left->addWidget(DBGrid1, 1);
  DBMemo1 = new QPlainTextEdit(this);
  DBMemo1->setReadOnly(true);
  DBMemo1->setFocusPolicy(Qt::NoFocus);
  DBMemo1->setMaximumHeight(70);
  left->addWidget(DBMemo1);

  auto* counts = new QHBoxLayout;
  edtkol = divisionCountBox(this);
  edtfeli = divisionCountBox(this);
  counts->addWidget(new QLabel(QStringLiteral("تعداد كل واحدها"), this));
  counts->addWidget(edtkol);
  counts->addWidget(new QLabel(QStringLiteral("تعداد فعلي"), this));
  counts->addWidget(edtfeli);
  counts->addStretch(1);
  left->addLayout(counts);

  auto* pick = new QHBoxLayout;
  chkfilter = captioned(new QCheckBox(this), QStringLiteral("وا&حد هاي فروخته نشده"));
  lblprice = new QLabel(QStringLiteral("قيمت هر واحد"), this);
  edtprice = new AmountEdit(this);
  edtprice->setMaxDigits(15);
  edtprice->setDecimalsAllowed(startupSettings().decimalsAllowed);
  lblfinal = new QLabel(QStringLiteral("قيمت نهايي"), this);
  edtfianllprc = new QLineEdit(this);
  edtfianllprc->setReadOnly(true);
  edtfianllprc->setFocusPolicy(Qt::NoFocus);
  pick->addWidget(chkfilter);
  pick->addWidget(lblprice);
  pick->addWidget(edtprice, 1);
  pick->addWidget(lblfinal);
  pick->addWidget(edtfianllprc, 1);
  left->addLayout(pick);
  // The price boxes stay visible but disabled until setPickerMode() enables them.
  for (QWidget* w : std::initializer_list<QWidget*>{lblprice, edtprice, lblfinal, edtfianllprc}) w->setEnabled(false);
  chkfilter->hide();

  auto* right = new QVBoxLayout;
  outer->addLayout(right);
  auto button = [this, right](const QString& caption, auto slot) {
    auto* b = captioned(new QPushButton(this), caption);
    // In a dialog, Enter presses an auto-default button; switching this off keeps Enter in the
    // price box or the grid from starting one of these actions.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, guarded(this, slot));
    right->addWidget(b);
    return b;
  };
  BitBtn1 = button(QStringLiteral("واحد جديد"), [this] { newUnit(); });
  BitBtn2 = button(QStringLiteral("تغيير"), [this] { changeUnit(); });
  BitBtn3 = button(QStringLiteral("حذف"), [this] { deleteUnit(); });
  BitBtn4 = button(QStringLiteral("تعيين كردن تعداد واحدها"), [this] { setUnitCount(); });
  BitBtn5 = button(QStringLiteral("چاپ"), [this] { printUnits(); });
  btnsav = button(QStringLiteral("انتخاب واحد"), [this] { chooseUnit(); });
  btnsav->hide();
  right->addStretch(1);
  BitBtn6 = button(QStringLiteral("بازگشت"), [this] { reject(); });

  connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, guarded(this, [this] {
            if (picker_)
              chooseUnit();
            else
              changeUnit();
          }));
  connect(edtprice, &QLineEdit::textChanged, this, [this] { showFinalPrice(); });
  connect(chkfilter, &QCheckBox::toggled, this, guarded(this, [this] { reload(); }));
  resize(820, 480);
  // Has to come last: it fills the grid, the memo and the count boxes created above.
  reload();
}

// Turns the finished window into a picker; nothing sets it back. picker_ and sale_ are set before
// reload(), which reads them to filter the units and to compute the total column. From then on a
// double click chooses the unit instead of changing it.
void LandDivisionWindow::setPickerMode(bool sale, const PickCheck& accept) {
  picker_ = true;
  sale_ = sale;
  accept_ = accept;
  setObjectName(QStringLiteral("BFrmDivPicker"));
  setWindowTitle(ct::unitPickerCaption() + projectName_);
  for (QWidget* w : std::initializer_list<QWidget*>{lblprice, edtprice, lblfinal, edtfianllprc}) w->setEnabled(true);
  chkfilter->show();
  btnsav->show();
  // Picking changes no unit: what the picker writes is the invoice's.
  for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) b->hide();
  // Column 5 holds price and column 4 kprice, the same choice reload() makes for the total.
  DBGrid1->setColumnHidden(sale ? 5 : 4, false);
  DBGrid1->setColumnHidden(6, false);
  chkfilter->setChecked(true);
  reload();
  edtprice->setFocus();
}

// Gives -1 when no row is current. The upper bound matters inside reload(), where units_ is
// replaced before the grid gets its new row count and the two can differ in length for a moment.
int LandDivisionWindow::currentIndex() const {
  const int r = DBGrid1->currentRow();
  return r >= 0 && r < units_.size() ? r : -1;
}

std::optional<BuildingUnit> LandDivisionWindow::currentUnit() const {
  const int r = currentIndex();
  if (r < 0) return std::nullopt;
  return units_.at(r);
}

void LandDivisionWindow::reload() {
  // A copy taken before units_ is replaced; its vid finds the same unit again among the new rows.
  const std::optional<BuildingUnit> keep = currentUnit();
  // The filter counts in picker mode alone, as the check box is hidden otherwise.
  units_ = listUnits(db_, projectId_, picker_ && chkfilter->isChecked());
  DBGrid1->setRowCount(static_cast<int>(units_.size()));
  int row = 0;
  for (int r = 0; r < units_.size(); ++r) {
    const BuildingUnit& u = units_.at(r);
    // The total uses the price of the shown column: a size of 120 at a price of 2000 gives 240000.
    const double price = sale_ ? u.price : u.kprice;
    const QStringList cells{u.vname,
                            u.vmo,
                            shortestDecimal(u.vsize),
                            u.vVahed,
                            formatAmount(u.kprice),
                            formatAmount(u.price),
                            picker_ ? formatAmount(u.vsize * price) : QString()};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells.at(c));
      if (u.fid != 0) item->setBackground(kSoldUnitColour);
      DBGrid1->setItem(r, c, item);
    }
    // If the former unit is no longer listed, row stays 0 and the first unit becomes current.
    if (keep && keep->vid == u.vid) row = r;
  }
  if (!units_.isEmpty()) DBGrid1->setCurrentCell(row, 0);
  showCounts();
  // Called outright because setCurrentCell() emits no signal when that cell is already current,
  // while the unit behind it may have changed.
  showCurrent();
}

// Both numbers come from the database and not from units_, which may be filtered in the picker.
void LandDivisionWindow::showCounts() {
  edtkol->setText(QString::number(plannedUnitCount(db_, projectId_)));
  edtfeli->setText(QString::number(currentUnitCount(db_, projectId_)));
}

void LandDivisionWindow::showCurrent() {
  const auto u = currentUnit();
  DBMemo1->setPlainText(u ? u->vtozihat : QString());
  if (picker_) showFinalPrice();
}

// Multiplies the price typed in the box, not one of the unit's own prices, by the size: 1500 typed
// for a size of 80 shows 120000. Without a current unit the result is 0.
void LandDivisionWindow::showFinalPrice() {
  const auto u = currentUnit();
  edtfianllprc->setText(formatAmount(edtprice->value() * (u ? u->vsize : 0)));
}

// mayAddUnit() is asked before the dialog opens, so a refusal costs no typing. The new unit
// carries its project in pid, for which the dialog has no box.
void LandDivisionWindow::newUnit() {
  if (!mayAddUnit(db_, projectId_, windowTitle())) return;
  BuildingUnit unit;
  unit.pid = projectId_;
  UnitDialog dialog(db_, unit, this);
  dialog.exec();
  if (dialog.outcome() != -3) return;
  dtch_ = -3;
  reload();
  // reload() went back to the unit that was current before, so the new one is looked up by its
  // saved key.
  for (int r = 0; r < units_.size(); ++r)
    if (units_.at(r).vid == dialog.savedKey().value_or(0)) DBGrid1->setCurrentCell(r, 0);
}

void LandDivisionWindow::changeUnit() {
  const auto unit = currentUnit();
  if (!unit) return;
  UnitDialog dialog(db_, *unit, this);
  dialog.exec();
  if (dialog.outcome() != -3) return;
  dtch_ = -3;
  // The changed unit is found again by its vid, even if it now stands at another place in the
  // list.
  reload();
}

// The user's right is checked before the selection. After a delete the old vid is gone from the
// list, so reload() makes the first row current.
void LandDivisionWindow::deleteUnit() {
  const QString caption = windowTitle();
  if (!Session::instance().mayChangeDelete()) {
    inform(caption, sessiontext::changeDeleteRefused(), MsgOptions{9});
    return;
  }
  const auto unit = currentUnit();
  if (!unit) {
    inform(caption, ct::nothingToDelete());
    return;
  }
  // Deleting a unit leaves `dtch` as it was: the hub has nothing to refresh.
  if (::deleteUnit(currentPostingContext(db_), unit->vid, caption)) reload();
}

// An empty answer, or one that is no number, leaves the planned count as it is. The count passes
// through a floating-point value, which holds whole numbers of the nine digits asked for exactly.
void LandDivisionWindow::setUnitCount() {
  InputBoxRequest r;
  r.caption = windowTitle();
  r.prompt = ct::unitCountPrompt();
  r.defaultText = QString::number(plannedUnitCount(db_, projectId_));
  r.format = snum;
  r.maxDigits = 9;
  r.decimalsAllowed = false;
  const QString answer = inputBox(r).trimmed();
  if (answer.isEmpty()) return;
  qint64 count = 0;
  try {
    count = static_cast<qint64>(toFloat(cleanNumber(answer)));
  } catch (const ConversionError&) {
    return;
  }
  if (setPlannedUnitCount(currentPostingContext(db_), projectId_, count, windowTitle())) showCounts();
}

void LandDivisionWindow::printUnits() {
  // The selection model gives rows in no promised order; the set sorts them, so the print follows
  // the grid.
  std::set<int> rows;
  for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) rows.insert(i.row());
  QList<BuildingUnit> chosen;
  for (int r : rows)
    if (r < units_.size()) chosen << units_.at(r);
  const QString header = loadHeaderFooterTexts(dataFolder()).header;
  const ReportSpec spec = unitListReport(header, ct::unitListTitle() + projectName_, chosen,
                                         plannedUnitCount(db_, projectId_));
  runReport(spec, currentPrintSettings(), 1, this);
}

// The checks run in turn: a current unit, a final price that is positive or confirmed, then the
// caller's accept_. If one fails, the window stays open and pickOutcome_ is untouched.
void LandDivisionWindow::chooseUnit() {
  showFinalPrice();
  const auto unit = currentUnit();
  if (!unit) return;
  const double price = edtprice->value();
  if (!confirmNonPositive(shortestDecimal(unit->vsize * price), ct::finalPriceNotPositive())) {
    edtprice->setFocus();
    return;
  }
  // A picker set up with an empty function accepts the unit without this check; a returned text is
  // the refusal to show.
  if (accept_) {
    if (const auto refusal = accept_(*unit, price)) {
      inform(windowTitle(), *refusal);
      return;
    }
  }
  pickOutcome_ = -3;
  accept();
}
