// How a field takes the keyboard in every window: a field that holds text,
// entered by key or moved to by the program (Enter along a dialog's chain),
// has it selected so that what is typed replaces it; a click puts the caret
// where it was clicked; a masked field clicked beyond its first blank takes
// the digits typed from that blank on.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/text/dates.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/field_entry.h"
#include "support/ui/widget_test_helper.h"

namespace {

QWidget* focus() { return QApplication::focusWidget(); }

// The right end of an edit, where a click lands after the last character.
void clickAtEnd(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 3, w->height() / 2));
}

class Form : public QDialog {
 public:
  Form() {
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{first, number, time, date, name}) {
      w->setLayoutDirection(Qt::LeftToRight);
      layout->addWidget(w);
    }
    number->setText(QStringLiteral("1"));
    time->setInputMask(QStringLiteral("99:99;_"));
    name->setEditable(true);
    name->setEditText(QStringLiteral("برنج"));
    resize(300, 200);
  }
  QLineEdit* first = new QLineEdit(this);
  QLineEdit* number = new QLineEdit(this);
  QLineEdit* time = new QLineEdit(this);
  DateEdit* date = new DateEdit(this);
  QComboBox* name = new QComboBox(this);
};

TEST(FieldEntry, APreFilledFieldEnteredByKeyOrByTheProgramIsReplacedByWhatIsTyped) {
  Form form;
  ASSERT_NE(showActive(&form), nullptr);
  // Moved to by the program, as Enter along a dialog's chain moves.
  focusOn(form.number);
  typeText(QStringLiteral("778899"));
  EXPECT_EQ(form.number->text(), QStringLiteral("778899"));
  // An editable combo box's text too.
  focusOn(form.name);
  typeText(QStringLiteral("چای"));
  EXPECT_EQ(form.name->currentText(), QStringLiteral("چای"));
  // Entered by Tab (backwards from the combo box to the date and the time).
  focusOn(form.date);
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  TRY_ASSERT_EQ(focus(), form.time);
  pressKey(Qt::Key_Tab, Qt::ShiftModifier);
  TRY_ASSERT_EQ(focus(), form.number);
  typeText(QStringLiteral("42"));
  EXPECT_EQ(form.number->text(), QStringLiteral("42"));
  // A click puts the caret where it was clicked: the typing goes on there.
  focusOn(form.first);
  clickAtEnd(form.number);
  TRY_ASSERT_EQ(focus(), form.number);
  typeText(QStringLiteral("7"));
  EXPECT_EQ(form.number->text(), QStringLiteral("427"));
}

TEST(FieldEntry, AMaskedFieldTakesTheDigitsFromItsFirstPlaceToFill) {
  Form form;
  ASSERT_NE(showActive(&form), nullptr);
  // Entered by the program: the caret at the first blank.
  focusOn(form.time);
  EXPECT_EQ(firstPlaceToFill(form.time), 0);
  EXPECT_EQ(form.time->cursorPosition(), 0);
  // Entered by a click beyond the blanks, and clicked again there after two digits.
  focusOn(form.first);
  clickAtEnd(form.time);
  TRY_ASSERT_EQ(focus(), form.time);
  typeText(QStringLiteral("09"));
  EXPECT_EQ(form.time->displayText(), QStringLiteral("09:__"));
  clickAtEnd(form.time);
  EXPECT_EQ(form.time->cursorPosition(), 3);
  typeText(QStringLiteral("30"));
  EXPECT_EQ(form.time->text(), QStringLiteral("09:30"));
  EXPECT_EQ(firstPlaceToFill(form.time), -1);

  // The date edit: a click beyond a date half typed goes on with its month.
  form.date->setDate(QString());
  focusOn(form.date);
  typeText(QStringLiteral("1405"));
  clickAtEnd(form.date);
  EXPECT_EQ(form.date->cursorPosition(), 5);
  typeText(QStringLiteral("0925"));
  EXPECT_EQ(form.date->text(), QStringLiteral("1405/09/25"));
}

}  // namespace
