// The full statement of a person on both engines, over invoices saved through
// the settlement's save: each case's lines checked whole, cell by cell, and
// its last balance against the whole-account view's.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "banking/sample_banks.h"
#include "books/stored_words.h"
#include "invoicing/settlement_texts.h"
#include "persons/full_statement.h"
#include "persons/full_statement_lines.h"
#include "persons/statement.h"
#include "save_fixture.h"
#include "support/scripted_messages.h"

namespace {

using namespace save;

// A second person who has an account in every test's books. A sale can then put part of its
// payment on somebody else's account while the statement is still read for ali alone.
const QString kReza = QStringLiteral("reza");
const QString kAt = QStringLiteral("1402/05/10-10:20:30");
const QString kDay = QStringLiteral("1402/05/10");

// Only the person is set; the book's other fields keep their defaults.
StatementBook bookOf(const QString& person) {
  StatementBook b;
  b.person = person;
  return b;
}

// Leaves no kind of line out. The same choices go to the full view and to the whole-account query,
// so their two balances cover the same rows and can be compared.
StatementFilterChoices everyKind() {
  StatementFilterChoices c;
  c.kinds.fill(true);
  return c;
}

// The view opens with this line as number 1, which is why the lines of the saved invoices count
// from 2 in every case.
QStringList header() {
  return {"ـ", "-", "-", "ـ", "ـ", "ـــ ریز حساب ـــ", "____/__/__", "____/__/__", "1"};
}

// A line of an invoice saved today: balance, credit, debit, price, quantity,
// description, the ledger row's day, the line's date, its number.
QStringList line(const QString& balance, const QString& credit, const QString& debit, const QString& price,
                 const QString& quantity, const QString& description, int number, const QString& date = kAt) {
  // Cells are compared as displayed text, so amounts are written with their thousands separators.
  // The day cell is the same for every line because each case saves all its invoices on one day.
  return {balance, credit, debit, price, quantity, description, kDay, date, QString::number(number)};
}

struct FullCase {
  const char* name;
  // Saves the case's invoices; gives the lines the full view shows for ali.
  std::function<QList<QStringList>(InvoiceBooks&, ScriptedMessages&, qint64 a, qint64 b)> run;
};
// GoogleTest prints a parameter through this overload; without it a failing case would show as the
// raw bytes of the struct.
void PrintTo(const FullCase& c, std::ostream* os) { *os << c.name; }

// The bank named here must be in the books before the save, so the case using it adds the bank
// first. Bank, date, number and note all come back in the description of the transfer's line.
formcheckh transfer() {
  formcheckh t;
  t.tarikhcheck = QStringLiteral("1402/05/10");
  t.bank = QStringLiteral("ملت");
  t.shoomarehch = QStringLiteral("5005");
  t.sharh = QStringLiteral("کارت");
  t.mablagh = QStringLiteral("1,000");
  return t;
}

// In every case a line's balance is the one before it plus its debit minus its credit. Goods sold
// are a debit and goods bought a credit; a payment received is a credit and one made a debit. A
// remainder left on the account gets no line, it is simply the balance that stays.
const FullCase kCases[] = {
    {"SaleWithCash",
     [](InvoiceBooks& b, ScriptedMessages& msgs, qint64 a, qint64) {
       Settlement s(SettlementDirection::Received);
       s.setAmountLine(QLatin1Char('n'), QStringLiteral("500"));
       // The answer has to be scripted before the save, which asks this question when the payments
       // do not cover the invoice: 2 x 1,000 less 500 in cash leaves 1,500.
       msgs.expect(settletext::remainderToAccountLead(), MR_YES);
       EXPECT_TRUE(saveWith(b, request(InvoiceKind::Sale, kAli, QString::number(kAliCode), {row(b, a, 2, 1000)}), s));
       return QList<QStringList>{header(), line("2,000", "0", "2,000", "1,000", "2", "فروش A ف 1", 2),
                                 line("1,500", "500", "0", "ـ", "ـ", "نقد", 3)};
     }},
    {"RowDiscount",
     [](InvoiceBooks& b, ScriptedMessages& msgs, qint64 a, qint64) {
       Settlement s(SettlementDirection::Received);
       msgs.expect(settletext::remainderToAccountLead(), MR_YES);
       // Three units at 1 with a discount of 1: the line is debited 3 - 1 = 2, and the discount is
       // described as 1/3 of the row, shown with two decimals as 33.33%.
       EXPECT_TRUE(saveWith(b, request(InvoiceKind::Sale, kAli, QString::number(kAliCode), {row(b, a, 3, 1, 0, 1)}), s));
       return QList<QStringList>{header(), line("2", "0", "2", "1", "3", "فروش A تخ 33.33% ف 1", 2)};
     }},
    {"PurchasePaidByASpentCheque",
     [](InvoiceBooks& b, ScriptedMessages&, qint64 a, qint64) {
       // The cheque must first be received before it can be spent, so a sale paid in full by it
       // comes first. Both invoices are covered exactly, hence no question is scripted, and the
       // balance runs 1,000, 0, -1,000, 0 with the numbering going on across the two.
       Settlement sold(SettlementDirection::Received);
       sold.addCheque(cheque(QStringLiteral("1,000")), chequeLineText(cheque(QStringLiteral("1,000"))));
       const auto sale = saveWith(b, request(InvoiceKind::Sale, kAli, QString::number(kAliCode), {row(b, a, 1, 1000)}), sold);
       EXPECT_TRUE(sale);
       // The spent cheque carries the code of the row the sale stored in checkk. If the sale
       // failed, 0 is looked up instead of dereferencing an empty optional, and the case fails by
       // its expectations.
       formcheckh spent = cheque(QStringLiteral("1,000"));
       spent.shoomarehhesab =
           b.db().scalar(QStringLiteral("SELECT code FROM checkk WHERE fakcode=?"), {sale ? sale->fakcode : 0}).toString();
       Settlement paid(SettlementDirection::Paid);
       paid.addSpentCheque(spent, spentChequeLineText(spent));
       EXPECT_TRUE(
           saveWith(b, request(InvoiceKind::Purchase, kAli, QString::number(kAliCode), {row(b, a, 1, 1000, 1000)}), paid));
       const QString tail = QStringLiteral("ملی-1402/06/01-1001 چک مشتری");
       return QList<QStringList>{header(),
                                 line("1,000", "0", "1,000", "1,000", "1", "فروش A ف 1", 2),
                                 line("0", "1,000", "0", "ـ", "ـ", "دریافت چك " + tail, 3),
                                 line("-1,000", "1,000", "0", "1,000", "1", "خرید A ف 1", 4),
                                 line("0", "0", "1,000", "ـ", "ـ", "چك خرجی " + tail, 5)};
     }},
    {"TransferOnASale",
     [](InvoiceBooks& b, ScriptedMessages&, qint64 a, qint64) {
       books::addBank(b.db(), QStringLiteral("ملت"));
       Settlement s(SettlementDirection::Received);
       s.addTransfer(transfer(), transferLineText(SettlementDirection::Received, transfer()));
       EXPECT_TRUE(saveWith(b, request(InvoiceKind::Sale, kAli, QString::number(kAliCode), {row(b, a, 1, 1000)}), s));
       return QList<QStringList>{header(), line("1,000", "0", "1,000", "1,000", "1", "فروش A ف 1", 2),
                                 line("0", "1,000", "0", "ـ", "ـ", "دریافت حواله ملت-1402/05/10-5005 کارت", 3)};
     }},
    {"PartOnAnotherPerson",
     [](InvoiceBooks& b, ScriptedMessages& msgs, qint64 a, qint64) {
       Settlement s(SettlementDirection::Received);
       // The 300 is credited to ali although it went on reza's account, so ali's balance falls
       // from 1,000 to 700 and the line names reza.
       s.setOtherAccount(kReza, QStringLiteral("300"));
       msgs.expect(settletext::remainderToAccountLead(), MR_YES);
       EXPECT_TRUE(saveWith(b, request(InvoiceKind::Sale, kAli, QString::number(kAliCode), {row(b, a, 1, 1000)}), s));
       return QList<QStringList>{header(), line("1,000", "0", "1,000", "1,000", "1", "فروش A ف 1", 2),
                                 line("700", "300", "0", "ـ", "ـ", "به حساب reza", 3)};
     }},
    {"CashChequeVoucherAndRemainder",
     [](InvoiceBooks& b, ScriptedMessages& msgs, qint64 a, qint64 bb) {
       // The rows come to 3 x 200,000 + 4 x 100,000 = 1,000,000. The cheque takes 300,000, the
       // voucher 100,000 less 10 percent = 90,000 and the cash 200,000, leaving 410,000. The cash
       // is entered first here but its line comes last, after the cheque and the voucher.
       Settlement s(SettlementDirection::Received);
       s.setAmountLine(QLatin1Char('n'), QStringLiteral("200,000"));
       s.addCheque(cheque(QStringLiteral("300,000")), chequeLineText(cheque(QStringLiteral("300,000"))));
       s.addVoucher(QStringLiteral("100,000"), QStringLiteral("10"), QStringLiteral("90,000"), QStringLiteral("ریال"));
       msgs.expect(settletext::remainderToAccountLead(), MR_YES);
       EXPECT_TRUE(saveWith(b,
                            request(InvoiceKind::Sale, kAli, QString::number(kAliCode),
                                    {row(b, a, 3, 200000, 150000), row(b, bb, 4, 100000, 80000)}),
                            s));
       return QList<QStringList>{header(),
                                 line("600,000", "0", "600,000", "200,000", "3", "فروش A ف 1", 2),
                                 line("1,000,000", "0", "400,000", "100,000", "4", "فروش B ف 1", 3),
                                 line("700,000", "300,000", "0", "ـ", "ـ", "دریافت چك ملی-1402/06/01-1001 چک مشتری", 4),
                                 line("610,000", "90,000", "0", "ـ", "ـ", "بن-100,000ریال بن منهای 10 درصد", 5, kAt),
                                 line("410,000", "200,000", "0", "ـ", "ـ", "نقد", 6)};
     }},
};

class FullStatementTable : public ::testing::TestWithParam<std::tuple<Engine, FullCase>> {};

TEST_P(FullStatementTable, LinesOfSavedInvoices) {
  // Each pairing of engine and case gets new books, so the invoice numbers in the descriptions
  // start again from 1. Persons and articles must exist before the case runs, and the articles'
  // names A and B appear in the expected text.
  InvoiceBooks b(std::get<0>(GetParam()));
  b.addPerson(kAliCode, kAli);
  b.addPerson(kAliCode + 1, kReza);
  const qint64 a = b.addArticle(ArticleSpec{QStringLiteral("A")});
  const qint64 bb = b.addArticle(ArticleSpec{QStringLiteral("B")});
  ScriptedMessages msgs;
  // Every remainder goes on the person's account.
  const QList<QStringList> expected = std::get<1>(GetParam()).run(b, msgs, a, bb);

  FullStatementModel full;
  EXPECT_TRUE(full.fill(b.db(), bookOf(kAli), everyKind(), QStringLiteral("ریال")));
  expectStatementLines(fullStatementLines(full), expected);

  // After its documents' lines the balance is what the ledger says.
  StatementModel whole;
  // The whole-account view reads the same ledger through its own query, so an error in how the
  // full view expands an invoice into lines shows up as a difference between the two balances. The
  // stored balance of the person is the third figure they must match.
  whole.append(b.db(), buildStatementListQuery(everyKind(), kAli, QStringLiteral("ashkhas")));
  EXPECT_DOUBLE_EQ(full.balance(), whole.balance());
  EXPECT_DOUBLE_EQ(full.balance(), b.number(QStringLiteral("SELECT mondeh FROM mashkhas WHERE esm=?"), {kAli}));
}

INSTANTIATE_TEST_SUITE_P(Cases, FullStatementTable,
                         ::testing::Combine(::testing::ValuesIn(testEngines()), ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<Engine, FullCase>>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so a case's name must be one word without spaces.
                           return engineName(std::get<0>(info.param)).toStdString() + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
