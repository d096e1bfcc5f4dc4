#include "foundation/ui/date_edit.h"

#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/ui/amount_edit.h"

namespace {
// The shortcut letters by key, and by the characters the same keys give on
// the standard Persian layout.
bool shortcutOf(const QKeyEvent* e, DateShortcut* out) {
  struct Entry {
    int key;
    char16_t persian;
    DateShortcut shortcut;
  };
  static const Entry table[] = {
      {Qt::Key_Q, u'\u0636', DateShortcut::Q}, {Qt::Key_W, u'\u0635', DateShortcut::W},
      {Qt::Key_E, u'\u062B', DateShortcut::E}, {Qt::Key_A, u'\u0634', DateShortcut::A},
      {Qt::Key_S, u'\u0633', DateShortcut::S}, {Qt::Key_D, u'\u06CC', DateShortcut::D},
      {Qt::Key_F, u'\u0628', DateShortcut::F},
  };
  if (e->key() == Qt::Key_Space) return *out = DateShortcut::SelectAll, true;
  if (e->key() == Qt::Key_Up) return *out = DateShortcut::Up, true;
  if (e->key() == Qt::Key_Down) return *out = DateShortcut::Down, true;
  const QString t = e->text();
  for (const Entry& entry : table) {
    if (e->key() == entry.key || (t.size() == 1 && t[0].unicode() == entry.persian)) {
      *out = entry.shortcut;
      return true;
    }
  }
  return false;
}
}  // namespace

DateEdit::DateEdit(QWidget* parent, bool future) : QLineEdit(parent), future_(future) {
  // The digits run left to right as a date is written; the field keeps to the
  // right edge as the fields of a right-to-left window do.
  setLayoutDirection(Qt::LeftToRight);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setAcceptDrops(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setMaxLength(10);
  connect(this, &QLineEdit::textChanged, this, &DateEdit::updateHint);
  setText(emptyDateMask());
}

void DateEdit::setFuture(bool future) {
  future_ = future;
  updateHint();
}

void DateEdit::setDate(const QString& date) { setText(date.isEmpty() ? emptyDateMask() : date); }

void DateEdit::updateHint() { setToolTip(dateHint(text(), future_)); }

void DateEdit::keyPressEvent(QKeyEvent* event) {
  // A read-only date changes by no key: the line edit's own handling moves
  // the caret, selects and copies only.
  if (isNavigationKey(event) || isReadOnly()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  event->accept();
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  EditState state;
  state.text = text();
  state.caret = hasSelectedText() ? selectionStart() : cursorPosition();
  state.selectionLength = hasSelectedText() ? int(selectedText().size()) : 0;

  DateEditResult r;
  const QString typed = event->text();
  int digit = 0;
  if (event->key() == Qt::Key_Backspace) {
    r = dateMaskKey(state, DateMaskKey::Backspace);
  } else if (event->key() == Qt::Key_Delete) {
    r = dateMaskKey(state, DateMaskKey::Delete);
  } else if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && typed.size() == 1 &&
             isAnyDigit(typed[0], &digit)) {
    r = dateMaskKey(state, DateMaskKey::Digit, digit);
  } else {
    DateShortcut shortcut;
    if (mods != Qt::NoModifier || !shortcutOf(event, &shortcut)) {
      // Any other character is refused here; a key that is no text (a
      // function key, a window's shortcut) is the window's.
      if (!isTextKey(event)) event->ignore();
      return;
    }
    r = dateShortcut(text(), shortcut, future_);
  }
  if (r.text != text()) setText(r.text);
  if (r.selectAll) selectAll();
  else setCursorPosition(r.caret);
}

void DateEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Entering the field, by key, by a click or back from a message about it,
  // selects the date: the next digit starts a new one, from the year.
  if (event->reason() == Qt::MouseFocusReason) QTimer::singleShot(0, this, [this] { selectAll(); });
  else if (event->reason() != Qt::PopupFocusReason) selectAll();
}

void DateEdit::inputMethodEvent(QInputMethodEvent* event) { event->ignore(); }

void DateEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) return;
  QLineEdit::mouseReleaseEvent(event);
  // A click beyond the first place to fill puts the caret there: the digits
  // typed next fill the date in order.
  const int blank = int(text().indexOf(QLatin1Char('_')));
  if (event->button() == Qt::LeftButton && !hasSelectedText() && blank >= 0 && cursorPosition() > blank)
    setCursorPosition(blank);
}

DateSpinner::DateSpinner(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  up_->setObjectName(QStringLiteral("up"));
  down_->setObjectName(QStringLiteral("down"));
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up_);
  layout->addWidget(down_);
  connect(up_, &QToolButton::clicked, this, [this] { emit stepped(1); });
  connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void stepDateEdit(QLineEdit* edit, int step) {
  const QString next = stepDateText(edit->text(), step);
  if (next != edit->text()) edit->setText(next);
}

void attachDateSpinner(DateSpinner* spinner, QLineEdit* edit) {
  QObject::connect(spinner, &DateSpinner::stepped, edit, [edit](int step) { stepDateEdit(edit, step); });
}

bool validateShamsiDate(QLineEdit* edit, bool yearCheck) {
  QString text = edit->text();
  const bool ok = validateShamsiDate(text, yearCheck);
  if (text != edit->text()) edit->setText(text);
  return ok;
}

void resetIncompleteDate(QLineEdit* edit) {
  const QString text = resetIncompleteDate(edit->text());
  if (text != edit->text()) edit->setText(text);
}
