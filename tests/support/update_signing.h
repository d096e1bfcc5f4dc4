#pragma once
// Update archives as the tests make them: a zip of given entries (libzip) and
// an Ed25519 key pair of the test's own to sign them (libcrypto).

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <openssl/evp.h>
#include <zip.h>

#include "shell/update_archive.h"

class TestSigningKey {
 public:
  TestSigningKey() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &key_);
    EVP_PKEY_CTX_free(ctx);
  }
  ~TestSigningKey() { EVP_PKEY_free(key_); }
  TestSigningKey(const TestSigningKey&) = delete;
  TestSigningKey& operator=(const TestSigningKey&) = delete;

  QByteArray publicKey() const {
    QByteArray raw(32, '\0');
    size_t size = 32;
    EVP_PKEY_get_raw_public_key(key_, reinterpret_cast<unsigned char*>(raw.data()), &size);
    return raw;
  }
  QByteArray sign(const QByteArray& message) const {
    QByteArray signature(64, '\0');
    size_t size = 64;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(message.constData()), static_cast<size_t>(message.size()));
    EVP_MD_CTX_free(ctx);
    return signature;
  }
  // The details file's signature of an archive's bytes for a version.
  QString signArchive(const QByteArray& archive, const QString& version) const {
    return QString::fromLatin1(
        sign(updateSignedText(version, QCryptographicHash::hash(archive, QCryptographicHash::Sha256))).toBase64());
  }

 private:
  EVP_PKEY* key_ = nullptr;
};

// A zip archive of the entries (name, bytes); a name ending in "/" is a folder.
inline QByteArray makeZip(const QList<QPair<QString, QByteArray>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_source_keep(buffer);
  for (const auto& [name, bytes] : entries) {
    const QByteArray n = name.toUtf8();
    if (name.endsWith(QLatin1Char('/'))) {
      zip_dir_add(z, n.constData(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    auto* copy = static_cast<char*>(malloc(static_cast<size_t>(bytes.size()) + 1));
    memcpy(copy, bytes.constData(), static_cast<size_t>(bytes.size()));
    zip_source_t* s = zip_source_buffer(z, copy, static_cast<zip_uint64_t>(bytes.size()), 1);
    zip_file_add(z, n.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  }
  zip_close(z);
  QByteArray out;
  zip_stat_t st;
  zip_source_stat(buffer, &st);
  zip_source_open(buffer);
  out.resize(static_cast<qsizetype>(st.size));
  zip_source_read(buffer, out.data(), st.size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}
