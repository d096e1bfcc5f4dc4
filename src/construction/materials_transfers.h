#pragma once
// Materials moved between projects (`utrans`): a quantity of a material at a
// price per unit leaves one project and enters another. One transfer is a
// pair of mirrored rows, one seen from each project, written in one
// transaction; the two rows share a pair key (`pairid`, the first row's key)
// by which they are found and deleted together. No book is posted, and no
// figure of a fiscal year reads them: a transfer is saved and deleted whatever
// its dates, under the year's hold that every write takes but with no question
// to the year (its rows are no rows of the books and need no checked moment).

#include <QString>

class BooksTransaction;
class Database;

inline QString transferIncrease() { return QStringLiteral("افزایش"); }
inline QString transferDecrease() { return QStringLiteral("كاهش"); }

struct MaterialsTransfer {
  qint64 fpid = 0;  // the project of the row entered
  QString projectName;  // its name, written into the mirror
  qint64 topid = 0;  // the other project
  QString toname;
  QString kind;  // "افزایش": the materials enter `fpid`; "كاهش": they leave it
  QString mname;
  double tsize = 0;
  QString tvahed;
  double tprice = 0;
  QString tarikh;
  QString tarikhv;  // when the window was opened; the same in both rows
  QString bakhsh;

  double total() const { return tsize * tprice; }
};

// The other kind of a transfer's mirror.
QString mirrorTransferKind(const QString& kind);

// Writes both rows of the transfer in one transaction; gives the first row's
// key. A kind other than the two, a missing material, unit or other project
// is refused (AppError), and nothing is then written. The dates are stored as
// given, before the active fiscal year too.
qint64 saveMaterialsTransfer(Database& db, const MaterialsTransfer& transfer);

// Deletes the two rows of the pair the row `tid` belongs to, inside the
// caller's transaction, and logs both deletes. A row gone, or a pair that is not whole, raises the
// refusal of a row changed by others and deletes nothing. A row written
// before pairs carried their key is matched with its mirror by its values.
// A pair dated or entered before the active fiscal year is deleted too.
void deleteTransferPair(BooksTransaction& tx, qint64 tid);
