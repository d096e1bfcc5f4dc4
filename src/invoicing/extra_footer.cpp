/*
 * Cleans footer text for storing, adds the closing line breaks and takes them off again for
 * editing.
 */
#include "invoicing/extra_footer.h"

#include <QStringList>

namespace {

QString footerBreak() { return QStringLiteral("\r\n"); }

}  // namespace

QString trimFooterText(const QString& memoText) {
  QString text = memoText;
  // CR LF pairs go first; replacing lone CRs earlier would turn each pair into two breaks and
  // double the lines.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines.join(footerBreak());
}

QString storedFooterText(const QString& trimmed) { return trimmed + footerBreak() + footerBreak(); }

QString footerForEditing(const QString& stored) {
  const QString added = footerBreak() + footerBreak();
  return stored.endsWith(added) ? stored.left(stored.size() - added.size()) : stored;
}
