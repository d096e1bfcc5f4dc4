// The commission percents window and the two marketer reports offscreen on a
// real SQLite file, opened by their actions and typed into: the percents of
// the kinds, the doubtful question, the delete of every row, a goods group's
// percent, a percent typed into the grid, the fallback switch; the reports'
// choice dialog, title and footer, their search, and print and Excel of the
// rows shown.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "books/invoice_writers.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/stored_words.h"
#include "books/tax_state.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "invoicing/invoice_list.h"
#include "invoicing/invoicing_fixture.h"
#include "invoicing/marketer.h"
#include "invoicing/marketer_percents.h"
#include "invoicing/marketer_texts.h"
#include "invoicing/settlement_texts.h"
#include "invoicing/ui/invoice_list_window.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "invoicing/ui/invoicing_host.h"
#include "invoicing/ui/marketer_dialog.h"
#include "invoicing/ui/marketer_lookup_box.h"
#include "invoicing/ui/marketer_percents_window.h"
#include "invoicing/ui/marketer_report_window.h"
#include "persons/ui/person_picker_dialog.h"
#include "printing/print_texts.h"
#include "printing/table_import.h"
#include "printing/ui/excel_export_dialog.h"
#include "printing/ui/report_print.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_transactions.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

const QString kFirstSeller = QStringLiteral("الف بازاریاب");
const QString kSecondSeller = QStringLiteral("ب بازاریاب");

class MarketerWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = openSettingsDatabase(folder.path(QStringLiteral("pref.db")));
    ASSERT_NO_FATAL_FAILURE(openInvoicingHost(host, books.db(), prefs.get()));
    books.addPerson(7, kFirstSeller);
    books.addPerson(8, kSecondSeller, 500);
    for (const char* name : {"پیچ", "مهره"}) tools.append(books.addArticle(ArticleSpec{QString::fromUtf8(name)}));
    db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind, esm) VALUES (?, ?)"),
              {words::groupGoods(), QStringLiteral("لوازم")});
  }
  void TearDown() override { closeHost(host); }

  Database& db() { return books.db(); }
  int rows(const QString& where = QStringLiteral("1=1")) {
    return books.count(QStringLiteral("SELECT count(*) FROM M_Marketer_Percent WHERE ") + where);
  }
  static void press(QPushButton* button) {
    focusOn(button);
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
  }
  static void tick(QCheckBox* box, bool on) {
    if (box->isChecked() == on) return;
    focusOn(box);
    typeChar(QLatin1Char(' '));
  }
  // Chooses item `index` of a box with the arrow keys, from its first item.
  static void choose(QComboBox* box, int index) {
    ASSERT_GE(index, 0);
    focusOn(box);
    for (int step = 0; step < 50 && box->currentIndex() != index; ++step)
      pressKey(box->currentIndex() > index ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(box->currentIndex(), index);
  }
  static void typeInto(QWidget* edit, const QString& text) {
    focusOn(edit);
    typeText(text);
  }

  TempDataFolder folder;
  InvoiceBooks books{Engine::SQLite};
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
  QList<qint64> tools;
};

