// The invoice list and the invoice-line list offscreen on a real SQLite file,
// opened by their actions and driven through the keyboard: the first run's
// choices, the filter dialog typed into, the marker row, the totals and sums,
// the colours and footer of the invoice lines, grouping; the invoice window's
// row change dialog and its reload through the list's picker.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include "books/archive_window.h"
#include "books/invoice_writers.h"
#include "books/rights.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "foundation/change_notifier.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "foundation/window_registry.h"
#include "invoicing/invoice_list_texts.h"
#include "invoicing/invoice_texts.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/ui/invoice_line_filter_dialog.h"
#include "invoicing/ui/invoice_line_list_window.h"
#include "invoicing/ui/invoice_list_filter_dialog.h"
#include "invoicing/ui/invoice_list_window.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/invoicing_host.h"
#include "invoicing/ui/row_change_dialog.h"
#include "persons/statement_windows.h"
#include "printing/print_texts.h"
#include "printing/ui/report_print.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_transactions.h"
#include "support/ui/test_host.h"
#include "support/ui/whole_text.h"
#include "support/ui/widget_test_helper.h"

namespace {

const QString kToday = QStringLiteral("1402/05/10");

// The marker row of the invoices an older version archived: no moment of its
// own, planted as that version left it.
void addArchiveMarker(Database& db, const QString& description = QString()) {
  db.exec(planted,
          QStringLiteral("INSERT INTO faktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,tozihat,"
                         "gn,taxStatus,billType) VALUES (-1,?,0,?,'',0,0,0,?,0,1,0)"),
          {QStringLiteral("بایگانی"), QStringLiteral("ـــ"), description});
}

void addHeader(Database& db, const QString& table, qint64 fakcode, const QString& kind, qint64 number,
               const QString& dateTime, double total, const QString& person = QStringLiteral("علی")) {
  InvoiceHeader h;
  h.fakcode = fakcode;
  h.kind = kind;
  h.faknum = number;
  h.esmcode = person;
  h.total = total;
  TestTransaction tx(db);
  insertInvoiceHeader(db, table, testMoment(dateTime), h);
  tx.commit();
}

void addRow(Database& db, qint64 fakcode, const QString& kind, const QString& kala, qint64 code, double tedad,
            double buy, double sale, const QString& date, double discount = 0, const QString& group = "لوازم",
            double vatPercent = 0, int vatIncluded = 0) {
  InvoiceRow r;
  r.fakcode = fakcode;
  r.faknum = fakcode;
  r.kind = kind;
  r.kala = kala;
  r.kalacode = code;
  r.tedad = tedad;
  r.ghymat = buy;
  r.ghymat_2 = sale;
  r.vahed = QStringLiteral("عدد");
  r.anbarnum = QStringLiteral("1");
  r.esm = QStringLiteral("علی");
  r.gooroh = group;
  r.rowDiscount = discount;
  r.vatPercent = vatPercent;
  r.vatIncluded = vatIncluded;
  TestTransaction tx(db);
  insertInvoiceRow(db, QStringLiteral("faktorl"), testMoment(date), r, false);
  tx.commit();
}

class InvoiceListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setWorkingDate(kToday);
    prefs = openSettingsDatabase(folder.path(QStringLiteral("pref.db")));
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books.db(), prefs.get()));
    using namespace words;
    Database& db = books.db();
    addArchiveMarker(db);
    addHeader(db, QStringLiteral("faktor01"), 1, invoicePurchase(), 10, QStringLiteral("1402/05/01-09:00:00"), 1000);
    addHeader(db, QStringLiteral("faktor01"), 2, invoiceSale(), 11, QStringLiteral("1402/05/05-10:00:00"), 4300);
    addHeader(db, QStringLiteral("faktor01"), 3, invoicePurchaseReturn(), 12, QStringLiteral("1402/05/07-08:00:00"),
              1500);
    addHeader(db, QStringLiteral("faktor01"), 4, invoiceTemporary(), 13, QStringLiteral("1402/05/08-12:00:00"), 900);
    addHeader(db, QStringLiteral("faktor01"), 5, invoiceSale(), 9, QStringLiteral("1402/03/01-12:00:00"), 700);
    addHeader(db, QStringLiteral("bfaktor01"), 6, invoiceSale(), 1, QStringLiteral("1401/12/20-12:00:00"), 4000);
    const QString d = QStringLiteral("1402/05/05-10:00:00");
    addRow(db, 2, invoiceSale(), QStringLiteral("چای"), 1, 3, 1000, 1500, d, 200);
    addRow(db, 2, invoiceSale(), QStringLiteral("قند"), 2, 2, 0, 700, d);
    addRow(db, 2, invoiceSale(), QStringLiteral("نصب"), 3, 1, 0, 300, d, 0, words::goodsServices());
  }
  void TearDown() override {
    closeInvoicingHost(host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prefs.reset();
    setWorkingDate(QString());
  }
  template <typename W>
  W* trigger(const char* action) {
    host->action(QString::fromLatin1(action))->trigger();
    QApplication::processEvents();
    return qobject_cast<W*>(host->mdiArea()->activeSubWindow()->widget());
  }
  static QWidget* focus() { return QApplication::focusWidget(); }
  // Presses a button as a keyboard user does.
  static void press(QPushButton* button) {
    focusOn(button);
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
  }
  // The invoice window's commands are pressed with the space bar.
  static void space(QPushButton* button) {
    focusOn(button);
    typeChar(QLatin1Char(' '));
    QApplication::processEvents();
  }
  static void tick(QCheckBox* box, bool on) {
    if (box->isChecked() == on) return;
    focusOn(box);
    typeChar(QLatin1Char(' '));
  }

  TempDataFolder folder;
  InvoiceBooks books{Engine::SQLite};
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};

