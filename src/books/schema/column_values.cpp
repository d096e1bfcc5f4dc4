#include "books/schema/column_values.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <limits>

#include "books/schema/schema.h"
#include "foundation/text/dates.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number as it is written: its sign and digits, the value being the
// digits before and after the point × 10^exponent; or one of the words for
// what is no finite number. Read in place, without a copy.
struct WrittenNumber {
  enum Special { Finite, NotANumber, Infinite } special = Finite;
  bool negative = false;
  QByteArrayView intDigits;
  QByteArrayView fracDigits;
  qint64 exponent = 0;

  // The significant digits (no zero at either end) are those of the digits
  // written, from `lead` for `count`; the value is 0.d1d2… × 10^point.
  qsizetype lead = 0;
  qsizetype count = 0;
  qint64 point = 0;

  char digit(qsizetype k) const {
    const qsizetype at = lead + k;
    return at < intDigits.size() ? intDigits[at] : fracDigits[at - intDigits.size()];
  }
};

bool equalsWord(QByteArrayView text, const char* word) {
  const QByteArrayView w(word);
  if (text.size() != w.size()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != w[i]) return false;
  }
  return true;
}

// Reads a number in the forms the program's writers give it: "-" digits,
// a point and digits, an exponent ("1e+20"), and the words "NaN", "nan",
// "Infinity", "inf" with their sign. False for anything else.
bool readWrittenNumber(QByteArrayView text, WrittenNumber& n) {
  qsizetype at = 0;
  if (at < text.size() && text[at] == '-') {
    n.negative = true;
    ++at;
  }
  const QByteArrayView rest = text.sliced(at);
  if (equalsWord(rest, "nan")) {
    n.special = WrittenNumber::NotANumber;
    return true;
  }
  if (equalsWord(rest, "inf") || equalsWord(rest, "infinity")) {
    n.special = WrittenNumber::Infinite;
    return true;
  }
  const qsizetype intStart = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  n.intDigits = text.sliced(intStart, at - intStart);
  if (at < text.size() && text[at] == '.') {
    const qsizetype fracStart = ++at;
    while (at < text.size() && isDigit(text[at])) ++at;
    n.fracDigits = text.sliced(fracStart, at - fracStart);
  }
  if (n.intDigits.isEmpty() && n.fracDigits.isEmpty()) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    const qsizetype expStart = at;
    // Held within bounds past which any number is zero or no double.
    while (at < text.size() && isDigit(text[at]))
      n.exponent = std::min<qint64>(n.exponent * 10 + (text[at++] - '0'), 1000000);
    if (at == expStart) return false;
    if (negativeExponent) n.exponent = -n.exponent;
  }
  if (at != text.size()) return false;
  const qsizetype written = n.intDigits.size() + n.fracDigits.size();
  const auto writtenDigit = [&](qsizetype k) {
    return k < n.intDigits.size() ? n.intDigits[k] : n.fracDigits[k - n.intDigits.size()];
  };
  qsizetype end = written;
  while (n.lead < end && writtenDigit(n.lead) == '0') ++n.lead;
  while (end > n.lead && writtenDigit(end - 1) == '0') --end;
  n.count = end - n.lead;
  n.point = n.count == 0 ? 0 : n.intDigits.size() + n.exponent - n.lead;
  return true;
}

// The whole number written, when it is one and within the 64-bit range.
bool wholeOf(const WrittenNumber& n, qint64& value, bool& fraction) {
  fraction = n.point < n.count;
  if (fraction) return false;
  if (n.point > 19) return false;
  // Built on the negative side, which reaches one further.
  qint64 v = 0;
  for (qint64 i = 0; i < n.point; ++i) {
    const int d = i < n.count ? n.digit(i) - '0' : 0;
    if (v < (std::numeric_limits<qint64>::min() + d) / 10) return false;
    v = v * 10 - d;
  }
  if (!n.negative) {
    if (v == std::numeric_limits<qint64>::min()) return false;
    v = -v;
  }
  value = v;
  return true;
}

