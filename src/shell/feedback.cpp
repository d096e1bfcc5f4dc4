/*
 * Checks a user's comment on the program, sends it to the online service and remembers that one
 * was given. A caller runs feedbackRefusal first, since sendFeedback does not check the entry
 * itself, and calls setCommentGiven separately, since sending does not set the flag.
 * feedbackFields builds the form and feedbackAnswer reads the reply.
 */
#include "shell/feedback.h"

#include "foundation/db/database.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/text/bidi_text.h"
#include "foundation/text/dates.h"
#include "persons/tax_identity.h"
#include "shell/maintenance.h"
#include "shell/online_service.h"
#include "shell/online_texts.h"

using namespace onlinetext;

namespace {
constexpr int kFeedbackTimeoutMs = 60000;
// The service's answers to a comment: its reply words, not settings.
constexpr char kCommentTaken[] = "OK";
constexpr char kCommentRefused[] = "FALSE";
QString commentsFile() { return dataPath(QStringLiteral("comments.ini")); }
}  // namespace

// "912" becomes "0912"; an empty number stays empty, so that feedbackRefusal can still report it
// as not entered. Neither the check nor the form calls this.
QString mobileWithZero(const QString& mobile) {
  if (mobile.isEmpty() || mobile.startsWith(QLatin1Char('0'))) return mobile;
  return QLatin1Char('0') + mobile;
}

bool emailAcceptable(const QString& email) {
  const qsizetype at = email.indexOf(QLatin1Char('@'));
  // Turns down a missing "@" (index -1), one in first place (0) and a second one.
  if (at <= 0 || email.indexOf(QLatin1Char('@'), at + 1) >= 0) return false;
  const qsizetype dot = email.lastIndexOf(QLatin1Char('.'));
  return dot > at && dot < email.size() - 1;
}

// Returns the message for the first fault only, in the order of the tests; an empty result means
// the entry can be sent. The e-mail is optional and is tested only when filled in.
QString feedbackRefusal(const FeedbackEntry& e) {
  if (e.rating < 1 || e.rating > 5) return chooseRating();
  if (e.name.trimmed().isEmpty()) return enterName();
  if (e.job.trimmed().isEmpty()) return enterJob();
  const QString comment = e.comment.trimmed();
  if (comment.isEmpty()) return enterComment();
  // The length is counted after trimming, so " a " is too short.
  if (comment.size() == 1) return commentTooShort();
  if (e.mobile.isEmpty()) return enterMobile();
  if (!isValidMobileNo(e.mobile)) return badMobile();
  if (!e.email.isEmpty() && !emailAcceptable(e.email)) return badEmail();
  return {};
}

FormFields feedbackFields(const FeedbackEntry& e, const QString& today, const QString& time, bool photoStudio,
                          bool embeddedDatabase) {
  QString sixDigits = time;
  // "14:05:09" is sent as "140509".
  sixDigits.remove(QLatin1Char(':'));
  return {
      {QStringLiteral("stars"), QString::number(e.rating)},
      {QStringLiteral("pname"), e.name.trimmed()},
      {QStringLiteral("pmob"), e.mobile},
      {QStringLiteral("pemail"), e.email},
      {QStringLiteral("pjob"), e.job.trimmed()},
      {QStringLiteral("inDate"), today.left(10)},
      {QStringLiteral("inTime"), sixDigits},
      {QStringLiteral("appIndex"), photoStudio ? QStringLiteral("23") : QStringLiteral("11")},
      {QStringLiteral("appVer"), programVersion()},
      {QStringLiteral("appType"), embeddedDatabase ? QStringLiteral("a") : QStringLiteral("s")},
      {QStringLiteral("comment"), e.comment.trimmed()},
  };
}

FeedbackAnswer feedbackAnswer(const QByteArray& body) {
  const QByteArray text = body.trimmed();
  // Surrounding white space is dropped but letter case counts: "OK" with a line break is Accepted,
  // "ok" is Other.
  if (text == kCommentTaken) return FeedbackAnswer::Accepted;
  if (text == kCommentRefused) return FeedbackAnswer::Refused;
  return FeedbackAnswer::Other;
}

FeedbackAnswer sendFeedback(const FeedbackEntry& entry, bool photoStudio, bool embeddedDatabase) {
  const HttpReply reply = HttpClient(kFeedbackTimeoutMs)
                              .postForm(serviceUrl(QStringLiteral("php-lib/insert-comment.php")),
                                        feedbackFields(entry, todayShamsi(), nowTime(), photoStudio, embeddedDatabase));
  // Status 0 is raised as an error. A reply with another status that is not ok gives Other, even
  // if its body reads "OK".
  if (reply.status == 0) throw AppError(ltrIsolate(reply.error));
  // An error page is another body: it changes nothing.
  return reply.ok ? feedbackAnswer(reply.body) : FeedbackAnswer::Other;
}

QString otherCommentsPage(bool photoStudio) {
  // The studio has no such page, so a caller must expect an empty address.
  if (photoStudio) return {};
  // The name is joined without a separator, so the service address must end in a slash.
  return onlineAddresses().service + QStringLiteral("comments.html");
}

bool getCommentGiven() {
  // The file is opened anew at each call, and a missing entry reads as false.
  const IniFile ini(commentsFile());
  return ini.readBool(QStringLiteral("gen"), QStringLiteral("commentGiven"), false);
}

void setCommentGiven() {
  IniFile ini(commentsFile());
  ini.writeBool(QStringLiteral("gen"), QStringLiteral("commentGiven"), true);
  ini.save();
}