QList<qint64> keysOf(const InvoiceListModel& m) {
  QList<qint64> k;
  for (int i = 0; i < m.rowCount(); ++i) k << m.row(i).fakcode;
  return k;
}

TEST_F(InvoiceListsTest, InvoiceListOpensOnTheLastMonthAndItsDialogIsTypedInto) {
  ScriptedMessages msgs;
  // Nothing stored: the list opens unseen on every kind of the last 30 days.
  InvoiceListWindow* list = trigger<InvoiceListWindow>("actfaktors");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(keysOf(*list->model()), (QList<qint64>{-1, 1, 2, 3, 4}));
  EXPECT_EQ(list->selectedRows(), QList<int>{4});
  // Purchases 1,000 less returns 1,500: the return's label and no sign.
  EXPECT_EQ(list->lblBuy->text(), words::invoicePurchaseReturn());
  EXPECT_EQ(list->Edit1->text(), QStringLiteral("500"));
  EXPECT_EQ(list->lblSell->text(), words::invoiceSale());
  EXPECT_EQ(list->Edit3->text(), QStringLiteral("4,300"));

  // The sum with one row selected sums them all.
  msgs.clear();
  press(list->btnadvanced);
  press(list->btnsum);
  EXPECT_EQ(msgs.last(), QStringLiteral("فروش: 4,300\r\nمرجوعی به: 500"));

  // The dialog: only temporary invoices, stored for good and shown next time.
  onNextModal([this](QWidget* w) {
    auto* d = qobject_cast<InvoiceListFilterDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->edttarikh0->text(), QStringLiteral("1402/04/11"));
    EXPECT_EQ(d->edttarikh1->text(), kToday);
    for (QCheckBox* b : {d->chkkharid, d->chkfoorosh, d->chkmarjoeeas, d->chkmarjoeebe}) tick(b, false);
    tick(d->chkmovaghat, true);
    tick(d->chkautoshow, true);
    tick(d->chksave, true);
    press(d->btnok);
  });
  press(list->btnsort);
  EXPECT_EQ(keysOf(*list->model()), (QList<qint64>{-1, 4}));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("faktor"), 17), QStringLiteral("-1"));
  EXPECT_EQ(readPref(*prefs, QStringLiteral("faktor"), 14), QStringLiteral("0"));

  // No kind ticked: the dialog stays with its message.
  onNextModal([&msgs](QWidget* w) {
    auto* d = qobject_cast<InvoiceListFilterDialog*>(w);
    ASSERT_NE(d, nullptr);
    tick(d->chkmovaghat, false);
    msgs.clear();
    press(d->btnok);
    TRY_EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(msgs.last(), listtext::noKindTicked());
    // A number range with only its start: that invoice alone.
    tick(d->chkfoorosh, true);
    tick(d->chkfaknum, true);
    TRY_EXPECT_EQ(focus(), d->edtfaknum0);
    typeText(QStringLiteral("11"));
    press(d->btnok);
  });
  press(list->btnsort);
  EXPECT_EQ(keysOf(*list->model()), (QList<qint64>{-1, 2}));

  // The list opens with its dialog now; Escape leaves the list empty.
  onNextModal([](QWidget* w) {
    ASSERT_NE(qobject_cast<InvoiceListFilterDialog*>(w), nullptr);
    pressKey(Qt::Key_Escape);
  });
  list = trigger<InvoiceListWindow>("actfaktors");
  EXPECT_EQ(list->model()->rowCount(), 0);
}

