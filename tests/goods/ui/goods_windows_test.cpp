// The goods windows offscreen on a real SQLite database: the goods action on
// a main window, the list with its totals and delete, the item dialog and the
// search picker.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QMdiArea>
#include <QPushButton>
#include <QStringList>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "books/startup_settings.h"
#include "foundation/settings/data_folder.h"
#include "foundation/text/captions.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/help_window.h"
#include "foundation/ui/amount_edit.h"
#include "goods/goods_fixture.h"
#include "goods/goods_search.h"
#include "goods/goods_texts.h"
#include "printing/print_settings.h"
#include "printing/print_texts.h"
#include "printing/table_import.h"
#include "goods/ui/goods_filter_dialog.h"
#include "goods/goods_import_texts.h"
#include "goods/ui/goods_import_dialog.h"
#include "goods/ui/goods_installer.h"
#include "goods/ui/goods_item_dialog.h"
#include "goods/ui/goods_list_window.h"
#include "goods/ui/goods_print.h"
#include "goods/ui/goods_search_dialog.h"
#include "support/books_file_locks.h"
#include "support/persian_lines.h"
#include "support/scripted_messages.h"
#include "support/temp_data_folder.h"
#include "support/typed_markup.h"
#include "support/ui/drawn_text.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/real_dialogs.h"
#include "support/ui/test_host.h"
#include "support/workbook_files.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

TEST(OtherProgramOnTheBooks, DISABLED_LooksReadsAndCloses) { otherProgramLooksReadsAndCloses(); }

class GoodsWindowsTest : public GoodsTest {
 protected:
  void SetUp() override {
    GoodsTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    main = openAnother();
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
  }
  void TearDown() override {
    form.reset();
    // The picker's shared search set must not outlive the database of the test.
    GoodsSearchSet::shared().close();
    prefs.reset();
    main.reset();
    GoodsTest::TearDown();
  }

  // The import dialog run on the workbook at `path` with the name column
  // chosen, and refused: nothing written, and the dialog takes input again.
  // What it showed.
  QStringList refusedImport(const QString& path) {
    GoodsImportDialog dialog(ctx());
    dialog.setFileChooser([&] { return path; });
    dialog.show();
    dialog.cmbArticleName->setCurrentIndex(1);
    ScriptedMessages m;
    pressButton(dialog.btnOK);
    EXPECT_EQ(count("SELECT count(*) FROM anbar"), 0);
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_FALSE(dialog.imported());
    return m.shown();
  }

  QTemporaryDir dir;
  std::unique_ptr<Database> main;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> form;
};

// Types `text` into the goods list's search box as a user does: the first key
// opens the search picker with it, the rest is typed there and Enter chooses.
void pick(GoodsListWindow* list, const QString& text) {
  focusOn(list->cmbsearch);
  TRY_ASSERT_EQ(QApplication::focusWidget(), list->cmbsearch);
  bool pickerSeen = false;
  onNextModal([&](QWidget* window) {
    auto* picker = qobject_cast<GoodsSearchDialog*>(window);
    ASSERT_NE(picker, nullptr);
    pickerSeen = true;
    TRY_EXPECT_EQ(QApplication::focusWidget(), picker->edtSearch);
    EXPECT_EQ(picker->searchText(), text.left(1));
    typeText(text.mid(1));
    pressKey(Qt::Key_Return);
    if (picker->isVisible()) picker->reject();
  });
  typeChar(text.at(0));
  EXPECT_TRUE(pickerSeen);
}

// On a 1366x768 screen the list opens with every column shown whole: each
// title fits its column, and the last column lies inside the view.
TEST_P(GoodsWindowsTest, TheListShowsEveryColumnTitleWholeAt1366x768) {
  addGoods("box", "0", 25, 10, 20);
  form = std::make_unique<TestHost>(*main, prefs.get());
  installGoods(*form);
  form->resize(1366, 747);
  form->show();
  logInAdministrator();
  form->action("actanbar")->trigger();
  GoodsListWindow* list = GoodsListWindow::instance();
  ASSERT_NE(list, nullptr);
  QTableView* table = list->view();
  TRY_ASSERT_TRUE(table->isVisible());
  QHeaderView* header = table->horizontalHeader();
  for (int c = 0; c < header->count(); ++c) {
    if (header->isSectionHidden(c) || header->sectionSize(c) <= 1) continue;
    const QString title = table->model()->headerData(c, Qt::Horizontal).toString();
    SCOPED_TRACE(title.toStdString());
    EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c));
    const int at = header->sectionViewportPosition(c);
    EXPECT_GE(at, 0);
    EXPECT_LE(at + header->sectionSize(c), table->viewport()->width());
  }
}

