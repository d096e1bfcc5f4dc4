/*
 * Turns key presses into edits of an amount text. AmountEdit::keyPressEvent sorts each key, asks
 * amountKeyFilter whether it may act on the current text, caret and selection, and then edits
 * through QLineEdit's own insert, backspace and del. Every change of text, typed or set by code,
 * fires textChanged, and reformat then puts the text back in form. The two free key tests at the
 * top also serve DateEdit.
 */
#include "foundation/ui/amount_edit.h"

#include <QKeyEvent>

#include "foundation/text/digits.h"
#include "foundation/text/values.h"

bool isNavigationKey(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
      return true;
    default:
      return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll);
  }
}

bool isTextKey(const QKeyEvent* event) {
  const QString typed = event->text();
  // Alt with a letter can still carry printable text, so the modifiers are tested as well;
  // otherwise a window's shortcut would count as typing.
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (!command && !typed.isEmpty() && typed.at(0).isPrint()) return true;
  return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
         event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent) {
  setLayoutDirection(Qt::LeftToRight);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Text only arrives through the key rules: no paste, no drop.
  setAcceptDrops(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  // textChanged, unlike textEdited, also fires for setText, so amounts set by code are reformatted
  // too.
  connect(this, &QLineEdit::textChanged, this, &AmountEdit::reformat);
}

double AmountEdit::value() const {
  try {
    return toFloat(text());
  } catch (const ConversionError&) {
    return 0;
  }
}

// Does not pass through the key filter, so maxDigits_ and decimalsAllowed_ do not limit a value
// set here.
void AmountEdit::setValue(double v) { setText(formatAmount(v)); }

void AmountEdit::keyPressEvent(QKeyEvent* event) {
  // Comes first because Tab, Return and Escape may carry text of their own and would be refused
  // further down.
  if (isNavigationKey(event)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString typed = event->text();
  const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  AmountKey key = AmountKey::Other;
  int digit = 0;
  // Modifiers are not looked at for Backspace and Delete: Ctrl+Backspace removes what plain
  // Backspace does, not a word.
  if (event->key() == Qt::Key_Backspace) key = AmountKey::Backspace;
  else if (event->key() == Qt::Key_Delete) key = AmountKey::Delete;
  else if (!command && typed.size() == 1 && isAnyDigit(typed[0], &digit)) key = AmountKey::Digit;
  else if (!command && (typed == QLatin1String("+") || typed == QLatin1String("-"))) key = AmountKey::Sign;
  else if (!command && (typed == QLatin1String(".") || typed == QStringLiteral("\u066B") ||
                        (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier))))
    key = AmountKey::Point;
  if (key == AmountKey::Other) {
    // A character that is no part of an amount is refused here; a key that
    // is no text (F5 in a sale, a window's shortcut) is the window's.
    if (isTextKey(event)) event->accept();
    else event->ignore();
    return;
  }

  EditState state;
  state.text = text();
  // With a selection the caret given is its start, whichever end the cursor is on: "234" selected
  // in "12345" gives caret 1 and length 3.
  state.caret = hasSelectedText() ? selectionStart() : cursorPosition();
  state.selectionLength = hasSelectedText() ? int(selectedText().size()) : 0;
  const AmountKeyDecision d = amountKeyFilter(state, key, maxDigits_, decimalsAllowed_);
  // Accepted before the decision is read, so a refused key ends here and does not reach the parent
  // window.
  event->accept();
  if (!d.accept) return;
  switch (key) {
    case AmountKey::Backspace:
      // setCursorPosition drops a selection, and backspace would then remove one character instead
      // of the selected text.
      if (!hasSelectedText()) setCursorPosition(d.caret);
      backspace();
      break;
    case AmountKey::Delete:
      if (!hasSelectedText()) setCursorPosition(d.caret);
      del();
      break;
    case AmountKey::Digit:
      // Writes the digit's value as a Latin digit: a Persian 5 gives digit 5 and inserts "5".
      insert(QString(QChar(u'0' + digit)));
      break;
    case AmountKey::Sign:
      insert(typed);
      break;
    case AmountKey::Point:
      insert(QStringLiteral("."));
      break;
    case AmountKey::Other:
      break;
  }
}

// Text committed by an input method would not pass through keyPressEvent and its filter.
void AmountEdit::inputMethodEvent(QInputMethodEvent* event) { event->ignore(); }

void AmountEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) return;  // no paste of the selection
  QLineEdit::mouseReleaseEvent(event);
}

void AmountEdit::reformat() {
  if (reformatting_) return;
  const ReformatResult r = reformatAmountText(text(), cursorPosition());
  if (r.text == text()) return;
  // setText fires textChanged again; the flag makes that inner call return at once.
  reformatting_ = true;
  setText(r.text);
  // Must follow setText, which leaves the caret at the end of the text.
  setCursorPosition(r.caret);
  reformatting_ = false;
}
