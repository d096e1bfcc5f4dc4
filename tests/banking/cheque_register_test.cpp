// The register's list: the due-date colours, the archive placeholder row
// first with the rows numbered after it, and the "all" tab's cells of a
// transfer.

#include <gtest/gtest.h>

#include "banking/cheque_actions.h"
#include "banking/cheque_filter.h"
#include "banking/cheque_fixture.h"
#include "banking/cheque_texts.h"
#include "foundation/text/dates.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

TEST(ChequeColours, OpenAndDepositedChequesByTheirDueDate) {
  // A default QColor is invalid and differs from every real colour, so comparing with `none`
  // demands that no colour is given, not black or white.
  const QColor red(255, 130, 130), yellow(255, 255, 151), blue(183, 183, 255), none;
  struct Case {
    QString status;
    QString due;
    QColor colour;
  };
  const QString today = QStringLiteral("1403/02/10");
  // Written out instead of computed, so the colour cases do not lean on shamsiPlusDays; the last
  // check of this test ties the two together.
  const QString plus5 = QStringLiteral("1403/02/15");
  // The rows sit on the edges of each band: red up to and including today, yellow from 02/11 to
  // 02/15, blue from 02/16 on. Only open and deposited cheques are coloured; the other five
  // statuses get nothing even when due today or earlier.
  const Case cases[] = {
      {words::chequeNotPassed(), QStringLiteral("1403/02/09"), red},
      {words::chequeNotPassed(), today, red},
      {words::chequeDeposited(), QStringLiteral("1403/02/11"), yellow},
      {words::chequeNotPassed(), plus5, yellow},  // in exactly 5 days
      {words::chequeNotPassed(), QStringLiteral("1403/02/16"), blue},  // in 6 days
      {words::chequeDeposited(), QStringLiteral("1404/01/01"), blue},
      {words::chequePassed(), QStringLiteral("1403/02/09"), none},  // passed, due yesterday
      {words::chequeSpent(), today, none},
      {words::chequeCashPassed(), today, none},
      {words::chequeVoid(), today, none},
      {words::chequeTransfer(), today, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.status + QLatin1Char(' ') + c.due).toStdString());
    EXPECT_EQ(chequeRowColour(c.status, c.due, today, plus5), c.colour);
  }
  EXPECT_EQ(shamsiPlusDays(today, 5), plus5);
}

TEST(ChequeBankMenu, EachBankTakesAFreeAccessKey) {
  // Letters are given out in list order and compared without case: "Mellat" takes M, so "melli"
  // moves on to e, and "- Saman" skips the dash and the space to reach S. In "M&M" the letter is
  // already gone, so no key is marked, and its own ampersand is doubled to be shown as a
  // character.
  EXPECT_EQ(bankMenuCaptions({QStringLiteral("Mellat"), QStringLiteral("melli"), QStringLiteral("- Saman"),
                              QStringLiteral("M&M"), QStringLiteral("ملت"), QStringLiteral("ملی")}),
            (QStringList{QStringLiteral("&Mellat"), QStringLiteral("m&elli"), QStringLiteral("- &Saman"),
                         QStringLiteral("M&&M"), QStringLiteral("&ملت"), QStringLiteral("&ملی")}));
  // Only a is taken when "ba" is reached, so it still gets its first letter.
  EXPECT_EQ(bankMenuCaptions({QStringLiteral("ab"), QStringLiteral("ba")}),
            (QStringList{QStringLiteral("&ab"), QStringLiteral("&ba")}));
  // A name whose every letter is taken gets none.
  EXPECT_EQ(bankMenuCaptions({QStringLiteral("ab"), QStringLiteral("b"), QStringLiteral("ab")}),
            (QStringList{QStringLiteral("&ab"), QStringLiteral("&b"), QStringLiteral("ab")}));
}

using ChequeRegisterTest = ChequeTest;

