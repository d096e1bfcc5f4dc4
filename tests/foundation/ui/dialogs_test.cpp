/*
 * Checks the message box, the larger dialog, the input box and the date-range dialog by building
 * them, sending keys and clicks, and reading results and geometry. Where a test builds the box
 * itself, it can look at it between keys; where a blocking routine is called, the click that will
 * close its dialog is arranged first. In the input box and date-range tests a ScriptedMessages
 * member takes the messages raised. The working date and the message handler are held outside the
 * dialogs, so they are cleared or restored afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>

#include "foundation/message_routines.h"
#include "foundation/messages.h"
#include "foundation/text/captions.h"
#include "foundation/text/dates.h"
#include "foundation/text/digits.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/ui/dialog_box.h"
#include "foundation/ui/dialog_buttons.h"
#include "foundation/ui/dialog_message_handler.h"
#include "foundation/ui/input_box.h"
#include "foundation/ui/message_box.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"

namespace {

QPushButton* button(QWidget* dialog, const char* name) { return dialog->findChild<QPushButton*>(QLatin1String(name)); }

// ---- the message box and the dialog ---------------------------------------

TEST(MessageBox, ButtonsStandInOrderAndTouch) {
  // The buttons are a set of bits, so naming Cancel first can't affect the order on screen. Font
  // size 8 is shown as 10, while the 14 asked for further down is kept.
  MsgBoxRequest r{QLatin1Char('w'), QStringLiteral("cap"), QStringLiteral("text"), 8, MB_CANCEL | MB_YES | MB_NO};
  MessageBox box(r);
  EXPECT_EQ(box.windowTitle(), QStringLiteral("cap"));
  EXPECT_EQ(box.Lblmess->text(), QStringLiteral("text"));
  EXPECT_EQ(box.Lblmess->font().pointSize(), 10);
  EXPECT_EQ(box.layoutDirection(), Qt::RightToLeft);
  EXPECT_FALSE(box.Animate1->pixmap().isNull());
  QPushButton* yes = button(&box, "btnYes");
  QPushButton* no = button(&box, "btnNo");
  QPushButton* cancel = button(&box, "btnCancel");
  ASSERT_TRUE(yes && no && cancel);
  EXPECT_EQ(box.buttons().size(), 3u);
  // Read from the right: Yes, No, Cancel, touching.
  EXPECT_EQ(yes->x() + yes->width(), box.width() - 8);
  EXPECT_EQ(no->x() + no->width(), yes->x());
  EXPECT_EQ(cancel->x() + cancel->width(), no->x());
  EXPECT_GT(box.Animate1->x(), box.Lblmess->x());  // the picture at the right
  EXPECT_EQ(yes->text(), drawnCaption(dialogButtonCaption(MB_YES)).text);
  EXPECT_EQ(yes->y(), 120);

  MessageBox retry({QLatin1Char('x'), QString(), QStringLiteral("t"), 14, MB_OK | MB_RETRY});
  EXPECT_EQ(button(&retry, "btnRetry")->width(), button(&retry, "btnOk")->width() + 18);
  EXPECT_EQ(retry.Lblmess->font().pointSize(), 14);
  EXPECT_TRUE(retry.Animate1->pixmap().isNull());  // an unknown kind has no picture
}

struct CloseCase {
  const char* name;
  int buttons;
  bool noAsDefault;
  int key;  // pressed on the focused control
  int expected;
};

class MessageBoxClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(MessageBoxClose, ResultOfTheKey) {
  const CloseCase& c = GetParam();
  MessageBox box({QLatin1Char('i'), QStringLiteral("c"), QStringLiteral("t"), 10, c.buttons, 0, 0, c.noAsDefault});
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box, kSettleMs));
  // The key goes to the control with the focus, so the box must be active and have given the focus
  // to a button first. That choice of button is part of what is tested.
  TRY_ASSERT_NE(QApplication::focusWidget(), nullptr);
  pressKey(QApplication::focusWidget(), c.key);
  EXPECT_EQ(box.result(), c.expected);
  TRY_EXPECT_FALSE(box.isVisible());
}

// Enter and Space press the button that got the focus: Yes before No unless noAsDefault is set,
// and Retry before Cancel. Escape gives MR_CANCEL even on boxes without a Cancel button, and on a
// Yes/No box it must not count as No.
INSTANTIATE_TEST_SUITE_P(Keys, MessageBoxClose,
                         ::testing::Values(CloseCase{"enter_takes_yes", MB_YESNO, false, Qt::Key_Return, MR_YES},
                                           CloseCase{"no_as_default", MB_YESNO, true, Qt::Key_Return, MR_NO},
                                           CloseCase{"escape_is_cancel_not_no", MB_YESNO, false, Qt::Key_Escape, MR_CANCEL},
                                           CloseCase{"escape_on_ok_box", MB_OK, false, Qt::Key_Escape, MR_CANCEL},
                                           CloseCase{"space_on_retry_first", MB_RETRY | MB_CANCEL, false, Qt::Key_Space,
                                                     MR_RETRY}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBox, ClosingTheWindowGivesCancel) {
  MessageBox box({QLatin1Char('e'), QString(), QStringLiteral("t"), 10, MB_YESNO});
  box.show();
  // The box offers only Yes and No, yet closing it must leave a defined result, the same as
  // Escape.
  box.close();
  EXPECT_EQ(box.result(), MR_CANCEL);
}

TEST(MessageBox, LongMessageMakesTheBoxTaller) {
  QString text;
  for (int i = 0; i < 40; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  MessageBox box({QLatin1Char('i'), QString(), text, 10, MB_OK});
  QPushButton* ok = button(&box, "btnOk");
  EXPECT_GT(box.height(), 159);
  // The label grows with its text and the button moves down, so the two may meet but not overlap.
  EXPECT_GE(ok->y(), box.Lblmess->geometry().bottom());
  EXPECT_EQ(box.Lblmess->toolTip(), box.Lblmess->text());
}

TEST(Dialog, ButtonsGapFontAndDirection) {
  DlgRequest r;
  r.kind = 2;
  r.caption = QStringLiteral("cap");
  r.text = QStringLiteral("a\r\nb");
  r.buttons = MB_YESNO;
  r.fontSize = 8;
  // Bits 1 and 4 ask for bold and underline together; italic has to stay off.
  r.fontStyle = 1 | 4;
  // Makes the message text read left to right, while the buttons and the picture still stand from
  // the right.
  r.direction = 0;
  DialogBox dlg(r);
  QPushButton* yes = button(&dlg, "btnYes");
  QPushButton* no = button(&dlg, "btnNo");
  // Read from the right: Yes, then No 7 further; the picture at the right.
  EXPECT_EQ(yes->x() + yes->width(), dlg.width() - 8);
  EXPECT_EQ(no->x() + no->width(), yes->x() - 7);
  // Null when the message is shown in the scrolling memmess instead, so it is checked before it is
  // read.
  ASSERT_NE(dlg.lblmess, nullptr);
  EXPECT_GT(dlg.picture->x(), dlg.lblmess->x());
  EXPECT_EQ(dlg.lblmess->text(), QStringLiteral("a\nb"));
  EXPECT_EQ(dlg.lblmess->font().pointSize(), 10);
  EXPECT_TRUE(dlg.lblmess->font().bold());
  EXPECT_TRUE(dlg.lblmess->font().underline());
  EXPECT_FALSE(dlg.lblmess->font().italic());
  EXPECT_EQ(dlg.lblmess->layoutDirection(), Qt::LeftToRight);
  EXPECT_FALSE(dlg.picture->pixmap().isNull());
  QTest::mouseClick(no, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), MR_NO);
}

// A question, a warning or a short report shows as plain text, the dialog
// grown to hold it whole; only a report too long for the screen scrolls.
TEST(Dialog, OnlyALongReportScrolls) {
  QStringList lines;
  for (int i = 1; i <= 40; ++i) lines << QStringLiteral("ردیف %1 وارد نشد: نام شخص تکراری است").arg(i);
  const QString report = lines.join(QStringLiteral("\r\n"));
  const struct {
    const char* name;
    QString text;
    bool scrolls;
  } cases[] = {
      {"question", QStringLiteral("آیا تغییرات به صورت دائمی ذخیره شوند؟"), false},
      {"keyboard warning", persianDigitsWarningText(), false},
      {"short import report", QStringList(lines.mid(0, 8)).join(QStringLiteral("\r\n")), false},
      {"import report", report, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DlgRequest r;
    r.kind = 1;
    r.text = c.text;
    r.buttons = MB_YESNO;
    DialogBox dlg(r);
    // Lines are passed with CR LF between them and the dialog shows a single LF, so the expected
    // text is changed the same way.
    QString shown = c.text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Just one of the two message controls is made: memmess for text that scrolls, lblmess for the
    // rest. The other stays null.
    if (c.scrolls) {
      ASSERT_NE(dlg.memmess, nullptr);
      EXPECT_EQ(dlg.lblmess, nullptr);
      EXPECT_EQ(dlg.memmess->toPlainText(), shown);
      EXPECT_TRUE(dlg.memmess->isReadOnly());
      EXPECT_EQ(dlg.memmess->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      EXPECT_EQ(dlg.memmess->palette().color(QPalette::Base), QColor(222, 233, 250));
    } else {
      ASSERT_NE(dlg.lblmess, nullptr);
      EXPECT_EQ(dlg.memmess, nullptr);
      EXPECT_EQ(dlg.lblmess->text(), shown);
      EXPECT_TRUE(dlg.lblmess->wordWrap());
      // The whole text fits where it stands, above the buttons: nothing is
      // cut off or covered.
      EXPECT_LE(dlg.lblmess->heightForWidth(dlg.lblmess->width()), dlg.lblmess->height());
      for (QPushButton* b : dlg.buttons()) EXPECT_LE(dlg.lblmess->geometry().bottom(), b->y());
    }
    for (QPushButton* b : dlg.buttons()) EXPECT_LE(b->geometry().bottom(), dlg.height());
    // The limit holds for all four cases, so the 40-line report has to scroll where the eight-line
    // one may grow the dialog.
    EXPECT_LE(dlg.height(), 700);
  }
}

// ---- the program's handler runs the real dialogs ----------------------------------

// Clicks the named button of the modal dialog once it is up.
void clickWhenShown(const char* name) {
  // Has to be called before the routine that opens the dialog, since that call doesn't return
  // until the dialog closes. The pointer is captured, not the characters, so the name must outlive
  // the wait; a literal does.
  onNextModal([name](QWidget* modal) {
    QTest::mouseClick(modal->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
  });
}

TEST(DialogMessageHandler, RoutinesReachTheRealDialogs) {
  DialogMessageHandler handler;
  // The new handler is a local object, so the earlier one is saved and set again at the end;
  // otherwise later messages would go to a destroyed handler.
  MessageHandler* previous = messageHandler();
  setMessageHandler(&handler);

  clickWhenShown("btnNo");
  EXPECT_EQ(showMsgBox(QLatin1Char('w'), QStringLiteral("c"), QStringLiteral("t"), 10, MB_YESNO), MR_NO);
  clickWhenShown("btnAll");
  EXPECT_EQ(showDlg(2, QStringLiteral("c"), QStringLiteral("t"), MB_OK | MB_ALL), MR_ALL);

  // A password comes back with its case and every character.
  onNextModal([](QWidget* window) {
    auto* box = qobject_cast<InputBox*>(window);
    ASSERT_TRUE(box);
    typeText(box->edttext, QStringLiteral("PaSs'\"[۱] x"));
    QTest::mouseClick(box->BitBtn1, Qt::LeftButton);
  });
  InputBoxRequest r;
  r.caption = QStringLiteral("c");
  // This format changes nothing: capitals, quotes, brackets and the Persian digit come back as
  // typed, where stext would lower the case and rewrite brackets and digits.
  r.format = spasswprdtext;
  EXPECT_EQ(inputBox(r), QStringLiteral("PaSs'\"[۱] x"));

  setMessageHandler(previous);
}

// ---- the input box --------------------------------------------------------------

class InputBoxTest : public DataFolderFixture {
 protected:
  // Common request for a format. It leaves acceptEmpty at its default, and the tests rely on that
  // to have empty text refused.
  InputBoxRequest request(int format) {
    InputBoxRequest r;
    r.caption = QStringLiteral("cap");
    r.prompt = QStringLiteral("prompt");
    r.format = format;
    r.maxDigits = 15;
    r.decimalsAllowed = true;
    return r;
  }
  void ok(InputBox& box) { QTest::mouseClick(box.BitBtn1, Qt::LeftButton); }
  // Collects the messages that the boxes raise, so a refusal can be checked by its text. Each test
  // gets a new one with its fixture.
  ScriptedMessages messages_;
};

TEST_F(InputBoxTest, NumberZeroAcceptedEmptyAndCancel) {
  {
    InputBox box(request(snum));
    typeText(box.edttext, QStringLiteral("0"));
    ok(box);
    EXPECT_EQ(box.result(), MR_OK);
    EXPECT_EQ(box.resultText(), QStringLiteral("0"));
  }
  {
    InputBoxRequest r = request(stext);
    r.acceptEmpty = true;
    InputBox box(r);
    ok(box);
    // An accepted empty answer comes back as a lone double quote, which lets a caller tell it from
    // Cancel, whose text is empty.
    EXPECT_EQ(box.resultText(), QStringLiteral("\""));
  }
  {
    InputBox box(request(stext));
    typeText(box.edttext, QStringLiteral("abc"));
    QTest::mouseClick(box.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(box.result(), MR_CANCEL);
    EXPECT_EQ(box.resultText(), QString());
  }
  EXPECT_TRUE(messages_.shown().isEmpty());
}

TEST_F(InputBoxTest, EmptyTextKeepsTheBoxOpen) {
  InputBox box(request(stext));
  box.show();
  ok(box);
  TRY_EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(messages_.last(), QStringLiteral(" هیچ اطلاعاتی وارد نشده"));
}

TEST_F(InputBoxTest, TextIsTrimmedCleanedAndLowerCased) {
  InputBox box(request(stext));
  EXPECT_EQ(box.edttext->layoutDirection(), Qt::RightToLeft);
  typeText(box.edttext, QStringLiteral("  AbC\" ۱۲  "));
  // Case and leading blanks are dealt with while typing; the Persian digits and trailing blanks
  // are still there.
  EXPECT_EQ(box.edttext->text(), QStringLiteral("abc\" ۱۲  "));  // quotes as typed, no leading blanks
  box.edttext->setText(box.edttext->text() + QStringLiteral("'x[y]"));  // as a paste would
  ok(box);
  // On OK the digits become Latin and the square brackets round ones. The quotes stay, and the
  // blanks that were trailing are now inside the text and are kept.
  EXPECT_EQ(box.resultText(), QStringLiteral("abc\" 12  'x(y)"));
}

TEST_F(InputBoxTest, PercentOfTheBaseAmount) {
  InputBoxRequest r = request(snum_sprator);
  r.percentBase = 200000;
  InputBox box(r);
  typeText(box.edttext, QStringLiteral("15"));
  typeChar(box.edttext, QLatin1Char('%'), Qt::ShiftModifier);
  // 15 percent of 200,000 is 30,000, which replaces the typed 15.
  EXPECT_EQ(box.edttext->text(), QStringLiteral("30,000"));
  box.edttext->setText(QStringLiteral("150"));
  // Queued before the key that raises it. The letter d works as the percent sign does, and 150 is
  // over 100, so the text has to stay; OK then takes it as a plain amount.
  messages_.expect(QStringLiteral("درصد وارد شده بیشتر از 100 می باشد"), MR_NO);
  typeChar(box.edttext, QLatin1Char('d'));
  EXPECT_EQ(box.edttext->text(), QStringLiteral("150"));
  ok(box);
  EXPECT_EQ(box.resultText(), QStringLiteral("150"));
}

TEST_F(InputBoxTest, DateFormatTypesIntoTheMask) {
  // The letter w below counts from this date. It is cleared at the end of the test because it is
  // held outside the box.
  setWorkingDate(QStringLiteral("1403/05/10"));
  InputBox box(request(starikh));
  box.show();
  EXPECT_EQ(box.edttext->text(), emptyDateMask());
  EXPECT_EQ(box.edttext->layoutDirection(), Qt::LeftToRight);
  focusOn(box.edttext);
  typeText(QStringLiteral("09250514"));  // the day typed first: a year the books never hold
  EXPECT_EQ(box.edttext->text(), QStringLiteral("0925/05/14"));
  ok(box);
  TRY_EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(messages_.last(), QStringLiteral("تاریخ وارد شده درست نمی باشد"));
  // The rejected text doesn't matter to the shortcut, which counts from the working date,
  // 1403/05/10, and so gives 1403/05/05.
  typeChar(box.edttext, QLatin1Char('w'));  // five days back
  ok(box);
  EXPECT_EQ(box.resultText(), QStringLiteral("1403/05/05"));

  InputBox written(request(starikh));
  written.show();
  focusOn(written.edttext);
  typeText(QStringLiteral("14050925"));  // as a date is written
  ok(written);
  EXPECT_EQ(written.resultText(), QStringLiteral("1405/09/25"));
  setWorkingDate(QString());
}

TEST_F(InputBoxTest, EnterWalksBetweenEditAndButtons) {
  InputBox box(request(stext));
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box, kSettleMs));
  typeText(box.edttext, QStringLiteral("x"));
  // Shift with Enter moves the focus round from the edit to Cancel, to OK and back, without
  // answering the box or pressing a button.
  pressKey(box.edttext, Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_TRUE(box.BitBtn2->hasFocus());
  pressKey(box.BitBtn2, Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_TRUE(box.BitBtn1->hasFocus());
  pressKey(box.BitBtn1, Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_TRUE(box.edttext->hasFocus());
  // One Enter in the edit answers the box.
  pressKey(box.edttext, Qt::Key_Return);
  TRY_EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(box.result(), MR_OK);
  EXPECT_EQ(box.resultText(), QStringLiteral("x"));
}

// A value typed and Enter answers the box at once, whatever it asks: a text
// (a group's or a bank's name, an account number, a backup's name), an
// amount (an opening balance), a number, a date. What the box refuses keeps
// it open, the edit still with the keyboard.
TEST_F(InputBoxTest, OneEnterAnswersTheBox) {
  struct Case {
    const char* name;
    int format;
    QString typed;
    QString answer;
  };
  const std::vector<Case> cases = {
      {"text", stext, QStringLiteral("ملی جاری"), QStringLiteral("ملی جاری")},
      {"left-to-right text", sengtext, QStringLiteral("12-345"), QStringLiteral("12-345")},
      {"amount", snum_sprator, QStringLiteral("1500000"), QStringLiteral("1,500,000")},
      {"number", snum, QStringLiteral("12"), QStringLiteral("12")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputBox box(request(c.format));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box, kSettleMs));
    focusOn(box.edttext);
    typeText(c.typed);
    pressKey(Qt::Key_Return);
    TRY_EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), MR_OK);
    EXPECT_EQ(box.resultText(), c.answer);
  }
  InputBox empty(request(stext));
  empty.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&empty, kSettleMs));
  focusOn(empty.edttext);
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(messages_.wasShown(QStringLiteral("هیچ اطلاعاتی وارد نشده")));
  EXPECT_TRUE(empty.isVisible());
  TRY_EXPECT_EQ(QApplication::focusWidget(), empty.edttext);
}

// ---- the date-range dialog -------------------------------------------------------

class DateRange : public DataFolderFixture {
 protected:
  void SetUp() override {
    DataFolderFixture::SetUp();
    // The base for the preset range and the letter shortcuts in this group. It falls early in
    // 1404, so counting back crosses into leap year 1403.
    setWorkingDate(QStringLiteral("1404/01/20"));
  }
  void TearDown() override { setWorkingDate(QString()); }
  ScriptedMessages messages_;
};

// A range typed from the keyboard: Enter after the first date goes to the
// second, and Enter on the second answers the dialog, as its OK does.
TEST_F(DateRange, EnterOnTheRangesEndAnswersTheDialog) {
  DateRangeDialog dlg(false);
  dlg.setRange(QString(), QString());
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, kSettleMs));
  focusOn(dlg.edtt1);
  typeText(QStringLiteral("14040105"));
  pressKey(Qt::Key_Return);
  // Has to be settled before more is typed, as the typing below goes to the focused box. Without
  // the wait the second date could land in the first box.
  TRY_ASSERT_EQ(QApplication::focusWidget(), dlg.edtt2);
  EXPECT_TRUE(dlg.isVisible());
  typeText(QStringLiteral("14040120"));
  pressKey(Qt::Key_Return);
  TRY_EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), kDateRangeChosen);
  EXPECT_EQ(dlg.edtt1->text(), QStringLiteral("1404/01/05"));
  EXPECT_EQ(dlg.edtt2->text(), QStringLiteral("1404/01/20"));
}

TEST_F(DateRange, PresetRangeAndChosenDates) {
  DateRangeDialog dlg(true);
  dlg.show();
  // Twenty days back from 1404/01/20 is 1403/12/30, and twenty more is the 10th.
  EXPECT_EQ(dlg.edtt1->text(), QStringLiteral("1403/12/10"));  // 40 days back over the leap day
  EXPECT_EQ(dlg.edtt2->text(), QStringLiteral("1404/01/20"));
  typeChar(dlg.edtt1, QLatin1Char('f'));
  EXPECT_EQ(dlg.edtt1->text(), QStringLiteral("1403/12/20"));
  QTest::mouseClick(dlg.ud2->upButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.edtt2->text(), QStringLiteral("1404/01/21"));
  QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), kDateRangeChosen);
}

TEST_F(DateRange, NoRangeCancelAndBadDate) {
  {
    DateRangeDialog dlg(false);
    // setRange takes a date that doesn't exist; the day is only checked on OK.
    dlg.setRange(QStringLiteral("1404/12/30"), QStringLiteral("1405/01/01"));
    dlg.show();
    QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    TRY_EXPECT_TRUE(dlg.isVisible());  // 1404 has no 30 Esfand
    EXPECT_EQ(messages_.last(), QStringLiteral("روز وارد شده درست نمی باشد"));
    QTest::mouseClick(dlg.CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(dlg.edtt1->isEnabled());
    EXPECT_FALSE(dlg.ud2->isEnabled());
    EXPECT_FALSE(dlg.Label1->isEnabled());
    // With no range asked for, the bad date no longer holds OK back.
    QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), kDateRangeNone);
  }
  {
    DateRangeDialog dlg(true);
    dlg.show();
    pressKey(dlg.edtt1, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), kDateRangeCancelled);
  }
}

TEST_F(DateRange, EnterMovesToTheNextDate) {
  DateRangeDialog dlg(true);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, kSettleMs));
  dlg.edtt1->setFocus();
  // Both dates are already preset, yet Enter in the first only moves on; it doesn't answer the
  // dialog.
  pressKey(dlg.edtt1, Qt::Key_Return);
  TRY_EXPECT_TRUE(dlg.edtt2->hasFocus());
  TRY_EXPECT_TRUE(dlg.isVisible());
}

TEST_F(DateRange, OutTextsOnlyForARange) {
  // A marker text that shows whether the call wrote to its arguments.
  QString from = QStringLiteral("keep"), to = QStringLiteral("keep");
  clickWhenShown("BitBtn1");
  EXPECT_EQ(getDateRangeFrom(from, to, QStringLiteral("1404/01/01"), QStringLiteral("1404/01/05")), kDateRangeChosen);
  EXPECT_EQ(from, QStringLiteral("1404/01/01"));
  EXPECT_EQ(to, QStringLiteral("1404/01/05"));
  // Both are reset, since the call above has filled them. Cancel must leave them as they are.
  from = to = QStringLiteral("keep");
  clickWhenShown("BitBtn2");
  EXPECT_EQ(getDateRange(from, to), kDateRangeCancelled);
  EXPECT_EQ(from, QStringLiteral("keep"));
}

}  // namespace
