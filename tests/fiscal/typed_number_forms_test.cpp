// The numbers a user types over the one a document's counter offers: a
// sale's, a service receipt's and a land deal's, each judged where it is
// typed (the invoice's number box, the receipt's and the deal's checks
// before a save) and again by the save that takes it. A sign, a blank, a
// letter or a 0 in an invoice's or a deal's number is refused in Persian,
// saying what may be typed, and nothing is written; a receipt's number may
// have letters or signs in front of its digits, but no blank and no 0; a
// number of Persian digits is taken as the windows read it. After each, the
// next two documents are numbered by their counter, and no number of a kind
// is given twice. A receipt's number with a mark that shows nothing (the
// Persian half-space, a direction mark, a zero-width space, a byte order
// mark) anywhere in it is refused as one with a blank is.
//
// A counter that holds nothing the program counts on from (a negative number,
// a text, a receipt's number with a blank or a mark that shows nothing, a 0
// above numbered documents) is set past the highest number of its documents
// by the program's start, by the default rows' rebuild and by either
// restore, as a missing counter row is made; until then no save counts on
// from it.

#include <gtest/gtest.h>

#include <optional>

#include "books/document_numbers.h"
#include "books/key_counter_texts.h"
#include "books/keys.h"
#include "books/main_database.h"
#include "books/schema/default_rows.h"
#include "books/stored_words.h"
#include "fiscal/saved_documents.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/digits.h"
#include "invoicing/invoice_kind.h"
#include "invoicing/invoice_store.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

// A namespace of its own: the folder's tests are compiled together.
namespace typed_number_forms {

const DocumentCounter& saleNumbers() { return documentCounter(QStringLiteral("WFakNums"), QStringLiteral("foorosh")); }
const DocumentCounter& receiptNumbers() { return documentCounter(QStringLiteral("anums"), QStringLiteral("faknums")); }
const DocumentCounter& personnelNumbers() {
  return documentCounter(QStringLiteral("anums"), QStringLiteral("ghabznum"));
}
const DocumentCounter& dealNumbers() { return documentCounter(QStringLiteral("unos"), QStringLiteral("czamin")); }

// The refusal of a text not of its kind's form.
QString malformed(const DocumentCounter& counter, const QString& typed) {
  return keytext::typedNumberMalformed(counter.kindName, ltrIsolate(typed), documentNumberForm(counter));
}

class TypedNumberFormsTest : public SavedDocumentsTest {
 protected:
  // The numbers each kind's documents hold more than once.
  QStringList repeatedNumbers() {
    QStringList out;
    for (const QString& sql :
         {QStringLiteral("SELECT faknum FROM faktor01 WHERE kind = ? GROUP BY faknum HAVING count(*) > 1"),
          QStringLiteral("SELECT FNum FROM AFish WHERE perother = ? GROUP BY FNum HAVING count(*) > 1"),
          QStringLiteral("SELECT faknum FROM uzamin GROUP BY faknum HAVING count(*) > 1")}) {
      const QVariantList values = sql.contains(QStringLiteral("faktor01"))  ? QVariantList{words::invoiceSale()}
                                  : sql.contains(QStringLiteral("AFish")) ? QVariantList{words::receiptGeneral()}
                                                                          : QVariantList{};
      QSqlQuery q = db().query(sql, values);
      while (q.next()) out << q.value(0).toString();
    }
    return out;
  }

  // The number the deal window makes of its box's text.
  static QString dealNumberOf(const QString& typed) {
    return QString::number(asciiDigits(typed).trimmed().toLongLong());
  }

