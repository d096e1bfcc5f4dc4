#include "printing/table_import.h"

#include <freexl.h>
#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "foundation/db/database.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/values.h"
#include "printing/print_texts.h"

namespace {

// The refusal of a file: its first line names the file, the next tells why.
QString unreadable(const QString& path, const QString& why) {
  return ptext::kImportUnreadable() + ltrIsolate(path) + QStringLiteral("\r\n") + why;
}

// Whether a refusal already names its file (an inner reading's, passed on).
bool namesItsFile(const AppError& e) { return e.text().startsWith(ptext::kImportUnreadable()); }

// A Persian reason with the library's or the system's own words after it, in
// brackets, set apart left to right (a reason in Persian stands as it is).
QString withDetail(const QString& reason, const QString& detail) {
  if (detail.trimmed().isEmpty()) return reason;
  return reason + QStringLiteral(" (") + (detail.isRightToLeft() ? detail : ltrIsolate(detail)) + QLatin1Char(')');
}

// What one reading of a file keeps, its tables together: the cells (the
// empty ones before a value included, and one for each row) and the
// characters of their texts. Past either budget the file is refused.
class ReadBudget {
 public:
  void takeCells(qsizetype cells) {
    cells_ += cells;
    if (cells_ > kSheetCellBudget) throw AppError(sheetTooLarge());
  }
  void takeText(qsizetype characters) {
    checkText(characters);
    text_ += characters;
  }
  // Refuses a text of `characters` more before it is kept, as it grows.
  void checkText(qsizetype characters) const {
    if (text_ + characters > kSheetTextBudget) throw AppError(sheetTooLarge());
  }

 private:
  qsizetype cells_ = 0;
  qsizetype text_ = 0;
};

// ---------------------------------------------------------------- .xlsx

// What the members of a workbook inflate to and the XML tokens read from
// them, all members of one reading together. A sheet of the budget's
// 4,000,000 cells needs some 40 bytes and 5 tokens a cell; a workbook that
// inflates past 64 bytes or 8 tokens a cell of the budget is refused as it
// gets there, so that a small file inflating to gigabytes of blanks or of
// empty elements costs seconds, not minutes.
constexpr qint64 kWorkbookInflateBudget = 64 * qint64(kSheetCellBudget);
constexpr qint64 kWorkbookTokenBudget = 8 * qint64(kSheetCellBudget);
// The longest token of a member's XML (a run of text or blanks, a tag with
// its attributes): the XML reader holds a token whole, and reads a long one
// again each time it waits for more.
constexpr qint64 kXmlTokenBytes = 4 * 1024 * 1024;

struct InflateBudget {
  qint64 bytes = 0;
  qint64 tokens = 0;
};

// A member of the workbook as the device the XML reader reads: inflated as
// the reader asks for more, never held whole. It gives no more once the
// workbook's bytes are spent or the token being read grows too long.
class MemberDevice : public QIODevice {
 public:
  MemberDevice(zip_file_t* file, InflateBudget& budget) : file_(file), budget_(budget) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  ~MemberDevice() override { zip_fclose(file_); }
  MemberDevice(const MemberDevice&) = delete;
  MemberDevice& operator=(const MemberDevice&) = delete;

  bool isSequential() const override { return true; }
  bool atEnd() const override { return ended_ || refused_ || failed_; }
  // The reader has read a whole token: the next one begins.
  void tokenRead() { sinceToken_ = 0; }
  bool refused() const { return refused_; }
  bool failed() const { return failed_; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (atEnd()) return -1;
    if (budget_.bytes >= kWorkbookInflateBudget || sinceToken_ > kXmlTokenBytes) {
      refused_ = true;
      return -1;
    }
    const zip_int64_t got = zip_fread(file_, data, static_cast<zip_uint64_t>(maxSize));
    if (got < 0) {
      failed_ = true;
      return -1;
    }
    if (got == 0) {
      ended_ = true;
      return -1;
    }
    budget_.bytes += got;
    sinceToken_ += got;
    return got;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  zip_file_t* file_;
  InflateBudget& budget_;
  qint64 sinceToken_ = 0;
  bool ended_ = false;
  bool refused_ = false;
  bool failed_ = false;
};

// The XML of a member, read token by token within the workbook's budgets;
// a member that is not there reads as an empty document.
class XmlMember {
 public:
  XmlMember(const QString& path, const QString& name, zip_file_t* file, InflateBudget& budget)
      : path_(path), name_(name), budget_(budget) {
    if (!file) return;
    device_ = std::make_unique<MemberDevice>(file, budget);
    x.setDevice(device_.get());
  }

