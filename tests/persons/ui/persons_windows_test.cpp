// The persons windows offscreen on a real SQLite database: the persons and
// capital actions on a main window, the list with its totals, search and
// picker, the person window with its tax identity, person to person, the
// bank accounts window and the import from a workbook. Typing goes through
// the focused widget, as a keyboard does.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "books/schema/schema.h"
#include "books/startup_settings.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/length_limit.h"
#include "persons/account_entry.h"
#include "persons/person_texts.h"
#include "persons/statement_windows.h"
#include "persons/persons_fixture.h"
#include "persons/ui/person_widgets.h"
#include "persons/ui/person_accounts_window.h"
#include "persons/ui/person_dialog.h"
#include "persons/ui/person_import_dialog.h"
#include "persons/ui/person_transfer_dialog.h"
#include "persons/ui/persons_filter_dialog.h"
#include "persons/ui/persons_installer.h"
#include "persons/ui/persons_list_window.h"
#include "persons/ui/statement_window.h"
#include "persons/ui/tax_identity_dialog.h"
#include "printing/table_import.h"
#include "support/books_file_locks.h"
#include "support/printing_helper.h"
#include "support/persian_lines.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/typed_markup.h"
#include "support/ui/drawn_text.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/preview_pdf.h"
#include "support/ui/real_dialogs.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/workbook_files.h"
#include "support/test_transactions.h"

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

QWidget* focused() { return QApplication::focusWidget(); }

class PersonsWindowsTest : public PersonsTest {
 protected:
  void SetUp() override {
    PersonsTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
  }
  void TearDown() override {
    delete PersonAccountsWindow::instance();
    closeHost(form);
    prefs.reset();
    PersonsTest::TearDown();
  }
  // The main window with the persons' actions, and the persons list it opens.
  PersonsListWindow* openPersonsList() {
    form = std::make_unique<TestHost>(db(), prefs.get());
    installPersons(*form);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get(), kSettleMs));
    form->action("actpersons")->trigger();
    return PersonsListWindow::instance();
  }
  // The names of the list's rows, in its order.
  static QStringList namesIn(PersonsListWindow* list) {
    QStringList n;
    for (const PersonListRow& r : list->model()->rows()) n << r.esm;
    return n;
  }
  // The import dialog run on the workbook at `path` with the name column
  // chosen, and refused: nobody written, and the dialog takes input again.
  // What it showed.
  QStringList refusedImport(const QString& path) {
    const int before = db().scalar("SELECT count(*) FROM mashkhas").toInt();
    ScriptedMessages m;
    PersonImportDialog dialog(ctx());
    dialog.setFileChooser([path] { return path; });
    dialog.cmbPersonName->setCurrentIndex(1);
    dialog.btnOKClick();
    EXPECT_FALSE(dialog.imported());
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM mashkhas").toInt(), before);
    return m.shown();
  }
  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> form;
};

TEST_P(PersonsWindowsTest, PersonsActionListsTotalsAndFindsThroughThePicker) {
  newPerson("ali", PersonBook::persons(), 500, 0);
  newPerson("reza", PersonBook::persons(), 800, 1);
  newPerson("zahra");
  newPerson("owner", PersonBook::capital());
  PersonsListWindow* list = openPersonsList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), words::bookPersons());
  EXPECT_EQ(list->model()->rowCount(), 4);
  EXPECT_EQ(list->edtbed->text(), "500");
  EXPECT_EQ(list->edtbes->text(), "800");
  EXPECT_EQ(list->edtmondeh->text(), "300 " + persontext::netCreditors());

  // A letter typed into the search box opens the picker on it; Enter there
  // chooses its first person, whom the list then selects.
  ScriptedMessages m;
  ASSERT_TRUE(activate(form.get()));
  form->mdiArea()->setActiveSubWindow(form->mdiArea()->subWindowList().first());
  focusOn(list->searchBox());
  TRY_ASSERT_EQ(focused(), list->searchBox());
  onNextModal([](QWidget*) { pressKey(Qt::Key_Return); });
  typeChar('r');
  ASSERT_EQ(list->selectedRows().size(), 1);
  EXPECT_EQ(list->model()->row(list->selectedRows().first()).esm, "reza");
  EXPECT_TRUE(list->Label3->text().startsWith(persontext::ceilingDetail()));

  // The capital book in its own list.
  form->action("actpossesion")->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  list = PersonsListWindow::instance();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), words::bookCapital());
  QStringList names;
  for (const PersonListRow& r : list->model()->rows()) names << r.esm;
  EXPECT_TRUE(names.contains("owner"));
  EXPECT_TRUE(names.contains(words::personCapital()));
  EXPECT_EQ(form->mdiArea()->subWindowList().size(), 1);
}

