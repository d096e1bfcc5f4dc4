#include "foundation/ui/field_entry.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool takesText(const QLineEdit* edit) { return edit->isEnabled() && !edit->isReadOnly(); }

// A control a letter is typed into: an edit, a memo, a box or a list (which
// finds its items by the letters typed).
bool isField(const QObject* o) {
  return qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
         qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QComboBox*>(o) ||
         qobject_cast<const QAbstractSpinBox*>(o) || qobject_cast<const QAbstractItemView*>(o);
}

// A character typed as text: no modifier but Shift.
bool isTypedCharacter(const QKeyEvent* key) {
  const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  return others == Qt::NoModifier && key->text().size() == 1 && key->text().at(0).isPrint();
}

// Entered by key or by the program (Qt itself selects only for Tab and the
// access keys); not by a click, a window coming back or a closed popup.
bool enteredByKeyOrProgram(Qt::FocusReason reason) {
  switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
      return true;
    default:
      return false;
  }
}

void prepareEdit(QLineEdit* edit) {
  if (!takesText(edit)) return;
  if (!edit->inputMask().isEmpty()) {
    const int place = firstPlaceToFill(edit);
    if (place >= 0 && !edit->hasSelectedText()) edit->setCursorPosition(place);
    return;
  }
  if (!edit->text().isEmpty() && !edit->hasSelectedText()) edit->selectAll();
}

class FieldEntryRules : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      // A letter typed into a field is the field's: no shortcut takes it
      // (Shift+A is text there, not the main window's action).
      // A key sent to a window (an open list of a box) is its focus widget's.
      const QObject* to = watched;
      if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->focusWidget()) to = w->focusWidget();
      if (isField(to) && isTypedCharacter(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      if (!enteredByKeyOrProgram(static_cast<QFocusEvent*>(event)->reason())) return false;
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        prepareEdit(edit);
      } else if (auto* combo = qobject_cast<QComboBox*>(watched)) {
        // An editable combo box holds the focus for its edit.
        if (combo->isEditable() && combo->lineEdit()) prepareEdit(combo->lineEdit());
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* edit = qobject_cast<QLineEdit*>(watched);
      if (!edit || edit->inputMask().isEmpty() || !takesText(edit)) return false;
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || edit->hasSelectedText()) return false;
      // The press has put the caret where the click was; past the first
      // blank nothing could be typed.
      const int place = firstPlaceToFill(edit);
      if (place >= 0 && edit->cursorPosition() > place) edit->setCursorPosition(place);
    }
    return false;
  }
};

}  // namespace

void installFieldEntryRules(QObject* application) { application->installEventFilter(new FieldEntryRules(application)); }

int firstPlaceToFill(const QLineEdit* edit) {
  const QString mask = edit->inputMask();
  if (mask.isEmpty()) return -1;
  // "99:99;_": the blank character follows the last ";" (a space without one).
  const int semicolon = mask.lastIndexOf(QLatin1Char(';'));
  const QChar blank = semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1) : QLatin1Char(' ');
  return int(edit->displayText().indexOf(blank));
}
