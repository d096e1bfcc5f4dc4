#pragma once
// Reading a sheet of an Excel workbook as texts: `.xlsx` (the zip package and
// its XML parts) and the older `.xls` (through libfreexl). Every cell comes as
// the text Excel shows for its value: numbers as plain decimals, texts as
// typed, booleans "TRUE"/"FALSE", dates of an `.xls` sheet as "YYYY-MM-DD".

#include <QHash>
#include <QString>

struct WorkbookSheet {
  QString name;
  // Whether the sheet is the one the workbook marks active. An `.xls`
  // workbook does not tell it to the reader: its first sheet is read, and
  // this is false.
  bool markedActive = false;
  int rowCount = 0;  // the last row that holds a cell (rows from 1)
  int columnCount = 0;  // the last column that holds a cell (columns from 1, A = 1)

  // The cell's text; empty when the cell is empty or outside the sheet.
  QString cell(int row, int column) const { return cells_.value(key(row, column)); }
  void setCell(int row, int column, const QString& text);

 private:
  static qint64 key(int row, int column) { return (static_cast<qint64>(row) << 16) | column; }
  QHash<qint64, QString> cells_;
};

// The sheet a workbook marks active (`.xlsx`), or its first sheet (`.xls`).
// Raises AppError with the reason when the file cannot be read as a workbook.
WorkbookSheet readActiveSheet(const QString& path);

// The column number of a column name ("A" 1, "Z" 26, "AA" 27); 0 for no name.
int workbookColumnNumber(const QString& letters);
