// The photo studio's article form offscreen: one sale price, no VAT kind,
// the naming hint of the chosen kind, and its use wherever an article is
// defined once the photo edition asked for it.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "books/first_year_fixture.h"
#include "books/startup_settings.h"
#include "books/stored_words.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/ui/amount_edit.h"
#include "photo/photo_texts.h"
#include "photo/ui/photo_article_dialog.h"
#include "support/scripted_messages.h"
#include "support/ui/widget_test_helper.h"

namespace {

// A click on the radio's circle, at its right in a right-to-left dialog.
void clickRadio(QRadioButton* radio) {
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->width() - 8, radio->height() / 2));
}

class PhotoArticleDialogTest : public FirstYearTest {
 protected:
  PostingContext ctx() { return PostingContext{db(), Session::instance().currentUser(), QString()}; }
};

TEST_P(PhotoArticleDialogTest, TheHintFollowsTheKindAndThePricingIsSimpler) {
  StartupSettings& s = startupSettings();
  const StartupSettings saved = s;
  s.useMultiPrice = true;
  PrefMngStore::setMainConnection(&db());
  PrefMngStore(db()).writeBoolean(QStringLiteral("C_USE_VAT_3"), true);
  {
    PhotoArticleDialog dialog(ctx(), 2);
    dialog.prepareNew();
    showActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), phototext::articleFormCaption());
    EXPECT_TRUE(dialog.radArticle1->isChecked());
    EXPECT_TRUE(dialog.lblNameHintArticle->isVisible());
    EXPECT_FALSE(dialog.lblNameHintService->isVisible());
    EXPECT_EQ(dialog.lblNameHintArticle->text(), phototext::articleNameHint());

    clickRadio(dialog.radService1);
    TRY_EXPECT_TRUE(dialog.lblNameHintService->isVisible());
    EXPECT_FALSE(dialog.lblNameHintArticle->isVisible());
    EXPECT_EQ(dialog.cmbgooroh->currentText(), words::goodsServices());
    clickRadio(dialog.radArticle1);
    TRY_EXPECT_TRUE(dialog.lblNameHintArticle->isVisible());
    EXPECT_FALSE(dialog.lblNameHintService->isVisible());
    // Neither kind chosen: neither hint.
    dialog.radArticle1->setAutoExclusive(false);
    dialog.radArticle1->setChecked(false);
    EXPECT_FALSE(dialog.lblNameHintArticle->isVisible());
    EXPECT_FALSE(dialog.lblNameHintService->isVisible());

    // With VAT-3 the VAT percent and VAT-included show, the kind does not;
    // with the prices switched on only the manual code joins them.
    EXPECT_TRUE(dialog.edtVATPercent->isVisible());
    EXPECT_TRUE(dialog.chkVATIcnluded->isVisible());
    EXPECT_FALSE(dialog.cmbVAT->isVisible());
    EXPECT_TRUE(dialog.edtUserCode->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{dialog.edtP2, dialog.EdtP3, dialog.edtP4, dialog.lblP2,
                                                      dialog.lblP3, dialog.lblP4})
      EXPECT_FALSE(w->isVisible());
    ASSERT_TRUE(dialog.mnuMultiPrice);
    EXPECT_EQ(dialog.mnuMultiPrice->text(), phototext::manualCodeMenu());
    // The name's row sits under the hints.
    EXPECT_GT(dialog.edtesm->mapTo(&dialog, QPoint(0, 0)).y(), dialog.lblNameHintArticle->mapTo(&dialog, QPoint(0, 0)).y());
  }
  PrefMngStore::setMainConnection(nullptr);
  s = saved;
}

TEST_P(PhotoArticleDialogTest, ThePhotoEditionDefinesArticlesInItsOwnForm) {
  // The photo studio's installer, run by other tests of this program, leaves
  // its form as the maker: start from the goods' own.
  setGoodsItemDialogMaker(nullptr);
  std::unique_ptr<GoodsItemDialog> plain = makeGoodsItemDialog(ctx(), 2, nullptr);
  EXPECT_FALSE(qobject_cast<PhotoArticleDialog*>(plain.get()));
  usePhotoArticleDialog();
  std::unique_ptr<GoodsItemDialog> photo = makeGoodsItemDialog(ctx(), 1, nullptr);
  EXPECT_TRUE(qobject_cast<PhotoArticleDialog*>(photo.get()));
  setGoodsItemDialogMaker(nullptr);

  // It saves as the goods dialog does.
  ScriptedMessages messages;
  auto* dialog = static_cast<PhotoArticleDialog*>(photo.get());
  dialog->prepareNew(true);
  dialog->edtesm->setText(QStringLiteral("چاپ عکس"));
  dialog->edtfoorosh->setText(QStringLiteral("5000"));
  QTest::mouseClick(dialog->btnok, Qt::LeftButton);
  EXPECT_EQ(dialog->savedCount(), 1);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT gooroh FROM anbar WHERE kala = ?"), {QStringLiteral("چاپ عکس")})
                .toString(),
            words::goodsServices());
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, PhotoArticleDialogTest, ::testing::Values(Engine::SQLite), engineParamName);
