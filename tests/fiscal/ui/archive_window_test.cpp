// The archive window offscreen on a real SQLite database, used through the
// focus widget: the invoice list's marker row opens it filled by the list's
// own dialog in archive mode, and a second opening frees the first; the sum
// box and the refusals of an empty archive; the register's archive row opens
// it and the register's next tab closes it; the restore of a chosen row; the
// view of each archived kind in its own window, where nothing can be saved.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QImage>
#include <QTest>

#include "banking/cheques.h"
#include "banking/ui/banking_installer.h"
#include "banking/ui/cheque_dialog.h"
#include "banking/ui/cheque_filter_dialog.h"
#include "banking/ui/cheque_register_window.h"
#include "banking/ui/entry_fields.h"
#include "banking/ui/paid_transfer_dialog.h"
#include "banking/ui/transfer_dialog.h"
#include "books/archive_window.h"
#include "books/stored_words.h"
#include "expenses/expense_list.h"
#include "expenses/ui/day_book_filter_dialog.h"
#include "expenses/ui/expense_entry_window.h"
#include "expenses/ui/expense_filter_dialog.h"
#include "expenses/ui/expenses_installer.h"
#include "fiscal/archive_texts.h"
#include "fiscal/ui/archive_window.h"
#include "fiscal/ui/fiscal_installer.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/dates.h"
#include "foundation/ui/filter_dialog_parts.h"
#include "foundation/window_registry.h"
#include "invoicing/invoice_list.h"
#include "invoicing/ui/invoice_list_filter_dialog.h"
#include "invoicing/ui/invoice_list_window.h"
#include "invoicing/ui/invoice_window.h"
#include "invoicing/ui/invoicing_installer.h"
#include "persons/statement_windows.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/statement_filter_dialog.h"
#include "persons/ui/statement_window.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/test_db.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// The fixture gives a test a fresh SQLite database, a settings database in a temporary folder and
// a shown host window with the persons, banking, invoicing, expenses and fiscal modules installed.
// A test plants rows straight into the archive tables, registers what to do with the next modal
// window, and then opens the archive through a list, a register or WindowRegistry. The handler has
// to be registered before the step that opens the modal window, because it confirms or closes that
// window from inside the opening call. The open archive is then read through
// ArchiveWindow::instance(), its view and its model.
class ArchiveWindowTest : public ::testing::Test {
 protected:
  // The host takes both databases, so they are opened first. The modules are installed before the
  // host is shown and before a test triggers their actions.
  void SetUp() override {
    fresh = std::make_unique<FreshDatabase>(Engine::SQLite);
    prefs = openSettingsDatabase(folder.path(QStringLiteral("pref.db")));
    host = std::make_unique<TestHost>(db(), prefs.get());
    installPersons(*host);
    installBanking(*host);
    installInvoicing(*host);
    installExpenses(*host);
    installFiscal(*host);
    host->resize(1300, 750);
    host->show();
    // The tests drive buttons and views with keyboard focus and the Return key, which need an
    // active window, so a host that does not become active ends the setup here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get(), kSettleMs));
    today = todayShamsi() + QStringLiteral("-10:00:00");
  }
  // Takes things down in the order of their dependence: the windows while the host and databases
  // still live, then the registry's entries, then the host, and last the databases it was built
  // on.
  void TearDown() override {
    for (QMdiSubWindow* sub : host->mdiArea()->subWindowList()) sub->close();
    // Qt's processEvents() does not carry out deleteLater(), so the deferred deletions are sent by
    // hand. Otherwise closed windows could outlive the databases they read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    WindowRegistry::clear();
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    prefs.reset();
    fresh.reset();
  }
  Database& db() { return fresh->db(); }
  // Works a button as a keyboard user does. The events are processed afterwards so that what the
  // press has posted is done before the test's next line looks at the result.
  static void press(QPushButton* button) {
    focusOn(button);
    pressKey(Qt::Key_Return);
    QApplication::processEvents();
  }
  // Plants a sale whose `fakcode` is also its number, so invoice 6 shows "6" as its number. The
  // total goes into both `ghymatkolyfkh` and `naghd` with a `mondehfkh` of 0, which is why the sum
  // box shows no remainder for these rows.
  void archiveInvoice(qint64 fakcode, double total) {
    db().exec(planted, QStringLiteral("INSERT INTO bfaktor01 (fakcode,kind,faknum,esmcode,tarikh,ghymatkolyfkh,naghd,mondehfkh,"
                             "tozihat,gn) VALUES (?,?,?,?,?,?,?,0,'',0)"),
              {fakcode, words::invoiceSale(), fakcode, QStringLiteral("علی"), today, total, total});
  }
  // Every cheque is for 500 and has its code as its cheque number too. `kind` and `status`
  // together decide which register's archive lists the row and which dialog views it. `tarikh`
  // takes the bare date, `tarikhvoorod` the date with its time.
  void archiveCheque(qint64 code, const QString& kind, const QString& status, const QString& bank) {
    db().exec(planted, QStringLiteral("INSERT INTO bcheckk (code,fakcode,faknum,esmcode,kind,shoomarehch,bank,tarikh,sharh,shhesab,"
                             "mablaghch,tarikhvoorod,bankhesab,status,ashkhas_table,f_ashkhas_table,kfakcode) "
                             "VALUES (?,0,0,'علی',?,?,?,?,'','',500,?,'-',?,'ashkhas','اشخاص',0)"),
              {code, kind, QString::number(code), bank, todayShamsi(), today, status});
  }
  // The sign of `amount` picks the side in the sum box: 100 is counted as debit, -40 as 40 of
  // credit.
  void archiveJournalRow(qint64 keylid, double amount) {
    db().exec(planted, QStringLiteral("INSERT INTO bsandoogh (keylid,moojodi,tarikh,amal,sharh,Bestankar_bdehkar,nov,karkard,"
                             "code_karbar,B_darsad_other) VALUES (?,0,?,'اضافه','شرح',?,?,'-','مدیر سیستم','0')"),
              {keylid, today, amount, words::bookCash()});
  }
  // `code` and `fakcode` decide how the row may be viewed: a negative code with fakcode 0 opens in
  // the entry window, a positive code is refused as a photo receipt's, and a fakcode other than 0
  // as an invoice's.
  void archiveExpense(qint64 code, qint64 fakcode) {
    db().exec(planted, QStringLiteral("INSERT INTO bhazineh (code,kind,fakcode,naghd,mablagh,tarikh,sharh,gn,pardar) "
                             "VALUES (?,'اجاره',?,100,100,?,'شرح',0,?)"),
              {code, fakcode, today, words::paid()});
  }
  // Opens the window of `kind` as a list would, its filter dialog confirmed
  // as it shows (`before` first sets it up).
  ArchiveWindow* openArchive(ArchiveKind kind, QWidget* opener = nullptr,
                             const std::function<void(QDialog*)>& before = {}) {
    // Registered ahead of the open below, since the filter dialog comes up while that call is
    // running. An ASSERT in here leaves just the handler, not the test, so callers still check the
    // window they get back.
    onNextModal([before](QWidget* w) {
      auto* dialog = qobject_cast<QDialog*>(w);
      ASSERT_NE(dialog, nullptr) << w->metaObject()->className();
      if (before) before(dialog);
      // Filter dialogs do not share one base class, so the type found decides how it is confirmed.
      // A dialog of neither type is rejected, so that it does not stay open and hold up the test;
      // a `before` that needs such a dialog confirmed has to press its button itself.
      if (auto* f = qobject_cast<FilterDialog*>(dialog))
        press(f->btnok);
      else if (auto* c = qobject_cast<ChequeFilterDialog*>(dialog))
        c->btnokClick();
      else
        dialog->reject();
    });
    WindowRegistry::open(kArchiveWindow, kind, opener);
    return ArchiveWindow::instance();
  }
  // The `fakcode` values in the order of the rows. The cast to InvoiceListModel is unchecked, so
  // this may be called just for a window opened with ArchiveKind::Invoices.
  QList<qint64> invoiceKeys(ArchiveWindow* w) {
    QList<qint64> keys;
    auto* model = static_cast<InvoiceListModel*>(w->view()->model());
    for (int r = 0; r < model->rowCount(); ++r) keys << model->row(r).fakcode;
    return keys;
  }