// An invoice of a million million, a million million of it left to pay,
// numbered with 15 digits, shows whole in the list's total, remainder and
// number columns, and its line's number in the list of lines, in the
// program's font as large as a shop sets it, after the fill and after the
// default widths.
TEST_F(InvoiceListsTest, TheAmountColumnsShowTheWholeAmount) {
  {
    InvoiceHeader h;
    h.fakcode = 7;
    h.kind = words::invoiceSale();
    h.faknum = 999'999'999'999'998;
    h.esmcode = QStringLiteral("علی");
    h.total = 1'000'000'000'000;
    h.mondeh = -1'000'000'000'000;
    TestTransaction tx(books.db());
    insertInvoiceHeader(books.db(), QStringLiteral("faktor01"), testMoment(QStringLiteral("1402/05/09-10:00:00")), h);
    tx.commit();
  }
  const ApplicationFontSize large(12);
  InvoiceListWindow* list = trigger<InvoiceListWindow>("actfaktors");
  ASSERT_NE(list, nullptr);
  const int row = int(keysOf(*list->model()).indexOf(7));
  ASSERT_GE(row, 0);
  ASSERT_EQ(list->model()->index(row, kIlColTotal).data().toString(), QStringLiteral("1,000,000,000,000"));
  ASSERT_EQ(list->model()->index(row, kIlColNumber).data().toString(), QStringLiteral("999999999999998"));
  for (int column : {kIlColTotal, kIlColRemainder, kIlColNumber}) EXPECT_TRUE(showsWholeText(list->view(), row, column));
  EXPECT_TRUE(drawsWholeText(list->view(), row, kIlColNumber));
  list->defaultColumnWidths();
  for (int column : {kIlColTotal, kIlColRemainder, kIlColNumber}) EXPECT_TRUE(showsWholeText(list->view(), row, column));
  EXPECT_TRUE(drawsWholeText(list->view(), row, kIlColNumber));

  // Its line in the list of invoice lines shows the number whole too.
  {
    InvoiceRow r;
    r.fakcode = 7;
    r.faknum = 999'999'999'999'998;
    r.kind = words::invoiceSale();
    r.kala = QStringLiteral("پیچ");
    r.kalacode = 1;
    r.tedad = 1;
    r.ghymat_2 = 10;
    r.vahed = QStringLiteral("عدد");
    r.anbarnum = QStringLiteral("1");
    r.esm = QStringLiteral("علی");
    r.gooroh = QStringLiteral("لوازم");
    TestTransaction tx(books.db());
    insertInvoiceRow(books.db(), QStringLiteral("faktorl"), testMoment(QStringLiteral("1402/05/09-10:00:00")), r, false);
    tx.commit();
  }
  InvoiceLineListWindow* lines = trigger<InvoiceLineListWindow>("actkalalist");
  ASSERT_NE(lines, nullptr);
  int line = -1;
  for (int i = 0; i < lines->model()->rowCount(); ++i)
    if (lines->model()->cellText(i, kLnColNumber) == QStringLiteral("999999999999998")) line = i;
  ASSERT_GE(line, 0);
  EXPECT_TRUE(showsWholeText(lines->view(), line, kLnColNumber));
  EXPECT_TRUE(drawsWholeText(lines->view(), line, kLnColNumber));
  lines->defaultColumnWidths();
  EXPECT_TRUE(showsWholeText(lines->view(), line, kLnColNumber));
  EXPECT_TRUE(drawsWholeText(lines->view(), line, kLnColNumber));
}

