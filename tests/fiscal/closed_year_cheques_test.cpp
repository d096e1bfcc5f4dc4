// Cheques of a year closed by the new-year command and carried into the next
// one, on both engines. The command switches at 11:37:12 on 1404/01/15, so the
// closed year ends in the middle of that day and the cheques entered that
// morning are its own. What would take one of the closed year's ledger rows
// away in the new year (the void of a paid cheque, the back to open of a
// received cheque spent on a person in that year) is refused with the closed
// year's text and moves neither the closed year's rows nor what the switch
// carried; a void asked of a received cheque is refused by its kind. The
// roads that post at the new year's moment stay open: a pass of the closed
// year's cheque, and a void or back to open of what the new year wrote.

#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include "banking/cheque_actions.h"
#include "banking/cheque_entry.h"
#include "banking/cheque_postings.h"
#include "banking/cheque_texts.h"
#include "banking/cheque_writers.h"
#include "books/fiscal_year.h"
#include "books/postings.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "fiscal/database_backup.h"
#include "fiscal/new_year.h"
#include "persons/statement_lines.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kAli = QStringLiteral("علی");
const QString kReza = QStringLiteral("رضا");
const QString kMellat = QStringLiteral("ملت");
const QString kSwitchDay = QStringLiteral("1404/01/15");
const QString kSwitchTime = QStringLiteral("11:37:12");
const QString kClosedYearDeleteRefusal =
    QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد");

QString g_day;
QString g_time;

// The tables a cheque's action may write, and the years' rows.
const char* const kBooksTables[] = {"checkk",    "ashkhas",   "ashkhas2",   "mashkhas",        "mashkhas2",
                                    "sandoogh",  "bank",      "asandooghs", "WDeletedRecords", "NYYearInfo",
                                    "NYOldTotals", "NYBanks", "NYCashHolders"};

// Answers every question Yes, as a user going through a run would, and keeps
// what was shown and which texts were questions.
class AnswerYes : public MessageHandler {
 public:
  AnswerYes() : previous_(messageHandler()) { setMessageHandler(this); }
  ~AnswerYes() override { setMessageHandler(previous_); }
  int msgBox(const MsgBoxRequest& r) override { return answer(r.text, r.buttons); }
  int dlg(const DlgRequest& r) override { return answer(r.text, r.buttons); }
  QString input(const InputBoxRequest& r) override {
    ADD_FAILURE() << "unexpected input box: " << r.prompt.toStdString();
    return QString();
  }
  QStringList shown;
  QStringList questions;

 private:
  int answer(const QString& text, int buttons) {
    shown << text;
    if (buttons == MB_OK || buttons == 0) return MR_OK;
    questions << text;
    return MR_YES;
  }
  MessageHandler* previous_;
};

class ClosedYearChequesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The installation's first login, six months before the switch.
    g_day = QStringLiteral("1403/07/01");
    g_time = QStringLiteral("08:00:00");
    FiscalYearGuard::setClock([] { return g_day; }, [] { return g_time; });
    Session::instance().logIn(sessiontext::administrator(), fullRights());
    makeFirstYear(db());
    TestTransaction fixtures(db());
    for (const QString& name : {kAli, kReza}) {
      PersonRow p;
      p.esm = name;
      p.gooroh = words::groupAll();
      p.tarikh = g_day + QStringLiteral("-08:00:00");
      insertPerson(db(), QStringLiteral("mashkhas"), p);
    }
    insertBank(db(), QStringLiteral("bank"), kMellat, QStringLiteral("123-456"), 0, QString());
    fixtures.commit();

    // The morning of the switch's day, in the year about to close.
    g_day = kSwitchDay;
    paidToAli_ = postChequeAt(QStringLiteral("09:10:00"), true, 1'000, kAli);
    paidVoidedThen_ = postChequeAt(QStringLiteral("09:11:00"), true, 3'000, kAli);
    at(QStringLiteral("09:12:00"));
    EXPECT_EQ(act(ChequeAction::Void, paidVoidedThen_).done, 1);
    spentOnAli_ = postChequeAt(QStringLiteral("09:13:00"), false, 2'000, kReza);
    at(QStringLiteral("09:14:00"));
    handOverToAli(spentOnAli_);
    receivedOpen_ = postChequeAt(QStringLiteral("09:16:00"), false, 5'000, kReza);
    expectBalanced();

    // The new-year command at the time of day the clock shows.
    at(kSwitchTime);
    ScriptedMessages m;
    NewYearHooks hooks;
    hooks.chooseBackup = [this](const QString&) {
      return QDir(fresh().dir()).filePath(QStringLiteral("closing") + backupExtension(db()));
    };
    ASSERT_EQ(runNewYear(db(), QStringLiteral("1404"), kSwitchDay, hooks), NewYearResult::Created)
        << qPrintable(m.shown().join(QLatin1Char('\n')));
    start_ = FiscalYearGuard::getCurrentYearStart(db());
    ASSERT_EQ(start_, kSwitchDay + QLatin1Char('-') + kSwitchTime);
    newYear_ = FiscalYearGuard::getActiveYearId(db()).toLongLong();

    closedAtSwitch_ = closedYear();
    carriedAtSwitch_ = carried();
    // What the switch carried is what the closed year's rows add up to.
    ASSERT_EQ(closedAtSwitch_, QStringLiteral("%1 rows 2 sum 3000 | %2 rows 2 sum -7000").arg(kAli, kReza));
    ASSERT_EQ(carriedAtSwitch_, QStringLiteral("in 5000 out 1000 debit 3000 credit 7000"));
    at(QStringLiteral("11:40:00"));
  }
  void TearDown() override {
    Session::instance().reset();
    FiscalYearGuard::resetClock();
    EngineTest::TearDown();
  }

  // Postings stamped by the clock, as the windows post them.
  PostingContext ctx() { return PostingContext{db(), sessiontext::administrator(), QString()}; }
  void at(const QString& time) { g_time = time; }

  qint64 postChequeAt(const QString& time, bool paid, double amount, const QString& person) {
    at(time);
    ChequeEntry e;
    e.paid = paid;
    e.person = person;
    e.due = kSwitchDay;
    e.bank = kMellat;
    e.number = QString::number(static_cast<qint64>(amount));
    e.sharh = QStringLiteral("شرح");
    e.account = QStringLiteral("12-34");
    e.amount = amount;
    ScriptedMessages m;
    const std::optional<qint64> code = saveNewCheque(ctx(), e);
    EXPECT_TRUE(code.has_value()) << qPrintable(m.shown().join(QLatin1Char('\n')));
    return code.value_or(0);
  }
  // Spent on Ali's account from his statement.
  void handOverToAli(qint64 code) {
    StatementBook ali;
    ali.person = kAli;
    ScriptedMessages m;
    EXPECT_EQ(handOverCheques(ctx(), ali, {code}, QStringLiteral("خرج")).posted, 1)
        << qPrintable(m.shown().join(QLatin1Char('\n')));
  }
  ChequeActionResult act(ChequeAction action, qint64 code, AnswerYes* answers = nullptr) {
    std::optional<AnswerYes> own;
    if (!answers) answers = &own.emplace();
    ChequeActionRequest r;
    r.action = action;
    const std::optional<ChequeRecord> record = readCheque(db(), QStringLiteral("checkk"), code);
    EXPECT_TRUE(record.has_value()) << "cheque " << code;
    const ChequeActionResult result = runChequeAction(ctx(), r, {{record.value_or(ChequeRecord{}), 2}});
    last_ = answers->shown;
    return result;
  }

  // The closed year's rows of each person's ledger: their count and sum.
  QString closedYear() {
    QStringList persons;
    for (const QString& person : {kAli, kReza}) {
      QSqlQuery q = db().query(QStringLiteral("SELECT count(*), COALESCE(sum(mondehf), 0) FROM ashkhas "
                                              "WHERE esmcode = ? AND tarikh < ?"),
                               {person, start_});
      q.next();
      persons << QStringLiteral("%1 rows %2 sum %3")
                     .arg(person)
                     .arg(q.value(0).toLongLong())
                     .arg(q.value(1).toDouble());
    }
    return persons.join(QStringLiteral(" | "));
  }
  // What the switch carried into the new year: its open cheques and the
  // persons' balances.
  QString carried() {
    QSqlQuery q = db().query(QStringLiteral("SELECT checkIn_init, checkOut_init, debit_init, credit_init "
                                            "FROM NYOldTotals WHERE yearId = ?"),
                             {newYear_});
    if (!q.next()) return QStringLiteral("no carried row");
    return QStringLiteral("in %1 out %2 debit %3 credit %4")
        .arg(q.value(0).toDouble())
        .arg(q.value(1).toDouble())
        .arg(q.value(2).toDouble())
        .arg(q.value(3).toDouble());
  }
  double bankBalance() {
    return db().scalar(QStringLiteral("SELECT moojodi FROM bank WHERE Esmbank = ?"), {kMellat}).toDouble();
  }
  double balance(const QString& person) {
    return db().scalar(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm = ?"), {person}).toDouble();
  }
  QString status(qint64 code) {
    return db().scalar(QStringLiteral("SELECT status FROM checkk WHERE code = ?"), {code}).toString();
  }
  // Every row of the books' tables, in one text.
  QString allRows() {
    QString all;
    for (const char* table : kBooksTables) {
      all += QLatin1String(table) + QLatin1Char('\n');
      QSqlQuery q = db().query(QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" ORDER BY 1"));
      while (q.next()) {
        for (int c = 0; c < q.record().count(); ++c) all += q.value(c).toString() + QLatin1Char('|');
        all += QLatin1Char('\n');
      }
    }
    return all;
  }
  void expectClosedYearAsSwitched() {
    EXPECT_EQ(closedYear(), closedAtSwitch_) << "the closed year's ledger rows moved";
    EXPECT_EQ(carried(), carriedAtSwitch_) << "what the switch carried moved";
    expectBalanced();
  }
  // Each person's balance is the sum of his ledger rows, and the bank's the
  // sum of its day-book rows.
  void expectBalanced() {
    QSqlQuery q = db().query(QStringLiteral("SELECT m.esm, m.mondeh, (SELECT COALESCE(sum(l.mondehf), 0) "
                                            "FROM ashkhas l WHERE l.esmcode = m.esm) FROM mashkhas m"));
    while (q.next())
      EXPECT_DOUBLE_EQ(q.value(1).toDouble(), q.value(2).toDouble())
          << "balance of " << q.value(0).toString().toStdString();
    EXPECT_DOUBLE_EQ(
        bankBalance(),
        db().scalar(QStringLiteral("SELECT COALESCE(sum(Bestankar_bdehkar), 0) FROM sandoogh WHERE nov = ? AND "
                                   "B_darsad_other = ?"),
                    {words::bookBank(), kMellat})
            .toDouble());
  }

  QString start_;
  qint64 newYear_ = 0;
  QString closedAtSwitch_, carriedAtSwitch_;
  qint64 paidToAli_ = 0, paidVoidedThen_ = 0, spentOnAli_ = 0, receivedOpen_ = 0;
  QStringList last_;
};

}  // namespace

// Each refused in the new year, on its own, and nothing written: the closed
// year's rows and what was carried, and every row of the books.
TEST_P(ClosedYearChequesTest, WhatWouldTakeAClosedYearsRowAwayIsRefusedAndChangesNothing) {
  const qint64 receivedNewYear = postChequeAt(QStringLiteral("11:41:00"), false, 4'000, kReza);
  at(QStringLiteral("11:45:00"));
  struct Refused {
    const char* name;
    ChequeAction action;
    qint64 code;
    QString text;  // the refusal shown
    bool asked;  // the question came before it
  };
  const QList<Refused> cases = {
      {"a paid cheque of the closed year voided", ChequeAction::Void, paidToAli_, kClosedYearDeleteRefusal, true},
      {"a received cheque spent on a person in the closed year back to open", ChequeAction::ReceivedBackToOpen,
       spentOnAli_, kClosedYearDeleteRefusal, true},
      {"a void asked of a received cheque of the closed year", ChequeAction::Void, receivedOpen_,
       chqtext::voidReceived(), false},
      {"a void asked of a received cheque of the new year", ChequeAction::Void, receivedNewYear,
       chqtext::voidReceived(), false},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = allRows();
    const QString statusBefore = status(c.code);
    AnswerYes answers;
    const ChequeActionResult result = act(c.action, c.code, &answers);
    EXPECT_EQ(result.done, 0);
    EXPECT_TRUE(answers.shown.filter(c.text).size() == 1) << qPrintable(answers.shown.join(QStringLiteral("\n---\n")));
    EXPECT_EQ(answers.questions.size(), c.asked ? 1 : 0)
        << qPrintable(answers.questions.join(QStringLiteral("\n---\n")));
    EXPECT_EQ(status(c.code), statusBefore);
    EXPECT_EQ(allRows(), before) << "written";
    expectClosedYearAsSwitched();
  }
  EXPECT_DOUBLE_EQ(balance(kAli), 3'000);
  EXPECT_DOUBLE_EQ(balance(kReza), -11'000);
}

// What the new year may do with the closed year's cheques and its own: each
// posts at its own moment, after the start, and the closed year keeps its
// rows and what the switch carried.
TEST_P(ClosedYearChequesTest, TheNewYearsOwnRoadsStayOpen) {
  // The closed year's paid cheque passes now: the money leaves the bank today.
  EXPECT_EQ(act(ChequeAction::PaidPass, paidToAli_).done, 1) << qPrintable(last_.join('\n'));
  EXPECT_EQ(status(paidToAli_), words::chequePassed());
  EXPECT_DOUBLE_EQ(bankBalance(), -1'000);
  expectClosedYearAsSwitched();

  // A cheque voided in the closed year comes back to open now, with a ledger
  // row of the new year, which its void takes away again.
  at(QStringLiteral("11:42:00"));
  EXPECT_EQ(act(ChequeAction::PaidBackToOpen, paidVoidedThen_).done, 1) << qPrintable(last_.join('\n'));
  EXPECT_DOUBLE_EQ(balance(kAli), 6'000);
  expectClosedYearAsSwitched();
  at(QStringLiteral("11:43:00"));
  EXPECT_EQ(act(ChequeAction::Void, paidVoidedThen_).done, 1) << qPrintable(last_.join('\n'));
  EXPECT_EQ(status(paidVoidedThen_), words::chequeVoid());
  EXPECT_DOUBLE_EQ(balance(kAli), 3'000);
  expectClosedYearAsSwitched();

  // The closed year's open received cheque spent on Ali now and handed back.
  at(QStringLiteral("11:44:00"));
  handOverToAli(receivedOpen_);
  EXPECT_DOUBLE_EQ(balance(kAli), 8'000);
  at(QStringLiteral("11:45:00"));
  EXPECT_EQ(act(ChequeAction::ReceivedBackToOpen, receivedOpen_).done, 1) << qPrintable(last_.join('\n'));
  EXPECT_EQ(status(receivedOpen_), words::chequeNotPassed());
  EXPECT_DOUBLE_EQ(balance(kAli), 3'000);
  expectClosedYearAsSwitched();

  // A paid cheque of the new year is voided as before.
  const qint64 paidNewYear = postChequeAt(QStringLiteral("11:46:00"), true, 700, kAli);
  EXPECT_DOUBLE_EQ(balance(kAli), 3'700);
  at(QStringLiteral("11:47:00"));
  EXPECT_EQ(act(ChequeAction::Void, paidNewYear).done, 1) << qPrintable(last_.join('\n'));
  EXPECT_EQ(status(paidNewYear), words::chequeVoid());
  EXPECT_DOUBLE_EQ(balance(kAli), 3'000);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM ashkhas WHERE fchcode = ? AND kind = ?"),
                        {paidNewYear, words::entryCheque()})
                .toLongLong(),
            0);
  expectClosedYearAsSwitched();
}

INSTANTIATE_ENGINES(ClosedYearChequesTest);
