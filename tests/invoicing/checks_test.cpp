// The checks before settlement as one table of cases with scripted answers:
// the person rules of both roads, a total of 0 or one the books cannot hold,
// a number used lately, the reserved name, the national code above the VAT
// threshold, the first installment date, a change of a stored invoice, and a
// counter at its end or a typed number past what the kind can take.
// Then the hand-over.

#include <gtest/gtest.h>

#include "support/temp_data_folder.h"
#include "books/column_values.h"
#include "books/key_counter_texts.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/settings/settings_new_pref.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/settlement_checks.h"
#include "invoicing_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Quantity 1 makes price and amount the same figure, so plainLine(1000) is one row that adds 1000
// to the invoice.
InvoiceLine plainLine(double amount) {
  InvoiceLine l;
  l.amount = amount;
  l.price = amount;
  l.quantity = 1;
  l.name = QStringLiteral("کالا");
  l.code = 999999;
  return l;
}

// A new invoice of the kind for a person typed as `person` with code `code`,
// one row of `total`.
struct Draft {
  InvoiceDraft draft;
  InvoiceRows rows;
  Draft(InvoiceKind kind, const QString& person, const QString& code, double total = 1000) {
    draft.kind = kind;
    // The number-used-lately case plants an invoice with this same number, 12, and counts its days
    // back from the date below, so changing either constant changes what that case proves.
    draft.number = QStringLiteral("12");
    draft.date = QStringLiteral("1402/05/10");
    draft.personText = person;
    draft.personCode = code;
    // A total of 0 gives an invoice with no rows at all, not one row with an amount of zero.
    if (total != 0) rows.append(plainLine(total));
  }
  // The checks write into the draft and its rows: the person text may be replaced, automatic rows
  // added or switched off. A second call on the same Draft therefore starts from what the first
  // one left.
  CheckResult check(InvoiceBooks& b, SettlementRoad road, const InvoiceOptions& options = {}) {
    return checkBeforeSettlement(b.db(), road, options, draft, rows);
  }
};

InvoiceOptions unnamedAllowed(bool allowed) {
  InvoiceOptions o;
  o.allowUnnamedInvoice = allowed;
  return o;
}

const QString kAli = QStringLiteral("ali");
const QString kUnknown = QStringLiteral("0");

// The tax report on and a threshold of 1,000,000 for 1402, for one case.
struct TaxReportOn {
  // As a member it is built before the constructor body and destroyed after the destructor body,
  // so the settings calls in both run while the folder exists.
  TempDataFolder folder;
  explicit TaxReportOn(InvoiceBooks& b) {
    loadNewPrefs(false);
    setTTMSRepEnabled(true);
    // Rates remembered from an earlier case would hide the row inserted next, so they are dropped
    // before the checks look for the threshold.
    forgetVATInfoCache();
    VatRateTable(b.db(), 0, QStringLiteral("1402"), 9, 0, 1000000, 1).insertRow();
  }
  // The setting and the remembered rates are not part of the case's books. Undoing them in the
  // destructor keeps them from reaching later cases, even when a case ends by an exception.
  ~TaxReportOn() {
    setTTMSRepEnabled(false);
    forgetVATInfoCache();
  }
};

