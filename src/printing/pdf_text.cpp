#include "printing/pdf_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <exception>
#include <optional>

// qpdf's old PointerHolder is not used here (std::shared_ptr only).
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "foundation/db/database.h"
#include "foundation/exported_files.h"
#include "foundation/picked_files.h"
#include "foundation/text/bidi_text.h"

namespace {

// ------------------------------------------------------------------ text maps

using TextMap = QMap<uint, QString>;

uint hexNumber(const QByteArray& hex) { return hex.toUInt(nullptr, 16); }

// UTF-16BE code units written as hex digits.
QString hexText(const QByteArray& hex) {
  QString s;
  for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) s += QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16)));
  return s;
}

QByteArray hexOf(const QString& text) {
  QByteArray out;
  for (const QChar c : text) out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return out;
}

// The tokens of a CMap: <hex> strings (given without the brackets, marked by
// a leading '<'), '[' and ']', and words.
QList<QByteArray> cmapTokens(const QByteArray& data) {
  QList<QByteArray> tokens;
  qsizetype i = 0;
  const qsizetype n = data.size();
  while (i < n) {
    const char c = data[i];
    if (c == '%') {
      while (i < n && data[i] != '\n' && data[i] != '\r') ++i;
    } else if (c == '<' && i + 1 < n && data[i + 1] == '<') {
      tokens << QByteArray("<<");
      i += 2;
    } else if (c == '<') {
      const qsizetype end = data.indexOf('>', i);
      if (end < 0) break;
      QByteArray hex = data.mid(i + 1, end - i - 1);
      hex = hex.simplified().replace(' ', QByteArray());
      tokens << (QByteArray("<") + hex);
      i = end + 1;
    } else if (c == '[' || c == ']') {
      tokens << QByteArray(1, c);
      ++i;
    } else if (QChar::isSpace(uchar(c))) {
      ++i;
    } else {
      const qsizetype start = i;
      while (i < n && !QChar::isSpace(uchar(data[i])) && data[i] != '<' && data[i] != '[' && data[i] != ']') ++i;
      tokens << data.mid(start, i - start);
    }
  }
  return tokens;
}

bool isHex(const QByteArray& t) { return t.startsWith('<') && t != "<<"; }

// The code-to-text entries of a ToUnicode CMap (bfchar and bfrange).
TextMap parseTextMap(const QByteArray& data) {
  TextMap map;
  const QList<QByteArray> t = cmapTokens(data);
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == "beginbfchar") {
      for (++i; i + 1 < t.size() && t[i] != "endbfchar"; i += 2)
        if (isHex(t[i]) && isHex(t[i + 1])) map.insert(hexNumber(t[i].mid(1)), hexText(t[i + 1].mid(1)));
    } else if (t[i] == "beginbfrange") {
      ++i;
      while (i + 2 < t.size() && t[i] != "endbfrange") {
        if (!isHex(t[i]) || !isHex(t[i + 1])) break;
        const uint lo = hexNumber(t[i].mid(1));
        const uint hi = hexNumber(t[i + 1].mid(1));
        if (t[i + 2] == "[") {
          i += 3;
          for (uint code = lo; i < t.size() && t[i] != "]"; ++i, ++code)
            if (isHex(t[i]) && code <= hi) map.insert(code, hexText(t[i].mid(1)));
          ++i;  // the "]"
        } else {
          QString first = hexText(t[i + 2].mid(1));
          for (uint code = lo; code <= hi && !first.isEmpty(); ++code) {
            map.insert(code, first);
            first.back() = QChar(char16_t(first.back().unicode() + 1));
          }
          i += 3;
        }
      }
    }
  }
  return map;
}