TEST_P(GoodsWindowsTest, GoodsActionOpensTheFilteredListAndDeletes) {
  addGoods("box", "0", 25, 10, 20);
  addGoods("neg", "0", -3, 50, 100);
  const qint64 lamp = addGoods("lamp", "0", 2, 5, 8);
  form = std::make_unique<TestHost>(*main, prefs.get());
  installGoods(*form);
  logInAdministrator();
  QAction* action = form->action("actanbar");
  ASSERT_TRUE(action->isEnabled());
  action->trigger();
  GoodsListWindow* list = GoodsListWindow::instance();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(form->mdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(list->edtSumSale->text(), "516");  // the negative row counts 0 with one warehouse

  // Opening it again frees the open one.
  action->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(GoodsListWindow::instance(), nullptr);
  EXPECT_NE(GoodsListWindow::instance(), list);
  list = GoodsListWindow::instance();
  EXPECT_EQ(form->mdiArea()->subWindowList().size(), 1);

  ScriptedMessages m;
  pick(list, QStringLiteral("lamp"));
  ASSERT_EQ(list->selectedRows().size(), 1);
  EXPECT_EQ(list->model()->row(list->selectedRows().first()).cod, lamp);
  m.expect(gtext::deleteQuestion(), MR_YES);
  QTest::mouseClick(list->btnDelete, Qt::LeftButton);
  EXPECT_EQ(list->model()->rowCount(), 2);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE cod = ?", {lamp}), 0);
  EXPECT_TRUE(m.wasShown(gtext::deleteDone()));

  // Sort by code, descending, through the filter dialog's own controls.
  list->filterDialog()->cmbsortfield->setCurrentIndex(3);
  list->filterDialog()->cmbsorttype->setCurrentIndex(1);
  list->filterDialog()->btnokClick();
  EXPECT_EQ(list->model()->row(0).kala, "neg");
}

// Answers the delete's question Yes with a click and its closing message
// with Enter, as a user does; the texts of both go into `seen`.
void answerDeleteDialogs(QWidget* dialog, QStringList* seen) {
  seen->append(shownDialogText(dialog));
  if (auto* yes = dialog->findChild<QPushButton*>(QStringLiteral("btnYes"))) QTest::mouseClick(yes, Qt::LeftButton);
  else pressKey(Qt::Key_Return);
}

// The window active again once the dialogs closed, as the window system makes
// it: the keyboard is where it was before the command, on `widget`.
void backInTheWindow(QWidget* window, QWidget* widget) {
  ASSERT_TRUE(activate(window));
  TRY_ASSERT_EQ(QApplication::focusWidget(), widget);
}

// A shop deleting goods one after another keeps its place: after each delete
// the row now standing at the deleted one's place is selected and current, the
// new last row after the last one went, and the Delete key goes on from there.
TEST_P(GoodsWindowsTest, AfterADeleteTheRowNowAtItsPlaceIsSelectedAndTheNextDeleteGoesOn) {
  for (const char* name : {"a", "b", "c", "d", "e"}) addGoods(QString::fromLatin1(name), "0", 0, 10, 20);
  form = std::make_unique<TestHost>(*main, prefs.get());
  installGoods(*form);
  logInAdministrator();
  form->show();
  ASSERT_TRUE(activate(form.get()));
  form->action("actanbar")->trigger();
  GoodsListWindow* list = GoodsListWindow::instance();
  ASSERT_NE(list, nullptr);
  const auto names = [list] {
    QStringList n;
    for (int r = 0; r < list->model()->rowCount(); ++r) n << list->model()->row(r).kala;
    return n;
  };
  ASSERT_EQ(names(), (QStringList{"a", "b", "c", "d", "e"}));
  const auto selectedNames = [list, &names] {
    QStringList n;
    for (int r : list->selectedRows()) n << names().at(r);
    return n;
  };
  QTableView* table = list->view();
  const auto currentName = [list, table, &names] {
    const int r = table->currentIndex().row();
    return r >= 0 && r < list->model()->rowCount() ? names().at(r) : QString();
  };

  RealDialogs dialogs;
  QStringList seen;
  ModalWatcher watcher([&seen](QWidget* dialog) { answerDeleteDialogs(dialog, &seen); });
  // The user clicks "c" in the middle and presses Delete.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(list->model()->index(2, kColName)).center());
  TRY_ASSERT_EQ(selectedNames(), QStringList{"c"});
  focusOn(table);
  pressKey(Qt::Key_Delete);
  TRY_ASSERT_EQ(names(), (QStringList{"a", "b", "d", "e"}));
  ASSERT_EQ(seen.size(), 2);
  EXPECT_TRUE(seen.at(0).contains(gtext::deleteQuestion())) << seen.at(0).toStdString();
  EXPECT_TRUE(seen.at(1).contains(gtext::deleteDone())) << seen.at(1).toStdString();
  // "d" stands where "c" stood: selected and current.
  EXPECT_EQ(selectedNames(), QStringList{"d"});
  EXPECT_EQ(currentName(), "d");

  // Delete again, with the keyboard, from there.
  backInTheWindow(form.get(), table);
  pressKey(Qt::Key_Delete);
  TRY_ASSERT_EQ(names(), (QStringList{"a", "b", "e"}));
  EXPECT_EQ(selectedNames(), QStringList{"e"});
  EXPECT_EQ(currentName(), "e");

  // "e" is the last row: once it goes, the new last row is selected.
  backInTheWindow(form.get(), table);
  pressKey(Qt::Key_Delete);
  TRY_ASSERT_EQ(names(), (QStringList{"a", "b"}));
  EXPECT_EQ(selectedNames(), QStringList{"b"});
  EXPECT_EQ(currentName(), "b");
  backInTheWindow(form.get(), table);
  pressKey(Qt::Key_Delete);
  TRY_ASSERT_EQ(names(), QStringList{"a"});
  EXPECT_EQ(selectedNames(), QStringList{"a"});
  EXPECT_EQ(count("SELECT count(*) FROM anbar"), 1);
  EXPECT_EQ(seen.size(), 8);
}

// The help button opens the goods page, the photo studio's own page in that
// edition; Shift+Enter on a button goes back along the chain of buttons.
TEST_P(GoodsWindowsTest, HelpButtonAndShiftEnterChain) {
  QStringList topics;
  QStringList byItself;
  WindowRegistry::provide(kHelpTopicWindow, [&](const QString& topic) { topics << topic; });
  WindowRegistry::provide(kAutoHelpTopicWindow, [&](const QString& topic) { byItself << topic; });
  StartupSettings& s = startupSettings();
  const bool photo = s.photoStudioMode;
  form = std::make_unique<TestHost>(*main, prefs.get());
  installGoods(*form);
  logInAdministrator();
  form->show();
  form->action("actanbar")->trigger();
  GoodsListWindow* list = GoodsListWindow::instance();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->btnHelp->isEnabled());
  // The help opens by itself once the list shows, as the settings ask by default.
  TRY_ASSERT_EQ(byItself, QStringList({"hlp_newArticle"}));
  QTest::mouseClick(list->btnHelp, Qt::LeftButton);
  s.photoStudioMode = true;
  QTest::mouseClick(list->btnHelp, Qt::LeftButton);
  s.photoStudioMode = photo;
  EXPECT_EQ(topics, QStringList({"hlp_newArticle", "hlp_PhotonewArticle"}));

  focusOn(list->btnDetails);
  TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(list->btnDetails));
  for (QPushButton* next : {list->btnSum, list->btnSort, list->btnPrint, list->btnTransfer, list->btnDelete,
                            list->btnChange, list->btnNew}) {
    pressKey(Qt::Key_Return, Qt::ShiftModifier);
    TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(next));
  }
  pressKey(Qt::Key_Return, Qt::ShiftModifier);  // the chain ends at the first button
  TRY_EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(list->btnNew));
  form.reset();
  WindowRegistry::provide(kHelpTopicWindow, nullptr);
  WindowRegistry::provide(kAutoHelpTopicWindow, nullptr);
}

