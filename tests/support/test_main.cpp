// Test entry point: on the offscreen platform, a QGuiApplication for the logic
// tests (fonts, pictures and printouts need one; no widget is made) or, built
// with DAFTAR_TEST_WIDGETS, a QApplication for the window tests; then
// GoogleTest.

#include <gtest/gtest.h>

#include <QStandardPaths>
#if DAFTAR_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QStandardPaths::setTestModeEnabled(true);
  TestApplication app(argc, argv);
  TestApplication::setLayoutDirection(Qt::RightToLeft);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
