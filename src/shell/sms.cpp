/*
 * Sends text messages through a web gateway, to a list of recipients or to test numbers. For each
 * recipient the sender finds mobile numbers in the phone fields, fills the placeholders of the
 * message from the current row, builds the request address and turns the reply into a status line.
 * The account, prefixes and last text are kept in files of the data folder. The sender's status
 * marks a running send, during which a new send or a new list is refused. Recipients are read at a
 * current row, so a list must be moved to its first row before use.
 */
#include "shell/sms.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/http_client.h"
#include "foundation/messages.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "shell/data_text_files.h"
#include "shell/shell_texts.h"
#include "shell/sms_texts.h"

using namespace smstext;

namespace {

const QString kSmsSection = QStringLiteral("acc");

// Accepts Latin digits only. Persian digits fail here, which is why testSend converts the typed
// text first.
bool isTenDigits(const QString& text) {
  if (text.size() != 10) return false;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- recipients

QString SmsRecipients::processString(const QString& sms, const QString& currencyWord) const {
  // Replaces the placeholders from left to right in a copy. With "A[1]B" and "xy" in the first
  // column, the brackets are found at 1 and 3, the text shrinks to "AB", "xy" goes in at 1 and the
  // search goes on from 3, giving "AxyB".
  QString text = sms;
  qsizetype from = 0;
  for (;;) {
    const qsizetype open = text.indexOf(QLatin1Char('['), from);
    if (open < 0) break;
    const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
    // A "[" without a closing bracket ends the work, and the rest of the text stays as typed.
    if (close < 0) break;
    const QString name = text.mid(open + 1, close - open - 1);
    text.remove(open, close - open + 1);
    QString value;
    // A name made of digits is a column number, any other a caption. Digits too long for 64 bits
    // throw in toInt64 and become the bad-placeholder text instead of stopping the send.
    if (isDigits(name)) {
      try {
        value = getValue(toInt64(name));
      } catch (const ConversionError&) {
        value = badPlaceholder();
      }
    } else {
      value = getValue(name);
    }
    if (name == balanceName()) {
      try {
        // The sign is turned into a word: "-500" loses its first character and becomes "500", the
        // currency and the creditor word, while "500" gets the debtor word. Zero stays bare, and
        // so does a value that is not a number.
        const double amount = toFloat(value);
        if (amount < 0)
          value = value.mid(1) + QLatin1Char(' ') + currencyWord + QLatin1Char(' ') + creditorWord();
        else if (amount > 0)
          value = value + QLatin1Char(' ') + currencyWord + QLatin1Char(' ') + debtorWord();
      } catch (const ConversionError&) {
      }
    }
    text.insert(open, value);
    // The value is never searched again: a name holding "[...]" stays as it is.
    from = open + value.size();
  }
  return text;
}

SmsRowRecipients::SmsRowRecipients(QStringList captions, QList<QStringList> rows)
    : captions_(std::move(captions)), rows_(std::move(rows)) {
  // Puts the list on its first row at once. Called from a constructor, this runs the class's own
  // moveFirst, not an override in a derived class.
  moveFirst();
}

bool SmsRowRecipients::moveFirst() {
  index_ = 0;
  return hasItem();
}

bool SmsRowRecipients::moveNext() {
  // May step past the last row. The index then stays there, and cell and getValue answer with
  // their error texts until moveFirst is called.
  ++index_;
  return hasItem();
}

QString SmsRowRecipients::cell(int column) const {
  if (!hasItem()) return errorValue();
  // Counts columns from zero. A column the row does not have gives an empty string, not an error
  // text as in getValue.
  return rows_.at(index_).value(column);
}

QString SmsRowRecipients::getValue(const QString& colName) const {
  if (!hasItem()) return badPlaceholderNoRow();
  // Captions are compared without regard to case, and the first match wins when two columns share
  // a caption.
  const QString wanted = colName.toLower();
  for (int c = 0; c < captions_.size(); ++c) {
    if (captions_.at(c).toLower() != wanted) continue;
    const QStringList& row = rows_.at(index_);
    if (c >= row.size()) return badPlaceholder();
    return row.at(c);
  }
  return badPlaceholder();
}

QString SmsRowRecipients::getValue(qint64 colId) const {
  if (!hasItem()) return errorValue();
  const QStringList& row = rows_.at(index_);
  // Column numbers in a message start at 1, so [1] reads row.at(0). The number has to fit both the
  // captions and this row, as a row may be shorter than the captions.
  if (colId < 1 || colId > captions_.size() || colId > row.size()) return badPlaceholder();
  return row.at(static_cast<int>(colId - 1));
}

// Persons: sub-item n is column n + 1.
QString PersonSmsRecipients::getFullName() const { return cell(6); }
QString PersonSmsRecipients::getBalance() const { return cell(4); }
QString PersonSmsRecipients::getPhones() const {
  // Checked here because cell would otherwise put its error text into the result three times.
  if (!hasItem()) return errorValue();
  // The blanks keep the digits of neighbouring fields from running together into one number.
  return cell(3) + QLatin1Char(' ') + cell(1) + QLatin1Char(' ') + cell(9);
}

MemberSmsRecipients::MemberSmsRecipients(QStringList captions, QList<QStringList> rows, int phonesColumn)
    : SmsRowRecipients(std::move(captions), std::move(rows)), phonesColumn_(phonesColumn) {}

// The member functions are asked only while there is a current row.
QString MemberSmsRecipients::getFullName() const { return hasItem() ? memberFullName() : errorValue(); }
QString MemberSmsRecipients::getBalance() const { return hasItem() ? memberBalance() : errorValue(); }
QString MemberSmsRecipients::getPhones() const { return cell(phonesColumn_); }

// ---------------------------------------------------------------- numbers and text

QString extractMobiles(const QString& text, const QString& prefix) {
  QStringList found;
  // An empty prefix would match at every position, so any ten digits in a row would pass as a
  // mobile number.
  if (prefix.isEmpty()) return QString();
  qsizetype at = text.indexOf(prefix);
  while (at >= 0) {
    // The number begins at the prefix itself, so a leading zero is left out: "09120000001" with
    // prefix "912" gives "9120000001".
    const QString ten = text.mid(at, 10);
    if (isTenDigits(ten)) {
      found << ten;
      at = text.indexOf(prefix, at + 10);
    } else {
      // Moves on by three characters, the length of the default prefixes. In "912 9120000001" the
      // first match fails on the blank, and the search from 3 finds the real number at 4.
      at = text.indexOf(prefix, at + 3);
    }
  }
  return found.join(QLatin1Char(','));
}

QString findMobiles(const QString& text, const QStringList& prefixes) {
  // The numbers come out in the order of the prefixes, not of the text. A prefix listed twice
  // would give its numbers twice; cleanPrefixes removes such repeats.
  QStringList all;
  for (const QString& prefix : prefixes) {
    const QString numbers = extractMobiles(text, prefix.trimmed());
    if (!numbers.isEmpty()) all << numbers;
  }
  return all.join(QLatin1Char(','));
}

QByteArray encodeMessageText(const QString& text) {
  QString plain = text;
  // Pairs are replaced before lone carriage returns; the other way round, one line break would
  // turn into two.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = plain.split(QLatin1Char('\n'));
  // Drops one closing line break, while an empty message keeps its single empty line. "a
  // b&c\r\nd\r\n" is sent as "a%20b%26c%0D%0Ad".
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  static const QByteArray kEscaped = QByteArrayLiteral("*<>#%{}|\\^[]+\"`");
  QList<QByteArray> encodedLines;
  for (const QString& line : lines) {
    QList<QByteArray> segments;
    for (const QString& segment : line.split(QLatin1Char('&'))) {
      QByteArray out;
      for (const char ch : segment.toUtf8()) {
        // Read as unsigned, since char may be signed: bytes of Persian letters would otherwise be
        // negative and give wrong hex digits.
        const auto b = static_cast<unsigned char>(ch);
        if (b <= 32 || b >= 128 || kEscaped.contains(ch)) {
          out += '%';
          // Padded to two digits, so a tab becomes %09 and not %9.
          out += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        } else {
          out += ch;
        }
      }
      segments << out;
    }
    encodedLines << segments.join("%26");
  }
  return encodedLines.join("%0D%0A");
}

QStringList cleanPrefixes(const QStringList& lines) {
  QStringList kept;
  QStringList seen;
  for (const QString& line : lines) {
    const QString trimmed = line.trimmed();
    // Compared after trimming, and blank lines are dropped: " 912", "912", "" and "930" leave
    // "912" and "930", in their first order.
    if (seen.contains(trimmed)) continue;
    seen << trimmed;
    if (!trimmed.isEmpty()) kept << trimmed;
  }
  return kept;
}

QStringList defaultSmsPrefixes() {
  QStringList out;
  // Written without the leading zero, because extractMobiles takes ten digits starting at the
  // prefix.
  for (int p = 911; p <= 919; ++p) out << QString::number(p);
  for (int p = 930; p <= 938; ++p) out << QString::number(p);
  return out;
}

int smsCharacterCount(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A line break counts as two characters, as encodeMessageText sends it as two: "ab\r\ncd" is 5
  // characters after the replacement plus 1 break, so 6.
  return static_cast<int>(t.size() + t.count(QLatin1Char('\n')));
}

// ---------------------------------------------------------------- replies

namespace {
// The whole part of a reply that is a plain decimal number: Latin digits
// only, for a credit a fraction after "." too; no sign, exponent or blank
// inside, no "nan" or "inf". Nothing otherwise.
std::optional<QString> plainWholePart(const QString& reply, bool fraction) {
  static const QRegularExpression kWhole(QStringLiteral("^([0-9]+)$"));
  // The fraction is matched but not captured, so "12.75" gives "12".
  static const QRegularExpression kDecimal(QStringLiteral("^([0-9]+)(\\.[0-9]+)?$"));
  const QRegularExpressionMatch m = (fraction ? kDecimal : kWhole).match(reply);
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1);
}
}  // namespace

QString sendResultLine(const QString& reply, const QString& numbers) {
  const QString r = reply.trimmed();
  // A sent message's reply is its number at the gateway, above 0.
  const std::optional<QString> whole = plainWholePart(r, false);
  // Success is the empty string. A reply of zeros alone is not a success: "105" has one zero in
  // three characters and passes, "000" goes on to the unknown reply. Nothing is converted, so the
  // length of the number does not matter.
  if (whole && whole->count(QLatin1Char('0')) != whole->size()) return QString();
  if (r == QLatin1String("-1")) return replyBadLogin() + numbers;
  if (r == QLatin1String("-2")) return replyNoCredit() + numbers;
  if (r == QLatin1String("-3")) return replyBadSender() + numbers;
  if (r == QLatin1String("-4")) return replyLimited() + numbers;
  if (r == QLatin1String("-5")) return replyNotNow() + numbers;
  if (r == QLatin1String("-6")) return replyTooMany() + numbers;
  static const QRegularExpression kParameterCodes(QStringLiteral("^-(7|8|9|10|11|12)$"));
  // These codes share one text, so the code itself is put in front to tell them apart.
  if (kParameterCodes.match(r).hasMatch()) return r + QLatin1Char('*') + replyBadParameters() + QStringLiteral(": ") + numbers;
  return replyUnknown() + numbers;
}

QString describeCreditResult(const QString& reply) {
  const QString r = reply.trimmed();
  if (r == QLatin1String("-1")) return creditBadLogin();
  if (r == QLatin1String("-2")) return creditNoUser();
  if (r == QLatin1String("-3")) return creditNoPassword();
  // Any other reply is the number of messages left; what is not one is the
  // gateway's error, shown as it came.
  const std::optional<QString> whole = plainWholePart(r, true);
  bool ok = false;
  // A number too large for 64 bits leaves ok false, just as a reply that is no number does, and
  // both are shown as unknown.
  const qint64 count = whole ? whole->toLongLong(&ok) : 0;
  // Cut to 80 characters, as a gateway may answer with a whole web page. The isolate keeps Latin
  // text in order inside the Persian line.
  if (!ok) return creditUnknown() + ltrIsolate(r.left(80));
  return creditPrefix() + QString::number(count) + creditSuffix();
}

// ---------------------------------------------------------------- settings

QString smsConfigFile() { return dataFileNoCase(QStringLiteral("messConfig.ini")); }
// No gateway is the program's own: the host is the user's to set.
QString defaultSmsSendUrl() { return QStringLiteral("https://sms.daftar.invalid/API/SendSms.ashx"); }
// Names under .invalid are reserved and do not resolve, so requests fail until the ini file names
// a real host.
QString defaultSmsCreditUrl() { return QStringLiteral("https://sms.daftar.invalid/API/GetCredit.ashx"); }

SmsAccount loadSmsAccount() {
  const IniFile ini(smsConfigFile());
  SmsAccount a;
  a.sendUrl = ini.readString(kSmsSection, QStringLiteral("send"), defaultSmsSendUrl());
  a.creditUrl = ini.readString(kSmsSection, QStringLiteral("credit"), defaultSmsCreditUrl());
  a.user = ini.readString(kSmsSection, QStringLiteral("user"));
  a.pass = ini.readString(kSmsSection, QStringLiteral("pass"));
  a.from = ini.readString(kSmsSection, QStringLiteral("from"));
  a.testNumbers = ini.readString(kSmsSection, QStringLiteral("test"));
  return a;
}

namespace {
// Loads the whole file, lets the caller change its keys and writes it back, so keys the caller
// does not touch, such as the gateway addresses, are kept.
void saveSmsConfig(const std::function<void(IniFile&)>& change) {
  IniFile ini(smsConfigFile());
  change(ini);
  ini.save();
  // The file holds the account's password.
  QFile::setPermissions(ini.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
}  // namespace

void saveSmsAccount(const SmsAccount& account) {
  saveSmsConfig([&](IniFile& ini) {
    ini.writeString(kSmsSection, QStringLiteral("user"), account.user);
    ini.writeString(kSmsSection, QStringLiteral("pass"), account.pass);
    ini.writeString(kSmsSection, QStringLiteral("from"), account.from);
  });
}

void saveSmsTestNumbers(const QString& numbers) {
  saveSmsConfig([&](IniFile& ini) { ini.writeString(kSmsSection, QStringLiteral("test"), numbers); });
}

QStringList loadSmsPrefixes(bool* present) {
  const QString path = dataFileNoCase(QStringLiteral("messPrefix.txt"));
  *present = QFile::exists(path);
  // present tells a missing file from an empty one, since both give an empty list. It is written
  // without a check, so it must not be null.
  if (!*present) return {};
  QString text = readDataTextFile(QStringLiteral("messPrefix.txt"));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(QLatin1Char('\n'));
  // Removes the empty piece after the closing line break. An empty file splits into one empty
  // string and so ends as an empty list.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

void saveSmsPrefixes(const QStringList& lines) {
  // Every line gets a line break, the last one too, which loadSmsPrefixes takes off again. An
  // empty list writes an empty file.
  writeDataTextFile(QStringLiteral("messPrefix.txt"), lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString loadSmsText(bool* present) {
  *present = QFile::exists(dataFileNoCase(QStringLiteral("messText.txt")));
  return *present ? readDataTextFile(QStringLiteral("messText.txt")) : QString();
}

void saveSmsText(const QString& text) { writeDataTextFile(QStringLiteral("messText.txt"), text); }

// ---------------------------------------------------------------- gateway

namespace {
// Encodes "&" and "=" too, so a password containing them cannot split the query into further
// parameters.
QByteArray queryValue(const QString& value) { return QUrl::toPercentEncoding(value); }

QUrl withQuery(const QString& endpoint, const QByteArray& query) {
  QUrl url(endpoint);
  // The query is already percent-encoded and is taken as it stands. It replaces any query the
  // configured endpoint has itself.
  url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  return url;
}
}  // namespace

QUrl smsSendAddress(const SmsAccount& a, const QString& to, const QString& text) {
  // The message goes through encodeMessageText for its line breaks, the other values through
  // queryValue, where the commas between numbers become %2C.
  const QByteArray query = "username=" + queryValue(a.user) + "&password=" + queryValue(a.pass) +
                           "&from=" + queryValue(a.from) + "&to=" + queryValue(to) + "&text=" +
                           encodeMessageText(text);
  return withQuery(a.sendUrl, query);
}

QUrl smsCreditAddress(const SmsAccount& a) {
  return withQuery(a.creditUrl, "username=" + queryValue(a.user) + "&password=" + queryValue(a.pass));
}

HttpSmsGateway::HttpSmsGateway(SmsAccount account, int timeoutMs) : account_(std::move(account)), timeoutMs_(timeoutMs) {}

SmsGatewayReply HttpSmsGateway::send(const QString& to, const QString& text) {
  return get(smsSendAddress(account_, to, text));
}

SmsGatewayReply HttpSmsGateway::credit() { return get(smsCreditAddress(account_)); }

SmsGatewayReply HttpSmsGateway::get(const QUrl& url) const {
  const HttpReply reply = HttpClient(timeoutMs_).get(url);
  SmsGatewayReply out;
  out.answered = reply.ok;
  out.body = QString::fromUtf8(reply.body).trimmed();
  if (!reply.ok) {
    // The system's reason names the address, and the address holds the
    // account: only the endpoint is told.
    const QString endpoint = url.adjusted(QUrl::RemoveQuery).toString();
    // A status above zero means a server did answer, so its code is shown instead of the system's
    // reason.
    if (reply.status > 0)
      out.error = QStringLiteral("HTTP %1").arg(reply.status);
    else
      out.error = reply.error;
    // The reason may quote the address encoded or decoded, so several spellings are replaced.
    // Empty ones are skipped, as replacing an empty string would insert the endpoint between all
    // characters.
    for (const QString& full : {url.toString(), QString::fromLatin1(url.toEncoded()), url.toDisplayString(),
                                url.query(QUrl::FullyDecoded), url.query(QUrl::FullyEncoded)})
      if (!full.isEmpty()) out.error.replace(full, endpoint);
    // If the password still appears, the whole reason gives way to the endpoint. Without the check
    // for an empty password this would happen to every error, since any text contains the empty
    // string.
    if (!account_.pass.isEmpty() && out.error.contains(account_.pass)) out.error = endpoint;
    out.error = ltrIsolate(out.error);
  }
  return out;
}

// ---------------------------------------------------------------- sender

SmsSender::SmsSender() = default;
SmsSender::~SmsSender() = default;

bool SmsSender::setList(std::unique_ptr<SmsRecipients> list) {
  // groupSend walks the list while it sends, so replacing it then would destroy the object under
  // the loop.
  if (sending()) {
    inform(QString(), busyRefusal());
    return false;
  }
  list_ = std::move(list);
  return true;
}

SmsGateway& SmsSender::gateway() {
  if (gateway_) return *gateway_;
  // Built anew on each call, so it works with the account as it is now. The returned reference is
  // valid until the next call replaces the gateway.
  httpGateway_ = std::make_unique<HttpSmsGateway>(account_);
  return *httpGateway_;
}

// True means refused, with the user already told. The right to send is checked before a running
// send, so one message appears at most.
bool SmsSender::refusedToStart(const QString& caption) {
  if (!Session::instance().userMaySendSms()) {
    inform(caption, shelltext::smsRefused());
    return true;
  }
  if (sending()) {
    inform(caption, busyNoAction());
    return true;
  }
  return false;
}

namespace {
// A failure to store the text is reported but does not stop the send.
void keepMessage(const QString& message) {
  try {
    saveSmsText(message);
  } catch (const AppError& e) {
    fail(QString(), errorPrefix() + e.text());
  }
}

// smsStatus back to idle however the send ends.
struct SendingState {
  // Holds 2 during the send and 1 afterwards. The destructor does the reset, so a break, a return
  // or an exception cannot leave the sender busy. It keeps a reference and must not outlive the
  // sender.
  explicit SendingState(int& status) : status_(status) { status_ = 2; }
  ~SendingState() { status_ = 1; }
  int& status_;
};
}  // namespace

bool SmsSender::sendSms(const QString& to, const QString& message, bool silent, const SmsSendHooks& hooks) {
  // Without a list the message goes out as typed, with its placeholders unreplaced.
  const QString text = list_ ? list_->processString(message, startupSettings().currencyWord) : message;
  const SmsGatewayReply reply = gateway().send(to, text);
  if (!reply.answered) {
    if (!silent) fail(QString(), sendError() + reply.error);
    return false;
  }
  const QString line = sendResultLine(reply.body, to);
  if (!line.isEmpty() && hooks.statusLine) hooks.statusLine(line);
  // True means that the gateway answered, even with a refusal, which goes to the status line.
  // False is kept for no answer, and silent suppresses just that dialog.
  return true;
}

bool SmsSender::groupSend(const QString& message, const SmsSendHooks& hooks) {
  if (refusedToStart(QString())) return false;
  // The text is stored before the recipients are looked at, so it is kept even when none is
  // selected.
  keepMessage(message);
  if (!list_ || !list_->moveFirstSelected()) return false;
  SendingState state(status_);
  if (hooks.clearStatus) hooks.clearStatus();
  if (hooks.statusLine) hooks.statusLine(sendStart());
  if (hooks.info) hooks.info(smstext::sending());
  const int total = list_->count();
  int done = 0;
  while (list_->hasItem()) {
    const QString numbers = findMobiles(list_->getPhones(), prefixes_);
    if (hooks.progress) hooks.progress(++done, total);
    // A recipient without a mobile number is skipped but still counts in the progress. The send is
    // silent because the question below takes the place of the error dialog.
    if (!numbers.isEmpty() && !sendSms(numbers, message, true, hooks)) {
      if (!ask(QString(), goOnAsk())) break;
    }
    list_->moveNextSelected();
  }
  if (hooks.statusLine) hooks.statusLine(sendEnd());
  if (hooks.info) hooks.info(sendDone());
  // Tells that the send ran, not that all messages went out: it is also true after the user has
  // stopped at the question.
  return true;
}

bool SmsSender::testSend(const QString& message, const SmsSendHooks& hooks) {
  if (refusedToStart(QString())) return false;
  InputBoxRequest request;
  request.caption = testCaption();
  request.prompt = testPrompt();
  request.defaultText = account_.testNumbers;
  const QString typed = inputBox(request);
  // Nothing typed ends the test before the message or the numbers are stored.
  if (typed.isEmpty()) return false;
  keepMessage(message);
  // The placeholders as the first recipient gets them (after a group send
  // the list stands past its last row).
  if (list_) list_->moveFirstSelected();
  {
    SendingState state(status_);
    if (hooks.clearStatus) hooks.clearStatus();
    if (hooks.statusLine) hooks.statusLine(sendStart());
    // Persian digits are converted first, as extractMobiles accepts Latin ones. Just the numbers
    // found are kept, so these, not the typed text, are offered next time.
    account_.testNumbers = findMobiles(latinDigits(typed), prefixes_);
    sendSms(account_.testNumbers, message, false, hooks);
    if (hooks.statusLine) hooks.statusLine(testEnd());
  }
  // Runs after the block above has ended the sending state, so an error dialog here does not leave
  // the sender busy.
  try {
    saveSmsTestNumbers(account_.testNumbers);
  } catch (const AppError& e) {
    fail(QString(), errorPrefix() + e.text());
  }
  return true;
}

QString SmsSender::credit() {
  if (!Session::instance().userMaySendSms()) {
    inform(QString(), shelltext::smsRefused());
    // A refused user gets an empty string and an unanswered request the failure text, so the
    // caller can tell the two apart.
    return QString();
  }
  const SmsGatewayReply reply = gateway().credit();
  if (!reply.answered) {
    fail(QString(), creditError() + reply.error);
    return creditFailed();
  }
  return describeCreditResult(reply.body);
}