  // A sale typed `typed` in its number box: the box's check when it is
  // left, then the save. `taken` the number both take, none when both
  // refuse it with `refusal`.
  void typeSale(const QString& typed, const std::optional<qint64>& taken, const QString& refusal) {
    ScriptedMessages m;
    const QString offered = peekInvoiceNumber(db(), InvoiceCounter::Foorosh);
    const QStringList before = rows();
    EXPECT_EQ(storeTypedInvoiceNumber(db(), InvoiceKind::Sale, offered, typed), taken.has_value());
    if (!taken) {
      EXPECT_EQ(m.shown(), QStringList{refusal});
      EXPECT_EQ(rows(), before);
      m.clear();
      EXPECT_EQ(sale(typed), std::nullopt);
      EXPECT_EQ(m.shown(), QStringList{refusal});
      EXPECT_EQ(rows(), before);
      return;
    }
    EXPECT_EQ(m.shown(), QStringList());
    EXPECT_EQ(peekInvoiceNumber(db(), InvoiceCounter::Foorosh), QString::number(*taken + 1));
    EXPECT_EQ(sale(typed), taken) << m.shown().join(QLatin1Char('|')).toStdString();
  }

  // A service receipt (or a personnel one, by its counter) typed `typed` in
  // its number edit: the window's check, then the save.
  void typeReceipt(const QString& typed, const std::optional<QString>& taken, const QString& refusal,
                   const QString& counter = ReceiptCounters::serviceCounter()) {
    ScriptedMessages m;
    const QString shown = shownNumber(counter);
    const QStringList before = rows();
    EXPECT_EQ(documentNumberTaken(QStringLiteral("قبض"),
                                  [&] { ReceiptCounters(db()).requireReceiptNumber(counter, typed, shown); }),
              taken.has_value());
    EXPECT_EQ(m.shown(), taken ? QStringList() : QStringList{refusal});
    m.clear();
    const bool personnel = counter == ReceiptCounters::personnelCounter();
    EXPECT_EQ(personnel ? personnelReceipt(typed) : serviceReceipt(typed), taken)
        << m.shown().join(QLatin1Char('|')).toStdString();
    if (!taken) {
      EXPECT_EQ(m.shown(), QStringList{refusal});
      EXPECT_EQ(rows(), before);
    }
  }

  // A land deal typed `typed` in its number box: the window's check before
  // the settlement (`boxTakes` and its refusal), then the save of the number
  // the window makes of it (`saved`, none when refused with `saveRefusal`).
  void typeDeal(const QString& typed, bool boxTakes, const QString& boxRefusal, const std::optional<qint64>& saved,
                const QString& saveRefusal) {
    ScriptedMessages m;
    EXPECT_EQ(docNumberAccepted(db(), DocCounter::Land, typed, QStringLiteral("زمین")), boxTakes);
    EXPECT_EQ(m.shown(), boxTakes ? QStringList() : QStringList{boxRefusal});
    const QStringList before = rows();
    EXPECT_EQ(landDeal(dealNumberOf(typed)), saved) << lastShown_.join(QLatin1Char('|')).toStdString();
    if (!saved) {
      ASSERT_FALSE(lastShown_.isEmpty());
      EXPECT_TRUE(lastShown_.last().contains(saveRefusal)) << lastShown_.last().toStdString();
      EXPECT_EQ(rows(), before);
    }
  }

  // The next two documents of each kind, numbered by their counters.
  void nextTwoOfEach(qint64 sale1, const QString& receipt1, qint64 deal1) {
    ScriptedMessages m;
    EXPECT_EQ(sale(), sale1) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sale(), sale1 + 1) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(serviceReceipt(), receipt1) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(serviceReceipt(), ReceiptCounters::nextCounterValue(receipt1))
        << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(landDeal(), deal1) << lastShown_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(landDeal(), deal1 + 1) << lastShown_.join(QLatin1Char('|')).toStdString();
  }
};