// Printing the selected rows only: the footer's totals are those of the
// rows that print, not of the whole list (the list sums purchases less
// returns to 500 and sales to 4,300; the one purchase printed is 1,000).
TEST_F(InvoiceListsTest, PrintOfTheSelectedRowsTotalsThoseRows) {
  overridePrinterInstalled(false);
  ScriptedMessages msgs;
  InvoiceListWindow* list = trigger<InvoiceListWindow>("actfaktors");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->row(1).fakcode, 1);
  list->selectRows({1});
  msgs.expect(ptext::kAskAllRows(), MR_NO);
  // A folder of its own: a run of the same test on the other engine, at the
  // same time, would be asked whether to replace the file.
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("daftar-invoice-list-test.pdf"));
  QFile::remove(pdf);
  onNextModal([&](QWidget* w) {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
    ASSERT_NE(preview, nullptr);
    QAction* pdfAction = preview->findChild<QAction*>(QStringLiteral("actPdf"));
    ASSERT_NE(pdfAction, nullptr);
    onNextModal([&](QWidget* d) {
      ASSERT_NE(qobject_cast<QFileDialog*>(d), nullptr);
      typeText(pdf);
      pressKey(Qt::Key_Return);
    });
    pdfAction->trigger();
  });
  press(list->btnprint);
  overridePrinterInstalled(std::nullopt);
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = pdfText(pdf);
  QFile::remove(pdf);
  // The row's total and the footer's purchase total; no sale and no return.
  EXPECT_EQ(occurrences(text, QStringLiteral("1,000")), 2) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("4,300"))) << text.toStdString();
  EXPECT_FALSE(text.contains(words::invoicePurchaseReturn())) << text.toStdString();
}

TEST_F(InvoiceListsTest, MarkerRowOpensTheArchiveAndIsNeverDeleted) {
  ScriptedMessages msgs;
  InvoiceListWindow* list = trigger<InvoiceListWindow>("actfaktors");
  ASSERT_EQ(list->model()->row(0).fakcode, -1);
  list->selectRows({0});
  // Opening the marker row: the archive window of invoices, for this list.
  QList<QPair<ArchiveKind, QWidget*>> opened;
  WindowRegistry::provide(kArchiveWindow, [&opened](ArchiveKind kind, QWidget* opener) -> QWidget* {
    opened << qMakePair(kind, opener);
    return nullptr;
  });
  focusOn(list->view());
  pressKey(Qt::Key_Return);
  WindowRegistry::provide(kArchiveWindow, {});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first().first, ArchiveKind::Invoices);
  EXPECT_EQ(opened.first().second, list);

  // The marker is refused by the delete, with its own message.
  list->selectRows({0});
  msgs.expect(listtext::deleteQuestion(), MR_YES);
  focusOn(list->view());
  pressKey(Qt::Key_Delete);
  EXPECT_TRUE(msgs.wasShown(listtext::markerRefused()));
  EXPECT_EQ(books.count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE fakcode=-1")), 1);

  // A user without the change-and-delete right is refused before anything.
  Session::instance().logIn(QStringLiteral("ali"), noRights());
  msgs.clear();
  press(list->btndel);
  EXPECT_EQ(msgs.last(), sessiontext::changeDeleteRefused());
}