// The printed list carries the totals the window shows under it, and its
// dates whole on one line.
TEST_P(PersonsWindowsTest, ThePrintedListCarriesTheWindowsTotalsAndWholeDates) {
  newPerson("ali", PersonBook::persons(), 1500000, 0);
  newPerson("reza", PersonBook::persons(), 800000, 1);
  newPerson("zahra", PersonBook::persons(), 250000, 0);
  PersonsListWindow* list = openPersonsList();
  ASSERT_NE(list, nullptr);
  // The three and the default person, whose balance is 0.
  ASSERT_EQ(list->model()->rowCount(), 4);
  EXPECT_EQ(list->edtbed->text(), "1,750,000");
  EXPECT_EQ(list->edtbes->text(), "800,000");
  list->selectRows({0});
  ScriptedMessages m;
  m.expect(QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"), MR_YES);
  const QString file = previewedPdfFile([&] { list->printList(); }, QStringLiteral("persons.pdf"));
  ASSERT_FALSE(file.isEmpty());
  const QString printed = pdfLayoutText(file);
  QFile::remove(file);
  const QString fold = persontext::debtorsLabel().normalized(QString::NormalizationForm_KC);
  for (const QString& part : {fold, persontext::creditorsLabel().normalized(QString::NormalizationForm_KC),
                              persontext::totalLabel().normalized(QString::NormalizationForm_KC),
                              QStringLiteral("1,750,000"), QStringLiteral("800,000"), QStringLiteral("950,000")})
    EXPECT_TRUE(printed.contains(part)) << part.toStdString() << "\n" << printed.toStdString();
  for (int r = 0; r < list->model()->rowCount(); ++r) {
    const QString date = list->model()->cellText(r, kPerDate).left(10);
    ASSERT_EQ(date.size(), 10);
    EXPECT_TRUE(printed.contains(date)) << date.toStdString() << "\n" << printed.toStdString();
  }
}

// Rows dragged from the list and dropped on a button run its command: the
// statement, change, delete, account numbers, sum and print buttons take the
// rows of this list, and nothing else.
TEST_P(PersonsWindowsTest, RowsDraggedOntoAButtonRunItsCommand) {
  newPerson("ali", PersonBook::persons(), 500, 0);
  newPerson("reza", PersonBook::persons(), 800, 1);
  PersonsListWindow* list = openPersonsList();
  ASSERT_NE(list, nullptr);
  ScriptedMessages m;
  const int ali = findPersonRow(*list->model(), "ali");
  const int reza = findPersonRow(*list->model(), "reza");
  list->view()->clearSelection();
  list->selectRows({ali, reza});
  const std::unique_ptr<QMimeData> two = dragRowsFrom(list->view(), ali);
  ASSERT_NE(two, nullptr) << "the list starts no drag from its rows";
  EXPECT_EQ(list->selectedRows().size(), 2);

  // The sum of the two, on the advanced pane's button.
  list->showPane();
  EXPECT_TRUE(dropOn(list->btnsum, two.get()));
  TRY_EXPECT_TRUE(m.wasShown(personsSumText(personsTotals({500, -800}), startupSettings().currencyWord)));
  m.expect(persontext::deleteQuestion(), MR_NO);
  EXPECT_TRUE(dropOn(list->btndel, two.get()));
  TRY_EXPECT_TRUE(m.wasShown(persontext::deleteQuestion()));
  EXPECT_EQ(list->model()->rowCount(), 3);
  m.expect(QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"), MR_NO);
  const QString printed = previewedPdfText([&] {
    ASSERT_TRUE(dropOn(list->btnprint, two.get()));
    waitUntil([&] { return m.wasShown(QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟")) && !QApplication::activeModalWidget(); });
  });
  EXPECT_TRUE(printed.contains(QStringLiteral("ali")) && printed.contains(QStringLiteral("reza"))) << printed.toStdString();

  // One row: its person's dialog, account numbers and statement.
  list->view()->clearSelection();
  list->selectRows({reza});
  const std::unique_ptr<QMimeData> one = dragRowsFrom(list->view(), reza);
  ASSERT_NE(one, nullptr);
  bool changing = false;
  onNextModal([&changing](QWidget* w) {
    auto* d = qobject_cast<PersonDialog*>(w);
    ASSERT_NE(d, nullptr);
    changing = true;
    EXPECT_EQ(d->esm->text(), "reza");
    d->reject();
  });
  EXPECT_TRUE(dropOn(list->BitBtn1, one.get()));
  TRY_EXPECT_TRUE(changing);
  EXPECT_TRUE(dropOn(list->BitBtn2, one.get()));
  TRY_ASSERT_TRUE(PersonAccountsWindow::instance() && PersonAccountsWindow::instance()->isVisible());
  EXPECT_EQ(PersonAccountsWindow::instance()->chosenCode(), list->model()->row(reza).code);
  PersonAccountsWindow::instance()->hide();
  EXPECT_TRUE(dropOn(list->btnhesab, one.get()));
  TRY_ASSERT_NE(StatementWindow::instance(), nullptr);
  EXPECT_EQ(StatementWindow::instance()->book().person, "reza");

  // Text from elsewhere, or a statement's rows, run nothing.
  m.clear();
  QMimeData text;
  text.setText(QStringLiteral("reza"));
  EXPECT_FALSE(dropOn(list->btnsum, &text));
  const std::unique_ptr<QMimeData> statementRows(StatementWindow::instance()->model()->mimeData({}));
  EXPECT_FALSE(dropOn(list->btndel, statementRows.get()));
  QApplication::processEvents();
  EXPECT_TRUE(m.shown().isEmpty()) << m.shown().join(u'|').toStdString();
}

// Balances whose sums cancel as they show (0.1 + 0.2 against 0.3, unequal in
// their last binary bit) total 0 with no side, in the window and in print.
TEST_P(PersonsWindowsTest, AZeroTotalShowsNoSideInTheWindowNorInPrint) {
  for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) newPerson(name);
  db().exec(planted, QStringLiteral("UPDATE mashkhas SET mondeh = ? WHERE esm = ?"), {0.1, QStringLiteral("a")});
  db().exec(planted, QStringLiteral("UPDATE mashkhas SET mondeh = ? WHERE esm = ?"), {0.2, QStringLiteral("b")});
  db().exec(planted, QStringLiteral("UPDATE mashkhas SET mondeh = ? WHERE esm = ?"), {-0.3, QStringLiteral("c")});
  PersonsListWindow* list = openPersonsList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->edtbed->text(), "0.3");
  EXPECT_EQ(list->edtbes->text(), "0.3");
  EXPECT_EQ(list->edtmondeh->text(), "0");
  EXPECT_TRUE(list->edtmondeh->styleSheet().contains(QColor(Qt::white).name())) << list->edtmondeh->styleSheet().toStdString();
  list->selectRows({0});
  ScriptedMessages m;
  m.expect(QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"), MR_YES);
  const QString file = previewedPdfFile([&] { list->printList(); }, QStringLiteral("zero.pdf"));
  ASSERT_FALSE(file.isEmpty());
  const QString printed = pdfTypedText(file);
  QFile::remove(file);
  EXPECT_TRUE(printed.contains(persontext::totalLabel())) << printed.toStdString();
  for (const QString& side : {persontext::netDebtors(), persontext::netCreditors()}) {
    QString word = side;
    word.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    EXPECT_FALSE(printed.contains(word)) << printed.toStdString();
  }
}

TEST_P(PersonsWindowsTest, TheListOpensTheStatementWhoseOnAccountCommandPostsAndItsRowOpensAgain) {
  newPerson("p");
  newPerson("q");
  form = std::make_unique<TestHost>(db(), prefs.get());
  installPersons(*form);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), kSettleMs));
  form->action("actpossesion")->trigger();
  form->action("actpersons")->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  PersonsListWindow* list = PersonsListWindow::instance();
  ASSERT_NE(list, nullptr);
  ScriptedMessages m;
  list->selectRows({findPersonRow(*list->model(), "p")});
  list->openStatement();
  StatementWindow* statement = StatementWindow::instance();
  ASSERT_NE(statement, nullptr);
  EXPECT_EQ(statement->book().person, "p");
  EXPECT_EQ(statement->book().ledgerTable, words::ledgerPersons());
  auto* statementWindow = qobject_cast<QMdiSubWindow*>(statement->parentWidget());
  auto* listWindow = qobject_cast<QMdiSubWindow*>(list->parentWidget());
  ASSERT_TRUE(activate(form.get()));
  form->mdiArea()->setActiveSubWindow(statementWindow);
  focusOn(statement->view());

  // The statement's "به حساب" command: p becomes debtor by 900, q creditor.
  ASSERT_TRUE(WindowRegistry::has(kPersonToPersonEntryWindow));
  const QString q = db().scalar("SELECT code FROM mashkhas WHERE esm = 'q'").toString();
  onNextModal([q](QWidget* w) {
    auto* d = qobject_cast<PersonTransferDialog*>(w);
    ASSERT_NE(d, nullptr);
    focusOn(d->Mablagh);
    typeText("900");
    pressKey(Qt::Key_Return);
    typeText(q);
    pressKey(Qt::Key_Return);
    typeText("loan");
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
  });
  EXPECT_EQ(WindowRegistry::open(kPersonToPersonEntryWindow, statement->book(), false), std::optional<bool>(true));
  EXPECT_EQ(balance("p"), 900);
  EXPECT_EQ(balance("q"), -900);
  // The statement stays the window in front: the list behind it refreshes
  // when it is brought forward, not when the dialog gives the main window
  // back its focus.
  ASSERT_TRUE(activate(form.get()));
  EXPECT_EQ(form->mdiArea()->activeSubWindow(), statementWindow);
  form->mdiArea()->setActiveSubWindow(listWindow);
  TRY_ASSERT_EQ(list->model()->balance(findPersonRow(*list->model(), "p")), 900);
  form->mdiArea()->setActiveSubWindow(statementWindow);

  // The statement lists the row; opened again it shows the transfer as typed.
  StatementRow row;
  QSqlQuery r = db().query("SELECT fchcode, kind, sharh, mondehf, tarikh FROM ashkhas WHERE kind = 's' AND esmcode = 'p'");
  ASSERT_TRUE(r.next());
  row.fchcode = r.value(0).toLongLong();
  row.kind = r.value(1).toString();
  row.sharh = r.value(2).toString();
  row.amount = r.value(3).toDouble();
  row.tarikh = r.value(4).toString();
  r.finish();
  onNextModal([](QWidget* w) {
    auto* d = qobject_cast<PersonTransferDialog*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->cmbhesab->currentText(), "q");
    EXPECT_EQ(d->Sharh->text(), "loan");
    EXPECT_EQ(d->Mablagh->value(), 900);
    EXPECT_FALSE(d->btnok->isEnabled());
    d->reject();
  });
  EXPECT_EQ(WindowRegistry::open(*statementRowWindow("s"), statement->book(), row), std::optional<bool>(false));
}

