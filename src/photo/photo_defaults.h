#pragma once
// Default services and print kinds of the photo studio, made for a (nearly)
// empty warehouse.

#include <QString>

class Database;

struct PhotoDefaultsResult {
  bool ran = false;  // false: the warehouse already holds 4 or more goods
  int articlesAdded = 0;
  int printKindsAdded = 0;
  // Code 1 belongs to an article of the user: it is kept, and the reserved
  // personnel-service article is not made.
  bool codeOneTaken = false;
};

// With fewer than 4 goods: the reserved article "خدمات پرسنلی" with code 1,
// the three service articles and the seven default print kinds, each only
// when missing, in one transaction. A user's article never goes: when code 1
// is another article, the conflict is reported and the article kept.
PhotoDefaultsResult ensurePhotoStudioDefaults(Database& db);

// The conflict message.
QString photoCodeOneTakenText(const QString& article);