TEST_P(TypedNumberFormsTest, ATypedNumberIsTakenOnlyInItsKindsFormAndTheNextTwoGoOnUniquely) {
  const QString persian = QStringLiteral("۱۲۰");
  // What each kind takes of the text (none: refused as not of its form); the
  // deal's save takes the number its window makes of the text.
  struct Case {
    const char* name;
    QString typed;
    std::optional<qint64> sale;
    std::optional<QString> receipt;
    bool dealBox;
    std::optional<qint64> dealSaved;
    // The next number each counter gives after it.
    qint64 nextSale;
    QString nextReceipt;
    qint64 nextDeal;
  };
  const Case cases[] = {
      {"plus five", QStringLiteral("+5"), std::nullopt, QStringLiteral("+5"), false, 5, 1, QStringLiteral("+6"), 6},
      {"minus five", QStringLiteral("-5"), std::nullopt, QStringLiteral("-5"), false, std::nullopt, 3,
       QStringLiteral("+8"), 8},
      {"five minus", QStringLiteral("5-"), std::nullopt, std::nullopt, false, std::nullopt, 5, QStringLiteral("+10"),
       10},
      {"one blank two", QStringLiteral("1 2"), std::nullopt, std::nullopt, false, std::nullopt, 7,
       QStringLiteral("+12"), 12},
      {"letters", QStringLiteral("abc"), std::nullopt, std::nullopt, false, std::nullopt, 9, QStringLiteral("+14"),
       14},
      {"zero", QStringLiteral("0"), std::nullopt, std::nullopt, false, std::nullopt, 11, QStringLiteral("+16"), 16},
      {"persian digits", persian, 120, QStringLiteral("120"), true, 120, 121, QStringLiteral("121"), 121},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    typeSale(c.typed, c.sale, malformed(saleNumbers(), c.typed));
    typeReceipt(c.typed, c.receipt, malformed(receiptNumbers(), c.typed));
    typeDeal(c.typed, c.dealBox, malformed(dealNumbers(), c.typed), c.dealSaved,
             malformed(dealNumbers(), dealNumberOf(c.typed)));
    nextTwoOfEach(c.nextSale, c.nextReceipt, c.nextDeal);
  }
  // A blank in front of a receipt's digits, or letters after them, is no
  // receipt number either; letters and a sign in front are.
  for (const QString& typed : {QStringLiteral("R 5"), QStringLiteral("12A"), QStringLiteral("R0")})
    typeReceipt(typed, std::nullopt, malformed(receiptNumbers(), typed));
  // Nor is one with a mark that shows nothing anywhere in it (the Persian
  // half-space of Shift+Space, the direction marks a number pasted from
  // Persian text carries, a zero-width space, a byte order mark), for
  // either family of receipts: the counter would keep it in front of every
  // later number.
  for (const QChar mark : {QChar(0x200C), QChar(0x200F), QChar(0x200E), QChar(0x200B), QChar(0xFEFF)})
    for (const QString& typed : {mark + QStringLiteral("R-13"), QStringLiteral("R-") + mark + QStringLiteral("13"),
                                 mark + QStringLiteral("13"), QStringLiteral("1") + mark + QStringLiteral("3"),
                                 QStringLiteral("13") + mark}) {
      SCOPED_TRACE(QString::number(mark.unicode(), 16).toStdString() + " in " +
                   QString::number(typed.indexOf(mark)).toStdString());
      typeReceipt(typed, std::nullopt, malformed(receiptNumbers(), typed));
      typeReceipt(typed, std::nullopt, malformed(personnelNumbers(), typed), ReceiptCounters::personnelCounter());
    }
  typeReceipt(QStringLiteral(" R-200 "), QStringLiteral("R-200"), QString());
  nextTwoOfEach(123, QStringLiteral("R-201"), 123);
  EXPECT_EQ(repeatedNumbers(), QStringList());

  // The highest number each kind takes, and one past it.
  const QString saleLimit = QStringLiteral("999999999999998");
  typeSale(QStringLiteral("999999999999999"), std::nullopt,
           keytext::typedNumberPastLimit(saleNumbers().kindName, QStringLiteral("999,999,999,999,999"),
                                         QStringLiteral("999,999,999,999,998")));
  typeSale(saleLimit, saleLimit.toLongLong(), QString());
  const QString receiptLimit = QString(29, QLatin1Char('9')) + QLatin1Char('8');
  const QString receiptPast = QString(30, QLatin1Char('9'));
  typeReceipt(receiptPast, std::nullopt,
              keytext::typedNumberPastLimit(receiptNumbers().kindName, ltrIsolate(receiptPast),
                                            ltrIsolate(receiptLimit)));
  typeReceipt(receiptLimit, receiptLimit, QString());
  const QString pastDeal = keytext::typedNumberPastLimit(dealNumbers().kindName, QStringLiteral("2,147,483,647"),
                                                         QStringLiteral("2,147,483,646"));
  typeDeal(QStringLiteral("2147483647"), false, pastDeal, std::nullopt, pastDeal);
  typeDeal(QStringLiteral("2147483646"), true, QString(), 2147483646, QString());
  EXPECT_EQ(repeatedNumbers(), QStringList());
}