// A statement entry moves its person in a list ordered by balance: the
// highlight goes with the person, not with the row number.
TEST_P(PersonsWindowsTest, TheHighlightFollowsItsPersonAfterAStatementEntry) {
  newPerson("a", PersonBook::persons(), 100, 0);
  newPerson("b", PersonBook::persons(), 200, 0);
  newPerson("c", PersonBook::persons(), 300, 0);
  PersonsFilterChoices byBalance = loadPersonsFilter(*prefs);
  byBalance.sortField = 3;  // مانده
  byBalance.sortDirection = 0;
  savePersonsFilter(*prefs, byBalance);
  PersonsListWindow* list = openPersonsList();
  ASSERT_NE(list, nullptr);
  const auto names = [list] { return namesIn(list); };
  ASSERT_EQ(names(), (QStringList{"0", "a", "b", "c"}));  // "0" the person of no name
  ASSERT_TRUE(activate(form.get()));
  QTableView* table = list->view();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(list->model()->index(2, kPerName)).center());
  TRY_ASSERT_EQ(list->selectedRows(), QList<int>{2});

  // b pays 250 in cash: its balance is -50, first in the order.
  StatementBook book;
  book.person = QStringLiteral("b");
  AccountEntry e;
  e.kind = EntryKind::Cash;
  e.book = book;
  e.received = true;
  e.amount = 250;
  e.sharh = QStringLiteral("cash");
  e.tarikh = ctx().today();
  ScriptedMessages m;
  ASSERT_EQ(saveAccountEntry(ctx(), e, entryCaption(EntryKind::Cash)), EntrySave::Saved);
  TRY_ASSERT_EQ(names(), (QStringList{"b", "0", "a", "c"}));
  ASSERT_EQ(list->selectedRows().size(), 1);
  EXPECT_EQ(list->model()->row(list->selectedRows().first()).esm, "b");
  EXPECT_EQ(list->view()->currentIndex().row(), 0);
}