  // Declared first and therefore destroyed last: the settings database's file lies in this folder.
  TempDataFolder folder;
  std::unique_ptr<FreshDatabase> fresh;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
  // Today's Shamsi date with a fixed time of ten o'clock, the form the planted rows use in columns
  // that hold a time as well.
  QString today;
};

TEST_F(ArchiveWindowTest, TheInvoiceListsMarkerRowOpensItAndASecondOpeningFreesTheFirst) {
  ScriptedMessages msgs;
  // The row with fakcode -1 is the marker that stands in the live list for the archive; isMarker()
  // is checked below before it is used.
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,esmcode,tozihat) VALUES (-1,'بایگانی','ـــ','')"));
  archiveInvoice(6, 4000);
  archiveInvoice(7, 1000.5);
  host->action(QStringLiteral("actfaktors"))->trigger();
  InvoiceListWindow* list = InvoiceListWindow::instance();
  ASSERT_NE(list, nullptr);
  TRY_ASSERT_EQ(list->model()->rowCount(), 1);
  ASSERT_TRUE(list->model()->row(0).isMarker());
  list->selectRows({0});
  // The list's own dialog, in its archive mode, fills the window.
  onNextModal([](QWidget* w) {
    auto* d = qobject_cast<InvoiceListFilterDialog*>(w);
    ASSERT_NE(d, nullptr) << w->metaObject()->className();
    EXPECT_EQ(d->target(), InvoiceListTarget::Archive);
    press(d->btnok);
  });
  focusOn(list->view());
  pressKey(Qt::Key_Return);
  // A QPointer turns null when its window is destroyed, which is how the test later sees that the
  // second opening really freed the first window and did not merely hide it.
  QPointer<ArchiveWindow> first = ArchiveWindow::instance();
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first->kind(), ArchiveKind::Invoices);
  EXPECT_EQ(first->windowTitle(), archivetext::listCaption(list->windowTitle()));
  EXPECT_EQ(invoiceKeys(first), (QList<qint64>{6, 7}));

  // The sum of every row, with one row selected.
  first->selectRows({0});
  press(first->btnsum);
  // 4000 + 1000.5 gives 5,000.5 although a single row is selected, and the two remainders of 0
  // give 0.
  EXPECT_EQ(msgs.last(), archivetext::invoicesTotal() + QStringLiteral("5,000.5ریال\r") +
                             archivetext::invoicesRemainder() + QStringLiteral("0ریال"));

  // Opened again: the first goes.
  list->selectRows({0});
  onNextModal([](QWidget* w) { press(qobject_cast<InvoiceListFilterDialog*>(w)->btnok); });
  focusOn(list->view());
  pressKey(Qt::Key_Return);
  // The old window may be freed a little after the new one appears, so this waits instead of
  // checking once.
  TRY_EXPECT_TRUE(first.isNull());
  ASSERT_NE(ArchiveWindow::instance(), nullptr);
  // The two that are left are the invoice list and the new archive window.
  TRY_EXPECT_EQ(host->mdiArea()->subWindowList().size(), 2);
}