QByteArray writeTextMap(const TextMap& map) {
  QByteArray out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  QList<uint> codes = map.keys();
  // At most 100 entries to a block.
  for (qsizetype start = 0; start < codes.size(); start += 100) {
    const qsizetype count = std::min<qsizetype>(100, codes.size() - start);
    out += QByteArray::number(count) + " beginbfchar\n";
    for (qsizetype i = start; i < start + count; ++i)
      out += '<' + QByteArray::number(codes[i], 16).rightJustified(4, '0').toUpper() + "> <" +
             hexOf(map.value(codes[i])) + ">\n";
    out += "endbfchar\n";
  }
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

bool isPresentationForm(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

// Letters that one right-to-left glyph shows, in the order they stand on the
// page (the last typed at the left): readers share a glyph's width among its
// letters from left to right and then read the line from the right.
QString asOnPage(QString letters) {
  std::reverse(letters.begin(), letters.end());
  return letters;
}

// A presentation form becomes the letters it shows (lam-alef two letters).
QString baseLetters(const QString& text) {
  QString out;
  for (const QChar c : text)
    out += isPresentationForm(c) ? asOnPage(QString(c).normalized(QString::NormalizationForm_KC)) : QString(c);
  return out;
}

// ------------------------------------------------------------------ fonts

quint16 be16(const QByteArray& table, qsizetype at) {
  if (at + 2 > table.size()) return 0;
  return quint16((uchar(table[at]) << 8) | uchar(table[at + 1]));
}

int glyphCount(const QRawFont& font) { return be16(font.fontTable("maxp"), 4); }

// The PostScript name of a font (name 6 of its name table).
QString postscriptName(const QRawFont& font) {
  const QByteArray name = font.fontTable("name");
  const int count = be16(name, 2);
  const int strings = be16(name, 4);
  QString latin;
  for (int r = 0; r < count; ++r) {
    const qsizetype rec = 6 + qsizetype(r) * 12;
    const int platform = be16(name, rec);
    const int id = be16(name, rec + 6);
    const int length = be16(name, rec + 8);
    const qsizetype offset = strings + be16(name, rec + 10);
    if (id != 6 || offset + length > name.size()) continue;
    const QByteArray bytes = name.mid(offset, length);
    if (platform == 3 || platform == 0) {
      QString s;
      for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) s += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
      return s;
    }
    if (platform == 1 && latin.isEmpty()) latin = QString::fromLatin1(bytes);
  }
  return latin;
}

// The installed font whose PostScript name is `name` ("NotoNaskhArabic-Bold").
std::optional<QFont> installedFont(const QString& name) {
  const QString familyKey = name.section(QLatin1Char('-'), 0, 0);
  for (const QString& family : QFontDatabase::families()) {
    if (QString(family).remove(QLatin1Char(' ')).compare(familyKey, Qt::CaseInsensitive) != 0) continue;
    QStringList styles = QFontDatabase::styles(family);
    if (styles.isEmpty()) styles << QString();
    for (const QString& style : styles) {
      QFont font = QFontDatabase::font(family, style, 12);
      if (postscriptName(QRawFont::fromFont(font)) == name) return font;
    }
  }
  return std::nullopt;
}

// The letters of the Arabic script a glyph that only shaping reaches may stand
// for, Persian letters first (they share their joined forms with Arabic ones).
QString scriptLetters() {
  QString letters = QStringLiteral("\u06CC\u06A9\u067E\u0686\u0698\u06AF");
  for (char16_t u = 0x0620; u <= 0x064A; ++u) letters += QChar(u);
  for (char16_t u = 0x066E; u <= 0x06D5; ++u)
    if (!letters.contains(QChar(u))) letters += QChar(u);
  for (char16_t u : {0x06EE, 0x06EF, 0x06FA, 0x06FB, 0x06FC, 0x06FF}) letters += QChar(u);
  return letters;
}

constexpr qreal kPixels = 1000;  // the size outlines are compared at

// Glyphs of a font with the letters they stand for: every letter in its four
// joining forms and lam-alef in its two, shaped in the font, tatweels set
// aside.
QList<std::pair<quint32, QString>> shapedLetters(const QFont& font, const QRawFont& raw) {
  QList<std::pair<quint32, QString>> glyphs;
  const QChar tatweel(char16_t(0x0640));
  const QList<quint32> tatweelGlyphs = raw.glyphIndexesForString(QString(tatweel));
  const quint32 tatweelGlyph = tatweelGlyphs.value(0);
  QStringList units;
  for (const QChar letter : scriptLetters()) {
    if (raw.glyphIndexesForString(QString(letter)).value(0) == 0) continue;
    units << QString(letter) << QString(letter) + tatweel << tatweel + QString(letter) + tatweel
          << tatweel + QString(letter);
  }
  for (const char16_t alef : {0x0627, 0x0622, 0x0623, 0x0625, 0x0671}) {
    const QString pair = QStringLiteral("\u0644") + QChar(alef);
    units << pair << tatweel + pair;
  }
  QFont shaping = font;
  shaping.setPixelSize(int(kPixels));
  for (const QString& unit : units) {
    QTextLayout layout(unit, shaping);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> run;
    for (const QGlyphRun& r : layout.glyphRuns()) {
      if (r.rawFont().familyName() != raw.familyName() || r.rawFont().styleName() != raw.styleName()) {
        run.clear();
        break;
      }
      for (const quint32 g : r.glyphIndexes())
        if (g != tatweelGlyph || tatweelGlyph == 0) run << g;
    }
    // A glyph that takes no room (the alef a lam carries, a dot set on a
    // letter) is read at the place of the glyph it sits on, in any order: the
    // one glyph that takes room carries all the letters, the others none.
    const QString letters = QString(unit).remove(tatweel);
    QList<quint32> spacing;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(run);
    for (qsizetype i = 0; i < run.size(); ++i)
      if (advances.value(i).x() > 0) spacing << run[i];
    if (spacing.size() == 1) {
      glyphs.append({spacing[0], asOnPage(letters)});
    } else if (run.size() == letters.size()) {
      for (qsizetype i = 0; i < run.size(); ++i) glyphs.append({run[i], QString(letters[i])});
    }
  }
  return glyphs;
}

// The embedded glyph is Qt's copy of the original, scaled to other units and
// its curves written anew: the same elements in the same order, each point near
// where it was and most of them within rounding of it.
bool sameOutline(const QPainterPath& a, const QPainterPath& b) {
  constexpr qreal kEachPoint = 15;  // of an outline 1000 pixels to the em
  constexpr qreal kMean = 1.5;
  if (a.isEmpty() || a.elementCount() != b.elementCount()) return false;
  const QRectF ra = a.boundingRect();
  const QRectF rb = b.boundingRect();
  if (std::abs(ra.left() - rb.left()) > kMean || std::abs(ra.right() - rb.right()) > kMean ||
      std::abs(ra.top() - rb.top()) > kMean || std::abs(ra.bottom() - rb.bottom()) > kMean)
    return false;
  qreal sum = 0;
  for (int i = 0; i < a.elementCount(); ++i) {
    const QPainterPath::Element ea = a.elementAt(i);
    const QPainterPath::Element eb = b.elementAt(i);
    const qreal d = std::max(std::abs(ea.x - eb.x), std::abs(ea.y - eb.y));
    if (ea.type != eb.type || d > kEachPoint) return false;
    sum += d;
  }
  return sum / a.elementCount() <= kMean;
}

// The shaped glyphs of an installed font, kept for the next file.
struct OriginalFont {
  QRawFont raw;
  QList<std::pair<quint32, QString>> letters;
  QHash<quint32, QPainterPath> outlines;
};

OriginalFont* originalFont(const QString& postscript) {
  // The fonts go with the application: the cache is emptied while the font
  // database is still there.
  static QHash<QString, std::optional<OriginalFont>>* fonts = [] {
    auto* made = new QHash<QString, std::optional<OriginalFont>>;
    qAddPostRoutine([] { fonts->clear(); });
    return made;
  }();
  QHash<QString, std::optional<OriginalFont>>& cache = *fonts;
  auto it = cache.find(postscript);
  if (it == cache.end()) {
    std::optional<OriginalFont> found;
    if (const std::optional<QFont> font = installedFont(postscript)) {
      OriginalFont f;
      f.raw = QRawFont::fromFont(*font);
      f.raw.setPixelSize(kPixels);
      f.letters = shapedLetters(*font, f.raw);
      for (const auto& [glyph, text] : f.letters)
        if (!f.outlines.contains(glyph)) f.outlines.insert(glyph, f.raw.pathForGlyph(glyph));
      found = std::move(f);
    }
    it = cache.insert(postscript, std::move(found));
  }
  return it->has_value() ? &**it : nullptr;
}

// Text for the embedded glyphs that have none: the letters of the shaped glyph
// of the original font with the same outline.
void fillFromShaping(TextMap& map, const QString& postscript, const QByteArray& embedded) {
  QRawFont sub(embedded, kPixels);
  if (!sub.isValid()) return;
  const int count = glyphCount(sub);
  QList<uint> missing;
  for (int g = 1; g < count; ++g)
    if (map.value(uint(g)).isEmpty()) missing << uint(g);
  if (missing.isEmpty()) return;
  OriginalFont* original = originalFont(postscript);
  if (!original) return;
  for (const uint g : missing) {
    const QPainterPath outline = sub.pathForGlyph(g);
    for (const auto& [glyph, text] : original->letters) {
      if (sameOutline(outline, original->outlines.value(glyph))) {
        map.insert(g, text);
        break;
      }
    }
  }
}

QByteArray bytesOf(const std::shared_ptr<Buffer>& buffer) {
  return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

// The new text map of one composite font, or nothing when it stays.
std::optional<QByteArray> rewrittenTextMap(QPDFObjectHandle font) {
  QPDFObjectHandle toUnicode = font.getKey("/ToUnicode");
  if (!toUnicode.isStream()) return std::nullopt;
  const TextMap before = parseTextMap(bytesOf(toUnicode.getStreamData(qpdf_dl_all)));
  TextMap map;
  for (auto it = before.cbegin(); it != before.cend(); ++it) map.insert(it.key(), baseLetters(it.value()));

  QString postscript = QString::fromStdString(font.getKey("/BaseFont").isName() ? font.getKey("/BaseFont").getName()
                                                                                  : std::string());
  postscript.remove(0, 1);  // the name's "/"
  if (postscript.size() > 7 && postscript[6] == QLatin1Char('+')) postscript.remove(0, 7);  // a subset's tag
  QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
  if (descendants.isArray() && descendants.getArrayNItems() > 0) {
    QPDFObjectHandle file = descendants.getArrayItem(0).getKey("/FontDescriptor").getKey("/FontFile2");
    if (file.isStream()) fillFromShaping(map, postscript, bytesOf(file.getStreamData(qpdf_dl_all)));
  }
  if (map == before) return std::nullopt;
  return writeTextMap(map);
}

}  // namespace

std::optional<QByteArray> searchablePdf(const QByteArray& pdf, QString* error) {
  // The fonts of the program's reports are few: what was learnt of them is
  // kept, under a lock in case two threads write files.
  static QMutex lock;
  QMutexLocker locked(&lock);
  try {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("pdf", pdf.constData(), size_t(pdf.size()));
    bool changed = false;
    for (QPDFObjectHandle object : document.getAllObjects()) {
      if (!object.isDictionary() || !object.getKey("/Type").isNameAndEquals("/Font") ||
          !object.getKey("/Subtype").isNameAndEquals("/Type0"))
        continue;
      if (const std::optional<QByteArray> map = rewrittenTextMap(object)) {
        object.getKey("/ToUnicode").replaceStreamData(map->toStdString(), QPDFObjectHandle::newNull(),
                                                       QPDFObjectHandle::newNull());
        changed = true;
      }
    }
    if (!changed) return pdf;
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.write();
    return bytesOf(writer.getBufferSharedPointer());
  } catch (const std::exception& e) {
    if (error) *error = QString::fromLocal8Bit(e.what());
    return std::nullopt;
  }
}

bool makePdfTextSearchable(const QString& path, QString* error) {
  // The file is read and then replaced by a rename: neither may reach one of
  // the books' files, nor wait on what is no plain file.
  if (const QString refusal = fileRefusal(path, FileUse::Write); !refusal.isEmpty()) {
    if (error) *error = refusal;
    return false;
  }
  QByteArray before;
  try {
    before = readPickedFile(path, 0);
  } catch (const AppError& e) {
    if (error) *error = e.text();
    return false;
  }
  QString reason;
  const std::optional<QByteArray> after = searchablePdf(before, &reason);
  if (!after) {
    if (error) *error = fileErrorText(path, reason);
    return false;
  }
  if (*after == before) return true;
  return writeExportedFile(path, *after, error);
}
