// The main window's actions with every subsystem installed, in each edition:
// every action of the table bound, or in no menu, or waiting greyed for its
// window; every bound action reaching its window; the edition's menu bar,
// toolbar, popups and shortcuts; the lists opened from the start-up's
// bindings. Offscreen, on real databases.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app/installers.h"
#include "banking/ui/bank_accounts_window.h"
#include "books/keys.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/text/captions.h"
#include "goods/goods_list.h"
#include "groups/groups.h"
#include "goods/goods_search.h"
#include "goods/ui/goods_filter_dialog.h"
#include "goods/ui/goods_list_window.h"
#include "invoicing/ui/invoice_window.h"
#include "persons/ui/persons_list_window.h"
#include "photo/ui/personnel_receipt_window.h"
#include "shell/action_table.h"
#include "shell/edition_texts.h"
#include "shell/program_launch.h"
#include "shell/shell_texts.h"
#include "shell/startup.h"
#include "shell/ui/main_window.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/shell_actions.h"
#include "support/test_db.h"
#include "support/ui/modal_watcher.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace et = editiontext;

namespace {

const char* editionName(Edition e) {
  switch (e) {
    case Edition::Construction:
      return "construction";
    case Edition::PhotoStudio:
      return "photo studio";
    case Edition::General:
      break;
  }
  return "general";
}

constexpr Edition kEditions[] = {Edition::General, Edition::Construction, Edition::PhotoStudio};

// Every question of a walk over the actions is answered No (or Cancel) and
// every input box left empty, so that nothing is changed by a question; what
// was shown is kept.
class WalkMessages : public MessageHandler {
 public:
  WalkMessages() : previous_(messageHandler()) { setMessageHandler(this); }
  ~WalkMessages() override { setMessageHandler(previous_); }
  int msgBox(const MsgBoxRequest& r) override { return answer(r.text, r.buttons); }
  int dlg(const DlgRequest& r) override { return answer(r.text, r.buttons); }
  QString input(const InputBoxRequest& r) override {
    shown << r.prompt;
    return QString();
  }
  QStringList shown;

 private:
  int answer(const QString& text, int buttons) {
    shown << text;
    if (buttons & MB_NO) return MR_NO;
    if (buttons & MB_CANCEL) return MR_CANCEL;
    return MR_OK;
  }
  MessageHandler* previous_;
};

// What an action showed: child windows, modal windows, other windows and
// messages, by class or text.
struct Outcome {
  QStringList children;
  QStringList modals;
  QStringList windows;
  QStringList messages;
  bool empty() const { return children.isEmpty() && modals.isEmpty() && windows.isEmpty() && messages.isEmpty(); }
  std::string text() const {
    return QStringLiteral("children [%1] modals [%2] windows [%3] messages [%4]")
        .arg(children.join(u','), modals.join(u','), windows.join(u','), messages.join(u'|'))
        .toStdString();
  }
};

}  // namespace

class MainWindowActions : public MainWindowFixture {
 protected:
  void TearDown() override {
    if (form) form->mdiArea()->closeAllSubWindows();
    GoodsSearchSet::shared().close();
    MainWindowFixture::TearDown();
  }
  // The main window of an edition with every subsystem installed and laid
  // out, the administrator logged in.
  void openEdition(Edition edition, bool restaurant = false) {
    if (form) {
      form->mdiArea()->closeAllSubWindows();
      form.reset();
    }
    startupSettings().edition = edition;
    startupSettings().photoStudioMode = edition == Edition::PhotoStudio;
    startupSettings().restaurantMode = restaurant;
    logInAs(sessiontext::administrator());
    installSubsystems(mainWindow());
    form->shellActions()->placeInMenus();
    form->applyEditionLayout();
    // The start makes the first fiscal year of a new database.
    startup::createFirstYear(*connections.adc);
  }
  QAction* act(const char* name) { return form->action(QLatin1String(name)); }
  // The windows shown outside the main window (no popup menus).
  QSet<QWidget*> shownWindows() {
    QSet<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != form.get() && w->isVisible() && !qobject_cast<QMenu*>(w)) shown.insert(w);
    return shown;
  }
  QList<QWidget*> childWidgets() {
    QList<QWidget*> children;
    for (QMdiSubWindow* sub : form->mdiArea()->subWindowList()) children << sub->widget();
    return children;
  }
  template <typename W>
  int openChildren() {
    int n = 0;
    for (QWidget* w : childWidgets())
      if (qobject_cast<W*>(w)) ++n;
    return n;
  }

  // Triggers the action and gives what it showed; every window it opened is
  // closed again (modal ones as soon as they show).
  Outcome run(QAction* a, WalkMessages& messages) {
    Outcome out;
    const QSet<QWidget*> before = shownWindows();
    const QList<QWidget*> childrenBefore = childWidgets();
    messages.shown.clear();
    {
      ModalWatcher watcher([&](QWidget* w) { out.modals << QString::fromLatin1(w->metaObject()->className()); });
      a->trigger();
    }
    for (QWidget* w : childWidgets())
      if (!childrenBefore.contains(w)) out.children << QString::fromLatin1(w->metaObject()->className());
    const QSet<QWidget*> after = shownWindows();
    for (QWidget* w : after)
      if (!before.contains(w)) {
        out.windows << QString::fromLatin1(w->metaObject()->className());
        w->close();
      }
    out.messages = messages.shown;
    form->mdiArea()->closeAllSubWindows();
    EXPECT_TRUE(waitUntil([&] { return form->mdiArea()->subWindowList().isEmpty(); })) << a->objectName().toStdString();
    EXPECT_TRUE(waitUntil([&] { return shownWindows().size() <= before.size(); })) << a->objectName().toStdString();
    return out;
  }
};

