// Saves and deletes the server cancels because another computer holds the
// rows they write: a voucher, a new cheque, a fund transfer, a paid transfer,
// an invoice's delete from the list and a row's delete from a person's
// statement. Each tells the user the Persian "try again" alone, with no head
// of its own ("an error in the program's course...") and nothing of the
// server's text, and writes nothing. The other computer holds the rows in a
// transaction: on the server it locks the tables and this side gives up its
// wait soon (a lock not granted in time), on a file it writes and this side's
// wait for the busy file is short. The table lives with the photo studio's
// tests because it reaches every subsystem to its left.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "banking/bank_accounts.h"
#include "banking/cheque_entry.h"
#include "banking/paid_transfers.h"
#include "banking/vouchers.h"
#include "foundation/db/db_texts.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_request.h"
#include "persons/account_entry.h"
#include "persons/person_texts.h"
#include "persons/statement_delete.h"
#include "postings_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// The tables the saves below may write.
const char* const kCancelledSaveTables[] = {"sandoogh", "ashkhas", "mashkhas", "asandooghs", "bank", "anbar",
                                            "checkk",   "bon",     "faktor01", "faktorl",    "BankBalanceChg",
                                            "WDeletedRecords"};

struct CancelledSaveCase {
  const char* name;
  std::function<void(const PostingContext& c, ScriptedMessages& m)> save;
};

class CancelledSavesTest : public PostingsTest {
 protected:
  void SetUp() override {
    PostingsTest::SetUp();
    ScriptedMessages m;
    const std::optional<SavedInvoice> saved = saveFrameSale();
    EXPECT_TRUE(saved.has_value());
    sale = saved ? saved->fakcode : 0;
    EXPECT_EQ(saveAccountEntry(ctx(), customerCashEntry(), QStringLiteral("نقد")), EntrySave::Saved) << m.last().toStdString();
    QSqlQuery q = db().query(QStringLiteral("SELECT fchcode, kind, tarikh, sharh FROM ashkhas WHERE esmcode = ? "
                                            "AND kind = ? ORDER BY fchcode DESC"),
                             {saveCustomer(), QStringLiteral("n")});
    EXPECT_TRUE(q.next());
    cashRow.fchcode = q.value(0).toLongLong();
    cashRow.kind = q.value(1).toString();
    cashRow.esmcode = saveCustomer();
    cashRow.tarikh = q.value(2).toString();
    cashRow.st = cashRow.tarikh.left(10);
    cashRow.sharh = q.value(3).toString();
  }

  // Every row of the tables the saves may write, in one text.
  QString written() { return tablesText(kCancelledSaveTables); }

  // Runs `save` on a connection of its own while another computer holds the
  // rows it writes.
  void whileAnotherHoldsTheRows(const std::function<void(const PostingContext&)>& save) {
    ConnectionInfo info = fresh().info();
    auto other = Database::open(info);
    TestTransaction held(*other);
    std::unique_ptr<Database> own;
    if (db().isPostgres()) {
      other->execRaw(QStringLiteral("LOCK TABLE sandoogh, ashkhas, checkk, faktor01 IN EXCLUSIVE MODE"));
      own = Database::open(info);
      own->execRaw(QStringLiteral("SET lock_timeout = '300ms'"));
    } else {
      other->exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = sanMj WHERE akey = 1"));
      info.options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=200");
      own = Database::open(info);
    }
    save(PostingContext{*own, ctx().user, ctx().workingDate});
    held.rollback();
  }

  qint64 sale = 0;
  StatementRow cashRow;
};

}  // namespace

TEST_P(CancelledSavesTest, ASaveCancelledForAnotherComputerSaysTryAgainAloneAndWritesNothing) {
  const QList<CancelledSaveCase> cases = {
      {"a voucher",
       [&](const PostingContext& c, ScriptedMessages&) {
         EXPECT_FALSE(saveVoucher(c, customerVoucher(), QStringLiteral("بن")));
       }},
      {"a new cheque",
       [&](const PostingContext& c, ScriptedMessages&) { EXPECT_FALSE(saveNewCheque(c, customerCheque()).has_value()); }},
      {"a fund transfer from the cash box to the bank",
       [&](const PostingContext& c, ScriptedMessages&) {
         EXPECT_FALSE(runFundTransfer(c, cashBoxToMellat(), QStringLiteral("انتقال وجه")));
       }},
      {"a paid transfer from the cash box",
       [&](const PostingContext& c, ScriptedMessages&) {
         PaidTransfer t;
         t.book = customerBook();
         t.date = saveDay();
         t.number = QStringLiteral("9001");
         t.amount = 700;
         t.sharh = QStringLiteral("اجاره");
         EXPECT_FALSE(savePaidTransfer(c, t, QStringLiteral("حواله")));
       }},
      {"an invoice's delete from the list",
       [&](const PostingContext& c, ScriptedMessages&) { EXPECT_NE(deleteInvoice(c, sale), DeleteOutcome::Deleted); }},
      {"a cash row's delete from the statement",
       [&](const PostingContext& c, ScriptedMessages& m) {
         m.expect(persontext::deleteQuestion(), MR_YES);
         EXPECT_EQ(deleteStatementRows(c, customerBook(), {cashRow}, QStringLiteral("اشخاص")).deleted, 0);
       }},
  };
  for (const CancelledSaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = written();
    ScriptedMessages m;
    whileAnotherHoldsTheRows([&](const PostingContext& own) { c.save(own, m); });
    EXPECT_EQ(written(), before) << "written although cancelled";
    const QString shown = m.shown().join(QStringLiteral(" / "));
    EXPECT_TRUE(m.shown().contains(dbtext::tryAgain())) << qPrintable(shown);
    for (const QString& text : m.shown()) {
      if (text.contains(dbtext::tryAgain()) || text.contains(QLatin1String("lock"))) {
        EXPECT_EQ(text, dbtext::tryAgain()) << "not shown alone: " << qPrintable(text);
      }
    }
  }
}

INSTANTIATE_ENGINES(CancelledSavesTest);