TEST_F(InvoiceListsTest, EnterOpensTheStoredInvoiceAndTheDeliveryNoteHidesItsPrices) {
  ScriptedMessages msgs;
  InvoiceListWindow* list = trigger<InvoiceListWindow>("actfaktors");
  list->selectRows({2});
  onNextModal([](QWidget* w) {
    auto* invoice = qobject_cast<InvoiceWindow*>(w);
    ASSERT_NE(invoice, nullptr) << w->metaObject()->className();
    EXPECT_EQ(invoice->fakkind, InvoiceKind::Sale);
    EXPECT_EQ(invoice->rows().count(), 3);
    EXPECT_EQ(invoice->Faknum->text(), QStringLiteral("11"));
    EXPECT_FALSE(invoice->lvprn->isColumnHidden(kPrnPrice));
    invoice->close();
  });
  focusOn(list->view());
  pressKey(Qt::Key_Return);

  list->selectRows({2});
  onNextModal([](QWidget* w) {
    auto* invoice = qobject_cast<InvoiceWindow*>(w);
    ASSERT_NE(invoice, nullptr) << w->metaObject()->className();
    EXPECT_TRUE(invoice->viewOnly());
    EXPECT_TRUE(invoice->lvprn->isColumnHidden(kPrnPrice));
    EXPECT_TRUE(invoice->lvprn->isColumnHidden(kPrnAmount));
    EXPECT_EQ(invoice->ghymatkoly->text(), QStringLiteral("0"));
    invoice->close();
  });
  press(list->btnhavaleh);
}