  // Reads the next token; false at the document's end. Raises sheetTooLarge()
  // past a budget, and the reader's error for XML that is not well formed.
  bool next() {
    if (!device_) return false;
    x.readNext();
    if (x.hasError()) {
      if (device_->refused()) throw AppError(sheetTooLarge());
      if (device_->failed()) throw AppError(unreadable(path_, withDetail(ptext::kImportPartUnreadable(), name_)));
      throw AppError(withDetail(ptext::kImportWorkbookDamaged(), x.errorString()));
    }
    device_->tokenRead();
    if (++budget_.tokens > kWorkbookTokenBudget) throw AppError(sheetTooLarge());
    return x.tokenType() != QXmlStreamReader::EndDocument;
  }

  // The text of the element just begun, to its end, checked against the
  // budget as it grows (with `before` characters already joined to it).
  QString elementText(const ReadBudget& budget, qsizetype before = 0) {
    QString text;
    while (next()) {
      if (x.isCharacters() || x.isEntityReference()) {
        text += x.text();
        budget.checkText(before + text.size());
      } else if (x.isEndElement()) {
        return text;
      } else if (x.isStartElement()) {
        throw AppError(ptext::kImportWorkbookDamaged());
      }
    }
    throw AppError(withDetail(ptext::kImportWorkbookDamaged(), x.errorString()));
  }

  // Passes over the element just begun, to its end.
  void skipElement() {
    int depth = 1;
    while (depth > 0 && next()) {
      if (x.isStartElement()) ++depth;
      else if (x.isEndElement()) --depth;
    }
  }

  QXmlStreamReader x;

 private:
  QString path_;
  QString name_;
  InflateBudget& budget_;
  std::unique_ptr<MemberDevice> device_;
};

// The open workbook.
class Workbook {
 public:
  explicit Workbook(const QString& path) : path_(path) {
    int error = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip_) {
      zip_error_t e;
      zip_error_init_with_code(&e, error);
      const QString why = QString::fromUtf8(zip_error_strerror(&e));
      zip_error_fini(&e);
      throw AppError(unreadable(path, withDetail(ptext::kImportWorkbookNotOpened(), why)));
    }
  }
  ~Workbook() {
    if (zip_) zip_discard(zip_);
  }
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // A member's XML, read as it is inflated; a member that is not there
  // reads as an empty document, or refuses the file when it is `required`.
  std::unique_ptr<XmlMember> member(const QString& name, bool required = false) {
    const QByteArray n = name.toUtf8();
    const zip_int64_t index = zip_name_locate(zip_, n.constData(), 0);
    zip_file_t* file = nullptr;
    if (index < 0 && required) throw AppError(unreadable(path_, withDetail(ptext::kImportPartUnreadable(), name)));
    if (index >= 0) {
      file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0);
      if (!file) throw AppError(unreadable(path_, withDetail(ptext::kImportPartUnreadable(), name)));
    }
    return std::make_unique<XmlMember>(path_, name, file, budget_);
  }

 private:
  QString path_;
  zip_t* zip_ = nullptr;
  InflateBudget budget_;
};

// "B12" → column 1 (from 0); -1 when there are no letters.
int columnOf(QStringView ref) {
  int col = 0;
  int letters = 0;
  for (const QChar c : ref) {
    const char16_t u = c.toUpper().unicode();
    if (u < u'A' || u > u'Z') break;
    col = col * 26 + (u - u'A' + 1);
    if (++letters > 3) return -1;
  }
  return letters == 0 ? -1 : col - 1;
}

// The texts of a Boolean cell, as a spreadsheet shows them: a cell's text,
// not a setting of the program; the importers take it as any other text.
const QString kBooleanCellTrue = QStringLiteral("TRUE");
const QString kBooleanCellFalse = QStringLiteral("FALSE");

// The text of a number cell: a whole number without point or exponent.
QString numberText(const QString& raw) {
  bool ok = false;
  const double v = raw.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return raw;
  return shortestDecimal(v);
}

// The text of an <si> or <is> element: its <t> and the <t> of its runs,
// checked against the budget as it grows.
QString richText(XmlMember& m, const ReadBudget& budget) {
  QString text;
  const QString endName = m.x.name().toString();
  while (m.next()) {
    if (m.x.isStartElement() && m.x.name() == QLatin1String("t")) text += m.elementText(budget, text.size());
    else if (m.x.isStartElement() && m.x.name() == QLatin1String("rPh")) m.skipElement();  // phonetic hints
    else if (m.x.isEndElement() && m.x.name() == endName) break;
  }
  return text;
}

// The workbook's shared strings, with budgets of their own: at most as many
// strings as a sheet's cells, and as many characters as a sheet's text.
QStringList sharedStrings(Workbook& book) {
  QStringList out;
  ReadBudget budget;
  const std::unique_ptr<XmlMember> m = book.member(QStringLiteral("xl/sharedStrings.xml"));
  while (m->next()) {
    if (m->x.isStartElement() && m->x.name() == QLatin1String("si")) {
      budget.takeCells(1);
      const QString text = richText(*m, budget);
      budget.takeText(text.size());
      out << text;
    }
  }
  return out;
}

