// Every road a restore takes judges the file's values by one check: the
// whole file (".acd", SQLite), the server's dump (".dvb", PostgreSQL) and the
// container (".smz", both engines). A value the program never writes, put
// into the program's own backup of small books, is refused by every road
// with the same Persian words naming the table, the column and the row, and
// the books stay as they were; values at the edges of their columns come
// back on every road as they were.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <ostream>
#include <tuple>

#include "books/column_values.h"
#include "books/column_values_texts.h"
#include "books/schema/column_values.h"
#include "books/schema/schema.h"
#include "books/schema/schema_upgrade.h"
#include "fiscal/container_format.h"
#include "fiscal/database_backup.h"
#include "fiscal/exclusive_access.h"
#include "fiscal/fiscal_texts.h"
#include "fiscal/server_restore_checks.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "support/scripted_messages.h"
#include "support/server_dump.h"
#include "support/sqlite_file.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// The roads a restore takes.
enum class ValuesRoad { WholeFile, ServerDump, Container };

const char* roadName(ValuesRoad road) {
  switch (road) {
    case ValuesRoad::WholeFile:
      return "acd";
    case ValuesRoad::ServerDump:
      return "dvb";
    case ValuesRoad::Container:
      return "smz";
  }
  return "";
}

// The roads of an engine's books.
QList<ValuesRoad> roadsOf(Engine engine) {
  return {engine == Engine::SQLite ? ValuesRoad::WholeFile : ValuesRoad::ServerDump, ValuesRoad::Container};
}

// Values the books hold before the backup, each found once in the file and
// replaced there.
const QString kNameMark = QStringLiteral("نشانه");
const QString kGuidMark = QStringLiteral("8f14e45f-ceea-467f-a0e6-1a8c3c0d5f3b");
const QString kPersonMark = QStringLiteral("شخص نشانه");
const QString kCodeMark = QStringLiteral("کد نشانه");
// A sale of the books: its header, line and ledger entry, an expense, and a
// photo receipt's cheque.
const QString kSaleMoment = QStringLiteral("1403/02/03-04:05:06");
const QString kInvoiceMark = QStringLiteral("فاکتور نشانه");
const QString kLineMark = QStringLiteral("کالای نشانه");
const QString kLedgerMark = QStringLiteral("دفتر نشانه");
const QString kExpenseMark = QStringLiteral("هزینه نشانه");
const QString kChequeMark = QStringLiteral("چک نشانه");
const QByteArray kVatMark = "765.4321";

// A value the program never writes, and how each road's file holds it.
struct CraftedValue {
  const char* name;
  QString table, column;
  QString keyColumn, key;  // the row, by its key
  QByteArray mark;  // the value the books hold, as the files write it
  QByteArray written;  // the value as the container writes it
  QByteArray dumped;  // as the dump writes it, when it differs
  QString sql;  // as SQL writes it into the whole file; empty when no such file can hold it
  std::function<QString()> why;  // empty: the value is missing
  bool containerHolds = true;  // false: the container writes it as it writes NULL (an empty text)
};
void PrintTo(const CraftedValue& c, std::ostream* os) { *os << c.name; }

