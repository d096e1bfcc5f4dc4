// The per-year VAT settings and the tax report switch on real databases: the
// save service's checks, the year's row, the old-style VAT switched with it,
// the seasonal report flag, and the administrator rule of the services.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <atomic>
#include <functional>

#include "books/first_year_fixture.h"
#include "books/stored_words.h"
#include "books/vat_rates.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_new_pref.h"
#include "reports/vat_settings.h"
#include "reports/vat_texts.h"
#include "foundation/db/changed_by_others.h"
#include "foundation/db/db_texts.h"
#include "support/scripted_messages.h"
#include "support/test_transactions.h"

namespace {

// Handed to the services as the current day, so the tests do not depend on the clock. Its year is
// also the default year of form(), which keeps the question about another year away unless a test
// asks for it.
const QString kVatToday = QStringLiteral("1403/05/06");

class VatSettingsTest : public FirstYearTest {
 protected:
  // The cached rates and the report flag are read without going through this test's tables alone,
  // so both are reset by hand at the start and again in TearDown. Tests that expect the flag to be
  // off rely on this.
  void SetUp() override {
    FirstYearTest::SetUp();
    forgetVATInfoCache();
    setTTMSRepEnabled(false);
  }
  void TearDown() override {
    forgetVATInfoCache();
    setTTMSRepEnabled(false);
    FirstYearTest::TearDown();
  }
  // Stays at zeros when the year has no row; `rows` tells that apart from a row that holds zeros.
  struct StoredYear {
    int rows = 0;
    double vat = 0, muni = 0, limit = 0;
    int confirmed = 0;
  };
  // Reads the table directly and past the rate cache. Each row found raises `rows` by one and
  // replaces the values, so a duplicated year shows as a count of 2.
  StoredYear stored(const QString& year) {
    QSqlQuery q = db().query(QStringLiteral("SELECT vVAT, vMuni, vLimit, vConfirmed FROM VATInfo WHERE vYear = ?"), {year});
    StoredYear s;
    while (q.next()) s = {s.rows + 1, q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toInt()};
    return s;
  }
  // Registrations of the VAT pseudo-article, per automatic-row table.
  QList<int> registrations() {
    // The counts come in the order buy, sell, buy returns, sell returns. The article is looked up
    // by name, so four zeros can mean that it is not registered or that it does not exist.
    QList<int> r;
    for (const char* t : {"NAutoRowBuy", "NAutoRowSell", "NAutoRowRevBuy", "NAutoRowRevSell"})
      r << count(QStringLiteral("SELECT count(*) FROM %1 WHERE Kalakey IN (SELECT cod FROM anbar WHERE kala = ?)")
                     .arg(QLatin1String(t)),
                 {words::articleVat()});
    return r;
  }
  // Builds a form with VAT enabled and with no earlier read attached, so a save from it is not
  // compared with the row as it was read. The tests for stale reads fill in asRead themselves.
  static VatSettingsForm form(const QString& vat, const QString& muni, bool ttms, const QString& limit,
                              const QString& year = QStringLiteral("1403")) {
    return VatSettingsForm{true, year, vat, muni, ttms, limit, std::nullopt};
  }
};

}  // namespace