// The percents window as the action opens it, typed into kind by kind.
TEST_F(MarketerWindowsTest, PercentsAreSetDeletedAndSetForAGroupThroughTheWindow) {
  const int kept = getLastMarketerCalcIndex();
  setLastMarketerCalcIndex(1);
  ScriptedMessages msgs;
  bool ran = false;
  onNextModal([&](QWidget* w) {
    auto* window = qobject_cast<MarketerPercentsWindow*>(w);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->calcKind(), 2);
    EXPECT_TRUE(window->pnlInvoice->isVisible());
    EXPECT_FALSE(window->pnlInvoice_Marketer->isVisible());
    EXPECT_FALSE(window->btnGroupWage->isVisible());
    // The default percent twice: one row with the second.
    for (const char* percent : {"5", "7"}) {
      typeInto(window->edtPercentInvoice, QString::fromLatin1(percent));
      pressKey(Qt::Key_Return);
      TRY_EXPECT_EQ(QApplication::focusWidget(), window->btnSetInvoice);
      pressKey(Qt::Key_Return);
    }
    TRY_EXPECT_EQ(window->gridRowCount(), 1);
    EXPECT_EQ(window->DBGrid1->model()->index(0, 4).data().toString(), QStringLiteral("7"));

    // Kind 3: a doubtful percent answered No writes nothing; then 4 for the
    // second seller, shown in the grid with the person.
    choose(window->cmbCalcKind, 2);
    TRY_EXPECT_TRUE(window->pnlInvoice_Marketer->isVisible());
    EXPECT_EQ(window->gridRowCount(), 0);
    choose(window->cmbMarketerOnly, window->cmbMarketerOnly->findData(8));
    EXPECT_EQ(window->cmbMarketerOnly->code(), 8);
    msgs.expect(mktext::percentDoubtful(), MR_NO);
    typeInto(window->edtPercentMarketerOnly, QStringLiteral("95"));
    press(window->btnSetMarketerOnly);
    EXPECT_TRUE(msgs.wasShown(mktext::percentDoubtful()));
    EXPECT_EQ(rows(QStringLiteral("marketerId = 8")), 0);
    typeInto(window->edtPercentMarketerOnly, QStringLiteral("4"));
    press(window->btnSetMarketerOnly);
    TRY_EXPECT_EQ(window->gridRowCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), window->cmbMarketerOnly);
    EXPECT_EQ(window->DBGrid1->model()->index(0, 2).data().toString(), kSecondSeller);

    // A percent typed over the grid's.
    focusOn(window->DBGrid1);
    window->DBGrid1->setCurrentIndex(window->DBGrid1->model()->index(0, 4));
    typeText(QStringLiteral("6"));
    pressKey(Qt::Key_Return);
    TRY_EXPECT_EQ(books.number(QStringLiteral("SELECT percent FROM M_Marketer_Percent WHERE marketerId = 8")), 6.0);

    // A goods percent, then every row goes while kind 3 is shown.
    choose(window->cmbCalcKind, 3);
    choose(window->cmbArticleOnly, window->cmbArticleOnly->findData(tools[0]));
    typeInto(window->edtPercentArticleOnly, QStringLiteral("3"));
    press(window->btnSetArticleOnly);
    TRY_EXPECT_EQ(window->gridRowCount(), 1);
    EXPECT_EQ(rows(), 3);
    choose(window->cmbCalcKind, 2);
    TRY_EXPECT_EQ(window->gridRowCount(), 1);
    msgs.expect(mktext::deleteAllQuestion(), MR_YES);
    msgs.expect(mktext::deleteAllAgain(), MR_YES);
    press(window->btnDeleteAll);
    EXPECT_EQ(rows(), 0);
    TRY_EXPECT_EQ(window->gridRowCount(), 0);

    // A group's percent for one marketer (kind 5): one row per goods.
    choose(window->cmbCalcKind, 4);
    TRY_EXPECT_TRUE(window->btnGroupWage->isVisible());
    onNextModal([&](QWidget* d) {
      auto* dialog = qobject_cast<GroupPercentDialog*>(d);
      ASSERT_NE(dialog, nullptr);
      ASSERT_NE(dialog->cmbMarketer, nullptr);
      choose(dialog->cmbMarketer, dialog->cmbMarketer->findData(7));
      choose(dialog->cmbGroups, dialog->cmbGroups->findText(QStringLiteral("لوازم")));
      pressKey(Qt::Key_Return);
      TRY_EXPECT_EQ(QApplication::focusWidget(), dialog->edtPercent);
      typeText(QStringLiteral("12"));
      pressKey(Qt::Key_Return);
      TRY_EXPECT_EQ(QApplication::focusWidget(), dialog->btnOk);
      pressKey(Qt::Key_Return);
    });
    press(window->btnGroupWage);
    TRY_EXPECT_EQ(window->gridRowCount(), 2);
    EXPECT_EQ(rows(QStringLiteral("marketerId = 7 AND percent = 12")), 2);

    // The fallback switch is written when the window closes.
    tick(window->chkDefPercent, true);
    ran = true;
    pressKey(Qt::Key_Escape);
  });
  host->action(QStringLiteral("actMarketer"))->trigger();
  setLastMarketerCalcIndex(kept);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(PrefMngStore(db()).readBoolean(QStringLiteral("CUseMarketerDefVal"), false));
  // The invoice's commission finds the new percents.
  EXPECT_DOUBLE_EQ(rowWage(db(), MarketerChoice{7, kFirstSeller, 5, 0}, tools[1], 1000, 0).amount, 120);
}

