/*
 * A plain-text box that turns line breaks into spaces, cuts text beyond its limit and moves focus
 * on Enter.
 */
#include "persons/ui/address_edit.h"

#include <QKeyEvent>

AddressEdit::AddressEdit(int maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(maxLength) {
  setTabChangesFocus(true);
  setFixedHeight(fontMetrics().height() * 3 + 12);
  connect(this, &QPlainTextEdit::textChanged, this, &AddressEdit::keepOneParagraph);
}

void AddressEdit::setText(const QString& text) { setPlainText(text); }

void AddressEdit::keepOneParagraph() {
  const QString t = toPlainText();
  // Ordinary typing leaves here, as rewriting the text would throw the cursor to the end.
  if (!t.contains(QLatin1Char('\n')) && t.size() <= maxLength_) return;
  QString clean = t;
  clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Without this, setPlainText() would emit textChanged and enter this slot again.
  const QSignalBlocker block(this);
  setPlainText(clean.left(maxLength_));
  moveCursor(QTextCursor::End);
}

void AddressEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextPrevChild(!(event->modifiers() & Qt::ShiftModifier));
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void AddressEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  selectAll();
}