TEST_F(InvoiceListsTest, DeleteGoesRowByRowEachInItsOwnTransaction) {
  ScriptedMessages msgs;
  Database& db = books.db();
  // The purchase's rows are archived: its delete is refused. The temporary
  // invoice goes with its rows, its marketer row and its mobile-order mark.
  addRow(db, 1, words::invoicePurchase(), QStringLiteral("چای"), 1, 1, 1000, 1500, QStringLiteral("1402/05/01-09:00:00"));
  db.exec(planted, QStringLiteral("INSERT INTO bfaktorl SELECT * FROM faktorl WHERE fakcode=1"));
  db.exec(planted, QStringLiteral("DELETE FROM faktorl WHERE fakcode=1"));
  addRow(db, 4, words::invoiceTemporary(), QStringLiteral("قند"), 2, 1, 500, 700, QStringLiteral("1402/05/08-12:00:00"));
  db.exec(planted, QStringLiteral("INSERT INTO M_Invoice_Marketer (invoiceId,marketerId,calcKind,wageAmount) VALUES (4,7,1,50)"));
  db.exec(planted, QStringLiteral("INSERT INTO ConvertorDocs (DocID,Kind) VALUES (4,'k')"));
  // The sales upload is asked for once, after the last delete.
  int uploads = 0;
  WindowRegistry::provide(kLedgerDataUpload, [&uploads] { ++uploads; });
  InvoiceListWindow* list = trigger<InvoiceListWindow>("actfaktors");
  ASSERT_EQ(keysOf(*list->model()), (QList<qint64>{-1, 1, 2, 3, 4}));
  list->selectRows({0, 1, 4});
  msgs.expect(listtext::deleteQuestion(), MR_YES);
  focusOn(list->view());
  pressKey(Qt::Key_Delete);
  EXPECT_TRUE(msgs.wasShown(listtext::markerRefused()));
  EXPECT_TRUE(msgs.wasShown(settletext::archivedRows()));
  EXPECT_EQ(books.count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE fakcode IN (-1,1)")), 2);
  for (const char* left : {"SELECT count(*) FROM faktor01 WHERE fakcode=4", "SELECT count(*) FROM faktorl WHERE fakcode=4",
                           "SELECT count(*) FROM M_Invoice_Marketer WHERE invoiceId=4",
                           "SELECT count(*) FROM ConvertorDocs WHERE DocID=4"})
    EXPECT_EQ(books.count(QString::fromLatin1(left)), 0) << left;
  // The list has followed the delete.
  EXPECT_EQ(keysOf(*list->model()), (QList<qint64>{-1, 1, 2, 3}));
  EXPECT_EQ(uploads, 1);
  WindowRegistry::provide(kLedgerDataUpload, nullptr);
}

// The highlight follows its invoice when the list is read again in another
// order: an invoice above it deleted elsewhere moves it up a row, and the
// delete then takes the invoice the user chose, not the one now in its row.
TEST_F(InvoiceListsTest, TheHighlightFollowsItsInvoiceWhenTheListIsReadAgain) {
  ScriptedMessages msgs;
  addHeader(books.db(), QStringLiteral("faktor01"), 7, words::invoiceTemporary(), 14,
            QStringLiteral("1402/05/09-12:00:00"), 500);
  InvoiceListWindow* list = trigger<InvoiceListWindow>("actfaktors");
  ASSERT_EQ(keysOf(*list->model()), (QList<qint64>{-1, 1, 2, 3, 4, 7}));
  // The user clicks the temporary invoice 4 (row 4).
  QTableView* table = list->view();
  const QRect cell = table->visualRect(list->model()->index(4, kIlColPerson));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  TRY_ASSERT_EQ(list->selectedRows(), QList<int>{4});

  // Another window removes the purchase above it and announces it, as a
  // delete does after its commit; the list reads its rows again.
  books.db().exec(planted, QStringLiteral("DELETE FROM faktor01 WHERE fakcode=1"));
  ChangeNotifier::announce({{QStringLiteral("faktor01")}});
  TRY_ASSERT_EQ(keysOf(*list->model()), (QList<qint64>{-1, 2, 3, 4, 7}));
  ASSERT_EQ(list->selectedRows().size(), 1);
  EXPECT_EQ(list->model()->row(list->selectedRows().first()).fakcode, 4);
  EXPECT_EQ(table->currentIndex().row(), list->selectedRows().first());

  // Its delete takes that invoice, not the one now in its old row.
  msgs.expect(listtext::deleteQuestion(), MR_YES);
  QTest::mouseClick(list->btndel, Qt::LeftButton);
  TRY_EXPECT_EQ(keysOf(*list->model()), (QList<qint64>{-1, 2, 3, 7}));
  EXPECT_EQ(books.count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE fakcode=7")), 1);
  // Gone, it leaves the invoice now standing in its place selected.
  ASSERT_EQ(list->selectedRows().size(), 1);
  EXPECT_EQ(list->model()->row(list->selectedRows().first()).fakcode, 7);
}

TEST_F(InvoiceListsTest, InvoiceLinesShowProfitColoursAndGroups) {
  ScriptedMessages msgs;
  InvoiceLineListWindow* list = trigger<InvoiceLineListWindow>("actkalalist");
  ASSERT_NE(list, nullptr);
  InvoiceLineModel* m = list->model();
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->cellText(0, kLnColProfit), QStringLiteral("1,500"));
  EXPECT_EQ(list->Edit1->text(), QStringLiteral("3,000"));
  EXPECT_EQ(list->Edit3->text(), QStringLiteral("6,200"));
  EXPECT_EQ(list->edtSumDiscount->text(), QStringLiteral("200"));
  EXPECT_EQ(list->Edit2->text(), QStringLiteral("3,000"));
  EXPECT_EQ(list->edtout->text(), QStringLiteral("6"));
  // The goods row without a buy price is painted and warned about; the
  // service is not.
  TRY_EXPECT_FALSE(list->pnlWarn->isHidden());
  EXPECT_EQ(m->data(m->index(1, kLnColArticle), Qt::BackgroundRole).value<QColor>(), QColor(255, 130, 130));
  EXPECT_FALSE(m->data(m->index(2, kLnColArticle), Qt::BackgroundRole).isValid());
  EXPECT_EQ(list->selectedRows(), QList<int>{2});

  press(list->btnsum);
  EXPECT_TRUE(msgs.last().startsWith(listtext::profitSumLead() + QStringLiteral("3,200")));

  // Grouped by goods through the dialog: "G", no number, the first line chosen.
  onNextModal([](QWidget* w) {
    auto* d = qobject_cast<InvoiceLineFilterDialog*>(w);
    ASSERT_NE(d, nullptr);
    tick(d->chkgroup, true);
    TRY_EXPECT_EQ(focus(), d->cmbgroup);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(d->cmbgroup->currentText(), QStringLiteral("نام كالا"));
    press(d->btnok);
  });
  press(list->btnsort);
  ASSERT_TRUE(list->frmsortkalaChkgroup());
  ASSERT_EQ(m->rowCount(), 3);
  EXPECT_EQ(m->cellText(0, kLnColGroup), QStringLiteral("G"));
  EXPECT_EQ(m->cellText(0, kLnColNumber), QStringLiteral("-"));
  EXPECT_EQ(m->cellText(0, kLnColArticle), QStringLiteral("چای"));
  TRY_EXPECT_TRUE(list->pnlWarn->isHidden());
  EXPECT_EQ(list->selectedRows(), QList<int>{0});
  EXPECT_EQ(list->Edit2->text(), QStringLiteral("3,000"));
}

TEST_F(InvoiceListsTest, RowChangeDialogRewritesTheRowTyped) {
  ArticleSpec tea{QStringLiteral("چای")};
  tea.stock = 50;
  tea.buyPrice = 800;
  tea.salePrice = 1000;
  const qint64 code = books.addArticle(tea);
  ScriptedMessages msgs;
  // 1,200 against the stored 1,000 asks as a new row's price does.
  msgs.expect(itext::priceDiffHead(), MR_YES);
  InvoiceWindow* w = trigger<InvoiceWindow>("actfooroosh");
  ASSERT_TRUE(books.add(w->rows(), InvoiceKind::Sale, w->options(), code, "2", "1,000").added);
  // The row chosen with the mouse, as the user does.
  QTest::mouseClick(w->lvprn->viewport(), Qt::LeftButton, {},
                    w->lvprn->visualRect(w->rows().index(0, kPrnName)).center());
  TRY_ASSERT_EQ(focus(), w->lvprn);

  onNextModal([](QWidget* dialog) {
    auto* d = qobject_cast<RowChangeDialog*>(dialog);
    ASSERT_NE(d, nullptr) << dialog->metaObject()->className() << " " << dialog->windowTitle().toStdString();
    EXPECT_FALSE(d->kala->isEnabled());
    EXPECT_FALSE(d->vahed->isEnabled());
    TRY_EXPECT_EQ(focus(), d->Tedad);
    typeText(QStringLiteral("5"));
    pressKey(Qt::Key_Return);
    TRY_EXPECT_EQ(focus(), d->Ghymat);
    typeText(QStringLiteral("1200"));
    pressKey(Qt::Key_Return);
    TRY_EXPECT_EQ(focus(), d->btnsabt);
    pressKey(Qt::Key_Return);
  });
  pressKey(Qt::Key_Return);
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecQuantity), QStringLiteral("5"));
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecPrice), QStringLiteral("1,200"));
  EXPECT_EQ(w->ghymatkoly->text(), QStringLiteral("6,000"));
  EXPECT_TRUE(w->bolSthChanged);

  // With the tax terminal the price cannot change.
  w->currentTaxStatus = 2;
  onNextModal([](QWidget* dialog) {
    auto* d = qobject_cast<RowChangeDialog*>(dialog);
    ASSERT_NE(d, nullptr) << dialog->metaObject()->className() << " " << dialog->windowTitle().toStdString();
    EXPECT_FALSE(d->Ghymat->isEnabled());
    pressKey(Qt::Key_Escape);
  });
  space(w->btntagheer);
  w->currentTaxStatus = 1;

  // A user whose prices are locked passes over the price to the save button.
  Rights locked = fullRights();
  locked[QStringLiteral("b2")] = true;
  Session::instance().logIn(QStringLiteral("ali"), locked);
  onNextModal([](QWidget* dialog) {
    auto* d = qobject_cast<RowChangeDialog*>(dialog);
    ASSERT_NE(d, nullptr) << dialog->metaObject()->className() << " " << dialog->windowTitle().toStdString();
    focusOn(d->Tedad);
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
    TRY_EXPECT_EQ(focus(), d->btnsabt);
    pressKey(Qt::Key_Escape);
  });
  space(w->btntagheer);
}