TEST_P(GoodsWindowsTest, SearchBoxFindsByNameAndCodeThroughThePicker) {
  const qint64 milk = addGoods("شیر", "0", 4, 10, 12);
  const qint64 yogurt = addGoods("ماست", "0", 6, 20, 25);
  form = std::make_unique<TestHost>(*main, prefs.get());
  installGoods(*form);
  form->action("actanbar")->trigger();
  GoodsListWindow* list = GoodsListWindow::instance();
  ASSERT_NE(list, nullptr);
  auto selectedCode = [list] {
    const QList<int> rows = list->selectedRows();
    return rows.size() == 1 ? list->model()->row(rows.first()).cod : -1;
  };

  pick(list, QStringLiteral("ماست"));
  EXPECT_EQ(selectedCode(), yogurt);
  EXPECT_EQ(list->cmbsearch->currentText(), QStringLiteral("ماست"));
  EXPECT_EQ(list->cmbsearch->findText(QStringLiteral("ماست")), 0);  // kept in the box's history

  // Enter in the box searches its text again.
  list->view()->clearSelection();
  focusOn(list->cmbsearch);
  pressKey(Qt::Key_Return);
  EXPECT_EQ(selectedCode(), yogurt);
  TRY_EXPECT_EQ(QApplication::focusWidget(), list->view());

  // A code typed finds its row.
  pick(list, QString::number(milk));
  EXPECT_EQ(selectedCode(), milk);

  // Shift+Enter goes to the list.
  focusOn(list->cmbsearch);
  pressKey(Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_EQ(QApplication::focusWidget(), list->view());
}

TEST_P(GoodsWindowsTest, NewGoodsOfferTheLastGoodsGroupAndNeverAServiceByAccident) {
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, 'tools')", {words::groupGoods()});
  ScriptedMessages m;
  {
    GoodsItemDialog dialog(ctx(), 2);
    dialog.prepareNew();
    ASSERT_GE(dialog.cmbgooroh->findText(words::goodsServices()), 0);
    EXPECT_EQ(dialog.cmbgooroh->currentIndex(), -1);  // no group yet: the user chooses
    EXPECT_TRUE(dialog.radArticle1->isChecked());
    dialog.edtesm->setText("saw");
    dialog.edtkharid->setText("100");
    QTest::mouseClick(dialog.btnok, Qt::LeftButton);
    EXPECT_TRUE(m.wasShown(gtext::noGroup()));  // refused: no group
    dialog.cmbgooroh->setCurrentIndex(dialog.cmbgooroh->findText("tools"));
    QTest::mouseClick(dialog.btnok, Qt::LeftButton);
    EXPECT_EQ(dialog.savedCount(), 1);
  }
  {
    GoodsItemDialog dialog(ctx(), 2);
    dialog.prepareNew();
    EXPECT_EQ(dialog.cmbgooroh->currentText(), QStringLiteral("tools"));  // the group last used
    EXPECT_TRUE(dialog.radArticle1->isChecked());
  }
  {
    GoodsItemDialog dialog(ctx(), 2);
    dialog.prepareNew(true);  // "تعریف خدمات"
    EXPECT_EQ(dialog.cmbgooroh->currentText(), words::goodsServices());
    EXPECT_TRUE(dialog.radService1->isChecked());
  }
}