// A counter planted as no program writes it, set by the start or the default
// rows' rebuild past the highest number of its kind: the next two documents
// follow the highest.
TEST_P(TypedNumberFormsTest, ACounterThatCannotBeCountedOnIsSetPastItsDocumentsByTheStartAndTheRebuild) {
  enum class Road { Start, DefaultRows };
  struct Case {
    const char* name;
    const char* table;
    const char* column;
    QVariant planted;
    bool sqliteOnly;  // a text in a number column: the server's column holds none
  };
  const Case cases[] = {
      {"sale minus five", "WFakNums", "foorosh", qint64(-5), false},
      {"sale zero", "WFakNums", "foorosh", qint64(0), false},
      {"sale one blank two", "WFakNums", "foorosh", QStringLiteral("1 2"), true},
      {"sale two and a half", "WFakNums", "foorosh", 2.5, true},
      {"receipt one blank two", "anums", "faknums", QStringLiteral("1 2"), false},
      {"receipt blank thirteen", "anums", "faknums", QStringLiteral(" 13"), false},
      {"deal minus five", "unos", "czamin", qint64(-5), false},
      {"deal zero", "unos", "czamin", qint64(0), false},
      {"deal one blank two", "unos", "czamin", QStringLiteral("1 2"), true},
  };
  ScriptedMessages m;
  nextTwoOfEach(1, QStringLiteral("1"), 1);
  qint64 sales = 2, deals = 2, receipts = 2;
  for (const Road road : {Road::Start, Road::DefaultRows}) {
    for (const Case& c : cases) {
      if (c.sqliteOnly && GetParam() != Engine::SQLite) continue;
      SCOPED_TRACE(std::string(c.name) + (road == Road::Start ? " at the start" : " by the rebuild"));
      const QString table = QLatin1String(c.table);
      const QString key = table == QLatin1String("unos") ? QStringLiteral("kno") : QStringLiteral("akey");
      // The highest receipt as an earlier version may have saved it, a
      // blank in front of its digits: the counter is set without it.
      if (table == QLatin1String("anums"))
        db().exec(planted, QStringLiteral("UPDATE AFish SET FNum = ? WHERE FNum = ?"),
                  {QLatin1Char(' ') + QString::number(receipts), QString::number(receipts)});
      db().exec(planted, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = 1").arg(QLatin1String(c.table),
                                                                                 QLatin1String(c.column), key),
                {c.planted});
      if (road == Road::Start) {
        ASSERT_TRUE(openMainDatabase(fresh().info()));
      } else {
        rebuildDefaultRows(db(), DefaultRowsOptions{});
      }
      const QString stored =
          db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(QLatin1String(c.column),
                                                                           QLatin1String(c.table), key))
              .toString();
      if (table == QLatin1String("WFakNums")) {
        EXPECT_EQ(stored, QString::number(sales));
      } else if (table == QLatin1String("unos")) {
        EXPECT_EQ(stored, QString::number(deals));
      } else {
        EXPECT_EQ(stored, QString::number(receipts));
      }
      m.clear();
      nextTwoOfEach(sales + 1, QString::number(receipts + 1), deals + 1);
      EXPECT_EQ(m.shown(), QStringList());
      sales += 2;
      deals += 2;
      receipts += 2;
    }
  }
  EXPECT_EQ(repeatedNumbers(), QStringList());
}

// The photo receipts' families: the counter, and a receipt of the family
// saved with the number its window offers or `typed`.
struct ReceiptFamily {
  const char* name;
  QString counter;
  const DocumentCounter& (*numbers)();
};
const ReceiptFamily kReceiptFamilies[] = {
    {"service", ReceiptCounters::serviceCounter(), receiptNumbers},
    {"personnel", ReceiptCounters::personnelCounter(), personnelNumbers},
};