// The rows of a sheet. A kept cell's text is taken from the budget, a shared
// string at each cell that shows it.
QList<QStringList> sheetRows(XmlMember& m, const QStringList& shared, ReadBudget& budget) {
  QList<QStringList> rows;
  QXmlStreamReader& x = m.x;
  int row = -1;
  int nextCol = 0;  // the column of a cell that does not name its own
  while (m.next()) {
    if (x.isStartElement() && x.name() == QLatin1String("row")) {
      bool ok = false;
      const int r = x.attributes().value(QLatin1String("r")).toInt(&ok);
      row = ok && r > 0 ? r - 1 : row + 1;
      nextCol = 0;
      if (row > 1048575) break;
    } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
      const QXmlStreamAttributes a = x.attributes();
      const QString type = a.value(QLatin1String("t")).toString();
      int col = columnOf(a.value(QLatin1String("r")));
      QString value;
      bool inlineText = false;
      while (m.next()) {
        if (x.isStartElement() && x.name() == QLatin1String("v")) {
          value = m.elementText(budget);
        } else if (x.isStartElement() && x.name() == QLatin1String("is")) {
          value = richText(m, budget);
          inlineText = true;
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
          break;
        }
      }
      if (type == QLatin1String("s")) {
        const int i = value.toInt();
        value = i >= 0 && i < shared.size() ? shared.at(i) : QString();
      } else if (type == QLatin1String("b")) {
        value = value == QLatin1String("1") ? kBooleanCellTrue : kBooleanCellFalse;
      } else if (!inlineText && type != QLatin1String("str") && type != QLatin1String("e")) {
        value = numberText(value);
      }
      if (row < 0) row = 0;
      const QStringList* kept = row < rows.size() ? &rows.at(row) : nullptr;
      if (col < 0) col = nextCol;
      nextCol = col + 1;
      if (col > 16383) continue;
      // A row is as wide as its last cell that holds a value; an empty cell
      // only empties what an earlier cell of the same place held.
      if (value.isEmpty()) {
        if (kept && col < kept->size()) {
          QStringList& cells = rows[row];
          cells[col].clear();
          while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        }
        continue;
      }
      budget.takeText(value.size());
      if (rows.size() <= row) {
        budget.takeCells(row + 1 - rows.size());
        rows.resize(row + 1);
      }
      QStringList& cells = rows[row];
      if (cells.size() <= col) {
        budget.takeCells(col + 1 - cells.size());
        cells.resize(col + 1);
      }
      cells[col] = value;
    }
  }
  return rows;
}

// What a sheet the workbook lists takes from the cell budget of its reading,
// before any sheet is read: a table of its own, its member opened and read,
// cost as much as many cells, and a file of kilobytes may list millions of
// sheets. No workbook an importer reads comes near the 4,000 this allows.
constexpr qsizetype kListedSheetCells = 1000;

// A sheet of the workbook: its name, its member path, and whether the
// workbook marks it active.
struct SheetRef {
  QString name;
  QString member;
  bool active = false;
};

// The sheets in the workbook's order. Each sheet the workbook lists takes
// kListedSheetCells cells of the reading's budget as it is listed, before any
// sheet is read, and its name and place take their characters; of the
// workbook's relationships only those of listed sheets are kept.
QList<SheetRef> sheetList(Workbook& book, ReadBudget& budget) {
  struct ListedSheet {
    QString name;
    QString id;
  };
  QList<ListedSheet> listed;
  int activeTab = 0;  // by the workbook's order of sheets, 0 when not told
  {
    const std::unique_ptr<XmlMember> m = book.member(QStringLiteral("xl/workbook.xml"));
    QXmlStreamReader& x = m->x;
    while (m->next()) {
      if (!x.isStartElement()) continue;
      if (x.name() == QLatin1String("workbookView")) {
        bool ok = false;
        const int tab = x.attributes().value(QLatin1String("activeTab")).toInt(&ok);
        if (ok) activeTab = tab;
        continue;
      }
      if (x.name() != QLatin1String("sheet")) continue;
      budget.takeCells(kListedSheetCells);
      const QXmlStreamAttributes a = x.attributes();
      ListedSheet sheet;
      sheet.name = a.value(QLatin1String("name")).toString();
      for (const QXmlStreamAttribute& attr : a)
        if (attr.name() == QLatin1String("id")) sheet.id = attr.value().toString();
      budget.takeText(sheet.name.size() + sheet.id.size());
      listed.append(sheet);
    }
  }
  QHash<QString, QString> targets;  // of the listed sheets' relationships, by their id
  for (const ListedSheet& sheet : listed) targets.insert(sheet.id, QString());
  {
    const std::unique_ptr<XmlMember> m = book.member(QStringLiteral("xl/_rels/workbook.xml.rels"));
    while (m->next()) {
      if (!m->x.isStartElement() || m->x.name() != QLatin1String("Relationship")) continue;
      const QXmlStreamAttributes a = m->x.attributes();
      const auto kept = targets.find(a.value(QLatin1String("Id")).toString());
      if (kept == targets.end()) continue;
      *kept = a.value(QLatin1String("Target")).toString();
      budget.takeText(kept->size());
    }
  }
  QList<SheetRef> sheets;
  for (qsizetype position = 0; position < listed.size(); ++position) {
    QString target = targets.value(listed.at(position).id);
    if (target.startsWith(QLatin1Char('/')))
      target = target.mid(1);
    else if (!target.isEmpty())
      target = QStringLiteral("xl/") + target;
    if (!target.isEmpty()) sheets.append({listed.at(position).name, target, position == activeTab});
  }
  bool anyActive = false;
  for (const SheetRef& s : sheets) anyActive = anyActive || s.active;
  if (!anyActive && !sheets.isEmpty()) sheets.first().active = true;
  return sheets;
}