// A new database holds the goods group "کالا": the first article a user
// defines goes there without a detour to define a group (which needs every
// window closed).
TEST_P(GoodsWindowsTest, TheFirstArticleOfANewDatabaseTakesTheGoodsGroupOffered) {
  ScriptedMessages m;
  GoodsItemDialog dialog(ctx(), 2);
  dialog.prepareNew();
  EXPECT_EQ(dialog.cmbgooroh->currentText(), words::goodsFirstGroup());
  EXPECT_TRUE(dialog.radArticle1->isChecked());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kSettleMs));
  focusOn(dialog.edtesm);
  typeText(QStringLiteral("برنج"));
  focusOn(dialog.edtkharid);
  typeText(QStringLiteral("1000"));
  QTest::mouseClick(dialog.btnok, Qt::LeftButton);
  EXPECT_EQ(dialog.savedCount(), 1);
  EXPECT_FALSE(m.wasShown(gtext::noGroup()));
  EXPECT_EQ(db().scalar("SELECT gooroh FROM anbar WHERE kala = ?", {QStringLiteral("برنج")}).toString(),
            words::goodsFirstGroup());
}

TEST_P(GoodsWindowsTest, ItemDialogStaysOpenForTheNextItemAndRefusesBadInput) {
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, 'tools')", {words::groupGoods()});
  GoodsItemDialog dialog(ctx(), 2);
  dialog.prepareNew();
  dialog.setStayOpenAfterSave(true);
  dialog.cmbgooroh->setCurrentIndex(dialog.cmbgooroh->findText("tools"));
  const QString shown = dialog.edtcode->text();
  ScriptedMessages m;
  dialog.edtesm->setText("hammer");
  dialog.edtkharid->setText("1,500");
  QTest::mouseClick(dialog.btnok, Qt::LeftButton);
  EXPECT_EQ(dialog.savedCount(), 1);
  EXPECT_EQ(dialog.edtcode->text().toLongLong(), shown.toLongLong() + 1);
  EXPECT_EQ(count("SELECT count(*) FROM anbar WHERE kala = 'hammer' AND ghymat = 1500"), 1);

  dialog.edtesm->clear();
  QTest::mouseClick(dialog.btnok, Qt::LeftButton);
  EXPECT_EQ(dialog.savedCount(), 1);
  EXPECT_TRUE(m.wasShown(gtext::noName()));

  // Choosing "خدمات" picks the services group.
  QTest::mouseClick(dialog.radService1, Qt::LeftButton);
  EXPECT_EQ(dialog.cmbgooroh->currentText(), words::goodsServices());
}