TEST_P(VatSettingsTest, SaveChecksTheFieldsInOrderAndStoresTheConfirmedYear) {
  // The stored values are left out for a refused case, where they are not looked at.
  struct Case {
    const char* name;
    VatSettingsForm form;
    QString refusal;  // empty: saved
    VatSettingsField focus;
    double vat = 0, muni = 0, limit = 0;  // stored when saved
  };
  // The cases sit on the limits. VAT must be above 0 and at most 90, and so must its sum with the
  // levy: 89.5 + 0.5 = 90 passes, while 90 + 1 = 91 is refused at the levy field. A levy of 0 is
  // fine but an empty one is not. The threshold must be above 1000, which counts only with the tax
  // report on; with it off, the typed 1,000 is stored as 0.
  const QList<Case> cases = {
      {"levy 0 with VAT 1", form("1", "0", false, "0"), {}, VatSettingsField::None, 1, 0, 0},
      {"VAT 0", form("0", "3", false, "0"), vattext::percentsWrong(), VatSettingsField::Vat},
      {"VAT over 90", form("91", "0", false, "0"), vattext::percentsWrong(), VatSettingsField::Vat},
      {"sum 91", form("90", "1", false, "0"), vattext::percentsWrong(), VatSettingsField::Muni},
      {"sum 90", form("89.5", "0.5", false, "0"), {}, VatSettingsField::None, 89.5, 0.5, 0},
      {"threshold exactly 1000", form("9", "3", true, "1,000"), vattext::limitWrong(), VatSettingsField::Limit},
      {"threshold with TTMS cleared", form("9", "3", false, "1,000"), {}, VatSettingsField::None, 9, 3, 0},
      {"threshold 1001", form("9", "3", true, "1,001"), {}, VatSettingsField::None, 9, 3, 1001},
      {"Persian digits", form("۹", "۳", true, "۵۰۰,۰۰۰", "۱۴۰۳"), {}, VatSettingsField::None, 9, 3, 500000},
      {"levy missing", form("9", "", false, "0"), vattext::fillEverything(), VatSettingsField::Muni},
      {"year missing", form("9", "3", false, "0", ""), vattext::fillEverything(), VatSettingsField::Year},
      {"year of three digits", form("9", "3", false, "0", "403"), vattext::yearFourDigits(), VatSettingsField::Year},
      {"year of letters", form("9", "3", false, "0", "14a3"), vattext::yearNotDigits(), VatSettingsField::Year},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the rates are cleared between cases. The pseudo-article and its registrations stay from
    // the first save, so the ones expected below also show that saving again adds no second
    // registration.
    db().exec(planted, QStringLiteral("DELETE FROM VATInfo"));
    forgetVATInfoCache();
    ScriptedMessages m;
    // The question is scripted only for a case that should be saved; a bad field has to be refused
    // before anything is asked.
    if (c.refusal.isEmpty()) m.expect(vattext::confirmStart(), MR_YES);
    const VatSettingsResult r = saveVatSettings(db(), c.form, kVatToday);
    if (!c.refusal.isEmpty()) {
      EXPECT_FALSE(r.saved);
      // The focus names the field the window should go back to.
      EXPECT_EQ(r.focus, c.focus);
      EXPECT_EQ(m.last(), c.refusal);
      EXPECT_EQ(stored(QStringLiteral("1403")).rows, 0);
      continue;
    }
    ASSERT_TRUE(r.saved);
    const StoredYear s = stored(QStringLiteral("1403"));
    EXPECT_EQ(s.rows, 1);
    EXPECT_DOUBLE_EQ(s.vat, c.vat);
    EXPECT_DOUBLE_EQ(s.muni, c.muni);
    EXPECT_DOUBLE_EQ(s.limit, c.limit);
    EXPECT_EQ(s.confirmed, 1);
    // The flag follows the form in both directions, so a save with the report cleared also turns
    // off what an earlier case turned on.
    EXPECT_EQ(getTTMSRepEnabled(), c.form.ttms);
    EXPECT_TRUE(m.wasShown(vattext::vatSwitchedOn()));
    EXPECT_EQ(registrations(), QList<int>({1, 1, 1, 1}));
  }
}

