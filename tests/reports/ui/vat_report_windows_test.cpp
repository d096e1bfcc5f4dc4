// The VAT reports and the parties' tax identity windows, offscreen on real
// databases, reached through the main window's actions and the registry and
// typed into through the focused control.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "books/first_year_fixture.h"
#include "books/menu_texts.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/settings/data_folder.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/date_range_dialog.h"
#include "foundation/window_registry.h"
#include "persons/person_texts.h"
#include "persons/ui/person_widgets.h"
#include "persons/ui/tax_identity_dialog.h"
#include "reports/report_windows.h"
#include "reports/ui/reports_installer.h"
#include "reports/ui/tax_parties_windows.h"
#include "reports/ui/vat_report_windows.h"
#include "reports/vat_report_texts.h"
#include "reports/vat_texts.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

// Drives the VAT reports and the tax parties windows as a user would and compares what they show
// with rows planted in the database. SetUp stores the 1403 rates (6, 3 and a threshold of 1000)
// before the host window exists, and the tests plant goods, invoice rows and parties through the
// helpers here. The reports open as modal dialogs, so a test registers a driver with onNextModal
// before it triggers the action, and the checks run inside that driver while the trigger call
// waits. The parties windows are single instances found through instance(). The working date, the
// VAT cache and the data folder are process-wide state, hence the resets in TearDown.
class VatReportWindowsTest : public FirstYearTest {
 protected:
  // The order matters: the working date and the rates are in place before the host is built and
  // the reports installed. The VAT cache is dropped before the insert, so nothing read by an
  // earlier test survives, and again after it, so the next read finds the new row.
  void SetUp() override {
    FirstYearTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    setWorkingDate(QStringLiteral("1403/05/06"));
    forgetVATInfoCache();
    VatRateTable(db(), -1, QStringLiteral("1403"), 6, 3, 1000, 1).insertRow();
    forgetVATInfoCache();
    host = std::make_unique<TestHost>(db(), nullptr);
    installReports(*host);
    host->show();
  }
  // The two parties windows are closed first, while the host and the database they were opened on
  // still exist. The cache and the working date outlive a test, so they are reset here or the next
  // test would inherit them.
  void TearDown() override {
    if (MandatoryPartiesWindow::instance()) MandatoryPartiesWindow::instance()->close();
    if (TaxPartiesWindow::instance()) TaxPartiesWindow::instance()->close();
    closeHost(host);
    forgetVATInfoCache();
    setWorkingDate(QString());
    FirstYearTest::TearDown();
  }
  // Plants an article with the given VAT type and returns its generated key, which row() needs as
  // kalacode. In these tests type 1 means the tax is contained in the price and type 0 means
  // exempt.
  qint64 good(const QString& kala, int type) {
    return db().insertReturningKey(planted, 
        QStringLiteral("INSERT INTO anbar (kala, anbarnum, gooroh, VATType, tedad, ghymat) VALUES (?, '1', 'g', ?, 0, 0)"),
        {kala, type}, QStringLiteral("cod"));
  }
  // Plants one invoice line under a fresh fakcode, which also serves as the invoice number. ghymat
  // is the unit price the per-row report multiplies by tedad; ghymat_2 is a separate price column.
  // The table name goes in through arg() because SQL cannot bind an identifier, and passing
  // bfaktorl instead of faktorl makes the line an archived one.
  void row(const QString& kind, const QString& kala, qint64 code, double tedad, double ghymat, double ghymat2,
           const QString& tarikh, double vat = 0, const QString& table = QStringLiteral("faktorl")) {
    ++fakcode_;
    db().exec(planted, QStringLiteral("INSERT INTO %1 (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, vahed, "
                             "kalacode, esm, gooroh, rowDiscount, VATVal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'u', ?, "
                             "'p1', 'g', 0, ?)")
                  .arg(table),
              {fakcode_, fakcode_, kind, kala, tedad, ghymat, ghymat2, tarikh, code, vat});
  }
  // Creates a party in both tables the windows join: mashkhas for the name and address,
  // PersonExtraInfo for the tax identity. The national code starts out blank, so a test can tell a
  // stored code from a refused one. The first party gets code 401.
  qint64 party(const QString& name, const QString& address = QStringLiteral("street of the party")) {
    const qint64 id = ++code_;
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh, address) VALUES (?, ?, 0, ?)"),
              {id, name, address});
    db().exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (personId, cityId, personKind, buyerKind, nationalCode, "
                             "initialName, lastName) VALUES (?, 1701000, 0, 1, '', 'i', 'l')"),
              {id});
    return id;
  }
  // Plants a purchase invoice head whose total is what the mandatory list holds against the year's
  // threshold. The party is linked by name, not by code, so the name must be spelled as it was
  // given to party().
  void purchaseInvoice(const QString& person, double total) {
    db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, naghd, "
                             "mondehfkh, gn) VALUES (?, ?, 1, ?, '1403/02/05-10:00:00', ?, 0, 0, 0)"),
              {++fakcode_, words::invoicePurchase(), person, total});
  }
  // Types a range into the date-range dialog that `w` is and presses OK.
  static void typeRange(QWidget* w, const QString& from, const QString& to) {
    // The fatal assertion leaves only this helper, not the calling test; callers notice a wrong
    // dialog through the flags and values they check afterwards.
    auto* d = qobject_cast<DateRangeDialog*>(w);
    ASSERT_NE(d, nullptr);
    focusOn(d->edtt1);
    typeText(from);
    focusOn(d->edtt2);
    typeText(to);
    pressButton(d->BitBtn1);
  }
  // Reads through the view's own model, so a filtered grid yields just the rows it shows, in the
  // order it shows them.
  static QStringList column(QTableView* view, int c) {
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(); ++r) texts << view->model()->index(r, c).data().toString();
    return texts;
  }

  QTemporaryDir dir;
  std::unique_ptr<TestHost> host;
  // Incremented before use, so after row() or purchaseInvoice() it still holds the key of the line
  // just planted; the per-row test relies on that to alter its last row.
  qint64 fakcode_ = 800;
  qint64 code_ = 400;
};