// The marketer dialog's settings button opens the window on the dialog's
// kind; without the right the action refuses and nothing opens.
TEST_F(MarketerWindowsTest, TheMarketerDialogOpensTheWindowOnItsKindAndTheRightIsChecked) {
  ScriptedMessages msgs;
  MarketerDialog dialog(db(), DocNew, host.get());
  dialog.setWageCalcKind(4);
  showActive(&dialog);
  ASSERT_TRUE(dialog.btnConfig->isEnabled());
  int kind = 0;
  onNextModal([&](QWidget* w) {
    auto* window = qobject_cast<MarketerPercentsWindow*>(w);
    ASSERT_NE(window, nullptr);
    kind = window->calcKind();
    pressKey(Qt::Key_Escape);
  });
  focusOn(dialog.btnConfig);
  typeChar(QLatin1Char(' '));
  TRY_EXPECT_EQ(kind, 4);
  dialog.close();

  Rights rights = fullRights();
  rights[QStringLiteral("b8")] = false;
  rights[QStringLiteral("b7")] = false;
  Session::instance().logIn(QStringLiteral("clerk"), rights);
  for (const char* action : {"actMarketer", "actMarketerInvoices", "actMarketerArticles"}) {
    msgs.clear();
    host->action(QString::fromLatin1(action))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(host->mdiArea()->subWindowList().size(), 0) << action;
    EXPECT_TRUE(msgs.last() == sessiontext::settingsRefused() || msgs.last() == mktext::reportsRefused()) << action;
  }
}

