#pragma once
// Ed25519 signatures (libcrypto of OpenSSL 3): what the program downloads is
// trusted only when its signature verifies against a public key built into
// the program.

#include <QByteArray>

// Whether `signature` (64 bytes) is the Ed25519 signature of `message` under
// the raw 32-byte `publicKey`. Any malformed input gives false.
bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);