// Looks at the direct entries only, not at nested submenus, and returns null when no title
// matches; callers assert on that before using the menu.
QMenu* submenuOf(QMenu* menu, const QString& title) {
  for (QAction* a : menu->actions())
    if (a->menu() && a->menu()->title() == title) return a->menu();
  return nullptr;
}

}  // namespace

TEST_P(VatReportWindowsTest, TheActionsStandInTheTaxMenus) {
  QMenu* accounting = host->menu(menutext::accountingMenu());
  QMenu* vat = submenuOf(accounting, vrtext::vatReportMenu());
  ASSERT_NE(vat, nullptr);
  // Compares the whole list, so both the order and the absence of further entries are checked. The
  // old tax menu below is tested with contains() instead, because it also holds actions of other
  // windows.
  EXPECT_EQ(vat->actions(), QList<QAction*>({host->action("actVAT3Sell"), host->action("actVAT3Buy")}));
  QMenu* old = submenuOf(accounting, vattext::oldTaxMenu());
  ASSERT_NE(old, nullptr);
  for (const char* name : {"actFinDep_Sell", "actFinDep_buy", "actFinDep_personDetails"})
    EXPECT_TRUE(old->actions().contains(host->action(QString::fromLatin1(name)))) << name;
  EXPECT_EQ(host->action("actFinDep_Sell")->text(), vrtext::sellAction());
  EXPECT_EQ(host->action("actFinDep_personDetails")->text(), vrtext::partiesAction());
}

