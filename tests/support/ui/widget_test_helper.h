#pragma once
// Typing into windows the way a keyboard does: every key goes to the focus
// widget (QApplication::focusWidget()), never to an inner widget picked by the
// test, so that a key filter sitting on the wrong widget fails the test as it
// fails the user. Persian characters are typed as the Persian layout gives
// them. Also a data folder of their own for the tests that write files.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>

class QPushButton;
class QWidget;

// Shows and activates the widget's window and gives the widget the keyboard
// focus, as a click or Tab would; fails the test when the focus goes
// elsewhere (a widget with a focus proxy hands it on, as for the user).
void focusOn(QWidget* widget);

// One key press and release carrying `text` (any character, Persian or
// Latin), sent to the focus widget.
void typeChar(QChar c, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(const QString& text);
// A key without text (Backspace, arrows, Enter ...), sent to the focus widget.
void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The whole text typed faster than the program reads it: every key is queued
// for the focus widget of the moment before any of them is handled, as the
// keys of a fast typist wait while a window opens.
void typeQueued(const QString& text);

// The same after focusOn(widget): the keys still go to the focus widget.
void typeChar(QWidget* widget, QChar c, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(QWidget* widget, const QString& text);
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Clicks the button and picks the item of the menu it drops down, by caption.
void chooseFromMenu(QPushButton* button, const QString& caption);

// Shows the window, makes it the active one and gives its focused control
// (null when the window did not become active).
QWidget* showActive(QWidget* window);

// Runs `step` on the next modal window or popup menu that opens (a preview,
// a file dialog, a context menu), once it shows; the code that opened it goes
// on when it closes. Fails the test when none opens in time.
void onNextModal(std::function<void(QWidget*)> step, int timeoutMs = 10000);

class DataFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  QTemporaryDir dir_;
};
