// The day book offscreen on a real SQLite database: its actions on a main
// window, the journal with its carry-forward rows, the ledger tabs, the cash
// and bank statements, the filter dialog typed into, the sum box, the reverse
// of a fund transfer, and the archive list.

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
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "banking/banking_windows.h"
#include "banking/cheque_writers.h"
#include "banking/fund_transfers.h"
#include "books/archive_window.h"
#include "books/cash_box.h"
#include "books/menu_texts.h"
#include "books/rights.h"
#include "books/session.h"
#include "expenses/carry_forward.h"
#include "expenses/day_book_fixture.h"
#include "expenses/day_book_texts.h"
#include "expenses/expense_texts.h"
#include "expenses/ui/day_book_filter_dialog.h"
#include "expenses/ui/day_book_window.h"
#include "expenses/ui/expenses_installer.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/program_folders.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/date_edit.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"
#include "printing/ui/paper_size_dialog.h"
#include "printing/ui/report_print.h"
#include "support/printing_helper.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/test_host.h"
#include "support/ui/whole_text.h"
#include "support/ui/widget_test_helper.h"

namespace {

using daybook::DayBookTest;

// Runs `steps` on the modal dialog that opens next, then presses its OK
// through the keyboard.
void onNextDialog(std::function<void(DayBookFilterDialog*)> steps) {
  onNextModal([steps](QWidget* window) {
    auto* dialog = qobject_cast<DayBookFilterDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    steps(dialog);
    dialog->btnok->setFocus();
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
}

class DayBookWindowsTest : public DayBookTest {
 protected:
  void SetUp() override {
    DayBookTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    setWorkingDate(daybook::today());
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    Session::instance().logIn(QStringLiteral("ali"), fullRights());
    {
      TestTransaction tx(db());
      addJournal();
      tx.commit();
    }
    whileHeldAlone(db(), [](ExclusiveTransaction& tx) {
      addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookBank(), 1000, daybook::user1());
      addToCarryForward(tx, testMoment(words::archiveCarryDateTime()), words::bookCash(), -300, daybook::user1());
    });
    host = std::make_unique<TestHost>(db(), prefs.get());
    installExpenses(*host);
    host->show();
  }
  void TearDown() override {
    WindowRegistry::provide(kBankStatementWindow, nullptr);
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Session::instance().reset();
    setWorkingDate(QString());
    prefs.reset();
    DayBookTest::TearDown();
  }
  DayBookWindow* trigger(const char* action) {
    host->action(QString::fromLatin1(action))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return DayBookWindow::instance();
  }
  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};

TEST_P(DayBookWindowsTest, ActionsSitInTheAccountingMenuAndTheJournalOpensOnTheLastWeek) {
  // The accounting menu's expenses, cash and books submenus, in this order.
  QMenu* accounting = host->menu(menutext::accountingMenu());
  ASSERT_EQ(accounting->actions().size(), 3);
  for (QAction* a : accounting->actions()) ASSERT_NE(a->menu(), nullptr);
  QMenu* expenses = accounting->actions().at(0)->menu();
  EXPECT_EQ(expenses->title(), exptext::expensesSubmenu());
  EXPECT_EQ(expenses->actions(),
            (QList<QAction*>{host->action("actnewexpense"), host->action("actnewIncome"), host->action("actexpenselist"),
                             host->action("actIncomeList"), host->action("acthazineh")}));
  EXPECT_EQ(accounting->actions().at(1)->menu()->title(), daybooktext::cashSubmenu());
  EXPECT_EQ(accounting->actions().at(1)->menu()->actions().at(0), host->action("actCashReport"));
  EXPECT_EQ(accounting->actions().at(2)->menu()->title(), daybooktext::booksMenu());
  EXPECT_EQ(accounting->actions().at(2)->menu()->actions().at(0), host->action("actdaily"));
  EXPECT_EQ(accounting->actions().at(2)->menu()->actions().at(1), host->action("actkol"));

  DayBookWindow* book = trigger("actdaily");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->mode(), kDayBookJournal);
  EXPECT_FALSE(book->pgkol->isVisible());
  // The ten carry-forward rows, then the last seven days.
  EXPECT_EQ(keys(*book->model()).mid(10), (QList<qint64>{k5, k1, k7, k8, k2, k3}));
  EXPECT_EQ(book->model()->row(9).keylid, -10);
  EXPECT_EQ(book->model()->cellText(15, kDbColTotal), QStringLiteral("2,800"));
  EXPECT_EQ(book->selectedRows(), QList<int>{15});
  EXPECT_EQ(book->Label3->text(), QStringLiteral("برداشت ملی"));
  EXPECT_FALSE(book->btnRevDoc->isVisible());

  // The sum: one row selected sums all rows; two sum those two.
  ScriptedMessages m;
  QTest::mouseClick(book->btnsum, Qt::LeftButton);
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("3,300 بدهكار\r\n500 بستانكار\r\n")));
  EXPECT_TRUE(m.last().endsWith(QStringLiteral("2,800 بدهكار")));
  book->selectRows({14, 15});
  QTest::mouseClick(book->btnsum, Qt::LeftButton);
  EXPECT_TRUE(m.last().endsWith(QStringLiteral("300 بدهكار")));

  // Details widen the hidden columns and narrow the description; again, back.
  QTest::mouseClick(book->btnjoz, Qt::LeftButton);
  EXPECT_GE(book->view()->columnWidth(kDbColMoojodi), 82);
  EXPECT_LE(book->view()->columnWidth(kDbColSharh), 150);
  QTest::mouseClick(book->btnjoz, Qt::LeftButton);
  EXPECT_EQ(book->view()->columnWidth(kDbColUser), 0);
  EXPECT_GE(book->view()->columnWidth(kDbColSharh), 240);

  // Opening again frees the open one.
  EXPECT_NE(trigger("actdaily"), book);
  EXPECT_EQ(host->mdiArea()->subWindowList().size(), 1);
}

