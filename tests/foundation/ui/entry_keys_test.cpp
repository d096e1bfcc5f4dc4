// Enter in an entry dialog (foundation/ui/entry_keys.h): a dialog that gives
// no chain of its own walks its tab order, past the controls the keyboard
// cannot reach, and presses OK when OK has the focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/entry_keys.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Enter, or Shift+Enter, as the key filter of the control with the focus gets it.
bool enterWithoutAChain(Qt::KeyboardModifiers modifiers, QPushButton* ok, QPushButton* cancel) {
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, modifiers);
  return handleEnterKey(QApplication::focusWidget(), &key, ok, cancel, EnterChain());
}

TEST(EntryKeysTest, WithoutAChainEnterWalksTheTabOrder) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* name = new QLineEdit(&dialog);
  auto* off = new QLineEdit(&dialog);
  off->setEnabled(false);
  auto* box = new QComboBox(&dialog);
  box->setEditable(true);
  auto* hidden = new QLineEdit(&dialog);
  auto* shown = new QLineEdit(&dialog);
  auto* readOnly = new QLineEdit(&dialog);
  readOnly->setFocusPolicy(Qt::NoFocus);
  for (QWidget* w : std::initializer_list<QWidget*>{name, off, box, hidden, shown, readOnly}) layout->addWidget(w);
  const OkCancel buttons = addOkCancelRow(layout, &dialog, QStringLiteral("&ثبت"), QStringLiteral("انصراف"));
  int pressed = 0;
  QObject::connect(buttons.ok, &QPushButton::clicked, [&pressed] { ++pressed; });
  ASSERT_NE(showActive(&dialog), nullptr);
  hidden->hide();
  focusOn(name);

  struct Step {
    Qt::KeyboardModifiers modifiers;
    QWidget* to;
  };
  const Step steps[] = {{Qt::NoModifier, box},       {Qt::NoModifier, shown},      {Qt::ShiftModifier, box},
                        {Qt::ShiftModifier, name},   {Qt::NoModifier, box},        {Qt::NoModifier, shown},
                        {Qt::NoModifier, buttons.ok}};
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    EXPECT_TRUE(enterWithoutAChain(s.modifiers, buttons.ok, buttons.cancel));
    TRY_EXPECT_EQ(QApplication::focusWidget(), s.to);
  }
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(enterWithoutAChain(Qt::NoModifier, buttons.ok, buttons.cancel));
  EXPECT_EQ(pressed, 1);
}

}  // namespace
