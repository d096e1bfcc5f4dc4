/*
 * Turns a secret into a text record and checks typed text against such a record. hashSecret()
 * joins scheme, iteration count, salt and hash into one string; parse() takes it apart, and
 * verifySecret() derives again with the salt and count found there. The backup password functions
 * keep one such record in the settings database.
 */
#include "foundation/settings/settings_password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include "foundation/settings/settings_pref_db.h"

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Each record carries its own count, so changing this affects new records while old ones still
// verify.
constexpr int kIterations = 120000;
constexpr int kKeyLength = 32;
// Must stay a multiple of 4: the salt is filled as 16 / 4 = 4 random 32-bit words.
constexpr int kSaltLength = 16;
const QString kGroup = QStringLiteral("pref");
constexpr int kBackupPasswordNumber = 12;

QByteArray derive(const QString& secret, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt, iterations, kKeyLength);
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  // Collects the differences of all bytes with no early exit, so the time does not show where the
  // first one lies.
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

struct Parsed {
  int iterations = 0;
  QByteArray salt;
  QByteArray hash;
};

bool parse(const QString& record, Parsed* out) {
  const QStringList parts = record.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts.at(0) != kScheme) return false;
  bool ok = false;
  const int iterations = parts.at(1).toInt(&ok);
  if (!ok || iterations <= 0) return false;
  const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  const auto hash = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // A hash of another length is refused, so changing kKeyLength makes existing records unreadable.
  if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kKeyLength) return false;
  if (out) *out = Parsed{iterations, salt.decoded, hash.decoded};
  return true;
}

}  // namespace

QString hashSecret(const QString& secret) {
  QByteArray salt(kSaltLength, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltLength / 4);
  const QByteArray hash = derive(secret, salt, kIterations);
  return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
         QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool isSecretHash(const QString& record) { return parse(record, nullptr); }

bool verifySecret(const QString& typed, const QString& record) {
  Parsed p;
  if (!parse(record, &p)) return false;
  return constantTimeEqual(derive(typed, p.salt, p.iterations), p.hash);
}

void setBackupPassword(Database& prefDb, const QString& password) {
  // An empty text, like the "0" of a missing row, splits into one part and not four, so parse()
  // refuses it and no password counts as set.
  writePref(prefDb, password.isEmpty() ? QString() : hashSecret(password), kGroup, kBackupPasswordNumber);
}

bool hasBackupPassword(Database& prefDb) { return isSecretHash(readPref(prefDb, kGroup, kBackupPasswordNumber)); }

bool checkBackupPassword(Database& prefDb, const QString& typed) {
  return verifySecret(typed, readPref(prefDb, kGroup, kBackupPasswordNumber));
}
