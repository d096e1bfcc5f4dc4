// The person statement and the account entry dialog offscreen on a real
// database: opened through the window registry on a main window, filled with
// its totals and colours, entries typed into the dialog, a row changed and
// rows deleted from the list, the filter refusing to run without a kind, and
// the reload when another window posts.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/ui/amount_edit.h"
#include "persons/account_entry.h"
#include "persons/person_texts.h"
#include "persons/statement_fixture.h"
#include "persons/statement_tools.h"
#include "persons/statement_windows.h"
#include "persons/ui/account_entry_dialog.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/statement_filter_dialog.h"
#include "persons/ui/statement_window.h"
#include "printing/print_texts.h"
#include "support/scripted_messages.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"

namespace {

// Runs `act` on the modal dialog of type T once it shows and is active.
template <typename T>
void whenModal(std::function<void(T*)> act) {
  onNextModal([act](QWidget* window) {
    auto* dialog = qobject_cast<T*>(window);
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
}

QColor textColour(const QLineEdit* edit) { return edit->palette().color(QPalette::Text); }

}  // namespace

class StatementWindowTest : public StatementTest {
 protected:
  void SetUp() override {
    StatementTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    main = openAnother();
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    host = std::make_unique<TestHost>(*main, prefs.get());
    installPersons(*host);
    host->show();
  }
  void TearDown() override {
    closeHost(host);
    prefs.reset();
    main.reset();
    StatementTest::TearDown();
  }
  StatementWindow* open() {
    EXPECT_TRUE(WindowRegistry::open(kPersonStatementWindow, book()));
    // The statement is the child window the user works in.
    if (!host->mdiArea()->subWindowList().isEmpty())
      host->mdiArea()->setActiveSubWindow(host->mdiArea()->subWindowList().last());
    return StatementWindow::instance();
  }
  QStringList descriptions(StatementWindow* s) {
    QStringList out;
    for (const StatementRow& r : s->model()->rows()) out << r.sharh;
    return out;
  }
  QTemporaryDir dir;
  std::unique_ptr<Database> main;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> host;
};

TEST_P(StatementWindowTest, OpensFilledWithTotalsColoursAndTheCommandsItHas) {
  addRow(QStringLiteral("n"), 100, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("اول"));
  addRow(QStringLiteral("n"), -30, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("دوم"));
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("اشخاص-") + person());
  EXPECT_EQ(descriptions(s), (QStringList{"اول", "دوم"}));
  EXPECT_EQ(s->edtbed->text(), "100");
  EXPECT_EQ(s->edtbes->text(), "30");
  EXPECT_EQ(s->edtmondeh->text(), "70");
  EXPECT_EQ(textColour(s->edtmondeh), QColor(Qt::blue));
  EXPECT_EQ(s->selectedRows(), QList<int>{1});
  EXPECT_EQ(s->Label3->text(), QStringLiteral("دوم"));
  // Commands of entries and windows built later stay disabled.
  for (QPushButton* b : {s->Btnbon, s->btncheck, s->btnbayegani, s->btnGhestBook})
    EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
  for (QPushButton* b : {s->btnpdn, s->btnnonaghd, s->btnhesab, s->btnchange, s->btndel, s->btnsort, s->btnrefresh,
                         s->btnsum, s->btnprint, s->btnriz, s->btnbarhesab})
    EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
  // Rows dragged from the list run the change, delete, sum, print and archive
  // commands of the buttons they are dropped on; no other button takes them.
  EXPECT_TRUE(s->view()->dragEnabled());
  const QList<QPushButton*> targets = {s->btnchange, s->btndel, s->btnsum, s->btnprint, s->btnbayegani};
  EXPECT_EQ(s->dropTargets(), targets);
  for (QPushButton* b : s->findChildren<QPushButton*>())
    EXPECT_EQ(b->acceptDrops(), targets.contains(b)) << b->text().toStdString();
  // The extra balances show on their button.
  EXPECT_TRUE(s->edtm1->isHidden());
  s->SpeedButton1->click();
  TRY_EXPECT_FALSE(s->edtm1->isHidden());
  EXPECT_TRUE(s->edtm1->toolTip().contains(QStringLiteral("مانده بدون احتساب اسناد دریافتی از تاریخ ")));

  // Opening another statement replaces this one.
  EXPECT_TRUE(WindowRegistry::open(kPersonStatementWindow, book()));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(host->mdiArea()->subWindowList().size(), 1);

  // A credit balance is red, none black.
  addRow(QStringLiteral("u"), -100, QStringLiteral("1403/01/03-10:00:00"));
  StatementWindow::instance()->refresh();
  EXPECT_EQ(StatementWindow::instance()->edtmondeh->text(), "-30");
  EXPECT_EQ(textColour(StatementWindow::instance()->edtmondeh), QColor(Qt::red));
  addRow(QStringLiteral("u"), 30, QStringLiteral("1403/01/04-10:00:00"));
  StatementWindow::instance()->refresh();
  EXPECT_EQ(textColour(StatementWindow::instance()->edtmondeh), QColor(Qt::black));
}

// Rows dragged from the list and dropped on a button run its command, in both
// views: the drag the list starts carries its rows, the sum, archive, delete,
// print and view-or-change commands run on the selection, and a drop of
// anything but the shown list's own rows runs nothing.
TEST_P(StatementWindowTest, RowsDraggedOntoAButtonRunItsCommandInBothViews) {
  addRow(QStringLiteral("n"), 100, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("اول"));
  addRow(QStringLiteral("n"), -30, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("دوم"));
  // The fiscal years' archive command, recorded here.
  QList<StatementRow> archived;
  WindowRegistry::provide(kStatementArchiveCommand,
                          [&archived](const StatementBook&, const QList<StatementRow>& rows, const QString&) {
                            archived = rows;
                            return false;
                          });
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->btnbayegani->isEnabled());
  ScriptedMessages msgs;
  s->selectRows({0, 1});
  const std::unique_ptr<QMimeData> rows = dragRowsFrom(s->view(), 0);
  ASSERT_NE(rows, nullptr) << "the list starts no drag from its rows";
  EXPECT_EQ(s->selectedRows(), (QList<int>{0, 1}));