// The digits before the point of the number rounded to `scale` places, as
// the server rounds a decimal (half away from zero).
qint64 integerDigitsRounded(const WrittenNumber& n, int scale) {
  if (n.count == 0) return 0;
  const qint64 keep = n.point + scale;
  if (keep < 0) return 0;
  if (keep >= n.count) return std::max<qint64>(n.point, 0);
  if (n.digit(keep) < '5') return std::max<qint64>(n.point, 0);
  // Rounded up: a carry past the first digit adds one before the point.
  bool allNines = true;
  for (qint64 i = 0; i < keep && allNines; ++i) allNines = n.digit(i) == '9';
  return std::max<qint64>(allNines ? n.point + 1 : n.point, 0);
}

// The double the text gives; false when it is beyond a double's range
// (either way, as the server refuses it).
bool doubleOf(QByteArrayView text, double& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A GUID as the program and the server write it: 8-4-4-4-12 hexadecimal
// digits, within braces or not, or 32 digits.
bool isIdentity(QByteArrayView text) {
  QByteArrayView t = text;
  if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.sliced(1, 36);
  if (t.size() == 32) {
    for (char c : t)
      if (!isHex(c)) return false;
    return true;
  }
  if (t.size() != 36) return false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? t[i] != '-' : !isHex(t[i])) return false;
  }
  return true;
}

ColumnValueFault textFault(const ColumnBounds& b, QByteArrayView bytes) {
  if (b.kind == ColumnBounds::Identity) return isIdentity(bytes) ? ColumnValueFault::None : ColumnValueFault::NotIdentity;
  bool nul = false;
  const qsizetype characters = utf8Characters(bytes, &nul);
  if (characters < 0) return ColumnValueFault::NotUtf8;
  if (nul) return ColumnValueFault::Nul;
  if (b.width > 0 && characters > b.width) return ColumnValueFault::TooLong;
  if (b.dateForms && !inDateForm(b.dateForms, bytes)) return ColumnValueFault::NotDate;
  return ColumnValueFault::None;
}

