#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the tests of the online services.
// Each test scripts its routes (status, body, with or without Content-Length,
// cut short, delayed) and reads back every request with its path, query and
// form fields. Every answer closes its connection. It runs on the test's
// thread: the client's local event loop serves it while it waits.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <memory>

struct FakeRoute {
  int status = 200;
  QByteArray body;
  bool contentLength = true;  // announce the body's length
  qint64 cutAfter = -1;       // send only this many bytes of the body, then close
  int delayMs = 0;            // wait before answering
  int chunkSize = 0;          // send the body in blocks of this size (0: at once)
};

struct FakeRequest {
  QString method;
  QString path;
  QUrlQuery query;
  QList<QPair<QString, QString>> form;  // the form fields in the order sent
  QByteArray body;
  QString field(const QString& name) const {
    for (const auto& [n, v] : form)
      if (n == name) return v;
    return {};
  }
  QStringList fieldNames() const {
    QStringList names;
    for (const auto& f : form) names << f.first;
    return names;
  }
};

class FakeHttpServer {
 public:
  FakeHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) accept(s);
    });
  }

  // "http://127.0.0.1:port/"
  QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }
  QString url(const QString& path) const { return base() + path; }
  void route(const QString& path, const FakeRoute& r) { routes_.insert(path, r); }
  void route(const QString& path, const QByteArray& body, int status = 200) {
    FakeRoute r;
    r.body = body;
    r.status = status;
    routes_.insert(path, r);
  }
  // Stops listening: the service is down.
  void stop() { server_.close(); }

  const QList<FakeRequest>& requests() const { return requests_; }
  QList<FakeRequest> requestsTo(const QString& path) const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : requests_)
      if (r.path == path) out << r;
    return out;
  }
  void clearRequests() { requests_.clear(); }

 private:
  void accept(QTcpSocket* s) {
    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer, answered] {
      *buffer += s->readAll();
      if (*answered) return;
      const qsizetype end = buffer->indexOf("\r\n\r\n");
      if (end < 0) return;
      const QList<QByteArray> lines = buffer->left(end).split('\n');
      qint64 length = 0;
      for (const QByteArray& line : lines.mid(1)) {
        const QByteArray l = line.trimmed();
        if (l.toLower().startsWith("content-length:")) length = l.mid(15).trimmed().toLongLong();
      }
      if (buffer->size() < end + 4 + length) return;
      *answered = true;
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      FakeRequest r;
      r.method = QString::fromLatin1(first.value(0));
      const QUrl target(QString::fromLatin1(first.value(1)));
      r.path = target.path().mid(1);
      r.query = QUrlQuery(target.query());
      r.body = buffer->mid(end + 4, length);
      for (const QByteArray& pair : r.body.split('&')) {
        if (pair.isEmpty()) continue;
        const qsizetype eq = pair.indexOf('=');
        auto decode = [](QByteArray b) { return QUrl::fromPercentEncoding(b.replace('+', ' ')); };
        r.form << qMakePair(decode(pair.left(eq)), eq < 0 ? QString() : decode(pair.mid(eq + 1)));
      }
      requests_ << r;
      FakeRoute route;
      if (routes_.contains(r.path)) {
        route = routes_.value(r.path);
      } else {
        route.status = 404;
        route.body = "not found";
      }
      const bool head = r.method == QLatin1String("HEAD");
      QPointer<QTcpSocket> socket(s);
      QTimer::singleShot(route.delayMs, s, [socket, route, head] {
        if (socket) answer(socket, route, head);
      });
    });
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
  }

  static void answer(QTcpSocket* s, const FakeRoute& route, bool head) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(route.status) + (route.status < 400 ? " OK" : " Error") + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\nConnection: close\r\n";
    if (route.contentLength) out += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    out += "\r\n";
    s->write(out);
    if (!head) {
      const QByteArray body = route.cutAfter >= 0 ? route.body.left(route.cutAfter) : route.body;
      if (route.chunkSize > 0) {
        for (qsizetype at = 0; at < body.size(); at += route.chunkSize) {
          s->write(body.mid(at, route.chunkSize));
          s->flush();
        }
      } else {
        s->write(body);
      }
    }
    s->flush();
    s->disconnectFromHost();
  }

  QTcpServer server_;
  QHash<QString, FakeRoute> routes_;
  QList<FakeRequest> requests_;
};