TEST_F(ArchiveWindowTest, TheSumBoxReadsDebitCreditTheRuleAndTheSideWord) {
  archiveJournalRow(1, 100);
  archiveJournalRow(2, -40);
  archiveJournalRow(3, 40);
  ArchiveWindow* w = openArchive(ArchiveKind::DayBook);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->view()->model()->rowCount(), 3);
  // The line between the two sides and the balance is 75 tatweel characters (U+0640) with a
  // carriage return on either side.
  const QString rule = QStringLiteral("\r") + QString(75, QChar(0x0640)) + QStringLiteral("\r");
  struct Case {
    QList<int> selected;
    QString text;
  };
  // The rows are 100, -40 and 40. With nothing selected the debit is 100 + 40 = 140 and the credit
  // 40, leaving 100 debit. One selected row counts as no selection, so the second case reads the
  // same. From two rows on just the selection is summed: rows 1 and 2 give 40 against 40, a bare 0
  // without a side word, and rows 0 and 1 give 100 - 40 = 60 debit.
  const QList<Case> cases = {
      {{}, QStringLiteral("140بدهكار\r40بستانكار") + rule + QStringLiteral("100بدهكار")},
      {{1}, QStringLiteral("140بدهكار\r40بستانكار") + rule + QStringLiteral("100بدهكار")},
      {{1, 2}, QStringLiteral("40بدهكار\r40بستانكار") + rule + QStringLiteral("0")},
      {{0, 1}, QStringLiteral("100بدهكار\r40بستانكار") + rule + QStringLiteral("60بدهكار")},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(row++);
    ScriptedMessages msgs;
    // The window is shared by the cases, so the selection left by the previous one has to go
    // first.
    w->view()->clearSelection();
    if (!c.selected.isEmpty()) w->selectRows(c.selected);
    press(w->btnsum);
    EXPECT_EQ(msgs.last(), c.text);
  }
}