// A shop deleting persons one after another keeps its place: after each
// delete the row now standing at the deleted one's place is selected and
// current, the new last row after the last one went, and the delete button,
// pressed again from the keyboard, goes on from there.
TEST_P(PersonsWindowsTest, AfterADeleteTheRowNowAtItsPlaceIsSelectedAndTheNextDeleteGoesOn) {
  for (const char* name : {"a", "b", "c", "d", "e"}) newPerson(QString::fromLatin1(name));
  // Their opening rows go, so that nothing on their accounts keeps them.
  db().exec(planted, "DELETE FROM ashkhas WHERE esmcode IN ('a', 'b', 'c', 'd', 'e')");
  PersonsListWindow* list = openPersonsList();
  ASSERT_NE(list, nullptr);
  const auto names = [list] { return namesIn(list); };
  ASSERT_EQ(names(), (QStringList{"0", "a", "b", "c", "d", "e"}));  // "0" the person of no name
  const auto selectedNames = [list, &names] {
    QStringList n;
    for (int r : list->selectedRows()) n << names().at(r);
    return n;
  };
  QTableView* table = list->view();
  const auto currentName = [table, &names] {
    const int r = table->currentIndex().row();
    return r >= 0 && r < names().size() ? names().at(r) : QString();
  };
  ASSERT_TRUE(activate(form.get()));

  RealDialogs dialogs;
  QStringList seen;
  ModalWatcher watcher([&seen](QWidget* dialog) {
    seen << shownDialogText(dialog);
    // Yes to the question with a click, Enter for the closing message.
    if (auto* yes = dialog->findChild<QPushButton*>(QStringLiteral("btnYes"))) QTest::mouseClick(yes, Qt::LeftButton);
    else pressKey(Qt::Key_Return);
  });
  // The user clicks "c" in the middle, then the delete button.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(list->model()->index(3, kPerName)).center());
  TRY_ASSERT_EQ(selectedNames(), QStringList{"c"});
  QTest::mouseClick(list->btndel, Qt::LeftButton);
  TRY_ASSERT_EQ(names(), (QStringList{"0", "a", "b", "d", "e"}));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_TRUE(seen.at(0).contains(persontext::deleteQuestion())) << seen.at(0).toStdString();
  EXPECT_TRUE(seen.at(1).contains(persontext::deleteDone())) << seen.at(1).toStdString();
  // "d" stands where "c" stood: selected and current.
  EXPECT_EQ(selectedNames(), QStringList{"d"});
  EXPECT_EQ(currentName(), "d");

  // The button keeps the keyboard: Space deletes again, from there.
  ASSERT_TRUE(activate(form.get()));  // the window system's, once the dialogs closed
  TRY_ASSERT_EQ(focused(), list->btndel);
  pressKey(Qt::Key_Space);
  TRY_ASSERT_EQ(names(), (QStringList{"0", "a", "b", "e"}));
  EXPECT_EQ(selectedNames(), QStringList{"e"});
  EXPECT_EQ(currentName(), "e");

  // "e" is the last row: once it goes, the new last row is selected.
  ASSERT_TRUE(activate(form.get()));  // the window system's, once the dialogs closed
  TRY_ASSERT_EQ(focused(), list->btndel);
  pressKey(Qt::Key_Space);
  TRY_ASSERT_EQ(names(), (QStringList{"0", "a", "b"}));
  EXPECT_EQ(selectedNames(), QStringList{"b"});
  EXPECT_EQ(currentName(), "b");
  ASSERT_TRUE(activate(form.get()));  // the window system's, once the dialogs closed
  TRY_ASSERT_EQ(focused(), list->btndel);
  pressKey(Qt::Key_Space);
  TRY_ASSERT_EQ(names(), (QStringList{"0", "a"}));
  EXPECT_EQ(selectedNames(), QStringList{"a"});
  EXPECT_EQ(seen.size(), 8);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM mashkhas").toInt(), 2);
}

