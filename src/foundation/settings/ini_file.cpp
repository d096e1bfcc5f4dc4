/*
 * Reads an ini file into an ordered list of sections and lines, answers lookups from memory and
 * writes the whole text back on save(). Lines that are not entries are kept as raw text, so
 * comments and blank lines survive a round trip in their places. Reads go through findSection()
 * and findEntry(), which take the first match without regard to case, and the typed readers and
 * writers convert to and from the stored strings. A change reaches the disk only when save() is
 * called.
 */
#include "foundation/settings/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <limits>

#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/text/bidi_text.h"

// On either early return sections_ stays empty and existed_ false, so every read gives its default
// and sectionFor() has to supply the nameless section itself.
IniFile::IniFile(const QString& path) : path_(path) {
  JudgedFile f(path);
  if (!f.exists()) return;
  if (!f.open(QIODevice::ReadOnly)) return;  // unreadable reads as empty, as a missing file
  existed_ = true;
  QByteArray bytes = f.readAll();
  // The byte order mark is not remembered, and save() writes the file without one.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  parse(QString::fromUtf8(bytes));
}

void IniFile::parse(const QString& text) {
  sections_.clear();
  // The first section has no name and collects what stands before the first header.
  sections_.push_back(Section{});
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    QString raw = lines.at(i);
    // Windows line ends are accepted, but save() ends every line with a bare line feed.
    if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
    // A final empty piece after the last line break is not a line of its own.
    if (i == lines.size() - 1 && raw.isEmpty()) break;
    const QString t = raw.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
      sections_.push_back(Section{t.mid(1, t.size() - 2).trimmed(), {}});
      continue;
    }
    Line line;
    const int eq = raw.indexOf(QLatin1Char('='));
    // Only the first "=" splits the line: "a = b=c" gives key "a" and value "b=c", and is saved as
    // "a=b=c". A line that starts with "=" has no key and is kept raw.
    if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && eq > 0) {
      line.isEntry = true;
      line.key = raw.left(eq).trimmed();
      line.value = raw.mid(eq + 1).trimmed();
      if (line.key.isEmpty()) line.isEntry = false;
    }
    if (!line.isEntry) line.raw = raw;
    sections_.back().lines.push_back(line);
  }
}

// When a name occurs twice, only its first section is searched. The pointer leads into sections_,
// so it does not outlive a change to that list.
const IniFile::Section* IniFile::findSection(const QString& name) const {
  for (const Section& s : sections_)
    if (!s.name.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

// Finds the section as findSection() does, or appends it at the end with the name as given. The
// reference is good only until another section is added.
IniFile::Section& IniFile::sectionFor(const QString& name) {
  for (Section& s : sections_)
    if (!s.name.isEmpty() && s.name.compare(name, Qt::CaseInsensitive) == 0) return s;
  if (sections_.empty()) sections_.push_back(Section{});
  sections_.push_back(Section{name, {}});
  return sections_.back();
}

const IniFile::Line* IniFile::findEntry(const QString& section, const QString& key) const {
  const Section* s = findSection(section);
  if (!s) return nullptr;
  for (const Line& l : s->lines)
    if (l.isEntry && l.key.compare(key, Qt::CaseInsensitive) == 0) return &l;
  return nullptr;
}

bool IniFile::hasKey(const QString& section, const QString& key) const { return findEntry(section, key) != nullptr; }

QStringList IniFile::sections() const {
  QStringList out;
  for (const Section& s : sections_)
    if (!s.name.isEmpty()) out << s.name;
  return out;
}

QStringList IniFile::keys(const QString& section) const {
  QStringList out;
  if (const Section* s = findSection(section))
    for (const Line& l : s->lines)
      if (l.isEntry) out << l.key;
  return out;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
  const Line* l = findEntry(section, key);
  return l ? l->value : def;
}

// Takes one sign, then an optional hexadecimal prefix, then digits alone: "-$1F" gives -31.
// `value` is left untouched on failure and may be null.
bool IniFile::parseInt(const QString& text, int* value) {
  QString t = text.trimmed();
  bool negative = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    negative = t.startsWith(QLatin1Char('-'));
    t = t.mid(1);
  }
  int base = 10;
  if (t.startsWith(QLatin1Char('$'))) {
    base = 16;
    t = t.mid(1);
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t = t.mid(2);
  }
  if (t.isEmpty()) return false;
  // Checked by hand because toLongLong() would accept a second sign: "--5" has become "-5" here
  // and must fail.
  for (QChar c : t) {
    const bool ok = base == 10 ? (c >= QLatin1Char('0') && c <= QLatin1Char('9')) : QStringLiteral("0123456789abcdefABCDEF").contains(c);
    if (!ok) return false;
  }
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok, base);
  if (!ok) return false;
  const qlonglong signedValue = negative ? -v : v;
  // Parsing in 64 bits lets a number too large for int be refused instead of wrapped: "$FFFFFFFF"
  // is 4294967295 and fails, so readInt() gives its default.
  if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max()) return false;
  if (value) *value = int(signedValue);
  return true;
}

