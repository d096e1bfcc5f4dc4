#include "construction/land_deals.h"

#include <QSqlQuery>

#include "construction/construction_texts.h"
#include "foundation/db/database.h"

namespace ct = constructiontext;

QString LandDeal::subject() const { return kind + ct::landWord(); }

DealHeader LandDeal::header() const {
  DealHeader h;
  h.member = DealMember::Land;
  h.key = fakcode;
  h.pid = pid;
  h.kind = kind;
  h.number = double(faknum);
  h.party = esmcode;
  h.code = code;
  h.tarikh = tarikh;
  h.tarikhv = tarikhv;
  h.total = total();
  h.naghd = naghd;
  h.gn = gn;
  h.takhfif = takhfif;
  h.mondeh = mondeh;
  return h;
}

std::optional<LandDeal> readLandDeal(Database& db, qint64 fakcode) {
  QSqlQuery q = db.query(QStringLiteral("SELECT fakcode, pid, kind, faknum, esmcode, code, tarikh, tarikhv, naghd, gn, "
                                        "takhfif, mondeh, price, vahed, sizew, sizel, tozihat FROM uzamin "
                                        "WHERE fakcode = ?"),
                         {fakcode});
  if (!q.next()) return std::nullopt;
  LandDeal d;
  d.fakcode = q.value(0).toLongLong();
  d.pid = q.value(1).toLongLong();
  d.kind = q.value(2).toString();
  d.faknum = q.value(3).toLongLong();
  d.esmcode = q.value(4).toString();
  d.code = q.value(5).isNull() ? -1 : q.value(5).toLongLong();
  d.tarikh = q.value(6).toString();
  d.tarikhv = q.value(7).toString();
  d.naghd = q.value(8).toDouble();
  d.gn = q.value(9).toDouble();
  d.takhfif = q.value(10).toDouble();
  d.mondeh = q.value(11).toDouble();
  d.price = q.value(12).toDouble();
  d.vahed = q.value(13).toString();
  d.sizew = q.value(14).toDouble();
  d.sizel = q.value(15).isNull() ? 1 : q.value(15).toDouble();
  d.tozihat = q.value(16).toString();
  return d;
}

QString landDocumentText(const LandDeal& d, const QString& projectName) {
  return d.subject() + QLatin1Char('-') + d.tarikh + ct::documentLead() + QString::number(d.faknum) +
         ct::projectLead() + projectName + QLatin1Char('-') + d.esmcode;
}

QString landLedgerText(const LandDeal& d, const QString& projectName) {
  return d.subject() + ct::documentLead() + QString::number(d.faknum) + ct::projectLead() + projectName;
}

QString landPartText(const LandDeal& d) { return d.subject() + QLatin1Char('-') + d.esmcode; }

QString landLineText(const LandDeal& d, const QString& projectName) { return landLedgerText(d, projectName); }

QList<DealPersonChoice> dealPersonChoices(Database& db) {
  QList<DealPersonChoice> out;
  QSqlQuery q = db.query(QStringLiteral("SELECT esm, mondeh, code FROM mashkhas ORDER BY esm"));
  while (q.next()) out << DealPersonChoice{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toLongLong()};
  return out;
}