TEST_P(PersonsWindowsTest, TheFilterDialogListsDebtorsOfAGroupAndStoresItsChoices) {
  newPerson("ali", PersonBook::persons(), 500, 0);
  newPerson("reza", PersonBook::persons(), 800, 1);
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, 'vip')", {words::groupPersons()});
  db().exec(planted, "UPDATE mashkhas SET gooroh = 'vip'");
  PersonsListWindow list(db(), prefs.get(), PersonBook::persons());
  PersonsFilterDialog* f = list.filterDialog();
  f->cmbgooroh->setCurrentIndex(f->cmbgooroh->findText("vip"));
  f->chkbb->setChecked(true);
  f->cmbbb->setCurrentIndex(0);
  f->chksave->setChecked(true);
  f->btnokClick();
  ASSERT_EQ(list.model()->rowCount(), 1);
  EXPECT_EQ(list.model()->row(0).esm, "ali");
  EXPECT_EQ(loadPersonsFilter(*prefs).group, "vip");
  EXPECT_TRUE(loadPersonsFilter(*prefs).balanceOn);
}

TEST_P(PersonsWindowsTest, PersonWindowAsksTheTaxIdentityThenSavesAndStaysOpen) {
  setTTMSRepEnabled(true);
  ScriptedMessages m;
  PersonDialog dialog(ctx(), PersonBook::persons());
  dialog.prepareNew(persontext::newPersonCaption(), nextPersonCodeShown(db(), true), QString(), true);
  dialog.Cmbgooroh->setCurrentIndex(dialog.Cmbgooroh->findText(words::groupAll()));
  const QString shown = dialog.edtcode->text();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kSettleMs));
  focusOn(dialog.esm);
  typeText("Mina ");
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(focused(), dialog.Phone);
  typeText("۰۷۱۱");
  focusOn(dialog.memaddress);
  typeText("shiraz, street 5");
  focusOn(dialog.edtBalance);
  typeText("1500");
  dialog.cmbBalanceKind->setCurrentIndex(0);
  EXPECT_TRUE(dialog.lblBalanceStatus->text().contains(persontext::toYou()));

  // The checks are on: the tax identity comes first.
  onNextModal([](QWidget* w) {
    auto* tax = qobject_cast<TaxIdentityDialog*>(w);
    ASSERT_NE(tax, nullptr);
    tax->cmbPersonKind->setCurrentIndex(pkPerson);
    tax->lkProvince->setCurrentIndex(tax->lkProvince->findData("17"));
    tax->lkCity->setCurrentIndex(tax->lkCity->findData("1701000"));
    focusOn(tax->edtInitName);
    typeText("mina");
    focusOn(tax->edtLastName);
    typeText("karimi");
    focusOn(tax->edtNationalCode);
    typeText("۰۰۱۳۵۴۲۴۱۹");
    QTest::mouseClick(tax->btnOK, Qt::LeftButton);
  });
  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(m.wasShown(persontext::enterExtraInfo()));
  ASSERT_TRUE(dialog.identity().has_value());
  EXPECT_EQ(dialog.identity()->nationalCode, "0013542419");
  EXPECT_EQ(count("SELECT count(*) FROM mashkhas WHERE esm = 'mina'"), 0);

  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(dialog.saved());
  EXPECT_TRUE(m.wasShown(persontext::personDefined()));
  EXPECT_EQ(balance("mina"), 1500);
  EXPECT_EQ(db().scalar("SELECT phone FROM mashkhas WHERE esm = 'mina'").toString(), "0711");
  EXPECT_EQ(count("SELECT count(*) FROM PersonExtraInfo p INNER JOIN mashkhas m ON p.personId = m.code "
                  "WHERE m.esm = 'mina' AND p.nationalCode = '0013542419' AND p.lastName = 'karimi'"),
            1);
  // The window stays for the next person, cleared, with the next code.
  TRY_EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.esm->text().isEmpty());
  EXPECT_EQ(dialog.edtcode->text().toLongLong(), shown.toLongLong() + 1);
  EXPECT_FALSE(dialog.identity().has_value());

  // The next person needs an address again.
  focusOn(dialog.esm);
  typeText("mina2");
  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  EXPECT_EQ(m.last(), persontext::enterAddress());
  TRY_EXPECT_EQ(focused(), dialog.memaddress);
  setTTMSRepEnabled(false);
}