// Runs the purchase report over a small set: a taxable line of 1090, an exempt line of 2 × 300 and
// an archived exempt line dated 1403/04/02. The first trigger must be refused because its range
// covers the archived line; the second, over month 02, opens the report and walks through its
// pages and its range button.
TEST_P(VatReportWindowsTest, ThePurchaseReportOpensYellowAndRefusesAnArchivedRange) {
  ScriptedMessages m;
  const qint64 included = good(QStringLiteral("B"), 1);
  const qint64 exempt = good(QStringLiteral("C"), 0);
  row(words::invoicePurchase(), QStringLiteral("B"), included, 1, 1090, 1090, QStringLiteral("1403/02/05-10:00:00"));
  row(words::invoicePurchase(), QStringLiteral("C"), exempt, 2, 300, 300, QStringLiteral("1403/02/06-10:00:00"));
  row(words::invoicePurchase(), QStringLiteral("C"), exempt, 1, 500, 500, QStringLiteral("1403/04/02-10:00:00"),
      0, QStringLiteral("bfaktorl"));

  // A range holding archived rows: refused, and no report opens.
  bool reportOpened = false;
  onNextModal([&](QWidget* w) {
    typeRange(w, QStringLiteral("14030401"), QStringLiteral("14030410"));
    // Registered from inside the range dialog's driver, because the report would open only after
    // that dialog has closed. If it did open, the flag would turn true and the test would fail.
    onNextModal([&](QWidget*) { reportOpened = true; });
  });
  host->action("actFinDep_buy")->trigger();
  EXPECT_EQ(m.last(), vrtext::archivedRange());
  EXPECT_FALSE(reportOpened);
  // The inner driver was never used, since no report opened. Left pending, it would take the next
  // modal dialog, which is the range dialog of the second run, and the real checks would be
  // skipped.
  dropPendingModalDrivers();

  bool checked = false;
  onNextModal([&](QWidget* w) {
    typeRange(w, QStringLiteral("14030201"), QStringLiteral("14030231"));
    onNextModal([&](QWidget* shown) {
      auto* r = qobject_cast<VatTypeReportWindow*>(shown);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->windowTitle(), QStringLiteral("گزارش خرید و مرجوعی به"));
      // The totals page, yellow, with the purchase labels.
      EXPECT_EQ(r->PageControl1->currentIndex(), int(kVatPageTotals));
      EXPECT_TRUE(r->pgTotals->styleSheet().contains(QStringLiteral("rgb(255, 255, 91)")));
      EXPECT_TRUE(r->pnlTop->styleSheet().contains(QStringLiteral("rgb(255, 255, 91)")));
      QStringList labels;
      for (QLabel* l : r->pgTotals->findChildren<QLabel*>()) labels << l->text();
      EXPECT_TRUE(labels.contains(QStringLiteral("خريد کل کالاهاي مشمول ماليات بر ارزش افزوده")));
      EXPECT_TRUE(labels.contains(QStringLiteral("(با کسر مرجوعي به)")));
      // The included price is split by the rates 6 and 3: 1090 / 1.09 = 1000, of which 6% is 60
      // and 3% is 30. The exempt total is 2 × 300 = 600.
      EXPECT_EQ(r->edtTotalSell->text(), QStringLiteral("1,000"));
      EXPECT_EQ(r->edtTotalVAT->text(), QStringLiteral("60"));
      EXPECT_EQ(r->edtTotalMuni->text(), QStringLiteral("30"));
      EXPECT_EQ(r->edtTotalFree->text(), QStringLiteral("600"));
      EXPECT_EQ(r->edtVATPercent->text(), QStringLiteral("6"));
      // The taxable page: the included row split into 1000, 60, 30 and 1090.
      r->PageControl1->setCurrentIndex(kVatPageTaxable);
      EXPECT_TRUE(r->pnlTop->text().startsWith(QStringLiteral("خرید مشمول")));
      EXPECT_TRUE(r->pnlTop->text().endsWith(QStringLiteral("از 1403/02/01 تا 1403/02/31")));
      VatTypeModel* taxable = r->taxableModel();
      ASSERT_EQ(taxable->rowCount(), 1);
      EXPECT_EQ(taxable->index(0, taxable->columnOf(kVtTotal)).data().toString(), QStringLiteral("1,000"));
      EXPECT_EQ(taxable->index(0, taxable->columnOf(kVtVat)).data().toString(), QStringLiteral("60"));
      EXPECT_EQ(taxable->index(0, taxable->columnOf(kVtMuni)).data().toString(), QStringLiteral("30"));
      EXPECT_EQ(taxable->index(0, taxable->columnOf(kVtFinal)).data().toString(), QStringLiteral("1,090"));
      EXPECT_EQ(r->edtSumPrice->text(), QStringLiteral("1,000"));
      EXPECT_EQ(r->lblSumCaption->text(), QStringLiteral("مجموع خرید"));
      // The exempt page, searched by the article.
      r->PageControl1->setCurrentIndex(kVatPageExempt);
      // The search box and the range button act on the open page, so the exempt grid has to be the
      // active one before anything is typed.
      EXPECT_EQ(r->activeGrid(), r->DBGrid2);
      EXPECT_EQ(r->edtSumTaxFree->text(), QStringLiteral("600"));
      focusOn(r->edtSearch);
      typeText(QStringLiteral("x"));
      // Only the grid's filtered model becomes empty. The exempt model behind it keeps its row,
      // which is why rowCount() is still 1 after the refused range below.
      TRY_EXPECT_EQ(r->DBGrid2->model()->rowCount(), 0);
      // A new range holding archived rows is refused; the old one stays.
      onNextModal([](QWidget* range) { typeRange(range, QStringLiteral("14030301"), QStringLiteral("14030430")); });
      pressButton(r->btnRange);
      EXPECT_EQ(m.last(), vrtext::archivedRange());
      EXPECT_EQ(r->from(), QStringLiteral("1403/02/01"));
      EXPECT_EQ(r->to(), QStringLiteral("1403/02/31"));
      EXPECT_EQ(r->exemptModel()->rowCount(), 1);
      // An empty range shows zeros.
      onNextModal([](QWidget* range) { typeRange(range, QStringLiteral("14030601"), QStringLiteral("14030602")); });
      pressButton(r->btnRange);
      EXPECT_EQ(r->from(), QStringLiteral("1403/06/01"));
      // An accepted range also clears the search text, so a filter typed for the old range cannot
      // hide rows of the new one.
      EXPECT_EQ(r->edtSearch->text(), QString());
      EXPECT_EQ(r->exemptModel()->rowCount(), 0);
      EXPECT_EQ(r->edtSumTaxFree->text(), QStringLiteral("0"));
      checked = true;
      // Closing the report ends its modal loop; until then the trigger call that opened it does
      // not return.
      r->close();
    });
  });
  host->action("actFinDep_buy")->trigger();
  // A failed assertion inside a driver leaves only the driver, and a driver that never ran reports
  // nothing. The flag, set after the last check, proves that the whole walk took place.
  EXPECT_TRUE(checked);
}

