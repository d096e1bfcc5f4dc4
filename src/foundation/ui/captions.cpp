/*
 * Sets captions as drawnCaption shapes them and keeps alive the access keys that the drawn text no
 * longer shows. For widgets, registerKey hangs a QShortcut under the widget and runs the small
 * function each setCaption passes in. For actions, the letter is stored as a property, which the
 * MenuAccessKeys filter looks up when a key is pressed in a menu. Those menu letters therefore
 * work only once installMenuAccessKeys has run.
 */
#include "foundation/ui/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>

#include "foundation/text/captions.h"

namespace {
// The object name of the shortcut that carries a key the drawn text does not show.
const QString kKeyName = QStringLiteral("daftarAccessKey");
// The property of an action that holds such a key for its menus.
const char* kMenuKey = "daftarMenuKey";

// Replaces the widget's hidden-key shortcut by one for `d`, when its key is hidden.
void registerKey(QWidget* widget, const DrawnCaption& d, void (*run)(QWidget*)) {
  // The old shortcut goes even when the new caption hides no key, so a replaced caption's letter
  // stops working. Only direct children are searched, so a group box does not delete the shortcut
  // of a button inside it.
  delete widget->findChild<QShortcut*>(kKeyName, Qt::FindDirectChildrenOnly);
  if (!d.keyHidden || d.key.isEmpty()) return;
  auto* shortcut = new QShortcut(d.key, widget);
  shortcut->setObjectName(kKeyName);
  shortcut->setContext(Qt::WindowShortcut);
  // The widget is the connection's context, and `run` is a plain function pointer, so the
  // functions passed in can capture nothing and get the widget as argument.
  QObject::connect(shortcut, &QShortcut::activated, widget, [widget, run] {
    if (widget->isEnabled() && widget->isVisible()) run(widget);
  });
}

class MenuAccessKeys : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Arrow and function keys give no single character and go on to the menu. Alt is let through,
    // so Alt with the letter also chooses.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) || key->text().size() != 1) return false;
    const QString typed = key->text().toLower();
    QAction* chosen = nullptr;
    // The loop goes on after a match, because a later item that draws this key must win: then the
    // filter returns false and the menu acts itself. Among hidden keys the first matching item is
    // taken.
    for (QAction* a : menu->actions()) {
      if (!a->isVisible() || !a->isEnabled() || a->isSeparator()) continue;
      // A key drawn in another item's text is the menu's own business.
      if (QKeySequence::mnemonic(a->text()) == QKeySequence(key->key() | Qt::ALT)) return false;
      if (!chosen && a->property(kMenuKey).toString() == typed) chosen = a;
    }
    if (!chosen) return false;
    menu->setActiveAction(chosen);
    // Return makes the menu trigger the active item in its own way. This event passes through the
    // filter too, but "\r" matches no stored letter, so it reaches the menu.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(menu, &enter);
    return true;
  }
};
}  // namespace

void setCaption(QAbstractButton* button, const QString& caption) {
  const DrawnCaption d = drawnCaption(caption);
  button->setText(d.text);
  registerKey(button, d, [](QWidget* w) {
    auto* b = static_cast<QAbstractButton*>(w);
    if (b->focusPolicy() & Qt::TabFocus) b->setFocus(Qt::ShortcutFocusReason);
    b->animateClick();
  });
}

void setCaption(QLabel* label, const QString& caption) {
  const DrawnCaption d = drawnCaption(caption);
  label->setText(d.text);
  // The buddy is looked up when the key is pressed, not when the caption is set.
  registerKey(label, d, [](QWidget* w) {
    if (QWidget* buddy = static_cast<QLabel*>(w)->buddy()) buddy->setFocus(Qt::ShortcutFocusReason);
  });
}

QLabel* buddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setBuddy(buddy);
  setCaption(label, caption);
  return label;
}

void setCaption(QGroupBox* box, const QString& caption) {
  const DrawnCaption d = drawnCaption(caption);
  box->setTitle(d.text);
  // A checkable box is switched over, which emits toggled but not clicked. Otherwise the focus
  // goes to the first usable child in findChildren order, which need not be the tab order.
  registerKey(box, d, [](QWidget* w) {
    auto* b = static_cast<QGroupBox*>(w);
    if (b->isCheckable()) b->setChecked(!b->isChecked());
    else
      for (QWidget* child : b->findChildren<QWidget*>())
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisible()) {
          child->setFocus(Qt::ShortcutFocusReason);
          break;
        }
  });
}

void setCaption(QAction* action, const QString& caption) {
  const DrawnCaption d = drawnCaption(caption);
  action->setText(d.text);
  const int at = mnemonicPosition(caption);
  // The letter after the mark is kept in lower case, as the filter compares it: with the mark at 1
  // in "چ&اپ", the character at 2 is stored. An invalid QVariant removes the property, so an
  // earlier caption's letter does not linger.
  action->setProperty(kMenuKey, d.keyHidden && at >= 0 ? caption.mid(at + 1, 1).toLower() : QVariant());
}

void installMenuAccessKeys(QObject* application) {
  const QString name = QStringLiteral("daftarMenuAccessKeys");
  // The object name marks a filter already in place, so a repeated call adds no second one.
  if (application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  auto* filter = new MenuAccessKeys(application);
  filter->setObjectName(name);
  application->installEventFilter(filter);
}