// A sale of 2,500,000 with a 5 % marketer and a discount of 100,000 posts
// 120,000 to the marketer: the commission less the discount's share. Opened
// again from the invoice list, its marketer line reads what was posted.
TEST_F(MarketerWindowsTest, AStoredSaleReopenedShowsTheCommissionItPosted) {
  // The day the books' moments fall on, so that the invoice list's last
  // month holds the sale.
  setWorkingDate(QStringLiteral("1402/05/10"));
  const auto today = qScopeGuard([] { setWorkingDate(QString()); });
  // The dialog remembers the kind chosen last for the program's run.
  const auto kind = qScopeGuard([kept = getLastMarketerCalcIndex()] { setLastMarketerCalcIndex(kept); });
  ScriptedMessages msgs;
  books.addPerson(12, QStringLiteral("علی"));
  db().exec(planted, "INSERT INTO M_Marketer_Percent (articleId, marketerId, percent) VALUES (NULL, NULL, 5)");
  host->action(QStringLiteral("actfooroosh"))->trigger();
  QApplication::processEvents();
  auto* w = qobject_cast<InvoiceWindow*>(host->mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(w, nullptr);
  w->mnuPartialPerson->setChecked(false);
  w->mnuPartialSearch->setChecked(false);
  w->mnuAutomaticEntry->setChecked(false);
  w->chkprn->setChecked(false);
  w->chkDiscount->setChecked(false);
  // Ali buys 25 screws at 100,000.
  for (const QString& typed : {QStringLiteral("12"), QString::number(tools[0]), QStringLiteral("25"),
                               QStringLiteral("100000")}) {
    typeText(typed);
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
  }
  ASSERT_EQ(w->rows().count(), 1);
  ASSERT_DOUBLE_EQ(w->rows().total(), 2'500'000);

  // F7: the first seller, at the 5 % set for every marketer.
  bool chosen = false;
  onNextModal([&](QWidget* window) {
    auto* d = qobject_cast<MarketerDialog*>(window);
    ASSERT_NE(d, nullptr);
    choose(d->cmbCalcKind, 1);
    focusOn(d->edtMarketerCode);
    onNextModal([](QWidget* picker) {
      ASSERT_NE(qobject_cast<PersonPickerDialog*>(picker), nullptr);
      pressKey(Qt::Key_Return);
    });
    typeText(QStringLiteral("7"));
    TRY_ASSERT_EQ(d->edtMarketerName->text(), kFirstSeller);
    chosen = true;
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
  });
  const QPointer<QWidget> entry = QApplication::focusWidget();
  pressKey(Qt::Key_F7);
  TRY_ASSERT_TRUE(chosen);
  TRY_ASSERT_TRUE(w->edtMarketer->isVisible());
  EXPECT_EQ(w->edtMarketer->text(), kFirstSeller + QStringLiteral("\r\n125,000"));

  // Cash with a discount of 100,000, asked as F5 saves.
  tick(w->chkDiscount, true);
  if (entry) focusOn(entry);
  msgs.expectInput(settletext::discountPrompt(), QStringLiteral("100000"));
  pressKey(Qt::Key_F5);
  QApplication::processEvents();
  ASSERT_TRUE(msgs.wasShown(settletext::discountPrompt()));
  ASSERT_EQ(books.count(QStringLiteral("SELECT count(*) FROM faktor01 WHERE esmcode = 'علی'")), 1);
  const qint64 key = books.number(QStringLiteral("SELECT fakcode FROM faktor01 WHERE esmcode = 'علی'"));
  EXPECT_DOUBLE_EQ(books.number(QStringLiteral("SELECT wageAmount FROM M_Invoice_Marketer")), 120'000);
  EXPECT_DOUBLE_EQ(books.number(QStringLiteral("SELECT mondeh FROM mashkhas WHERE code = 7")), -120'000);

  // The invoice list: Enter on the sale opens it as it was stored.
  host->action(QStringLiteral("actfaktors"))->trigger();
  QApplication::processEvents();
  auto* list = qobject_cast<InvoiceListWindow*>(host->mdiArea()->activeSubWindow()->widget());
  ASSERT_NE(list, nullptr);
  int row = -1;
  for (int r = 0; r < list->model()->rowCount(); ++r)
    if (list->model()->row(r).fakcode == key) row = r;
  ASSERT_GE(row, 0);
  QTableView* table = list->view();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(list->model()->index(row, kIlColPerson)).center());
  TRY_ASSERT_EQ(list->selectedRows(), QList<int>{row});
  QString line;
  bool shown = false;
  onNextModal([&](QWidget* window) {
    auto* stored = qobject_cast<InvoiceWindow*>(window);
    ASSERT_NE(stored, nullptr) << window->metaObject()->className();
    shown = stored->edtMarketer->isVisible();
    line = stored->edtMarketer->text();
    pressKey(Qt::Key_Escape);
  });
  focusOn(table);
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(shown);
  EXPECT_EQ(line, kFirstSeller + QStringLiteral("\r\n120,000"));
}

class MarketerReportWindowsTest : public MarketerWindowsTest {
 protected:
  void SetUp() override {
    MarketerWindowsTest::SetUp();
    using namespace words;
    // Two sales and a return of the first seller, a temporary sale of his,
    // and a sale of the second seller.
    add(1, invoiceSale(), QStringLiteral("1402/05/01-09:00:00"), 10000, 1000, 7);
    add(2, invoiceSale(), QStringLiteral("1402/05/03-09:00:00"), 20000, 2000, 7);
    add(3, invoiceSalesReturn(), QStringLiteral("1402/05/04-09:00:00"), 5000, -500, 7);
    add(4, invoiceTemporary(), QStringLiteral("1402/05/04-10:00:00"), 3000, 300, 7);
    add(5, invoiceSale(), QStringLiteral("1402/05/02-09:00:00"), 40000, 4000, 8);
  }
  void add(qint64 fakcode, const QString& kind, const QString& dateTime, double total, double wage, qint64 marketer) {
    TestTransaction tx(db());
    InvoiceHeader h;
    h.fakcode = fakcode;
    h.kind = kind;
    h.faknum = 100 + fakcode;
    h.esmcode = QStringLiteral("مشتری");
    h.total = total;
    insertInvoiceHeader(db(), QStringLiteral("faktor01"), testMoment(dateTime), h);
    for (int i = 0; i < 2; ++i) {
      InvoiceRow r;
      r.fakcode = fakcode;
      r.faknum = h.faknum;
      r.kind = kind;
      r.kala = i == 0 ? QStringLiteral("پیچ") : QStringLiteral("مهره");
      r.kalacode = tools[i];
      r.tedad = 1;
      // A sales return keeps its price in ghymat and its cost in ghymat_2.
      const bool back = kind == words::invoiceSalesReturn();
      r.ghymat = back ? total / 2 : total / 4;
      r.ghymat_2 = back ? total / 4 : total / 2;
      r.vahed = QStringLiteral("عدد");
      r.anbarnum = QStringLiteral("1");
      r.esm = h.esmcode;
      r.rowWage = std::abs(wage) / 2;
      insertInvoiceRow(db(), QStringLiteral("faktorl"), testMoment(dateTime), r, false);
    }
    saveInvoiceMarketer(db(), fakcode, marketer, 2, wage, 10);
    tx.commit();
  }
  template <typename W>
  W* openReport(const char* action, const std::function<void(MarketerReportChoiceDialog*)>& choose) {
    onNextModal([&](QWidget* w) {
      auto* d = qobject_cast<MarketerReportChoiceDialog*>(w);
      ASSERT_NE(d, nullptr);
      choose(d);
    });
    host->action(QString::fromLatin1(action))->trigger();
    QApplication::processEvents();
    QMdiSubWindow* sub = host->mdiArea()->activeSubWindow();
    return sub ? dynamic_cast<W*>(sub->widget()) : nullptr;
  }
  static QStringList column(QTableView* view, int c) {
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r) out << view->model()->index(r, c).data().toString();
    return out;
  }
};

// The invoice report of the first seller over five days: its title, the
// commissions net of the return, the amounts without the temporary invoice;
// the search narrows the rows and renumbers them, and print and Excel take
// what is shown.
TEST_F(MarketerReportWindowsTest, InvoiceReportChoosesSearchesPrintsAndExportsWhatIsShown) {
  ScriptedMessages msgs;
  auto* report = openReport<MarketerInvoicesWindow>("actMarketerInvoices", [&msgs](MarketerReportChoiceDialog* d) {
    EXPECT_TRUE(d->chkMarketer->isChecked());
    EXPECT_TRUE(d->chkDoNotShowTemp->isChecked());
    EXPECT_FALSE(d->edttarikh0->isEnabled());
    // OK without a marketer: the system's error, and the dialog stays.
    press(d->btnOk);
    EXPECT_EQ(msgs.last(), mktext::chooseMarketer());
    TRY_EXPECT_TRUE(d->isVisible());
    choose(d->cmbMarketer, d->cmbMarketer->findData(7));
    tick(d->chktarikh, true);
    typeInto(d->edttarikh0, QStringLiteral("14020501"));
    typeInto(d->edttarikh1, QStringLiteral("14020505"));
    press(d->btnOk);
  });
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->lblTlt->text(), QStringLiteral("گزارش فاکتورها - بازاریاب: ") + kFirstSeller +
                                        QStringLiteral(" از 1402/05/01 تا 1402/05/05"));
  EXPECT_EQ(report->model()->rowCount(), 3);
  EXPECT_EQ(report->edtTotal->text(), QStringLiteral("2,500"));
  EXPECT_EQ(report->edtTotalPrice->text(), QStringLiteral("25,000"));
  EXPECT_TRUE(report->view()->isColumnHidden(kMiWagePercent));

  // The search over every column as it is typed: the invoice number 102.
  typeInto(report->searchBox(), QStringLiteral("102"));
  TRY_EXPECT_EQ(report->view()->model()->rowCount(), 1);
  EXPECT_EQ(column(report->view(), kMiRow), QStringList{QStringLiteral("1")});
  EXPECT_EQ(column(report->view(), kMiNumber), QStringList{QStringLiteral("102")});
  report->searchBox()->clearEditText();
  typeInto(report->searchBox(), words::invoiceSale());
  TRY_EXPECT_EQ(report->view()->model()->rowCount(), 2);
  EXPECT_EQ(column(report->view(), kMiRow), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

  // The popup's commission sum of every row shown.
  msgs.clear();
  report->showWageSum(false);
  EXPECT_EQ(msgs.last(), QStringLiteral("مجموع کارمزد:\r\n3,000"));

  // Print every row shown: the footer sums them.
  overridePrinterInstalled(false);
  msgs.expect(ptext::kAskAllRows(), MR_YES);
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("marketer-invoices.pdf"));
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
  press(report->btnprint);
  overridePrinterInstalled(std::nullopt);
  ASSERT_TRUE(QFile::exists(pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("30,000"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("3,000"))) << text.toStdString();
  EXPECT_TRUE(text.contains(kFirstSeller)) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("5,000"))) << text.toStdString();

  // Excel: the rows shown.
  const QString book = out.filePath(QStringLiteral("marketer-invoices.xlsx"));
  onNextModal([&](QWidget* w) {
    auto* excel = qobject_cast<ExcelExportDialog*>(w);
    ASSERT_NE(excel, nullptr);
    excel->askFileName = [&] { return book; };
    press(excel->btnExport);
  });
  press(report->btnexcel);
  const QList<ImportedTable> sheets = readImportFile(book);
  ASSERT_FALSE(sheets.isEmpty());
  EXPECT_EQ(sheets.first().rows.size(), 3);  // the titles and two rows
}

