#include "foundation/ui/entry_keys.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/ui/captions.h"

void installDescriptionRules(QLineEdit* edit, const std::function<void()>& edited) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, edited](const QString& text) {
    QString t = text.toLower();
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    if (t != text) {
      const int caret = edit->cursorPosition() - static_cast<int>(text.size() - t.size());
      edit->setText(t);
      edit->setCursorPosition(qMax(0, caret));
    }
    if (edited) edited();
  });
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
    QString t = edit->text();
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    if (t != edit->text()) edit->setText(t);
  });
}

bool isEnterKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

bool userMovedFocus(QEvent* event) {
  const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
  return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason;
}

bool userMovedFocus(QObject* watched, QEvent* event) {
  // A window being closed or hidden is no longer visible when its focus moves on.
  auto* w = qobject_cast<QWidget*>(watched);
  return userMovedFocus(event) && (!w || w->isVisible());
}

namespace {

// The control after `from` in its window's tab order (before it with `back`)
// that the keyboard can reach: shown, enabled, taking Tab, no other
// control's stand-in. Null when there is none.
QWidget* nextInTabOrder(QWidget* from, bool back) {
  // A combo box's own edit stands in for the box.
  while (from->focusProxy()) from = from->focusProxy();
  QWidget* window = from->window();
  for (QWidget* w = back ? from->previousInFocusChain() : from->nextInFocusChain(); w && w != from;
       w = back ? w->previousInFocusChain() : w->nextInFocusChain()) {
    if (w->window() == window && w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
        !w->focusProxy())
      return w;
  }
  return nullptr;
}

}  // namespace

QWidget* nextInChain(const QList<QWidget*>& chain, QWidget* from, bool back) {
  const qsizetype i = chain.indexOf(from);
  if (i < 0) return chain.isEmpty() ? nullptr : chain.first();
  for (qsizetype j = back ? i - 1 : i + 1; j >= 0 && j < chain.size(); j += back ? -1 : 1) {
    QWidget* w = chain[j];
    if (w->isEnabled() && w->isVisibleTo(w->window())) return w;
  }
  return nullptr;
}

bool handleEnterKey(QObject* watched, QEvent* event, QPushButton* ok, QPushButton* cancel, const EnterChain& chain) {
  if (!isEnterKey(event)) return false;
  auto* w = static_cast<QWidget*>(watched);
  const bool back = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
  if (!back && (w == ok || w == cancel)) {
    static_cast<QPushButton*>(w)->click();
    return true;
  }
  // A dialog without a chain of its own walks its tab order.
  QWidget* to = chain ? chain(w, back) : nextInTabOrder(w, back);
  if (to) to->setFocus();
  return true;
}

OkCancel addOkCancelRow(QBoxLayout* layout, QWidget* parent, const QString& ok, const QString& cancel) {
  OkCancel b;
  b.ok = captioned(new QPushButton(parent), ok);
  b.cancel = captioned(new QPushButton(parent), cancel);
  b.ok->setAutoDefault(false);
  b.cancel->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(b.ok);
  row->addWidget(b.cancel);
  layout->addLayout(row);
  return b;
}
