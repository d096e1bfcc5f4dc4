// What a save posted, its delete takes back, on both engines: every document
// whose settlement's parts are posted by the one routine (invoices, expenses
// and income, the four construction deals) is saved with each kind of part it
// can carry (cheques, received cheques it spends, transfers into or out of a
// bank, transfers that name no bank and go through the cash box, vouchers,
// amounts on another person's account) and then deleted through its own
// delete; the cash box, the banks, the persons, the cheques table, the
// vouchers, the ledgers, the expense rows and the day book's sums by book are
// then exactly what they were before the save.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <functional>

#include "banking/cheque_writers.h"
#include "books/cash_box.h"
#include "construction/building_units.h"
#include "construction/construction_fixture.h"
#include "construction/construction_texts.h"
#include "construction/deal_reversal.h"
#include "construction/land_deals.h"
#include "construction/materials_deals.h"
#include "construction/project_expenses.h"
#include "construction/unit_invoices.h"
#include "expenses/expense_entry.h"
#include "expenses/expense_store.h"
#include "expenses/expense_texts.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_delete.h"
#include "invoicing/save_fixture.h"
#include "invoicing/settlement_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

using namespace construction_test;
namespace ct = constructiontext;

// Runs a table of cases through a single test that compares the books before a save and after the
// matching delete. A case builds a document with its payment parts, saves it, and hands back a
// closure that deletes it by its key, which lets the test look at the books in between. The
// comparison is made on text lines gathered by state(), with the cash box's move checked
// separately against the figure in the case. The cases run one after another on the same database
// and share the article, cheque, project and unit made in SetUp, so each relies on the earlier
// deletes having put these back. The messages of the latest step are kept in shown_ to explain a
// failure.
QString reversalOtherPerson() { return QStringLiteral("رضا مقدم"); }
QString reversalCurrency() { return QStringLiteral("ریال"); }

// Builds a cheque or a transfer alike; the list it is added to decides which it is. An empty bank
// makes a transfer one that goes through the cash box. The number is repeated in the description,
// so a row left behind can be traced to its part.
formcheckh reversalPart(const QString& number, const QString& bank, double amount) {
  return formcheckh{QStringLiteral("1403/06/01"), bank, number, QStringLiteral("شرح ") + number,
                    QStringLiteral("55-1"), shortestDecimal(amount)};
}

// Declared ahead because the signature of save in ReversalCase refers to the class, while the
// class itself returns a list of those cases.
class SettlementReversalTest;

// One row of the test's table. Calling save stores the document at once, and the function it
// returns does nothing until it is called, so the two steps can be checked apart.
struct ReversalCase {
  const char* name;
  // The cash box's move by the save: the cash part, the transfers that name
  // no bank and the vouchers' face amounts.
  double cashMoved;
  // Saves the document; gives its delete.
  std::function<std::function<bool()>(SettlementReversalTest&)> save;
};

// The case lambdas are written inside the static member cases(), which is what lets them reach the
// protected helpers through a reference to the fixture.
class SettlementReversalTest : public ConstructionTest {
 public:
  // The documents, each saved with the parts it can carry.
  static std::vector<ReversalCase> cases();