int IniFile::readInt(const QString& section, const QString& key, int def) const {
  const Line* l = findEntry(section, key);
  int v = 0;
  if (l && parseInt(l->value, &v)) return v;
  return def;
}

// Text that is no integer, such as "true", gives the default; any integer other than 0, such as 2,
// reads as true.
bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
  return readInt(section, key, def ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double def) const {
  const Line* l = findEntry(section, key);
  if (!l) return def;
  bool ok = false;
  // The C locale keeps the decimal point a "." whatever the user's locale; writeFloat() writes
  // with the same one.
  const double v = QLocale::c().toDouble(l->value.trimmed(), &ok);
  return ok ? v : def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
  Section& s = sectionFor(section);
  for (Line& l : s.lines)
    if (l.isEntry && l.key.compare(key, Qt::CaseInsensitive) == 0) {
      // The entry keeps its place and the case of its key; only the value changes.
      l.value = value;
      return;
    }
  // After the section's last entry, before trailing blank lines.
  auto pos = s.lines.end();
  while (pos != s.lines.begin() && !(pos - 1)->isEntry && (pos - 1)->raw.trimmed().isEmpty()) --pos;
  // The walk back stops at a comment as well as at an entry, so a new key lands below a closing
  // comment and the blank lines stay between it and the next header.
  Line line;
  line.isEntry = true;
  line.key = key;
  line.value = value;
  s.lines.insert(pos, line);
}

void IniFile::writeInt(const QString& section, const QString& key, int value) {
  writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
  writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value) {
  // The shortest form that reads back as the same double, so 0.1 is stored as "0.1".
  writeString(section, key, QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest));
}

// Goes through every section of that name and every matching line; stopping at the first would let
// a later duplicate in the same section become the value that is read.
void IniFile::removeKey(const QString& section, const QString& key) {
  for (Section& s : sections_) {
    if (s.name.isEmpty() || s.name.compare(section, Qt::CaseInsensitive) != 0) continue;
    for (auto it = s.lines.begin(); it != s.lines.end();) {
      if (it->isEntry && it->key.compare(key, Qt::CaseInsensitive) == 0)
        it = s.lines.erase(it);
      else
        ++it;
    }
  }
}

void IniFile::save() {
  QString text;
  for (const Section& s : sections_) {
    if (!s.name.isEmpty()) {
      text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
    } else if (s.lines.empty()) {
      continue;
    }
    for (const Line& l : s.lines) text += (l.isEntry ? l.key + QLatin1Char('=') + l.value : l.raw) + QLatin1Char('\n');
  }
  JudgedSaveFile f(path_);
  // The steps stop at the first failure, whose error text goes into the exception; existed_ is
  // then left as it was.
  if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
    throw AppError(fileErrorText(path_, f.errorString()));
  existed_ = true;
}

QString IniFile::read(const QString& path, const QString& section, const QString& key, const QString& def) {
  return IniFile(path).readString(section, key, def);
}

// Loads and rewrites the whole file for one key, so the other entries and comments are carried
// over. Several changes cost less through one IniFile with a single save().
void IniFile::write(const QString& path, const QString& section, const QString& key, const QString& value) {
  IniFile ini(path);
  ini.writeString(section, key, value);
  ini.save();
}
