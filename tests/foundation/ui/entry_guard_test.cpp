// Entry points of windows: an error that escapes a slot or an action is shown
// with the system's message under the window's or action's caption, and the
// window goes on.

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"
#include "foundation/entry_guard.h"
#include "foundation/messages.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/menu_actions.h"

namespace {

// Records the caption and text of every box.
class Recorder : public MessageHandler {
 public:
  // Installs itself at construction and puts the earlier handler back at destruction, so nested
  // recorders must end in reverse order.
  Recorder() : previous_(messageHandler()) { setMessageHandler(this); }
  ~Recorder() override { setMessageHandler(previous_); }
  int msgBox(const MsgBoxRequest& r) override {
    shown << qMakePair(r.caption, r.text);
    return MR_OK;
  }
  int dlg(const DlgRequest& r) override {
    shown << qMakePair(r.caption, r.text);
    return MR_OK;
  }
  // Input requests get a null string and leave no entry in the list.
  QString input(const InputBoxRequest&) override { return QString(); }
  QList<QPair<QString, QString>> shown;

 private:
  MessageHandler* previous_;
};

TEST(EntryGuard, SlotErrorsAreShownUnderTheWindowsCaptionAndTheWindowGoesOn) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("&انبار"));
  auto* button = new QPushButton(&window);
  int runs = 0;
  // The slot captures this by reference, so changing it between clicks picks which error the next
  // click throws.
  QString thrown = QStringLiteral("connection");
  QObject::connect(button, &QPushButton::clicked, &window, guarded(&window, [&] {
                     // Counted before the throw, so three runs prove that an error in one click
                     // did not stop the next from reaching the slot.
                     ++runs;
                     if (thrown == QLatin1String("connection"))
                       throw DbError(QStringLiteral("server closed the connection"), DbError::Kind::Connection);
                     if (thrown == QLatin1String("refusal")) throw AppError(QStringLiteral("نام اشتباه می باشد"));
                     throw DbError(QStringLiteral("duplicate key value"), DbError::Kind::UniqueViolation);
                   }));
  window.show();
  Recorder r;
  // The click is delivered before this call returns, so its error is already recorded when the
  // next value is set.
  QTest::mouseClick(button, Qt::LeftButton);
  thrown = QStringLiteral("refusal");
  QTest::mouseClick(button, Qt::LeftButton);
  thrown = QStringLiteral("other");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(runs, 3);
  // Fatal on a mismatch, because the lines below index the list.
  ASSERT_EQ(r.shown.size(), 3);
  // The title was set with a mnemonic ampersand; the caption must come without it.
  EXPECT_EQ(r.shown[0].first, QStringLiteral("انبار"));
  EXPECT_EQ(r.shown[0].second, dbtext::connectionLost() + QStringLiteral("server closed the connection"));
  EXPECT_EQ(r.shown[1].second, QStringLiteral("نام اشتباه می باشد"));
  // Only the beginning is compared, so whatever follows the duplicate-data text is left open.
  EXPECT_TRUE(r.shown[2].second.startsWith(dbtext::processError() + dbtext::duplicateData()));
  EXPECT_TRUE(window.isVisible());
}

TEST(EntryGuard, BoundActionsAreGuarded) {
  QMainWindow window;
  auto* action = new QAction(QStringLiteral("&فروش"), &window);
  MenuActions::bind(action, &window, [] { throw DbError(QStringLiteral("lost"), DbError::Kind::Connection); });
  Recorder r;
  // Runs the bound lambda synchronously, so the box is recorded by the next line.
  action->trigger();
  ASSERT_EQ(r.shown.size(), 1);
  EXPECT_EQ(r.shown[0].first, QStringLiteral("فروش"));
  EXPECT_EQ(r.shown[0].second, dbtext::connectionLost() + QStringLiteral("lost"));
  EXPECT_EQ(guardValue<int>(QString(), [] { return 7; }), std::optional<int>(7));
  // The lambda only throws, so its return type is spelled out; it would otherwise be deduced as
  // void. An escaped error gives an empty optional, where a normal return gives the value, as with
  // 7 above.
  EXPECT_FALSE(guardValue<int>(QString(), []() -> int { throw AppError(QStringLiteral("x")); }).has_value());
}

}  // namespace