// The sheets of an .xlsx workbook, or its active sheet alone.
QList<ImportedTable> readXlsx(const QString& path, bool activeOnly) {
  Workbook book(path);
  QList<ImportedTable> tables;
  try {
    ReadBudget budget;
    const QList<SheetRef> sheets = sheetList(book, budget);
    const QStringList shared = sharedStrings(book);
    for (const SheetRef& sheet : sheets) {
      if (activeOnly && !sheet.active) continue;
      ImportedTable t;
      t.name = sheet.name;
      t.active = sheet.active;
      t.rows = sheetRows(*book.member(sheet.member, true), shared, budget);
      tables << t;
    }
  } catch (const AppError& e) {
    if (namesItsFile(e)) throw;
    throw AppError(unreadable(path, e.text()));
  }
  return tables;
}

}  // namespace

QString sheetTooLarge() {
  return QStringLiteral("فایل بیش از حد بزرگ است: هر برگه حداکثر %1 خانه و %2 نویسه متن می تواند داشته باشد")
      .arg(formatAmount(static_cast<double>(kSheetCellBudget)), formatAmount(static_cast<double>(kSheetTextBudget)));
}

QString importedCellHead(const QString& cell, int length) {
  qsizetype from = 0;
  while (from < cell.size() && cell.at(from).isSpace()) ++from;
  return cell.mid(from, 4 * qsizetype(qMax(length, 0)) + 8);
}

QString importErrorText(const std::exception& error) {
  if (dynamic_cast<const std::bad_alloc*>(&error)) return ptext::kImportOutOfMemory();
  if (dynamic_cast<const AppError*>(&error) || dynamic_cast<const DbError*>(&error)) return userErrorText(error);
  // Another library's error carries its own words: a Persian line leads them.
  return withDetail(ptext::kImportUnexpected(), exceptionText(error));
}

namespace {

// ---------------------------------------------------------------- .xls

// An .xls file may be no larger than what the members of an .xlsx may
// inflate to; libfreexl reads it whole.
constexpr qint64 kWholeFileBytes = kWorkbookInflateBudget;

quint16 le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 le32(const uchar* p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }

// The streams of a compound file (the container of an .xls), read as far as
// the sheets' declared sizes need: its sector tables, its directory, and a
// stream by name. A stream is read where it lies in the file, never copied:
// what is kept for it is the place of each of its sectors. Anything that does
// not hold together raises AppError.
class CompoundFile {
 public:
  // A stream's bytes where they lie in the file: `unit`-sized sectors, each at
  // its place.
  class Stream {
   public:
    qint64 size() const { return size_; }
    // Copies the `n` bytes of the stream from `at` (all within its size).
    void copy(qint64 at, uchar* out, qint64 n) const {
      while (n > 0) {
        const qint64 offset = at & (unit_ - 1);
        const qint64 take = qMin(n, unit_ - offset);
        memcpy(out, sectors_.at(at >> unitShift_) + offset, static_cast<size_t>(take));
        at += take;
        out += take;
        n -= take;
      }
    }

   private:
    friend class CompoundFile;
    QList<const uchar*> sectors_;
    qint64 unit_ = 1;
    int unitShift_ = 0;
    qint64 size_ = 0;
  };