// Plants a purchase of 2 × 300 with VAT 60, a return of 1 × 200 with VAT 20 and a third purchase
// that must be left out. The expected figures are 600 bought, 200 returned, 600 - 200 = 400 net
// and 60 - 20 = 40 net VAT. The second price column holds 500 and 250, so a sum taken from the
// wrong column would show up.
TEST_P(VatReportWindowsTest, ThePerRowPurchaseReportSumsTheRowsItShows) {
  ScriptedMessages m;
  row(words::invoicePurchase(), QStringLiteral("Y"), 1, 2, 300, 500, QStringLiteral("1403/05/01-10:00:00"), 60);
  row(words::invoicePurchaseReturn(), QStringLiteral("Y"), 1, 1, 200, 250, QStringLiteral("1403/05/02-10:00:00"), 20);
  row(words::invoicePurchase(), QStringLiteral("Y"), 1, 1, 300, 300, QStringLiteral("1403/05/03-10:00:00"), 30);
  // Moves the last planted line to the new fiscal year's own party name. The report skips such
  // lines: had it counted this one, there would be three rows and 900 bought.
  db().exec(planted, QStringLiteral("UPDATE faktorl SET esm = ? WHERE fakcode = ?"), {words::personNewFiscalYear(), fakcode_});

  bool checked = false;
  onNextModal([&](QWidget* w) {
    auto* range = qobject_cast<DateRangeDialog*>(w);
    ASSERT_NE(range, nullptr);
    // Preset from 200 days back to today.
    EXPECT_EQ(range->edtt2->text(), QStringLiteral("1403/05/06"));
    pressButton(range->BitBtn1);
    onNextModal([&](QWidget* shown) {
      auto* r = qobject_cast<Vat3ReportWindow*>(shown);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->windowTitle(), vrtext::vat3BuyCaption());
      ASSERT_EQ(r->model()->rowCount(), 2);
      EXPECT_EQ(column(r->gSell, kV3Price), QStringList({QStringLiteral("300"), QStringLiteral("200")}));
      EXPECT_EQ(r->edtSumSell->text(), QStringLiteral("600"));
      EXPECT_EQ(r->edtSumRetSell->text(), QStringLiteral("200"));
      EXPECT_EQ(r->edtFinalSell->text(), QStringLiteral("400"));
      EXPECT_EQ(r->edtFinalVAT->text(), QStringLiteral("40"));
      // Every row selected adds up to the totals.
      r->gSell->selectAll();
      r->showSelectedSums();
      // The selected sums subtract returns just as the totals do, so selecting both rows must give
      // the same 400 and 40.
      EXPECT_EQ(m.last(), vrtext::vat3SelectedSumText(QStringLiteral("400"), QStringLiteral("40")));
      checked = true;
      r->close();
    });
  });
  host->action("actVAT3Buy")->trigger();
  EXPECT_TRUE(checked);
}