  EXPECT_TRUE(dropOn(s->btnsum, rows.get()));
  TRY_EXPECT_TRUE(msgs.wasShown(statementSumText(DebitCredit{100, 30})));
  EXPECT_TRUE(dropOn(s->btnbayegani, rows.get()));
  TRY_EXPECT_EQ(archived.size(), 2);
  msgs.expect(persontext::deleteQuestion(), MR_NO);
  EXPECT_TRUE(dropOn(s->btndel, rows.get()));
  TRY_EXPECT_TRUE(msgs.wasShown(persontext::deleteQuestion()));
  EXPECT_EQ(s->model()->rowCount(), 2);
  msgs.expect(ptext::kAskAllRows(), MR_NO);
  const QString printed = previewedPdfText([&] {
    ASSERT_TRUE(dropOn(s->btnprint, rows.get()));
    waitUntil([&] { return msgs.wasShown(ptext::kAskAllRows()) && !QApplication::activeModalWidget(); });
  });
  EXPECT_TRUE(printed.contains(QStringLiteral("اول")) && printed.contains(QStringLiteral("دوم"))) << printed.toStdString();
  // One row onto "مشاهده یا تغییر": its entry opens for a change.
  s->selectRows({0});
  const std::unique_ptr<QMimeData> one = dragRowsFrom(s->view(), 0);
  ASSERT_NE(one, nullptr);
  bool opened = false;
  whenModal<AccountEntryDialog>([&opened](AccountEntryDialog* d) {
    opened = true;
    EXPECT_TRUE(d->isChange());
    EXPECT_EQ(d->Mablagh->text(), "100");
    d->reject();
  });
  EXPECT_TRUE(dropOn(s->btnchange, one.get()));
  TRY_EXPECT_TRUE(opened);