// The goods report of every marketer with the temporary invoices: the row
// commissions signed by their invoices, the commission with the end discount
// once per invoice.
TEST_F(MarketerReportWindowsTest, GoodsReportOfEveryMarketerWithTheTemporaryInvoices) {
  ScriptedMessages msgs;
  auto* report = openReport<MarketerGoodsWindow>("actMarketerArticles", [](MarketerReportChoiceDialog* d) {
    tick(d->chkMarketer, false);
    TRY_EXPECT_FALSE(d->cmbMarketer->isEnabled());
    tick(d->chkDoNotShowTemp, false);
    press(d->btnOk);
  });
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->lblTlt->text(), mktext::goodsTitleLead());
  EXPECT_EQ(report->model()->rowCount(), 10);
  // 500 + 1,000 - 250 + 150 + 2,000 per row pair.
  EXPECT_EQ(report->edtTotal->text(), QStringLiteral("6,800"));
  EXPECT_EQ(report->edtTotal_Discount->text(), QStringLiteral("6,800"));
  // Sales 10,000 + 20,000 + 40,000 and the temporary 3,000, less the return.
  EXPECT_EQ(report->edtTotalPrice->text(), QStringLiteral("68,000"));
  EXPECT_EQ(column(report->view(), kMgMarketerName).count(kSecondSeller), 2);

  // The marketer again, through "&مرتب": the search is cleared.
  typeInto(report->searchBox(), QStringLiteral("مهره"));
  TRY_EXPECT_EQ(report->view()->model()->rowCount(), 5);
  onNextModal([](QWidget* w) {
    auto* d = qobject_cast<MarketerReportChoiceDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->chkDoNotShowTemp->isChecked());
    tick(d->chkMarketer, true);
    choose(d->cmbMarketer, d->cmbMarketer->findData(8));
    press(d->btnOk);
  });
  press(report->btnsort);
  EXPECT_TRUE(report->searchBox()->currentText().isEmpty());
  EXPECT_EQ(report->view()->model()->rowCount(), 2);
  EXPECT_EQ(report->edtTotal->text(), QStringLiteral("4,000"));
  EXPECT_EQ(report->lblTlt->text(), mktext::goodsTitleLead() + QStringLiteral(" - بازاریاب: ") + kSecondSeller);
}

}  // namespace
