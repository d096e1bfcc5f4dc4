// The keyboard when a modal window closes (foundation/ui/keyboard_return.h):
// back to the window it was opened over, the field that had it included, also
// when a command's window closes in the same moment as its last message; and
// never taken from a window the command opens on its way out.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>

#include "foundation/messages.h"
#include "support/ui/real_dialogs.h"
#include "support/ui/widget_test_helper.h"

namespace {

// A main window with a field, and the command's dialog over it with a field
// of its own.
struct KeyboardReturnWindows {
  KeyboardReturnWindows() {
    field = new QLineEdit(&main);
    main.setCentralWidget(field);
    main.resize(400, 300);
    auto* layout = new QVBoxLayout(&dialog);
    dialogField = new QLineEdit(&dialog);
    layout->addWidget(dialogField);
  }
  QMainWindow main;
  QLineEdit* field = nullptr;
  QDialog dialog{&main};
  QLineEdit* dialogField = nullptr;
};

TEST(KeyboardReturn, AFieldGetsTheKeysAgainAfterTheQuestionAndTheDialogOverItClose) {
  KeyboardReturnWindows w;
  focusOn(w.field);
  RealDialogs dialogs;
  onNextModal([&](QWidget*) {
    // A question over the dialog: once answered, the dialog has the keys.
    onNextModalWhen([&](QWidget* shown) { return shown != &w.dialog; }, [](QWidget*) { pressKey(Qt::Key_Return); });
    inform(QStringLiteral("x"), QStringLiteral("پرسش"));
    TRY_EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w.dialogField));
    typeText(QStringLiteral("۱۲"));
    // The command's last message, and the dialog closed at once after it.
    onNextModalWhen([&](QWidget* shown) { return shown != &w.dialog; }, [](QWidget*) { pressKey(Qt::Key_Return); });
    inform(QStringLiteral("x"), QStringLiteral("انجام شد"));
    w.dialog.accept();
  });
  w.dialog.exec();
  EXPECT_EQ(w.dialogField->text(), QStringLiteral("۱۲"));
  TRY_ASSERT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(&w.main));
  TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w.field));
  typeText(QStringLiteral("علی"));
  EXPECT_EQ(w.field->text(), QStringLiteral("علی"));
}

TEST(KeyboardReturn, AWindowTheCommandOpensOnItsWayOutKeepsTheKeys) {
  KeyboardReturnWindows w;
  focusOn(w.field);
  QWidget opened;
  auto* openedField = new QLineEdit(&opened);
  onNextModal([&](QWidget*) { w.dialog.accept(); });
  w.dialog.exec();
  opened.show();
  opened.activateWindow();
  TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(openedField));
  // Nothing the dialog's end queued takes it away afterwards: the check fails
  // as soon as another window becomes the active one within a while.
  EXPECT_FALSE(waitUntil([&] { return QApplication::activeWindow() != &opened; }, 200))
      << "the keyboard was taken from the window the command opened";
  EXPECT_EQ(QApplication::activeWindow(), &opened);
}

}  // namespace
