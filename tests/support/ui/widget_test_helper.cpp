#include "support/ui/widget_test_helper.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "foundation/settings/data_folder.h"
#include "foundation/text/captions.h"

namespace {
int keyOf(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 'a' && u <= 'z') return Qt::Key_A + (u - 'a');
  if (u >= 'A' && u <= 'Z') return Qt::Key_A + (u - 'A');
  return u;  // digits and marks share their ASCII codes; other letters their code point
}

// Where the keyboard's keys go: an open popup menu, else the focus widget.
// Right after a window closes the window system may not yet have activated
// the one below: the keys wait for it, as the user does.
QWidget* keyTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  waitUntil([] { return QApplication::activePopupWidget() || QApplication::focusWidget(); });
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  QWidget* w = QApplication::focusWidget();
  if (!w) ADD_FAILURE() << "no widget has the keyboard focus";
  return w;
}

// As the window system delivers a key: shortcuts (Alt + a letter) first.
void send(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QWidget* target = keyTarget();
  if (!target) return;
  QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, modifiers);
  // The press may have moved the focus (Enter to the next field) or closed the window.
  if (QWidget* now = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget())
    QTest::sendKeyEvent(QTest::Release, now, Qt::Key(key), text, modifiers);
}
}  // namespace

bool waitUntil(const std::function<bool()>& holds, int timeoutMs) {
  if (holds()) return true;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (holds()) return true;
    QTest::qSleep(5);  // lets the timers fall due without spinning
  }
  return holds();
}

bool activate(QWidget* window) {
  const auto active = [window] {
    return QApplication::activeWindow() == window && window->windowHandle() &&
           QGuiApplication::focusWindow() == window->windowHandle();
  };
  if (active()) return true;
  window->activateWindow();
  if (!waitUntil(active)) return false;
  // What the window does on its activation (its first field's focus, the
  // selection of a text handed over) comes through posted events: it is
  // done before the user's first key.
  QCoreApplication::sendPostedEvents();
  return true;
}

void focusOn(QWidget* widget) {
  QWidget* top = widget->window();
  if (!top->isVisible()) top->show();
  if (!activate(top)) QApplication::setActiveWindow(top);
  widget->setFocus(Qt::OtherFocusReason);
  QWidget* expected = widget;
  while (expected->focusProxy()) expected = expected->focusProxy();
  const auto arrived = [&] { return QApplication::focusWidget() == expected || QApplication::focusWidget() == widget; };
  waitUntil(arrived);
  QWidget* got = QApplication::focusWidget();
  EXPECT_TRUE(arrived()) << "the focus went to " << (got ? got->metaObject()->className() : "nothing");
}

void typeChar(QChar c, Qt::KeyboardModifiers modifiers) { send(keyOf(c), modifiers, QString(c)); }

void typeText(const QString& text) {
  for (QChar c : text) typeChar(c);
}

void typeAndEnter(const QString& text) {
  typeText(text);
  pressKey(Qt::Key_Return);
}

void pressButton(QAbstractButton* button) {
  focusOn(button);
  pressKey(Qt::Key_Space);
}

void typeQueued(const QString& text) {
  QWidget* target = keyTarget();
  if (!target) return;
  // Queued for the window that has the keyboard now, as the window system
  // addresses them: that window hands each to its focus widget when it is
  // taken, or drops it when a modal window has opened over it meanwhile.
  QObject* receiver = target->window()->windowHandle();
  if (!receiver) receiver = target;
  for (QChar c : text) {
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyPress, keyOf(c), Qt::NoModifier, QString(c)));
    QCoreApplication::postEvent(receiver, new QKeyEvent(QEvent::KeyRelease, keyOf(c), Qt::NoModifier, QString(c)));
  }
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

void chooseFromMenu(QPushButton* button, const QString& caption) {
  button->click();
  waitUntil([] { return QApplication::activePopupWidget() != nullptr; });
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  // Items show their captions as drawn: without the mark of a Persian access key.
  for (QAction* a : menu->actions())
    if (a->text() == drawnCaption(caption).text) {
      menu->close();
      a->trigger();
      return;
    }
  FAIL() << "no menu item " << caption.toStdString();
}

QWidget* showActive(QWidget* window) {
  window->show();
  if (!activate(window)) return nullptr;
  return QApplication::focusWidget();
}

void onNextModal(std::function<void(QWidget*)> step, int timeoutMs) {
  onNextModalWhen([](QWidget*) { return true; }, std::move(step), timeoutMs);
}

void onNextModalWhen(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> step, int timeoutMs) {
  QWidget* before = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
  auto* timer = new QTimer(pendingModalDrivers());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [=] {
    QWidget* w = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
    const bool found = w && w != before && w->isVisible() && ready(w);
    if (!found && clock->elapsed() < timeoutMs) return;
    timer->stop();
    timer->deleteLater();
    if (!found) {
      ADD_FAILURE() << "no window opened";
      return;
    }
    // The window system activates a new window in its own time, and under
    // load a stale activation of the window below can come first: keys typed
    // then would reach the window below and the modal one would wait for
    // ever. Activate it as the user's click on it does.
    if (w->windowType() != Qt::Popup && !activate(w)) ADD_FAILURE() << "the window did not become active";
    step(w);
  });
  timer->start();
}

QObject* pendingModalDrivers() {
  static QObject* drivers = new QObject(qApp);
  return drivers;
}

void dropPendingModalDrivers() {
  // A driver at work has stopped its timer and deletes itself later.
  for (QTimer* timer : pendingModalDrivers()->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
    if (timer->isActive()) delete timer;
}

void DataFolderFixture::SetUp() {
  ASSERT_TRUE(setDataFolder(dir_.path()));
}

std::unique_ptr<QMimeData> dragRowsFrom(QAbstractItemView* view, int row) {
  QWidget* viewport = view->viewport();
  QRect cell;
  for (int c = 0; c < view->model()->columnCount() && cell.width() <= 0; ++c)
    cell = view->visualRect(view->model()->index(row, c));
  EXPECT_GT(cell.width(), 0) << "row " << row << " is not shown";
  if (cell.width() <= 0) return nullptr;
  auto mouse = [viewport](QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
    QMouseEvent e(type, at, viewport->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(viewport, &e);
  };
  const QPoint from = cell.center();
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  // The first move readies the drag, one past the drag distance starts it.
  mouse(QEvent::MouseMove, from + QPoint(1, 0), Qt::LeftButton);
  mouse(QEvent::MouseMove, from + QPoint(QApplication::startDragDistance() + 10, 0), Qt::LeftButton);
  // The view made its drag as its own child, deleted once the event loop runs.
  const QList<QDrag*> drags = view->findChildren<QDrag*>();
  std::unique_ptr<QMimeData> copy;
  if (!drags.isEmpty() && drags.last()->mimeData()) {
    copy = std::make_unique<QMimeData>();
    const QMimeData* data = drags.last()->mimeData();
    for (const QString& format : data->formats()) copy->setData(format, data->data(format));
  }
  // The button is let go over the drop's target, which a drag reaches:
  // never over the list, whose selection the release would change.
  return copy;
}

bool dropOn(QWidget* target, const QMimeData* data) {
  const QPoint at = target->rect().center();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}
