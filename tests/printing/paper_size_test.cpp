// The paper chosen before a print: the whole millimetres the dialog shows, its
// check of the typed sizes, and what a choice or a cancel does to the
// settings of the print and of the run.

#include <gtest/gtest.h>

#include "foundation/window_registry.h"
#include "printing/paper_size.h"
#include "printing/print_settings.h"

namespace {

TEST(PaperSize, TenthsShowAsWholeMillimetresHalvesToEven) {
  // The ties show the rule: 2105 tenths is 210.5 mm and goes down to the even 210, while 2115 is
  // 211.5 mm and goes up to the even 212. 2104 and 2106 round to the nearest as usual.
  const QList<std::pair<int, int>> cases = {{2970, 297}, {2104, 210}, {2105, 210}, {2106, 211},
                                            {2115, 212}, {1485, 148}, {0, 0}};
  for (const auto& [tenths, mm] : cases) EXPECT_EQ(paperMillimetres(tenths), mm) << tenths;
}

TEST(PaperSize, BothSidesMustBeAbove28) {
  struct Case {
    QString width, length;
    std::optional<PaperSize> size;
  };
  // Sides are typed in millimetres and come back in tenths, so "29" gives 290. 28 itself is
  // refused on either side.
  const QList<Case> cases = {
      {"29", "29", PaperSize{290, 290}},
      {"28", "297", std::nullopt},
      {"210", "28", std::nullopt},
      {"148", "210", PaperSize{1480, 2100}},
      {"۲۱۰", "۲۹۷", PaperSize{2100, 2970}},  // Persian digits
      {"", "297", std::nullopt},
      {"210", "", std::nullopt},
      {"9999999999", "297", std::nullopt},  // more than the settings hold in tenths
  };
  for (const Case& c : cases)
    EXPECT_EQ(paperSizeFromMillimetres(c.width, c.length), c.size) << c.width.toStdString() << " x "
                                                                     << c.length.toStdString();
  // Stops the test here if the count differs, since the loop below indexes the presets up to 3.
  ASSERT_EQ(paperPresets().size(), 4);
  const QList<std::tuple<QString, int, int>> presets = {
      {"A4 P", 210, 297}, {"A4 L", 297, 210}, {"A5 L", 210, 148}, {"A5 P", 148, 210}};
  for (int i = 0; i < presets.size(); ++i) {
    EXPECT_EQ(paperPresets()[i].caption, std::get<0>(presets[i]));
    EXPECT_EQ(paperPresets()[i].widthMm, std::get<1>(presets[i]));
    EXPECT_EQ(paperPresets()[i].lengthMm, std::get<2>(presets[i]));
  }
}

class PaperAtEachPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stands in for the dialog: it records the size it was opened with and returns whatever the
    // answer holds at that moment, so a test can change it between calls.
    WindowRegistry::provide(kPaperSizeDialog, [this](PaperSize current) {
      opened << current;
      return answer;
    });
    WindowRegistry::provide(kKeepPaperSize, [this](PaperSize size) { kept << size; });
  }
  // Both handlers capture this fixture, so they are taken out of the registry before it is
  // destroyed; a later call would otherwise reach a dead object.
  void TearDown() override {
    WindowRegistry::provide(kPaperSizeDialog, nullptr);
    WindowRegistry::provide(kKeepPaperSize, nullptr);
  }
  // Empty stands for a cancelled dialog.
  std::optional<PaperSize> answer;
  QList<PaperSize> opened;
  QList<PaperSize> kept;
};

TEST_F(PaperAtEachPrint, AChoiceHoldsForThePrintAndTheRunACancelKeepsTheSize) {
  PrintSettings s;
  s.printCopies = 2;
  // Not asked for: no dialog.
  EXPECT_EQ(askPrintCopies(s), 2);
  EXPECT_TRUE(opened.isEmpty());

  s.askPaperEachPrint = true;
  answer = PaperSize{1480, 2100};
  EXPECT_EQ(askPrintCopies(s), 2);
  ASSERT_EQ(opened.size(), 1);
  // The dialog opens with the size in the settings before the choice, here their default.
  EXPECT_EQ(opened[0], (PaperSize{2100, 2970}));
  EXPECT_EQ(s.customPaperWidth, 1480);
  EXPECT_EQ(s.customPaperLength, 2100);
  // The settings hold tenths and the page setup millimetres: 1480 becomes 148.
  EXPECT_DOUBLE_EQ(s.pageSetup().widthMm, 148);
  EXPECT_DOUBLE_EQ(s.pageSetup().heightMm, 210);
  EXPECT_EQ(kept, QList<PaperSize>{(PaperSize{1480, 2100})});

  answer.reset();  // cancel
  EXPECT_FALSE(askPaperSize(s));
  EXPECT_EQ(opened.last(), (PaperSize{1480, 2100}));
  EXPECT_EQ(s.customPaperWidth, 1480);
  EXPECT_EQ(s.customPaperLength, 2100);
  // Still the one entry from the choice above: a cancel passes nothing on to be kept.
  EXPECT_EQ(kept.size(), 1);
}

}  // namespace