// Every action of the table is bound, or stands in no menu, or waits greyed
// for its window with the subsystem that will bind it; never both bound and
// waiting.
TEST_P(MainWindowActions, EveryActionIsBoundOrWaitsForItsWindow) {
  const QStringList subsystems = {QStringLiteral("books"),    QStringLiteral("groups"),    QStringLiteral("persons"),
                                  QStringLiteral("goods"),    QStringLiteral("banking"),   QStringLiteral("invoicing"),
                                  QStringLiteral("expenses"), QStringLiteral("reports"),   QStringLiteral("fiscal"),
                                  QStringLiteral("construction"), QStringLiteral("photo"), QStringLiteral("shell")};
  for (const PendingAction& p : pendingActions()) {
    EXPECT_NE(findActionSpec(QLatin1String(p.name)), nullptr) << p.name << " waits but is no action of the table";
    EXPECT_TRUE(subsystems.contains(QLatin1String(p.subsystem))) << p.name << ": " << p.subsystem;
    EXPECT_FALSE(QString::fromLatin1(p.window).isEmpty()) << p.name;
  }
  for (Edition edition : kEditions) {
    SCOPED_TRACE(editionName(edition));
    openEdition(edition);
    for (const ActionSpec& spec : actionTable()) {
      const QString name = QLatin1String(spec.name);
      const bool bound = form->isBound(name);
      const bool pending = findPendingAction(name) != nullptr;
      EXPECT_FALSE(bound && pending) << spec.name << " is bound now: take it out of the pending table";
      EXPECT_TRUE(bound || pending || isActionInNoMenu(name))
          << spec.name << " has no handler: bind it, or list it as pending with its subsystem";
      if (pending) {
        EXPECT_FALSE(form->action(name)->isEnabled()) << spec.name << " waits and must be greyed";
      }
    }
  }
}