TEST_P(DayBookWindowsTest, LedgerTabsAndTheFilterTypedIntoTheDialog) {
  {
    TestTransaction tx(db());
    insertBank(db(), QStringLiteral("bank"), daybook::bank2(), QStringLiteral("1"), 0, QString());
    tx.commit();
  }
  DayBookWindow* book = trigger("actkol");
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->pgkol->count(), kLedgerTabCount);
  EXPECT_EQ(book->pgkol->tabText(6), daybooktext::assetsTab());
  // The cash tab: all dates, its own row first, the balance in red.
  EXPECT_EQ(keys(*book->model()), (QList<qint64>{-1, k1}));
  EXPECT_EQ(book->model()->headerData(kDbColTotal, Qt::Horizontal).toString(), daybooktext::colBalance());
  EXPECT_EQ(book->view()->columnWidth(kDbColTotal), 100);
  TRY_EXPECT_TRUE(book->edtMj->isVisible());
  db().exec(planted, "UPDATE asandooghs SET sanMj = -5 WHERE akey = 1");
  book->refresh();
  EXPECT_EQ(book->edtMj->text(), QStringLiteral("-5"));
  EXPECT_EQ(book->edtMj->palette().color(QPalette::Text), QColor(Qt::red));

  book->pgkol->setCurrentIndex(3);
  EXPECT_EQ(keys(*book->model()), (QList<qint64>{-4, k2, k3}));
  TRY_EXPECT_TRUE(book->btnRevDoc->isVisible());
  TRY_EXPECT_FALSE(book->edtMj->isVisible());
  book->pgkol->setCurrentIndex(6);
  EXPECT_EQ(keys(*book->model()), (QList<qint64>{-7, k7}));
  EXPECT_EQ(book->model()->headerData(kDbColTotal, Qt::Horizontal).toString(), daybooktext::colTotal());
  TRY_EXPECT_FALSE(book->btnRevDoc->isVisible());

  // Back on the bank tab, the dialog: one bank, typed and chosen through the keyboard.
  book->pgkol->setCurrentIndex(3);
  onNextDialog([](DayBookFilterDialog* d) {
    TRY_EXPECT_TRUE(d->chksbank->isVisible());
    EXPECT_FALSE(d->bookBoxes[0]->isEnabled());
    d->chksbank->setFocus();
    pressKey(QApplication::focusWidget(), Qt::Key_Space);
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->cmbbank);
  });
  QTest::mouseClick(book->btnsort, Qt::LeftButton);
  EXPECT_EQ(keys(*book->model()), (QList<qint64>{-4, k3}));

  // A pattern typed into the advanced part on the invoice tab.
  book->pgkol->setCurrentIndex(0);
  onNextDialog([](DayBookFilterDialog* d) {
    QTest::mouseClick(d->btnadvanced, Qt::LeftButton);
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->edtaddress);
    typeText(QApplication::focusWidget(), QStringLiteral("  %نقد%"));
    EXPECT_EQ(d->edtaddress->text(), QStringLiteral("%نقد%"));
  });
  QTest::mouseClick(book->btnsort, Qt::LeftButton);
  EXPECT_EQ(keys(*book->model()), (QList<qint64>{-1, k1}));
}

