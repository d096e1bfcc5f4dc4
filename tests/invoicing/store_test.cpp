// What the invoice window writes itself: the temporary invoice, the counter of
// a typed number, the menu's numbers; and the person box's lookups.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "books/keys.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "invoicing/invoice_store.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/invoice_person_box.h"
#include "invoicing_fixture.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Tests here run against a real database and compare stored columns, so the row helper fixes the
// article code, cost, discount, warehouse and group, leaving the values that differ between rows
// as parameters.
class InvoiceStoreTest : public InvoicingTest {
 protected:
  // VAT is added only when the price excludes it. For 2 at 1000 with 9 percent that is 180, and
  // the amount is 2000 - 100 + 180 = 2080. For 1 at 1090 with VAT included it stays 0 and the
  // amount is 990.
  InvoiceLine line(const QString& name, double quantity, double price, double vatPercent, bool included) {
    InvoiceLine l;
    l.name = name;
    l.code = 7;
    l.quantity = quantity;
    l.price = price;
    l.costPrice = 400;
    l.unit = QStringLiteral("عدد");
    l.warehouse = QStringLiteral("1");
    l.group = QStringLiteral("لوازم");
    l.discount = 100;
    l.vatPercent = vatPercent;
    l.vatIncluded = included;
    l.vat = included ? 0 : quantity * price * vatPercent / 100;
    l.amount = quantity * price - l.discount + l.vat;
    return l;
  }
  // The table name is joined into the SQL because a placeholder can stand for a value but not for
  // a table.
  int rowsOf(const QString& table) { return books().count("SELECT count(*) FROM " + table); }
};

TEST_P(InvoiceStoreTest, TemporarySaveWritesHeaderAndRowsOnly) {
  InvoiceRows rows;
  rows.append(line(QStringLiteral("کتاب"), 2, 1000, 9, false));
  rows.append(line(QStringLiteral("دفتر"), 1, 1090, 9, true));
  // Counted before the save, so the later check holds whatever rows the books start with.
  const int journal = rowsOf("sandoogh");
  ScriptedMessages msgs;
  const qint64 key =
      temporarySave(db(), TemporaryInvoice{InvoiceKind::Sale, QStringLiteral("15"), QStringLiteral("ali"), QStringLiteral("یادداشت"), true, {}},
                    rows);
  ASSERT_GT(key, 0);
  EXPECT_EQ(msgs.last(), itext::temporarySaved());

  QSqlQuery h = db().query("SELECT kind,faknum,esmcode,tarikh,ghymatkolyfkh,invIden,taxStatus,billType,tozihat "
                           "FROM faktor01 WHERE fakcode=?",
                           {key});
  ASSERT_TRUE(h.next());
  // The header carries the temporary kind although the invoice was given as a sale; the rows carry
  // it too.
  EXPECT_EQ(h.value(0).toString(), words::invoiceTemporary());
  EXPECT_EQ(h.value(1).toLongLong(), 15);
  EXPECT_EQ(h.value(2).toString(), "ali");
  EXPECT_EQ(h.value(3).toString(), "1402/05/10-10:20:30");
  EXPECT_DOUBLE_EQ(h.value(4).toDouble(), rows.total());
  // The invoice refers to itself by its own key.
  EXPECT_EQ(h.value(5).toLongLong(), key);
  EXPECT_EQ(h.value(6).toInt(), 1);
  EXPECT_EQ(h.value(7).toInt(), -1);
  EXPECT_EQ(h.value(8).toString(), "یادداشت");

  // Ordered by row number, as the checks below rely on the rows coming back in the order they were
  // appended.
  QSqlQuery r = db().query("SELECT kala,tedad,ghymat,ghymat_2,kind,esm,rowDiscount,VATVal,VATIncludedL FROM faktorl "
                           "WHERE fakcode=? ORDER BY mrowid",
                           {key});
  ASSERT_TRUE(r.next());
  EXPECT_EQ(r.value(0).toString(), "کتاب");
  EXPECT_DOUBLE_EQ(r.value(1).toDouble(), 2);
  // The two price columns are easy to confuse: ghymat holds the cost price, 400, and ghymat_2 the
  // selling price, 1000.
  EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 400);
  EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 1000);
  EXPECT_EQ(r.value(4).toString(), words::invoiceTemporary());
  EXPECT_EQ(r.value(5).toString(), "ali");
  EXPECT_DOUBLE_EQ(r.value(6).toDouble(), 100);
  EXPECT_DOUBLE_EQ(r.value(7).toDouble(), 180);
  ASSERT_TRUE(r.next());
  EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 1000);  // stored without the VAT it includes
  // The row was handed over with a VAT of 0 because its price includes it. The save works it out:
  // 1090 / 1.09 = 1000, leaving 90.
  EXPECT_DOUBLE_EQ(r.value(7).toDouble(), 90);
  EXPECT_EQ(r.value(8).toInt(), 1);
  EXPECT_FALSE(r.next());

  EXPECT_EQ(books().count("SELECT count(*) FROM ConvertorDocs WHERE DocID=? AND Kind='k'", {key}), 1);
  // No posting of any kind.
  EXPECT_EQ(rowsOf("sandoogh"), journal);
  EXPECT_EQ(rowsOf("ashkhas"), 0);
  EXPECT_DOUBLE_EQ(books().number("SELECT sanmj FROM asandooghs WHERE akey=1"), 0);
}

