// The program's entry point.

#include <QApplication>
#include <QTextStream>

#include "foundation/data_folder.h"
#include "foundation/main_database.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QTextStream out(stdout);
  const QString folder = resolveDataFolder(QApplication::arguments());
  QString error;
  if (!setDataFolder(folder, &error)) {
    QTextStream(stderr) << QStringLiteral("پوشه داده ها قابل نوشتن نیست: ") << error << '\n';
    return 1;
  }
  try {
    auto db = openMainDatabase(ConnectionInfo::sqliteFile(dataPath(QStringLiteral("daftar.db"))));
    out << QStringLiteral("Data folder: ") << dataFolder() << '\n';
  } catch (const std::exception& e) {
    QTextStream(stderr) << QString::fromStdString(e.what()) << '\n';
    return 1;
  }
  return 0;
}
