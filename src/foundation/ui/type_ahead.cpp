#include "foundation/ui/type_ahead.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {
// How long the typed keys wait for the picker to take the keyboard.
constexpr int kKeyboardWaitMs = 1000;

bool hasKeyboard(const QDialog* dialog) {
  return dialog->windowHandle() && QGuiApplication::focusWindow() == dialog->windowHandle();
}

// The key, typed for another window, sent to the field `to` as typed there.
void passKey(QWidget* to, const QKeyEvent* key) {
  QKeyEvent passed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                   static_cast<quint16>(key->count()));
  QCoreApplication::sendEvent(to, &passed);
}

// Passes the keys still addressed to a closed dialog on to the field that
// has the focus now: the application's, or before its window is active again
// the one its window keeps.
class KeysAfterClose : public QObject {
 public:
  explicit KeysAfterClose(QDialog* closed) : QObject(closed), closed_(closed) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    QWidget* to = QApplication::focusWidget();
    if ((!to || to->window() == closed_) && closed_->parentWidget()) to = closed_->parentWidget()->window()->focusWidget();
    if (!to || to->window() == closed_) return false;
    passKey(to, static_cast<QKeyEvent*>(event));
    return true;
  }

 private:
  QDialog* closed_;
};

// Passes the keys addressed to one window on to the focus field of another,
// until that one is the window with the keyboard.
class KeysUntilActive : public QObject {
 public:
  KeysUntilActive(QWidget* from, QWidget* to) : QObject(from), from_(from), to_(to) {
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
      if (!to_ || (to_->windowHandle() && QGuiApplication::focusWindow() == to_->windowHandle())) deleteLater();
    });
    QTimer::singleShot(kKeyboardWaitMs, this, &QObject::deleteLater);
  }
  ~KeysUntilActive() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !from_ || !to_ || widget->window() != from_) return false;
    QWidget* field = to_->focusWidget() ? to_->focusWidget() : to_.data();
    if (type == QEvent::ShortcutOverride) {
      // Text for the field, never a shortcut of the window it was typed in.
      event->accept();
      return true;
    }
    passKey(field, static_cast<QKeyEvent*>(event));
    return true;
  }

 private:
  QPointer<QWidget> from_;
  QPointer<QWidget> to_;
};

}  // namespace

void passOnKeysUntilActive(QWidget* from, QWidget* to) {
  if (from && to && from != to) new KeysUntilActive(from, to);
}

void passOnKeysAfterClose(QDialog* closed) {
  closed->hide();
  auto* keys = new KeysAfterClose(closed);
  if (QWindow* window = closed->windowHandle()) window->installEventFilter(keys);
  closed->installEventFilter(keys);
  for (QWidget* child : closed->findChildren<QWidget*>()) child->installEventFilter(keys);
  QTimer::singleShot(kKeyboardWaitMs, closed, &QObject::deleteLater);
}

TypeAhead::TypeAhead(QDialog* dialog, QLineEdit* edit)
    : dialog_(dialog), edit_(edit), modality_(dialog->windowModality()) {
  qApp->installEventFilter(this);
}

TypeAhead::~TypeAhead() {
  qApp->removeEventFilter(this);
  if (dialog_ && !dialog_->isVisible()) dialog_->setWindowModality(modality_);
}

bool TypeAhead::showModal() {
  QDialog* dialog = dialog_;
  if (!dialog) return false;
  // Keys already taken from the window system are addressed to the window
  // that had the keyboard; once the dialog shows, that window is blocked and
  // would drop them. Taken now, they reach the search edit through the filter.
  flushing_ = true;
  QCoreApplication::processEvents();
  flushing_ = false;
  if (!dialog_) return false;
  if (dialog->windowModality() == Qt::NonModal) dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  // The window system moves the keyboard to a new window in its own time.
  // Keys typed meanwhile stay queued (user input is not taken here) and are
  // handed to the window that has the keyboard once they are taken: the
  // picker, not the blocked window behind it, which would drop them.
  if (!hasKeyboard(dialog)) {
    QEventLoop wait;
    QTimer::singleShot(kKeyboardWaitMs, &wait, &QEventLoop::quit);
    const auto check = [&wait, guard = QPointer<QDialog>(dialog)] {
      if (!guard || hasKeyboard(guard) || !guard->isVisible()) wait.quit();
    };
    const QMetaObject::Connection focus = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &wait, check);
    const QMetaObject::Connection gone = QObject::connect(dialog, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(focus);
    QObject::disconnect(gone);
    if (!dialog_) return false;
  }
  // What the activation itself queued (the caret put after the search text)
  // runs before the first held key.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return dialog_ && dialog_->isVisible();
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !dialog_ || !edit_) return false;
  if (flushing_ && widget->window() != dialog_) {
    // Before the dialog shows, the windows behind it are as good as blocked.
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return true;
      default:
        break;
    }
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  // Keys of the dialog itself, and of a window over it (its own questions),
  // go where they are sent.
  if (widget->window() == dialog_ || QApplication::activePopupWidget()) return false;
  QWidget* modal = QApplication::activeModalWidget();
  if (dialog_->isVisible() && modal != dialog_) return false;
  // A key typed ahead is text for the search, never a shortcut.
  if (type == QEvent::ShortcutOverride) event->accept();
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