// The number of `count` digits at `at`, or -1 when they are not all digits.
int digitsAt(QByteArrayView t, qsizetype at, qsizetype count) {
  int v = 0;
  for (qsizetype i = at; i < at + count; ++i) {
    if (!isDigit(t[i])) return -1;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

// "yyyy/mm/dd" at `at`: a real day of the Solar Hijri calendar (from the
// year 1).
bool isRealDay(QByteArrayView t, qsizetype at) {
  if (t[at + 4] != '/' || t[at + 7] != '/') return false;
  const int year = digitsAt(t, at, 4);
  const int month = digitsAt(t, at + 5, 2);
  const int day = digitsAt(t, at + 8, 2);
  return year >= 1 && day >= 1 && day <= monthLength(year, month);
}

// "HH:MM" or "HH:MM:SS" at `at`: a real time of day.
bool isRealTime(QByteArrayView t, qsizetype at, bool seconds) {
  if (t[at + 2] != ':' || (seconds && t[at + 5] != ':')) return false;
  const int hours = digitsAt(t, at, 2);
  const int minutes = digitsAt(t, at + 3, 2);
  const int secs = seconds ? digitsAt(t, at + 6, 2) : 0;
  return hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60 && secs >= 0 && secs < 60;
}

ColumnValueFault wholeFault(const ColumnBounds& b, qint64 v) {
  return v < b.lowest || v > b.highest ? ColumnValueFault::OutOfRange : ColumnValueFault::None;
}

double powerOfTen(int digits) { return std::pow(10.0, digits); }

}  // namespace

bool inDateForm(DateForms forms, QByteArrayView t) {
  using F = DateForm;
  switch (t.size()) {
    case 0:
      return forms.testFlag(F::Empty);
    case 1:
      return forms.testFlag(F::ShortTimeMask) && t == QByteArrayView(":");
    case 4:
      return forms.testFlag(F::Year) && digitsAt(t, 0, 4) >= 1;
    case 5:
      return (forms.testFlag(F::ShortTime) && isRealTime(t, 0, false)) ||
             (forms.testFlag(F::ShortTimeMask) && t == QByteArrayView("  :  "));
    case 8:
      return (forms.testFlag(F::Time) && isRealTime(t, 0, true)) ||
             (forms.testFlag(F::TimeMask) && t == QByteArrayView("__:__:__"));
    case 10:
      return (forms.testFlag(F::Day) && isRealDay(t, 0)) ||
             (forms.testFlag(F::DayMask) && t == QByteArrayView("____/__/__"));
    case 19:
      return (forms.testFlag(F::Moment) && t[10] == '-' && isRealDay(t, 0) && isRealTime(t, 11, true)) ||
             (forms.testFlag(F::MomentMask) && t == QByteArrayView("____/__/__-00:00:00")) ||
             (forms.testFlag(F::FirstYearStart) && t == QByteArrayView("0000/00/00-00:00:00"));
    default:
      return false;
  }
}

ColumnValueFault numberFault(const ColumnBounds& b, double x) {
  if (std::isnan(x)) return ColumnValueFault::NotNumber;
  switch (b.kind) {
    case ColumnBounds::Whole:
      if (!std::isfinite(x)) return ColumnValueFault::OutOfRange;
      // The 64-bit highest has no double of its own: the nearest is one past it.
      if (b.highest == std::numeric_limits<qint64>::max() ? !(x >= -0x1p63 && x < 0x1p63)
                                                           : x < static_cast<double>(b.lowest) ||
                                                                 x > static_cast<double>(b.highest))
        return ColumnValueFault::OutOfRange;
      return x != std::trunc(x) ? ColumnValueFault::NotWhole : ColumnValueFault::None;
    case ColumnBounds::Decimal: {
      if (!std::isfinite(x)) return ColumnValueFault::OutOfRange;
      const double limit = powerOfTen(b.integerDigits);
      if (!(std::fabs(x) < limit)) return ColumnValueFault::OutOfRange;
      // The server stores it rounded to the column's places (halves away from
      // zero), which may carry it up to the limit.
      const double places = powerOfTen(b.scale);
      if (!(std::fabs(std::round(x * places) / places) < limit)) return ColumnValueFault::OutOfRange;
      // A fraction where the column keeps whole numbers alone, which the
      // server would round onto another number.
      return b.wholeOnly && x != std::trunc(x) ? ColumnValueFault::NotWhole : ColumnValueFault::None;
    }
    case ColumnBounds::Real:
      if (!(std::isfinite(x) && std::fabs(x) < b.realLimit)) return ColumnValueFault::OutOfRange;
      return b.wholeOnly && x != std::trunc(x) ? ColumnValueFault::NotWhole : ColumnValueFault::None;
    case ColumnBounds::Text:
    case ColumnBounds::Identity:
      break;
  }
  return ColumnValueFault::None;
}

ColumnValueFault storedValueFault(const ColumnBounds& b, const StoredValue& v) {
  switch (v.kind) {
    case StoredValue::Null:
      return b.required ? ColumnValueFault::Missing : ColumnValueFault::None;
    case StoredValue::Blob:
      return ColumnValueFault::Binary;
    case StoredValue::Text:
      if (b.kind == ColumnBounds::Text || b.kind == ColumnBounds::Identity) return textFault(b, v.bytes);
      // The column's affinity made a number of every text that reads as one.
      return ColumnValueFault::NotNumber;
    case StoredValue::Integer:
      switch (b.kind) {
        case ColumnBounds::Whole:
          return wholeFault(b, v.integer);
        case ColumnBounds::Decimal:
          return b.integerDigits < 19 && std::abs(static_cast<double>(v.integer)) >= powerOfTen(b.integerDigits)
                     ? ColumnValueFault::OutOfRange
                     : ColumnValueFault::None;
        case ColumnBounds::Real:
          return numberFault(b, static_cast<double>(v.integer));
        case ColumnBounds::Text:
          return textFault(b, QByteArray::number(v.integer));
        case ColumnBounds::Identity:
          return ColumnValueFault::NotIdentity;
      }
      break;
    case StoredValue::Real: {
      const double x = v.real;
      switch (b.kind) {
        case ColumnBounds::Whole: {
          // A real within the range that is whole became an integer.
          const ColumnValueFault fault = numberFault(b, x);
          return fault == ColumnValueFault::None ? ColumnValueFault::NotWhole : fault;
        }
        case ColumnBounds::Decimal:
        case ColumnBounds::Real:
          return numberFault(b, x);
        case ColumnBounds::Text:
          return textFault(b, QByteArray::number(x, 'g', 15));
        case ColumnBounds::Identity:
          return ColumnValueFault::NotIdentity;
      }
      break;
    }
  }
  return ColumnValueFault::None;
}

ColumnValueFault writtenValueFault(const ColumnBounds& b, const QByteArrayView* text, qint64* whole) {
  if (!text) return b.required ? ColumnValueFault::Missing : ColumnValueFault::None;
  if (b.kind == ColumnBounds::Text || b.kind == ColumnBounds::Identity) return textFault(b, *text);
  WrittenNumber n;
  if (!readWrittenNumber(*text, n)) return ColumnValueFault::NotNumber;
  if (n.special == WrittenNumber::NotANumber) return ColumnValueFault::NotNumber;
  if (n.special == WrittenNumber::Infinite) return ColumnValueFault::OutOfRange;
  switch (b.kind) {
    case ColumnBounds::Whole: {
      qint64 v = 0;
      bool fraction = false;
      if (!wholeOf(n, v, fraction)) return fraction ? ColumnValueFault::NotWhole : ColumnValueFault::OutOfRange;
      const ColumnValueFault fault = wholeFault(b, v);
      if (fault == ColumnValueFault::None && whole) *whole = v;
      return fault;
    }
    case ColumnBounds::Decimal:
      if (integerDigitsRounded(n, b.scale) > b.integerDigits) return ColumnValueFault::OutOfRange;
      // A fraction, seen in its digits (a double would lose one past its
      // precision).
      return b.wholeOnly && n.point < n.count ? ColumnValueFault::NotWhole : ColumnValueFault::None;
    case ColumnBounds::Real: {
      double x = 0;
      return doubleOf(*text, x) ? numberFault(b, x) : ColumnValueFault::OutOfRange;
    }
    case ColumnBounds::Text:
    case ColumnBounds::Identity:
      break;
  }
  return ColumnValueFault::None;
}

qsizetype utf8Characters(QByteArrayView bytes, bool* nul) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = p + bytes.size();
  qsizetype characters = 0;
  bool sawNul = false;
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      sawNul |= c == 0;
      ++p;
    } else {
      int more = 0;
      unsigned char low = 0x80, high = 0xbf;  // the bounds of the byte after the first
      if (c >= 0xc2 && c <= 0xdf) {
        more = 1;
      } else if (c >= 0xe0 && c <= 0xef) {
        more = 2;
        if (c == 0xe0) low = 0xa0;  // no overlong form
        if (c == 0xed) high = 0x9f;  // no surrogate
      } else if (c >= 0xf0 && c <= 0xf4) {
        more = 3;
        if (c == 0xf0) low = 0x90;
        if (c == 0xf4) high = 0x8f;  // nothing past U+10FFFF
      } else {
        return -1;
      }
      if (end - p <= more) return -1;
      if (p[1] < low || p[1] > high) return -1;
      for (int i = 2; i <= more; ++i)
        if (p[i] < 0x80 || p[i] > 0xbf) return -1;
      p += more + 1;
    }
    ++characters;
  }
  if (nul) *nul = sawNul;
  return characters;
}
