#include "shell/yeh_kaf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/column_values.h"
#include "books/fiscal_year.h"
#include "books/schema/own_objects.h"
#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/bidi_text.h"
#include "shell/maintenance_texts.h"

namespace {

const QChar kArabicYeh(0x064A);
const QChar kPersianYeh(0x06CC);
const QChar kArabicKaf(0x0643);
const QChar kPersianKaf(0x06A9);

QString arabicYeh() { return QString(kArabicYeh); }
QString persianYehLetter() { return QString(kPersianYeh); }
QString withYeh() { return QStringLiteral("%") + arabicYeh() + QStringLiteral("%"); }

QString filesMarker() { return QStringLiteral("YUpdated_FILES"); }
QString databaseMarker() { return QStringLiteral("YUpdated"); }

// Names from the catalogue still go into SQL text only when they are plain.
const QString& plainName(const QString& name) {
  static const QRegularExpression ok(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!ok.match(name).hasMatch()) throw AppError(QStringLiteral("unexpected name in the catalogue: ") + name);
  return name;
}

// Appends one entry to the conversion log of the data folder.
void logEntry(const QString& folder, const QString& text) {
  const QString path = QDir(folder).filePath(QStringLiteral("_logK.txt"));
  QByteArray content;
  JudgedFile old(path);
  if (old.exists()) {
    if (old.open(QIODevice::ReadOnly)) content = old.readAll();
  }
  content += (text + QStringLiteral("\r\n---------\r\n")).toUtf8();
  JudgedSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
    showDlg(0, QString(), mtext::yehLogError() + QLatin1Char('\r') + fileErrorText(path, out.errorString()));
}

// Rewrites one file with both letters converted, through a temporary file.
void convertFile(const QString& path) {
  JudgedFile in(path);
  if (!in.open(QIODevice::ReadOnly)) throw AppError(fileErrorText(path, in.errorString()));
  const QString text = QString::fromUtf8(in.readAll());
  in.close();
  const QByteArray converted = persianYehKaf(text).toUtf8();
  JudgedSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(converted) != converted.size() || !out.commit())
    throw AppError(fileErrorText(path, out.errorString()));
}

// The columns of a table of the books the conversion writes: those its
// layout declares a text and the database has, but the moments (a moment
// holds digits alone, and only a moment its transaction checked is written
// there).
QStringList yehConvertedColumns(const TableDef& table, const QStringList& liveColumns) {
  QStringList cols;
  for (const ColumnDef& c : table.columns)
    if ((c.type == ColType::Text || c.type == ColType::FixedText || c.type == ColType::Memo) &&
        c.moment == MomentPart::None && liveColumns.contains(c.name.toLower()))
      cols << c.name;
  return cols;
}