// The marks that show nothing, which a receipt's number may not hold.
const QChar kInvisibleMarks[] = {QChar(0x200C), QChar(0x200F), QChar(0x200E), QChar(0x200B), QChar(0xFEFF)};

class ReceiptCounterRepairTest : public TypedNumberFormsTest {
 protected:
  std::optional<QString> receiptOf(const ReceiptFamily& family, const QString& typed = QString()) {
    return family.counter == ReceiptCounters::personnelCounter() ? personnelReceipt(typed) : serviceReceipt(typed);
  }
  QString storedCounter(const ReceiptFamily& family) {
    return db().scalar(QStringLiteral("SELECT %1 FROM anums WHERE akey = 1").arg(family.counter)).toString();
  }
  // The counter planted as another program may have written it. A byte
  // order mark in front of a bound text is dropped by SQLite as it is bound:
  // it goes in as a character of the statement.
  void plantCounter(const ReceiptFamily& family, const QString& value) {
    if (value.startsWith(QChar(0xFEFF))) {
      const QString mark = GetParam() == Engine::SQLite ? QStringLiteral("char(65279)") : QStringLiteral("chr(65279)");
      db().exec(planted, QStringLiteral("UPDATE anums SET %1 = %2 || ? WHERE akey = 1").arg(family.counter, mark),
                {value.mid(1)});
    } else {
      db().exec(planted, QStringLiteral("UPDATE anums SET %1 = ? WHERE akey = 1").arg(family.counter), {value});
    }
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT length(%1) FROM anums WHERE akey = 1").arg(family.counter)).toInt(),
              value.size());
  }
  // The receipt numbers each family holds more than once.
  QStringList repeatedReceiptNumbers() {
    QStringList out;
    QSqlQuery q = db().query(
        QStringLiteral("SELECT perother, FNum FROM AFish GROUP BY perother, FNum HAVING count(*) > 1"));
    while (q.next()) out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out;
  }
};

// A receipt counter beside receipts numbered by it that holds a 0, a blank
// or a mark that shows nothing in front of its digits: the program's start
// and the default rows' rebuild set it at the highest receipt of its
// family, and the next receipt of the family takes a new number after it.
TEST_P(ReceiptCounterRepairTest, ACounterOfZeroABlankOrAnInvisibleMarkIsSetPastItsReceiptsByTheStartAndTheRebuild) {
  enum class Road { Start, DefaultRows };
  ScriptedMessages m;
  for (const ReceiptFamily& family : kReceiptFamilies) {
    EXPECT_EQ(receiptOf(family), QStringLiteral("1")) << m.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(receiptOf(family), QStringLiteral("2")) << m.shown().join(QLatin1Char('|')).toStdString();
    qint64 last = 2;
    for (const Road road : {Road::Start, Road::DefaultRows}) {
      QStringList planted{QStringLiteral("0"), QStringLiteral(" %1")};
      for (const QChar mark : kInvisibleMarks) planted << mark + QStringLiteral("%1");
      for (const QString& form : planted) {
        const QString value = form.contains(QLatin1String("%1")) ? form.arg(last) : form;
        SCOPED_TRACE(std::string(family.name) + (road == Road::Start ? " at the start, " : " by the rebuild, ") +
                     value.toUtf8().toHex().toStdString());
        plantCounter(family, value);
        if (road == Road::Start) {
          ASSERT_TRUE(openMainDatabase(fresh().info()));
        } else {
          rebuildDefaultRows(db(), DefaultRowsOptions{});
        }
        EXPECT_EQ(storedCounter(family), QString::number(last));
        m.clear();
        EXPECT_EQ(receiptOf(family), QString::number(last + 1)) << m.shown().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m.shown(), QStringList());
        ++last;
      }
    }
  }
  EXPECT_EQ(repeatedReceiptNumbers(), QStringList());
}

