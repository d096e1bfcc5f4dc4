#include "support/ui/widget_test_helper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "foundation/settings/data_folder.h"

namespace {
int keyOf(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 'a' && u <= 'z') return Qt::Key_A + (u - 'a');
  if (u >= 'A' && u <= 'Z') return Qt::Key_A + (u - 'A');
  return u;  // digits and marks share their ASCII codes; other letters their code point
}

QWidget* focusWidget() {
  QWidget* w = QApplication::focusWidget();
  if (!w) ADD_FAILURE() << "no widget has the keyboard focus";
  return w;
}

void send(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QWidget* target = focusWidget();
  if (!target) return;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  // The press may have moved the focus (Enter to the next field) or closed the window.
  if (QWidget* now = QApplication::focusWidget()) {
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(now, &release);
  }
}
}  // namespace

void focusOn(QWidget* widget) {
  QWidget* top = widget->window();
  if (!top->isVisible()) top->show();
  if (QApplication::activeWindow() != top) {
    top->activateWindow();
    QApplication::setActiveWindow(top);
  }
  widget->setFocus(Qt::OtherFocusReason);
  QWidget* expected = widget;
  while (expected->focusProxy()) expected = expected->focusProxy();
  QWidget* got = QApplication::focusWidget();
  EXPECT_TRUE(got == expected || got == widget) << "the focus went to "
                                                << (got ? got->metaObject()->className() : "nothing");
}

void typeChar(QChar c, Qt::KeyboardModifiers modifiers) { send(keyOf(c), modifiers, QString(c)); }

void typeText(const QString& text) {
  for (QChar c : text) typeChar(c);
}

void pressKey(int key, Qt::KeyboardModifiers modifiers) {
  QString text;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
  else if (key == Qt::Key_Escape) text = QStringLiteral("\x1b");
  else if (key == Qt::Key_Space) text = QStringLiteral(" ");
  else if (key == Qt::Key_Backspace) text = QStringLiteral("\b");
  else if (key == Qt::Key_Tab) text = QStringLiteral("\t");
  send(key, modifiers, text);
}

void typeChar(QWidget* widget, QChar c, Qt::KeyboardModifiers modifiers) {
  if (QApplication::focusWidget() != widget) focusOn(widget);
  typeChar(c, modifiers);
}

void typeText(QWidget* widget, const QString& text) {
  if (QApplication::focusWidget() != widget) focusOn(widget);
  typeText(text);
}

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  if (QApplication::focusWidget() != widget) focusOn(widget);
  pressKey(key, modifiers);
}

QWidget* showActive(QWidget* window) {
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return nullptr;
  return QApplication::focusWidget();
}

void DataFolderFixture::SetUp() {
  ASSERT_TRUE(setDataFolder(dir_.path()));
}