// The form filled from the keyboard with Enter after every box, a box left
// empty on the way (the second unit): each value lands in its own box, and
// Enter from the sale price reaches the opening stock, then OK saves.
TEST_P(GoodsWindowsTest, EnterWalksEveryBoxOfTheItemFormInOrder) {
  db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, 'tools')", {words::groupGoods()});
  logInAdministrator();
  const bool warehouses = getMultipleInventory();
  const bool reorder = getSaghf();
  StartupSettings& settings = startupSettings();
  const StartupSettings saved = settings;
  const auto restore = qScopeGuard([&] {
    setMultipleInventory(warehouses);
    setSaghf(reorder);
    startupSettings() = saved;
  });
  setMultipleInventory(true);
  setSaghf(true);
  settings.useBarcode = true;
  settings.useMultiPrice = false;

  ScriptedMessages m;
  GoodsItemDialog dialog(ctx(), 2);
  dialog.prepareNew();
  dialog.cmbgooroh->setCurrentIndex(dialog.cmbgooroh->findText("tools"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kSettleMs));
  ASSERT_TRUE(dialog.edtInitCount->isVisible());
  ASSERT_TRUE(dialog.edtInitCount->isEnabled());
  focusOn(dialog.edtesm);
  struct Step {
    QWidget* box;
    QString typed;
  };
  const QList<Step> steps = {
      {dialog.edtesm, QStringLiteral("چکش")},     {dialog.edtanbarnum, QStringLiteral("1")},
      {dialog.cmbgooroh, QString()},              {dialog.edtsaghf, QStringLiteral("5")},
      {dialog.edtvahed, QStringLiteral("عدد")},   {dialog.edtvahed2, QString()},
      {dialog.edtjoz, QStringLiteral("20")},      {dialog.edtkharid, QStringLiteral("1000")},
      {dialog.edtfoorosh, QStringLiteral("1250")}, {dialog.edtbarcode, QStringLiteral("62601")},
      {dialog.edtInitCount, QStringLiteral("7")},
  };
  for (const Step& step : steps) {
    TRY_ASSERT_EQ(QApplication::focusWidget(), step.box)
        << "before " << step.typed.toStdString() << ", the keyboard is at "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    typeText(step.typed);
    pressKey(Qt::Key_Return);
  }
  TRY_ASSERT_EQ(QApplication::focusWidget(), dialog.btnok);
  EXPECT_EQ(dialog.edtjoz->text(), QStringLiteral("20"));
  EXPECT_EQ(dialog.edtkharid->text(), QStringLiteral("1,000"));
  EXPECT_EQ(dialog.edtfoorosh->text(), QStringLiteral("1,250"));
  EXPECT_EQ(dialog.edtInitCount->text(), QStringLiteral("7"));
  EXPECT_TRUE(dialog.edtvahed2->text().isEmpty());
  // Shift+Enter on OK goes back to the sale price.
  pressKey(Qt::Key_Return, Qt::ShiftModifier);
  TRY_EXPECT_EQ(QApplication::focusWidget(), dialog.edtfoorosh);
}

