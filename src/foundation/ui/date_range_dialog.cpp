/*
 * Asks the user for a pair of dates in a modal dialog and reports how it was closed. The two free
 * functions at the end build the dialog, run it and copy the edits' texts out only when a range
 * was chosen. Inside, okClicked and reject close it with the dialog's own result codes, while
 * fromToggled greys the date fields when no range is wanted. An event filter on both edits handles
 * Enter and the selecting of the whole date.
 */
#include "foundation/ui/date_range_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/window_helpers.h"

namespace {
const QString kCaption = QStringLiteral("دريافت تاريخ");
const QString kLabel = QStringLiteral("محدوده تاريخي مورد نظر را وارد نماييد");
const QString kFrom = QStringLiteral("از");
const QString kTo = QStringLiteral("تا");
const QString kOk = QStringLiteral("تاييد");
const QString kBack = QStringLiteral("بازگشت");
}  // namespace

DateRangeDialog::DateRangeDialog(bool presetRange, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      presetRange_(presetRange) {
  setObjectName(QStringLiteral("Tfrmtarikh"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(kCaption);
  setModal(true);
  setFixedSize(330, 150);

  // Absolute places, mirrored by hand: the "from" date stands on the right.
  caption = new QLabel(kLabel, this);
  caption->setObjectName(QStringLiteral("caption"));
  caption->setGeometry(10, 10, 310, 20);
  CheckBox1 = captioned(new QCheckBox(this), kFrom);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  CheckBox1->setChecked(true);
  CheckBox1->setGeometry(270, 45, 50, 24);
  edtt1 = new DateEdit(this, false);
  // Places count from the left edge whatever the layout direction: the spinner covers 160 to 175
  // and this edit 175 to 265, so they touch and have to be moved together.
  edtt1->setObjectName(QStringLiteral("edtt1"));
  edtt1->setGeometry(175, 45, 90, 24);
  ud1 = new DateSpinner(this);
  ud1->setObjectName(QStringLiteral("ud1"));
  ud1->setGeometry(160, 45, 15, 24);
  Label1 = new QLabel(kTo, this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(125, 45, 30, 24);
  edtt2 = new DateEdit(this, false);
  edtt2->setObjectName(QStringLiteral("edtt2"));
  edtt2->setGeometry(30, 45, 90, 24);
  ud2 = new DateSpinner(this);
  ud2->setObjectName(QStringLiteral("ud2"));
  ud2->setGeometry(15, 45, 15, 24);
  attachDateSpinner(ud1, edtt1);
  attachDateSpinner(ud2, edtt2);

  BitBtn1 = captioned(new QPushButton(this), kOk);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(230, 105, 90, 32);
  BitBtn2 = captioned(new QPushButton(this), kBack);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setGeometry(135, 105, 90, 32);
  connect(BitBtn1, &QPushButton::clicked, this, &DateRangeDialog::okClicked);
  connect(BitBtn2, &QPushButton::clicked, this, &DateRangeDialog::reject);
  // clicked comes from the user's action and not from setChecked, so changing the box in code does
  // not by itself grey the fields.
  connect(CheckBox1, &QCheckBox::clicked, this, &DateRangeDialog::fromToggled);

  // The dialog sees the edits' events before they do, so it can take Enter away from them.
  for (DateEdit* e : {edtt1, edtt2}) e->installEventFilter(this);
  setTabOrder(CheckBox1, edtt1);
  setTabOrder(edtt1, edtt2);
  setTabOrder(edtt2, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);
  edtt1->setFocus();
}

// An empty text becomes the empty mask. Nothing is checked here; the dates are validated on OK.
void DateRangeDialog::setRange(const QString& from, const QString& to) {
  edtt1->setDate(from);
  edtt2->setDate(to);
}

void DateRangeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first showing presets the dates, so showing the dialog again keeps what was entered.
  // With presetRange_ set, this also overwrites an earlier setRange.
  if (presetRange_ && !preset_) {
    preset_ = true;
    setRange(shamsiMinusDays(todayShamsi(), 40), todayShamsi());
  }
}

// Escape, the title bar's close button and the back button all end here, giving 2 where QDialog's
// own reject would give 0.
void DateRangeDialog::reject() { done(kDateRangeCancelled); }

void DateRangeDialog::fromToggled() {
  const bool on = CheckBox1->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{edtt1, edtt2, Label1, ud1, ud2}) w->setEnabled(on);
  if (on) edtt1->setFocus();
}

void DateRangeDialog::okClicked() {
  // Runs before the dates are validated and before the callers read the edits.
  normalizeFormDigits(this);
  // Without a range the dates are not looked at, so an unfinished date does not hold the dialog
  // open.
  if (!CheckBox1->isChecked()) {
    done(kDateRangeNone);
    return;
  }
  // The second date is checked only once the first has passed, so one press of OK does not report
  // on both. A failure leaves the dialog open. A date repaired by the check is written back to its
  // edit, so callers receive the repaired text.
  if (validateShamsiDate(edtt1, false) && validateShamsiDate(edtt2, false)) done(kDateRangeChosen);
}

bool DateRangeDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<DateEdit*>(watched);
  if (!edit) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonRelease:
      // Entering or clicking an edit selects its whole date, after the edit
      // has placed its caret.
      QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Enter on the range's end answers the dialog, as its OK does.
      if (edit == edtt2 && isEnter(key) && !(key->modifiers() & Qt::ShiftModifier)) {
        // Tested ahead of enterToNext, which would otherwise get this Enter first. Clicking the
        // button runs okClicked, and returning true keeps the key from the edit. Shift+Enter is
        // left to enterToNext.
        BitBtn1->click();
        return true;
      }
      if (enterToNext(this, key)) return true;
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

int getDateRange(QString& from, QString& to, QWidget* parent) {
  // Without a parent, the active window stands in, so the dialog still belongs to the window in
  // use.
  DateRangeDialog dlg(true, parent ? parent : QApplication::activeWindow());
  const int result = dlg.exec();
  if (result == kDateRangeChosen) {
    from = dlg.edtt1->text();
    to = dlg.edtt2->text();
  }
  return result;
}

int getDateRangeFrom(QString& from, QString& to, const QString& initialFrom, const QString& initialTo,
                     QWidget* parent) {
  // Built with false so that showEvent leaves the dates set on the next line alone; with true,
  // exec would replace them by the 40-day range.
  DateRangeDialog dlg(false, parent ? parent : QApplication::activeWindow());
  dlg.setRange(initialFrom, initialTo);
  const int result = dlg.exec();
  if (result == kDateRangeChosen) {
    from = dlg.edtt1->text();
    to = dlg.edtt2->text();
  }
  return result;
}
