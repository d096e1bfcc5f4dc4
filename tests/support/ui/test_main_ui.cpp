// Entry point of the window tests: a QApplication on the offscreen platform,
// so that widgets run without a display, and GoogleTest.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setLayoutDirection(Qt::RightToLeft);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