  CompoundFile(const uchar* data, qint64 size) : data_(data), size_(size) {
    if (size_ < 512) broken();
    shift_ = le16(data_ + 0x1E);
    if (shift_ != 9 && shift_ != 12) broken();
    sector_ = qint64(1) << shift_;
    cutoff_ = le32(data_ + 0x38);
    // The sector table's sectors: 109 in the header, the rest in a chain.
    QList<quint32> tableSectors;
    for (int i = 0; i < 109; ++i) tableSectors << le32(data_ + 0x4C + 4 * i);
    quint32 more = le32(data_ + 0x44);
    for (qint64 steps = 0; more < kLastRegular; ++steps) {
      if (steps > sectors()) broken();
      const uchar* s = sector(more);
      for (qint64 i = 0; i + 1 < sector_ / 4; ++i) tableSectors << le32(s + 4 * i);
      more = le32(s + sector_ - 4);
    }
    for (const quint32 t : tableSectors) {
      if (t >= kLastRegular) continue;
      const uchar* s = sector(t);
      for (qint64 i = 0; i < sector_ / 4; ++i) fat_ << le32(s + 4 * i);
      // One table sector for every sector_ / 4 sectors of the file; a table
      // that names its sectors again and again would be larger.
      if (fat_.size() > 4 * sectors() + 1024) broken();
    }
    directory_ = fileChain(le32(data_ + 0x30), -1);
    if (directory_.isEmpty()) broken();
    const uchar* root = sector(directory_.first());
    if (root[0x42] != 5) broken();
    const Entry r = entry(root);
    miniStream_ = fileChain(r.start, r.size);
    miniStreamSize_ = r.size;
    miniTable_ = fileChain(le32(data_ + 0x3C), -1);
    // The mini sectors' table has a link for each sector of the mini stream,
    // in sectors of the file's size: libfreexl sets aside memory for every
    // link it holds, some 40 bytes each, so a table longer than its stream
    // needs (past a sector more) would cost gigabytes before a cell is read.
    if (qint64(miniTable_.size() - 2) * (sector_ / 4) > miniStreamSize_ / kMiniSector) broken();
  }

  // The streams of these names (compared as the format does, without regard
  // to letter case).
  QList<Stream> streams(const QStringList& names) const {
    QList<Stream> out;
    for (const quint32 at : directory_) {
      const uchar* s = sector(at);
      for (qint64 e = 0; e + 128 <= sector_; e += 128) {
        if (s[e + 0x42] != 2) continue;
        const int nameBytes = qMin<int>(le16(s + e + 0x40), 64);
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(s + e), qMax(0, nameBytes / 2 - 1));
        bool wanted = false;
        for (const QString& n : names) wanted = wanted || name.compare(n, Qt::CaseInsensitive) == 0;
        if (wanted) out << stream(entry(s + e));
      }
    }
    return out;
  }

 private:
  struct Entry {
    quint32 start = 0;
    qint64 size = 0;
  };
  static constexpr quint32 kLastRegular = 0xFFFFFFFA;
  static constexpr qint64 kMiniSector = 64;

  [[noreturn]] static void broken() { throw AppError(ptext::kImportWorkbookDamaged()); }
  qint64 sectors() const { return size_ / sector_; }
  const uchar* sector(quint32 n) const {
    const qint64 at = (qint64(n) + 1) * sector_;
    if (at + sector_ > size_) broken();
    return data_ + at;
  }
  Entry entry(const uchar* e) const {
    Entry out;
    out.start = le32(e + 0x74);
    out.size = le32(e + 0x78);
    if (shift_ != 9) out.size |= qint64(le32(e + 0x7C)) << 32;
    return out;
  }
  // The sectors of a chain from `start` that hold `length` bytes (-1: the
  // whole chain), `unit` bytes each, of a table of `entries` links that
  // `next` follows. Each link is followed once at most: a chain of more than
  // `most` sectors goes round.
  template <typename Next>
  QList<quint32> chain(quint32 start, qint64 length, qint64 unit, qint64 most, qint64 entries, Next next) const {
    if (length > size_) broken();
    QList<quint32> out;
    quint32 at = start;
    for (qint64 steps = 0; at < kLastRegular && (length < 0 || qint64(out.size()) * unit < length); ++steps) {
      if (steps >= most || at >= entries) broken();
      out << at;
      at = next(at);
    }
    if (length >= 0 && qint64(out.size()) * unit < length) broken();
    return out;
  }
  // A chain of the file's sectors.
  QList<quint32> fileChain(quint32 start, qint64 length) const {
    return chain(start, length, sector_, sectors(), fat_.size(), [&](quint32 at) { return fat_.at(at); });
  }
  // The place of a mini sector: in the mini stream, in the file.
  const uchar* miniSector(quint32 n) const {
    const qint64 at = qint64(n) * kMiniSector;
    if (at + kMiniSector > miniStreamSize_) broken();
    return sector(miniStream_.at(at / sector_)) + at % sector_;
  }
  // A link of the mini sectors' table, read where it lies.
  quint32 miniLink(quint32 n) const {
    const qint64 at = qint64(n) * 4;
    return le32(sector(miniTable_.at(at / sector_)) + at % sector_);
  }
  Stream stream(const Entry& e) const {
    Stream out;
    out.size_ = e.size;
    if (e.size < cutoff_) {
      out.unit_ = kMiniSector;
      out.unitShift_ = 6;
      const QList<quint32> links = chain(e.start, e.size, kMiniSector, miniStreamSize_ / kMiniSector,
                                         miniTable_.size() * (sector_ / 4), [&](quint32 at) { return miniLink(at); });
      for (const quint32 at : links) out.sectors_ << miniSector(at);
    } else {
      out.unit_ = sector_;
      out.unitShift_ = shift_;
      for (const quint32 at : fileChain(e.start, e.size)) out.sectors_ << sector(at);
    }
    return out;
  }