const QList<CraftedValue>& craftedValues() {
  static const QList<CraftedValue> cases = {
      {"a_sales_counter_of_two_to_the_63", "WFakNums", "foorosh", "akey", "1", "76543219", "9223372036854775808", {},
       "9223372036854775808", restoretext::numberOutOfRange},
      {"a_sales_counter_that_is_a_word", "WFakNums", "foorosh", "akey", "1", "76543219", "abc", {}, "'abc'",
       restoretext::notANumber},
      {"a_name_of_500_letters", "anbar", "kala", "cod", "7", kNameMark.toUtf8(), QStringLiteral("ب").repeated(500).toUtf8(),
       {}, QStringLiteral("'%1'").arg(QStringLiteral("ب").repeated(500)), [] { return restoretext::textTooLong(70); }},
      {"a_name_that_is_no_utf8", "anbar", "kala", "cod", "7", kNameMark.toUtf8(), QByteArray("\xd8\xff\x41"), {},
       "CAST(x'd8ff41' AS TEXT)", restoretext::notUtf8},
      {"a_name_with_a_nul", "anbar", "kala", "cod", "7", kNameMark.toUtf8(), QByteArray("a\0b", 3), "a\\000b",
       "'a' || char(0) || 'b'", restoretext::nulCharacter},
      {"a_price_that_is_no_number", "anbar", "p2", "cod", "7", "7654.3219", "nan", "NaN", "'NaN'",
       restoretext::notANumber},
      {"a_price_that_is_infinite", "anbar", "p2", "cod", "7", "7654.3219", "inf", "Infinity", "9e999",
       restoretext::numberOutOfRange},
      {"a_price_past_its_digits", "anbar", "ghymat", "cod", "7", "7654.321", "1e+20", "100000000000000000000.000",
       "1e20", restoretext::numberOutOfRange},
      {"a_whole_number_past_its_type", "anbar", "VATType", "cod", "7", "7654", "2147483648", {}, "2147483648",
       restoretext::numberOutOfRange},
      {"a_fraction_in_a_whole_number", "anbar", "VATType", "cod", "7", "7654", "7.5", {}, "7.5",
       restoretext::notAWholeNumber},
      {"a_tax_identity_that_is_no_guid", "TaxTable", "uuqid", "sn", "4", kGuidMark.toUtf8(), "no-guid", {}, "'no-guid'",
       restoretext::notAnIdentity},
      {"no_value_where_the_program_always_writes_one", "anbar", "VATType", "cod", "7", "7654", "", "\\N", {}, {}},
      // A document's date in none of the forms the program writes there.
      {"a_sales_date_that_is_a_word", "faktor01", "tarikh", "fakcode", "11", kSaleMoment.toUtf8(), "abc", {}, "'abc'",
       restoretext::notADate},
      {"an_empty_sales_date", "faktor01", "tarikh", "fakcode", "11", kSaleMoment.toUtf8(), "", {}, "''",
       restoretext::notADate, false},
      {"a_sales_date_of_no_real_day", "faktor01", "tarikh", "fakcode", "11", kSaleMoment.toUtf8(),
       "1404/12/30-10:00:00", {}, "'1404/12/30-10:00:00'", restoretext::notADate},
      {"a_sales_date_of_no_real_time", "faktor01", "tarikh", "fakcode", "11", kSaleMoment.toUtf8(),
       "1403/02/03-24:05:06", {}, "'1403/02/03-24:05:06'", restoretext::notADate},
      // A number no save reaches, within what the column's type holds.
      {"an_invoice_lines_vat_no_save_reaches", "faktorl", "VATVal", "mrowid", "21", kVatMark, "1.797e308", {},
       "1.797e308", restoretext::numberOutOfRange},
  };
  return cases;
}

// Replaces the one value of `bytes` that holds `mark`, from the separator
// before it to the one after it (of `separators`), with `value`; gives how
// many values held it.
int replaceMarkedValue(QByteArray& bytes, const QByteArray& mark, const QByteArray& value, const QByteArray& separators) {
  int found = 0;
  if (mark.isEmpty()) return found;
  for (qsizetype at = bytes.indexOf(mark); at >= 0; at = bytes.indexOf(mark, at + 1)) {
    qsizetype start = at;
    while (start > 0 && !separators.contains(bytes[start - 1])) --start;
    qsizetype end = at + mark.size();
    while (end < bytes.size() && !separators.contains(bytes[end])) ++end;
    if (bytes.mid(start, end - start) != mark && bytes.mid(start, end - start) != "{" + mark + "}") continue;
    ++found;
    bytes.replace(start, end - start, value);
    at = start + value.size() - 1;
  }
  return found;
}

QString raisedRefusal(const std::function<void()>& work) {
  try {
    work();
  } catch (const AppError& e) {
    return e.text();
  }
  return QString();
}

using RowEdit = std::function<void(QList<QMap<QString, QByteArray>>& rows)>;

// The row of a dump's data file (of the table `t`, its columns in the
// schema's order) that holds `mark` as a value, edited; gives how many rows
// held it.
int editDumpedRow(QByteArray& data, const TableDef& t, const QByteArray& mark, const RowEdit& edit) {
  QList<QByteArray> lines = data.split('\n');
  int found = 0;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QList<QByteArray> fields = lines[n].split('\t');
    if (!fields.contains(mark) || fields.size() != t.columns.size()) continue;
    ++found;
    QList<QMap<QString, QByteArray>> rows(1);
    for (qsizetype i = 0; i < fields.size(); ++i) rows[0].insert(t.columns[i].name.toLower(), fields[i]);
    edit(rows);
    QList<QByteArray> edited;
    for (const QMap<QString, QByteArray>& row : rows) {
      QList<QByteArray> values;
      for (const ColumnDef& c : t.columns)
        if (row.contains(c.name.toLower())) values << row.value(c.name.toLower());
      edited << values.join('\t');
    }
    lines.removeAt(n);
    for (qsizetype i = 0; i < edited.size(); ++i) lines.insert(n + i, edited[i]);
    n += edited.size() - 1;
  }
  data = lines.join('\n');
  return found;
}

