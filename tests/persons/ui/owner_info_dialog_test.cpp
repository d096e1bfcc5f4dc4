// The business owner's window offscreen on a real database, typed into
// through the focus widget: opened through the window key the persons'
// installer provides, a refused check keeps it open with what was typed, the
// province empties the city, and the save writes the one row.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "books/schema/default_rows.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/settings_pref_db.h"
#include "persons/owner_info_save.h"
#include "persons/owner_info_texts.h"
#include "persons/persons_fixture.h"
#include "persons/ui/owner_info_dialog.h"
#include "persons/ui/person_widgets.h"
#include "persons/ui/persons_installer.h"
#include "support/scripted_messages.h"
#include "support/ui/test_host.h"
#include "support/ui/widget_test_helper.h"
#include "support/test_transactions.h"

namespace {

class OwnerInfoWindow : public PersonsTest {
 protected:
  void SetUp() override {
    PersonsTest::SetUp();
    ASSERT_TRUE(setDataFolder(dir.path()));
    prefs = openSettingsDatabase(dir.filePath("pref.db"));
    // A second province with a city of its own.
    db().exec(planted, "INSERT INTO Province (provinceId, proviceName) VALUES (23, 'تهران')");
    db().exec(planted, "INSERT INTO City (CityId, provinceId, CityName) VALUES (2301000, 23, 'تهران')");
  }
  void TearDown() override {
    closeHost(form);
    prefs.reset();
    PersonsTest::TearDown();
  }
  static void choose(QComboBox* box, const QVariant& data) {
    const int i = box->findData(data);
    ASSERT_GE(i, 0) << data.toString().toStdString();
    box->setCurrentIndex(i);
  }
  static void choose(QComboBox* box, int index) { box->setCurrentIndex(index); }
  // Everything but the mobile number, typed as a user does.
  static void typeOwner(OwnerInfoDialog* d) {
    choose(d->cmbTaxPayerType, 0);
    choose(d->cmbTabeiat, 0);
    focusOn(d->edtCompanyName);
    typeText("فروشگاه مینا");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->edtMoadyName);
    typeText("مینا کریمی");
    focusOn(d->edtNationalCode);
    typeText("۰۰۱۲۳۴۵۶۷۹");
    choose(d->cmbBand, 2);
    choose(d->lkOffice, QVariant(qint64(kDefaultOfficeCode)));
    choose(d->lkProvince, QStringLiteral("17"));
    choose(d->lkCity, QStringLiteral("1701000"));
    focusOn(d->memAddress);
    typeText("شیراز، خیابان زند، کوچه ۵");
    focusOn(d->edtPostalCode);
    typeText("7134567890");
    focusOn(d->edtTelNo);
    typeText("07132223344");
    choose(d->cmbSabteNam, 2);
  }
  QTemporaryDir dir;
  std::unique_ptr<Database> prefs;
  std::unique_ptr<TestHost> form;
};

TEST_P(OwnerInfoWindow, OpensThroughItsKeyKeepsTheEditsOfARefusalAndSavesTheRow) {
  form = std::make_unique<TestHost>(db(), prefs.get());
  installPersons(*form);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

  ScriptedMessages m;
  bool seen = false;
  onNextModal([&](QWidget* w) {
    auto* d = qobject_cast<OwnerInfoDialog*>(w);
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->windowTitle(), ownertext::caption());
    typeOwner(d);
    // The digits edits take no letters.
    focusOn(d->edtMobile);
    typeText("x912y123z4567");
    EXPECT_EQ(d->edtMobile->text(), "9121234567");

    // A check refuses: the window stays with what was typed.
    const QString mobile = d->edtMobile->text();
    d->edtMobile->setText("912123456");
    m.expect(ownertext::confirmQuestion(), MR_YES);
    QTest::mouseClick(d->btnSave, Qt::LeftButton);
    EXPECT_EQ(m.last(), ownertext::badMobile());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->edtCompanyName->text(), "فروشگاه مینا");
    EXPECT_EQ(db().scalar("SELECT count(*) FROM yourInfo").toInt(), 0);

    // Another province empties the city.
    choose(d->lkProvince, QStringLiteral("23"));
    EXPECT_EQ(d->lkCity->currentIndex(), -1);
    choose(d->lkCity, QStringLiteral("2301000"));
    d->edtMobile->setText(mobile);
    m.expect(ownertext::confirmQuestion(), MR_YES);
    QTest::mouseClick(d->btnSave, Qt::LeftButton);
    EXPECT_EQ(m.last(), ownertext::saved());
    // The mobile got its "0", the Persian digits are Latin.
    EXPECT_EQ(d->edtMobile->text(), "09121234567");
    EXPECT_EQ(d->edtNationalCode->text(), "0012345679");
  });
  EXPECT_TRUE(WindowRegistry::open(kOwnerInfoWindow).value_or(false));
  EXPECT_TRUE(seen);
  std::optional<OwnerInfoRecord> stored = loadOwnerInfo(db());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->cityCode, 2301000);
  EXPECT_EQ(stored->mobileNo, "09121234567");
  EXPECT_EQ(stored->nationalCode, "0012345679");
  EXPECT_EQ(stored->userName, "");

  // Opened again, it shows the row with the city's province.
  OwnerInfoDialog again(db());
  EXPECT_EQ(again.edtCompanyName->text(), "فروشگاه مینا");
  EXPECT_EQ(again.lkProvince->currentData().toString(), "23");
  EXPECT_EQ(again.lkCity->currentData().toString(), "2301000");
  EXPECT_EQ(again.cmbBand->currentIndex(), 2);
  EXPECT_EQ(again.cmbSabteNam->currentIndex(), 2);
  EXPECT_EQ(again.memAddress->text(), "شیراز، خیابان زند، کوچه 5");
}

TEST_P(OwnerInfoWindow, NoToTheQuestionKeepsTheWindowOpenAndCancelWritesNothing) {
  OwnerInfoDialog d(db());
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  typeOwner(&d);
  ScriptedMessages m;
  m.expect(ownertext::confirmQuestion(), MR_NO);
  QTest::mouseClick(d.btnSave, Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), 5000);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM yourInfo").toInt(), 0);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, OwnerInfoWindow, ::testing::Values(Engine::SQLite), engineParamName);