TEST_F(ArchiveWindowTest, AnEmptyArchiveSumsZeroAndRefusesPrintAndView) {
  ScriptedMessages msgs;
  ArchiveWindow* w = openArchive(ArchiveKind::Expenses);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), archivetext::expensesCaption());
  EXPECT_EQ(w->view()->model()->rowCount(), 0);
  // Summing does not depend on a row being there: an empty archive answers 0, where print and view
  // refuse.
  press(w->btnsum);
  EXPECT_EQ(msgs.last(), QStringLiteral("0ریال"));
  press(w->btnprint);
  EXPECT_EQ(msgs.last(), archivetext::noRowSelected());
  // The view's refusal has the same text as the print's, so without clearing, the earlier message
  // would satisfy the next check.
  msgs.clear();
  press(w->btnchange);
  EXPECT_EQ(msgs.last(), archivetext::noRowSelected());
}

TEST_F(ArchiveWindowTest, TheRegistersArchiveRowOpensItAndTheNextTabClosesIt) {
  ScriptedMessages msgs;
  // The register's counterpart of the invoice list's marker: code -1 with the placeholder status,
  // which isPlaceholder() recognises below.
  db().exec(planted, QStringLiteral("INSERT INTO checkk (code,esmcode,kind,status,mablaghch,tarikh,tarikhvoorod) "
                           "VALUES (-1,'ـ',?,?,0,?,?)"),
            {words::received(), words::chequeArchivePlaceholder(), todayShamsi(), today});
  archiveCheque(40, words::received(), words::chequeNotPassed(), QStringLiteral("ملت"));
  host->action(QStringLiteral("actcheckd"))->trigger();
  ChequeRegisterWindow* r = ChequeRegisterWindow::instance();
  ASSERT_NE(r, nullptr);
  TRY_ASSERT_EQ(r->model()->rowCount(), 1);
  ASSERT_TRUE(r->model()->record(0).isPlaceholder());
  r->selectRows({0});
  onNextModal([](QWidget* w) {
    auto* d = qobject_cast<ChequeFilterDialog*>(w);
    ASSERT_NE(d, nullptr) << w->metaObject()->className();
    d->btnokClick();
  });
  focusOn(r->view());
  pressKey(Qt::Key_Return);
  QPointer<ArchiveWindow> archive = ArchiveWindow::instance();
  ASSERT_FALSE(archive.isNull());
  EXPECT_EQ(archive->windowTitle(), archivetext::chequesCaption());
  ASSERT_EQ(archive->view()->model()->rowCount(), 1);
  // Going from the register to the archive must not show the user a message on the way.
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.shown().join('|').toStdString();
  // Moving to another tab is enough to close the archive that was opened from the register; the
  // pointer is waited on because the window may be freed later than the tab changes.
  r->pg->setCurrentIndex(1);
  TRY_EXPECT_TRUE(archive.isNull());
}

TEST_F(ArchiveWindowTest, TheChosenRowGoesBackAndTheListShowsTheRest) {
  db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode,kind,esmcode,tozihat) VALUES (-1,'بایگانی','ـــ','')"));
  archiveInvoice(6, 4000);
  archiveInvoice(7, 1000);
  ArchiveWindow* w = openArchive(ArchiveKind::Invoices);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(invoiceKeys(w), (QList<qint64>{6, 7}));
  ScriptedMessages msgs;
  // A restore asks four things, and each is answered yes here: three questions about working on
  // the archive, then the restore's own.
  msgs.expect(QStringLiteral("هنگام انجام عمل بایگانی"), MR_YES);
  msgs.expect(QStringLiteral("اطلاعات ناقص خواهند شد"), MR_YES);
  msgs.expect(QStringLiteral("آیا فقط خود شما"), MR_YES);
  msgs.expect(archivetext::restoreQuestion(), MR_YES);
  w->selectRows({0});
  press(w->btnbaygani);
  // Row 0 was invoice 6, so 7 is what remains once the list has been filled again.
  TRY_EXPECT_EQ(invoiceKeys(w), QList<qint64>{7});
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM faktor01 WHERE fakcode=6")).toInt(), 1);
  // The marker row has to stay in the live table, as invoice 7 is still archived and is reached
  // through it.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM faktor01 WHERE fakcode=-1")).toInt(), 1);
}