// A save refused for want of a group takes no code: the person saved next
// gets the code the window showed.
TEST_P(PersonsWindowsTest, ARefusedPersonSaveTakesNoCode) {
  setTTMSRepEnabled(false);
  ScriptedMessages m;
  PersonDialog dialog(ctx(), PersonBook::persons());
  dialog.prepareNew(persontext::newPersonCaption(), nextPersonCodeShown(db(), true), QString(), true);
  const QString shown = dialog.edtcode->text();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kSettleMs));
  dialog.Cmbgooroh->setCurrentIndex(-1);
  dialog.Cmbgooroh->setEditText(QString());
  focusOn(dialog.esm);
  typeText("reza");
  for (int attempt = 0; attempt < 2; ++attempt) {
    QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(m.last(), persontext::noGroup());
  }
  EXPECT_FALSE(dialog.saved());
  dialog.Cmbgooroh->setCurrentIndex(dialog.Cmbgooroh->findText(words::groupAll()));
  QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(dialog.saved());
  EXPECT_EQ(db().scalar("SELECT code FROM mashkhas WHERE esm = 'reza'").toString(), shown);
}

// Every text of the person window stops at its column's size while typing:
// a description of 60 letters keeps 50, as the column does.
TEST_P(PersonsWindowsTest, PersonWindowTextsStopAtTheirColumns) {
  PersonDialog dialog(ctx(), PersonBook::persons());
  dialog.prepareNew(persontext::newPersonCaption(), nextPersonCodeShown(db(), true), QString(), true);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kSettleMs));
  const QList<std::pair<QLineEdit*, const char*>> edits = {{dialog.esm, "esm"},         {dialog.Phone, "phone"},
                                                          {dialog.Tozihat, "tozihat"}, {dialog.edtesmzamen, "ezamen"},
                                                          {dialog.edttzamen, "tozihatzamen"}};
  for (const auto& [edit, column] : edits) {
    SCOPED_TRACE(column);
    const int size = textColumnSize(QStringLiteral("mashkhas"), QLatin1String(column));
    ASSERT_GT(size, 0);
    EXPECT_EQ(lengthLimit(edit), size);
  }
  focusOn(dialog.Tozihat);
  typeText(QString(60, QChar(0x062A)));
  EXPECT_EQ(dialog.Tozihat->text(), QString(50, QChar(0x062A)));
  focusOn(dialog.memaddress);
  typeText(QString(260, QLatin1Char('a')));
  EXPECT_EQ(dialog.memaddress->toPlainText(), QString(255, QLatin1Char('a')));
}