// Every bound action that the edition shows, triggered in turn on a fresh
// database: it is not greyed (but for a missing program it starts), it opens
// its window or tells its refusal, and nothing escapes as a program error. Questions are answered No, modal windows closed as they
// show; the actions that end the program come last.
TEST_P(MainWindowActions, EveryBoundActionOpensItsWindowOrTellsItsRefusal) {
  // These change a state and show nothing: cascading no window, the real
  // date while no other is fixed, the barcode format already chosen.
  const QStringList silent = {QStringLiteral("actsortwndow"), QStringLiteral("actRealDate"),
                              QStringLiteral("mnuStandardBr")};
  const QStringList last = {QStringLiteral("actchguser"), QStringLiteral("actexit")};
  for (Edition edition : kEditions) {
    SCOPED_TRACE(editionName(edition));
    openEdition(edition);
    // The installment book opens only while installment sales are on.
    startupSettings().useInstallments = true;
    QStringList logins;
    QObject::connect(form.get(), &MainWindow::loginShown, form.get(), [&](QWidget*) { logins << QStringLiteral("login"); });
    WalkMessages messages;
    QStringList order;
    for (const ActionSpec& spec : actionTable()) order << QLatin1String(spec.name);
    for (const QString& name : last) order.move(order.indexOf(name), order.size() - 1);
    // The bound actions greyed for a reason of this computer: the desktop
    // tools and the companion programs stand greyed while they are missing.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QHash<QString, bool> greyedWhen = {
        {QStringLiteral("actcalculator"), !desktopToolCommand(DesktopTool::Calculator).has_value()},
        {QStringLiteral("Action3"), !desktopToolCommand(DesktopTool::TextEditor).has_value()},
        {QStringLiteral("Action14"),
         existingExecutable(companionProgramPath(programFolder, CompanionProgram::ChequePrinting)).isEmpty()},
        {QStringLiteral("Action15"),
         existingExecutable(companionProgramPath(programFolder, CompanionProgram::BarcodePrinting)).isEmpty()}};
    int triggered = 0;
    for (const QString& name : order) {
      QAction* a = form->action(name);
      if (!form->isBound(name) || !a->isVisible()) continue;
      // A bound action greyed without its reason is one the user can never
      // reach: the walk does not pass over it.
      if (greyedWhen.contains(name)) {
        EXPECT_EQ(a->isEnabled(), !greyedWhen.value(name)) << name.toStdString();
      } else {
        EXPECT_TRUE(a->isEnabled()) << name.toStdString() << " is bound and shown but greyed";
      }
      if (!a->isEnabled()) continue;
      SCOPED_TRACE(name.toStdString());
      // The change of user logs the administrator in again.
      if (name == QLatin1String("actchguser")) form->setAutoLoginForScreenshot(true);
      const StartupSettings settingsBefore = startupSettings();
      const bool checked = a->isChecked();
      logins.clear();
      Outcome out = run(a, messages);
      ++triggered;
      out.modals << logins;
      for (const QString& m : out.messages) {
        EXPECT_FALSE(m.startsWith(dbtext::processError())) << m.toStdString();
        EXPECT_FALSE(m.startsWith(dbtext::connectionLost())) << m.toStdString();
      }
      if (name == QLatin1String("actexit")) {
        TRY_EXPECT_FALSE(form->isVisible());
      } else if (a->isCheckable() && !silent.contains(name)) {
        EXPECT_TRUE(a->isChecked() != checked || !out.messages.isEmpty()) << out.text();
      } else if (!silent.contains(name)) {
        EXPECT_FALSE(out.empty()) << "nothing shown";
      }
      // A switch changed by the walk goes back for the next actions.
      startupSettings() = settingsBefore;
    }
    EXPECT_GT(triggered, 60);
  }
}

