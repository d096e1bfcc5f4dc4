// The keyboard after a new fiscal year made through the file menu's command,
// its questions answered as a user answers them (the program's own dialogs):
// the main window holds the keyboard again at once, with no click, so that
// F1 opens the sale and the name typed next reaches the buyer's picker.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/installers.h"
#include "books/fiscal_year.h"
#include "books/session_texts.h"
#include "fiscal/ui/new_year_window.h"
#include "foundation/settings/settings_new_pref.h"
#include "goods/goods_search.h"
#include "invoicing/ui/invoice_window.h"
#include "persons/ui/person_picker_dialog.h"
#include "shell/ui/main_window_fixture.h"
#include "shell/ui/shell_actions.h"
#include "support/test_transactions.h"
#include "support/ui/real_dialogs.h"
#include "support/ui/widget_test_helper.h"

namespace {

QString g_keysAfterNewYearToday;

class KeysAfterNewYear : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (IsSkipped()) return;
    // A year begun last spring; today lies in the next solar year.
    g_keysAfterNewYearToday = QStringLiteral("1403/02/01");
    FiscalYearGuard::setClock([] { return g_keysAfterNewYearToday; }, [] { return QStringLiteral("10:00:00"); });
    logInAs(sessiontext::administrator());
    FiscalYearGuard::createFirstYear(*connections.adc, QStringLiteral("1403"));
    g_keysAfterNewYearToday = QStringLiteral("1404/01/15");
    // The reminder of a new solar year would stand before the sale.
    setShowNewYearHint(false);
    connections.adc->exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,saghf,gooroh) VALUES (12,?,0,0,'g')"),
                          {QStringLiteral("علی")});
  }
  void TearDown() override {
    if (form) form->mdiArea()->closeAllSubWindows();
    GoodsSearchSet::shared().close();
    setShowNewYearHint(true);
    FiscalYearGuard::resetClock();
    MainWindowFixture::TearDown();
  }
  QTemporaryDir backups_;
};

// Answers the next message dialog with Enter; `then` first sets up what
// answers the one after it.
void enterOnNextMessage(std::function<void()> then) {
  onNextModalWhen([](QWidget* shown) { return !qobject_cast<NewYearWindow*>(shown); },
                  [then](QWidget*) {
                    if (then) then();
                    pressKey(Qt::Key_Return);
                  });
}

TEST_P(KeysAfterNewYear, TheMainWindowHoldsTheKeyboardAtOnce) {
  installSubsystems(mainWindow());
  form->shellActions()->placeInMenus();
  form->applyEditionLayout();
  ASSERT_TRUE(activate(form.get()));
  RealDialogs dialogs;
  const QString backup = backups_.filePath(QStringLiteral("closing"));
  onNextModal([&](QWidget* shown) {
    auto* w = qobject_cast<NewYearWindow*>(shown);
    ASSERT_NE(w, nullptr);
    w->setBackupChooser([&](const QString&) { return backup; });
    // "Take a backup first", "the backup is saved", "the new year is made":
    // the last closes the window at once.
    enterOnNextMessage([] { enterOnNextMessage([] { enterOnNextMessage(nullptr); }); });
    pressButton(w->btnCreateNewYear);
  });
  form->action(QStringLiteral("actNewYear"))->trigger();
  ASSERT_EQ(FiscalYearGuard::getActiveYearName(*connections.adc), QStringLiteral("1404"));

  // No click: the main window has the keyboard again.
  TRY_ASSERT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(form.get()));
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  pressKey(Qt::Key_F1);
  InvoiceWindow* sale = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    QMdiSubWindow* child = form->mdiArea()->activeSubWindow();
    sale = child ? qobject_cast<InvoiceWindow*>(child->widget()) : nullptr;
    return sale != nullptr;
  })) << "F1 opened no sale";
  TRY_ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(sale->esm));
  QString searched;
  onNextModal([&](QWidget* shown) {
    auto* picker = qobject_cast<PersonPickerDialog*>(shown);
    ASSERT_NE(picker, nullptr);
    searched = picker->cmbesm->text();
    pressKey(Qt::Key_Return);
  });
  typeQueued(QStringLiteral("علی"));
  TRY_EXPECT_EQ(sale->esm->currentText(), QStringLiteral("علی"));
  EXPECT_EQ(searched, QStringLiteral("علی"));
}

INSTANTIATE_ENGINES(KeysAfterNewYear);

}  // namespace