// The same in a container's table text (values after a double quote each,
// "\\" escaping the next byte).
int editContainedRow(QByteArray& text, const QByteArray& mark, const RowEdit& edit) {
  const qsizetype eol = text.indexOf("\r\n");
  const QByteArray head = text.left(eol + 2);
  const QList<QByteArray> names = text.mid(text.indexOf('\t') + 1, eol - text.indexOf('\t') - 1).split('\t');
  QList<QByteArray> values;
  QByteArray value;
  for (qsizetype i = eol + 3; i < text.size(); ++i) {
    if (text[i] == '\\') {
      value.append(text[++i]);
    } else if (text[i] == '"') {
      values << value;
      value.clear();
    } else {
      value.append(text[i]);
    }
  }
  const auto escaped = [](const QByteArray& v) {
    QByteArray out;
    for (char c : v) {
      if (c == '"' || c == '\\') out.append('\\');
      out.append(c);
    }
    return out;
  };
  int found = 0;
  QByteArray body;
  for (qsizetype r = 0; r + names.size() <= values.size(); r += names.size()) {
    QList<QMap<QString, QByteArray>> rows(1);
    for (qsizetype i = 0; i < names.size(); ++i) rows[0].insert(QString::fromUtf8(names[i]).toLower(), values[r + i]);
    if (values.mid(r, names.size()).contains(mark)) {
      ++found;
      edit(rows);
    }
    for (const QMap<QString, QByteArray>& row : rows)
      for (const QByteArray& name : names) body += '"' + escaped(row.value(QString::fromUtf8(name).toLower()));
  }
  text = head + body + '"';
  return found;
}