// Latin letters of a name show in upper case as they are typed, wherever the
// caret is; Persian letters and digits stay.
TEST_P(GoodsWindowsTest, ItemDialogTypesLatinLettersOfTheNameInUpperCase) {
  GoodsItemDialog dialog(ctx(), 2);
  dialog.prepareNew();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kSettleMs));
  focusOn(dialog.edtesm);
  TRY_ASSERT_EQ(QApplication::focusWidget(), dialog.edtesm);
  typeText(QStringLiteral("lg نان 2x"));
  EXPECT_EQ(dialog.edtesm->text(), QStringLiteral("LG نان 2X"));
  pressKey(Qt::Key_Home);
  typeText(QStringLiteral("tv "));
  EXPECT_EQ(dialog.edtesm->text(), QStringLiteral("TV LG نان 2X"));
  EXPECT_EQ(dialog.edtesm->cursorPosition(), 3);
}

// The dialog's configuration menu switches the four prices and the barcode
// for the installation, as the main window's menu does; its fields carry
// Persian captions only.
TEST_P(GoodsWindowsTest, ItemDialogConfigurationMenuSetsTheSwitches) {
  StartupSettings& s = startupSettings();
  const StartupSettings saved = s;
  s.useBarcode = false;
  s.useMultiPrice = false;
  PrefMngStore::setMainConnection(&db());
  PrefMngStore(db()).writeBoolean("C_USE_VAT_3", true);
  GoodsItemDialog dialog(ctx(), 2);
  dialog.show();
  QAction* barcode = nullptr;
  QAction* prices = nullptr;
  for (QMenu* menu : dialog.findChildren<QMenu*>())
    for (QAction* a : menu->actions()) {
      if (a->text() == gtext::useBarcodeMenu()) barcode = a;
      if (a->text() == gtext::useManualCodeMenu()) prices = a;
    }
  ASSERT_TRUE(barcode && prices);
  EXPECT_FALSE(dialog.edtbarcode->isVisible());
  barcode->trigger();
  EXPECT_TRUE(s.useBarcode);
  TRY_EXPECT_TRUE(dialog.edtbarcode->isVisible());
  EXPECT_EQ(IniFile::read(activationDataPath(), "version", "C_Barcode", "0"), "1");
  prices->trigger();
  EXPECT_TRUE(s.useMultiPrice);
  TRY_EXPECT_TRUE(dialog.edtP2->isVisible());
  barcode->trigger();
  EXPECT_FALSE(s.useBarcode);
  TRY_EXPECT_FALSE(dialog.edtbarcode->isVisible());

  QStringList captions;
  for (QLabel* l : dialog.findChildren<QLabel*>()) captions << l->text();
  EXPECT_TRUE(captions.contains(gtext::vatPercentLabel()));
  EXPECT_TRUE(captions.contains(gtext::sstidLabel()));
  for (const QString& c : captions)
    EXPECT_FALSE(c.contains(QRegularExpression("[A-Za-z]"))) << c.toStdString();
  PrefMngStore::setMainConnection(nullptr);
  s = saved;
}

TEST_P(GoodsWindowsTest, SearchPickerNarrowsAndOffersToCreate) {
  addGoods("red pen", "0", 1, 1);
  addGoods("blue pen", "0", 1, 1);
  GoodsSearchDialog picker(db());
  picker.setSearch("pen red");
  ASSERT_TRUE(picker.currentRow().has_value());
  EXPECT_EQ(picker.currentRow()->kala, "red pen");

  ScriptedMessages m;
  picker.setSearch("nothing like it");
  picker.ask4CreateArticle = false;
  m.expect(gtext::noGoodsPicked(), MR_RETRY);
  picker.choose();
  EXPECT_EQ(picker.result(), QDialog::Rejected);
  picker.ask4CreateArticle = true;
  m.expect(gtext::createQuestion(), MR_YES);
  picker.choose();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_FALSE(picker.currentRow().has_value());  // the caller creates "nothing like it"
}

// The shared picker and its rows belong to the connection they were read on:
// a connection opened after that one closed, even at the same address (the
// allocator hands the freed memory out again), reads the goods anew, and a
// change announced meanwhile reads nothing of the closed one.
TEST_P(GoodsWindowsTest, TheSharedPickerReadsANewConnectionsGoodsAnew) {
  addGoods("red pen", "0", 1, 1);
  std::unique_ptr<Database> first = openAnother();
  GoodsSearchDialog::shared(*first).setSearch("pen");
  ASSERT_EQ(GoodsSearchSet::shared().visibleCount(), 1);
  addGoods("blue pen", "0", 1, 1);
  first.reset();
  GoodsSearchSet::shared().reopen();  // as a change announced after the close
  EXPECT_FALSE(GoodsSearchSet::shared().isOpen());
  std::unique_ptr<Database> second = openAnother();
  GoodsSearchDialog& picker = GoodsSearchDialog::shared(*second);
  picker.setSearch("pen");
  EXPECT_EQ(GoodsSearchSet::shared().visibleCount(), 2);
  picker.setSearch("blue");
  ASSERT_TRUE(picker.currentRow().has_value());
  EXPECT_EQ(picker.currentRow()->kala, "blue pen");
  delete &picker;  // the picker of a connection that goes with the test
}

