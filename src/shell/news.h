#pragma once
// News from the program's publisher: on days 3, 6, ... 30 of a month (never
// in the photo-studio edition) the program posts its kind and counters to
// "php-lib5/srv-show-promotion.php" of the service; a reply naming a page
// opens the news window. A news item is shown once: `promotion.ini` [gen]
// `LastNewsDate` keeps the date of the last one shown.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "foundation/http_client.h"

class Database;

struct PromotionInfo {
  QString feedType;
  QString urlToShow;
  QString action;
  QString urlToOpen;
  QString newsPublishDate;
};

// Whether today's request is due.
bool newsRequestDue(const QString& today, bool photoStudio);
// The fields, read on the main connection.
FormFields newsFields(Database& db);
// The reply as a JSON object; nothing when it is no object.
std::optional<PromotionInfo> parsePromotion(const QByteArray& reply);
// Whether the reply opens the window; a newer news item is remembered.
bool promotionToShow(const PromotionInfo& info);
QString getLastNewsDate();
void setLastNewsDate(const QString& date);
// Only an http or https address is opened.
bool openableAddress(const QString& address);

// Posts the request and returns at once; `open` runs on this thread when the
// reply asks for the window. Silent on every failure.
void requestPromotion(Database& db, bool photoStudio, std::function<void(const PromotionInfo&)> open);