  // Text from elsewhere, or rows of a list this window does not show, run nothing.
  msgs.clear();
  QMimeData text;
  text.setText(QStringLiteral("1"));
  EXPECT_FALSE(dropOn(s->btnsum, &text));
  const std::unique_ptr<QMimeData> otherList(s->fullModel()->mimeData({}));
  EXPECT_FALSE(dropOn(s->btnsum, otherList.get()));
  QApplication::processEvents();
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.shown().join(u'|').toStdString();

  // The full view: its sum and print take its lines; the whole account's rows
  // are not its own.
  s->N31Click();
  ASSERT_EQ(s->view()->model(), s->fullModel());
  s->view()->selectAll();
  const std::unique_ptr<QMimeData> lines = dragRowsFrom(s->view(), s->fullModel()->rowCount() - 1);
  ASSERT_NE(lines, nullptr) << "the full view starts no drag from its lines";
  EXPECT_FALSE(dropOn(s->btnsum, rows.get()));
  EXPECT_TRUE(dropOn(s->btnsum, lines.get()));
  TRY_EXPECT_TRUE(msgs.wasShown(statementSumText(DebitCredit{100, 30})));
  msgs.expect(ptext::kAskAllRows(), MR_YES);
  const QString full = previewedPdfText([&] {
    ASSERT_TRUE(dropOn(s->btnprint, lines.get()));
    waitUntil([&] { return msgs.wasShown(ptext::kAskAllRows()) && !QApplication::activeModalWidget(); });
  });
  EXPECT_TRUE(full.contains(QStringLiteral("اول")) && full.contains(QStringLiteral("دوم"))) << full.toStdString();
  // Its change and delete stay off: a drop on them does nothing.
  msgs.clear();
  EXPECT_FALSE(s->btndel->isEnabled());
  dropOn(s->btndel, lines.get());
  QApplication::processEvents();
  EXPECT_TRUE(msgs.shown().isEmpty()) << msgs.shown().join(u'|').toStdString();
  WindowRegistry::provide(kStatementArchiveCommand, nullptr);
}

TEST_P(StatementWindowTest, ACashReceiptTypedIntoTheDialogIsListed) {
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  const double box0 = cashBox();
  whenModal<AccountEntryDialog>([](AccountEntryDialog* d) {
    EXPECT_EQ(d->windowTitle(), persontext::cashCaption() + QStringLiteral("-") + person());
    EXPECT_EQ(d->nn->currentText(), words::received());
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->Mablagh);
    typeText(QApplication::focusWidget(), QStringLiteral("۱۲۰۰"));
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->Sharh);
    typeText(QApplication::focusWidget(), QStringLiteral("  بابت اجاره"));
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->btnok);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  chooseFromMenu(s->btnpdn, persontext::cashReceive());
  EXPECT_DOUBLE_EQ(cashBox(), box0 + 1200);
  EXPECT_DOUBLE_EQ(balance(), -1200);
  ASSERT_EQ(s->model()->rowCount(), 1);
  EXPECT_EQ(s->model()->row(0).sharh, QStringLiteral("بابت اجاره-صندوق"));
  EXPECT_EQ(s->edtmondeh->text(), "-1,200");
  EXPECT_EQ(s->selectedRows(), QList<int>{0});
}