// A print setting of no copies asks the number at every print of the list;
// a set number prints that many without a question.
TEST(GoodsPrintTest, NoSetCopiesAskTheNumberAtEveryPrint) {
  const int kept = startupSettings().printCopies;
  ScriptedMessages m;
  for (int set : {0, -1}) {
    startupSettings().printCopies = set;
    m.expectInput(ptext::kCopiesPrompt(), QStringLiteral("3"));
    PrintSettings settings = goodsPrintSettings();
    EXPECT_EQ(askPrintCopies(settings), 3) << set;
  }
  startupSettings().printCopies = 2;
  PrintSettings settings = goodsPrintSettings();
  EXPECT_EQ(askPrintCopies(settings), 2);
  startupSettings().printCopies = kept;
}


// Small workbooks that would take more than the budgets are refused as too
// large, with the import's message: rows that hold a value in the last column
// (under a kilobyte), name cells that all show one long shared string, a
// sheet that inflates to millions of blanks. Nothing is written and the
// dialog takes input again.
TEST_P(GoodsWindowsTest, AWorkbookTooLargeIsRefusedAndNothingWritten) {
  QByteArray xml = "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>name</t></is></c></row>";
  for (int r = 0; r < 4000; ++r) xml += "<row><c t=\"inlineStr\"><is><t>x</t></is></c><c r=\"XFD1\"><v>1</v></c></row>";
  const QString wide = dir.filePath("wide.xlsx");
  ASSERT_TRUE(writeRawXlsx(wide, xml + "</sheetData></worksheet>"));
  const QString shared = dir.filePath("shared.xlsx");
  ASSERT_TRUE(writeRepeatedXlsx(
      shared, {{"xl/sharedStrings.xml", {{"<sst><si><t>"}, {"x", 1'000'000}, {"</t></si></sst>"}}},
               {"xl/worksheets/sheet1.xml", {{"<worksheet><sheetData>"}, {"<row><c t=\"s\"><v>0</v></c></row>", 40},
                                             {"</sheetData></worksheet>"}}}}));
  const QString blanks = dir.filePath("blanks.xlsx");
  ASSERT_TRUE(writeRepeatedXlsx(
      blanks, {{"xl/worksheets/sheet1.xml",
                {{"<worksheet>"}, {" ", 20'000'000},
                 {"<sheetData><row><c t=\"inlineStr\"><is><t>name</t></is></c></row><row><c t=\"inlineStr\"><is><t>"
                  "rice</t></is></c></row></sheetData></worksheet>"}}}}));
  for (const QString& path : {wide, shared, blanks}) {
    SCOPED_TRACE(path.toStdString());
    const QStringList shown = refusedImport(path);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.last().startsWith(importtext::importWorkbookUnreadable())) << shown.last().toStdString();
    EXPECT_TRUE(shown.last().contains(sheetTooLarge())) << shown.last().toStdString();
  }
}

// A file that is no workbook is refused in Persian, every line of the
// message, and nothing is written.
TEST_P(GoodsWindowsTest, AFileThatIsNoWorkbookIsRefusedInPersian) {
  const QString path = dir.filePath("goods.xlsx");
  ASSERT_TRUE(writeTestFile(path, "name,price\nrice,5\n"));
  const QStringList shown = refusedImport(path);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.last().startsWith(importtext::importWorkbookUnreadable())) << shown.last().toStdString();
  EXPECT_EQ(nonPersianLines(shown.last()), QStringList()) << shown.last().toStdString();
}

