#pragma once
// Reading the tables of a workbook or a text file the user chose, for the
// importers (tax locations, goods, persons): the sheets of an .xlsx workbook
// and the lines of a .csv file, as rows of cell texts. Nothing here knows
// what the columns mean.
//
// - .xlsx: read with libzip and QXmlStreamReader. Shared and inline strings,
//   numbers and Booleans; a cell keeps its column (empty cells stay empty),
//   a whole number reads without a decimal point or exponent.
// - .csv (and .txt): fields separated by commas, semicolons or tabs (the
//   header line tells which), fields in double quotes may hold separators,
//   line breaks and doubled quotes. UTF-8 with or without its mark; a file
//   that is no UTF-8 is read in the Persian Windows code page, as spreadsheet
//   programs save it.

#include <QList>
#include <QString>
#include <QStringList>

struct ImportedTable {
  QString name;  // the sheet's name, or the file's
  QList<QStringList> rows;
};

// The tables of the file by its extension. Raises AppError with the reason
// when the file cannot be read or is of another kind.
QList<ImportedTable> readImportFile(const QString& path);
QList<ImportedTable> readWorkbook(const QString& path);
ImportedTable readCsvFile(const QString& path);
// The rows of CSV text (tests and callers that hold the text already).
QList<QStringList> parseCsv(const QString& text);

// The column of each wanted header in `header`, compared without regard to
// letter case and surrounding blanks; -1 where one is missing.
QList<int> headerColumns(const QStringList& header, const QStringList& wanted);
