#include "support/ui/preview_pdf.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

#include "foundation/settings/program_folders.h"
#include "support/printing_helper.h"
#include "support/ui/widget_test_helper.h"

QString previewedPdfFile(const std::function<void()>& print, const QString& fileName) {
  // Test programs run side by side share the documents folder: a name of
  // this process's own, so that no save meets another's file and asks to
  // overwrite it.
  const QString pdf =
      QDir(documentsFolder()).filePath(QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') + fileName);
  QFile::remove(pdf);
  bool previewed = false;
  onNextModal([&](QWidget* w) {
    QAction* save = w->findChild<QAction*>(QStringLiteral("actPdf"));
    if (!save) {
      ADD_FAILURE() << "no report preview";
      w->close();
      return;
    }
    previewed = true;
    onNextModal([&](QWidget*) {
      typeText(pdf);
      pressKey(Qt::Key_Return);
    });
    save->trigger();
  });
  print();
  EXPECT_TRUE(previewed);
  return QFile::exists(pdf) ? pdf : QString();
}

QString previewedPdfText(const std::function<void()>& print, const QString& fileName) {
  const QString pdf = previewedPdfFile(print, fileName);
  if (pdf.isEmpty()) return QString();
  const QString text = pdfTypedText(pdf);
  QFile::remove(pdf);
  return text;
}
