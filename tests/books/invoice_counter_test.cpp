// An invoice counter the program cannot count on (a text, an infinite, or a
// number past its column, as a file from outside may bring) is refused by
// the number's taking as by its peek: nothing is counted from it, the
// counter stays as it was. One at its column's end, whose next number no
// longer fits, has given its last number: the taking tells so, naming the
// kind and what to do; the peek offers no number.

#include <gtest/gtest.h>

#include "books/key_counter_texts.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

class InvoiceCounterRefusalTest : public EngineTest {
 protected:
  // Stores `literal` (SQL) as the sale counter.
  void storeCounter(const QString& literal) {
    db().execRaw(planted, QStringLiteral("UPDATE WFakNums SET foorosh = %1 WHERE akey = 1").arg(literal));
  }
  QString counterText() {
    return db().scalar(QStringLiteral("SELECT CAST(foorosh AS TEXT) FROM WFakNums WHERE akey = 1")).toString();
  }
};

struct UncountableCounter {
  const char* name;
  const char* literal;
  bool sqliteOnly;  // the server's column cannot hold it at all
  bool atEnd = false;  // told as a counter at its end, not as a bad one
};

const UncountableCounter kUncountableCounters[] = {
    {"the column's largest number", "999999999999999", false, true},
    {"below zero", "-1", false},
    {"a text", "'abc'", true},
    {"the largest integer", "9223372036854775807", true},
    {"a huge number", "1e300", true},
    {"infinite", "9e999", true},
};

TEST_P(InvoiceCounterRefusalTest, AnUncountableCounterIsRefusedAndStaysAsItWas) {
  for (const UncountableCounter& c : kUncountableCounters) {
    if (c.sqliteOnly && GetParam() != Engine::SQLite) continue;
    SCOPED_TRACE(c.name);
    storeCounter(QString::fromLatin1(c.literal));
    const QString before = counterText();
    const QString told = c.atEnd ? keytext::counterAtEnd(keytext::invoiceKind(words::invoiceSale()),
                                                         QStringLiteral("999,999,999,999,999"), keytext::invoiceRemedy())
                                 : dbtext::badInvoiceNumber();
    {
      TestTransaction tx(db());
      try {
        const QString taken = nextInvoiceNumber(db(), InvoiceCounter::Foorosh);
        ADD_FAILURE() << "numbered " << taken.toStdString();
      } catch (const DataRuleRefusal& e) {
        EXPECT_EQ(e.text(), told);
      }
      tx.commit();
    }
    EXPECT_EQ(counterText(), before);
    // The peek, which runs whenever an invoice window is activated, offers
    // no number for a counter at its end and leaves the telling to the
    // settlement.
    ScriptedMessages m;
    EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), c.atEnd ? QString() : QStringLiteral("1"));
    EXPECT_EQ(m.shown(), c.atEnd ? QStringList() : QStringList{told});
  }
  // The last number the column can count on still counts, and its peek
  // agrees.
  storeCounter(QStringLiteral("999999999999998"));
  EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), QStringLiteral("999999999999999"));
  EXPECT_EQ(nextInvoiceNumber(db(), InvoiceCounter::Foorosh), QStringLiteral("999999999999999"));
}

INSTANTIATE_ENGINES(InvoiceCounterRefusalTest);

}  // namespace
