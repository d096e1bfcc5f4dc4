// A stored invoice's settlement read back as the person statement opens and
// deletes it: its cheques and transfers by due date with the finding that one
// moved on or was archived, and the parts on other persons' accounts.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "books/stored_words.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/stored_invoice.h"
#include "save_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace save;

class StatementLoaderTest : public InvoicingTest {
 protected:
  void SetUp() override {
    InvoicingTest::SetUp();
    books().addPerson(kAliCode, kAli);
    a_ = books().addArticle(ArticleSpec{QStringLiteral("A")});
  }
  // A sale of 1,000,000 to ali.
  SettlementRequest sale() { return request(InvoiceKind::Sale, kAli, QString::number(kAliCode), {row(books(), a_, 5, 200000)}); }
  StoredSettlement read(qint64 fakcode) {
    return readStoredSettlement(db(), *readStoredHeader(db(), fakcode), QStringLiteral("ریال"));
  }
  QString letters(const StoredSettlement& s) {
    QString out;
    for (const SettlementLine& l : s.values.lines) out += l.letter;
    return out;
  }
  qint64 a_ = 0;
};

TEST_P(StatementLoaderTest, ChequesAndTransfersByDueDateAndWhenTheyMovedOnOrWereArchived) {
  Settlement s(SettlementDirection::Received);
  formcheckh late = cheque(QStringLiteral("300,000"), QStringLiteral("2002"));
  late.tarikhcheck = QStringLiteral("1402/08/01");
  formcheckh early = cheque(QStringLiteral("200,000"), QStringLiteral("2001"));
  early.tarikhcheck = QStringLiteral("1402/06/01");
  s.addCheque(late, chequeLineText(late));
  s.addCheque(early, chequeLineText(early));
  // Paid into the cash box: no bank.
  formcheckh transfer = cheque(QStringLiteral("500,000"), QStringLiteral("77"), QString());
  transfer.tarikhcheck = QStringLiteral("1402/07/01");
  transfer.sharh = QStringLiteral("کارت");
  s.addTransfer(transfer, QStringLiteral("v"));
  ScriptedMessages msgs;
  const auto saved = saveWith(books(), sale(), s);
  ASSERT_TRUE(saved.has_value()) << msgs.last().toStdString();

  StoredSettlement stored = read(saved->fakcode);
  EXPECT_EQ(letters(stored), QStringLiteral("cvc"));
  ASSERT_EQ(stored.values.parts.cheques.size(), 2);
  EXPECT_EQ(stored.values.parts.cheques.at(0).shoomarehch, QStringLiteral("2001"));
  EXPECT_EQ(stored.values.lines.at(1).description, QStringLiteral("حواله-77-1402/07/01-کارت"));
  EXPECT_FALSE(stored.chequeMovedOn);
  EXPECT_FALSE(readArchiveFindings(db(), saved->fakcode).cheques);

  // One cheque deposited: the invoice is locked.
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=?, bankhesab='ملی' WHERE fakcode=? AND shoomarehch='2001'"),
            {words::chequeDeposited(), saved->fakcode});
  EXPECT_TRUE(read(saved->fakcode).chequeMovedOn);
  db().exec(planted, QStringLiteral("UPDATE checkk SET status=?, bankhesab='' WHERE fakcode=? AND shoomarehch='2001'"),
            {words::chequeNotPassed(), saved->fakcode});

  // The register archived the transfer alone: locked too.
  db().exec(planted, QStringLiteral("INSERT INTO bcheckk SELECT * FROM checkk WHERE fakcode=? AND status='h'"), {saved->fakcode});
  db().exec(planted, QStringLiteral("DELETE FROM checkk WHERE fakcode=? AND status='h'"), {saved->fakcode});
  EXPECT_TRUE(readArchiveFindings(db(), saved->fakcode).cheques);
  EXPECT_FALSE(read(saved->fakcode).chequeMovedOn);
}

TEST_P(StatementLoaderTest, RemainderCashAndPartsOnOtherPersonsGiveLinesAndTheDeleteTakesEveryRow) {
  Settlement s(SettlementDirection::Received);
  s.setAmountLine(QLatin1Char('n'), QStringLiteral("600,000"));
  ScriptedMessages msgs;
  msgs.expect(settletext::remainderToAccountLead(), MR_YES);
  const auto saved = saveWith(books(), sale(), s);
  ASSERT_TRUE(saved.has_value()) << msgs.last().toStdString();
  // The rest put on two other persons' accounts, as a settlement does.
  for (const auto& [name, amount] : {std::pair{QStringLiteral("رضا"), 300.0}, std::pair{QStringLiteral("مینا"), -200.0}})
    db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                             "VALUES (?,'k',?,'1402/05/10-10:20:30','',?,-1,'o','1402/05/10')"),
              {saved->fakcode, name, amount});

  const StoredSettlement stored = read(saved->fakcode);
  // The invoice opens with its remainder on ali's account first, then the cash.
  ASSERT_GE(stored.values.lines.size(), 2);
  EXPECT_EQ(stored.values.lines.at(0).letter, QLatin1Char('k'));
  EXPECT_EQ(stored.values.lines.at(0).amount, QStringLiteral("400,000"));
  EXPECT_EQ(stored.values.lines.at(0).description, QStringLiteral("بدهكار"));
  EXPECT_EQ(stored.values.lines.at(1).letter, QLatin1Char('n'));
  EXPECT_EQ(stored.values.lines.at(1).amount, QStringLiteral("600,000"));
  EXPECT_EQ(stored.values.lines.at(1).description, QStringLiteral("نقد"));
  QStringList others;
  for (const SettlementLine& l : stored.values.lines)
    if (l.letter == QLatin1Char('s')) others << l.name + QLatin1Char(':') + l.amount + QLatin1Char(':') + l.description;
  EXPECT_EQ(others, (QStringList{QStringLiteral("رضا:300:به حساب رضا"), QStringLiteral("مینا:200:به حساب مینا")}));
  // For a delete every "k" row counts, the invoice's own person's too.
  QStringList ledger;
  for (const a_shkhas& p : stored.ledger) ledger << p.esm;
  ledger.sort();
  QStringList expected{kAli, QStringLiteral("رضا"), QStringLiteral("مینا")};
  expected.sort();
  EXPECT_EQ(ledger, expected);
}

}  // namespace

INSTANTIATE_ENGINES(StatementLoaderTest);
