/*
 * Verifies an Ed25519 signature through OpenSSL's one-shot EVP calls; a key, context or check that
 * fails ends as false, with no reason given.
 */
#include "foundation/signature.h"

#include <openssl/evp.h>

bool verifyEd25519(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
  // The calls below pass 32 and 64 as fixed lengths, so a shorter array would be read past its
  // end.
  if (publicKey.size() != 32 || signature.size() != 64) return false;
  EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                              reinterpret_cast<const unsigned char*>(publicKey.constData()), 32);
  if (!key) return false;
  bool ok = false;
  if (EVP_MD_CTX* ctx = EVP_MD_CTX_new()) {
    if (EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1)
      ok = EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.constData()), 64,
                            reinterpret_cast<const unsigned char*>(message.constData()),
                            static_cast<size_t>(message.size())) == 1;
    EVP_MD_CTX_free(ctx);
  }
  EVP_PKEY_free(key);
  return ok;
}
