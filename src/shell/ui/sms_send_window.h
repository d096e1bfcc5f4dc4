#pragma once
// SmsSendWindow — the SMS window: the message with its placeholders, the
// group send to the list handed over (persons or members), the test send, the
// credit, and the gateway account and the prefixes on the settings page. Made
// once and only hidden when closed; it stays on top.

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "shell/sms.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QThread;

class SmsSendWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SmsSendWindow(QWidget* parent = nullptr);
  ~SmsSendWindow() override;

  // The window made for this run, or null.
  static SmsSendWindow* instance();
  // Makes it the first time (a window of its own over `parent`).
  static SmsSendWindow& shared(QWidget* parent);

  SmsSender& sender() { return sender_; }
  int smsStatus() const { return sender_.smsStatus(); }
  // Hands a recipient list over (refused while a send runs).
  bool setList(std::unique_ptr<SmsRecipients> list);
  // What an opener does once the list is set: the send page, the balance
  // button for persons, the group button's caption, and the window shown.
  void showFor(bool persons);
  // The prefix lines of the settings page, in order.
  QStringList prefixLines() const;

  void groupSend();
  void testSend();
  void getCredit();
  void saveSettings();
  void saveText();
  void loadText();
  void minimise();
  void maximise();
  // Starts the connectivity test; Label10 shows when it fails.
  void checkConnection();

  QTabWidget* PageControl1 = nullptr;
  QWidget* sheetPersons = nullptr;
  QWidget* sheetPref = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* edtCount = nullptr;
  QPushButton* btnTest = nullptr;
  QPushButton* btnGroupSend = nullptr;
  QPushButton* btnBalance = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPlainTextEdit* memstatus = nullptr;
  QLabel* Label10 = nullptr;
  QPlainTextEdit* memPrefixes = nullptr;
  QLineEdit* edtUser = nullptr;
  QLineEdit* edtPass = nullptr;
  QLineEdit* edtFrom = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QWidget* Panel2 = nullptr;
  QLineEdit* edtCredit = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* lblinfo = nullptr;
  QProgressBar* pg = nullptr;
  QPushButton* btnMaximise = nullptr;
  QPushButton* btnMinimise = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void loadSettings();
  SmsSendHooks hooks();
  void centre();

  SmsSender sender_;
  QString textFolder_;
  QThread* pinger_ = nullptr;
};

// The openers' way to the window (the persons list, the member list): the
// user's right, a send running or the window open refuse; otherwise the
// question whether to send to every row, then `rows(all)` gives the rows
// (none: the warning) and the window takes them. `phonesColumn` < 0: persons.
void offerRowsToSms(QWidget* parent, const QStringList& captions,
                    const std::function<QList<QStringList>(bool all)>& rows, int phonesColumn);