// Two person accounts whose names differ only by the Yeh become one: the
// account with the higher code goes and its balance is added to the other, so
// that no balance is lost. Their ledger rows already meet under one name once
// the names are converted.
void mergePersons(TableWriter& w, const QString& table) {
  Database& db = w.database();
  struct Pair {
    qint64 kept, removed;
    double removedBalance;
  };
  QList<Pair> pairs;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT a.code, a.mondeh, b.code, b.mondeh FROM %1 a JOIN %1 b "
                                          "ON b.esm = replace(a.esm, ?, ?) AND b.code <> a.code WHERE a.esm LIKE ?")
                               .arg(table),
                           {arabicYeh(), persianYehLetter(), withYeh()});
    while (q.next()) {
      const qint64 a = q.value(0).toLongLong(), b = q.value(2).toLongLong();
      if (a < b) pairs.append({a, b, q.value(3).toDouble()});
      else pairs.append({b, a, q.value(1).toDouble()});
    }
  }
  for (const Pair& p : pairs) {
    w.addToRow(table, {{QStringLiteral("mondeh"), p.removedBalance}}, {eq(QStringLiteral("code"), p.kept)},
               {.noRow = NoRow::ChangedByOthers});
    if (table == QLatin1String("mashkhas")) {
      // Rows that name the person by number follow it to the kept account.
      w.update(QStringLiteral("tghest"), {setTo(QStringLiteral("shid"), p.kept)},
               {eq(QStringLiteral("shid"), p.removed)});
      w.update(QStringLiteral("NPerAccounts"), {setTo(QStringLiteral("pkey"), p.kept)},
               {eq(QStringLiteral("pkey"), p.removed)});
      // A partner once per project: where both were partners of one project,
      // the kept one takes the other's share.
      const RowFilter bothPartners{QStringLiteral("shid = ? AND prjid IN (SELECT prjid FROM ushoraka WHERE shid = ?)"),
                                   {p.kept, p.removed}};
      w.updateComputed(QStringLiteral("ushoraka"),
                       {{QStringLiteral("darsad"),
                         QStringLiteral("darsad + (SELECT sum(r.darsad) FROM ushoraka r WHERE r.shid = ? AND "
                                        "r.prjid = ushoraka.prjid)"),
                         {p.removed}}},
                       bothPartners);
      w.remove(QStringLiteral("ushoraka"),
               RowFilter{QStringLiteral("shid = ? AND prjid IN (SELECT prjid FROM ushoraka WHERE shid = ?)"),
                         {p.removed, p.kept}});
      w.update(QStringLiteral("ushoraka"), {setTo(QStringLiteral("shid"), p.kept)},
               {eq(QStringLiteral("shid"), p.removed)});
      w.update(QStringLiteral("M_Invoice_Marketer"), {setTo(QStringLiteral("marketerId"), p.kept)},
               {eq(QStringLiteral("marketerId"), p.removed)});
      w.update(QStringLiteral("PersonExtraInfo"), {setTo(QStringLiteral("personId"), p.kept)},
               RowFilter{QStringLiteral("personId = ? AND NOT EXISTS "
                                        "(SELECT 1 FROM PersonExtraInfo k WHERE k.personId = ?)"),
                         {p.removed, p.kept}});
    }
    w.removeOne(table, {eq(QStringLiteral("code"), p.removed)});
  }
}

// Rows that the conversion would make into copies of others are removed
// first; each keeps the row already written with the Persian letter (or the
// lower key).
void removeWouldBeDuplicates(TableWriter& w) {
  const QVariantList yeh = {arabicYeh(), persianYehLetter()};
  w.remove(QStringLiteral("obank"),
           RowFilter{QStringLiteral("(esm LIKE ? OR bank LIKE ?) AND EXISTS (SELECT 1 FROM obank o "
                                    "WHERE o.esm = replace(obank.esm, ?, ?) AND o.bank = replace(obank.bank, ?, ?) "
                                    "AND NOT (o.esm = obank.esm AND o.bank = obank.bank))"),
                     {withYeh(), withYeh(), yeh[0], yeh[1], yeh[0], yeh[1]}});
  w.remove(QStringLiteral("gooroh"),
           RowFilter{QStringLiteral("esm LIKE ? AND EXISTS (SELECT 1 FROM gooroh g WHERE g.kind = gooroh.kind AND "
                                    "g.esm = replace(gooroh.esm, ?, ?) AND g.code <> gooroh.code)"),
                     {withYeh(), yeh[0], yeh[1]}});
  mergePersons(w, QStringLiteral("mashkhas2"));
  mergePersons(w, QStringLiteral("mashkhas"));
  w.remove(QStringLiteral("WSHNames"),
           RowFilter{QStringLiteral("EXISTS (SELECT 1 FROM WSHNames w WHERE replace(w.shname, ?, ?) = "
                                    "replace(WSHNames.shname, ?, ?) AND w.shcode < WSHNames.shcode "
                                    "AND (w.shname LIKE ? OR WSHNames.shname LIKE ?))"),
                     {yeh[0], yeh[1], yeh[0], yeh[1], withYeh(), withYeh()}});
}

