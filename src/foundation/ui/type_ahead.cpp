#include "foundation/ui/type_ahead.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

TypeAhead::TypeAhead(QDialog* dialog, QLineEdit* edit) : dialog_(dialog), edit_(edit) {
  qApp->installEventFilter(this);
}

TypeAhead::~TypeAhead() { qApp->removeEventFilter(this); }

bool TypeAhead::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !dialog_ || !edit_) return false;
  // Keys of the dialog itself, and of a window over it (its own questions),
  // go where they are sent.
  if (widget->window() == dialog_ || QApplication::activePopupWidget()) return false;
  QWidget* modal = QApplication::activeModalWidget();
  if (dialog_->isVisible() && modal != dialog_) return false;
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // After the letters already there: the dialog selects its edit's text
    // when it shows, and a key typed ahead must not replace them.
    edit_->end(false);
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(edit_, &copy);
  }
  return true;
}