 protected:
  void SetUp() override {
    ConstructionTest::SetUp();
    definePerson(reversalOtherPerson());
    // The stock starts at 100, well above the 10 that the sale case takes out.
    article_ = db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala,anbarnum,tedad,ghymat,ghymatf,gooroh,saghf,joz,vahed1,vahed2,kharab,"
                       "p2,p3,p4,barcode) VALUES ('آجر','1',100,1,0,?,0,0,'عدد','',0,0,0,0,'')"),
        {words::groupAll()}, QStringLiteral("cod"));
    // A received cheque of 40,000 that has not passed yet, standing for one taken in by an earlier
    // document. The paying cases spend it, and their deletes must return it to this state.
    ChequeRow r;
    r.esmcode = QStringLiteral("صادر کننده");
    r.kind = words::received();
    r.status = words::chequeNotPassed();
    r.bank = QStringLiteral("ملی");
    r.tarikh = QStringLiteral("1403/07/01");
    r.shoomarehch = QStringLiteral("6001");
    r.mablaghch = 40'000;
    r.ashkhasTable = words::ledgerPersons();
    r.fAshkhasTable = words::bookPersons();
    {
      // The cheque is written and committed in a transaction of its own, which ends with this
      // block, before the unit is saved.
      TestTransaction tx(db());
      openCheque_ = insertChequeRecord(db(), testMoment(QStringLiteral("1403/01/10-09:00:00")), r).toLongLong();
      tx.commit();
    }
    db().exec(planted, QStringLiteral("UPDATE uprj SET vaheds = 5 WHERE ProID = ?"), {projectId_});
    BuildingUnit u;
    u.pid = projectId_;
    u.vname = QStringLiteral("واحد ۱");
    u.vmo = QStringLiteral("ط۱");
    u.vsize = 100;
    ScriptedMessages messages;
    // A save that gives no key becomes 0, which the next line treats as failure. A fatal failure
    // in SetUp keeps the test body from running without a unit.
    unit_ = saveUnit(ctx(), u, QStringLiteral("تقسیم زمین")).vid.value_or(0);
    ASSERT_NE(unit_, 0) << messages.shown().join('\n').toStdString();
  }

  // Everything a save of these documents may move, each row whole.
  QStringList state() {
    // Flattens the books into text lines: the snapshot's figures as key=value, then whole table
    // rows prefixed with the table's name. Whole rows are used because a status or description
    // that was not restored would be missed by sums alone. The order is part of the comparison.
    QStringList s;
    QMap<QString, double> figures = books::snapshot(db());
    figures.remove(QStringLiteral("rows:TaxTable"));  // the tax terminal's queue keeps a deleted invoice
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) s << it.key() + QLatin1Char('=') + QString::number(it.value());
    for (const char* table : {"checkk", "bon", "ashkhas", "hazineh", "faktor01", "uzamin", "umasaleh", "uhazineh",
                              "uvhfak"})
      for (const QString& row : tableRows(db(), QLatin1String(table))) s << QLatin1String(table) + QLatin1Char(':') + row;
    // The units free again (the price a sale gave them stays, as the unit's own).
    QSqlQuery units = db().query(QStringLiteral("SELECT VID, FID, KID FROM uvaheds ORDER BY VID"));
    while (units.next()) s << QStringLiteral("uvaheds:") + rowText(units);
    return s;
  }

  // The received cheque of another document, spent by a paying document.
  formcheckh spentCheque() const {
    formcheckh c = reversalPart(QStringLiteral("6001"), QStringLiteral("ملی"), 40'000);
    c.tarikhcheck = QStringLiteral("1403/07/01");
    // The key of the cheque's record goes into the account-number field, in place of the usual
    // 55-1. It ties this part to the row planted in SetUp; number, bank, date and amount merely
    // agree with it.
    c.shoomarehhesab = QString::number(openCheque_);
    return c;
  }

  // ---- invoices
  using DeleteStep = std::function<bool()>;
  DeleteStep saveInvoiceWith(InvoiceKind kind, Settlement& s, double quantity) {
    const QString code = db().scalar(QStringLiteral("SELECT code FROM mashkhas WHERE esm = ?"), {person()}).toString();
    SettlementRequest r = save::request(kind, person(), code, {save::row(db(), article_, quantity, 100'000)});
    ScriptedMessages messages;
    // The parts in the invoice cases add up to less than the goods, so the save asks about the
    // remainder and is told to put it on the person's account. For the return, 2 at 100,000 stand
    // against a transfer of 150,000.
    messages.expect(settletext::remainderToAccountLead(), MR_YES);
    InvoiceToSave invoice;
    invoice.request = r;
    const auto saved = saveInvoice(ctx(), invoice, s, kindInfo(kind).word);
    // The helper returns a value, so a fatal ASSERT cannot be used in it. A failed save is
    // recorded here and goes on with key 0.
    EXPECT_TRUE(saved.has_value()) << messages.shown().join('\n').toStdString();
    const qint64 key = saved ? saved->fakcode : 0;
    // The key is captured by value because the closure outlives this call. The scripted messages
    // of the save are gone by then, so the delete brings its own.
    return [this, key] {
      ScriptedMessages messages;
      const bool done = deleteInvoice(ctx(), key) == DeleteOutcome::Deleted;
      shown_ = messages.shown();
      return done;
    };
  }

  // ---- expenses and income
  DeleteStep saveExpenseWith(const QString& pardar, const Settlement& s) {
    ExpenseSaveRequest r;
    r.document.direction = pardar;
    r.document.kind = QStringLiteral("اجاره");
    // The amount is worked out from the parts themselves, so there is no separate total to keep in
    // step when a case's parts are changed.
    r.document.amount = expenseSettledAmount(s.values(), pardar == words::paid());
    r.document.sharh = QStringLiteral("اجاره انبار");
    r.entryDate = ctx().today();
    r.settlement = s.values();
    ScriptedMessages messages;
    const auto saved = saveExpense(ctx(), r, exptext::errorCaption());
    EXPECT_TRUE(saved.has_value()) << messages.shown().join('\n').toStdString();
    const qint64 code = saved ? saved->code : 0;
    return [this, code] {
      ScriptedMessages messages;
      messages.expect(exptext::deleteQuestion(), MR_YES);
      const auto record = readExpense(db(), code);
      // The record is read again when the delete runs, so it is the stored expense and not the
      // request that is deleted. A missing record or a count other than 1 makes the step fail.
      const bool done = record && deleteExpenseRows(ctx(), {*record}, {}).deleted == 1;
      shown_ = messages.shown();
      return done;
    };
  }

  // ---- deals, deleted from the hub
  DeleteStep dealDelete(QChar letter, const DealSaveResult& saved) {
    // The messages shown here are those of settleDealWith, which has just run as the argument of
    // this call. Running another step in between would replace them.
    EXPECT_EQ(saved.outcome, DealSaveOutcome::Saved) << shown_.join('\n').toStdString();
    const qint64 key = saved.key;
    return [this, letter, key] {
      ScriptedMessages messages;
      messages.expect(ct::deleteQuestion(), MR_YES);
      // The letter tells the shared delete which kind of deal the key belongs to, as the key alone
      // does not say so.
      const bool done = deleteProjectDeal(ctx(), letter, key, projectName(), QStringLiteral("hub"));
      shown_ = messages.shown();
      return done;
    };
  }
  template <typename Save>
  DealSaveResult settleDealWith(const Save& save) {
    ScriptedMessages messages;
    messages.expect(QStringLiteral("آیا نسبت به ثبت نهایی"), MR_YES);
    DealSaveResult r;
    // The choice is made at compile time because each settle function takes its own type; with a
    // plain if, every branch would have to compile for every Save. Anything other than the first
    // three types is taken as a unit invoice.
    if constexpr (std::is_same_v<Save, LandDealSave>)
      r = settleLandDeal(ctx(), save, ct::landSettlementCaption());
    else if constexpr (std::is_same_v<Save, MaterialsDealSave>)
      r = settleMaterialsDeal(ctx(), save, ct::materialsSettlementCaption());
    else if constexpr (std::is_same_v<Save, ProjectExpenseSave>)
      r = settleProjectExpense(ctx(), save, ct::expenseCaption());
    else
      r = settleUnitInvoice(ctx(), save, ct::expenseCaption());
    shown_ = messages.shown();
    return r;
  }
  // Received deals: a cheque, a transfer that names no bank, one into the bank.
  static DealPayment receivedPayment() {
    // The parts come to 10,000, of which the cash box gets 4,000: the 1,000 in cash and the 3,000
    // transfer without a bank. The cheque of 2,000 and the 4,000 transfer into the bank leave it
    // alone.
    DealPayment pay;
    pay.naghd = 1'000;
    pay.parts.cheques << reversalPart(QStringLiteral("3001"), QStringLiteral("صادرات"), 2'000);
    pay.parts.transfers << reversalPart(QStringLiteral("3002"), QString(), 3'000)
                        << reversalPart(QStringLiteral("3003"), books::bankName(), 4'000);
    return pay;
  }
  // Paid deals: a cheque, a transfer from the cash box, one from the bank
  // (the land and unit deals pay every transfer from the cash box).
  static DealPayment paidPayment() {
    // The amounts mirror the received payment, but what leaves the cash box depends on the deal:
    // 4,000 for materials and project expenses, and 8,000 for a land purchase, where the transfer
    // naming the bank is also paid in cash.
    DealPayment pay;
    pay.naghd = 1'000;
    pay.parts.cheques << reversalPart(QStringLiteral("4001"), QStringLiteral("صادرات"), 2'000);
    pay.parts.transfers << reversalPart(QStringLiteral("4002"), QString(), 3'000)
                        << reversalPart(QStringLiteral("4003"), books::bankName(), 4'000);
    return pay;
  }
  // Adds 500 on the other person's account. It moves that person's balance and not the cash box,
  // so the cases that use it expect the same cash figure as those without it.
  static void toAccount(DealPayment& pay) {
    pay.toAccount << ToAccountPart{reversalOtherPerson(), 500, QStringLiteral("به حساب رضا")};
  }
  MaterialsDeal materials(const QString& kind) {
    MaterialsDeal d;
    d.pid = projectId_;
    d.kind = kind;
    d.faknum = 12;
    d.esm = person();
    d.tarikh = QStringLiteral("1403/03/04");
    // The line's 100 and 150 multiply to 15,000, more than the 10,000 or so paid, so part of the
    // deal stays on the person's account.
    addMaterialsLine(d.lines, {QStringLiteral("سیمان"), 100, 150, QStringLiteral("كیسه")});
    return d;
  }
  ProjectExpense projectExpense(const QString& pardar) {
    ProjectExpense e;
    e.pid = projectId_;
    e.name = QStringLiteral("دستمزد بنا");
    e.pardar = pardar;
    e.esm = person();
    e.tarikh = QStringLiteral("1403/04/01");
    e.num = 3;
    e.price = 15'000;
    return e;
  }

  qint64 article_ = 0;
  qint64 openCheque_ = 0;
  qint64 unit_ = 0;
  // Messages of the latest save or delete, copied out before the ScriptedMessages that gathered
  // them goes away.
  QStringList shown_;
};

// The lambdas capture nothing and take all they need from the fixture passed in, so the table can
// be built without one. Order matters for the spent cheque: the expense case can use it because
// the purchase invoice before it was deleted and gave it back.
std::vector<ReversalCase> SettlementReversalTest::cases() {
  using T = SettlementReversalTest;
  return {
      {"invoice_sale", 100'000 + 200'000 + 100'000,
       [](T& t) {
         Settlement s(SettlementDirection::Received);
         s.setAmountLine(QLatin1Char('n'), QStringLiteral("100,000"));
         s.addCheque(reversalPart(QStringLiteral("1001"), QStringLiteral("صادرات"), 300'000), QStringLiteral("c"));
         s.addTransfer(reversalPart(QStringLiteral("1002"), QString(), 200'000), QStringLiteral("v"));
         s.addTransfer(reversalPart(QStringLiteral("1003"), books::bankName(), 150'000), QStringLiteral("v"));
         // The voucher has a face of 100,000, and 10 percent off leaves 90,000. The cash box moves
         // by the face, so the case expects 100,000 + 200,000 + 100,000 = 400,000.
         s.addVoucher(QStringLiteral("100,000"), QStringLiteral("10"), QStringLiteral("90,000"), reversalCurrency());
         s.setOtherAccount(reversalOtherPerson(), QStringLiteral("50,000"));
         return t.saveInvoiceWith(InvoiceKind::Sale, s, 10);
       }},
      {"invoice_purchase", -(100'000 + 200'000),
       [](T& t) {
         Settlement s(SettlementDirection::Paid);
         s.setAmountLine(QLatin1Char('n'), QStringLiteral("100,000"));
         // The spent cheque already has a record, which this payment uses, while the cheque on the
         // next line is newly drawn on the bank. The delete must restore the first and remove the
         // second.
         s.addSpentCheque(t.spentCheque(), QStringLiteral("j"));
         s.addCheque(reversalPart(QStringLiteral("1101"), books::bankName(), 300'000), QStringLiteral("c"));
         s.addTransfer(reversalPart(QStringLiteral("1102"), QString(), 200'000), QStringLiteral("v"));
         s.addTransfer(reversalPart(QStringLiteral("1103"), books::bankName(), 150'000), QStringLiteral("v"));
         s.setOtherAccount(reversalOtherPerson(), QStringLiteral("50,000"));
         return t.saveInvoiceWith(InvoiceKind::Purchase, s, 10);
       }},
      {"invoice_sale_return", -(150'000),
       [](T& t) {
         Settlement s(SettlementDirection::Paid);
         // The single part is a transfer without a bank, so the whole 150,000 comes out of the
         // cash box.
         s.addTransfer(reversalPart(QStringLiteral("1202"), QString(), 150'000), QStringLiteral("v"));
         return t.saveInvoiceWith(InvoiceKind::SalesReturn, s, 2);
       }},
      {"expense", -(1'000 + 3'000 + 700),
       [](T& t) {
         Settlement s(SettlementDirection::Paid);
         s.setAmountLine(QLatin1Char('n'), QStringLiteral("1,000"));
         s.addSpentCheque(t.spentCheque(), QStringLiteral("j"));
         s.addCheque(reversalPart(QStringLiteral("2001"), books::bankName(), 2'000), QStringLiteral("c"));
         s.addTransfer(reversalPart(QStringLiteral("2002"), QString(), 3'000), QStringLiteral("v"));
         s.addTransfer(reversalPart(QStringLiteral("2003"), books::bankName(), 4'000), QStringLiteral("v"));
         // A voucher in a paying document takes its face out of the cash box: 1,000 + 3,000 + 700
         // = 4,700, and not the 630 that the discount leaves.
         s.addVoucher(QStringLiteral("700"), QStringLiteral("10"), QStringLiteral("630"), reversalCurrency());
         s.setOtherAccount(reversalOtherPerson(), QStringLiteral("500"));
         return t.saveExpenseWith(words::paid(), s);
       }},
      {"income", 1'000 + 3'000,
       [](T& t) {
         // The receiving counterpart of the expense case, without a spent cheque or a voucher, so
         // the cash box gains 1,000 + 3,000.
         Settlement s(SettlementDirection::Received);
         s.setAmountLine(QLatin1Char('n'), QStringLiteral("1,000"));
         s.addCheque(reversalPart(QStringLiteral("2101"), QStringLiteral("صادرات"), 2'000), QStringLiteral("c"));
         s.addTransfer(reversalPart(QStringLiteral("2102"), QString(), 3'000), QStringLiteral("v"));
         s.addTransfer(reversalPart(QStringLiteral("2103"), books::bankName(), 4'000), QStringLiteral("v"));
         s.setOtherAccount(reversalOtherPerson(), QStringLiteral("500"));
         return t.saveExpenseWith(words::received(), s);
       }},
      {"land_sale", 1'000 + 3'000,
       [](T& t) {
         LandDeal d = t.landDeal(words::invoiceSale(), 15'000);
         return t.dealDelete(landDealLetter(),
                             t.settleDealWith(LandDealSave{d, T::receivedPayment(), projectName(), false}));
       }},
      {"land_sale_changed", 1'000 + 3'000,
       [](T& t) {
         LandDeal d = t.landDeal(words::invoiceSale(), 15'000);
         // The last field, false here and true in the second settlement, marks whether an already
         // stored deal is being changed.
         const DealSaveResult saved = t.settleDealWith(LandDealSave{d, T::receivedPayment(), projectName(), false});
         // The change takes back what the save posted and posts it again.
         const auto stored = readLandDeal(t.db(), saved.key);
         // A lambda that returns a value cannot hold an ASSERT, so the if below guards the use of
         // the record that was read.
         EXPECT_TRUE(stored);
         if (stored) {
           EXPECT_EQ(t.settleDealWith(LandDealSave{*stored, T::receivedPayment(), projectName(), true}).outcome,
                     DealSaveOutcome::Saved)
               << t.shown_.join('\n').toStdString();
         }
         // Deletes by the key of the first save, which the change keeps. The payment was settled
         // twice, yet the expected cash move is 4,000 and not 8,000, because the second settlement
         // replaces the first.
         return t.dealDelete(landDealLetter(), saved);
       }},
      {"land_purchase", -(1'000 + 3'000 + 4'000),
       [](T& t) {
         LandDeal d = t.landDeal(words::invoicePurchase(), 15'000);
         return t.dealDelete(landDealLetter(),
                             t.settleDealWith(LandDealSave{d, T::paidPayment(), projectName(), false}));
       }},
      {"materials_sale", 1'000 + 3'000,
       [](T& t) {
         DealPayment pay = T::receivedPayment();
         // The payment is a fresh local copy, so the part added here does not reach the other
         // cases.
         T::toAccount(pay);
         return t.dealDelete(materialsDealLetter(),
                             t.settleDealWith(MaterialsDealSave{t.materials(words::invoiceSale()), pay, projectName(),
                                                                false}));
       }},
      {"materials_purchase", -(1'000 + 3'000),
       [](T& t) {
         DealPayment pay = T::paidPayment();
         T::toAccount(pay);
         return t.dealDelete(materialsDealLetter(),
                             t.settleDealWith(MaterialsDealSave{t.materials(words::invoicePurchase()), pay,
                                                                projectName(), false}));
       }},
      {"project_receipt", 1'000 + 3'000,
       [](T& t) {
         DealPayment pay = T::receivedPayment();
         T::toAccount(pay);
         return t.dealDelete(expenseDealLetter(), t.settleDealWith(ProjectExpenseSave{
                                                      t.projectExpense(words::received()), pay, projectName(), false}));
       }},
      {"project_expense", -(1'000 + 3'000),
       [](T& t) {
         DealPayment pay = T::paidPayment();
         T::toAccount(pay);
         return t.dealDelete(expenseDealLetter(), t.settleDealWith(ProjectExpenseSave{
                                                      t.projectExpense(words::paid()), pay, projectName(), false}));
       }},
      {"unit_sale", 1'000 + 3'000,
       [](T& t) {
         UnitInvoice i;
         i.pid = t.projectId_;
         i.kind = words::invoiceSale();
         i.esm = person();
         i.fnum = 5;
         i.tarikh = QStringLiteral("1403/03/01");
         UnitInvoiceDraft units(true);
         // The unit is read again from the database, and an empty result from pick is what the
         // case needs before it settles. Reading through the pointer relies on SetUp having
         // stopped the test if there was no unit.
         EXPECT_FALSE(units.pick(*readUnit(t.db(), t.unit_), 150, 0));
         return t.dealDelete(unitInvoiceLetter(),
                             t.settleDealWith(UnitInvoiceSave{i, units, T::receivedPayment(), projectName(), false}));
       }},
  };
}

}  // namespace

TEST_P(SettlementReversalTest, EveryDocumentsDeleteTakesBackWhatItsSavePosted) {
  for (const ReversalCase& c : cases()) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so a difference is reported under the case that caused it and not
    // carried into the next comparison.
    const QStringList before = state();
    const double cashBefore = readCashBalance(db());
    const std::function<bool()> remove = c.save(*this);
    // Without this check a save that wrote nothing would pass, since before and after would be
    // equal anyway. Being an ASSERT, it also ends the remaining cases.
    ASSERT_NE(state(), before) << "nothing was saved";
    EXPECT_DOUBLE_EQ(readCashBalance(db()) - cashBefore, c.cashMoved);
    // The delete runs while the condition is evaluated, before the text is streamed, so shown_
    // already holds the delete's messages.
    EXPECT_TRUE(remove()) << shown_.join('\n').toStdString();
    const QStringList after = state();
    EXPECT_EQ(after, before);
    // The full lists are long, so a failure also names just the lines that differ. A changed row
    // appears twice, with its new text under left and its old text under missing.
    if (after != before) {
      QStringList gained, lost;
      for (const QString& s : after)
        if (!before.contains(s)) gained << s;
      for (const QString& s : before)
        if (!after.contains(s)) lost << s;
      ADD_FAILURE() << "left: " << gained.join(QStringLiteral(" | ")).toStdString()
                    << "\nmissing: " << lost.join(QStringLiteral(" | ")).toStdString();
    }
    // Checked apart from the comparison: the books must also agree among themselves after every
    // save and delete, not merely look as they did before.
    books::expectBooksBalanced(db());
  }
}

INSTANTIATE_ENGINES(SettlementReversalTest);
