#pragma once
// Short text messages through the SMS gateway: the recipient lists (the
// persons list's selected rows, the members of an SMS list), the personal
// text of each recipient with its placeholders filled, the mobile numbers
// found in free phone texts by the user's three-digit prefixes, the gateway
// client with its replies, the settings files of the data folder and the
// sender that runs a group send or a test send.
//
// Files of the data folder: `messConfig.ini` [acc] `send`, `credit`, `user`,
// `pass`, `from`, `test` (readable by the user only: it holds the account's
// password), `messPrefix.txt` (one prefix a line) and `messText.txt` (the
// last message).

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

// ---- recipient lists

// A list of recipients, each a row of texts; the current row moves during a
// group send.
class SmsRecipients {
 public:
  virtual ~SmsRecipients() = default;
  virtual int count() const = 0;
  virtual bool moveFirst() = 0;
  // The first row to be sent to; true when there is one.
  virtual bool moveFirstSelected() = 0;
  virtual bool hasItem() const = 0;
  virtual bool moveNext() = 0;
  virtual bool moveNextSelected() = 0;
  virtual QString getFullName() const = 0;
  // The text in which the recipient's numbers are looked for.
  virtual QString getPhones() const = 0;
  virtual QString getValue(const QString& colName) const = 0;
  // 1-based: 1 is the row's first column.
  virtual QString getValue(qint64 colId) const = 0;
  virtual QString getBalance() const = 0;

  // The message with its placeholders in square brackets filled from the
  // current row, once from left to right: an inserted value is never read
  // again. "[مانده]" gets the currency word and the side.
  QString processString(const QString& sms, const QString& currencyWord) const;
};

// Recipients over plain rows: `captions` names the columns, each row holds
// the texts of the columns in order (the first is the row's caption, the
// others its sub-items). Every row is to be sent to.
class SmsRowRecipients : public SmsRecipients {
 public:
  SmsRowRecipients(QStringList captions, QList<QStringList> rows);

  int count() const override { return static_cast<int>(rows_.size()); }
  bool moveFirst() override;
  bool moveFirstSelected() override { return moveFirst(); }
  bool hasItem() const override { return index_ >= 0 && index_ < count(); }
  bool moveNext() override;
  bool moveNextSelected() override { return moveNext(); }
  QString getValue(const QString& colName) const override;
  QString getValue(qint64 colId) const override;

  const QStringList& captions() const { return captions_; }
  int index() const { return index_; }

 protected:
  // The current row's text of a column (0 the caption); "Error" with no row.
  QString cell(int column) const;

 private:
  QStringList captions_;
  QList<QStringList> rows_;
  int index_ = 0;
};

// The persons list's selected rows, in its column order (the hidden credit
// ceiling first, then address, group, phone, balance, date, name, code, row,
// notes, guarantor, guarantor notes); the captions are the placeholder names.
class PersonSmsRecipients : public SmsRowRecipients {
 public:
  using SmsRowRecipients::SmsRowRecipients;
  QString getFullName() const override;
  // Phone, address and notes, joined by blanks.
  QString getPhones() const override;
  QString getBalance() const override;
};

// The rows of the SMS member grid; `phonesColumn` is the column of the
// members' numbers. Members have no name of their own here and no balance.
class MemberSmsRecipients : public SmsRowRecipients {
 public:
  MemberSmsRecipients(QStringList captions, QList<QStringList> rows, int phonesColumn);
  QString getFullName() const override;
  QString getPhones() const override;
  QString getBalance() const override;

 private:
  int phonesColumn_;
};

// ---- numbers and text

// The mobile numbers of one prefix in a text: every place the prefix starts
// ten contiguous digits gives those ten digits; "," between them.
QString extractMobiles(const QString& text, const QString& prefix);
// The numbers of every prefix, in prefix order, joined with ",".
QString findMobiles(const QString& text, const QStringList& prefixes);
// The message as the gateway takes it: lines joined with "%0D%0A" (a last
// empty line dropped), "&" as "%26", blanks, controls, non-ASCII and the
// characters * < > # % { } | \ ^ [ ] + " ` as the upper-case "%XX" of their
// UTF-8 bytes.
QByteArray encodeMessageText(const QString& text);
// The prefix lines without the blanks around them, each once, in their
// first order; empty lines removed.
QStringList cleanPrefixes(const QStringList& lines);
// The prefix list the window starts with: 911 to 919 and 930 to 938.
QStringList defaultSmsPrefixes();
// The number of characters the count box shows: a line break counts two.
int smsCharacterCount(const QString& text);
// The most a text file loaded into the message may hold: a message, even of
// many parts, is a few hundred characters. A larger file is refused before
// it is read (foundation/picked_files.h).
inline constexpr qint64 kSmsTextFileBytes = qint64(64) << 10;

