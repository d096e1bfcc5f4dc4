/*
 * Checks the .smz container by saving a seeded set of books, changing the database, restoring, and
 * comparing every schema table before and after. Most tests follow that path through seed(),
 * save(), changeEverything() and runContainerRestore(), with books() and differences() as the
 * judge. Others build container bytes by hand with putInt(), putText() and zlibStream(), or with
 * packContainer(), to show which layouts are read and which are refused. A refusal must leave the
 * books as they were. Messages to the user go through ScriptedMessages, which has to exist before
 * the call that may show one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <algorithm>
#include <sys/stat.h>
#include <zlib.h>

#include "books/schema/schema.h"
#include "fiscal/container_format.h"
#include "fiscal/sqlite_restore_texts.h"
#include "foundation/db/database.h"
#include "foundation/text/bidi_text.h"
#include "support/scripted_messages.h"
#include "support/test_db.h"
#include "support/test_transactions.h"

namespace {

// Written as the second line of the header by save(); the header tests read it back from there.
const QString kHeaderUser = QStringLiteral("مدیر سیستم");

// Every table of the schema as its rows, each row its values joined, sorted;
// an empty text counts as NULL, as the container gives both back.
QMap<QString, QStringList> books(Database& db) {
  QMap<QString, QStringList> all;
  // Walking the schema rather than a fixed list brings a newly added table into every comparison
  // by itself.
  for (const TableDef& t : schemaTables()) {
    QStringList names;
    // The columns are named in schema order, so two snapshots join their values in the same
    // sequence.
    for (const ColumnDef& c : t.columns) names << c.name;
    QSqlQuery q = db.query(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), t.name));
    QStringList rows;
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < names.size(); ++i)
        row << (q.value(i).toString().isEmpty() ? QStringLiteral("<null>") : q.value(i).toString());
      rows << row.join(QLatin1Char('|'));
    }
    // The SELECT has no ORDER BY, and a restore may store rows in another order; sorting makes
    // only the content count.
    std::sort(rows.begin(), rows.end());
    all.insert(t.name, rows);
  }
  return all;
}

// The tables whose rows differ, with their rows on both sides; empty when the
// books are the same.
std::string differences(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b) {
  QString out;
  // Walking the keys of a is enough, because both maps come from books() and so hold the same
  // tables. A table missing from b would compare as an empty list.
  for (auto it = a.begin(); it != a.end(); ++it)
    if (b.value(it.key()) != it.value())
      out += it.key() + QStringLiteral(":\n  ") + it.value().join(QStringLiteral("\n  ")) + QStringLiteral("\n  --\n  ") +
             b.value(it.key()).join(QStringLiteral("\n  ")) + QLatin1Char('\n');
  return out.toStdString();
}

// Four bytes, lowest first: 900 is 0x384 and goes out as 84 03 00 00. The shift works on the
// unsigned value, so a negative number keeps its bit pattern.
void putInt(QByteArray& out, qint32 v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xff));
}
// The length counts UTF-16 units, not bytes, and each unit follows low byte first: "h" becomes 01
// 00 00 00 68 00.
void putText(QByteArray& out, const QString& text) {
  putInt(out, static_cast<qint32>(text.size()));
  for (QChar c : text) {
    out.append(static_cast<char>(c.unicode() & 0xff));
    out.append(static_cast<char>(c.unicode() >> 8));
  }
}

// A zlib stream made here with the library itself, as another tool would.
QByteArray zlibStream(const QByteArray& raw) {
  z_stream z{};
  // Window bits of 15 give a stream with the zlib header and checksum, not a raw or gzip one. The
  // strategy and memory level differ from zlib's defaults, which a reader must not depend on.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15, 9, Z_FILTERED), Z_OK);
  // deflateBound gives the largest size the result can have, so the single Z_FINISH call below can
  // end the stream without a loop for more room.
  QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(raw.size()))), '\0');
  // zlib declares its input pointer without const but does not write through it.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  // Cuts the buffer from the bound to the bytes really written; the rest would otherwise follow
  // the stream as zeros.
  out.resize(static_cast<qsizetype>(z.total_out));
  deflateEnd(&z);
  return out;
}

// Replaces whatever the file held. The ASSERT leaves only this helper, so a test whose file can't
// be opened is marked failed but runs on. The file is closed when f goes out of scope.
void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Gives the text of the AppError the work throws, or an empty text when it throws nothing, so
// comparing with a message also proves that something was thrown. Another kind of exception passes
// through.
QString thrownText(const std::function<void()>& work) {
  try {
    work();
  } catch (const AppError& e) {
    return e.text();
  }
  return QString();
}

}  // namespace

// Holds the steps the tests share. seed() must come before changeEverything() for the latter to
// find rows to delete and update, and save() belongs between them when the seeded state is to be
// restored.
class ContainerFormatTest : public EngineTest {
 protected:
  QString path(const QString& name) { return QDir(fresh().dir()).filePath(name); }

  // A few books: persons with Persian names, quotes and a line break, an
  // amount with decimals, the journal and its archive, cheques live and
  // archived, an empty text and a NULL.
  void seed() {
    TestTransaction tx(db());
    // The phone is an empty text and the address a NULL, two values the container gives back
    // alike. The note holds a line break and a backslash, the name quotes, which are also the
    // container's value separator.
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh,phone,address,tozihat) VALUES (?,?,?,?,?,?)"),
              {1001, QStringLiteral("علی \"رضایی\""), 1234567.125, QString(QLatin1String("")), QVariant(),
               QStringLiteral("خط یک\r\nخط دو \\ پایان")});
    // This name uses the Arabic Yeh and Kaf, which must come back as they are and not as their
    // Persian forms.
    db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code,esm,mondeh) VALUES (?,?,?)"),
              {1002, QStringLiteral("فروشگاه ي ك"), -0.5});
    // Gives the days 11, 12 and 13 with the amounts 1000.25, 2000.5 and 3000.75, so no two rows
    // are alike.
    for (int i = 1; i <= 3; ++i)
      db().exec(planted, QStringLiteral("INSERT INTO sandoogh (tarikh,amal,sharh,Bestankar_bdehkar,nov) VALUES (?,?,?,?,?)"),
                {QStringLiteral("1403/01/1%1-10:20:30").arg(i), QStringLiteral("فروش"), QStringLiteral("شرح"),
                 i * 1000.25, QStringLiteral("صندوق")});
    // Key 40 in the archive is the mark that new keys of the live table must pass after a restore;
    // the archived cheque's key 50 below does the same for checkk.
    db().exec(planted, QStringLiteral("INSERT INTO bsandoogh (keylid,tarikh,amal,Bestankar_bdehkar) VALUES (?,?,?,?)"),
              {40, QStringLiteral("1402/12/01-08:00:00"), QStringLiteral("خرید"), 5.5});
    db().exec(planted, QStringLiteral("INSERT INTO checkk (code,esmcode,mablaghch,tarikhvoorod) VALUES (?,?,?,?)"),
              {7, QStringLiteral("علی"), 2500000, QStringLiteral("1403/02/02-09:09:09")});
    db().exec(planted, QStringLiteral("INSERT INTO bcheckk (code,esmcode,mablaghch) VALUES (?,?,?)"),
              {50, QStringLiteral("بایگانی"), 10});
    tx.commit();
  }

  // Makes each kind of difference a restore must undo: a row deleted, rows updated, a row added to
  // a table seed() leaves alone, and a table emptied.
  void changeEverything() {
    TestTransaction tx(db());
    db().exec(planted, QStringLiteral("DELETE FROM mashkhas WHERE code=?"), {1001});
    db().exec(planted, QStringLiteral("UPDATE sandoogh SET sharh=?"), {QStringLiteral("تغییر")});
    db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind,esm) VALUES (?,?)"), {QStringLiteral("کالا"), QStringLiteral("تازه")});
    db().exec(planted, QStringLiteral("DELETE FROM bcheckk"));
    tx.commit();
  }

  // The upper-case extension in the default name shows that the check for '.smz' ignores case.
  // Saving twice under one name makes saveContainer ask before replacing the file, so tests that
  // save repeatedly pass their own names.
  QString save(ContainerLevel level = ContainerLevel::Maximum, const QString& name = QStringLiteral("books.SMZ")) {
    const QString p = path(name);
    saveContainer(db(), p, containerHeader(QStringLiteral("1403/05/06-11:12:13"), kHeaderUser), level);
    return p;
  }
};

TEST_P(ContainerFormatTest, SaveAndRestoreGiveBackTheSameBooks) {
  seed();
  const auto before = books(db());
  const QString file = save();
  changeEverything();
  // Without a real difference here, a restore that did nothing would pass the comparison below.
  ASSERT_NE(differences(before, books(db())), "");
  ScriptedMessages m;
  ASSERT_TRUE(runContainerRestore(db(), file, path(QStringLiteral("Backup.smz"))));
  EXPECT_TRUE(m.shown().isEmpty()) << m.last().toStdString();
  const auto after = books(db());
  EXPECT_EQ(differences(before, after), "");
  // Keys go on past the restored ones and past the archived ones.
  db().exec(planted, QStringLiteral("INSERT INTO checkk (esmcode) VALUES (?)"), {QStringLiteral("تازه")});
  // The highest live cheque key restored is 7 while the archive holds 50, so a key taken from the
  // live table alone would be 8 and fail.
  EXPECT_GT(db().scalar(QStringLiteral("SELECT MAX(code) FROM checkk")).toInt(), 50);
  db().exec(planted, QStringLiteral("INSERT INTO sandoogh (tarikh) VALUES (?)"), {QStringLiteral("1403/06/01-00:00:00")});
  EXPECT_GT(db().scalar(QStringLiteral("SELECT MAX(keylid) FROM sandoogh")).toInt(), 40);
  // The safety copy holds the books as they were before the restore.
  restoreContainerBytes(*ExclusiveAccess::take(db()), readContainerFile(path(QStringLiteral("Backup.smz"))));
  // The copy was made after changeEverything() had deleted person 1001, so putting it back removes
  // the person the first restore had returned.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mashkhas WHERE code=1001")).toInt(), 0);
}

// Amounts the server sums exactly, at the ends of their columns: a person's
// balance of 99,999,999,999,999,999.000 (100 sales on account at the largest
// price a sale takes) and a cash box of -999,999,999,999,997.001 go into the
// container and come back digit for digit. Read as a double, the first was
// written 1e+17, which the program's restore refuses, and the second came
// back without its fraction.
TEST_P(ContainerFormatTest, TheServersDecimalsComeBackDigitForDigit) {
  if (GetParam() != Engine::PostgreSQL)
    GTEST_SKIP() << "SQLite keeps a decimal as a REAL or an integer, which the container writes as it is stored";
  // The server itself turns the numbers into text, so no double stands between the column and the
  // comparison.
  const auto exact = [this] {
    return QStringList{
        db().scalar(QStringLiteral("SELECT CAST(mondeh AS text) FROM mashkhas WHERE code = 1001")).toString(),
        db().scalar(QStringLiteral("SELECT CAST(sanMj AS text) FROM asandooghs WHERE akey = 1")).toString(),
        db().scalar(QStringLiteral("SELECT CAST(mondeh AS text) FROM mashkhas WHERE code = 1002")).toString()};
  };
  // The amount is bound as text and cast by the server; bound as a double, 99999999999999999 would
  // already be rounded to 1e17.
  db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh) VALUES (1001, ?, CAST(? AS NUMERIC))"),
            {QStringLiteral("بدهکار"), QStringLiteral("99999999999999999.000")});
  db().exec(planted, QStringLiteral("INSERT INTO mashkhas (code, esm, mondeh) VALUES (1002, ?, CAST(? AS NUMERIC))"),
            {QStringLiteral("بستانکار"), QStringLiteral("-0.001")});
  db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = CAST(? AS NUMERIC) WHERE akey = 1"),
            {QStringLiteral("-999999999999997.001")});
  const QStringList before = exact();
  // Proves that planting the amounts lost no digit, so a difference after the restore comes from
  // the container.
  ASSERT_EQ(before, (QStringList{QStringLiteral("99999999999999999.000"), QStringLiteral("-999999999999997.001"),
                                 QStringLiteral("-0.001")}));
  const auto all = books(db());
  const QString file = save();
  changeEverything();
  // changeEverything() leaves asandooghs alone; without this line the cash box amount would match
  // even if the restore had skipped it.
  db().exec(planted, QStringLiteral("UPDATE asandooghs SET sanMj = 0"));
  ScriptedMessages m;
  ASSERT_TRUE(runContainerRestore(db(), file, path(QStringLiteral("Backup.smz")))) << m.last().toStdString();
  EXPECT_TRUE(m.shown().isEmpty()) << m.last().toStdString();
  EXPECT_EQ(exact(), before);
  EXPECT_EQ(differences(all, books(db())), "");
}

// The container and the safety copy of a restore hold every table, the
// users' password hashes included: the user's alone whatever the umask, also
// where an earlier file others could read stood.
TEST_P(ContainerFormatTest, ContainersAreTheUsersAlone) {
  // Under 022 a newly created file is usually readable by group and others (0666 becomes 0644), so
  // the check only passes if the program narrows the permissions itself.
  const mode_t old = ::umask(022);
  // The umask belongs to the whole process. The destructor puts the old one back even when an
  // ASSERT leaves the test early.
  struct Restore {
    mode_t m;
    ~Restore() { ::umask(m); }
  } restoreUmask{old};
  const QFileDevice::Permissions others =
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
  const QString earlier = path(QStringLiteral("earlier.smz"));
  writeBytes(earlier, "old");
  ASSERT_TRUE(QFile::setPermissions(earlier, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ReadOther));
  const QString file = save();
  ScriptedMessages m;
  // earlier.smz already exists, so saving over it asks first; the Yes lets the save go on to
  // replace a file that others could read.
  m.expect(containertext::fileExists(), MR_YES);
  saveContainer(db(), earlier, containerHeader(QStringLiteral("1403/05/06-11:12:13"), kHeaderUser),
                ContainerLevel::Fastest);
  ASSERT_TRUE(runContainerRestore(db(), file, path(QStringLiteral("Backup.smz"))));
  // Covers the three ways a container comes to be written here: as a new file, over an earlier
  // one, and as the safety copy of a restore.
  for (const QString& p : {file, earlier, path(QStringLiteral("Backup.smz"))}) {
    SCOPED_TRACE(p.toStdString());
    ASSERT_TRUE(QFile::exists(p));
    EXPECT_EQ(QFile::permissions(p) & others, 0);
    EXPECT_TRUE(QFile::permissions(p).testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  }
}

TEST_P(ContainerFormatTest, HeaderReadsBackExactlyAndExtensionsAreChecked) {
  const QString file = save();
  // The header is three lines, each ended by CR LF: the moment, the user, and a line of a single
  // space.
  EXPECT_EQ(readContainerHeader(file),
            QStringLiteral("1403/05/06-11:12:13\r\n") + kHeaderUser + QStringLiteral("\r\n \r\n"));
  // The copy has the same bytes, so only its name can cause the refusals below.
  const QString other = path(QStringLiteral("books.zip"));
  QFile::copy(file, other);
  EXPECT_EQ(thrownText([&] { readContainerHeader(other); }),
            QStringLiteral("Incorrect file extention  ,  Acceptable extention: '.smz' -Error Code EC010"));
  EXPECT_EQ(thrownText([&] { readContainerFile(other); }),
            QStringLiteral("Incorrect file extention  ,  Acceptable extention: '.smz' -Error Code EC010"));
}

TEST_P(ContainerFormatTest, VolumesAreJoinedAndOnlyTheFirstIsOffered) {
  seed();
  const auto before = books(db());
  const QByteArray whole = readContainerFile(save());
  // For an odd size the division rounds down and the second volume takes the extra byte.
  const qsizetype half = whole.size() / 2;
  // Each volume starts with two bytes, a digit and a NUL: '1' says another volume follows, '0'
  // that this is the last. The explicit length of 2 keeps the NUL, which a plain literal would end
  // at. Since old.s02 carries '0', old.s03 must not be opened for more.
  writeBytes(path(QStringLiteral("old.s01")), QByteArray("1\0", 2) + whole.left(half));
  writeBytes(path(QStringLiteral("old.s02")), QByteArray("0\0", 2) + whole.mid(half));
  writeBytes(path(QStringLiteral("old.s03")), QByteArray("0\0", 2) + QByteArray("not read"));
  EXPECT_EQ(readContainerFile(path(QStringLiteral("old.s01"))), whole);
  EXPECT_EQ(readContainerHeader(path(QStringLiteral("old.s01"))).section(QStringLiteral("\r\n"), 1, 1), kHeaderUser);
  const QString second = QStringLiteral("Incorrect file extention  ,  '.s01' needed-Error Code EC009");
  EXPECT_EQ(thrownText([&] { readContainerHeader(path(QStringLiteral("old.s02"))); }), second);
  EXPECT_EQ(thrownText([&] { readContainerFile(path(QStringLiteral("old.s02"))); }), second);
  changeEverything();
  ScriptedMessages m;
  ASSERT_TRUE(runContainerRestore(db(), path(QStringLiteral("old.s01")), path(QStringLiteral("Backup.smz"))));
  EXPECT_EQ(differences(before, books(db())), "");
}

TEST_P(ContainerFormatTest, EmptyTablesNullsAndEmptyTexts) {
  seed();
  const QByteArray empty = dumpTable(db(), QStringLiteral("bon"));
  const qsizetype eol = empty.indexOf("\r\n");
  ASSERT_GT(eol, 0);
  // An empty table is its first line followed by a single quote, the one that would open the first
  // value.
  EXPECT_EQ(empty.mid(eol), QByteArray("\r\n\""));
  // One letter for each column: y for a text column, n for the others.
  EXPECT_TRUE(empty.startsWith("nnnyynnn"));
  const QString file = save();
  // Added after the save, so the restore has to delete it: a table that is in the container
  // without rows is emptied, not passed over.
  db().exec(planted, QStringLiteral("INSERT INTO bon (esm) VALUES (?)"), {QStringLiteral("x")});
  ScriptedMessages m;
  ASSERT_TRUE(runContainerRestore(db(), file, path(QStringLiteral("Backup.smz"))));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM bon")).toInt(), 0);
  // The empty phone and the NULL address both come back NULL.
  QSqlQuery q = db().query(QStringLiteral("SELECT phone, address, esm, tozihat FROM mashkhas WHERE code=1001"));
  ASSERT_TRUE(q.next());
  EXPECT_TRUE(q.value(0).isNull());
  EXPECT_TRUE(q.value(1).isNull());
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("علی \"رضایی\""));
  EXPECT_EQ(q.value(3).toString(), QStringLiteral("خط یک\r\nخط دو \\ پایان"));
}

TEST_P(ContainerFormatTest, EveryCompressionLevelReadsBack) {
  seed();
  const auto before = books(db());
  for (ContainerLevel level :
       {ContainerLevel::None, ContainerLevel::Fastest, ContainerLevel::Default, ContainerLevel::Maximum}) {
    SCOPED_TRACE(zlibLevel(level));
    // Each level gets its own file name, as saving over an existing container would ask the user.
    const QString file = save(level, QStringLiteral("level%1.smz").arg(zlibLevel(level)));
    changeEverything();
    ScriptedMessages m;
    ASSERT_TRUE(runContainerRestore(db(), file, path(QStringLiteral("Backup.smz"))));
    EXPECT_EQ(differences(before, books(db())), "");
  }
  // The default is the explicit level 6, not zlib's own -1, so it can also serve in the file name
  // above.
  EXPECT_EQ(zlibLevel(ContainerLevel::Default), 6);
}

TEST_P(ContainerFormatTest, OlderContainerInThePersianCodePageFromAnotherZlibReads) {
  // An older table text: the flags line alone, the values in the schema's
  // column order (code, kind, esm), in the Persian Windows code page (which
  // has the Arabic Yeh only, as the texts of those years were written).
  QStringEncoder persian("windows-1256");
  // No tab and names follow the flags, so the reader must take the columns from the schema. The
  // rest reads as 900, the kind and the name, with one quote between neighbours and one at the
  // end.
  const QByteArray text = QByteArray("nyy\r\n") + "\"900\"" + QByteArray(persian.encode(QStringLiteral("کالا"))) +
                          "\"" + QByteArray(persian.encode(QStringLiteral("گروه قديمي"))) + "\"";
  QByteArray bytes;
  // The layout by hand: the header text, the number of tables, then for each table its name, the
  // size of its text and its zlib stream.
  putText(bytes, containerHeader(QStringLiteral("1390/01/01-00:00:00"), QStringLiteral("قدیمی")));
  putInt(bytes, 1);
  // The capital letter shows that table names are matched without regard to case.
  putText(bytes, QStringLiteral("Gooroh"));
  // This is the size before compression, not the length of the stream that follows.
  putInt(bytes, static_cast<qint32>(text.size()));
  bytes.append(zlibStream(text));
  writeBytes(path(QStringLiteral("old.smz")), bytes);
  ScriptedMessages m;
  ASSERT_TRUE(runContainerRestore(db(), path(QStringLiteral("old.smz")), path(QStringLiteral("Backup.smz"))));
  QSqlQuery q = db().query(QStringLiteral("SELECT code, kind, esm FROM gooroh"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 900);
  EXPECT_EQ(q.value(1).toString(), QStringLiteral("کالا"));
  EXPECT_EQ(q.value(2).toString(), QStringLiteral("گروه قديمي"));
  EXPECT_FALSE(q.next());
  // Ends the read before the same table is written to.
  q.finish();
  db().exec(planted, QStringLiteral("INSERT INTO gooroh (kind,esm) VALUES (?,?)"), {QStringLiteral("کالا"), QStringLiteral("نو")});
  // The next key follows the restored one, 900 + 1, so the key counter was moved along with the
  // rows.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(code) FROM gooroh")).toInt(), 901);
}

TEST_P(ContainerFormatTest, RefusedRowRollsEverythingBackNamingTableAndRow) {
  seed();
  // Two persons of one name: the second row of mashkhas is refused, naming
  // the name's column in Persian (the server's words are not shown).
  QList<ContainerTable> tables;
  // This table is valid and comes first, so the refusal in mashkhas must also take back what was
  // already done to gooroh.
  tables << ContainerTable{QStringLiteral("gooroh"), QByteArray("nyy\tcode\tkind\tesm\r\n\"77\"a\"b\"")};
  tables << ContainerTable{QStringLiteral("mashkhas"),
                           QByteArray("ny\tcode\tesm\r\n\"1\"") + QStringLiteral("هم نام").toUtf8() + "\"2\"" +
                               QStringLiteral("هم نام").toUtf8() + "\""};
  writeBytes(path(QStringLiteral("bad.smz")), packContainer(QStringLiteral("h"), tables, ContainerLevel::Fastest));
  const auto before = books(db());
  ScriptedMessages m;
  EXPECT_FALSE(runContainerRestore(db(), path(QStringLiteral("bad.smz")), path(QStringLiteral("Backup.smz"))));
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("خطایی در روند برنامه پیش آمد\r\nاطلاعات قبلی ، برگردانده شدند\r\n")));
  // The row is named by its key, code 2, the second of the two persons. The Latin names are
  // wrapped in ltrIsolate so that they keep their direction inside the Persian sentence.
  EXPECT_TRUE(m.last().contains(restoretext::valueRepeated(
      ltrIsolate(QStringLiteral("mashkhas")), ltrIsolate(QStringLiteral("esm")),
      restoretext::rowByKey(ltrIsolate(QStringLiteral("code")), ltrIsolate(QStringLiteral("2"))))))
      << m.last().toStdString();
  EXPECT_EQ(differences(before, books(db())), "");
}

TEST_P(ContainerFormatTest, ForeignOrDamagedContainersChangeNothing) {
  seed();
  const auto before = books(db());
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  QByteArray huge;
  // The length field claims 2,147,483,647 characters and nothing follows it, so the reader must
  // compare it with what is left before it reads or reserves.
  putInt(huge, 0x7fffffff);  // a header longer than the file
  // Table and column names in a container are only accepted when the schema has them; this one and
  // the next carry names it lacks.
  QByteArray unknown = packContainer(QStringLiteral("h"), {{QStringLiteral("../../etc/passwd"), QByteArray("n\tx\r\n\"")}},
                                     ContainerLevel::Fastest);
  QByteArray column = packContainer(QStringLiteral("h"), {{QStringLiteral("gooroh"), QByteArray("n\tcode;drop\r\n\"")}},
                                    ContainerLevel::Fastest);
  QByteArray cut = readContainerFile(save());
  // Taking 20 bytes off the end breaks the stream of the last table, which is why the expected
  // message names pourcents.
  cut.chop(20);
  QByteArray manyTables;
  putText(manyTables, QStringLiteral("h"));
  // Claims 1,073,741,824 tables with no bytes behind the count, so the count itself has to be
  // refused.
  putInt(manyTables, 0x40000000);
  // One table twice; a value left open; a column named twice.
  const QByteArray places("y\tmakan\r\n\"a\"b\"");
  const QByteArray twice = packContainer(
      QStringLiteral("h"), {{QStringLiteral("AMakan"), places}, {QStringLiteral("AMakan"), places}}, ContainerLevel::Fastest);
  // The value b lacks its closing quote, and as the table has one column it is row 2 that the
  // message names.
  const QByteArray open = packContainer(QStringLiteral("h"), {{QStringLiteral("AMakan"), QByteArray("y\tmakan\r\n\"a\"b")}},
                                        ContainerLevel::Fastest);
  // Two flags, two names and two values agree in number, so only the repeated name can be the
  // reason for the refusal.
  const QByteArray doubled = packContainer(
      QStringLiteral("h"), {{QStringLiteral("AMakan"), QByteArray("yy\tmakan\tmakan\r\n\"a\"b\"")}}, ContainerLevel::Fastest);
  using namespace containertext;
  // Damage to the layout is reported through damagedBecause with its reason, while an unknown
  // table or column has a sentence of its own. Names appear as the container spells them.
  const QList<Case> cases = {
      {"huge.smz", huge, damagedBecause(fileCut())},
      {"unknown.smz", unknown, QStringLiteral("جدول «../../etc/passwd» در اطلاعات برنامه وجود ندارد")},
      {"column.smz", column, QStringLiteral("ستون «code;drop» در جدول «gooroh» وجود ندارد")},
      {"cut.smz", cut, damagedBecause(streamBroken(QStringLiteral("pourcents")))},
      {"many.smz", manyTables, damagedBecause(tableCountRefused(0x40000000))},
      {"twice.smz", twice, damagedBecause(tableTwice(QStringLiteral("AMakan")))},
      {"open.smz", open, damagedBecause(valueNotClosed(QStringLiteral("AMakan"), 2))},
      {"doubled.smz", doubled, damagedBecause(columnTwice(QStringLiteral("AMakan"), QStringLiteral("makan")))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(path(QString::fromLatin1(c.name)), c.bytes);
    ScriptedMessages m;
    EXPECT_FALSE(runContainerRestore(db(), path(QString::fromLatin1(c.name)), path(QStringLiteral("Backup.smz"))));
    EXPECT_TRUE(m.last().contains(c.message)) << m.last().toStdString();
    EXPECT_EQ(differences(before, books(db())), "");
  }
  // Reading the header alone meets the same bad length, but throws the message instead of showing
  // it.
  EXPECT_EQ(thrownText([&] { readContainerHeader(path(QStringLiteral("huge.smz"))); }), damagedBecause(fileCut()));
}

TEST_P(ContainerFormatTest, AContainerOfNoTableRestoresNothingAndDeletesNothing) {
  seed();
  const auto before = books(db());
  // Without the clean option, tables absent from the container are left alone, so a container with
  // none changes nothing and still counts as a success.
  writeBytes(path(QStringLiteral("none.smz")), packContainer(QStringLiteral("h"), {}, ContainerLevel::Maximum));
  ScriptedMessages m;
  ASSERT_TRUE(runContainerRestore(db(), path(QStringLiteral("none.smz")), path(QStringLiteral("Backup.smz"))));
  EXPECT_EQ(differences(before, books(db())), "");
}

TEST_P(ContainerFormatTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
  const QString file = save();
  const QByteArray first = readContainerFile(file);
  // Fills the books after the first save, so a file written again would differ from the bytes kept
  // in first.
  seed();
  ScriptedMessages m;
  m.expect(QStringLiteral("فایل مورد نظر در این مسیر موجود می باشد\r\nآیا حذف شود؟"), MR_NO);
  // Answering No ends the save with an error rather than a quiet return, so the caller can't take
  // the old file for a new one.
  EXPECT_EQ(thrownText([&] { save(); }), QStringLiteral("قطع عملیات توسط كاربر-Error code EC006"));
  EXPECT_EQ(readContainerFile(file), first);
}

TEST_P(ContainerFormatTest, CleanRestoreEmptiesTheOtherTablesAndKeepsTheDefaultRows) {
  seed();
  const QString file = path(QStringLiteral("persons.smz"));
  // Saves a single table, named in capitals to show that the choice ignores case as well.
  saveContainer(db(), file, QStringLiteral("h"), ContainerLevel::Default, {QStringLiteral("MASHKHAS")});
  EXPECT_EQ(unpackContainer(readContainerFile(file)).size(), 1);
  ScriptedMessages m;
  // With clean set, tables missing from the container are emptied too: the seeded cheques and cash
  // rows must go although the file says nothing of them.
  ASSERT_TRUE(runContainerRestore(db(), file, path(QStringLiteral("Backup.smz")), {.clean = true}));
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM mashkhas WHERE code IN (1001,1002)")).toInt(), 2);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM checkk")).toInt(), 0);
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM sandoogh")).toInt(), 0);
  // Row 1 of asandooghs isn't in the container either, yet it must be there after the cleaning as
  // one of the default rows.
  EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM asandooghs WHERE akey=1")).toInt(), 1);
}

TEST_P(ContainerFormatTest, AnotherComputerConnectedRefusesTheRestore) {
  seed();
  const QString file = save();
  changeEverything();
  // Taken after the changes, since a refused restore must leave the current books and not return
  // the saved ones.
  const auto before = books(db());
  ConnectionInfo info = fresh().info();
  // On PostgreSQL the second connection carries the program's application name, so it looks like
  // another running copy. On SQLite the option limits its wait for a lock to 300 milliseconds.
  info.options = info.engine == Engine::PostgreSQL ? QStringLiteral("application_name=") + Database::applicationName()
                                                   : QStringLiteral("QSQLITE_BUSY_TIMEOUT=300");
  auto other = Database::open(info);
  // SQLite opens its file lazily, so a query is needed before the second connection really uses
  // the books. It stays open until the test ends.
  other->scalar(QStringLiteral("SELECT count(*) FROM gooroh"));
  ScriptedMessages m;
  EXPECT_FALSE(runContainerRestore(db(), file, path(QStringLiteral("Backup.smz"))));
  EXPECT_TRUE(m.last().startsWith(QStringLiteral("کاربران دیگری در حال استفاده از برنامه حسابداری می باشند")));
  // The refusal comes before the safety copy is written, so no file is left behind.
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("Backup.smz"))));
  EXPECT_EQ(differences(before, books(db())), "");
}

INSTANTIATE_ENGINES(ContainerFormatTest);
