// Test entry point: on the offscreen platform, a QGuiApplication for the logic
// tests (fonts, pictures and printouts need one; no widget is made) or, built
// with DAFTAR_TEST_WIDGETS, a QApplication for the window tests; then
// GoogleTest.

#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QTemporaryDir>

#include "foundation/settings/data_folder.h"
#include "support/test_db.h"
#if DAFTAR_TEST_WIDGETS
#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QMenu>

#include "foundation/ui/program_look.h"
#include "support/ui/caption_check.h"
#include "support/ui/widget_test_helper.h"
using TestApplication = QApplication;

namespace {
// Every window, child window and popup menu any window test shows has its captions drawn
// joined: a window added later is checked as soon as a test shows it.
class ShownCaptionsCheck : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Windows, and the child windows of the main window's area.
    if (!w || !(w->isWindow() || qobject_cast<QMdiSubWindow*>(w))) return false;
    for (const QString& split : splitCaptions(w)) ADD_FAILURE() << "caption drawn split: " << split.toStdString();
    return false;
  }
};

// A test's drivers of modal windows end with it.
class ModalDriversEndWithTheirTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { dropPendingModalDrivers(); }
};
}  // namespace
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QStandardPaths::setTestModeEnabled(true);
  TestApplication app(argc, argv);
  TestApplication::setLayoutDirection(Qt::RightToLeft);
  // Every file a test writes in the data folder goes to a folder of this run,
  // never the working folder or the user's own data folder.
  QTemporaryDir dataFolderOfTheRun;
  setDataFolder(dataFolderOfTheRun.path());
#if DAFTAR_TEST_WIDGETS
  // The windows look as the program makes them look: Qt's texts in Persian,
  // the program's icon, the menus' access keys.
  setUpProgramLook(app);
  app.installEventFilter(new ShownCaptionsCheck(&app));
#endif
  ::testing::InitGoogleTest(&argc, argv);
#if DAFTAR_TEST_WIDGETS
  ::testing::UnitTest::GetInstance()->listeners().Append(new ModalDriversEndWithTheirTest);
#endif
  const int result = RUN_ALL_TESTS();
  dropTestDatabases();
  return result;
}