// A receipt counter that holds what no number is counted on from (a blank
// or a mark that shows nothing) when a receipt is saved: the window offers
// no number, and the save of the number offered, or of none, is refused in
// Persian naming the kind of receipt and what to do, with the books as they
// were; a number typed over it is taken. The start then sets the counter
// past the receipts.
TEST_P(ReceiptCounterRepairTest, NoReceiptIsNumberedOnFromACounterThatCannotBeCountedOn) {
  ScriptedMessages m;
  for (const ReceiptFamily& family : kReceiptFamilies) {
    ASSERT_EQ(receiptOf(family), QStringLiteral("1")) << m.shown().join(QLatin1Char('|')).toStdString();
    QStringList planted{QStringLiteral(" 1"), QStringLiteral("R 1")};
    for (const QChar mark : kInvisibleMarks) planted << mark + QStringLiteral("1");
    for (const QString& value : planted) {
      SCOPED_TRACE(std::string(family.name) + " " + value.toUtf8().toHex().toStdString());
      plantCounter(family, value);
      const QString refusal = keytext::counterUncountable(family.numbers().kindName, ltrIsolate(value));
      EXPECT_EQ(shownNumber(family.counter), QString());
      const QStringList before = rows();
      m.clear();
      EXPECT_FALSE(documentNumberTaken(QStringLiteral("قبض"), [&] {
        ReceiptCounters(db()).requireReceiptNumber(family.counter, QString(), QString());
      }));
      EXPECT_EQ(m.shown(), QStringList{refusal});
      m.clear();
      EXPECT_EQ(receiptOf(family), std::nullopt);
      EXPECT_EQ(m.shown(), QStringList{refusal});
      EXPECT_EQ(rows(), before);
    }
  }
  // A number typed over the counter does not count on from it.
  EXPECT_EQ(receiptOf(kReceiptFamilies[0], QStringLiteral("7")), QStringLiteral("7"));
  ASSERT_TRUE(openMainDatabase(fresh().info()));
  m.clear();
  EXPECT_EQ(receiptOf(kReceiptFamilies[0]), QStringLiteral("8")) << m.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(receiptOf(kReceiptFamilies[1]), QStringLiteral("2")) << m.shown().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(repeatedReceiptNumbers(), QStringList());
}

// Books whose receipt counter holds a mark that shows nothing in front of
// its digits, written by the backup and brought back by either restore (the
// whole file or the server's dump, the container): the restore sets the
// counter at the highest receipt, and the next receipt takes a new number.
TEST_P(ReceiptCounterRepairTest, ACounterWithAMarkComesBackFromEitherRestoreSetPastItsReceipts) {
  ScriptedMessages m;
  const ReceiptFamily& service = kReceiptFamilies[0];
  EXPECT_EQ(receiptOf(service), QStringLiteral("1")) << m.shown().join(QLatin1Char('|')).toStdString();
  qint64 last = 1;
  for (const bool container : {false, true}) {
    for (const QChar mark : {QChar(0x200F), QChar(0xFEFF)}) {
      SCOPED_TRACE(std::string(container ? "container, " : "whole file, ") +
                   QString::number(mark.unicode(), 16).toStdString());
      plantCounter(service, mark + QString::number(last));
      const QString name = QStringLiteral("marked-%1").arg(last);
      if (container) {
        const QString path = writeContainer(name);
        EXPECT_TRUE(runContainerRestore(db(), path, QDir(fresh().dir()).filePath(name + QStringLiteral("-safety.smz"))));
      } else {
        makeDatabaseBackup(db())->loadFrom(writeWholeFile(name));
      }
      EXPECT_EQ(storedCounter(service), QString::number(last));
      m.clear();
      EXPECT_EQ(receiptOf(service), QString::number(last + 1)) << m.shown().join(QLatin1Char('|')).toStdString();
      ++last;
    }
  }
  EXPECT_EQ(repeatedReceiptNumbers(), QStringList());
}

INSTANTIATE_ENGINES(TypedNumberFormsTest);
INSTANTIATE_ENGINES(ReceiptCounterRepairTest);

}  // namespace typed_number_forms