// Small books on `engine`: an article, the sales counter, a tax row, each
// holding a mark where a case puts its value.
class RestoreValuesBooks {
 public:
  explicit RestoreValuesBooks(Engine engine) : fresh_(engine) {
    EXPECT_TRUE(upgradeSchema(db()).ok);
    db().exec(planted, QStringLiteral("INSERT INTO anbar (cod, kala, anbarnum, vahed1, tedad, ghymat, p2, VATType) "
                             "VALUES (7, ?, '1', ?, 3, 7654.321, 7654.3219, 7654)"),
              {kNameMark, QStringLiteral("بسته")});
    db().exec(planted, QStringLiteral("UPDATE WFakNums SET foorosh = 76543219 WHERE akey = 1"));
    db().exec(planted, QStringLiteral("INSERT INTO TaxTable (sn, invoiceIden, uuqid) VALUES (4, 1, ?)"), {kGuidMark});
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm) VALUES (5, ?)"), {kPersonMark});
    db().exec(planted, QStringLiteral("INSERT INTO PersonExtraInfo (aKey, personId, economicCode) VALUES (3, 5, ?)"),
              {kCodeMark});
    const QString sale = QStringLiteral("فروش");
    db().exec(planted, QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, tozihat) "
                                      "VALUES (11, ?, 7, ?, ?, 1500, ?)"),
              {sale, kPersonMark, kSaleMoment, kInvoiceMark});
    db().exec(planted, QStringLiteral("INSERT INTO faktorl (fakcode, faknum, kind, kala, tedad, ghymat, ghymat_2, tarikh, "
                                      "vahed, kalacode, mrowid, VATVal) VALUES (11, 7, ?, ?, 1, 1500, 1500, "
                                      "'1403/02/03-04:05:07', 'u', 7, 21, ?)"),
              {sale, kLineMark, kVatMark.toDouble()});
    db().exec(planted, QStringLiteral("INSERT INTO ashkhas (fchcode, kind, esmcode, tarikh, sharh, mondehf, st) "
                                      "VALUES (11, 'k', ?, '1403/02/03-04:05:08', ?, 1500, '1403/02/03')"),
              {kPersonMark, kLedgerMark});
    db().exec(planted, QStringLiteral("INSERT INTO hazineh (code, kind, fakcode, mablagh, tarikh, sharh, pardar) "
                                      "VALUES (-3, 'x', 0, 100, '1403/02/03-04:05:09', ?, ?)"),
              {kExpenseMark, QStringLiteral("پرداختی")});
    db().exec(planted, QStringLiteral("INSERT INTO AFish (FID, FNum, tarikhv, saatv) VALUES (5, '5', '1403/02/03', "
                                      "'04:05:10')"));
    db().exec(planted, QStringLiteral("INSERT INTO checkk (code, kfakcode, shoomarehch, tarikh, tarikhvoorod) "
                                      "VALUES (9, 5, ?, '1403/03/01', '1403/02/03-04:05:10')"),
              {kChequeMark});
  }
  Database& db() { return fresh_.db(); }
  const ConnectionInfo& info() { return fresh_.info(); }
  QString path(const QString& name) { return QDir(fresh_.dir()).filePath(name); }

  // Every table's rows, for before and after.
  QMap<QString, QStringList> books() {
    QMap<QString, QStringList> rows;
    for (const TableDef& t : schemaTables()) rows.insert(t.name, tableRows(db(), t.name));
    return rows;
  }

  // The program's own backup of the books by `road`, each value that holds
  // `mark` replaced, as the file writes values, by what `value` gives for
  // the road; gives how many values it replaced.
  QString backup(ValuesRoad road, const QByteArray& mark, const std::function<QByteArray(ValuesRoad)>& value, int* replaced) {
    *replaced = 0;
    switch (road) {
      case ValuesRoad::WholeFile: {
        const QString file = path(QStringLiteral("crafted.acd"));
        QFile::remove(file);
        makeDatabaseBackup(db())->saveTo(file);
        const QByteArray sql = value(road);
        if (!sql.isEmpty()) {
          craftSqliteFile(file, {QString::fromUtf8(sql)});
          *replaced = 1;
        }
        return file;
      }
      case ValuesRoad::ServerDump: {
        const QString file = path(QStringLiteral("crafted.dvb"));
        craftServerBackup(fresh_.info(), file, [&](QMap<QString, QByteArray>& files) {
          for (auto it = files.begin(); it != files.end(); ++it)
            if (it.key() != QLatin1String("toc.dat") && it.key().endsWith(QLatin1String(".dat")))
              *replaced += replaceMarkedValue(it.value(), mark, value(road), "\t\n");
        });
        return file;
      }
      case ValuesRoad::Container: {
        const QString file = path(QStringLiteral("crafted.smz"));
        QFile::remove(file);
        saveContainer(db(), file, containerHeader(QStringLiteral("1403/05/06-11:12:13"), QStringLiteral("مدیر")),
                      ContainerLevel::Fastest);
        QList<ContainerTable> tables = unpackContainer(readContainerFile(file));
        for (ContainerTable& t : tables) *replaced += replaceMarkedValue(t.text, mark, value(road), "\"");
        QFile::remove(file);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(packContainer(QStringLiteral("h"), tables, ContainerLevel::Fastest));
        return file;
      }
    }
    return QString();
  }

  // The program's own backup of the books by `road`, the row of `table` that
  // holds `mark` changed there by `edit` (its values by column, as the file
  // writes them; rows may be added after it), or, in the whole file, by
  // `sql`.
  QString backupWithRow(ValuesRoad road, const QString& table, const QByteArray& mark, const QStringList& sql,
                        const std::function<void(QList<QMap<QString, QByteArray>>& rows)>& edit) {
    int edited = 0;
    QString file;
    switch (road) {
      case ValuesRoad::WholeFile:
        file = backup(road, mark, [&](ValuesRoad) { return QByteArray(); }, &edited);
        craftSqliteFile(file, sql);
        return file;
      case ValuesRoad::ServerDump:
        file = path(QStringLiteral("crafted.dvb"));
        craftServerBackup(fresh_.info(), file, [&](QMap<QString, QByteArray>& files) {
          for (auto it = files.begin(); it != files.end(); ++it)
            if (it.key() != QLatin1String("toc.dat") && it.key().endsWith(QLatin1String(".dat")))
              edited += editDumpedRow(it.value(), *findTable(table), mark, edit);
        });
        break;
      case ValuesRoad::Container: {
        file = path(QStringLiteral("crafted.smz"));
        QFile::remove(file);
        saveContainer(db(), file, containerHeader(QStringLiteral("1403/05/06-11:12:13"), QStringLiteral("مدیر")),
                      ContainerLevel::Fastest);
        QList<ContainerTable> tables = unpackContainer(readContainerFile(file));
        for (ContainerTable& t : tables)
          if (t.name.compare(table, Qt::CaseInsensitive) == 0) edited += editContainedRow(t.text, mark, edit);
        QFile::remove(file);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(packContainer(QStringLiteral("h"), tables, ContainerLevel::Fastest));
        break;
      }
    }
    EXPECT_EQ(edited, 1);
    return file;
  }

  // Restores `file` by `road`; gives the refusal, empty when it restored. A
  // refusal leaves the books as they were and tells the user so.
  QString restore(ValuesRoad road, const QString& file) {
    const auto before = books();
    ScriptedMessages m;
    QString refusal;
    if (road == ValuesRoad::Container) {
      if (runContainerRestore(db(), file, path(QStringLiteral("Backup.smz")))) return QString();
      refusal = m.last();
      EXPECT_TRUE(refusal.startsWith(containertext::restoreFailed())) << refusal.toStdString();
    } else {
      refusal = raisedRefusal([&] { makeDatabaseBackup(db())->loadFrom(file); });
      if (refusal.isEmpty()) return QString();
      EXPECT_TRUE(m.last().startsWith(fiscaltext::previousRestored())) << m.last().toStdString();
    }
    const auto after = books();
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    return refusal;
  }

 private:
  FreshDatabase fresh_;
};

using CraftedValueParam = std::tuple<Engine, CraftedValue>;

class CraftedValueTest : public ::testing::TestWithParam<CraftedValueParam> {
 protected:
  void SetUp() override {
    if (std::get<0>(GetParam()) == Engine::PostgreSQL && testPostgresUrl().isEmpty())
      GTEST_SKIP() << "no PostgreSQL server";
  }
};