TEST_P(PersonsWindowsTest, PersonToPersonPostsFromTheKeyboard) {
  newPerson("p");
  newPerson("q");
  ScriptedMessages m;
  PersonTransferDialog dialog(ctx());
  StatementBook p;
  p.person = "p";
  dialog.prepareNew(p, false);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kSettleMs));
  focusOn(dialog.Mablagh);
  typeText("2500");
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(focused(), dialog.cmbhesab);
  // A code: no picker opens for digits.
  typeText(db().scalar("SELECT code FROM mashkhas WHERE esm = 'q'").toString());
  pressKey(Qt::Key_Return);
  EXPECT_EQ(dialog.cmbhesab->currentText(), "q");
  TRY_EXPECT_EQ(focused(), dialog.Sharh);
  typeText("loan");
  pressKey(Qt::Key_Return);
  TRY_EXPECT_EQ(focused(), dialog.btnok);
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(dialog.posted());
  EXPECT_EQ(balance("p"), 2500);
  EXPECT_EQ(balance("q"), -2500);

  // A settlement's line posts nothing and gives the person and amount.
  PersonTransferDialog line(ctx());
  line.prepareLine(kToAccountInvoiceLineChange, true, a_shkhas{"q", "1,000"});
  EXPECT_FALSE(line.Sharh->isVisible());
  EXPECT_FALSE(line.nn->isEnabled());
  line.btnokClick();
  ASSERT_TRUE(line.line().has_value());
  EXPECT_EQ(*line.line(), (a_shkhas{"q", "1,000"}));
  EXPECT_EQ(balance("q"), -2500);

  // An unknown name is refused when the box is left.
  PersonTransferDialog other(ctx());
  StatementBook capital;
  capital.person = words::personCapital();
  capital.ledgerTable = words::ledgerCapital();
  capital.bookWord = words::bookCapital();
  other.prepareNew(capital, false);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kSettleMs));
  focusOn(other.cmbhesab);
  typeText("nobody");
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(m.wasShown(persontext::noPersonWithName("nobody")));
  EXPECT_TRUE(other.cmbhesab->currentText().isEmpty());
}

TEST_P(PersonsWindowsTest, AccountsWindowAddsAnAccountForThePersonOfTheCode) {
  const qint64 p = newPerson("p").toLongLong();
  ScriptedMessages m;
  PersonAccountsWindow& window = PersonAccountsWindow::shared(db(), nullptr);
  window.showWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kSettleMs));
  focusOn(window.Edit1);
  window.Edit1->selectAll();
  typeText(QString::number(p));
  ASSERT_EQ(window.chosenCode().value_or(0), p);
  EXPECT_EQ(window.DBLookupComboBox1->currentText(), "p");
  onNextModal([](QWidget* w) {
    auto* d = qobject_cast<PersonAccountDialog*>(w);
    ASSERT_NE(d, nullptr);
    typeText("ملت");
    focusOn(d->DBEdit2);
    typeText("۱۲۳۴");
    QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
  });
  QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
  ASSERT_EQ(window.accounts().size(), 1);
  EXPECT_EQ(window.accounts()[0].bankname, "ملت");
  EXPECT_EQ(window.accounts()[0].accnumber, "1234");
  EXPECT_EQ(window.DBGrid1->model()->rowCount(), 1);

  // A code nobody has empties the picker: no person, no new account.
  focusOn(window.Edit1);
  window.Edit1->selectAll();
  typeText("999999");
  EXPECT_FALSE(window.chosenCode().has_value());
  QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
  EXPECT_TRUE(m.wasShown(persontext::choosePerson()));
  EXPECT_EQ(window.accounts().size(), 1);
}