TEST_P(VatSettingsTest, TheQuestionNamesWhatIsStoredAndNoMeansNothing) {
  ScriptedMessages m;
  m.expect(vattext::confirmStart(), MR_NO);
  EXPECT_FALSE(saveVatSettings(db(), form("9", "3", true, "2,000,000"), kVatToday).saved);
  // The script is given only the start of the question, and the full text shown is checked here:
  // the year, both percents and the threshold with its separators.
  EXPECT_EQ(m.shown().last(), vattext::confirmStart() + QStringLiteral(
                                                           "سال شمسی: 1403\r\nارزش افزوده: 9 درصد\r\nعوارض: 3 درصد\r\n"
                                                           "مبلغ حد نصاب: 2,000,000 ریال"));
  m.expect(vattext::confirmStart(), MR_NO);
  EXPECT_FALSE(saveVatSettings(db(), form("9", "3", false, "0"), kVatToday).saved);
  // With the report off, the question ends by saying so.
  EXPECT_TRUE(m.last().endsWith(QStringLiteral("\r\n*گزارش TTMS غیرفعال باشد*")));
  // Another year than today's asks first; No stops before the confirmation.
  m.expect(vattext::otherYear(), MR_NO);
  // The form says 1404 while today lies in 1403. Only the question about the year is scripted, so
  // going on to the confirmation would bring up one the test has no answer for.
  EXPECT_FALSE(saveVatSettings(db(), form("9", "3", false, "0", "1404"), kVatToday).saved);
  // After three answers of No there is no rate row, no pseudo-article and no registration, so
  // nothing may be written before the last Yes.
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VATInfo")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM anbar")), 0);
  EXPECT_EQ(registrations(), QList<int>({0, 0, 0, 0}));
}

TEST_P(VatSettingsTest, SavingAYearWithARowOverwritesItAndSwitchesVatOnOnce) {
  // The row of 1403 is planted unconfirmed and with other percents, so the save has to replace its
  // values and also confirm it. The row of 1402 is there to show that just one year is written.
  VatRateTable(db(), -1, QStringLiteral("1403"), 5, 5, 0, 0).insertRow();
  VatRateTable(db(), -1, QStringLiteral("1402"), 8, 1, 7000, 1).insertRow();
  // The second round finds the year's row present and VAT already on, which is where a second row
  // or a second pseudo-article would appear.
  for (int round = 0; round < 2; ++round) {
    ScriptedMessages m;
    m.expect(vattext::confirmStart(), MR_YES);
    ASSERT_TRUE(saveVatSettings(db(), form("9", "3", true, "2,000"), kVatToday).saved);
  }
  const StoredYear s = stored(QStringLiteral("1403"));
  EXPECT_EQ(s.rows, 1);
  EXPECT_DOUBLE_EQ(s.vat, 9);
  EXPECT_DOUBLE_EQ(s.muni, 3);
  EXPECT_DOUBLE_EQ(s.limit, 2000);
  EXPECT_EQ(s.confirmed, 1);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("1402")).vat, 8);  // another year stays
  // The pseudo-article is made once, as the VAT switch makes it, and listed once per table.
  QSqlQuery q = db().query(QStringLiteral("SELECT tedad, ghymat, vahed1, joz, gooroh, anbarnum FROM anbar WHERE kala = ?"),
                           {words::articleVat()});
  // The columns are read by their place in the SELECT: 2 is the unit, 3 `joz`, 4 the group and 5
  // the warehouse. The failing next() further down proves there is a single such article.
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("عدد"));
  EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1);
  EXPECT_EQ(q.value(4).toString(), words::goodsIncome());
  EXPECT_EQ(q.value(5).toString(), QStringLiteral("0"));
  EXPECT_FALSE(q.next());
  EXPECT_EQ(registrations(), QList<int>({1, 1, 1, 1}));
  EXPECT_TRUE(getTTMSRepEnabled());
  // Nothing is scripted, so once the rates are confirmed and VAT is on, the readiness check has to
  // pass without a question.
  ScriptedMessages quiet;
  EXPECT_TRUE(checkVATReady(db(), kVatToday, {}));
}