TEST_P(CraftedValueTest, IsRefusedByEveryRoadInTheSameWords) {
  const auto& [engine, c] = GetParam();
  RestoreValuesBooks books(engine);
  const QString row = restoretext::rowByKey(ltrIsolate(c.keyColumn), ltrIsolate(c.key));
  const QString expected =
      c.why ? restoretext::valueRefused(ltrIsolate(c.table), ltrIsolate(c.column), row, c.why())
            : restoretext::valueMissing(ltrIsolate(c.table), ltrIsolate(c.column), row);
  for (const ValuesRoad road : roadsOf(engine)) {
    SCOPED_TRACE(roadName(road));
    if ((road == ValuesRoad::WholeFile && c.sql.isEmpty()) || (road == ValuesRoad::Container && !c.containerHolds))
      continue;
    int replaced = 0;
    const QString file = books.backup(
        road, c.mark,
        [&](ValuesRoad r) -> QByteArray {
          if (r == ValuesRoad::WholeFile)
            return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = %5")
                .arg(c.table, c.column, c.sql, c.keyColumn, c.key)
                .toUtf8();
          return r == ValuesRoad::ServerDump && !c.dumped.isNull() ? c.dumped : c.written;
        },
        &replaced);
    ASSERT_EQ(replaced, 1);
    const QString refusal = books.restore(road, file);
    EXPECT_TRUE(refusal.contains(expected)) << refusal.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CraftedValueTest,
                         ::testing::Combine(::testing::ValuesIn(testEngines()), ::testing::ValuesIn(craftedValues())),
                         [](const ::testing::TestParamInfo<CraftedValueParam>& info) {
                           return engineName(std::get<0>(info.param)).toStdString() + "_" +
                                  std::get<1>(info.param).name;
                         });

// A row the program never writes: a key another row of the file has, a
// reference to a row the file does not hold, a document numbered by a
// fraction. Every road refuses it in the same words, naming the table, the
// columns and the row.
struct CraftedRow {
  const char* name;
  QString table;
  QByteArray mark;
  QStringList sql;  // the same in the whole file
  RowEdit edit;
  std::function<QString()> expected;
};
void PrintTo(const CraftedRow& c, std::ostream* os) { *os << c.name; }

const QList<CraftedRow>& craftedRows() {
  static const QList<CraftedRow> cases = {
      {"a_person_named_twice", "mashkhas", kPersonMark.toUtf8(),
       {QStringLiteral("DROP INDEX ix_mashkhas_esm"),
        QStringLiteral("INSERT INTO mashkhas (code, esm) SELECT 99, esm FROM mashkhas WHERE code = 5")},
       [](QList<QMap<QString, QByteArray>>& rows) {
         rows << rows[0];
         rows[1]["code"] = "99";
       },
       [] {
         return restoretext::valueRepeated(
             ltrIsolate(QStringLiteral("mashkhas")), ltrIsolate(QStringLiteral("esm")),
             restoretext::rowByKey(ltrIsolate(QStringLiteral("code")), ltrIsolate(QStringLiteral("99"))));
       }},
      {"a_reference_to_no_person", "PersonExtraInfo", kCodeMark.toUtf8(),
       {QStringLiteral("UPDATE PersonExtraInfo SET personId = 999 WHERE aKey = 3")},
       [](QList<QMap<QString, QByteArray>>& rows) { rows[0]["personid"] = "999"; },
       [] {
         return restoretext::referenceMissing(
             ltrIsolate(QStringLiteral("PersonExtraInfo")), ltrIsolate(QStringLiteral("personId")),
             restoretext::rowByKey(ltrIsolate(QStringLiteral("aKey")), ltrIsolate(QStringLiteral("3"))),
             ltrIsolate(QStringLiteral("mashkhas")));
       }},
      // Keys the program keeps single where no index of a file says so.
      {"two_invoices_of_one_key", "faktor01", kInvoiceMark.toUtf8(),
       {QStringLiteral("INSERT INTO faktor01 (fakcode, kind, faknum, esmcode, tarikh, ghymatkolyfkh, tozihat) "
                       "SELECT fakcode, kind, 8, esmcode, tarikh, ghymatkolyfkh, 'x' FROM faktor01 WHERE fakcode = 11")},
       [](QList<QMap<QString, QByteArray>>& rows) {
         rows << rows[0];
         rows[1]["faknum"] = "8";
       },
       [] {
         return restoretext::valueRepeated(
             ltrIsolate(QStringLiteral("faktor01")), ltrIsolate(QStringLiteral("fakcode")),
             restoretext::rowByKey(ltrIsolate(QStringLiteral("fakcode")), ltrIsolate(QStringLiteral("11"))));
       }},
      {"two_expenses_of_one_code", "hazineh", kExpenseMark.toUtf8(),
       {QStringLiteral("INSERT INTO hazineh (code, kind, fakcode, mablagh, tarikh, sharh, pardar) SELECT code, kind, "
                       "fakcode, 200, tarikh, 'x', pardar FROM hazineh WHERE code = -3")},
       [](QList<QMap<QString, QByteArray>>& rows) {
         rows << rows[0];
         rows[1]["mablagh"] = "200.000";
       },
       [] {
         return restoretext::valueRepeated(ltrIsolate(QStringLiteral("hazineh")), ltrIsolate(QStringLiteral("code")),
                                           restoretext::rowByPlace(ltrIsolate(QStringLiteral("2"))));
       }},
      // A document's number is whole: the server would round a sale's 2.5
      // onto the number of the sale after it, SQLite would keep it.
      {"a_sale_numbered_two_and_a_half", "faktor01", kInvoiceMark.toUtf8(),
       {QStringLiteral("UPDATE faktor01 SET faknum = 2.5 WHERE fakcode = 11")},
       [](QList<QMap<QString, QByteArray>>& rows) { rows[0]["faknum"] = "2.5"; },
       [] {
         return restoretext::valueRefused(
             ltrIsolate(QStringLiteral("faktor01")), ltrIsolate(QStringLiteral("faknum")),
             restoretext::rowByKey(ltrIsolate(QStringLiteral("fakcode")), ltrIsolate(QStringLiteral("11"))),
             restoretext::notAWholeNumber());
       }},
      {"a_sales_line_numbered_two_and_a_half", "faktorl", kLineMark.toUtf8(),
       {QStringLiteral("UPDATE faktorl SET faknum = 2.5 WHERE mrowid = 21")},
       [](QList<QMap<QString, QByteArray>>& rows) { rows[0]["faknum"] = "2.5"; },
       [] {
         return restoretext::valueRefused(
             ltrIsolate(QStringLiteral("faktorl")), ltrIsolate(QStringLiteral("faknum")),
             restoretext::rowByKey(ltrIsolate(QStringLiteral("mrowid")), ltrIsolate(QStringLiteral("21"))),
             restoretext::notAWholeNumber());
       }},
      // Rows that name a row the file lacks, where the program always
      // writes it.
      {"an_invoice_line_of_no_header", "faktorl", kLineMark.toUtf8(),
       {QStringLiteral("UPDATE faktorl SET fakcode = 999 WHERE mrowid = 21")},
       [](QList<QMap<QString, QByteArray>>& rows) { rows[0]["fakcode"] = "999"; },
       [] {
         return restoretext::referenceMissing(
             ltrIsolate(QStringLiteral("faktorl")), ltrIsolate(QStringLiteral("fakcode")),
             restoretext::rowByKey(ltrIsolate(QStringLiteral("mrowid")), ltrIsolate(QStringLiteral("21"))),
             ltrIsolate(QStringLiteral("faktor01")));
       }},
      {"a_ledger_entry_of_no_invoice", "ashkhas", kLedgerMark.toUtf8(),
       {QStringLiteral("UPDATE ashkhas SET fchcode = 999 WHERE kind = 'k'")},
       [](QList<QMap<QString, QByteArray>>& rows) { rows[0]["fchcode"] = "999"; },
       [] {
         return restoretext::referenceMissing(ltrIsolate(QStringLiteral("ashkhas")), ltrIsolate(QStringLiteral("fchcode")),
                                              restoretext::rowByPlace(ltrIsolate(QStringLiteral("1"))),
                                              ltrIsolate(QStringLiteral("faktor01")));
       }},
      // The receipt comes after its cheques in the file.
      {"a_receipts_cheque_of_no_receipt", "checkk", kChequeMark.toUtf8(),
       {QStringLiteral("UPDATE checkk SET kfakcode = 999 WHERE code = 9")},
       [](QList<QMap<QString, QByteArray>>& rows) { rows[0]["kfakcode"] = "999"; },
       [] {
         return restoretext::referenceMissing(
             ltrIsolate(QStringLiteral("checkk")), ltrIsolate(QStringLiteral("kfakcode")),
             restoretext::rowByKey(ltrIsolate(QStringLiteral("code")), ltrIsolate(QStringLiteral("9"))),
             ltrIsolate(QStringLiteral("AFish")));
       }},
  };
  return cases;
}

using CraftedRowParam = std::tuple<Engine, CraftedRow>;

class CraftedRowTest : public ::testing::TestWithParam<CraftedRowParam> {
 protected:
  void SetUp() override {
    if (std::get<0>(GetParam()) == Engine::PostgreSQL && testPostgresUrl().isEmpty())
      GTEST_SKIP() << "no PostgreSQL server";
  }
};

TEST_P(CraftedRowTest, IsRefusedByEveryRoadInTheSameWords) {
  const auto& [engine, c] = GetParam();
  RestoreValuesBooks books(engine);
  for (const ValuesRoad road : roadsOf(engine)) {
    SCOPED_TRACE(roadName(road));
    const QString refusal = books.restore(road, books.backupWithRow(road, c.table, c.mark, c.sql, c.edit));
    EXPECT_TRUE(refusal.contains(c.expected())) << refusal.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CraftedRowTest,
                         ::testing::Combine(::testing::ValuesIn(testEngines()), ::testing::ValuesIn(craftedRows())),
                         [](const ::testing::TestParamInfo<CraftedRowParam>& info) {
                           return engineName(std::get<0>(info.param)).toStdString() + "_" +
                                  std::get<1>(info.param).name;
                         });

// Values at the edges of their columns, as the program writes them, come
// back on every road as they were.
class RestoreValuesEdgeTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::PostgreSQL && testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  }
};

