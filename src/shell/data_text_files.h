#pragma once
// Small text files of the data folder that the settings windows read and
// write whole (the invoice header and footer, the receipt's middle text, the
// background choice). Their names match without regard to letter case, so a
// file an older version wrote in capitals is the same file. Texts are UTF-8;
// writes go through a temporary file and a rename.

#include <QString>

// The path of the data folder's file of that name in any letter case, or the
// name as given when there is none.
QString dataFileNoCase(const QString& name);
// The whole text; a missing file reads as empty. Raises AppError when the file
// exists but cannot be read.
QString readDataTextFile(const QString& name);
// Writes the text as it stands. Raises AppError when it cannot be written.
void writeDataTextFile(const QString& name, const QString& text);

// The names of the invoice header and footer files.
QString headerFileName();
QString footerFileName();