TEST_P(DayBookWindowsTest, CashStatementShowsTheDialogAndBankStatementKeepsItsBank) {
  // "kol" stores another bank and no automatic dialog.
  DayBookFilterChoices stored;
  stored.bankOnly = true;
  stored.bankName = daybook::bank2();
  saveDayBookFilter(*prefs, QStringLiteral("kol"), stored);

  onNextDialog([](DayBookFilterDialog* d) { EXPECT_FALSE(d->chkstarikh->isChecked()); });
  DayBookWindow* cash = trigger("actCashReport");
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->windowTitle(), daybooktext::cashStatementCaption());
  EXPECT_EQ(cash->pgkol->count(), 1);
  EXPECT_EQ(keys(*cash->model()), (QList<qint64>{-1, k1}));

  ASSERT_TRUE(WindowRegistry::open(kBankStatementWindow, daybook::bank1()));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DayBookWindow* bank = DayBookWindow::instance();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->mode(), kDayBookBankStatement);
  EXPECT_EQ(bank->windowTitle(), daybooktext::bankStatementCaption());
  // The bank's own archived total (none archived here) and its rows only.
  EXPECT_EQ(keys(*bank->model()), (QList<qint64>{-4, k2}));
  EXPECT_EQ(bank->model()->row(0).amount, 0);
  EXPECT_EQ(bank->filterDialog()->choices().bankName, daybook::bank1());
}

// The cash statement's dialog answered from the keyboard: the date range
// ticked and its two dates typed with Enter after each; Enter on the range's
// end runs the statement over the range.
TEST_P(DayBookWindowsTest, EnterOnTheRangesEndRunsTheCashStatement) {
  bool closedByEnter = false;
  onNextModal([&closedByEnter](QWidget* w) {
    auto* d = qobject_cast<DayBookFilterDialog*>(w);
    ASSERT_NE(d, nullptr);
    focusOn(d->chkstarikh);
    pressKey(Qt::Key_Space);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->edttarikh0);
    typeText(QStringLiteral("14030102"));
    pressKey(Qt::Key_Return);
    TRY_ASSERT_EQ(QApplication::focusWidget(), d->edttarikh1);
    typeText(QStringLiteral("14030105"));
    pressKey(Qt::Key_Return);
    closedByEnter = !d->isVisible();
    if (d->isVisible()) d->reject();
  });
  DayBookWindow* cash = trigger("actCashReport");
  ASSERT_NE(cash, nullptr);
  EXPECT_TRUE(closedByEnter);
  EXPECT_TRUE(cash->filterDialog()->choices().dateRangeOn);
  EXPECT_FALSE(keys(*cash->model()).contains(k1)) << "the cash row of 1403/01/01 lies before the range";
}

// Amounts of a million million show whole in the journal's debit and credit
// columns, in its details' columns when they show, and in the bank
// statement's balance too, in the program's font as large as a shop sets it.
TEST_P(DayBookWindowsTest, TheAmountColumnsShowTheWholeAmount) {
  add("1403/01/05-10:00:00", words::bookBank(), 1'000'000'000'000, "واریز", words::opAdd(), words::received(),
      daybook::user1(), daybook::bank1());
  add("1403/01/05-11:00:00", words::bookBank(), -3'000'000'000'000, "برداشت", words::opAdd(), words::paid(),
      daybook::user1(), daybook::bank1());
  const ApplicationFontSize large(12);
  auto showsAll = [](DayBookWindow* book) {
    QTableView* v = book->view();
    int shown = 0;
    for (int column : {kDbColMoojodi, kDbColTotal, kDbColCredit, kDbColDebit}) {
      if (v->columnWidth(column) == 0) continue;
      ++shown;
      for (int row = 0; row < book->model()->rowCount(); ++row)
        EXPECT_TRUE(showsWholeText(v, row, column)) << "row " << row;
    }
    return shown;
  };
  DayBookWindow* book = trigger("actdaily");
  ASSERT_NE(book, nullptr);
  ASSERT_TRUE(keys(*book->model()).size() > 2);
  EXPECT_EQ(showsAll(book), 2);
  book->toggleDetails();
  EXPECT_EQ(showsAll(book), 4);
  book->defaultColumnWidths();
  EXPECT_EQ(showsAll(book), 2);

  ASSERT_TRUE(WindowRegistry::open(kBankStatementWindow, daybook::bank1()));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DayBookWindow* bank = DayBookWindow::instance();
  ASSERT_NE(bank, nullptr);
  ASSERT_EQ(bank->mode(), kDayBookBankStatement);
  ASSERT_EQ(bank->model()->rowCount(), 4);
  EXPECT_EQ(bank->model()->index(3, kDbColTotal).data().toString(), QStringLiteral("-1,999,999,999,500"));
  EXPECT_EQ(showsAll(bank), 3);
}