TEST_P(RestoreValuesEdgeTest, ValuesAtTheEdgesOfTheirColumnsComeBackOnEveryRoad) {
  RestoreValuesBooks books(GetParam());
  Database& db = books.db();
  // Seventy letters, one of them outside the basic plane.
  const QString name = QStringLiteral("چای") + QStringLiteral("ب").repeated(66) + QStringLiteral("\U0001F600");
  ASSERT_EQ(name.toUcs4().size(), 70);
  db.exec(planted, QStringLiteral("UPDATE anbar SET kala = ?, ghymat = ?, tedad = ?, p2 = ?, VATType = ? WHERE cod = 7"),
          {name, -99999999999.999, 9999999999.999, 1.5e-07, 2147483647});
  db.exec(planted, QStringLiteral("UPDATE WFakNums SET foorosh = ?, kharid = ? WHERE akey = 1"),
          {999999999999999.0, -999999999999999.0});
  db.exec(planted, QStringLiteral("UPDATE TaxTable SET uploadStatus = ? WHERE sn = 4"), {-2147483647 - 1});
  const auto rows = [&] {
    QStringList out;
    for (const char* table : {"anbar", "WFakNums", "TaxTable"})
      out << tableRows(db, QString::fromLatin1(table));
    return out;
  };
  QStringList before = rows();
  // A counter below 0 is none the program counts on from: every restore
  // sets it past the numbers of its documents (there are none: 0), as it
  // makes a missing one.
  ASSERT_EQ(before[1], QStringLiteral("1|-999999999999999|999999999999999|0|0"));
  before[1] = QStringLiteral("1|0|999999999999999|0|0");
  for (const ValuesRoad road : roadsOf(GetParam())) {
    SCOPED_TRACE(roadName(road));
    int replaced = 0;
    const QString file = books.backup(road, QByteArray(), [](ValuesRoad) { return QByteArray(); }, &replaced);
    db.exec(planted, QStringLiteral("UPDATE anbar SET kala = ?, ghymat = 0 WHERE cod = 7"), {QStringLiteral("دیگر")});
    EXPECT_EQ(books.restore(road, file), QString());
    EXPECT_EQ(rows(), before);
  }
}