TEST_P(ChequeRegisterTest, PlaceholderIsRowOneAndRefusedByEveryAction) {
  ChequeRow placeholder;
  placeholder.tarikh = words::dateMask();
  placeholder.sharh = QStringLiteral("بایگانی");
  placeholder.status = words::chequeArchivePlaceholder();
  {
    TestTransaction tx(db());
    // The code is given explicitly as -1, and the test reads the row back by it below with
    // cheque(-1); the two cheques that follow get their codes from posting.
    insertChequeRowWithCode(db(), QStringLiteral("checkk"), -1, testMoment(kToday + QStringLiteral("-08:00:00")),
                            placeholder);
    tx.commit();
  }
  const qint64 a = postCheque(false, 100);
  const qint64 b = postCheque(false, 200);

  ChequeListModel model;
  ChequeFilterChoices c = defaultChequeFilter(kTabReceived);
  fillChequeRegister(db(), nullptr, kTabReceived, c, false, kToday, model);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_TRUE(model.record(0).isPlaceholder());
  // The row column counts from one and includes the placeholder, while the model's index counts
  // from zero: cheque a at index 1 shows "2" and cheque b at index 2 shows "3".
  EXPECT_EQ(model.cellText(0, kChqRow), QStringLiteral("1"));
  EXPECT_EQ(model.record(1).code, a);
  EXPECT_EQ(model.cellText(1, kChqRow), QStringLiteral("2"));
  EXPECT_EQ(model.cellText(2, kChqRow), QStringLiteral("3"));

  // Only the placeholder row is listed when nothing else matches.
  c.personOn = true;
  // Both cheques were posted on kAli, so this filter drops them; the placeholder stays although it
  // names no person.
  c.person = kReza;
  fillChequeRegister(db(), nullptr, kTabReceived, c, false, kToday, model);
  EXPECT_EQ(model.rowCount(), 1);

  // Each pair is a record and the row number shown for it. An ordinary cheque is selected along
  // with the placeholder, so the loop also proves that one placeholder refuses the whole selection
  // and is not merely skipped.
  const QList<ChequeActionRow> rows{{cheque(-1), 1}, {cheque(b), 3}};
  // Taken once before the loop and compared once after it, so a write by any of the eight actions
  // would show, on cheque b as well.
  const auto before = books::snapshot(db());
  for (ChequeAction action : {ChequeAction::CashPass, ChequeAction::Deposit, ChequeAction::Pass,
                              ChequeAction::ReceivedBackToOpen, ChequeAction::PaidPass, ChequeAction::Void,
                              ChequeAction::DeleteCheque, ChequeAction::DeleteReceivedTransfer}) {
    // A new recorder for each action, so shown() has to hold this action's single message and
    // nothing from the one before.
    ScriptedMessages messages;
    const ChequeActionResult r = runChequeAction(ctx(), {action, false, QString(), false}, rows);
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(messages.shown(), QStringList{chqtext::placeholderRow()});
  }
  EXPECT_EQ(books::snapshot(db()), before);
}

TEST_P(ChequeRegisterTest, AllTabShowsATransferWithoutBankByDashes) {
  const qint64 cashTransfer = addRow(words::paid(), words::chequeTransfer(), 500, QStringLiteral("7"));
  // addRow always fills in kMellat, so the three bank columns are emptied by hand to get a
  // transfer that names no bank.
  db().exec(planted, QStringLiteral("UPDATE checkk SET bank='', shhesab='', bankhesab='' WHERE code=?"), {cashTransfer});
  const qint64 bankTransfer = addRow(words::received(), words::chequeTransfer(), 600, QStringLiteral("8"));
  db().exec(planted, QStringLiteral("UPDATE checkk SET shhesab='55' WHERE code=?"), {bankTransfer});
  const qint64 deposited = addRow(words::received(), words::chequeDeposited(), 700);

  ChequeListModel model;
  ChequeFilterChoices c = defaultChequeFilter(kTabAll);
  // The checks below address rows by index, and sorting by amount fixes that order: 500, 600, 700
  // at 0, 1, 2.
  c.sortField = 6;  // amount
  fillChequeRegister(db(), nullptr, kTabAll, c, false, kToday, model);
  ASSERT_EQ(model.rowCount(), 3);
  // This is the Arabic tatweel, not the ASCII hyphen; the two do not compare equal.
  const QString dash = QStringLiteral("ـ");
  EXPECT_EQ(model.record(0).code, cashTransfer);
  EXPECT_EQ(model.cellText(0, kChqStatus), QStringLiteral("حواله"));
  EXPECT_EQ(model.cellText(0, kChqBankhesab), dash);
  EXPECT_EQ(model.cellText(0, kChqAccount), dash);
  EXPECT_EQ(model.cellText(0, kChqBank), dash);
  EXPECT_EQ(model.record(0).status, words::chequeTransfer()) << "the stored row keeps its status";
  // The status word changes for every transfer on this tab, but the dashes depend on the empty
  // columns: this transfer has a bank and an account number, and both are shown as stored.
  EXPECT_EQ(model.cellText(1, kChqStatus), QStringLiteral("حواله"));
  EXPECT_EQ(model.cellText(1, kChqBank), kMellat);
  EXPECT_EQ(model.cellText(1, kChqAccount), QStringLiteral("55"));
  EXPECT_EQ(model.record(2).code, deposited);
  EXPECT_EQ(model.cellText(2, kChqStatus), words::chequeDeposited());
  EXPECT_EQ(model.cellText(2, kChqAmount), QStringLiteral("700"));
  // addRow makes a cheque due kToday by default, and a deposited cheque due today falls in the red
  // band.
  EXPECT_EQ(model.rowColour(2), QColor(255, 130, 130));

  // Other tabs show the stored status.
  ChequeFilterChoices t = defaultChequeFilter(kTabTransfersPaid);
  fillChequeRegister(db(), nullptr, kTabTransfersPaid, t, false, kToday, model);
  // The 600 transfer is a received one and the 700 cheque is only deposited, so the paid 500
  // transfer is left alone here. Its empty bank stays empty, as the dashes belong to the "all"
  // tab.
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.cellText(0, kChqStatus), words::chequeTransfer());
  EXPECT_EQ(model.cellText(0, kChqBank), QString());
}

// TEST_P bodies run only for an instantiated suite; without this line the two register tests would
// not run, while the plain TEST cases above need none.
INSTANTIATE_ENGINES(ChequeRegisterTest);

}  // namespace