// The two parties sit on either side of the threshold of 1000 from SetUp: a total of exactly 1000
// puts the seller on the list, 999 keeps the other off it. The test then types a bad code and a
// good one into the grid and compares the screen with the database after each.
TEST_P(VatReportWindowsTest, TheMandatoryListTakesOnlyAValidCode) {
  ScriptedMessages m;
  const qint64 seller = party(QStringLiteral("seller"));
  purchaseInvoice(QStringLiteral("seller"), 1000);
  party(QStringLiteral("small"));
  purchaseInvoice(QStringLiteral("small"), 999);
  ASSERT_TRUE(WindowRegistry::open(kTaxMandatoryPartiesWindow));
  MandatoryPartiesWindow* w = MandatoryPartiesWindow::instance();
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  ASSERT_EQ(column(w->DBGrid1, kMcName), QStringList({QStringLiteral("seller")}));
  EXPECT_FALSE(w->model()->flags(w->model()->index(0, kMcName)) & Qt::ItemIsEditable);

  activate(w);
  focusOn(w->DBGrid1);
  // The window itself puts the current cell on the national code, the column to be filled in, so
  // typing may begin without moving the cursor.
  TRY_ASSERT_EQ(w->DBGrid1->currentIndex().column(), int(kMcNationalCode));
  typeText(QStringLiteral("123"));
  // Typing opens the cell editor, and indexWidget() returns the open editor of a cell or null when
  // there is none. Waiting for it makes sure that Enter reaches the editor and not the bare grid.
  TRY_ASSERT_NE(w->DBGrid1->indexWidget(w->DBGrid1->currentIndex()), nullptr);
  pressKey(Qt::Key_Return);
  // Refused: the message, nothing stored, the edit open again on the code typed.
  TRY_EXPECT_TRUE(m.wasShown(persontext::badNationalCode()));
  // The refused edit opens a new editor, so it is fetched again by its cell and not kept from
  // before the refusal.
  TRY_ASSERT_NE(w->DBGrid1->indexWidget(w->model()->index(0, kMcNationalCode)), nullptr);
  auto* editor = qobject_cast<QLineEdit*>(w->DBGrid1->indexWidget(w->model()->index(0, kMcNationalCode)));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("123"));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT nationalCode FROM PersonExtraInfo WHERE personId = ?"), {seller}).toString(),
            QString());
  TRY_ASSERT_EQ(QApplication::focusWidget(), editor);
  // Without the selection the new digits would be added to the 123 still standing there.
  editor->selectAll();
  // Typed in Persian digits, yet stored as Latin ones. The number also satisfies the national
  // code's check digit: the weighted sum of its first nine digits is 210, which leaves 1 on
  // division by 11, and 1 is its last digit.
  typeText(QStringLiteral("۱۲۳۴۵۶۷۸۹۱"));
  // The editor is still open when the button is pressed, so saving has to take in the unfinished
  // edit as well.
  pressButton(w->BitBtn1);  // "ذخيره اطلاعات"
  TRY_EXPECT_EQ(
      db().scalar(QStringLiteral("SELECT nationalCode FROM PersonExtraInfo WHERE personId = ?"), {seller}).toString(),
      QStringLiteral("1234567891"));
  // Storing a code also stamps the moment of entry; the date part is the working date of SetUp,
  // not the computer's clock.
  EXPECT_TRUE(db().scalar(QStringLiteral("SELECT nationalCodeInDate FROM PersonExtraInfo WHERE personId = ?"), {seller})
                  .toString()
                  .startsWith(QStringLiteral("1403/05/06-")));
  pressButton(w->BitBtn2);  // closes; the export is tried again
  // The instance pointer becomes null only once the window is gone, so this waits for it; w must
  // not be used from here on.
  TRY_EXPECT_EQ(MandatoryPartiesWindow::instance(), nullptr);
}