TEST_P(VatSettingsTest, DisabledSkipsEveryCheckAndSwitchesVatAndTheReportOff) {
  {
    // The inner block ends this script before the next one is made, so the messages of the first
    // save do not count in the check of the second.
    ScriptedMessages m;
    m.expect(vattext::confirmStart(), MR_YES);
    ASSERT_TRUE(saveVatSettings(db(), form("9", "3", true, "5,000"), kVatToday).saved);
  }
  ASSERT_TRUE(getTTMSRepEnabled());
  ScriptedMessages m;  // any question would fail the test
  // With VAT enabled, these values would be refused: a year of letters, VAT 0, a levy of 95 and a
  // threshold of just 1000. They pass because the first field is false. The report is ticked as
  // well, yet it must end up off.
  VatSettingsForm off{false, QStringLiteral("14x"), QStringLiteral("0"), QStringLiteral("95"), true,
                      QStringLiteral("1000"), std::nullopt};
  EXPECT_TRUE(saveVatSettings(db(), off, kVatToday).saved);
  EXPECT_EQ(m.shown(), QStringList({oldStyleVatOffText()}));
  EXPECT_FALSE(getTTMSRepEnabled());
  // Switching off takes the registrations away but leaves the year's rates, so old documents can
  // still be priced.
  EXPECT_EQ(registrations(), QList<int>({0, 0, 0, 0}));
  EXPECT_EQ(stored(QStringLiteral("1403")).vat, 9);  // the year's row is kept
}

TEST_P(VatSettingsTest, AfterTheSaveTheGoodsAreToBeReviewedWhenThereAreAny) {
  ScriptedMessages m;
  m.expect(vattext::confirmStart(), MR_YES);
  // This save adds the pseudo-article to `anbar` itself, yet there is nothing to review: the hint
  // is meant for real goods.
  EXPECT_FALSE(saveVatSettings(db(), form("9", "3", false, "0"), kVatToday).reviewGoods);
  // One ordinary article is enough for the same save to ask for a review and to end with that
  // message.
  db().exec(planted, QStringLiteral("INSERT INTO anbar (kala, anbarnum) VALUES ('pen', '1')"));
  m.expect(vattext::confirmStart(), MR_YES);
  EXPECT_TRUE(saveVatSettings(db(), form("9", "3", false, "0"), kVatToday).reviewGoods);
  EXPECT_EQ(m.last(), vattext::checkGoodsTypes());
}

TEST_P(VatSettingsTest, OnlyTheAdministratorSavesDeletesOrSwitches) {
  // The rates and VAT are put in place before the clerk logs in, so the checks at the end can tell
  // that the refused calls changed neither.
  VatRateTable(db(), -1, QStringLiteral("1403"), 9, 3, 0, 1).insertRow();
  enableOldStyleVAT(db());
  logInClerk(true);
  ScriptedMessages m;
  EXPECT_FALSE(saveVatSettings(db(), form("9", "3", true, "5,000"), kVatToday).saved);
  EXPECT_EQ(m.last(), QStringLiteral("این عمل فقط توسط کاربر \"مدیر سیستم\" قابل انجام می باشد"));
  // An empty form gets the same refusal as a full one, so the user is checked before the fields.
  EXPECT_FALSE(saveVatSettings(db(), VatSettingsForm{}, kVatToday).saved);
  EXPECT_FALSE(deleteVatYear(db(), QStringLiteral("1403")));
  EXPECT_FALSE(mayOpenTaxReportSwitch(db(), kVatToday));
  EXPECT_FALSE(saveTaxReportSwitch(db(), true, QStringLiteral("5,000"), kVatToday));
  // Five refused calls gave five messages with one text, and no question came before any of them.
  EXPECT_EQ(m.shown().size(), 5);
  for (const QString& shown : m.shown()) EXPECT_EQ(shown, m.last());
  // The refused save and the refused switch both carried 5,000; the planted 0 shows that neither
  // reached the row.
  EXPECT_EQ(stored(QStringLiteral("1403")).limit, 0);
  EXPECT_EQ(registrations(), QList<int>({1, 1, 1, 1}));
  EXPECT_FALSE(getTTMSRepEnabled());
}

