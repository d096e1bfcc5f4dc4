#pragma once
// Typing into widgets the way a keyboard does, Persian characters included,
// and a data folder of their own for the tests that write files.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

class QWidget;

// One key press and release carrying `text` (any character, Persian or Latin).
void typeChar(QWidget* widget, QChar c, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void typeText(QWidget* widget, const QString& text);
// A key without text (Backspace, arrows, Enter ...).
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Shows the window, makes it the active one and gives its focused control
// (null when the window did not become active).
QWidget* showActive(QWidget* window);

class DataFolderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  QTemporaryDir dir_;
};
