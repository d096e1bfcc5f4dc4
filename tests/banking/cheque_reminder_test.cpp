// The due-cheque reminder's selection on both engines, as a table of cases:
// the range from today to the days ahead with both ends in, on the real
// calendar across the year's end; open cheques only; the kind by the boxes
// (both or neither: every kind); the count the main window's check takes; the
// sums over every row unless two are selected; and the settings' own file.

#include <gtest/gtest.h>

#include "banking/cheque_fixture.h"
#include "banking/cheque_reminder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"

namespace {

class ChequeReminderTest : public ChequeTest {
 protected:
  // Returns the cheque numbers in the model's own order, so comparing with an expected list checks
  // the sorting as well as the selection.
  QStringList listed(const QString& today, int days, bool paid, bool received) {
    ChequeReminderModel model;
    model.fill(db(), chequeReminderSelect(today, days, paid, received));
    QStringList numbers;
    for (int r = 0; r < model.rowCount(); ++r) numbers << model.record(r).shoomarehch;
    return numbers;
  }
  // The number doubles as the row's label in the expected lists: r or p for received or paid, then
  // month and day, or the status for rows that are not open.
  void add(const QString& number, const QString& kind, const QString& status, const QString& due, double amount = 10) {
    addRow(kind, status, amount, number, due);
  }
};

TEST_P(ChequeReminderTest, TheRangeTheStatusAndTheKindsSelectTheRowsListedAndCounted) {
  const QString received = words::received();
  const QString paid = words::paid();
  const QString open = words::chequeNotPassed();
  // Six days from 06/10 end on 06/16, so this row and r0617 each lie one day outside the range,
  // while r0610 and r0616 lie on its two ends.
  add(QStringLiteral("r0609"), received, open, QStringLiteral("1403/06/09"));
  add(QStringLiteral("r0610"), received, open, QStringLiteral("1403/06/10"));
  add(QStringLiteral("p0612"), paid, open, QStringLiteral("1403/06/12"));
  add(QStringLiteral("r0616"), received, open, QStringLiteral("1403/06/16"));
  add(QStringLiteral("r0617"), received, open, QStringLiteral("1403/06/17"));
  // This row and the next two are due on 06/11, inside the range, so their status alone can keep
  // them out.
  add(QStringLiteral("deposited"), received, words::chequeDeposited(), QStringLiteral("1403/06/11"));
  add(QStringLiteral("passed"), received, words::chequePassed(), QStringLiteral("1403/06/11"));
  add(QStringLiteral("spent"), received, words::chequeSpent(), QStringLiteral("1403/06/11"));
  // Six days from 1403/12/28 run over 12/29 and 12/30 and then 01/01 to 01/04, which takes this
  // row in and leaves r0105 out. With a last month of 29 days the range would reach 01/05 and list
  // both.
  add(QStringLiteral("p0104"), paid, open, QStringLiteral("1404/01/04"));
  add(QStringLiteral("r0105"), received, open, QStringLiteral("1404/01/05"));
  add(QStringLiteral("r1228"), received, open, QStringLiteral("1403/12/28"));
  struct Case {
    const char* name;
    QString today;
    int days;
    bool paid;
    bool received;
    QStringList expected;  // by due date, then kind
  };
  const QList<Case> cases = {
      {"both boxes", "1403/06/10", 6, true, true, {"r0610", "p0612", "r0616"}},
      {"neither box", "1403/06/10", 6, false, false, {"r0610", "p0612", "r0616"}},
      {"received only", "1403/06/10", 6, false, true, {"r0610", "r0616"}},
      {"paid only", "1403/06/10", 6, true, false, {"p0612"}},
      {"today only", "1403/06/10", 0, true, true, {"r0610"}},
      // 1403 is a leap year: its last month has 30 days.
      {"across the year's end", "1403/12/28", 6, true, true, {"r1228", "p0104"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(listed(c.today, c.days, c.paid, c.received), c.expected);
    ChequeReminderSettings s;
    // The settings keep the day count as text, as it is typed, so the number is converted here.
    // The count has to agree with the list for the same inputs, since the two are reached through
    // different calls.
    s.days = QString::number(c.days);
    s.paid = c.paid;
    s.received = c.received;
    EXPECT_EQ(chequeReminderCount(db(), c.today, s), c.expected.size());
  }
  // Every value is bound, none is part of the statement's text.
  const SqlFilter where = chequeReminderWhere(QStringLiteral("1403/12/28"), 6, false, true);
  // The range's end, 1404/01/04, is worked out before the query runs, so it has to turn up among
  // the values and its year nowhere in the text.
  EXPECT_FALSE(where.sql().contains(QStringLiteral("1404")));
  EXPECT_TRUE(where.values().contains(QStringLiteral("1404/01/04")));
  EXPECT_TRUE(where.values().contains(received));
  // A day count typed empty selects nothing; Persian digits count.
  ChequeReminderSettings empty;
  empty.days = QString();
  // An empty day count is not the same as zero days: zero would count r0610, which is due on that
  // very day, and give 1.
  EXPECT_EQ(chequeReminderCount(db(), QStringLiteral("1403/06/10"), empty), 0);
  EXPECT_EQ(chequeReminderDays(QStringLiteral("۱۲")), 12);
  // A blank text gives an empty optional and not 0, because 0 is a valid count that means today
  // only.
  EXPECT_FALSE(chequeReminderDays(QStringLiteral("  ")).has_value());
}

TEST_P(ChequeReminderTest, TheSumsCoverEveryRowUnlessTwoAreSelected) {
  const QString open = words::chequeNotPassed();
  add(QStringLiteral("a"), words::received(), open, kToday, 100);
  add(QStringLiteral("b"), words::paid(), open, kToday, 40);
  add(QStringLiteral("c"), words::received(), open, kToday, 1000);
  ChequeReminderModel model;
  model.fill(db(), chequeReminderSelect(kToday, 6, true, true));
  ASSERT_EQ(model.rowCount(), 3);
  // One selected row counts as no selection, so the sums still cover all three: 100 + 1000
  // received and 40 paid.
  const ChequeReminderSums all = chequeReminderSums(model, {0});
  EXPECT_EQ(all.received, 1100);
  EXPECT_EQ(all.paid, 40);
  EXPECT_EQ(chequeReminderSumText(all), QStringLiteral("چک های دریافتی: 1,100\r\nچک های پرداختی: 40"));
  int rowOfA = 0;
  int rowOfB = 0;
  // All three cheques share a due date, so the rows are looked up by number instead of relying on
  // where the sort puts them.
  for (int r = 0; r < 3; ++r) {
    if (model.record(r).shoomarehch == QStringLiteral("a")) rowOfA = r;
    if (model.record(r).shoomarehch == QStringLiteral("b")) rowOfB = r;
  }
  // Cheque c is left out of the selection, so received falls from 1100 to 100.
  const ChequeReminderSums two = chequeReminderSums(model, {rowOfA, rowOfB});
  EXPECT_EQ(two.received, 100);
  EXPECT_EQ(two.paid, 40);
}

TEST_P(ChequeReminderTest, TheSettingsLiveInThePanelStatesFile) {
  // A file left by an earlier run would hide the defaults checked next; the removal at the end
  // spares later tests the values saved here.
  QFile::remove(panelStatesPath());
  ChequeReminderSettings s = loadChequeReminderSettings();
  EXPECT_FALSE(s.autoRemind);
  EXPECT_EQ(s.days, QStringLiteral("6"));
  EXPECT_TRUE(s.paid);
  EXPECT_TRUE(s.received);
  EXPECT_FALSE(chequeReminderAutomatic());
  s.autoRemind = true;
  s.days = QStringLiteral("12");
  s.paid = false;
  saveChequeReminderSettings(s);
  // Read back through IniFile and not the loader, because a loader and a saver that used the same
  // wrong section or key would still agree with each other.
  const IniFile ini(panelStatesPath());
  EXPECT_EQ(ini.readString(QStringLiteral("frmCheckReminder"), QStringLiteral("edtDays")), QStringLiteral("12"));
  // Each fallback is the opposite of the expected value, here and for chkOutCheck, so a key that
  // was not written fails the check instead of passing by its default.
  EXPECT_TRUE(ini.readBool(QStringLiteral("frmCheckReminder"), QStringLiteral("ckkAuto"), false));
  EXPECT_FALSE(ini.readBool(QStringLiteral("frmCheckReminder"), QStringLiteral("chkOutCheck"), true));
  EXPECT_TRUE(chequeReminderAutomatic());
  const ChequeReminderSettings back = loadChequeReminderSettings();
  EXPECT_EQ(back.days, QStringLiteral("12"));
  EXPECT_FALSE(back.paid);
  // Never changed by the test, so it shows that saving the other fields leaves this one as it was.
  EXPECT_TRUE(back.received);
  QFile::remove(panelStatesPath());
}

INSTANTIATE_ENGINES(ChequeReminderTest);

}  // namespace