// The list's Excel menu opens the import; without a name column no file is
// asked for; an import refreshes the open list.
TEST_P(GoodsWindowsTest, ImportFromAWorkbookThroughTheGoodsList) {
  const QString path = dir.filePath("goods.xlsx");
  ASSERT_TRUE(writeTestXlsx(path, {{"s",
                                    {{QString("name"), QString("buy"), QString("stock"), QString("ratio")},
                                     {QString("rice"), 1000.0, 5.0, 10.0},
                                     {QString("oil"), QString("-5")},
                                     {QString("salt"), 200.0}}}}));
  addGoods("box", "0", 25, 10, 20);
  form = std::make_unique<TestHost>(*main, prefs.get());
  installGoods(*form);
  logInAdministrator();
  form->action("actanbar")->trigger();
  GoodsListWindow* list = GoodsListWindow::instance();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 1);
  ScriptedMessages m;
  bool asked = false;
  bool seen = false;
  onNextModalWhen([](QWidget* window) { return qobject_cast<GoodsImportDialog*>(window) != nullptr; },
                  [&](QWidget* window) {
    auto* dialog = qobject_cast<GoodsImportDialog*>(window);
    ASSERT_NE(dialog, nullptr);
    seen = true;
    dialog->setFileChooser([&] {
      asked = true;
      return path;
    });
    EXPECT_FALSE(dialog->cmbInitCount->isVisible());
    pressButton(dialog->btnOK);
    EXPECT_TRUE(m.wasShown(importtext::importNameColumnRequired()));
    EXPECT_FALSE(asked);
    dialog->cmbArticleName->setCurrentIndex(1);
    dialog->cmbBuyPrice->setCurrentIndex(2);
    TRY_EXPECT_TRUE(dialog->cmbInitCount->isVisible());
    dialog->cmbInitCount->setCurrentIndex(3);
    pressButton(dialog->btnAdv);
    TRY_EXPECT_TRUE(dialog->pnlAdvance->isVisible());
    EXPECT_FALSE(dialog->cmbNesbateVahed->isVisible());
    dialog->cmbVahed2->setCurrentIndex(0);
    pressButton(dialog->btnOK);
    EXPECT_TRUE(asked);
    EXPECT_EQ(dialog->lbl->text(), importtext::importDone());
    EXPECT_TRUE(dialog->imported());
    pressButton(dialog->btnCan);
  });
  onNextModal([](QWidget* popup) {
    auto* menu = qobject_cast<QMenu*>(popup);
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions())
      if (a->text() == drawnCaption(gtext::excelIn()).text) menu->setActiveAction(a);
    pressKey(Qt::Key_Return);
  });
  QTest::mouseClick(list->btnExcel, Qt::LeftButton);
  TRY_EXPECT_TRUE(seen);
  EXPECT_TRUE(m.wasShown(importtext::importedCount(2)));
  EXPECT_TRUE(m.wasShown(importtext::importRefusedRow(3, importtext::importBadPrice("خرید", "oil").replace("\r\n", " - "))));
  EXPECT_DOUBLE_EQ(db().scalar("SELECT tedad FROM anbar WHERE kala = 'rice'").toDouble(), 5);
  // The list that opened the import shows the new rows.
  TRY_EXPECT_EQ(list->model()->rowCount(), 3);
}

}  // namespace

// A unit typed as markup shows beside the initial stock as typed, and the
// pictures it names (the books' own file, a FIFO) are never opened: the
// connection keeps its locks, and a save made afterwards is seen by the next
// connection.
TEST_P(GoodsWindowsTest, TheUnitShowsBesideTheInitialStockAsTyped) {
  const QString books = fresh().info().path;
  TypedMarkup markup(books);
  ASSERT_TRUE(markup.ready());
  GoodsItemDialog dialog(ctx(), 2);
  dialog.prepareNew();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kSettleMs));
  focusOn(dialog.edtvahed);
  dialog.edtvahed->selectAll();
  typeText(markup.text());
  QLabel* unit = nullptr;
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->text() == markup.text()) unit = label;
  ASSERT_NE(unit, nullptr) << "no label shows the unit";
  TRY_EXPECT_TRUE(unit->isVisible());
  EXPECT_TRUE(drawsAsTyped(unit, markup.text()));
  EXPECT_FALSE(markup.fifoOpened()) << "the FIFO named as a picture was opened";
  const int groups = count("SELECT count(*) FROM gooroh");
  expectBooksHeldAndLaterSaveSeen(books, "gooroh", groups, [&] {
    db().exec(planted, "INSERT INTO gooroh (kind, esm) VALUES (?, 'tools')", {words::groupGoods()});
  });
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsWindowsTest, ::testing::Values(Engine::SQLite), engineParamName);