// Several cases add person 5 and two plant fakcode 1, so each case has to set up all it needs and
// rely on nothing from another.
const BooksCase kCheckCases[] = {
    {"unknown_person_stops_a_quick_sale",
     [](InvoiceBooks& b) {
       ScriptedMessages msgs;
       Draft d(InvoiceKind::Sale, kAli, kUnknown);
       const CheckResult r = d.check(b, SettlementRoad::Cash, unnamedAllowed(false));
       EXPECT_FALSE(r.go);
       EXPECT_EQ(r.focus, EntryFocus::Person);
       EXPECT_EQ(msgs.last(), itext::personNotDefined());
       // A refused name is handed back with an underscore added, "ali" becoming "ali_", so the
       // draft is changed even though the check stopped.
       EXPECT_EQ(d.draft.personText, "ali_");
     }},
    {"unknown_person_quick_sale_goes_to_the_reserved_person",
     [](InvoiceBooks& b) {
       ScriptedMessages msgs;  // no question
       Draft d(InvoiceKind::Sale, kAli, kUnknown);
       EXPECT_TRUE(d.check(b, SettlementRoad::Cash, unnamedAllowed(true)).go);
       // When the option lets the sale through, the typed name is not kept: the reserved person
       // takes its place in the draft.
       EXPECT_EQ(d.draft.personText, words::personDefault());
     }},
    {"unknown_person_advanced_sale_asks_first",
     [](InvoiceBooks& b) {
       ScriptedMessages msgs;
       // The option that lets a quick sale pass silently does not spare the advanced road its
       // question. No stops the invoice and marks the name, as on the quick road.
       msgs.expect(itext::personNotDefined() + "\r" + itext::goOnShort(), MR_NO);
       Draft d(InvoiceKind::Sale, kAli, kUnknown);
       EXPECT_FALSE(d.check(b, SettlementRoad::Advanced, unnamedAllowed(true)).go);
       EXPECT_EQ(d.draft.personText, "ali_");
       // The draft is not reset, so this round is asked about "ali_". Yes then swaps the marked
       // name for the reserved person.
       msgs.expect(itext::personNotDefined(), MR_YES);
       EXPECT_TRUE(d.check(b, SettlementRoad::Advanced, unnamedAllowed(true)).go);
       EXPECT_EQ(d.draft.personText, words::personDefault());
     }},
    {"purchase_from_an_unknown_name_asks_on_the_advanced_road_only",
     [](InvoiceBooks& b) {
       ScriptedMessages msgs;
       Draft quick(InvoiceKind::Purchase, kAli, kUnknown);
       // The same option value that stops a quick sale to an unknown name does not stop a
       // purchase, and no question is scripted for it.
       EXPECT_TRUE(quick.check(b, SettlementRoad::Credit, unnamedAllowed(false)).go);
       msgs.expect(itext::personNotDefined(), MR_YES);
       Draft advanced(InvoiceKind::Purchase, kAli, kUnknown);
       EXPECT_TRUE(advanced.check(b, SettlementRoad::Advanced, unnamedAllowed(false)).go);
       // An empty name has a question of its own, different from the one for a name that is typed
       // but not defined.
       msgs.expect(itext::noPersonName(), MR_NO);
       Draft nameless(InvoiceKind::SalesReturn, QString(), QStringLiteral("-1"));
       EXPECT_FALSE(nameless.check(b, SettlementRoad::Advanced).go);
     }},
    {"total_of_zero_asks",
     [](InvoiceBooks& b) {
       b.addPerson(5, kAli);
       ScriptedMessages msgs;
       msgs.expect(itext::totalNotPositive(), MR_NO);
       Draft d(InvoiceKind::Sale, kAli, QStringLiteral("5"), 0);
       // The person is defined, so the question about the total is the one thing left that can
       // stop this invoice.
       const CheckResult r = d.check(b, SettlementRoad::Advanced);
       EXPECT_FALSE(r.go);
       EXPECT_EQ(r.focus, EntryFocus::Article);
     }},
    {"total_the_books_cannot_hold_stops_before_the_settlement",
     [](InvoiceBooks& b) {
       b.addPerson(5, kAli);
       ScriptedMessages msgs;
       // 1e15 has sixteen digits, one more than the largest total accepted below. A double holds
       // whole numbers of this size exactly, so 1e15 and 999999999999999 stay two different
       // values.
       Draft d(InvoiceKind::Sale, kAli, QStringLiteral("5"), 1e15);
       const CheckResult r = d.check(b, SettlementRoad::Cash);
       EXPECT_FALSE(r.go);
       EXPECT_EQ(r.focus, EntryFocus::Article);
       // Comparing the whole list proves that this was the one message shown. It names the table
       // and column that cannot take the value, and the value itself.
       EXPECT_EQ(msgs.shown(),
                 QStringList{beyondColumnText(QStringLiteral("faktor01"), QStringLiteral("ghymatkolyfkh"), 1e15)});
       // Fifteen nines go on.
       msgs.clear();
       Draft largest(InvoiceKind::Sale, kAli, QStringLiteral("5"), 999999999999999.0);
       EXPECT_TRUE(largest.check(b, SettlementRoad::Cash).go);
       EXPECT_TRUE(msgs.shown().isEmpty());
     }},
    {"number_used_lately_asks",
     [](InvoiceBooks& b) {
       b.addPerson(5, kAli);
       // The planted invoice is dated 1402/05/01 and the draft 1402/05/10, nine days later: a
       // window of 10 days catches it, one of 5 does not.
       b.db().exec(planted, "INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh) VALUES (1,?,12,?,?,10)",
                   {words::invoiceSale(), kAli, QStringLiteral("1402/05/01-10:00:00")});
       InvoiceOptions o;
       o.duplicateNumberCheck = true;
       o.duplicateNumberDays = 10;
       ScriptedMessages msgs;
       msgs.expect(QStringLiteral("فاكتوری با شماره12در لیست فاكتورها وجود دارد\rآیا ادامه دهیم؟"), MR_NO);
       Draft d(InvoiceKind::Sale, kAli, QStringLiteral("5"));
       const CheckResult r = d.check(b, SettlementRoad::Advanced, o);
       EXPECT_FALSE(r.go);
       // The result carries this flag beside the stop, so a caller that looks at go alone misses
       // that the number needs attention.
       EXPECT_TRUE(r.setManualNumber);
       // Outside the days, or of another kind, the number is free.
       o.duplicateNumberDays = 5;
       EXPECT_TRUE(d.check(b, SettlementRoad::Advanced, o).go);
       o.duplicateNumberDays = 10;
       // The window is back at 10 days and the number is still 12, so the kind is what sets this
       // draft apart from the refused sale.
       Draft purchase(InvoiceKind::Purchase, kAli, QStringLiteral("5"));
       EXPECT_TRUE(purchase.check(b, SettlementRoad::Advanced, o).go);
     }},
    {"a_counter_at_its_end_and_a_typed_number_past_the_limit_stop_at_the_number",
     [](InvoiceBooks& b) {
       b.addPerson(5, kAli);
       // The sales counter stands at fifteen nines, so the next number would be
       // 1,000,000,000,000,000, a digit too long.
       b.db().exec(planted, "UPDATE WFakNums SET foorosh=999999999999999 WHERE akey=1");
       ScriptedMessages msgs;
       // The number the counter would give no longer fits: told with what to
       // do, on every road, before the empty number it left in the box.
       for (const SettlementRoad road : {SettlementRoad::Cash, SettlementRoad::Advanced}) {
         msgs.clear();
         Draft d(InvoiceKind::Sale, kAli, QStringLiteral("5"));
         // An empty box without a manual number is what the user has when the counter could give
         // nothing. The list compared below holds one message, so no second one about the empty
         // number may follow.
         d.draft.number.clear();
         const CheckResult r = d.check(b, road);
         EXPECT_FALSE(r.go);
         EXPECT_EQ(r.focus, EntryFocus::Number);
         EXPECT_EQ(msgs.shown(), QStringList{keytext::counterAtEnd(keytext::invoiceKind(words::invoiceSale()),
                                                                    QStringLiteral("999,999,999,999,999"),
                                                                    keytext::invoiceRemedy())});
       }
       // A smaller number typed goes on; one whose next would not fit stops.
       msgs.clear();
       Draft typed(InvoiceKind::Sale, kAli, QStringLiteral("5"));
       // With a manual number the typed 12 is judged instead of the counter, so the sale goes on
       // although the counter is still at its end.
       typed.draft.manualNumber = true;
       EXPECT_TRUE(typed.check(b, SettlementRoad::Cash).go);
       EXPECT_EQ(msgs.shown(), QStringList());
       // Fifteen nines would fit by itself, but the number after it would not. The highest number
       // that can be typed is therefore one less, 999,999,999,999,998, as the message says.
       typed.draft.number = QStringLiteral("999999999999999");
       const CheckResult r = typed.check(b, SettlementRoad::Cash);
       EXPECT_FALSE(r.go);
       EXPECT_EQ(r.focus, EntryFocus::Number);
       EXPECT_EQ(msgs.shown(), QStringList{keytext::typedNumberPastLimit(keytext::invoiceKind(words::invoiceSale()),
                                                                          QStringLiteral("999,999,999,999,999"),
                                                                          QStringLiteral("999,999,999,999,998"))});
     }},
    {"reserved_opening_stock_name_is_refused",
     [](InvoiceBooks& b) {
       for (const QString& name : {itext::reservedPersonName(), words::personOpeningStock()}) {
         ScriptedMessages msgs;
         Draft d(InvoiceKind::Purchase, name, kUnknown);
         // An unknown name alone does not stop a quick purchase, as the purchase case shows, so
         // this refusal comes from the name being reserved.
         EXPECT_FALSE(d.check(b, SettlementRoad::Cash).go);
         EXPECT_EQ(msgs.last(), itext::reservedPerson());
       }
     }},
    {"national_code_above_the_threshold",
     [](InvoiceBooks& b) {
       TaxReportOn tax(b);
       b.addPerson(5, kAli);
       ScriptedMessages msgs;
       // For a sale of 2,000,000, above the threshold of 1,000,000, a missing national code is a
       // question, and Yes goes on. The purchase of the same size below is refused outright.
       msgs.expect(QStringLiteral("کد ملی شخص وارد نشده است."), MR_YES);
       Draft sale(InvoiceKind::Sale, kAli, QStringLiteral("5"), 2000000);
       EXPECT_TRUE(sale.check(b, SettlementRoad::Advanced).go);
       Draft purchase(InvoiceKind::Purchase, kAli, QStringLiteral("5"), 2000000);
       EXPECT_FALSE(purchase.check(b, SettlementRoad::Advanced).go);
       EXPECT_EQ(msgs.last(), itext::nationalCodeRequired() + itext::enterNationalCode());
       Draft below(InvoiceKind::Purchase, kAli, QStringLiteral("5"), 999999);
       EXPECT_TRUE(below.check(b, SettlementRoad::Advanced).go);
       b.setNationalCode(5, QStringLiteral("0012345679"));
       // This is the refused purchase again, with its draft untouched. It passes now because the
       // check looks up the person's national code in the books each time.
       EXPECT_TRUE(purchase.check(b, SettlementRoad::Advanced).go);
       // Without a defined person nothing goes on above the threshold.
       Draft unnamed(InvoiceKind::Purchase, kAli, kUnknown, 2000000);
       // Below the threshold a quick purchase from an unknown name goes on. Above it there is no
       // person to hold a national code, so it stops.
       EXPECT_FALSE(unnamed.check(b, SettlementRoad::Cash).go);
       EXPECT_EQ(msgs.last(), itext::personRequired());
     }},
    {"first_installment_date",
     [](InvoiceBooks&) {
       // The step is a calendar month, not a fixed number of days: 02/10 to 03/10 is 31 days,
       // while 08/10 to 09/10 on the next line is 30.
       EXPECT_EQ(firstInstallmentDate(QStringLiteral("1402/02/10")), "1402/03/10");
       EXPECT_EQ(firstInstallmentDate(QStringLiteral("1402/08/10")), "1402/09/10");
       // Month 7 has 30 days, so 1402/07/31 does not exist. The date moves on to the day after,
       // 1402/08/01, and is not cut back to 07/30.
       EXPECT_EQ(firstInstallmentDate(QStringLiteral("1402/06/31")), "1402/08/01");
     }},
    {"a_change_skips_the_person_and_number_rules",
     [](InvoiceBooks& b) {
       b.db().exec(planted, "INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh) VALUES (1,?,12,?,?,10)",
                   {words::invoiceSale(), kAli, QStringLiteral("1402/05/01-10:00:00")});
       InvoiceOptions o;
       o.duplicateNumberCheck = true;
       o.duplicateNumberDays = 30;
       ScriptedMessages msgs;  // nothing asked
       Draft d(InvoiceKind::Sale, kAli, kUnknown);
       // As a new invoice this draft would meet two questions, for its unknown person and for
       // number 12, used nine days earlier. Marked as a stored one it meets neither, and the typed
       // name stays as it was.
       d.draft.newInvoice = false;
       EXPECT_TRUE(d.check(b, SettlementRoad::Advanced, o).go);
       EXPECT_EQ(d.draft.personText, kAli);
     }},
    {"date_before_the_fiscal_year_is_refused",
     [](InvoiceBooks& b) {
       FiscalYearGuard::createYear(b.db(), QStringLiteral("1403"), QStringLiteral("1403/01/01-00:00:00"), QStringLiteral("1"));
       // The draft is dated 1402/05/10, before the new year starts at 1403/01/01, and its own year
       // is now inactive. The person is defined, so the date is the reason for the stop.
       b.db().exec(planted, "UPDATE NYYearInfo SET isActive=0 WHERE yearName=?", {QStringLiteral("1402")});
       ScriptedMessages msgs;
       b.addPerson(5, kAli);
       Draft d(InvoiceKind::Sale, kAli, QStringLiteral("5"));
       EXPECT_FALSE(d.check(b, SettlementRoad::Advanced).go);
       EXPECT_TRUE(msgs.last().contains(QStringLiteral("سال های مالی قبل")));
     }},
};