// A partner's statement of a construction project, a window of its own over
// the window that opened it, lists the receipt just typed from it at once,
// as the statement of the whole account does.
TEST_P(StatementWindowTest, AProjectStatementListsTheReceiptJustEnteredAtOnce) {
  StatementBook partner = book();
  partner.projectId = 7;
  partner.pk = words::sourcePartnership();
  ASSERT_TRUE(WindowRegistry::open(kPersonStatementWindow, partner));
  StatementWindow* s = StatementWindow::instance();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->isWindow());
  ASSERT_NE(showActive(s), nullptr);
  ASSERT_EQ(s->model()->rowCount(), 0);
  whenModal<AccountEntryDialog>([](AccountEntryDialog* d) {
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->Mablagh);
    typeText(QApplication::focusWidget(), QStringLiteral("۹۰۰"));
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->Sharh);
    typeText(QApplication::focusWidget(), QStringLiteral("سهم"));
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    TRY_EXPECT_EQ(QApplication::focusWidget(), d->btnok);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
  });
  chooseFromMenu(s->btnpdn, persontext::cashReceive());
  EXPECT_DOUBLE_EQ(balance(), -900);
  TRY_ASSERT_EQ(s->model()->rowCount(), 1);
  EXPECT_EQ(s->model()->row(0).sharh, QStringLiteral("سهم-صندوق"));
  EXPECT_EQ(s->edtmondeh->text(), "-900");
  s->close();
}