// Each edition's menu bar and toolbar with its buttons; the popups the buttons
// drop; the restaurant's menu only in its mode.
TEST_P(MainWindowActions, EachEditionShowsItsMenuBarAndToolbar) {
  using namespace shelltext;
  struct Case {
    Edition edition;
    bool restaurant;
    const char* bar;
    const char* toolBar;
    QStringList buttons;
    QList<std::pair<QString, QStringList>> popups;  // popup: its items
  };
  const Case cases[] = {
      {Edition::General,
       false,
       "ActionMainMenuBar1",
       "CoolBar3",
       {QStringLiteral("خريد"), QStringLiteral("فروش"), QStringLiteral("انبار"), QStringLiteral("اشخاص"),
        QStringLiteral("گزارش کالا ها"), QStringLiteral("بانك"), QStringLiteral("صندوق"), et::expenseIncomeButton(),
        QStringLiteral("سود و زيان"), QStringLiteral("سایر گزارشات\r\nو نمودار"), settingsMenu(), exitCaption()},
       {{QStringLiteral("mnuExpenseIncome"), {QStringLiteral("صدور هزينه"), QStringLiteral("صدور درآمد")}},
        {QStringLiteral("mnuProfitLoss"),
         {QStringLiteral("فروش روزانه و سود آني"), QStringLiteral("صورت سود و زيان (دقيق)"),
          QStringLiteral("سود ناخالص ماهانه (تخميني)"), QStringLiteral("سود خالص ماهانه (تخميني)")}}}},
      {Edition::Construction,
       false,
       "ActionMainMenuBar1",
       "CoolBar2",
       {QStringLiteral("ليست پروژه ها"), QStringLiteral("خرج كردها"), QStringLiteral("اشخاص پروژه"),
        QStringLiteral("ليست هزينه ها"), QStringLiteral("ليست مصالح"), QStringLiteral("مانده پروژه"),
        QStringLiteral("چك و حواله"), QStringLiteral("دفترها"), QStringLiteral("برنامه هاي جديد"),
        QStringLiteral("بانك"), exitCaption()},
       {{QStringLiteral("PopupMenu1"),
         {QStringLiteral("چك دريافتي"), QStringLiteral("چك پرداختي"), QStringLiteral("چك خرجي"),
          QStringLiteral("حواله دريافتي"), QStringLiteral("حواله پرداختي"), QStringLiteral("حواله ها و چك ها")}},
        {QStringLiteral("PopupMenu2"), {QStringLiteral("دفتر روزنامه"), QStringLiteral("دفتر كل")}},
        {QStringLiteral("mnuq"), {}}}},
      {Edition::PhotoStudio,
       false,
       "menuBarPhoto",
       "CoolBar1",
       {QStringLiteral("قبض پرسنلي"), et::photoReceiptButton(), QStringLiteral("گزارش قبض ها"),
        QStringLiteral("انبار/خدمات"), QStringLiteral("کارهاي آتي"), QStringLiteral("اقلام مصرفي"),
        QStringLiteral("صدور هزينه"), QStringLiteral("طرف حسابها"), QStringLiteral("صندوق"), QStringLiteral("بانك"),
        et::photoProfitButton(), QStringLiteral("سایر گزارشات\r\nو نمودار"), exitCaption()},
       {{QStringLiteral("mnuPhotoReceipt"),
         {et::saleReceiptItem(), et::purchaseReceiptItem(), et::saleReturnReceiptItem(), et::purchaseReturnReceiptItem()}},
        {QStringLiteral("mnuPhotoProfit"),
         {et::dailySaleItem(), QStringLiteral("گزارش عملكرد استوديو"), et::netProfitItem(), et::grossProfitItem()}}}},
      {Edition::General, true, "ActionMainMenuBar1", "CoolBar3", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(editionName(c.edition)) + (c.restaurant ? " restaurant" : ""));
    openEdition(c.edition, c.restaurant);
    ASSERT_EQ(form->menuBar()->objectName(), QLatin1String(c.bar));
    TRY_EXPECT_TRUE(form->menuBar()->isVisible());
    EXPECT_EQ(form->mainMenuBar()->isVisible(), c.edition != Edition::PhotoStudio);
    EXPECT_EQ(form->toolBar()->objectName(), QLatin1String(c.toolBar));
    QStringList menus;
    for (QAction* top : form->menuBar()->actions()) menus << top->text();
    EXPECT_EQ(menus.contains(menutext::restaurantMenu()), c.restaurant) << menus.join(u',').toStdString();
    EXPECT_FALSE(menus.contains(menutext::studioMenu()));
    if (c.edition == Edition::PhotoStudio) {
      for (const QString& own : {et::receiptsMenu(), et::receiptReportsMenu(), et::consumablesMenu(), et::partiesMenu(),
                                 et::servicesMenu()})
        EXPECT_TRUE(menus.contains(own)) << own.toStdString();
    }
    EXPECT_EQ(act("RActTrans")->isVisible(), c.restaurant);
    EXPECT_EQ(act("actprj")->isVisible(), c.edition == Edition::Construction);
    EXPECT_EQ(act("actsell")->isVisible(), c.edition == Edition::PhotoStudio);
    if (c.buttons.isEmpty()) continue;
    QStringList buttons;
    for (QAction* a : form->toolBar()->actions()) buttons << a->iconText();
    EXPECT_EQ(buttons.join(u'|').toStdString(), c.buttons.join(u'|').toStdString());
    for (const auto& [name, items] : c.popups) {
      SCOPED_TRACE(name.toStdString());
      QMenu* popup = nullptr;
      for (QAction* a : form->toolBar()->actions())
        if (a->menu() && a->menu()->objectName() == name) popup = a->menu();
      ASSERT_NE(popup, nullptr);
      if (name == QLatin1String("mnuq")) continue;  // the saved queries, none yet
      QStringList texts;
      for (QAction* item : popup->actions())
        if (!item->isSeparator()) texts << item->text();
      EXPECT_EQ(texts.join(u'|').toStdString(), items.join(u'|').toStdString());
    }
  }
}