class ChecksTable : public BooksTable {};
TEST_P(ChecksTable, Case) { runCase(); }
INSTANTIATE_BOOKS_TABLE(ChecksTable, ::testing::ValuesIn(kCheckCases));

// ---- the hand-over -------------------------------------------------------------

class HandOverTest : public InvoicingTest {};

TEST_P(HandOverTest, PassedChecksHandTheInvoiceToTheSettlement) {
  ArticleSpec s{QStringLiteral("خدمات پیک")};
  s.group = words::goodsServices();
  const qint64 service = books().addArticle(s);
  // The automatic row adds 5000 with a percentage of 0, so the total expected below is 20000 +
  // 5000 = 25000.
  db().exec(planted, "INSERT INTO NAutoRowSell (Kalakey,tedad,AutoPrice,AutoPercent) VALUES (?,1,5000,0)", {service});
  books().addPerson(5, QStringLiteral("ali"));

  ScriptedMessages msgs;
  Draft d(InvoiceKind::Sale, QStringLiteral("ali"), QStringLiteral("5"), 20000);
  d.draft.date = QStringLiteral("1402/02/10");
  // The check has to run before settlementRequest: it is the step that adds the automatic row to
  // d.rows, which the request then takes over.
  EXPECT_TRUE(d.check(books(), SettlementRoad::Credit).go);
  const SettlementRequest r = settlementRequest(SettlementRoad::Credit, d.draft, d.rows);
  EXPECT_EQ(r.road, SettlementRoad::Credit);
  EXPECT_EQ(r.kind, InvoiceKind::Sale);
  EXPECT_EQ(r.person, "ali");
  EXPECT_TRUE(r.personDefined);
  EXPECT_EQ(r.firstInstallmentDate, "1402/03/10");
  // An ASSERT, because the next line reads rows[1] and must not run on a shorter list.
  ASSERT_EQ(r.rows.size(), 2u);  // with the automatic row
  EXPECT_EQ(r.rows[1].code, service);
  EXPECT_DOUBLE_EQ(r.total, 25000);

  // A stop goes no further; the automatic row is not added twice.
  msgs.expect(itext::totalNotPositive(), MR_NO);
  // The stop also shows that the 5000 of the automatic row does not lift an empty invoice above
  // zero.
  Draft empty(InvoiceKind::Sale, QStringLiteral("ali"), QStringLiteral("5"), 0);
  EXPECT_FALSE(empty.check(books(), SettlementRoad::Advanced).go);
  // d.rows already holds the automatic row here. Adding it again would give three rows.
  EXPECT_TRUE(d.check(books(), SettlementRoad::Credit).go);
  EXPECT_EQ(settlementRequest(SettlementRoad::Credit, d.draft, d.rows).rows.size(), 2u);
}

TEST_P(HandOverTest, FailingAutomaticRowsStopAndTurnThemOffForTheWindow) {
  books().addPerson(5, QStringLiteral("ali"));
  // Without its table the lookup of automatic rows fails in the database, which is the failure
  // this test needs.
  db().execRaw("DROP TABLE NAutoRowSell");
  ScriptedMessages msgs;
  msgs.expect(itext::autoRowsOff(), MR_RETRY);
  Draft d(InvoiceKind::Sale, QStringLiteral("ali"), QStringLiteral("5"));
  EXPECT_FALSE(d.check(books(), SettlementRoad::Advanced).go);
  EXPECT_TRUE(msgs.wasShown(itext::autoRowsFailed()));
  EXPECT_TRUE(d.draft.autoRowsDisabled);
  // The table is still missing, yet the second check passes: the flag set in the draft skips the
  // lookup. A new Draft would start with the flag unset and try again.
  EXPECT_TRUE(d.check(books(), SettlementRoad::Advanced).go);
}

INSTANTIATE_ENGINES(HandOverTest);

}  // namespace
