#pragma once
// Pictures kept by path: a record stores the full path of an image file in a
// text field; the picture itself stays in the file system.

#include <QString>

class QLabel;
class QSqlRecord;

// Writes the path into the record's field (the caller saves the record); a
// failure is shown to the user and gives false.
bool savePhotoPath(QSqlRecord& record, const QString& fieldName, const QString& path);

// Shows the picture of a stored path in the label and gives the path. Without
// `show` or with no path the label is cleared; a missing or unreadable file
// clears it too and, unless `silent`, says so.
QString loadPhotoFromField(const QString& storedPath, QLabel* image, bool silent, bool show);
