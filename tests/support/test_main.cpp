// Entry point of the logic tests: a QGuiApplication on the offscreen platform
// (fonts, pictures and printouts need one; no widget is made), and GoogleTest.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QStandardPaths::setTestModeEnabled(true);
  QGuiApplication app(argc, argv);
  QGuiApplication::setLayoutDirection(Qt::RightToLeft);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
