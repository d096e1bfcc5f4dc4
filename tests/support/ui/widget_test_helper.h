#pragma once
// Typing into windows the way a keyboard does: every key goes to the focus
// widget (QApplication::focusWidget()), never to an inner widget picked by the
// test, so that a key filter sitting on the wrong widget fails the test as it
// fails the user. Persian characters are typed as the Persian layout gives
// them. Checks that wait for what the event loop brings (the focus, a window
// shown or activated, a timer's effect) instead of assuming it has come. Also
// a data folder of their own for the tests that write files.

#include <gtest/gtest.h>

#include <QString>

class QAbstractButton;
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QAbstractItemView;
class QMimeData;
class QObject;
class QPushButton;
class QWidget;

// How long a window test waits for what the event loop brings: a window
// shown, activated or closed, the focus in a window the window system has
// just activated, a timer's effect. A busy machine brings it late; only a
// fault never brings it.
inline constexpr int kSettleMs = 10000;

// Runs the event loop until `holds` gives true, at most `timeoutMs`; gives
// whether it holds. A state that already holds runs no event at all.
bool waitUntil(const std::function<bool()>& holds, int timeoutMs = kSettleMs);

// GoogleTest's checks that first wait for the state they check, as
// QTRY_COMPARE does (QTest's own QTRY_ macros cannot fail a GoogleTest test):
//   TRY_EXPECT_EQ(QApplication::focusWidget(), dialog->edtnum) << "...";
// waits until the focus is there, then checks it, so that a failure still
// names where the focus went. The arguments are read again and again: no side
// effects in them.
#define DAFTAR_AFTER_WAITING_FOR_(condition)                  \
  switch (0)                                                  \
  case 0:                                                     \
  default:                                                    \
    if (waitUntil([&] { return bool(condition); }); false) { \
    } else
#define TRY_EXPECT_EQ(actual, expected) \
  DAFTAR_AFTER_WAITING_FOR_((actual) == (expected)) EXPECT_EQ(actual, expected)
#define TRY_ASSERT_EQ(actual, expected) \
  DAFTAR_AFTER_WAITING_FOR_((actual) == (expected)) ASSERT_EQ(actual, expected)
#define TRY_EXPECT_NE(actual, other) DAFTAR_AFTER_WAITING_FOR_((actual) != (other)) EXPECT_NE(actual, other)
#define TRY_ASSERT_NE(actual, other) DAFTAR_AFTER_WAITING_FOR_((actual) != (other)) ASSERT_NE(actual, other)
#define TRY_EXPECT_TRUE(condition) DAFTAR_AFTER_WAITING_FOR_(condition) EXPECT_TRUE(condition)
#define TRY_ASSERT_TRUE(condition) DAFTAR_AFTER_WAITING_FOR_(condition) ASSERT_TRUE(condition)
#define TRY_EXPECT_FALSE(condition) DAFTAR_AFTER_WAITING_FOR_(!(condition)) EXPECT_FALSE(condition)
#define TRY_ASSERT_FALSE(condition) DAFTAR_AFTER_WAITING_FOR_(!(condition)) ASSERT_FALSE(condition)

// Makes the window the active one, as the user's click on it does, and waits
// until the window system has delivered it (after any older activation of
// another window it still held); false when that does not come in time.
bool activate(QWidget* window);

// Shows and activates the widget's window and gives the widget the keyboard
// focus, as a click or Tab would; fails the test when the focus goes
// elsewhere (a widget with a focus proxy hands it on, as for the user).
void focusOn(QWidget* widget);

// One key press and release carrying `text` (any character, Persian or
// Latin), sent to the focus widget.
void typeChar(QChar c, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(const QString& text);
// typeText, then Enter, as a field is left from the keyboard.
void typeAndEnter(const QString& text);
// Takes the keyboard to a button and presses it with the space bar.
void pressButton(QAbstractButton* button);
// A key without text (Backspace, arrows, Enter ...), sent to the focus widget.
void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The whole text typed faster than the program reads it: every key is queued
// before any of them is handled, as the keys of a fast typist wait while a
// window opens. The window system addresses them to the window that has the
// keyboard now: it hands each to its focus widget of the moment it is taken,
// and drops it when a modal window has opened over it by then.
void typeQueued(const QString& text);

// The same after focusOn(widget): the keys still go to the focus widget.
void typeChar(QWidget* widget, QChar c, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(QWidget* widget, const QString& text);
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Clicks the button and picks the item of the menu it drops down, by caption.
void chooseFromMenu(QPushButton* button, const QString& caption);

// Drags the selected rows of a list with the mouse as a user starts a drag:
// the left button pressed on row `row` (one of them) and the mouse moved
// away. Gives a copy of the data of the drag the list started, or null when
// it started none (its rows cannot be dragged). The offscreen platform ends
// a drag at once, without a drop: dropOn() carries it on.
std::unique_ptr<QMimeData> dragRowsFrom(QAbstractItemView* view, int row);
// The end of a drag over `target`, as the window system delivers it: the drag
// enters, moves over it and drops there. Gives whether the target took the
// drop; what it does with it may come through the event loop afterwards.
bool dropOn(QWidget* target, const QMimeData* data);

// Shows the window, activates it and gives its focused control (null when
// the window did not become active).
QWidget* showActive(QWidget* window);

// Runs `step` on the next modal window or popup menu that opens (a preview,
// a file dialog, a context menu), once it shows and is active; the code that
// opened it goes on when it closes. Fails the test when none opens in time.
void onNextModal(std::function<void(QWidget*)> step, int timeoutMs = kSettleMs);
// The same once `ready(window)` holds too: for a window shown before what it
// shows is done (a list filled after its filter dialog hid itself).
void onNextModalWhen(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> step,
                     int timeoutMs = kSettleMs);
// What a driver of a modal window waiting for its window hangs on (the timer
// of onNextModal and the like).
QObject* pendingModalDrivers();
// Drops the drivers still waiting: the entry point calls it when each test
// ends, so that a driver whose test failed before its window opened does not
// drive a window of the next test.
void dropPendingModalDrivers();

class DataFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  QTemporaryDir dir_;
};