TEST_F(InvoiceListsTest, ReloadCopiesATemporaryInvoiceIntoTheInvoiceWindow) {
  ScriptedMessages msgs;
  const QString d = QStringLiteral("1402/05/08-12:00:00");
  // The temporary invoice's rows: one at 1,015 with 10% VAT in the price.
  addRow(books.db(), 4, words::invoiceTemporary(), QStringLiteral("چای"), 1, 2, 800, 1015, d, 0, "لوازم", 10, 1);
  addRow(books.db(), 4, words::invoiceTemporary(), QStringLiteral("قند"), 2, 1, 500, 400, d, 50);
  books.addPerson(7, QStringLiteral("علی"));
  books.db().exec(planted, QStringLiteral("INSERT INTO M_Invoice_Marketer (invoiceId,marketerId,calcKind,wageAmount) VALUES (4,7,1,-50.4)"));
  msgs.expect(listtext::retrieveMarketerQuestion(), MR_YES);
  InvoiceWindow* w = trigger<InvoiceWindow>("actfooroosh");

  onNextModal([](QWidget* dialog) {
    auto* d = qobject_cast<InvoiceListFilterDialog*>(dialog);
    ASSERT_NE(d, nullptr);
    // Temporary invoices only, shown each time, nothing stored.
    EXPECT_TRUE(d->chkmovaghat->isChecked());
    EXPECT_FALSE(d->chkfoorosh->isChecked());
    EXPECT_FALSE(d->chkautoshow->isEnabled());
    EXPECT_FALSE(d->chksave->isEnabled());
    // The picker, once the dialog's OK has filled it: the dialog hides
    // itself before the fill, which the picker shows under way.
    QPointer<InvoiceListFilterDialog> filter = d;
    onNextModalWhen([filter](QWidget*) { return !filter || filter->result() == QDialog::Accepted; },
                    [](QWidget* picker) {
      auto* list = qobject_cast<InvoiceListWindow*>(picker);
      ASSERT_NE(list, nullptr);
      EXPECT_TRUE(list->pickerMode());
      EXPECT_FALSE(list->btndel->isEnabled());
      if (keysOf(*list->model()) != QList<qint64>{-1, 4}) {
        ADD_FAILURE() << "the picker lists " << keysOf(*list->model()).size() << " rows";
        list->close();
        return;
      }
      EXPECT_EQ(list->selectedRows(), QList<int>{1});
      press(list->btnsel);
    });
    press(d->btnok);
  });
  w->mnuReload->trigger();
  ASSERT_EQ(w->rows().count(), 2);
  // 1,015 grossed up by 10% is 1,116.5: whole, ties to even.
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecPrice), QStringLiteral("1,116"));
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecVatIncluded), QStringLiteral("1"));
  EXPECT_EQ(w->rows().recordTexts(0).value(kRecCost), QStringLiteral("880"));
  EXPECT_EQ(w->rows().recordTexts(1).value(kRecAmount), QStringLiteral("350"));
  EXPECT_EQ(w->Faknum->text(), QStringLiteral("13"));
  EXPECT_EQ(w->esm->currentText(), QStringLiteral("علی"));
  // The marketer taken over, its commission whole and without its sign.
  EXPECT_EQ(w->marketer.id, 7);
  EXPECT_EQ(w->marketer.name, QStringLiteral("علی"));
  EXPECT_EQ(w->marketer.wageAmount, 50);
}

}  // namespace
