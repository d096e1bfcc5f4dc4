// A refusal by a rule of the data (a date in a closed year) caught by a save
// that puts its own program-error head before every error it catches: the
// box and the second dialog show the refusal's text alone, while any other
// error keeps the head, and a box shown outside a catch is left as it is. A
// save the server cancelled for another computer is shown the same way: the
// "try again" text alone, whether the catch put the explanation or the
// server's own text after its head; a question keeps its text.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "foundation/db/changed_by_others.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/db/sql_builders.h"
#include "foundation/entry_guard.h"
#include "foundation/messages.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"

namespace {

const QString kRefusalText = QStringLiteral("تاریخ ورود سند مربوط به سال های مالی قبل می باشد\n\rامکان حذف وجود ندارد");
const QString kFailureHead = QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد\r");

// A save's catch as many of them read: the head, then the error's text.
void failSave(const std::exception& error, bool secondDialog) {
  const QString text = kFailureHead + userErrorText(error);
  if (secondDialog)
    showDlg(0, QStringLiteral("E r r o r"), text);
  else
    fail(QStringLiteral("E r r o r"), text);
}

TEST(RefusalMessages, ARefusalCaughtAfterAHeadIsShownAlone) {
  for (const bool secondDialog : {false, true}) {
    SCOPED_TRACE(secondDialog ? "the second dialog" : "the message box");
    ScriptedMessages m;
    try {
      throw DataRuleRefusal(kRefusalText);
    } catch (const std::exception& e) {
      failSave(e, secondDialog);
    }
    EXPECT_EQ(m.shown(), QStringList{kRefusalText});
  }
}

TEST(RefusalMessages, OtherErrorsKeepTheirHead) {
  ScriptedMessages m;
  try {
    throw AppError(kRefusalText);  // the same words, but no refusal of the data's rules
  } catch (const std::exception& e) {
    failSave(e, false);
  }
  try {
    throw DbError(QStringLiteral("disk full"));
  } catch (const std::exception& e) {
    failSave(e, true);
  }
  EXPECT_EQ(m.shown(), (QStringList{kFailureHead + kRefusalText, kFailureHead + QStringLiteral("disk full")}));
}

TEST(RefusalMessages, OnlyTheTextThatHoldsTheRefusalChanges) {
  ScriptedMessages m;
  const QString question = kFailureHead + kRefusalText + QStringLiteral("\rادامه می دهید؟");
  m.expect(question, MR_NO);
  try {
    throw DataRuleRefusal(kRefusalText);
  } catch (const DataRuleRefusal& e) {
    warn(QString(), e.text());  // already alone
    inform(QString(), QStringLiteral("عملیات انجام نشد"));  // another message of the same catch
    ask(QString(), question);  // a question keeps its text: its answer decides what follows
  }
  fail(QString(), kFailureHead + kRefusalText);  // no refusal being caught
  EXPECT_EQ(m.shown(), (QStringList{kRefusalText, QStringLiteral("عملیات انجام نشد"), question,
                                    kFailureHead + kRefusalText}));
}

TEST(RefusalMessages, ASaveCancelledForAnotherComputerIsShownAsTryAgainAlone) {
  const QString serverText = QStringLiteral("ERROR:  deadlock detected (40P01)");
  ScriptedMessages m;
  m.expect(QStringLiteral("?"), MR_NO);
  try {
    throw DbError(serverText, DbError::Kind::Busy);
  } catch (const std::exception& e) {
    failSave(e, false);  // the explanation after the head
    failSave(e, true);
    fail(QString(), kFailureHead + exceptionText(e));  // the server's text after the head
    inform(QString(), QStringLiteral("عملیات انجام نشد"));  // another message of the same catch
    ask(QString(), kFailureHead + exceptionText(e) + QStringLiteral("?"));  // a question
  }
  fail(QString(), kFailureHead + dbtext::tryAgain());  // nothing being caught
  EXPECT_EQ(m.shown(), (QStringList{dbtext::tryAgain(), dbtext::tryAgain(), dbtext::tryAgain(),
                                    QStringLiteral("عملیات انجام نشد"),
                                    kFailureHead + serverText + QStringLiteral("?"),
                                    kFailureHead + dbtext::tryAgain()}));
}

// A row another computer changed or deleted is a refusal too, whichever way
// the writer found it: its own check of the row as read (ChangedByOthers), or
// a write that had to change one row and changed none (execOne, and
// execExactlyOne with the writer's tag). A save's catch with its head, and an
// entry point's guard, show the Persian refusal alone: no head of a program
// error, and no English word (the kind of the error tells it, not a marker in
// its text).
class RowChangedMessagesTest : public EngineTest {};

TEST_P(RowChangedMessagesTest, ARowChangedByAnotherComputerIsARefusalShownAloneInPersian) {
  db().exec(QStringLiteral("INSERT INTO Pref_Mng (akey, aValue) VALUES ('k', 'v')"));
  // Another computer deleted the row since it was read.
  onAnotherConnection([](Database& other) { other.exec(QStringLiteral("DELETE FROM Pref_Mng WHERE akey = 'k'")); });
  const QString update = QStringLiteral("UPDATE Pref_Mng SET aValue = 'w' WHERE akey = 'k'");
  const std::function<void()> writers[] = {
      [&] { db().execOne(update); },
      [&] { execExactlyOne(db(), update, {}, QStringLiteral("UPDATE")); },
      [&] { lockRowAsRead(db(), QStringLiteral("SELECT aValue FROM Pref_Mng WHERE akey = 'k'"), {}, {}); },
  };
  const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  for (const auto& write : writers) {
    ScriptedMessages m;
    try {
      Transaction tx(db());
      write();
      ADD_FAILURE() << "a write on a deleted row went through";
    } catch (const std::exception& e) {
      failSave(e, false);
      failSave(e, true);
    }
    EXPECT_FALSE(guard(QStringLiteral("E r r o r"), [&] {
      Transaction tx(db());
      write();
    }));
    ASSERT_EQ(m.shown().size(), 3);
    for (const QString& shown : m.shown()) {
      EXPECT_FALSE(shown.contains(latin)) << shown.toStdString();
      EXPECT_FALSE(shown.contains(dbtext::processError().trimmed())) << shown.toStdString();
      EXPECT_TRUE(shown == dbtext::rowChangedByOthers() || shown == dbtext::rowChangedOrDeleted())
          << shown.toStdString();
    }
  }
}

INSTANTIATE_ENGINES(RowChangedMessagesTest);

}  // namespace
