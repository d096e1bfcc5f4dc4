#pragma once
// The file of a tax export: the seven tables the tax administration's desktop
// program reads (the taxpayer, the three list headers and their detail rows),
// filled row by row with the values the exports build.
//
// That program reads an Access file made from its own empty template. This
// program cannot write one, so the one writer here is a workbook (.xlsx): one
// sheet per table, its first row the table's column names, each row of the
// table one row of the sheet, numbers stored as numbers and texts as texts.
// The workbook holds the same tables and rows for entering or importing them
// elsewhere.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct lxw_workbook;

// One value of a row, under its column: a number (a double) or a text (a
// QString). An invalid value leaves the cell empty.
struct TaxCell {
  QString column;
  QVariant value;
};

struct TaxRow {
  QString table;
  QList<TaxCell> cells;

  // The value under `column`; invalid when the row has none.
  QVariant value(const QString& column) const;
};

// The tables, in the order of the file, and the columns each holds, in the
// order of the file. A row names its columns; those it leaves out stay empty.
QStringList taxExportTables();
QStringList taxExportColumns(const QString& table);

class TaxExportFile {
 public:
  virtual ~TaxExportFile() = default;
  // Adds a row to its table.
  virtual void insert(const TaxRow& row) = 0;
  // Writes the whole file at `path` in one go, as every file the program
  // exports is written (foundation/exported_files.h): nothing is left of a
  // failed write and an earlier file of that name stays whole. Raises
  // AppError with the reason when it cannot.
  virtual void save(const QString& path) = 0;
};

// The workbook writer.
class TaxWorkbookFile : public TaxExportFile {
 public:
  TaxWorkbookFile();
  void insert(const TaxRow& row) override;
  void save(const QString& path) override;

  struct Sheet {
    QString name;
    QStringList columns;
    QList<QVariantList> rows;  // one value per column
  };
  const QList<Sheet>& sheets() const { return sheets_; }

 private:
  void fill(lxw_workbook* wb) const;

  QList<Sheet> sheets_;
};

// The name the file is saved under: ".xlsx" added to a chosen name that does
// not end in it.
QString taxExportFileName(const QString& chosen);
