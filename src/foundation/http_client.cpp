/*
 * Runs HTTP exchanges in two ways that share the request builders and finishReply, which judges
 * the outcome. The blocking calls keep manager and reply on the stack and wait in a local event
 * loop, so other events of the thread, timers and clicks included, can run before they return. The
 * asynchronous calls put a manager of their own on the heap, which is released once the reply has
 * finished. A failure comes back in HttpReply as ok = false with an error text.
 */
#include "foundation/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <memory>

namespace {

QNetworkRequest httpRequest(const QUrl& url, int timeoutMs) {
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  // Redirects are followed, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  return request;
}

QNetworkRequest formRequest(const QUrl& url, int timeoutMs) {
  QNetworkRequest request = httpRequest(url, timeoutMs);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
  return request;
}

// The reply's outcome once it has finished; the body is what is still unread.
void finishReply(QNetworkReply* reply, HttpReply& r, bool readBody) {
  // Without an HTTP answer the attribute is invalid and toInt() gives 0, which the error text
  // below relies on.
  r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  if (length.isValid()) r.expected = length.toLongLong();
  if (readBody) {
    r.body += reply->readAll();
    r.received = r.body.size();
  }
  // Qt reports statuses such as 404 as errors of the reply, so these get the number and Qt's
  // words. The second branch catches what Qt lets pass outside 200 to 299.
  if (reply->error() != QNetworkReply::NoError) {
    r.error = r.status > 0 ? QStringLiteral("HTTP %1 %2").arg(r.status).arg(reply->errorString()) : reply->errorString();
  } else if (r.status < 200 || r.status > 299) {
    r.error = QStringLiteral("HTTP %1").arg(r.status);
  } else {
    r.ok = true;
  }
}

// Runs a local event loop until the reply has finished.
void waitFor(QNetworkReply* reply) {
  // A reply already finished will not signal again, and the loop would then never quit.
  if (reply->isFinished()) return;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  loop.exec();
}

HttpReply runBlocking(const std::function<QNetworkReply*(QNetworkAccessManager&)>& send) {
  // The manager is declared before the reply so that it is destroyed after it; the reply belongs
  // to the manager and must not outlive it.
  QNetworkAccessManager manager;
  std::unique_ptr<QNetworkReply> reply(send(manager));
  waitFor(reply.get());
  HttpReply r;
  finishReply(reply.get(), r, true);
  return r;
}

}  // namespace

QByteArray encodeForm(const FormFields& fields) {
  QByteArray out;
  // Any "&" or "=" inside a name or value is encoded, so the bare ones only separate: the name
  // "a&b" with the value "c d" gives "a%26b=c%20d".
  for (const auto& [name, value] : fields) {
    if (!out.isEmpty()) out += '&';
    out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return out;
}

HttpReply HttpClient::get(const QUrl& url) const {
  return runBlocking([&](QNetworkAccessManager& m) { return m.get(httpRequest(url, timeoutMs_)); });
}

HttpReply HttpClient::postForm(const QUrl& url, const FormFields& fields) const {
  return runBlocking([&](QNetworkAccessManager& m) { return m.post(formRequest(url, timeoutMs_), encodeForm(fields)); });
}

HttpReply HttpClient::download(const QUrl& url, QIODevice& out,
                               const std::function<void(qint64, qint64)>& progress) const {
  QNetworkAccessManager manager;
  std::unique_ptr<QNetworkReply> reply(manager.get(httpRequest(url, timeoutMs_)));
  HttpReply r;
  bool started = false;
  bool writeFailed = false;
  // Runs on the headers, on each arrival of data and once more at the end. readAll() empties the
  // reply's buffer, so no block is written twice, and `started` keeps the opening progress call to
  // a single one.
  auto take = [&] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) return;  // an error page is not the file
    if (!started) {
      started = true;
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      r.expected = length.isValid() ? length.toLongLong() : -1;
      if (progress) progress(0, r.expected);
    }
    const QByteArray block = reply->readAll();
    if (block.isEmpty()) return;
    // A failed or short write is only noted: the transfer runs on, and the failure is told after
    // it ends.
    if (out.write(block) != block.size()) writeFailed = true;
    r.received += block.size();
    if (progress) progress(r.received, r.expected);
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), take);
  QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
  waitFor(reply.get());
  const qint64 got = r.received;
  // Must come before the last take(), as it sets r.ok; the body is left unread for that call to
  // write into `out`.
  finishReply(reply.get(), r, false);
  if (r.ok) take();  // whatever arrived with the end
  else r.received = got;
  // Looked at after the last take(), whose own write may be the one that fails. A failure of the
  // exchange itself keeps its own error text.
  if (writeFailed && r.ok) {
    r.ok = false;
    r.error = out.errorString();
  }
  return r;
}

namespace {
void whenFinished(QNetworkAccessManager* manager, QNetworkReply* reply, std::function<void(const HttpReply&)> done) {
  // With the manager as context, the connection goes when the manager does.
  QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, done = std::move(done)] {
    HttpReply r;
    finishReply(reply, r, true);
    // Both are released with deleteLater() because this runs inside the reply's own signal;
    // deleting them at once would pull the sender away under it. `done` gets a reference to a
    // local, so it must copy what it wants to keep.
    reply->deleteLater();
    manager->deleteLater();
    if (done) done(r);
  });
}
}  // namespace

void HttpClient::getAsync(const QUrl& url, int readTimeoutMs, std::function<void(const HttpReply&)> done) {
  // One manager for each call, without a parent: whenFinished releases it. The thread must go on
  // running an event loop, or `done` is not called.
  auto* manager = new QNetworkAccessManager();
  whenFinished(manager, manager->get(httpRequest(url, readTimeoutMs)), std::move(done));
}

void HttpClient::postFormAsync(const QUrl& url, const FormFields& fields, int readTimeoutMs,
                               std::function<void(const HttpReply&)> done) {
  auto* manager = new QNetworkAccessManager();
  // The fields are encoded before the call returns, so the caller's list need not live until the
  // reply.
  whenFinished(manager, manager->post(formRequest(url, readTimeoutMs), encodeForm(fields)), std::move(done));
}

bool probeHost(const QUrl& url, int timeoutMs) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  // Only scheme, host and port are taken over, so the path and query of `url` are not sent; an
  // unset port stays -1, the scheme's default. HEAD asks for the headers without a body.
  QUrl root;
  root.setScheme(url.scheme());
  root.setHost(url.host());
  root.setPort(url.port());
  root.setPath(QStringLiteral("/"));
  QNetworkAccessManager manager;
  std::unique_ptr<QNetworkReply> reply(manager.head(httpRequest(root, timeoutMs)));
  waitFor(reply.get());
  // Any answer of the server, even a refusal, shows the way is open.
  return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0;
}
