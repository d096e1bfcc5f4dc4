#pragma once
// A line edit whose text is stored into a text column of fixed size takes at
// most as many characters as the column holds, counted as the column counts
// them (foundation/ui/length_limit.h), so the user meets the limit while
// typing rather than after the save.

#include <QString>

class QComboBox;
class QLineEdit;

// The column's size from the schema (textColumnSize of books/schema/schema.h);
// `atMost` above 0 is a smaller limit of the window's own. A column that is no
// text of a fixed size is a mistake of the caller: it throws.
void limitToColumn(QLineEdit* edit, const QString& table, const QString& column, int atMost = 0);
// The edit of an editable box.
void limitToColumn(QComboBox* box, const QString& table, const QString& column, int atMost = 0);