  const uchar* data_;
  qint64 size_;
  int shift_ = 9;
  qint64 sector_ = 512;
  qint64 cutoff_ = 4096;
  QList<quint32> fat_;
  QList<quint32> directory_;  // the directory's sectors
  QList<quint32> miniStream_;  // the mini stream's sectors
  qint64 miniStreamSize_ = 0;
  QList<quint32> miniTable_;  // the sectors of the mini sectors' table
};

// The cells an .xls workbook's sheets declare together, by the DIMENSIONS
// record of each (its last row and column), and kListedSheetCells for each
// sheet it lists (a BOUNDSHEET record), counted up to just past the budget.
// libfreexl sets a place aside for every declared cell when it opens the
// file, before any cell is read: a file of a few kilobytes that declares full
// sheets took it minutes and gigabytes.
qint64 declaredXlsCells(const uchar* data, qint64 size) {
  qint64 cells = 0;
  const CompoundFile compound(data, size);
  for (const CompoundFile::Stream& stream : compound.streams({QStringLiteral("Workbook"), QStringLiteral("Book")})) {
    for (qint64 at = 0; at + 4 <= stream.size() && cells <= kSheetCellBudget;) {
      uchar head[4];
      stream.copy(at, head, 4);
      const quint16 id = le16(head);
      const qint64 length = le16(head + 2);
      if (at + 4 + length > stream.size()) break;
      uchar body[14];
      if (id == 0x0200) stream.copy(at + 4, body, qMin<qint64>(length, 14));
      if (id == 0x0200 && length >= 14)  // BIFF8: rows in 32 bits
        cells += qint64(le32(body + 4)) * le16(body + 10);
      else if (id == 0x0200 && length >= 8)  // BIFF5 and 7: rows in 16 bits
        cells += qint64(le16(body + 2)) * le16(body + 6);
      else if (id == 0x0085)
        cells += kListedSheetCells;
      at += 4 + length;
    }
  }
  return cells;
}

struct XlsCloser {
  void operator()(const void* handle) const { freexl_close(handle); }
};

// The sheets of an .xls workbook, or its first alone. libfreexl does not
// tell which sheet the workbook marks active: the first one is marked.
QList<ImportedTable> readXls(const QString& path, bool activeOnly) {
  {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw AppError(unreadable(path, withDetail(ptext::kImportNotOpened(), f.errorString())));
    if (f.size() > kWholeFileBytes) throw AppError(unreadable(path, sheetTooLarge()));
    const uchar* file = f.map(0, f.size());
    if (!file) throw AppError(unreadable(path, withDetail(ptext::kImportNotOpened(), f.errorString())));
    qint64 declared = 0;
    try {
      declared = declaredXlsCells(file, f.size());
    } catch (const AppError& e) {
      throw AppError(unreadable(path, e.text()));
    }
    if (declared > kSheetCellBudget) throw AppError(unreadable(path, sheetTooLarge()));
  }
  const void* raw = nullptr;
  const int opened = freexl_open(QFile::encodeName(path).constData(), &raw);
  std::unique_ptr<const void, XlsCloser> handle(raw);
  if (opened != FREEXL_OK) throw AppError(unreadable(path, ptext::kImportWorkbookDamaged()));
  unsigned int count = 0;
  if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
    throw AppError(unreadable(path, ptext::kImportNoSheet()));
  if (activeOnly) count = qMin(count, 1u);
  QList<ImportedTable> tables;
  ReadBudget budget;
  try {
    for (unsigned int i = 0; i < count; ++i) {
      if (freexl_select_active_worksheet(raw, static_cast<unsigned short>(i)) != FREEXL_OK)
        throw AppError(unreadable(path, ptext::kImportSheetUnreadable(i + 1)));
      ImportedTable t;
      t.active = i == 0;
      const char* name = nullptr;
      if (freexl_get_worksheet_name(raw, static_cast<unsigned short>(i), &name) == FREEXL_OK && name)
        t.name = QString::fromUtf8(name);
      unsigned int rows = 0;
      unsigned short columns = 0;
      if (freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
        throw AppError(unreadable(path, ptext::kImportSheetUnreadable(i + 1)));
      for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < columns; ++c) {
          FreeXL_CellValue v;
          QString text;
          if (freexl_get_cell_value(raw, r, c, &v) == FREEXL_OK) {
            switch (v.type) {
              case FREEXL_CELL_INT: text = QString::number(v.value.int_value); break;
              case FREEXL_CELL_DOUBLE: text = shortestDecimal(v.value.double_value); break;
              case FREEXL_CELL_TEXT:
              case FREEXL_CELL_SST_TEXT:
              case FREEXL_CELL_DATE:
              case FREEXL_CELL_DATETIME:
              case FREEXL_CELL_TIME:
                if (v.value.text_value) text = QString::fromUtf8(v.value.text_value);
                break;
              default: break;
            }
          }
          // A shared string is counted at every cell that shows it.
          budget.takeText(text.size());
          cells << text;
        }
        // Like the .xlsx reader: a row ends at its last cell that holds a text.
        while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        budget.takeCells(1 + cells.size());
        t.rows << cells;
      }
      while (!t.rows.isEmpty() && t.rows.last().isEmpty()) t.rows.removeLast();
      tables << t;
    }
  } catch (const AppError& e) {
    if (namesItsFile(e)) throw;
    throw AppError(unreadable(path, e.text()));
  }
  return tables;
}