TEST_P(PersonsWindowsTest, ImportDialogReadsTheChosenWorkbook) {
  const QString path = dir.filePath("persons.xlsx");
  ASSERT_TRUE(writeTestXlsx(path, {{"s",
                                    {{QString("name"), QString("balance")},
                                     {QString("hamid"), -300.0},
                                     {QString("0"), 5.0},
                                     {QString("saeed"), 120.0}}}}));
  ScriptedMessages m;
  PersonImportDialog dialog(ctx());
  dialog.setFileChooser([path] { return path; });
  dialog.btnOKClick();
  EXPECT_TRUE(m.wasShown(persontext::nameColumnRequired()));
  dialog.cmbPersonName->setCurrentIndex(1);
  dialog.cmbOldBalance->setCurrentIndex(2);
  dialog.btnAdvClick();
  EXPECT_EQ(dialog.btnAdv->text(), persontext::lessDetailsButton());
  dialog.btnOKClick();
  EXPECT_TRUE(dialog.imported());
  EXPECT_EQ(dialog.lbl->text(), persontext::importDone());
  EXPECT_TRUE(m.wasShown(persontext::importedCount(2)));
  EXPECT_EQ(balance("hamid"), -300);
  EXPECT_EQ(balance("saeed"), 120);
}

// A workbook of kilobytes whose name cells all show one long shared string
// would take more text than the budget: refused with the import's message,
// nobody written, the dialog's inputs on again.
TEST_P(PersonsWindowsTest, ImportDialogRefusesAWorkbookTooLarge) {
  const QString path = dir.filePath("persons.xlsx");
  ASSERT_TRUE(writeRepeatedXlsx(
      path, {{"xl/sharedStrings.xml", {{"<sst><si><t>"}, {"x", 1'000'000}, {"</t></si></sst>"}}},
             {"xl/worksheets/sheet1.xml", {{"<worksheet><sheetData>"}, {"<row><c t=\"s\"><v>0</v></c></row>", 40},
                                           {"</sheetData></worksheet>"}}}}));
  const QStringList shown = refusedImport(path);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.last().contains(sheetTooLarge())) << shown.last().toStdString();
}

// A file that is no workbook is refused in Persian, every line of the
// message, and nobody is written.
TEST_P(PersonsWindowsTest, ImportDialogRefusesAFileThatIsNoWorkbookInPersian) {
  const QString path = dir.filePath("persons.xlsx");
  ASSERT_TRUE(writeTestFile(path, "name,balance\nhamid,5\n"));
  const QStringList shown = refusedImport(path);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.last().startsWith(persontext::workbookUnreadable())) << shown.last().toStdString();
  EXPECT_EQ(nonPersianLines(shown.last()), QStringList()) << shown.last().toStdString();
}

}  // namespace

// A person's notes and guarantor typed as markup show in the list's line of
// details as typed when the person is clicked, and the pictures they name
// (the books' own file, a FIFO) are never opened: the connection keeps its
// locks, and a person saved afterwards is seen by the next connection.
TEST_P(PersonsWindowsTest, TheLineOfDetailsShowsNotesAndGuarantorAsTyped) {
  const QString books = fresh().info().path;
  TypedMarkup markup(books);
  ASSERT_TRUE(markup.ready());
  newPerson("ali");
  newPerson("reza");
  db().exec(planted, "UPDATE mashkhas SET tozihat = ?, ezamen = ? WHERE esm = 'reza'", {markup.text(), markup.text()});
  PersonsListWindow* list = openPersonsList();
  ASSERT_NE(list, nullptr);
  const int row = static_cast<int>(namesIn(list).indexOf("reza"));
  ASSERT_GE(row, 0);
  QTableView* view = list->view();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(list->model()->index(row, kPerName)).center());
  TRY_EXPECT_EQ(list->Label3->text().count(markup.text()), 2);
  EXPECT_TRUE(drawsAsTyped(list->Label3, markup.text()));
  EXPECT_FALSE(markup.fifoOpened()) << "the FIFO named as a picture was opened";
  const int persons = db().scalar("SELECT count(*) FROM mashkhas").toInt();
  expectBooksHeldAndLaterSaveSeen(books, "mashkhas", persons, [&] { newPerson("sara"); });
}

INSTANTIATE_TEST_SUITE_P(Engines, PersonsWindowsTest, ::testing::Values(Engine::SQLite), engineParamName);