INSTANTIATE_ENGINES(RestoreValuesEdgeTest);

// What the server would refuse with its own English words is refused in
// Persian before the server sees it, naming the table and the row: a data
// line with a value too few, a file cut short.
TEST(ServerDumpRefusalsTest, AreToldInPersian) {
  if (testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  RestoreValuesBooks books(Engine::PostgreSQL);
  const QString refusal = books.restore(
      ValuesRoad::ServerDump, books.backupWithRow(ValuesRoad::ServerDump, QStringLiteral("mashkhas"), kPersonMark.toUtf8(), {},
                                            [](QList<QMap<QString, QByteArray>>& rows) { rows[0].remove(QStringLiteral("phone")); }));
  EXPECT_TRUE(refusal.contains(restoretext::rowValueCount(ltrIsolate(QStringLiteral("mashkhas")),
                                                          restoretext::rowByPlace(ltrIsolate(QStringLiteral("2"))),
                                                          findTable(QStringLiteral("mashkhas"))->columns.size() - 1,
                                                          findTable(QStringLiteral("mashkhas"))->columns.size())))
      << refusal.toStdString();

  // The program's backup, cut at its end (in its last table's data), and
  // within its table of contents.
  const QString whole = books.path(QStringLiteral("whole.dvb"));
  makeDatabaseBackup(books.db())->saveTo(whole);
  QFile file(whole);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  for (const qsizetype kept : {bytes.size() - 40, qsizetype(900)}) {
    SCOPED_TRACE(kept);
    const QString cut = books.path(QStringLiteral("cut.dvb"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes.left(kept));
    out.close();
    const QString text = books.restore(ValuesRoad::ServerDump, cut);
    EXPECT_TRUE(text.contains(QStringLiteral("این فایل ناقص یا آسیب دیده است"))) << text.toStdString();
    for (const char* english : {"pg_restore", "error", "could not"})
      EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
  }
}

// A dump whose COPY names a table's columns in another order than its data
// give them (the date and the person swapped): the person's name is where
// the date goes, and is refused there before the server sees it.
TEST(ServerDumpRefusalsTest, AColumnListThatSwapsTheDateWithAnotherColumnIsRefused) {
  if (testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  RestoreValuesBooks books(Engine::PostgreSQL);
  const QString file = books.path(QStringLiteral("swapped.dvb"));
  craftServerBackup(books.info(), file, [](QMap<QString, QByteArray>& files) {
    EXPECT_TRUE(changeTocText(files[QStringLiteral("toc.dat")], "COPY public.faktor01 (", [](const QByteArray& text) {
      QByteArray swapped = text;
      swapped.replace("esmcode, tarikh", "tarikh, esmcode");
      EXPECT_NE(swapped, text);
      return swapped;
    }));
  });
  const QString refusal = books.restore(ValuesRoad::ServerDump, file);
  EXPECT_TRUE(refusal.contains(restoretext::valueRefused(
      ltrIsolate(QStringLiteral("faktor01")), ltrIsolate(QStringLiteral("tarikh")),
      restoretext::rowByKey(ltrIsolate(QStringLiteral("fakcode")), ltrIsolate(QStringLiteral("11"))),
      restoretext::notADate())))
      << refusal.toStdString();
}

// A whole number written with a point or an exponent ("7.0", "7.654e3"),
// which the check takes as the number it is, comes back as that number on
// every road that writes numbers as text (the server refused it in its
// English: "invalid input syntax for type integer").
class WholeNumbersWrittenOtherwiseTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam() == Engine::PostgreSQL && testPostgresUrl().isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  }
};

TEST_P(WholeNumbersWrittenOtherwiseTest, ComeBackAsTheNumbersTheyAre) {
  RestoreValuesBooks books(GetParam());
  for (const ValuesRoad road : roadsOf(GetParam())) {
    if (road == ValuesRoad::WholeFile) continue;
    SCOPED_TRACE(roadName(road));
    const QString file =
        books.backupWithRow(road, QStringLiteral("anbar"), kNameMark.toUtf8(), {}, [](QList<QMap<QString, QByteArray>>& rows) {
          rows[0]["cod"] = "7.0";
          rows[0]["vattype"] = "7.654e3";
        });
    books.db().exec(planted, QStringLiteral("UPDATE anbar SET VATType = 1 WHERE cod = 7"));
    EXPECT_EQ(books.restore(road, file), QString());
    EXPECT_EQ(books.db().scalar(QStringLiteral("SELECT VATType FROM anbar WHERE cod = 7")).toLongLong(), 7654);
  }
}

INSTANTIATE_ENGINES(WholeNumbersWrittenOtherwiseTest);

// The refusal of a number its column cannot hold names the table and the
// column in their places (it named the column as the table and the table as
// the column).
TEST(BeyondColumnTest, NamesTheTableAndTheColumnInTheirPlaces) {
  const QString text = beyondColumnText(QStringLiteral("NYOldTotals"), QStringLiteral("get_vat"), qInf());
  EXPECT_TRUE(text.contains(columnFieldText(QStringLiteral("NYOldTotals"), QStringLiteral("get_vat"))))
      << text.toStdString();
  // A column of no Persian name is named as its column of its table.
  const QString plain = beyondColumnText(QStringLiteral("uzamin"), QStringLiteral("sizel"), qInf());
  EXPECT_TRUE(plain.contains(QStringLiteral("ستون ⁦sizel⁩ جدول ⁦uzamin⁩"))) << plain.toStdString();
}

// A small container of very many empty rows (a file of a few kilobytes that
// would make a million rows and more) is refused as soon as it passes the
// rows a backup of its size may bring, the books as they were.
TEST(ContainerBoundsTest, AContainerOfMoreRowsThanItsSizeCanHoldIsRefused) {
  RestoreValuesBooks books(Engine::SQLite);
  const qint64 rows = DumpBounds::kRowsAtLeast + 100000;
  const QByteArray text = QByteArray("y\tmakan\r\n") + QByteArray(rows, '"') + '"';
  const QString file = books.path(QStringLiteral("places.smz"));
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(packContainer(QStringLiteral("h"), {{QStringLiteral("AMakan"), text}}, ContainerLevel::Maximum));
  }
  const qint64 fileBytes = QFileInfo(file).size();
  ASSERT_LT(fileBytes, 10000);
  const QString refusal = books.restore(ValuesRoad::Container, file);
  EXPECT_TRUE(refusal.contains(formatAmount(static_cast<double>(DumpBounds(fileBytes).maxRows()))))
      << refusal.toStdString();
  EXPECT_TRUE(refusal.contains(ltrIsolate(QStringLiteral("AMakan")))) << refusal.toStdString();
}

}  // namespace