// With the row table renamed, the rows can't be stored. The header and the key counter must then
// be as they were before, so no header without rows and no used-up key remain.
TEST_P(InvoiceStoreTest, FailedTemporarySaveWritesNothing) {
  InvoiceRows rows;
  rows.append(line(QStringLiteral("کتاب"), 1, 1000, 0, false));
  db().execRaw("ALTER TABLE faktorl RENAME TO faktorl_gone");
  const int headers = rowsOf("faktor01");
  ScriptedMessages msgs;
  EXPECT_EQ(temporarySave(db(), TemporaryInvoice{InvoiceKind::Sale, QStringLiteral("15"), QStringLiteral("ali"), QString(), false, {}}, rows), 0);
  // Only the start is compared, which leaves room for details after the fixed text.
  EXPECT_TRUE(msgs.last().startsWith(itext::temporarySaveFailed()));
  EXPECT_FALSE(msgs.wasShown(itext::temporarySaved()));
  EXPECT_EQ(rowsOf("faktor01"), headers);
  EXPECT_EQ(rowsOf("WNextFakID"), 0);
}

// The counter holds the last number used, and a peek gives the one after it: 41 offers 42, and a
// typed 100 offers 101.
TEST_P(InvoiceStoreTest, TypedNumberBecomesTheCounterOnlyWhenChanged) {
  ScriptedMessages msgs;
  db().exec(planted, "UPDATE WFakNums SET foorosh=41 WHERE akey=1");
  // The typed number equals the one offered, so the counter stays at 41. Storing 42 here would
  // make the next peek give 43.
  EXPECT_TRUE(storeTypedInvoiceNumber(db(), InvoiceKind::Sale, QStringLiteral("42"), QStringLiteral("42")));
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), "42");
  EXPECT_TRUE(storeTypedInvoiceNumber(db(), InvoiceKind::Sale, QStringLiteral("42"), QStringLiteral("100")));
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), "101");
  // A number typed for a sale leaves the purchase counter alone.
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Kharid), "1");
  EXPECT_FALSE(storeTypedInvoiceNumber(db(), InvoiceKind::Sale, QStringLiteral("42"), QString()));
  EXPECT_EQ(msgs.last(), itext::badInvoiceNumber());
  // The counter row must be there: a missing one is an error, not a silent success.
  db().exec(planted, "DELETE FROM WFakNums");
  EXPECT_FALSE(storeTypedInvoiceNumber(db(), InvoiceKind::Sale, QStringLiteral("42"), QStringLiteral("7")));
}

