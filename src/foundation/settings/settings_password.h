#pragma once
// Secrets kept in settings: stored only as a salted PBKDF2-SHA256 hash, never
// in clear, compared in constant time, with case and characters kept as typed.

#include <QString>

class Database;

// A hash record of the secret: "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// (salt and hash in Base64), with a fresh random salt each time.
QString hashSecret(const QString& secret);
// Whether `record` is a hash record made by hashSecret().
bool isSecretHash(const QString& record);
// Whether the typed text matches the record; false for anything that is not
// a hash record.
bool verifySecret(const QString& typed, const QString& record);

// The password asked before the backup window at closing ("pref" number 12 of
// the settings database). An empty password removes it. The stored record is
// never shown back; a store without a hash record has no password.
void setBackupPassword(Database& prefDb, const QString& password);
bool hasBackupPassword(Database& prefDb);
bool checkBackupPassword(Database& prefDb, const QString& typed);