TEST_P(DayBookWindowsTest, ReverseFromTheBankTabRefreshesTheList) {
  {
    TestTransaction tx(db());
    insertBank(db(), QStringLiteral("bank"), daybook::bank1(), QStringLiteral("1"), 0, QString());
    tx.commit();
  }
  const qint64 code = db().scalar("SELECT code FROM bank WHERE Esmbank = ?", {daybook::bank1()}).toLongLong();
  FundTransfer t;
  t.direction = BankIn;
  t.bankCode = code;
  t.amount = 250;
  t.dateTime = QStringLiteral("1403/01/05-12:00:00");
  t.docNum = QStringLiteral("9");
  t.amal = words::opAdd();
  const FundTransferRows rows = postFundTransfer(PostingContext{db(), daybook::user1(), {}}, t);

  DayBookWindow* book = trigger("actkol");
  book->pgkol->setCurrentIndex(3);
  host->mdiArea()->setActiveSubWindow(host->mdiArea()->subWindowList().first());
  const int before = book->model()->rowCount();
  const int row = static_cast<int>(keys(*book->model()).indexOf(rows.bankRow));
  ASSERT_GE(row, 0);
  book->selectRows({row});
  ScriptedMessages m;
  m.expect(daybooktext::reverseConfirm(), MR_YES);
  QTest::mouseClick(book->btnRevDoc, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(db().scalar("SELECT moojodi FROM bank WHERE code = ?", {code}).toDouble(), 0);
  EXPECT_DOUBLE_EQ(readCashBalance(db()), 0);
  // The day book read the journal again: the reverse's bank row is there.
  EXPECT_EQ(book->model()->rowCount(), before + 1);

  // The document of no selected row, and without a printer.
  book->view()->clearSelection();
  book->printDocument();
  EXPECT_EQ(m.last(), daybooktext::docNoRowSelected());
  book->printList();
  EXPECT_EQ(m.last(), daybooktext::noRowSelected());
}

// The printed day book closes with the debit and credit totals of the rows
// it prints, and the cash box's balance.
TEST_P(DayBookWindowsTest, ThePrintedListCarriesItsDebitAndCreditTotals) {
  DayBookWindow* book = trigger("actdaily");
  ASSERT_NE(book, nullptr);
  const DayBookModel& model = *book->model();
  ASSERT_GT(model.rowCount(), 2);
  double debit = 0;
  double credit = 0;
  for (int r = 0; r < model.rowCount(); ++r) (model.amount(r) >= 0 ? debit : credit) += std::fabs(model.amount(r));
  ASSERT_GT(debit, 0);
  ASSERT_GT(credit, 0);
  book->selectRows({0});
  ScriptedMessages m;
  m.expect(ptext::kAskAllRows(), MR_YES);
  const QString file = previewedPdfFile([&] { book->printList(); }, QStringLiteral("day-book.pdf"));
  ASSERT_FALSE(file.isEmpty());
  const QString printed = pdfLayoutText(file);
  QFile::remove(file);
  auto folded = [](const QString& t) { return t.normalized(QString::NormalizationForm_KC).trimmed(); };
  for (const QString& part : {folded(QStringLiteral("جمع ") + daybooktext::debitWord()), formatAmount(debit),
                              folded(QStringLiteral("جمع ") + daybooktext::creditWord()), formatAmount(credit),
                              folded(QStringLiteral("موجودی صندوق"))})
    EXPECT_TRUE(printed.contains(part)) << part.toStdString() << "\n" << printed.toStdString();
  // Only the selected row: its own amount on its side, 0 on the other.
  m.expect(ptext::kAskAllRows(), MR_NO);
  book->selectRows({1});
  const double one = model.amount(1);
  const QString second = previewedPdfFile([&] { book->printList(); }, QStringLiteral("day-book-row.pdf"));
  ASSERT_FALSE(second.isEmpty());
  const QString row = pdfLayoutText(second);
  QFile::remove(second);
  QString totals;
  for (const QString& line : row.split(QLatin1Char('\n')))
    if (line.contains(folded(QStringLiteral("جمع ") + daybooktext::debitWord()))) totals = line;
  EXPECT_TRUE(totals.contains(formatAmount(std::fabs(one)))) << row.toStdString();
}

TEST_P(DayBookWindowsTest, TheDocumentAsksThePaperFirstAndPrintsOnIt) {
  overridePrinterInstalled(true);
  PrintSettings settings;
  settings.askPaperEachPrint = true;
  WindowRegistry::provide(kPrintSettingsSource, [&] { return settings; });
  providePaperSizeDialog();
  QList<PaperSize> kept;
  WindowRegistry::provide(kKeepPaperSize, [&](PaperSize size) { kept << size; });
  DayBookWindow* book = trigger("actdaily");
  ASSERT_NE(book, nullptr);
  book->selectRows({15});
  // A folder of its own: a run of the same test on the other engine, at the
  // same time, would be asked whether to replace the file.
  QTemporaryDir out;
  const QString pdf = out.filePath(QStringLiteral("daftar-document-test.pdf"));
  QFile::remove(pdf);

  onNextModal([&](QWidget* w) {
    auto* paper = qobject_cast<PaperSizeDialog*>(w);
    ASSERT_NE(paper, nullptr);
    for (QPushButton* b : paper->presets)
      if (b->text() == QStringLiteral("A5 L")) QTest::mouseClick(b, Qt::LeftButton);
    onNextModal([&](QWidget* p) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(p);
      ASSERT_NE(preview, nullptr);
      onNextModal([&](QWidget* f) {
        ASSERT_NE(qobject_cast<QFileDialog*>(f), nullptr);
        typeText(pdf);
        pressKey(Qt::Key_Return);
      });
      preview->findChild<QAction*>(QStringLiteral("actPdf"))->trigger();
    });
    QTest::mouseClick(paper->btnOK, Qt::LeftButton);
  });
  book->printDocument();
  ASSERT_TRUE(QFile::exists(pdf));
  // The paper chosen holds over the document's own length.
  const QSizeF page = pdfPageSizeMm(pdf);
  EXPECT_NEAR(page.width(), 210, 0.5);
  EXPECT_NEAR(page.height(), 148, 0.5);
  EXPECT_EQ(kept, QList<PaperSize>{(PaperSize{2100, 1480})});
  QFile::remove(pdf);
  WindowRegistry::provide(kPrintSettingsSource, nullptr);
  WindowRegistry::provide(kPaperSizeDialog, nullptr);
  WindowRegistry::provide(kKeepPaperSize, nullptr);
  overridePrinterInstalled(std::nullopt);
}

TEST_P(DayBookWindowsTest, ViewArchiveOpensTheArchiveWindowThatTheNextTabCloses) {
  DayBookWindow* book = trigger("actkol");
  // The archive window the day book asks for, as it is given back.
  QList<QPair<ArchiveKind, QWidget*>> opened;
  QPointer<QWidget> archive = new QWidget;
  WindowRegistry::provide(kArchiveWindow, [&](ArchiveKind kind, QWidget* opener) -> QWidget* {
    opened << qMakePair(kind, opener);
    return archive;
  });
  book->viewArchive();
  WindowRegistry::provide(kArchiveWindow, {});
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first().first, ArchiveKind::DayBook);
  EXPECT_EQ(opened.first().second, book);
  archive->setAttribute(Qt::WA_DeleteOnClose);
  archive->show();
  // Another tab of the day book closes it.
  book->pgkol->setCurrentIndex(book->pgkol->currentIndex() == 0 ? 1 : 0);
  TRY_EXPECT_TRUE(archive.isNull());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, DayBookWindowsTest, ::testing::Values(Engine::SQLite), engineParamName);