// Opens the parties window with a search text already given and edits the party found twice: once
// through Enter in the search box, ending in Cancel, and once through the button, ending in OK.
// The database is read after both to show which of the two wrote to it.
TEST_P(VatReportWindowsTest, ThePartiesWindowEditsOnePartyThroughTheIdentityDialog) {
  ScriptedMessages m;
  party(QStringLiteral("alpha"));
  const qint64 beta = party(QStringLiteral("beta"), QStringLiteral("old street 1"));
  ASSERT_TRUE(WindowRegistry::open(kTaxPartiesWindow, QStringLiteral("beta")));
  TaxPartiesWindow* w = TaxPartiesWindow::instance();
  ASSERT_NE(w, nullptr);
  TRY_ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(w->edtSearch->text(), QStringLiteral("beta"));
  // The argument passed to the registry becomes the search text, so alpha is filtered out although
  // it is in the database.
  EXPECT_EQ(column(w->DBGrid1, kTpName), QStringList({QStringLiteral("beta")}));
  EXPECT_EQ(column(w->DBGrid1, kTpPersonKind), QStringList({QStringLiteral("حقیقی")}));

  // Cancel changes nothing.
  bool cancelled = false;
  // Registered before Enter is pressed, because Enter in the search box opens the dialog and waits
  // for it to close.
  onNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<TaxIdentityDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->edtFullName->text(), QStringLiteral("beta"));
    focusOn(dialog->edtNationalCode);
    typeText(QStringLiteral("1234567891"));
    pressButton(dialog->btncan);
    cancelled = true;
  });
  activate(w);
  focusOn(w->edtSearch);
  pressKey(Qt::Key_Return);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT nationalCode FROM PersonExtraInfo WHERE personId = ?"), {beta}).toString(),
            QString());

  // OK stores the identity and writes its address back to the party.
  bool saved = false;
  onNextModal([&](QWidget* d) {
    auto* dialog = qobject_cast<TaxIdentityDialog*>(d);
    ASSERT_NE(dialog, nullptr);
    focusOn(dialog->edtNationalCode);
    typeText(QStringLiteral("1234567891"));
    focusOn(dialog->memaddress);
    dialog->memaddress->selectAll();
    // The quotation marks check that the address passes through the dialog and the SQL unchanged.
    typeText(QStringLiteral("new \"street\" 2"));
    pressButton(dialog->btnOK);
    saved = true;
  });
  pressButton(w->btnChg);
  EXPECT_TRUE(saved);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT nationalCode FROM PersonExtraInfo WHERE personId = ?"), {beta}).toString(),
            QStringLiteral("1234567891"));
  // The address belongs to the party's own record in mashkhas, whereas the national code goes to
  // PersonExtraInfo, so one OK has to write to both tables.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT address FROM mashkhas WHERE code = ?"), {beta}).toString(),
            QStringLiteral("new \"street\" 2"));
  EXPECT_EQ(column(w->DBGrid1, kTpAddress), QStringList({QStringLiteral("new \"street\" 2")}));
  // This is a row of the underlying model, not of the filtered grid, so it can be handed to
  // model()->row() directly. It must still point at beta after the save has refreshed the list.
  ASSERT_GE(w->currentSourceRow(), 0);
  EXPECT_EQ(w->model()->row(w->currentSourceRow()).personId, beta);
  activate(w);
  pressKey(Qt::Key_Escape);
  TRY_EXPECT_EQ(TaxPartiesWindow::instance(), nullptr);
}

// Parameterized tests run only for the parameters instantiated here; without this line none of the
// bodies above would be executed.
INSTANTIATE_ENGINES(VatReportWindowsTest);