// ---- gateway replies

// The status line of a send's reply, with the numbers after it; empty when
// the gateway took the message (a plain whole number above 0: Latin digits,
// no sign, exponent or fraction).
QString sendResultLine(const QString& reply, const QString& numbers);
// The credit box's text for the credit endpoint's reply: its codes, the count
// of a plain decimal number (its whole part), else the gateway's error with
// its text.
QString describeCreditResult(const QString& reply);

// ---- settings

struct SmsAccount {
  QString sendUrl;
  QString creditUrl;
  QString user;
  QString pass;
  QString from;
  QString testNumbers;
};
QString smsConfigFile();
QString defaultSmsSendUrl();
QString defaultSmsCreditUrl();
// `messConfig.ini` [acc]; missing keys give the defaults.
SmsAccount loadSmsAccount();
// Writes `user`, `pass` and `from`; the file is left readable by the user
// only. Raises AppError when it cannot be written.
void saveSmsAccount(const SmsAccount& account);
void saveSmsTestNumbers(const QString& numbers);
// `messPrefix.txt`: its lines, or nothing when there is no file.
QStringList loadSmsPrefixes(bool* present);
void saveSmsPrefixes(const QStringList& lines);
// `messText.txt`.
QString loadSmsText(bool* present);
void saveSmsText(const QString& text);

// ---- the gateway

struct SmsGatewayReply {
  bool answered = false;  // an answer with a status of 200 to 299
  QString body;           // the reply, trimmed
  QString error;          // why there was no answer, never with the account in it
};

class SmsGateway {
 public:
  virtual ~SmsGateway() = default;
  virtual SmsGatewayReply send(const QString& to, const QString& text) = 0;
  virtual SmsGatewayReply credit() = 0;
};

// The send address: the endpoint with username, password, from, to and the
// encoded text, every value percent-encoded.
QUrl smsSendAddress(const SmsAccount& account, const QString& to, const QString& text);
QUrl smsCreditAddress(const SmsAccount& account);

// The gateway over HTTP GET.
class HttpSmsGateway : public SmsGateway {
 public:
  explicit HttpSmsGateway(SmsAccount account, int timeoutMs = 30000);
  SmsGatewayReply send(const QString& to, const QString& text) override;
  SmsGatewayReply credit() override;

 private:
  SmsGatewayReply get(const QUrl& url) const;
  SmsAccount account_;
  int timeoutMs_;
};

// ---- the sender

// What a send shows while it runs (the window's status memo, state label and
// progress bar); each may be empty.
struct SmsSendHooks {
  std::function<void()> clearStatus;
  std::function<void(const QString&)> statusLine;
  std::function<void(const QString&)> info;
  // Before each recipient: how many done of how many; lets the window paint.
  std::function<void(int done, int total)> progress;
};

// The sending state one window holds for the run of the program: the list,
// the account, the prefixes, and whether a send runs (smsStatus 1 idle,
// 2 sending).
class SmsSender {
 public:
  SmsSender();
  ~SmsSender();

  int smsStatus() const { return status_; }
  bool sending() const { return status_ == 2; }

  // Takes the list; while a send runs the offered list is refused with the
  // message and dropped, and the list being sent stays.
  bool setList(std::unique_ptr<SmsRecipients> list);
  SmsRecipients* list() const { return list_.get(); }

  SmsAccount& account() { return account_; }
  void setPrefixes(const QStringList& prefixes) { prefixes_ = prefixes; }
  const QStringList& prefixes() const { return prefixes_; }
  // Replaces the HTTP gateway (made from the account at each send).
  void setGateway(std::unique_ptr<SmsGateway> gateway) { gateway_ = std::move(gateway); }

  // The message to every recipient with a number, each its own text. False
  // when refused (no right, already sending) or nothing to send.
  bool groupSend(const QString& message, const SmsSendHooks& hooks = {});
  // Asks for numbers and sends the message to them, its placeholders filled
  // from the list's first row; the numbers are kept as the last test numbers.
  bool testSend(const QString& message, const SmsSendHooks& hooks = {});
  // The credit box's text.
  QString credit();

  // One request; true when the gateway answered (its refusals go to the
  // status lines). Not silent: a failed request is shown.
  bool sendSms(const QString& to, const QString& message, bool silent, const SmsSendHooks& hooks);

 private:
  bool refusedToStart(const QString& caption);
  SmsGateway& gateway();

  int status_ = 1;
  std::unique_ptr<SmsRecipients> list_;
  SmsAccount account_;
  QStringList prefixes_;
  std::unique_ptr<SmsGateway> gateway_;
  std::unique_ptr<SmsGateway> httpGateway_;
};