TEST_F(ArchiveWindowTest, AnArchivedInvoiceOpensViewOnlyWithoutAWordAndTwoRowsAreRefused) {
  archiveInvoice(6, 4000);
  archiveInvoice(7, 1000);
  ArchiveWindow* w = openArchive(ArchiveKind::Invoices);
  ASSERT_NE(w, nullptr);
  ScriptedMessages msgs;
  // The single "&سعی مجدد" button.
  msgs.expect(archivetext::moreThanOneRow(), MR_RETRY);
  w->selectRows({0, 1});
  press(w->btnchange);
  EXPECT_EQ(msgs.last(), archivetext::moreThanOneRow());

  // Drops the refusal above, so that the check for no messages at the end speaks of the viewing
  // alone.
  msgs.clear();
  w->selectRows({0});
  // The checks in the handler run just when a window comes up. This flag makes the test fail when
  // none does.
  bool opened = false;
  onNextModal([&opened](QWidget* win) {
    auto* invoice = qobject_cast<InvoiceWindow*>(win);
    ASSERT_NE(invoice, nullptr) << win->metaObject()->className();
    opened = true;
    EXPECT_TRUE(invoice->viewOnly());
    EXPECT_EQ(invoice->Faknum->text(), QStringLiteral("6"));
    invoice->close();
  });
  // Return on the list is a second way to the view, beside the button pressed above.
  focusOn(w->view());
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.shown().join('|').toStdString();
}

