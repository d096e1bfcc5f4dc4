// How a failed piece of work is told (foundation/failures.h): each kind of
// error a catch may hold, raised the way the program raises it (by the
// database where the database does), is shown under the catcher's caption and
// options with its own picture and text: a refusal by a rule of the data
// alone as a warning, a save cancelled for another computer as "try again"
// alone, anything else as an error with the catcher's lead. An entry point's
// guard tells a refusal the same way. A box, dialog or question shown inside
// a catch shows what it is given; without a message handler a question whose
// default is No answers No.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "books/books_writer.h"
#include "books/fiscal_year.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/entry_guard.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

const QString kCaption = QStringLiteral("E r r o r");
const QString kLead = QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد\r");
const QString kClosedYear = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد");

using ShownBox = ScriptedMessages::ShownBox;

struct FailureCase {
  std::string name;
  // Raises the error, on the test's database where it comes from one.
  std::function<void(FreshDatabase& fresh)> raise;
  QChar kind;
  // The text shown for the error raised.
  std::function<QString(const std::exception& error)> text;
  // Told without the lead, by the routine and by an entry point's guard alike.
  bool alone = false;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// A row this computer read, which another computer deleted since.
const QString kUpdateOfDeletedRow = QStringLiteral("UPDATE Pref_Mng SET aValue = 'w' WHERE akey = 'k'");
void deleteReadRowElsewhere(FreshDatabase& fresh) {
  fresh.db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('k', 'v')"));
  std::unique_ptr<Database> other = fresh.openAnother();
  other->exec(planted, QStringLiteral("DELETE FROM Pref_Mng WHERE akey = 'k'"));
}

// Another computer holds the row this one writes, and this one waits a moment
// only: the server (PostgreSQL's lock timeout) or the file (SQLite's busy
// wait) cancels the write.
void writeRowAnotherComputerHolds(FreshDatabase& fresh) {
  Database& db = fresh.db();
  db.exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('k', 'v')"));
  std::unique_ptr<Database> other = fresh.openAnother();
  TestTransaction held(*other);
  other->exec(planted, QStringLiteral("UPDATE Pref_Mng SET aValue = 'x' WHERE akey = 'k'"));
  db.execRaw(db.isSQLite() ? QStringLiteral("PRAGMA busy_timeout = 50") : QStringLiteral("SET lock_timeout = '50ms'"));
  TestTransaction tx(db);
  db.exec(planted, QStringLiteral("UPDATE Pref_Mng SET aValue = 'w' WHERE akey = 'k'"));
}

const FailureCase kFailureCases[] = {
    {"ClosedYear", [](FreshDatabase&) { throw ClosedYearRefusal(kClosedYear); }, QLatin1Char('w'),
     [](const std::exception&) { return kClosedYear; }, true},
    {"ChangedByOthersAsRead",
     [](FreshDatabase& fresh) {
       deleteReadRowElsewhere(fresh);
       TestTransaction tx(fresh.db());
       lockRowAsRead(fresh.db(), QStringLiteral("SELECT aValue FROM Pref_Mng WHERE akey = 'k'"), {}, {});
     },
     QLatin1Char('w'), [](const std::exception&) { return dbtext::rowChangedOrDeleted(); }, true},
    {"ChangedByOthersOnWrite",
     [](FreshDatabase& fresh) {
       deleteReadRowElsewhere(fresh);
       TestTransaction tx(fresh.db());
       fresh.db().execOne(planted, kUpdateOfDeletedRow);
     },
     QLatin1Char('w'), [](const std::exception&) { return dbtext::rowChangedByOthers(); }, true},
    {"ChangedByOthersOnTaggedWrite",
     [](FreshDatabase& fresh) {
       deleteReadRowElsewhere(fresh);
       TestTransaction tx(fresh.db());
       tx.writer().update(QStringLiteral("Pref_Mng"), {setTo(QStringLiteral("aValue"), QStringLiteral("w"))},
                          {eq(QStringLiteral("akey"), QStringLiteral("k"))}, NoRow::ChangedOrDeleted);
     },
     QLatin1Char('w'), [](const std::exception&) { return dbtext::rowChangedOrDeleted(); }, true},
    {"CancelledForOthers", writeRowAnotherComputerHolds, QLatin1Char('e'),
     [](const std::exception&) { return dbtext::tryAgain(); }, true},
    {"DuplicateRow",
     [](FreshDatabase& fresh) {
       fresh.db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('k', 'v')"));
       fresh.db().exec(planted, QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('k', 'w')"));
     },
     QLatin1Char('e'), [](const std::exception& e) { return kLead + dbtext::duplicateData() + exceptionText(e); }},
    {"OtherDatabaseError", [](FreshDatabase& fresh) { fresh.db().exec(QStringLiteral("SELECT * FROM no_such_table")); },
     QLatin1Char('e'), [](const std::exception& e) { return kLead + exceptionText(e); }},
    // The same words as a refusal, but no rule of the data refused them.
    {"ProgramsOwnRefusal", [](FreshDatabase&) { throw AppError(kClosedYear); }, QLatin1Char('e'),
     [](const std::exception&) { return kLead + kClosedYear; }},
    {"PlainError", [](FreshDatabase&) { throw std::runtime_error("out of range"); }, QLatin1Char('e'),
     [](const std::exception&) { return kLead + QStringLiteral("out of range"); }},
};

class FailWithTable : public ::testing::TestWithParam<std::tuple<Engine, FailureCase>> {
 protected:
  void SetUp() override {
    if (std::get<0>(GetParam()) == Engine::PostgreSQL && testPostgresUrl().isEmpty())
      GTEST_SKIP() << "no PostgreSQL server: run the tests through ./test.sh";
    fresh_ = std::make_unique<FreshDatabase>(std::get<0>(GetParam()));
  }
  const FailureCase& failure() const { return std::get<1>(GetParam()); }
  std::unique_ptr<FreshDatabase> fresh_;
};

TEST_P(FailWithTable, TellsTheErrorUnderTheCatchersCaptionWithItsPictureAndText) {
  ScriptedMessages m;
  std::optional<ShownBox> expected;
  try {
    failure().raise(*fresh_);
  } catch (const std::exception& e) {
    expected = ShownBox{failure().kind, kCaption, failure().text(e), 9};
    failWith(kCaption, kLead, e, {.fontSize = 9});
    // A box or dialog of the catcher's own choosing reads the same.
    EXPECT_EQ(failureText(kLead, e), expected->text);
  }
  ASSERT_TRUE(expected) << "nothing was raised";
  EXPECT_EQ(m.boxes(), std::vector<ShownBox>{*expected});

  if (!failure().alone) return;
  // Escaped to an entry point, the same refusal or "try again" is told alike.
  m.clear();
  fresh_ = std::make_unique<FreshDatabase>(std::get<0>(GetParam()));
  EXPECT_FALSE(guard(kCaption, [&] { failure().raise(*fresh_); }));
  EXPECT_EQ(m.boxes(), (std::vector<ShownBox>{{expected->kind, kCaption, expected->text, 10}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailWithTable,
                         ::testing::Combine(::testing::ValuesIn(testEngines()), ::testing::ValuesIn(kFailureCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Engine, FailureCase>>& info) {
                           return engineName(std::get<0>(info.param)).toStdString() + "_" +
                                  std::get<1>(info.param).name;
                         });

TEST(MessagesInsideACatch, ShowWhatTheyAreGiven) {
  const QString quoted = kLead + kClosedYear;
  const QString question = quoted + QStringLiteral("\rادامه می دهید؟");
  const QString serverText = QStringLiteral("ERROR:  deadlock detected (40P01)");
  ScriptedMessages m;
  m.expect(question, MR_NO);
  try {
    throw ClosedYearRefusal(kClosedYear);
  } catch (const std::exception&) {
    warn(kCaption, quoted);  // a warning of its own that quotes the refusal's words
    showDlg(0, kCaption, quoted);
    EXPECT_FALSE(ask(kCaption, question, DefaultAnswer::No));
  }
  try {
    throw DbError(serverText, DbError::Kind::Busy);
  } catch (const std::exception&) {
    fail(kCaption, kLead + serverText);
  }
  fail(kCaption, quoted);  // after the catch: the same as inside it
  EXPECT_EQ(m.boxes(), (std::vector<ShownBox>{{QLatin1Char('w'), kCaption, quoted},
                                              {QLatin1Char('e'), kCaption, quoted},
                                              {QLatin1Char('i'), kCaption, question},
                                              {QLatin1Char('e'), kCaption, kLead + serverText},
                                              {QLatin1Char('e'), kCaption, quoted}}));
}

// As a user pressing Enter: the default button. A question that makes No the
// default is not taken as agreed to.
TEST(MessagesWithoutAHandler, AnswerWithTheDefaultButton) {
  ASSERT_EQ(messageHandler(), nullptr);
  EXPECT_FALSE(confirm(kCaption, QStringLiteral("حذف شود؟"), DefaultAnswer::No));
  EXPECT_FALSE(ask(kCaption, QStringLiteral("ادامه می دهید؟"), DefaultAnswer::No));
  EXPECT_TRUE(confirm(kCaption, QStringLiteral("حذف شود؟")));
  EXPECT_TRUE(ask(kCaption, QStringLiteral("ادامه می دهید؟")));
  EXPECT_EQ(showDlg(2, kCaption, QStringLiteral("?"), MB_YESNO, 10, QStringLiteral("Tahoma"), 0, true), MR_NO);
  DlgRequest r;
  r.kind = 2;
  r.buttons = MB_YES | MB_NO | MB_CANCEL;
  r.defaultButton = MB_CANCEL;
  EXPECT_EQ(showDlg(r), MR_CANCEL);
  r.defaultButton = 0;
  EXPECT_EQ(showDlg(r), MR_YES);
}

}  // namespace
