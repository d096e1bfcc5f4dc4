#pragma once
// One small HTTP client for every online service of the program (update,
// feedback, news, uploads, SMS), over QNetworkAccessManager. Each call has a
// read time-out: the exchange fails when nothing arrives for that long. The
// blocking calls run a local event loop, so the windows stay painted while
// they wait; the asynchronous post hands its reply to a function on the
// calling thread when the exchange ends.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

struct HttpReply {
  bool ok = false;       // an answer with a status of 200 to 299, read whole
  int status = 0;        // the HTTP status, 0 without an answer
  QByteArray body;       // the body (empty for a download into a device)
  QString error;         // why it failed: the system's reason or the status
  qint64 expected = -1;  // the Content-Length the server announced, -1 without one
  qint64 received = 0;   // the body's bytes that arrived
};

// Form fields in the order they are sent.
using FormFields = QList<QPair<QString, QString>>;
// "name=value&..." with every name and value percent-encoded (UTF-8).
QByteArray encodeForm(const FormFields& fields);

class HttpClient {
 public:
  explicit HttpClient(int readTimeoutMs) : timeoutMs_(readTimeoutMs) {}

  HttpReply get(const QUrl& url) const;
  // An HTTP POST of the fields, form-encoded.
  HttpReply postForm(const QUrl& url, const FormFields& fields) const;
  // GET with the body written into `out` as it arrives; `progress` gets the
  // bytes received so far and the expected count (-1 when unknown) at the
  // start and on every block.
  HttpReply download(const QUrl& url, QIODevice& out,
                     const std::function<void(qint64 received, qint64 expected)>& progress = {}) const;

  // Sends the form and returns at once; `done` runs on the calling thread's
  // event loop with the reply.
  static void getAsync(const QUrl& url, int readTimeoutMs, std::function<void(const HttpReply&)> done);
  static void postFormAsync(const QUrl& url, const FormFields& fields, int readTimeoutMs,
                            std::function<void(const HttpReply&)> done);

 private:
  int timeoutMs_;
};

// The connectivity test: whether the host of `url` answers an HTTP request
// (any status) within `timeoutMs`.
bool probeHost(const QUrl& url, int timeoutMs = 10000);
