/*
 * Runs the news request from the date check to the decision to open a window. requestPromotion
 * reads the fields on the calling thread before it posts, and the reply handler captures only
 * `open`, so it holds no reference to the database. The handler parses the reply, then lets
 * promotionToShow compare it with the date kept in the ini file. A failure at any step ends the
 * attempt without a message.
 */
#include "shell/news.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QUrl>

#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/dates.h"
#include "shell/maintenance.h"
#include "shell/online_service.h"

namespace {
constexpr int kNewsTimeoutMs = 60000;
QString promotionFile() { return dataPath(QStringLiteral("promotion.ini")); }
}  // namespace

// Characters 8 and 9 of a date written as yyyy/mm/dd are the day: "1403/07/09" gives 9, which is
// due, and day 31 is not. A shorter text leaves nothing to convert, so it is not due.
bool newsRequestDue(const QString& today, bool photoStudio) {
  if (photoStudio) return false;
  bool ok = false;
  const int day = today.mid(8, 2).toInt(&ok);
  return ok && day > 0 && day % 3 == 0;
}

FormFields newsFields(Database& db) {
  QString firstLogin;
  {
    // Only the lowest key's row counts, cut to ten characters so that a time after the date is
    // dropped. An empty table leaves the field empty.
    QSqlQuery q = db.query(QStringLiteral("SELECT loginDate FROM NYFirstLogIn ORDER BY aKey"));
    if (q.next()) firstLogin = q.value(0).toString().left(10);
  }
  QString faknum;
  {
    QSqlQuery q = db.query(QStringLiteral("SELECT foorosh FROM WFakNums ORDER BY akey"));
    if (q.next()) faknum = QString::number(q.value(0).toLongLong());
  }
  const bool taxPlugin = !PrefMngStore(db).readString(QStringLiteral("TAX_PATH"), QString()).isEmpty();
  return {
      {QStringLiteral("versionType"), db.isSQLite() ? QStringLiteral("ACCESS") : QStringLiteral("SQL")},
      {QStringLiteral("versionNO"), programVersion()},
      {QStringLiteral("firstLoginDate"), firstLogin},
      {QStringLiteral("isMoadianBought"), taxPlugin ? QStringLiteral("true") : QStringLiteral("false")},
      {QStringLiteral("faknum"), faknum},
  };
}

std::optional<PromotionInfo> parsePromotion(const QByteArray& reply) {
  const QJsonDocument doc = QJsonDocument::fromJson(reply);
  if (!doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  // A key that is missing or not a string becomes an empty text, so callers must expect empty
  // fields.
  PromotionInfo info;
  info.feedType = o.value(QStringLiteral("feedType")).toString();
  info.urlToShow = o.value(QStringLiteral("urlToShow")).toString();
  info.action = o.value(QStringLiteral("action")).toString();
  info.urlToOpen = o.value(QStringLiteral("urlToOpen")).toString();
  info.newsPublishDate = o.value(QStringLiteral("newsPublishDate")).toString();
  return info;
}

bool promotionToShow(const PromotionInfo& info) {
  if (info.feedType == QLatin1String("NONE")) return false;
  if (info.feedType == QLatin1String("NEWS")) {
    // Dates compare as text, which is right only while both are zero-padded, year first. An equal
    // date is refused, and a new one is stored before the window opens, so a second call with the
    // same item gives false.
    if (info.newsPublishDate <= getLastNewsDate()) return false;
    setLastNewsDate(info.newsPublishDate);
  }
  return true;
}

QString getLastNewsDate() {
  return IniFile::read(promotionFile(), QStringLiteral("gen"), QStringLiteral("LastNewsDate"), QStringLiteral("0000/00/00"));
}

void setLastNewsDate(const QString& date) {
  IniFile ini(promotionFile());
  ini.writeString(QStringLiteral("gen"), QStringLiteral("LastNewsDate"), date);
  ini.save();
}

bool openableAddress(const QString& address) {
  // The host test also refuses a web scheme with no host after it.
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void requestPromotion(Database& db, bool photoStudio, std::function<void(const PromotionInfo&)> open) {
  if (!newsRequestDue(todayShamsi(), photoStudio)) return;
  FormFields fields;
  try {
    fields = newsFields(db);
  } catch (const std::exception&) {
    return;
  }
  HttpClient::postFormAsync(serviceUrl(QStringLiteral("php-lib5/srv-show-promotion.php")), fields, kNewsTimeoutMs,
                            [open = std::move(open)](const HttpReply& reply) {
                              if (!reply.ok || reply.body.isEmpty()) return;
                              try {
                                const std::optional<PromotionInfo> info = parsePromotion(reply.body);
                                if (info && promotionToShow(*info) && open) open(*info);
                              } catch (const std::exception&) {
                                // News is silent.
                              }
                            });
}
