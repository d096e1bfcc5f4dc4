// The invoice window's number box, typed into from the keyboard once its
// "change" is ticked: the box takes 15 digits and nothing but digits, and a
// number whose next one would not fit the counter's column, or a 0, is
// refused as the box is left, in Persian; the focus stays in the box and the
// counter as it was. A number just inside the limit becomes the counter.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "books/document_numbers.h"
#include "books/key_counter_texts.h"
#include "books/keys.h"
#include "books/stored_words.h"
#include "foundation/text/bidi_text.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_host.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

class InvoiceNumberBoxTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    books = std::make_unique<InvoiceBooks>(GetParam());
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books->db()));
  }
  void TearDown() override {
    closeInvoicingHost(host);
    books.reset();
  }

  // A sale window whose number box takes the typing.
  InvoiceWindow* openSaleWithNumberBox() {
    host->action("actfooroosh")->trigger();
    auto* w = qobject_cast<InvoiceWindow*>(host->mdiArea()->activeSubWindow()->widget());
    w->mnuPartialPerson->setChecked(false);
    w->mnuPartialSearch->setChecked(false);
    w->CheckBox1->click();
    return w;
  }
  QString saleCounter() {
    return QString::number(
        books->db().scalar(QStringLiteral("SELECT foorosh FROM WFakNums WHERE akey = 1")).toLongLong());
  }
  static QWidget* focus() { return QApplication::focusWidget(); }

  TempDataFolder folder;
  std::unique_ptr<InvoiceBooks> books;
  std::unique_ptr<TestHost> host;
};

TEST_P(InvoiceNumberBoxTest, ANumberPastTheLimitIsRefusedAtTheBoxAndOneJustInsideIsTaken) {
  books->db().exec(planted, "UPDATE WFakNums SET foorosh=4 WHERE akey=1");
  ScriptedMessages msgs;
  InvoiceWindow* w = openSaleWithNumberBox();
  TRY_ASSERT_EQ(focus(), w->Faknum);
  // The offered number is selected on entry; the box takes 15 digits.
  typeText(focus(), QStringLiteral("9999999999999999"));
  EXPECT_EQ(w->Faknum->text(), QString(15, QLatin1Char('9')));
  pressKey(focus(), Qt::Key_Tab);
  TRY_EXPECT_EQ(focus(), w->Faknum);
  EXPECT_EQ(msgs.last(), keytext::typedNumberPastLimit(keytext::invoiceKind(words::invoiceSale()),
                                                       QStringLiteral("999,999,999,999,999"),
                                                       QStringLiteral("999,999,999,999,998")));
  EXPECT_EQ(saleCounter(), QStringLiteral("4"));
  EXPECT_EQ(peekInvoiceNumber(books->db(), InvoiceCounter::Foorosh), QStringLiteral("5"));

  // One less is the highest a sale can take: the counter goes on from it.
  msgs.clear();
  pressKey(focus(), Qt::Key_End);
  pressKey(focus(), Qt::Key_Backspace);
  typeText(focus(), QStringLiteral("8"));
  EXPECT_EQ(w->Faknum->text(), QStringLiteral("999999999999998"));
  pressKey(focus(), Qt::Key_Tab);
  TRY_EXPECT_NE(focus(), w->Faknum);
  EXPECT_EQ(msgs.shown(), QStringList());
  EXPECT_EQ(saleCounter(), QStringLiteral("999999999999998"));
  EXPECT_EQ(peekInvoiceNumber(books->db(), InvoiceCounter::Foorosh), QStringLiteral("999999999999999"));
}

// A key that makes no sale number (a sign, a blank, a letter) is refused as
// it is typed, in Persian, saying what may be typed, and so is a paste that
// holds one: the box keeps what it had. What the box holds is judged as it is
// left: digits (Persian ones too) become the counter, a 0 is refused and the
// focus stays in the box, the counter as it was.
TEST_P(InvoiceNumberBoxTest, AKeyThatMakesNoNumberIsRefusedAtTheBoxSayingWhatMayBeTyped) {
  books->db().exec(planted, "UPDATE WFakNums SET foorosh=4 WHERE akey=1");
  ScriptedMessages msgs;
  InvoiceWindow* w = openSaleWithNumberBox();
  TRY_ASSERT_EQ(focus(), w->Faknum);
  const DocumentCounter& sales = documentCounter(QStringLiteral("WFakNums"), QStringLiteral("foorosh"));
  const QString form = documentNumberForm(sales);
  struct Case {
    const char* name;
    QString keys;
    int refused;  // keys refused
    QString held;  // what the box then holds
    QString counter;  // the counter once the box is left
  };
  const Case cases[] = {
      {"minus seven", QStringLiteral("-7"), 1, QStringLiteral("7"), QStringLiteral("7")},
      {"one blank two", QStringLiteral("1 2"), 1, QStringLiteral("12"), QStringLiteral("12")},
      {"nine minus", QStringLiteral("9-"), 1, QStringLiteral("9"), QStringLiteral("9")},
      {"plus twenty", QStringLiteral("+20"), 1, QStringLiteral("20"), QStringLiteral("20")},
      // Nothing typed replaces the number the box held.
      {"letters", QStringLiteral("abc"), 3, QStringLiteral("20"), QStringLiteral("20")},
      {"persian digits", QStringLiteral("۱۲۰"), 0, QStringLiteral("۱۲۰"), QStringLiteral("120")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    msgs.clear();
    pressKey(focus(), Qt::Key_A, Qt::ControlModifier);
    typeText(focus(), c.keys);
    EXPECT_EQ(msgs.shown(), QStringList(c.refused, form));
    EXPECT_EQ(w->Faknum->text(), c.held);
    pressKey(focus(), Qt::Key_Tab);
    TRY_EXPECT_NE(focus(), w->Faknum);
    EXPECT_EQ(saleCounter(), c.counter);
    w->Faknum->setFocus(Qt::TabFocusReason);
    TRY_ASSERT_EQ(focus(), w->Faknum);
  }

  // A paste of a number with a blank in it is refused whole.
  msgs.clear();
  QGuiApplication::clipboard()->setText(QStringLiteral("1 2"));
  pressKey(focus(), Qt::Key_A, Qt::ControlModifier);
  pressKey(focus(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(msgs.shown(), QStringList{form});
  EXPECT_EQ(w->Faknum->text(), QStringLiteral("۱۲۰"));

  // A 0 may begin a number, but left alone it is none.
  msgs.clear();
  pressKey(focus(), Qt::Key_A, Qt::ControlModifier);
  typeText(focus(), QStringLiteral("0"));
  EXPECT_EQ(msgs.shown(), QStringList());
  pressKey(focus(), Qt::Key_Tab);
  TRY_EXPECT_EQ(msgs.shown().size(), 1);
  EXPECT_EQ(msgs.last(), keytext::typedNumberMalformed(sales.kindName, ltrIsolate(QStringLiteral("0")), form));
  TRY_EXPECT_EQ(focus(), w->Faknum);
  EXPECT_EQ(saleCounter(), QStringLiteral("120"));
  EXPECT_EQ(peekInvoiceNumber(books->db(), InvoiceCounter::Foorosh), QStringLiteral("121"));
}

INSTANTIATE_ENGINES(InvoiceNumberBoxTest);

}  // namespace
