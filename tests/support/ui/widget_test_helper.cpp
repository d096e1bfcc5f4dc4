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
  if (u < 128) return u;  // digits and marks share their ASCII codes
  return u;
}
}  // namespace

void typeChar(QWidget* widget, QChar c, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, keyOf(c), modifiers, QString(c));
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, keyOf(c), modifiers, QString(c));
  QApplication::sendEvent(widget, &release);
}

void typeText(QWidget* widget, const QString& text) {
  for (QChar c : text) typeChar(widget, c);
}

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  QString text;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
  else if (key == Qt::Key_Escape) text = QStringLiteral("\x1b");
  else if (key == Qt::Key_Space) text = QStringLiteral(" ");
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

QWidget* showActive(QWidget* window) {
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return nullptr;
  return QApplication::focusWidget();
}

void DataFolderFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  ASSERT_TRUE(setDataFolder(dir_.path()));
}