// The toolbar's "هزينه/درآمد" drops its popup with the two actions at a click.
TEST_P(MainWindowActions, TheExpenseAndIncomeButtonDropsItsPopup) {
  openEdition(Edition::General);
  ASSERT_TRUE(activate(form.get()));
  QAction* button = act("actExpenseIncomeMenu");
  auto* tool = qobject_cast<QToolButton*>(form->toolBar()->widgetForAction(button));
  ASSERT_NE(tool, nullptr);
  TRY_ASSERT_TRUE(tool->isVisible());
  // The popup runs its own loop until it closes: it is looked at as it shows.
  QMenu* shown = nullptr;
  QList<QAction*> items;
  onNextModal([&](QWidget* w) {
    shown = qobject_cast<QMenu*>(w);
    if (shown) items = shown->actions();
    w->close();
  });
  QTest::mouseClick(tool, Qt::LeftButton);
  TRY_ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->objectName(), QStringLiteral("mnuExpenseIncome"));
  EXPECT_EQ(items, QList<QAction*>({act("actnewexpense"), act("actnewIncome")}));
}

// The photo studio's shortcuts take the place of the design's: F8 opens the
// persons list and "شماره حساب اشخاص" has none.
TEST_P(MainWindowActions, ThePhotoStudioHasItsOwnShortcuts) {
  const std::pair<const char*, const char*> keys[] = {
      {"actkhadamat", "F1"},       {"actsell", "F2"},          {"actPhotoBuy", "F3"},  {"actrepfish", "F4"},
      {"actrepriz", "F6"},         {"actpersons", "F8"},       {"actIncommingWorks", "F10"},
      {"actPhotoRetSell", "Shift+F2"}, {"actPhotoRetBuy", "Shift+F3"}, {"actAccounts", ""}, {"actfooroosh", ""},
      {"actkharid", ""},           {"actmarjoeeas", ""},       {"actmarjoeebe", ""},   {"actLstGhest", ""},
      {"actUnpaidGhests", ""},     {"actkalalist", ""},        {"actfaktors", ""},     {"actProfitLoss", ""}};
  openEdition(Edition::PhotoStudio);
  for (const auto& [name, key] : keys)
    EXPECT_EQ(act(name)->shortcut(), QKeySequence(QString::fromLatin1(key))) << name;
  // No two actions share a key.
  QHash<QKeySequence, QString> taken;
  for (QAction* a : form->actions()) {
    if (a->shortcut().isEmpty() || !a->isVisible()) continue;
    EXPECT_FALSE(taken.contains(a->shortcut())) << a->objectName().toStdString() << " and "
                                                 << taken.value(a->shortcut()).toStdString();
    taken.insert(a->shortcut(), a->objectName());
  }
  // F8 at the main window opens the persons list (its filter dialog first
  // when the settings ask for it).
  writePref(*connections.adc_pref, QStringLiteral("FALSE"), QStringLiteral("mashkhas"), 5);
  ASSERT_TRUE(activate(form.get()));
  pressKey(Qt::Key_F8);
  TRY_EXPECT_EQ(openChildren<PersonsListWindow>(), 1);
}

// The related programs stand in the menu with a database server only.
TEST_P(MainWindowActions, RelatedProgramsNeedADatabaseServer) {
  openEdition(Edition::General);
  QMenu* other = form->menu(menutext::otherOptionsMenu());
  QAction* related = nullptr;
  for (QAction* a : other->actions())
    if (a->menu() && a->menu()->title() == shelltext::relatedPrograms()) related = a;
  ASSERT_NE(related, nullptr);
  EXPECT_EQ(related->isVisible(), GetParam() == Engine::PostgreSQL);
  EXPECT_TRUE(related->menu()->actions().contains(act("Action14")));
  EXPECT_TRUE(related->menu()->actions().contains(act("Action15")));
}

// Two sale windows show the same next number; only a save takes it.
TEST_P(MainWindowActions, TwoSaleWindowsShowTheSameNextNumber) {
  openEdition(Edition::General);
  const QString expected = peekInvoiceNumber(db(), InvoiceCounter::Foorosh);
  const QVariant stored = db().scalar(QStringLiteral("SELECT foorosh FROM WFakNums WHERE akey = 1"));
  act("actfooroosh")->trigger();
  act("actfooroosh")->trigger();
  QList<InvoiceWindow*> sales;
  for (QWidget* w : childWidgets())
    if (auto* invoice = qobject_cast<InvoiceWindow*>(w)) sales << invoice;
  ASSERT_EQ(sales.size(), 2);
  for (InvoiceWindow* sale : sales) {
    EXPECT_EQ(sale->Faknum->text().toStdString(), expected.toStdString());
    EXPECT_EQ(sale->windowTitle().toStdString(), "فروش");
  }
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT foorosh FROM WFakNums WHERE akey = 1")), stored);
}