TEST_P(StatementWindowTest, ARowChangedFromTheListAndRowsDeletedWithTheDeleteKey) {
  addRow(QStringLiteral("g"), -500, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("رسید"));
  addRow(QStringLiteral("n"), 200, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("پرداخت"));
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  s->selectRows({0});
  whenModal<AccountEntryDialog>([](AccountEntryDialog* d) {
    EXPECT_TRUE(d->isChange());
    EXPECT_EQ(d->nn->currentText(), words::received());
    EXPECT_EQ(d->Mablagh->text(), "500");
    EXPECT_EQ(d->Tarikh->text(), QStringLiteral("1403/01/01-10:00:00"));
    EXPECT_FALSE(d->btnok->isEnabled());
    d->Mablagh->setFocus();
    d->Mablagh->selectAll();
    typeText(QApplication::focusWidget(), QStringLiteral("650"));
    EXPECT_TRUE(d->btnok->isEnabled());
    d->btnok->click();
  });
  pressKey(s->view(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(balance(), -650 + 200);
  ASSERT_EQ(s->model()->rowCount(), 2);
  EXPECT_DOUBLE_EQ(s->model()->row(0).amount, -650);
  // The changed row keeps its place and stays selected.
  EXPECT_EQ(s->selectedRows(), QList<int>{0});

  ScriptedMessages msgs;
  msgs.expect(persontext::deleteQuestion(), MR_YES);
  s->view()->selectAll();
  pressKey(s->view(), Qt::Key_Delete);
  EXPECT_EQ(msgs.last(), persontext::deleteCounts(2, 0));
  EXPECT_EQ(s->model()->rowCount(), 0);
  EXPECT_DOUBLE_EQ(balance(), 0);
}

TEST_P(StatementWindowTest, ADescriptionLineIsPlacedBesideARowChangedAndDeletedFromTheList) {
  addRow(QStringLiteral("n"), 100, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("اول"));
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  s->selectRows({0});
  auto descriptionRow = [s]() {
    for (int i = 0; i < s->model()->rowCount(); ++i)
      if (s->model()->row(i).kind == words::entryDescription()) return i;
    return -1;
  };

  ScriptedMessages msgs;
  msgs.expectInput(persontext::descriptionPrompt(), QStringLiteral("تحویل"));
  focusOn(s->BitBtn2);
  pressKey(Qt::Key_Space);
  TRY_ASSERT_TRUE(s->btnsharh->isVisible());
  focusOn(s->btnsharh);
  pressKey(Qt::Key_Space);
  ASSERT_EQ(s->model()->rowCount(), 2);
  int at = descriptionRow();
  ASSERT_GE(at, 0);
  EXPECT_EQ(s->model()->row(at).sharh, QStringLiteral("تحویل-شرح"));
  EXPECT_EQ(s->model()->row(at).tarikh, QStringLiteral("1403/01/01-10:00:00"));

  // Enter on the row asks its new text.
  msgs.expectInput(persontext::descriptionPrompt(), QStringLiteral("شرح تحویل فوری"));
  s->selectRows({at});
  focusOn(s->view());
  pressKey(Qt::Key_Return);
  at = descriptionRow();
  ASSERT_GE(at, 0);
  EXPECT_EQ(s->model()->row(at).sharh, QStringLiteral("شرح تحویل فوری"));

  msgs.expect(persontext::deleteQuestion(), MR_YES);
  s->selectRows({at});
  focusOn(s->view());
  pressKey(Qt::Key_Delete);
  EXPECT_EQ(msgs.last(), persontext::deleteCounts(1, 0));
  EXPECT_EQ(s->model()->rowCount(), 1);
  EXPECT_DOUBLE_EQ(balance(), 100);
  // The commands whose windows come later stay disabled.
  EXPECT_FALSE(s->btntakhfif->isEnabled());
}

TEST_P(StatementWindowTest, APostingElsewhereReloadsTheStatementAndReselectsItsRow) {
  addRow(QStringLiteral("n"), 100, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("اول"));
  addRow(QStringLiteral("n"), 50, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("دوم"));
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  s->selectRows({0});

  // A change made in another window: the same row stays selected.
  AccountEntry change = entryForChange(book(), s->model()->row(1));
  change.amount = 70;
  PostingContext other{db(), Session::instance().currentUser(), QString()};
  ASSERT_EQ(saveAccountEntry(other, change, persontext::cashCaption()), EntrySave::Saved);
  EXPECT_EQ(s->edtmondeh->text(), "170");
  EXPECT_EQ(s->selectedRows(), QList<int>{0});

  // A new entry: the list grows and its last row is selected.
  AccountEntry added;
  added.book = book();
  added.amount = 5;
  added.sharh = QStringLiteral("سوم");
  added.tarikh = other.today();
  ASSERT_EQ(saveAccountEntry(other, added, persontext::cashCaption()), EntrySave::Saved);
  ASSERT_EQ(s->model()->rowCount(), 3);
  EXPECT_EQ(s->selectedRows(), QList<int>{2});
  EXPECT_EQ(s->edtmondeh->text(), "175");
}

TEST_P(StatementWindowTest, TheFilterAsksForAKindAndSavesOnlyWhenTold) {
  addRow(QStringLiteral("n"), 100, QStringLiteral("1403/01/01-10:00:00"), QStringLiteral("نقد"));
  addRow(QStringLiteral("g"), 40, QStringLiteral("1403/01/02-10:00:00"), QStringLiteral("غیر نقد"));
  StatementWindow* s = open();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->model()->rowCount(), 2);
  ScriptedMessages msgs;
  whenModal<StatementFilterDialog>([&msgs](StatementFilterDialog* f) {
    for (QCheckBox* box : f->kindBoxes) box->setChecked(false);
    f->btnok->click();
    EXPECT_EQ(msgs.last(), persontext::noKindChosen());
    TRY_EXPECT_TRUE(f->isVisible());
    f->kindBoxes[BoxNonCash]->setChecked(true);
    f->btnok->click();
  });
  s->btnsort->click();
  EXPECT_EQ(descriptions(s), QStringList{QStringLiteral("غیر نقد")});
  EXPECT_EQ(prefs->scalar("SELECT count(*) FROM tbl_Pref WHERE fileName='ashkhas'").toInt(), 0);

  whenModal<StatementFilterDialog>([](StatementFilterDialog* f) {
    f->kindBoxes[BoxCash]->setChecked(true);
    f->chksave->setChecked(true);
    f->btnok->click();
  });
  s->btnsort->click();
  EXPECT_EQ(s->model()->rowCount(), 2);
  EXPECT_EQ(prefs->scalar("SELECT val FROM tbl_Pref WHERE fileName='ashkhas' AND recNO=19").toString(), "-1");
}

INSTANTIATE_ENGINES(StatementWindowTest);