// A unique key of a table that holds text (a name): converted, two of its
// rows may become the same, which the key refuses.
struct TextKey {
  QStringList columns;
  QString where;  // of a partial index: the rows it holds for
};

QList<TextKey> textKeysOf(const QString& table, const QStringList& textCols) {
  const auto holdsText = [&textCols](const QStringList& columns) {
    bool text = false;
    for (const QString& c : columns) {
      if (!c.contains(QRegularExpression(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$")))) return false;  // an expression
      text = text || textCols.contains(c, Qt::CaseInsensitive);
    }
    return text;
  };
  QList<TextKey> keys;
  for (const TableDef& t : schemaTables())
    if (t.name.compare(table, Qt::CaseInsensitive) == 0 && holdsText(t.primaryKey)) keys.append({t.primaryKey, QString()});
  for (const IndexDef& i : schemaIndexes())
    if (i.unique && i.table.compare(table, Qt::CaseInsensitive) == 0 && holdsText(i.columns))
      keys.append({i.columns, i.where});
  return keys;
}

// A row the conversion leaves as it was: the values of its key, and its code
// where the table has one the user knows it by.
struct LeftRow {
  QVariantList key;
  QVariant code;
};
// The rows that would be the same once converted.
using LeftGroup = QList<LeftRow>;

QString codeColumnOf(const QString& table) {
  return table.compare(QLatin1String("anbar"), Qt::CaseInsensitive) == 0 ? QStringLiteral("cod") : QString();
}

// The groups of rows of `table` that the conversion would make the same under
// `key`: rows whose key, with every Arabic Yeh in Persian, is another's, one of
// them at least with an Arabic Yeh. Rows with an empty (NULL) key part are
// never the same, as for the engines' unique indexes.
QList<LeftGroup> wouldBeTheSame(Database& db, const QString& table, const TextKey& key, const QStringList& textCols) {
  const auto isText = [&textCols](const QString& c) { return textCols.contains(c, Qt::CaseInsensitive); };
  QStringList converted, present, withArabic;
  QVariantList binds;
  for (const QString& c : key.columns) {
    present << plainName(c) + QStringLiteral(" IS NOT NULL");
    if (!isText(c)) {
      converted << c;
      continue;
    }
    converted << QStringLiteral("replace(%1, ?, ?)").arg(c);
    binds << arabicYeh() << persianYehLetter();
    withArabic << c + QStringLiteral(" LIKE ?");
  }
  QVariantList having;
  for (int i = 0; i < withArabic.size(); ++i) having << withYeh();
  QStringList positions;
  for (int i = 1; i <= key.columns.size(); ++i) positions << QString::number(i);
  QString where = present.join(QStringLiteral(" AND "));
  if (!key.where.isEmpty()) where += QStringLiteral(" AND (") + key.where + QLatin1Char(')');
  QSqlQuery groups = db.query(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %4 HAVING count(*) > 1 AND "
                     "max(CASE WHEN %5 THEN 1 ELSE 0 END) = 1")
          .arg(converted.join(QLatin1Char(',')), plainName(table), where, positions.join(QLatin1Char(',')),
               withArabic.join(QStringLiteral(" OR "))),
      binds + having);
  QList<QVariantList> sameKeys;
  while (groups.next()) {
    QVariantList values;
    for (int i = 0; i < key.columns.size(); ++i) values << groups.value(i);
    sameKeys << values;
  }
  QList<LeftGroup> left;
  const QString code = codeColumnOf(table);
  for (const QVariantList& same : sameKeys) {
    QStringList match;
    QVariantList values;
    for (int i = 0; i < key.columns.size(); ++i) {
      const QString& c = key.columns.at(i);
      if (isText(c)) {
        match << QStringLiteral("replace(%1, ?, ?) = ?").arg(c);
        values << arabicYeh() << persianYehLetter();
      } else {
        match << c + QStringLiteral(" = ?");
      }
      values << same.at(i);
    }
    QSqlQuery rows = db.query(QStringLiteral("SELECT %1%2 FROM %3 WHERE %4 ORDER BY %5")
                                  .arg(key.columns.join(QLatin1Char(',')), code.isEmpty() ? QString() : QLatin1Char(',') + code,
                                       plainName(table), match.join(QStringLiteral(" AND ")),
                                       code.isEmpty() ? positions.join(QLatin1Char(',')) : code),
                              values);
    LeftGroup group;
    while (rows.next()) {
      LeftRow row;
      for (int i = 0; i < key.columns.size(); ++i) row.key << rows.value(i);
      if (!code.isEmpty()) row.code = rows.value(key.columns.size());
      group << row;
    }
    if (group.size() > 1) left << group;
  }
  return left;
}

// The condition that keeps the rows left out of the table's update, with its
// values: each row by its key as it stands.
QString leftOut(const QList<QPair<TextKey, QList<LeftGroup>>>& left, QVariantList* values) {
  QStringList rows;
  for (const auto& [key, groups] : left)
    for (const LeftGroup& group : groups)
      for (const LeftRow& row : group) {
        QStringList match;
        for (int i = 0; i < key.columns.size(); ++i) {
          match << key.columns.at(i) + QStringLiteral(" = ?");
          *values << row.key.at(i);
        }
        rows << QLatin1Char('(') + match.join(QStringLiteral(" AND ")) + QLatin1Char(')');
      }
  if (rows.isEmpty()) return QString();
  // A row with an empty key part compares to nothing, and is converted.
  return QStringLiteral(" AND CASE WHEN %1 THEN 1 ELSE 0 END = 0").arg(rows.join(QStringLiteral(" OR ")));
}

// One line of the message for a group of rows left: goods by name and code in
// their warehouse, anything else by the values of its key.
QString leftGroupText(const QString& table, const TextKey& key, const LeftGroup& group) {
  QStringList parts;
  if (table.compare(QLatin1String("anbar"), Qt::CaseInsensitive) == 0) {
    const int name = int(key.columns.indexOf(QStringLiteral("kala")));
    const int warehouse = int(key.columns.indexOf(QStringLiteral("anbarnum")));
    if (name >= 0) {
      for (const LeftRow& row : group)
        parts << mtext::yehLeftGoods().arg(row.key.at(name).toString(), row.code.toString());
      QString text = parts.join(mtext::yehLeftAnd());
      if (warehouse >= 0) text += mtext::yehLeftWarehouse().arg(group.first().key.at(warehouse).toString());
      return text;
    }
  }
  for (const LeftRow& row : group) {
    QStringList values;
    for (const QVariant& v : row.key) values << v.toString();
    parts << QStringLiteral("«") + values.join(QStringLiteral(" - ")) + QStringLiteral("»");
  }
  return parts.join(mtext::yehLeftAnd());
}

}  // namespace

QString persianYeh(const QString& text) {
  QString s = text;
  s.replace(kArabicYeh, kPersianYeh);
  return s;
}

QString persianYehKaf(const QString& text) {
  QString s = persianYeh(text);
  s.replace(kArabicKaf, kPersianKaf);
  return s;
}

QStringList yehKafFiles() {
  return {QStringLiteral("BU/Bakhsh.itm"), QStringLiteral("BU/Khadamat.itm"), QStringLiteral("BU/Masaleh.itm"),
          QStringLiteral("BU/ZaminV.itm"), QStringLiteral("lstAnbars.lst")};
}

YehKafResult convertYehKaf(Database& db, const QString& folder, const YehKafOptions& options) {
  YehKafResult result;
  PrefMngStore prefs(db);

  // 1. The item-list files; a failure here does not keep the database back.
  if (options.forceRepeat || !prefs.readBoolean(filesMarker(), false)) {
    try {
      for (const QString& name : yehKafFiles()) {
        const QString path = QDir(folder).filePath(name);
        if (QFile::exists(path)) convertFile(path);
      }
      prefs.writeBoolean(filesMarker(), true);
      result.filesConverted = true;
    } catch (const std::exception& e) {
      showDlg(0, QString(), failureText(mtext::yehFilesError(), e));
    }
  }

  // 2. The database, once.
  if (!options.forceRepeat && prefs.readBoolean(databaseMarker(), false)) {
    result.ok = true;
    return result;
  }

  QString table;
  QStringList leftLines;
  try {
    // The conversion writes the program's own tables, as its schema declares
    // them, and leaves whatever the user keeps of his own beside them as it
    // is. A trigger or rule of his on a table of the books would run with
    // its writes, and a reference or unique index of his over their texts
    // would judge them: while one is there, nothing is done, and he is told
    // which.
    QList<OwnObject> inTheWay = ownObjectsRunByWrites(db);
    for (const OwnObject& o : ownObjectsOnBooksTexts(db))
      if (!inTheWay.contains(o)) inTheWay.append(o);
    if (!inTheWay.isEmpty()) {
      result.refusal = ownObjectsRefusal(mtext::yehOwnObjectsLead(), inTheWay);
      logEntry(folder, result.refusal);
      warn(QString(), result.refusal);
      return result;
    }
    const Catalogue live = readCatalogue(db);
    BooksTransaction tx(db);
    TableWriter& w = tx.writer();
    removeWouldBeDuplicates(w);
    const QList<TableDef>& tables = schemaTables();
    for (int i = 0; i < tables.size(); ++i) {
      const TableDef& def = tables.at(i);
      table = def.name;
      const QStringList cols = yehConvertedColumns(def, live.columns.value(def.name.toLower()));
      if (cols.isEmpty()) continue;
      if (options.progress) options.progress(mtext::yehConverting() + table, i, tables.size());
      // Rows that would be the same as another once converted stay as they
      // are, and the user is told which; the rest of the table is converted.
      QList<QPair<TextKey, QList<LeftGroup>>> left;
      for (const TextKey& key : textKeysOf(table, cols)) {
        const QList<LeftGroup> groups = wouldBeTheSame(db, table, key, cols);
        if (groups.isEmpty()) continue;
        left.append({key, groups});
        for (const LeftGroup& group : groups) leftLines << leftGroupText(table, key, group);
      }
      QVariantList keep;
      const QString notLeft = leftOut(left, &keep);
      for (const QString& col : cols) {
        const RowFilter rows{plainName(col) + QStringLiteral(" LIKE ?") + notLeft, QVariantList{withYeh()} + keep};
        result.rowsChanged += w.updateComputed(
            table, {{col, QStringLiteral("replace(%1, ?, ?)").arg(col), {arabicYeh(), persianYehLetter()}}}, rows);
      }
      if (options.progress) options.progress(mtext::yehTableDone() + table, i + 1, tables.size());
    }
    table.clear();
    // With rows left the database is not done: the next structure update
    // converts again, and tells again.
    if (leftLines.isEmpty()) prefs.writeBoolean(databaseMarker(), true);
    tx.commit();
    result.ok = true;
    result.databaseConverted = true;
    result.left = leftLines;
    if (options.progress) options.progress(mtext::yehAllDone(), tables.size(), tables.size());
  } catch (const std::exception& e) {
    result.error = exceptionText(e);
    result.failedTable = table;
    result.rowsChanged = 0;
    logEntry(folder, result.error + QStringLiteral("\r\n") + table);
    showDlg(0, QString(), failureText(mtext::yehDbError(), e) + QStringLiteral("\r\n") + table);
    return result;
  }
  if (!result.left.isEmpty()) {
    const QString text =
        mtext::yehLeftLead() + QLatin1Char('\n') + result.left.join(QLatin1Char('\n')) + QLatin1Char('\n') + mtext::yehLeftTail();
    logEntry(folder, text);
    warn(mtext::yehRebuildCommand(), text);
  }
  return result;
}