TEST_F(ArchiveWindowTest, EachArchivedChequeOrTransferOpensInItsDialogWithNothingToSave) {
  archiveCheque(40, words::received(), words::chequeNotPassed(), QStringLiteral("ملت"));
  archiveCheque(41, words::received(), words::chequeTransfer(), QStringLiteral("ملت"));
  archiveCheque(42, words::paid(), words::chequeTransfer(), QStringLiteral("-"));
  struct Case {
    const char* action;
    const char* dialog;
  };
  // The register passed as opener narrows the archive: all three cheques are planted, yet each
  // opening must list one. These are cheque 40 (received, not passed), 41 (received, a transfer)
  // and 42 (paid, a transfer), in the order of the cases.
  const QList<Case> cases = {
      {"actcheckd", "ChequeDialog"}, {"actcheckhd", "TransferDialog"}, {"actcheckhp", "PaidTransferDialog"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ScriptedMessages msgs;
    host->action(QString::fromLatin1(c.action))->trigger();
    ChequeRegisterWindow* r = ChequeRegisterWindow::instance();
    ASSERT_NE(r, nullptr);
    ArchiveWindow* w = openArchive(ArchiveKind::Cheques, r);
    ASSERT_NE(w, nullptr);
    TRY_ASSERT_EQ(w->view()->model()->rowCount(), 1);
    w->selectRows({0});
    QString shown;
    bool saveOff = false;
    onNextModal([&](QWidget* win) {
      // The class name at run time is compared, so a dialog that merely derives from the expected
      // one would not pass.
      shown = QString::fromLatin1(win->metaObject()->className());
      QPushButton* ok = nullptr;
      if (auto* d = qobject_cast<ChequeFormDialog*>(win)) ok = d->btnok;
      if (auto* d = qobject_cast<PaidTransferDialog*>(win)) ok = d->btnok;
      // `ok` stays null for a dialog of neither type, which leaves `saveOff` false and fails the
      // case instead of passing it unseen.
      saveOff = ok && !ok->isEnabled();
      qobject_cast<QDialog*>(win)->reject();
    });
    press(w->btnchange);
    EXPECT_EQ(shown, QString::fromLatin1(c.dialog));
    EXPECT_TRUE(saveOff);
    // Both windows are closed and their deletion carried out before the next case, so that
    // instance() cannot hand back this case's register or archive.
    w->close();
    r->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(ArchiveWindowTest, AnArchivedExpenseOpensWithNothingToSaveUnlessItBelongsElsewhere) {
  archiveExpense(-1, 0);
  archiveExpense(5, 0);  // a photo receipt's
  archiveExpense(-2, 9);  // an invoice's
  // `chkstarikh` is cleared before the dialog is confirmed. A dialog without that box is confirmed
  // as it stands, and the row count below then tells whether all three expenses came.
  ArchiveWindow* w = openArchive(ArchiveKind::Expenses, nullptr, [](QDialog* d) {
    if (auto* box = d->findChild<QCheckBox*>(QStringLiteral("chkstarikh"))) box->setChecked(false);
  });
  ASSERT_NE(w, nullptr);
  auto* model = static_cast<ExpenseListModel*>(w->view()->model());
  ASSERT_EQ(model->rowCount(), 3);
  // Finds a row by its code, so the test does not depend on the list's order; -1 when no row has
  // it.
  auto rowOf = [model](qint64 code) {
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->row(r).code == code) return r;
    return -1;
  };
  ScriptedMessages msgs;
  w->selectRows({rowOf(5)});
  press(w->btnchange);
  EXPECT_EQ(msgs.last(), archivetext::photoExpense());
  w->selectRows({rowOf(-2)});
  press(w->btnchange);
  EXPECT_EQ(msgs.last(), archivetext::invoiceExpense());

  w->selectRows({rowOf(-1)});
  // Starts false, so the test also fails when no entry window opens at all.
  bool saveOff = false;
  onNextModal([&saveOff](QWidget* win) {
    auto* entry = qobject_cast<ExpenseEntryWindow*>(win);
    ASSERT_NE(entry, nullptr) << win->metaObject()->className();
    saveOff = !entry->btnok->isEnabled();
    entry->close();
  });
  press(w->btnchange);
  EXPECT_TRUE(saveOff);
}

}  // namespace

TEST_F(ArchiveWindowTest, AWindowLeftMaximisedOpensMaximisedAndWhole) {
  archiveInvoice(6, 4000);
  ArchiveWindow* w = openArchive(ArchiveKind::Invoices);
  ASSERT_NE(w, nullptr);
  // The archive window is the content of an MDI subwindow, and it is the subwindow that carries
  // the maximised state.
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();
  QTRY_VERIFY_WITH_TIMEOUT(sub->isMaximized(), kSettleMs);
  sub->close();
  // The first window has to be really gone, so that the second opening builds a new one and its
  // maximised state can come just from what was remembered.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  w = openArchive(ArchiveKind::Invoices);
  ASSERT_NE(w, nullptr);
  sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  ASSERT_NE(sub, nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(sub->isMaximized(), kSettleMs);
  QApplication::processEvents();
  // The frame must fill the whole MDI area. The content's width is checked apart from it, since a
  // maximised frame could still hold a window laid out at a smaller size.
  EXPECT_EQ(sub->size(), host->mdiArea()->viewport()->size());
  EXPECT_GT(w->width(), 700);
}

// Where the text of a cell lies across it on the screen: the mean place of
// its dark pixels, 0 at the cell's left edge and 1 at its right (of a cell
// partly scrolled out of sight, the part in sight is looked at).
double inkAcross(QTableView* view, const QModelIndex& index) {
  const QImage image = view->viewport()->grab().toImage();
  // Cell rectangles are in logical pixels and the image in device pixels: at a ratio of 2, logical
  // x 10 is read at image x 20.
  const qreal scale = image.devicePixelRatio();
  // Three pixels are taken off every side to keep grid lines and borders from counting as ink.
  const QRect cell = view->visualRect(index).adjusted(3, 3, -3, -3);
  const QRect seen = cell.intersected(view->viewport()->rect());
  double sum = 0;
  int dark = 0;
  for (int y = seen.top(); y <= seen.bottom(); ++y)
    for (int x = seen.left(); x <= seen.right(); ++x)
      if (qGray(image.pixel(QPoint(int(x * scale), int(y * scale)))) < 128) {
        // Measured from the full cell's left edge and not from the visible part's, so a partly
        // hidden cell keeps the same scale.
        sum += x - cell.left();
        ++dark;
      }
  // In a cell 100 wide, dark pixels averaging 80 from the left give 0.8. A cell without dark
  // pixels gives -1, which fails any check for a place to the right.
  return dark > 0 ? sum / dark / cell.width() : -1;
}

// A person's archived account rows read from the right, as the statement's
// whole account does: the description and the amounts stand at the right
// edge of their cells.
TEST_F(ArchiveWindowTest, APersonsArchivedRowsStandAtTheRightOfTheirCells) {
  const QString person = QStringLiteral("علی");
  db().exec(planted, QStringLiteral("INSERT INTO mashkhas (esm,mondeh,tarikh) VALUES (?,0,'1403/01/01-10:00:00')"),
            {person});
  // The two rows have opposite signs, 500 and -700, so that the amounts are looked at on both
  // sides of the account.
  db().exec(planted, QStringLiteral("INSERT INTO bashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                                    "VALUES (1,'n',?,?,'شرح',500,-1,'o',?)"),
            {person, today, todayShamsi()});
  db().exec(planted, QStringLiteral("INSERT INTO bashkhas (fchcode,kind,esmcode,tarikh,sharh,mondehf,PID,PK,st) "
                                    "VALUES (2,'n',?,?,'شرح',-700,-1,'o',?)"),
            {person, today, todayShamsi()});
  StatementBook book;
  book.person = person;
  // The person's statement comes first, because the archive is opened from it as the opener.
  ASSERT_TRUE(WindowRegistry::open(kPersonStatementWindow, book));
  ASSERT_NE(StatementWindow::instance(), nullptr);
  // The hook presses the dialog's own button itself, before openArchive() goes on to its closing
  // step.
  ArchiveWindow* w = openArchive(ArchiveKind::PersonAccount, StatementWindow::instance(), [](QDialog* dialog) {
    auto* f = qobject_cast<StatementFilterDialog*>(dialog);
    ASSERT_NE(f, nullptr);
    press(f->btnok);
  });
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_EQ(w->view()->model()->rowCount(), 2);
  host->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
  // A selected row's dark background would be counted as ink and pull the mean towards the middle
  // of the cell.
  w->view()->selectionModel()->clear();
  QAbstractItemModel* m = w->view()->model();
  for (int row = 0; row < 2; ++row)
    for (int column : {kStmtBalance, kStmtCredit, kStmtDebit, kStmtDescription}) {
      SCOPED_TRACE(QStringLiteral("row %1, %2").arg(row).arg(m->headerData(column, Qt::Horizontal).toString()).toStdString());
      const QModelIndex cell = m->index(row, column);
      // Alignment can be told just when the text fills less than half of its cell. With a text of
      // 40 in a column of 100, the middle of the text lies at about 0.8 when set right, 0.5 when
      // centred and 0.2 when set left, so the limit of 0.6 below separates right from the other
      // two.
      ASSERT_GT(w->view()->columnWidth(column), 2 * w->view()->fontMetrics().horizontalAdvance(m->data(cell).toString()));
      EXPECT_GT(inkAcross(w->view(), cell), 0.6);
    }
}

TEST_F(ArchiveWindowTest, AnAccountsArchiveAsksWithoutTheArchiveAndSummaryBoxes) {
  // Set in the hook, so that the test does not pass with its visibility checks unrun when no
  // dialog appears.
  bool asked = false;
  openArchive(ArchiveKind::PersonAccount, nullptr, [&asked](QDialog* dialog) {
    auto* f = qobject_cast<StatementFilterDialog*>(dialog);
    ASSERT_NE(f, nullptr) << dialog->metaObject()->className();
    asked = true;
    // isVisible() is false for every child of a dialog that is not on the screen. This box being
    // visible shows that the two hidden ones are hidden by themselves.
    EXPECT_TRUE(f->chkautoshow->isVisible());
    EXPECT_FALSE(f->chkbaygani->isVisible());
    EXPECT_FALSE(f->chkmondehby->isVisible());
  });
  EXPECT_TRUE(asked);
}
