// The person picker dialog offscreen on a real SQLite database.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "persons/ui/person_picker_dialog.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Plants one person, then has the dialog resolve a code set as text and hand that person back.
class PersonPickerWindowTest : public EngineTest {};

TEST_P(PersonPickerWindowTest, PersonPickerPicksByCode) {
  db().exec(planted, "INSERT INTO mashkhas (code, esm, mondeh) VALUES (212, 'nasrin', 0)");
  PersonPickerDialog picker(db());
  picker.setPickingMode();
  // Persian digits for 212, which must still find the code planted as a plain number.
  picker.cmbesm->setText("۲۱۲");
  picker.BitBtn1Click();
  ASSERT_FALSE(picker.cancelled());
  // An empty optional must end the test here, because the next line dereferences it.
  ASSERT_TRUE(picker.chosen().has_value());
  EXPECT_EQ(picker.chosen()->esm, "nasrin");
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Engines, PersonPickerWindowTest, ::testing::Values(Engine::SQLite), engineParamName);