// The later sale has the smaller number on purpose, so the two lookups differ: the largest, 30,
// gives 31, and the last one entered, 12, gives 13. The purchase numbered 99 must not count for
// sales, and a kind without invoices starts at 1.
TEST_P(InvoiceStoreTest, MenuNumbersFollowTheKindsInvoices) {
  const QString insert = "INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh) VALUES (?,?,?,'a','x',1)";
  db().exec(planted, insert, {1, words::invoiceSale(), 30});
  db().exec(planted, insert, {2, words::invoiceSale(), 12});
  db().exec(planted, insert, {3, words::invoicePurchase(), 99});
  EXPECT_EQ(largestNumberPlusOne(db(), InvoiceKind::Sale), "31");
  EXPECT_EQ(lastNumberPlusOne(db(), InvoiceKind::Sale), "13");
  EXPECT_EQ(largestNumberPlusOne(db(), InvoiceKind::SalesReturn), "1");
}

TEST_P(InvoiceStoreTest, PersonBoxFindsByCodeOrNameAndOffersToCreate) {
  books().addPerson(12, QStringLiteral("علی"), 5000, 0);
  // The balance of 9,000 is over this person's ceiling of 8,000, which the credit checks at the
  // end need.
  books().addPerson(13, QStringLiteral("رضا"), 9000, 8000);
  InvoiceOptions o;
  ScriptedMessages msgs;
  // Leading zeros are dropped: the text is read as a number, and the code comes back as "12".
  InvoicePersonBox e = enterPerson(db(), QStringLiteral("0012"), true, o, "فروش");
  EXPECT_EQ(e.state, InvoicePersonBox::State::Resolved);
  EXPECT_EQ(e.code, "12");
  EXPECT_EQ(e.name, QStringLiteral("علی"));
  EXPECT_DOUBLE_EQ(e.balance, 5000);
  EXPECT_EQ(enterPerson(db(), QStringLiteral("رضا"), true, o, "فروش").code, "13");

  msgs.expect(QStringLiteral("اسمی با كد \"77\" در لیست اشخاص وجود ندارد؛\rآیا ایجاد شود؟"), MR_NO);
  EXPECT_EQ(enterPerson(db(), QStringLiteral("77"), true, o, "فروش").state, InvoicePersonBox::State::Cleared);
  // Text that is not a number is looked up as a name, so the question speaks of a name instead of
  // a code. A yes only gives the state Create with the text as typed, leaving the creation to the
  // caller.
  msgs.expect(QStringLiteral("اسم \"ali%\" در لیست اشخاص وجود ندارد؛"), MR_YES);
  e = enterPerson(db(), QStringLiteral("ali%"), true, o, "فروش");
  EXPECT_EQ(e.state, InvoicePersonBox::State::Create);
  EXPECT_EQ(e.name, "ali%");
  e = enterPerson(db(), QStringLiteral("عل"), false, o, "فروش");  // no question; no partial match
  EXPECT_EQ(e.state, InvoicePersonBox::State::Unknown);
  EXPECT_EQ(e.code, "-1");

  // Over the credit ceiling: asked, or refused outright.
  o.checkCreditLimit = true;
  // With the limit merely checked, the user decides, and it is the scripted no that refuses the
  // credit.
  msgs.expect(QStringLiteral("سقف اعتباری: 8,000"), MR_NO);
  EXPECT_TRUE(enterPerson(db(), QStringLiteral("13"), true, o, "فروش").creditRefused);
  o.noInvoiceBeyondCredit = true;
  // No answer is scripted: with this option on, the refusal comes as a message, without a choice.
  EXPECT_TRUE(enterPerson(db(), QStringLiteral("13"), true, o, "فروش").creditRefused);
  EXPECT_TRUE(msgs.last().contains(itext::noInvoiceWithoutCredit()));
  // A ceiling of 0 does not count as exceeded: this person's balance is 5,000 and the invoice is
  // still allowed with both options on.
  EXPECT_FALSE(enterPerson(db(), QStringLiteral("12"), true, o, "فروش").creditRefused);
}

INSTANTIATE_ENGINES(InvoiceStoreTest);

}  // namespace