// ---------------------------------------------------------------- .csv

// The separator of a CSV text, told by its first line: the one of a tab, a
// semicolon and a comma it holds most of outside quotes (a comma when none).
// It sees the line a character at a time, so that a file's bytes can be
// counted before they are decoded: the separators and the quote are the same
// bytes in UTF-8 and in the Persian Windows code page.
class CsvSeparatorCount {
 public:
  // Counts `c`; false once the first line has ended.
  bool see(char16_t c) {
    if (c == u'\n') return false;
    if (c == u'"') quoted_ = !quoted_;
    if (quoted_) return true;
    if (c == u',') ++comma_;
    else if (c == u';') ++semicolon_;
    else if (c == u'\t') ++tab_;
    return true;
  }
  QChar separator() const {
    if (tab_ > comma_ && tab_ >= semicolon_) return QLatin1Char('\t');
    if (semicolon_ > comma_) return QLatin1Char(';');
    return QLatin1Char(',');
  }

 private:
  qsizetype comma_ = 0, semicolon_ = 0, tab_ = 0;
  bool quoted_ = false;
};

// The rows of a CSV text given in pieces as it is decoded, held to the
// budgets as they grow: a field is taken from the budget when it ends, a row
// when it begins.
class CsvRows {
 public:
  explicit CsvRows(QChar separator) : separator_(separator) {}

  void feed(QStringView text) {
    for (const QChar c : text) take(c);
  }

  QList<QStringList> finish() {
    if (any_ || !field_.isEmpty()) {
      endField();
      budget_.takeCells(1);
      rows_ << row_;
    }
    return std::move(rows_);
  }

 private:
  void take(QChar c) {
    if (quoteInQuotes_) {
      // A quote in quotes: doubled it stands for itself, else it closed them.
      quoteInQuotes_ = false;
      if (c == QLatin1Char('"')) {
        grow(c);
        return;
      }
      quoted_ = false;
    } else if (quoted_) {
      if (c == QLatin1Char('"')) quoteInQuotes_ = true;
      else grow(c);
      return;
    }
    if (c == QLatin1Char('"')) {
      quoted_ = true;
      any_ = true;
    } else if (c == separator_) {
      endField();
      any_ = true;
    } else if (c == QLatin1Char('\r')) {
      // A line ends at its '\n'.
    } else if (c == QLatin1Char('\n')) {
      if (any_ || !field_.isEmpty()) endField();
      budget_.takeCells(1);
      rows_ << row_;
      row_.clear();
      any_ = false;
    } else {
      grow(c);
      any_ = true;
    }
  }
  void endField() {
    budget_.takeCells(1);
    budget_.takeText(field_.size());
    row_ << field_;
    field_.clear();
  }
  void grow(QChar c) {
    field_ += c;
    if (field_.size() > kSheetTextBudget) throw AppError(sheetTooLarge());
  }

  QChar separator_;
  ReadBudget budget_;
  QList<QStringList> rows_;
  QStringList row_;
  QString field_;
  bool quoted_ = false;
  bool quoteInQuotes_ = false;  // the last character was a quote inside quotes
  bool any_ = false;            // the line has a field begun
};

// What a CSV file is read in: its bytes are decoded and parsed a piece at a
// time, never held whole beside their text.
constexpr qint64 kCsvPieceBytes = 1024 * 1024;

// The rows of a CSV file read from `from` (past its UTF-8 mark) with
// `decoder`; nothing when the decoder finds bytes it cannot decode and
// `stopAtError` is set.
std::optional<QList<QStringList>> csvFileRows(QFile& f, qint64 from, QChar separator, QStringDecoder decoder,
                                              bool stopAtError) {
  if (!f.seek(from)) throw AppError(withDetail(ptext::kImportReadBroken(), f.errorString()));
  CsvRows rows(separator);
  for (;;) {
    const QByteArray piece = f.read(kCsvPieceBytes);
    if (piece.isEmpty()) {
      if (f.error() != QFileDevice::NoError) throw AppError(withDetail(ptext::kImportReadBroken(), f.errorString()));
      return rows.finish();
    }
    const QString text = decoder.decode(piece);
    if (stopAtError && decoder.hasError()) return std::nullopt;
    rows.feed(text);
  }
}