// With "anbar" record 4 false the goods list opens filtered by its stored
// settings without showing its dialog; true shows the dialog first.
TEST_P(MainWindowActions, TheGoodsListOpensFilteredWithoutItsDialogWhenSoSet) {
  openEdition(Edition::General);
  for (const auto& [name, group] : {std::pair{"شیر", "لبنیات"}, std::pair{"نان", "نانوایی"}, std::pair{"ماست", "لبنیات"}})
    db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum, gooroh) VALUES (?, '0', ?)"),
              {QString::fromUtf8(name), QString::fromUtf8(group)});
  {
    TestTransaction tx(db());
    for (const char* group : {"لبنیات", "نانوایی"}) addGroupIfMissing(db(), GroupKind::Goods, QString::fromUtf8(group));
    tx.commit();
  }
  GoodsFilterChoices filter;
  filter.groupOn = true;
  filter.group = QStringLiteral("لبنیات");
  for (bool autoShow : {false, true}) {
    SCOPED_TRACE(autoShow);
    filter.autoShow = autoShow;
    saveGoodsFilter(*connections.adc_pref, filter);
    QStringList modals;
    {
      ModalWatcher watcher([&](QWidget* w) {
        modals << QString::fromLatin1(w->metaObject()->className());
        if (auto* dialog = qobject_cast<GoodsFilterDialog*>(w)) dialog->btnokClick();
      });
      act("actanbar")->trigger();
    }
    EXPECT_EQ(modals.join(u',').toStdString(), autoShow ? "GoodsFilterDialog" : "");
    GoodsListWindow* list = GoodsListWindow::instance();
    ASSERT_NE(list, nullptr);
    TRY_EXPECT_EQ(list->model()->rowCount(), 2);
  }
}

// Opening a list again frees the open one: one window of each list.
TEST_P(MainWindowActions, OpeningAListAgainLeavesOneWindow) {
  openEdition(Edition::General);
  for (const auto& [list, key] : {std::pair{"mashkhas", 5}, std::pair{"anbar", 4}, std::pair{"faktor", 2},
                                  std::pair{"kalalist", 2}})
    writePref(*connections.adc_pref, QStringLiteral("FALSE"), QString::fromLatin1(list), key);
  WalkMessages messages;
  for (const char* name : {"actanbar", "actbank", "actpersons", "actpossesion", "actfaktors", "actkalalist",
                           "actcheckd", "actdaily", "actexpenselist", "actLstQuery"}) {
    SCOPED_TRACE(name);
    {
      ModalWatcher watcher([](QWidget*) {});  // a filter dialog that asks first is closed
      act(name)->trigger();
      act(name)->trigger();
    }
    if (form->mdiArea()->subWindowList().isEmpty()) continue;  // a window of its own (the saved queries)
    TRY_EXPECT_EQ(form->mdiArea()->subWindowList().size(), 1);
    form->mdiArea()->closeAllSubWindows();
    TRY_EXPECT_TRUE(form->mdiArea()->subWindowList().isEmpty());
  }
}

// Every handler bound at start-up first shows today's date, the working date
// while one is fixed, in the main window's caption.
TEST_P(MainWindowActions, EveryHandlerShowsTodaysWorkingDateInTheCaption) {
  const std::pair<Edition, const char*> handlers[] = {
      {Edition::General, "actanbar"},         {Edition::General, "actbank"},     {Edition::General, "actpersons"},
      {Edition::General, "actfooroosh"},      {Edition::Construction, "actprj"}, {Edition::PhotoStudio, "actkhadamat"},
      {Edition::General, "actexit"}};
  WalkMessages messages;
  for (const auto& [edition, name] : handlers) {
    SCOPED_TRACE(name);
    openEdition(edition);
    writePref(*connections.adc_pref, QStringLiteral("FALSE"), QStringLiteral("mashkhas"), 5);
    writePref(*connections.adc_pref, QStringLiteral("FALSE"), QStringLiteral("anbar"), 4);
    ASSERT_TRUE(Session::instance().setWorkingDate(QStringLiteral("1403/12/29")));
    form->setWindowTitle(QString());
    {
      ModalWatcher watcher([](QWidget*) {});
      act(name)->trigger();
    }
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("1403/12/29"))) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->windowTitle().endsWith(sessiontext::administrator()));
    if (edition == Edition::PhotoStudio) {
      auto& receipt = PersonnelReceiptWindow::shared(db(), form.get());
      TRY_EXPECT_TRUE(receipt.isVisible());
      receipt.close();
    }
    Session::instance().clearWorkingDate();
  }
}

INSTANTIATE_ENGINES(MainWindowActions);