TEST_P(VatSettingsTest, DeletingAYearAsksAndSaysWhenThereIsNone) {
  VatRateTable(db(), -1, QStringLiteral("1402"), 9, 3, 0, 1).insertRow();
  ScriptedMessages m;
  // Without a year there is nothing to ask about, so the message comes without a question.
  EXPECT_FALSE(deleteVatYear(db(), QString()));
  EXPECT_EQ(m.last(), vattext::enterYear());
  m.expect(QStringLiteral("*سال شمسی 1402*"), MR_NO);
  EXPECT_FALSE(deleteVatYear(db(), QStringLiteral("1402")));
  EXPECT_EQ(stored(QStringLiteral("1402")).rows, 1);
  m.expect(QStringLiteral("*سال شمسی 1402*"), MR_YES);
  // The year is typed in Persian digits. The question shows it in Latin digits and the row stored
  // as 1402 is found, so the text is converted before both.
  EXPECT_TRUE(deleteVatYear(db(), QStringLiteral("۱۴۰۲")));
  EXPECT_EQ(m.last(), vattext::deleteDone());
  EXPECT_EQ(stored(QStringLiteral("1402")).rows, 0);
  EXPECT_EQ(vatYears(db()), QStringList());
  // The year is already gone, but the question still comes first; that nothing was found is known
  // only after the Yes.
  m.expect(QStringLiteral("*سال شمسی 1402*"), MR_YES);
  EXPECT_FALSE(deleteVatYear(db(), QStringLiteral("1402")));
  EXPECT_EQ(m.last(), vattext::deleteFailed() + QStringLiteral("سال شمسی مورد نظر یافت نشد"));
}

TEST_P(VatSettingsTest, YearsAndTheValuesTheWindowShows) {
  VatRateTable(db(), -1, QStringLiteral("1402"), 9, 3, 0, 1).insertRow();
  VatRateTable(db(), -1, QStringLiteral("1401"), 8.5, 1, 2500000, 1).insertRow();
  EXPECT_EQ(vatYears(db()), QStringList({QStringLiteral("1402"), QStringLiteral("1401")}));
  // A full date works as well as a year; here 1401 is taken from it.
  const VatYearShown a = loadYearVATInfo(db(), QStringLiteral("1401/02/03"));
  EXPECT_TRUE(a.found);
  EXPECT_EQ(a.vat, QStringLiteral("8.5"));
  EXPECT_EQ(a.muni, QStringLiteral("1"));
  // The report flag was switched off in SetUp, so this true comes from the row: a threshold of
  // 2,500,000 counts as on, and the 0 of 1402 as off.
  EXPECT_TRUE(a.ttms);
  EXPECT_EQ(a.limit, QStringLiteral("2,500,000"));
  const VatYearShown b = loadYearVATInfo(db(), QStringLiteral("1402"));
  EXPECT_FALSE(b.ttms);
  EXPECT_EQ(b.limit, QStringLiteral("0"));
  // A year without a row still gives "0" to show, so a caller has to look at `found` to tell it
  // from stored zeros.
  const VatYearShown none = loadYearVATInfo(db(), QStringLiteral("1399"));
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.vat, QStringLiteral("0"));
}