// The rows of a CSV file: UTF-8, or, when its bytes are no UTF-8, the Persian
// Windows code page. The separator is counted on the first line's bytes.
QList<QStringList> readCsvRows(QFile& f) {
  const qint64 from = f.peek(3) == "\xEF\xBB\xBF" ? 3 : 0;
  CsvSeparatorCount count;
  if (!f.seek(from)) throw AppError(withDetail(ptext::kImportReadBroken(), f.errorString()));
  for (bool more = true; more;) {
    const QByteArray piece = f.read(kCsvPieceBytes);
    if (piece.isEmpty()) break;
    for (const char b : piece)
      if (!(more = count.see(static_cast<uchar>(b)))) break;
  }
  const QChar separator = count.separator();
  // Most files are UTF-8, and a file in the code page shows a byte that is
  // no UTF-8 at its first Persian letter: it is decoded again from its start.
  if (std::optional<QList<QStringList>> rows = csvFileRows(f, from, separator, QStringDecoder(QStringDecoder::Utf8), true))
    return std::move(*rows);
  QStringDecoder persian("windows-1256");
  if (persian.isValid()) return *csvFileRows(f, from, separator, std::move(persian), false);
  return *csvFileRows(f, from, separator, QStringDecoder(QStringDecoder::Utf8), false);
}

}  // namespace

QList<QStringList> parseCsv(const QString& text) {
  CsvSeparatorCount count;
  for (qsizetype i = 0; i < text.size() && count.see(text.at(i).unicode()); ++i) {
  }
  CsvRows rows(count.separator());
  rows.feed(text);
  return rows.finish();
}

ImportedTable readCsvFile(const QString& path) {
  // Opened once and judged by what was opened (one of the books' files, or
  // what is no plain file, is refused), then read through that descriptor.
  JudgedRead judged;
  if (!judged.tryOpen(path)) {
    if (judged.refused()) throw AppError(judged.why());
    throw AppError(unreadable(path, withDetail(ptext::kImportNotOpened(), judged.why())));
  }
  QFile f;
  if (!judged.handTo(f)) throw AppError(unreadable(path, withDetail(ptext::kImportNotOpened(), f.errorString())));
  // Three bytes for each character of the budget's text at most (a Persian
  // letter takes two in UTF-8).
  if (f.size() > 3 * qint64(kSheetTextBudget)) throw AppError(unreadable(path, sheetTooLarge()));
  ImportedTable t;
  t.name = QFileInfo(path).completeBaseName();
  t.active = true;
  try {
    t.rows = readCsvRows(f);
  } catch (const AppError& e) {
    throw AppError(unreadable(path, e.text()));
  }
  return t;
}

namespace {

QList<ImportedTable> readWorkbookSheets(const QString& path, bool activeOnly) {
  // Judged before it is opened: one of the books' files, or what is no plain
  // file (a FIFO would hang the import, a device read without end).
  refuseFile(path, FileUse::Read);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw AppError(unreadable(path, withDetail(ptext::kImportNotOpened(), f.errorString())));
  const QByteArray head = f.read(8);
  f.close();
  QList<ImportedTable> tables;
  if (head.startsWith("PK"))
    tables = readXlsx(path, activeOnly);
  else if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
    tables = readXls(path, activeOnly);
  else
    throw AppError(unreadable(path, ptext::kImportNotWorkbook()));
  if (tables.isEmpty()) throw AppError(unreadable(path, ptext::kImportNoSheet()));
  return tables;
}

}  // namespace

QList<ImportedTable> readWorkbook(const QString& path) { return readWorkbookSheets(path, false); }

ImportedTable readActiveSheet(const QString& path) {
  const QList<ImportedTable> tables = readWorkbookSheets(path, true);
  for (const ImportedTable& t : tables)
    if (t.active) return t;
  return tables.first();
}

QList<ImportedTable> readImportFile(const QString& path) {
  if (!QFileInfo::exists(path)) throw AppError(unreadable(path, ptext::kImportNoSuchFile()));
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls")) return readWorkbook(path);
  if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) return {readCsvFile(path)};
  throw AppError(ptext::kImportKindUnsupported() + ltrIsolate(path));
}

QList<int> headerColumns(const QStringList& header, const QStringList& wanted) {
  QList<int> at;
  for (const QString& w : wanted) {
    int found = -1;
    for (int i = 0; i < header.size(); ++i)
      if (header.at(i).trimmed().compare(w, Qt::CaseInsensitive) == 0) {
        found = i;
        break;
      }
    at << found;
  }
  return at;
}