TEST_P(VatSettingsTest, TheReportSwitchNeedsVatAndAPositiveAmountToGoOn) {
  ScriptedMessages m;
  // There are neither rates nor VAT yet. After both are added below, the same call succeeds.
  EXPECT_FALSE(mayOpenTaxReportSwitch(db(), kVatToday));
  EXPECT_EQ(m.last(), vattext::vatFirst());
  VatRateTable(db(), -1, QStringLiteral("1403"), 9, 3, 0, 1).insertRow();
  enableOldStyleVAT(db());
  EXPECT_TRUE(mayOpenTaxReportSwitch(db(), kVatToday));
  struct Case {
    const char* name;
    bool enable;
    QString limit;
    bool saved;
    bool flag;
  };
  // The order matters. The flag starts off, so the three refusals must leave it off; the typed
  // amount turns it on, and the last case then has something to turn off. An amount of 0 is
  // refused only when switching on.
  const QList<Case> cases = {
      {"threshold 0", true, "0", false, false},   {"negative", true, "-5", false, false},
      {"not a number", true, "x", false, false},  {"typed amount", true, "۵۰۰", true, true},
      {"off with 0", false, "0", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the messages of the case before, so a refusal that showed nothing cannot pass on an
    // older text.
    m.clear();
    EXPECT_EQ(saveTaxReportSwitch(db(), c.enable, c.limit, kVatToday), c.saved);
    EXPECT_EQ(getTTMSRepEnabled(), c.flag);
    if (!c.saved) {
      EXPECT_EQ(m.last(), vattext::amountWrong());
    }
  }
  // The typed amount is not stored: the year's threshold stays.
  EXPECT_EQ(stored(QStringLiteral("1403")).limit, 0);
  EXPECT_EQ(stored(QStringLiteral("1403")).rows, 1);
}

// The year's rates price every document dated in it. Once a fiscal year is
// closed, the rates of every solar year that lies wholly before the active
// fiscal year are refused like a posting into a closed year, with the guard's
// text, before any question and again in the save's transaction: neither a
// save nor a delete moves them. The rates of a solar year the active fiscal
// year runs in change as ever, though some of its days (those before a
// switch made on one of them, at that day's time) lie in the closed year.
TEST_P(VatSettingsTest, OnlyTheRatesOfAYearWhollyBeforeTheActiveYearAreRefused) {
  // Each case plants two fiscal years, the closed 1403 and the one after it, which begins at
  // `activeStart`, and then tries to save and to delete the rates of `year`.
  struct Case {
    const char* name;
    QString activeStart;  // the start of the fiscal year after the closed one
    QString year;
    bool refused;
  };
  // A year is refused when its last moment lies before the active start. With a start of
  // 1403/12/29-18:00:00 the year 1403 still has some hours in the active year, so its rates may
  // change. With 1404/01/01-00:00:01 all of 1403 is past, so they may not.
  const Case cases[] = {
      {"the new year's", "1404/01/01-00:00:00", "1404", false},
      {"a year the active year began in, at a day's time", "1404/03/01-10:20:30", "1404", false},
      {"a year the active year began on the first day of, after midnight", "1404/01/01-10:00:00", "1404", false},
      {"a year the active year began on the last day of", "1403/12/29-18:00:00", "1403", false},
      {"the next year", "1404/03/01-00:00:00", "1405", false},
      {"the closed year's", "1404/01/01-00:00:00", "1403", true},
      {"the closed year's, the active year begun after midnight", "1404/01/01-00:00:01", "1403", true},
      {"a year wholly before one begun later", "1404/03/01-10:20:30", "1403", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both tables are emptied because every case plants its own fiscal years and rates; a year
    // left from the case before would move the border.
    db().exec(planted, QStringLiteral("DELETE FROM NYYearInfo"));
    db().exec(planted, QStringLiteral("DELETE FROM VATInfo"));
    FiscalYearGuard::createYear(db(), QStringLiteral("1403"), QStringLiteral("0000/00/00-00:00:00"), QStringLiteral("0"));
    FiscalYearGuard::createYear(db(), QStringLiteral("1404"), c.activeStart, QStringLiteral("1"));
    VatRateTable(db(), -1, c.year, 9, 3, 0, 1).insertRow();
    forgetVATInfoCache();
    const QString inYear = c.year + QStringLiteral("/01/15");
    // Reads the rate before the attempts, as a document of that year would, to compare with after
    // a refusal.
    const double vatBefore = getVATPercent(db(), inYear);
    ASSERT_DOUBLE_EQ(vatBefore, 9);

    ScriptedMessages m;
    // A closed year has to be refused before the confirmation, so the question is scripted only
    // where the save should go through.
    if (!c.refused) m.expect(vattext::confirmStart(), MR_YES);
    // The day passed as today lies in the case's own year, so the question about another year does
    // not come up.
    const VatSettingsResult saved = saveVatSettings(db(), form("10", "2", false, "0", c.year), c.year + "/05/06");
    EXPECT_EQ(saved.saved, !c.refused);
    if (c.refused) {
      EXPECT_EQ(saved.focus, VatSettingsField::Year);
      try {
        // Asks the guard itself about the first moment of the year to get its text, which the save
        // must have shown word for word. This is done for refused years only: where the active
        // year began in the middle, the first moment is closed although the year's rates may
        // change.
        FiscalYearGuard::canInsert_Edit(db(), c.year + QStringLiteral("/01/01-00:00:00"));
        ADD_FAILURE() << "the guard let the year's first moment through";
      } catch (const ClosedYearRefusal& refusal) {
        EXPECT_EQ(m.last(), refusal.text());
      }
    }
    if (!c.refused) m.expect(QStringLiteral("*سال شمسی ") + c.year + QStringLiteral("*"), MR_YES);
    // Runs on the row the save has just left: the new rates where it was allowed, the planted ones
    // where it was refused.
    EXPECT_EQ(deleteVatYear(db(), c.year), !c.refused);
    if (c.refused) {
      try {
        FiscalYearGuard::canDelete(db(), c.year + QStringLiteral("/01/01-00:00:00"));
        ADD_FAILURE() << "the guard let the year's first moment through";
      } catch (const ClosedYearRefusal& refusal) {
        EXPECT_EQ(m.last(), refusal.text());
      }
      const StoredYear s = stored(c.year);
      EXPECT_EQ(s.rows, 1);
      EXPECT_DOUBLE_EQ(s.vat, 9);
      EXPECT_DOUBLE_EQ(s.muni, 3);
      // Without this the second read could answer from the cache and hide a changed row.
      forgetVATInfoCache();
      EXPECT_DOUBLE_EQ(getVATPercent(db(), inYear), vatBefore);
    } else {
      EXPECT_EQ(stored(c.year).rows, 0);
    }
  }
  // The save's own transaction asks too, whatever the window asked before.
  ScriptedMessages m;
  // Still uses the fiscal years of the last case, where 1403 is closed. No earlier read is passed,
  // so the refusal comes from the closed year and not from a stale row.
  EXPECT_THROW(
      {
        BooksTransaction tx(db());
        writeVatYear(db(), QStringLiteral("1403"), 10, 2, 0, std::nullopt);
      },
      ClosedYearRefusal);
}

// Two computers read one year's rates alike. The first save is stored; the
// second, from the read before it, is refused as changed by another user
// (the refusal alone) and writes nothing. So is a save of a year another
// computer deleted or made since the read, and a delete of a year another
// computer changed since.
TEST_P(VatSettingsTest, ASaveOrDeleteFromAStaleReadIsRefused) {
  const auto readYear = [this] { return loadYearVATInfo(db(), QStringLiteral("1403")); };
  // Saves one percent from a given read, with a script of its own for each call. The confirmation
  // is answered Yes, so a stale read is found only after the question, when the row is about to be
  // written.
  const auto saveFrom = [this](const VatYearShown& read, const char* vat) {
    VatSettingsForm f = form(QLatin1String(vat), QStringLiteral("3"), false, QStringLiteral("0"));
    f.asRead = read.asRead;
    ScriptedMessages m;
    m.expect(vattext::confirmStart(), MR_YES);
    const bool saved = saveVatSettings(db(), f, kVatToday).saved;
    if (!saved) {
      EXPECT_EQ(m.last(), dbtext::rowChangedOrDeleted());
    }
    return saved;
  };
  // The same for a delete: the read goes along, and a refusal must end with the same text as for a
  // save.
  const auto deleteFrom = [this](const VatYearShown& read) {
    ScriptedMessages m;
    m.expect(QStringLiteral("*سال شمسی 1403*"), MR_YES);
    const bool deleted = deleteVatYear(db(), QStringLiteral("1403"), read.asRead);
    if (!deleted) {
      EXPECT_EQ(m.last(), dbtext::rowChangedOrDeleted());
    }
    return deleted;
  };
  // `first` makes its own read when it runs, while `second` is handed the read taken before it.
  // That gap is what makes the second one stale.
  struct Case {
    const char* name;
    bool stored;                                          // the year has a row when both read
    std::function<bool()> first;                          // the other computer, from a read of its own
    std::function<bool(const VatYearShown& read)> second;  // this one, from the read before
    double vatAfter;                                      // 0: no row
  };
  // In the second case both reads find no row. That still counts as a read: the second save has to
  // notice the row made meanwhile instead of overwriting it, unlike a form with no read at all.
  const Case cases[] = {
      {"two saves", true, [&] { return saveFrom(readYear(), "7"); },
       [&](const VatYearShown& read) { return saveFrom(read, "8"); }, 7},
      {"two saves of a year without rates", false, [&] { return saveFrom(readYear(), "7"); },
       [&](const VatYearShown& read) { return saveFrom(read, "8"); }, 7},
      {"a save of a deleted year", true, [&] { return deleteFrom(readYear()); },
       [&](const VatYearShown& read) { return saveFrom(read, "8"); }, 0},
      {"a delete of a changed year", true, [&] { return saveFrom(readYear(), "7"); },
       [&](const VatYearShown& read) { return deleteFrom(read); }, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec(planted, QStringLiteral("DELETE FROM VATInfo"));
    if (c.stored) VatRateTable(db(), -1, QStringLiteral("1403"), 9, 1, 0, 1).insertRow();
    forgetVATInfoCache();
    // Has to come before first(); taken afterwards, it would match the row and the second change
    // would be stored.
    const VatYearShown read = readYear();
    ASSERT_TRUE(c.first());
    EXPECT_FALSE(c.second(read));
    const StoredYear s = stored(QStringLiteral("1403"));
    // A `vatAfter` of 0 stands for no row, which stored() also reports as a VAT of 0, so one
    // number gives both checks.
    EXPECT_EQ(s.rows, c.vatAfter == 0 ? 0 : 1);
    EXPECT_DOUBLE_EQ(s.vat, c.vatAfter);
  }
  // Each save from the row as it stands is stored.
  EXPECT_TRUE(saveFrom(readYear(), "8"));
  // Reads again after the save before it, so the values match and a second save in a row is not
  // taken for a stale one.
  EXPECT_TRUE(saveFrom(readYear(), "6"));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("1403")).vat, 6);
}

// Two computers press save at the same moment on rates they read alike, of
// a year with rates and of one without: the row is held (or, where none
// was, made once), so one save is stored and the other refused.
TEST_P(VatSettingsTest, TwoComputersSavingOneYearAtOnceStoreOne) {
  for (const bool withRow : {true, false}) {
    // Repeated because the two connections can meet in a different order each time.
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(withRow ? "a year with rates" : "a year without");
      SCOPED_TRACE(round);
      db().exec(planted, QStringLiteral("DELETE FROM VATInfo"));
      if (withRow) VatRateTable(db(), -1, QStringLiteral("1403"), 9, 1, 0, 1).insertRow();
      forgetVATInfoCache();
      // Taken once and handed to both connections, so they start from the same state of the year.
      const QVariantList read = loadYearVATInfo(db(), QStringLiteral("1403")).asRead;
      // Gives the two savers different percents, 10 and 11, so they do not write the same values.
      // It is atomic because both may take theirs at the same moment.
      std::atomic<int> vat{10};
      // Calls the writing step directly in each connection's transaction, past the questions, so
      // the two meet at the row itself.
      const RacedChange r = raceOnConnections(fresh().info(), 2, [&](Database& conn, BooksTransaction&) -> std::optional<QString> {
        writeVatYear(conn, QStringLiteral("1403"), vat++, 2, 0, read);
        return std::nullopt;
      });
      EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
      // One save goes through and the other is refused with the text of a changed row. A failure
      // of another kind would show in `errors`, which must be empty.
      EXPECT_EQ(r.done, 1) << r.refusals.join('\n').toStdString();
      EXPECT_EQ(r.refusals, QStringList{dbtext::rowChangedOrDeleted()});
      // Matters most for the year without rates, where both savers want to add the row.
      EXPECT_EQ(stored(QStringLiteral("1403")).rows, 1);
    }
  }
}

// A TEST_P body runs only when its suite is instantiated, so without this line none of the tests
// above would run.
INSTANTIATE_ENGINES(VatSettingsTest);
