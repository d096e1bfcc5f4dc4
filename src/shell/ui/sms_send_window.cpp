/*
 * Composes an SMS, keeps the gateway account and number prefixes, and passes both to the SmsSender
 * held in the window, which does the sending. offerRowsToSms() is the way in for other windows: it
 * turns their rows into a recipient list, gives it to the one shared window and then shows it. The
 * buttons lead to methods that read the page and call the sender, whose progress comes back
 * through the callbacks built by hooks(). Closing only hides the window, so the message, the list
 * and the sender's state last between openings. A worker thread tests the connection at each
 * opening and reaches the widgets only through the main event loop.
 */
#include "shell/ui/sms_send_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include "books/session.h"
#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/exported_files.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/bidi_text.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "shell/online_service.h"
#include "shell/shell_texts.h"
#include "shell/sms_texts.h"

using namespace smstext;

namespace {

// Set by the constructor and cleared by the destructor, so it is null before the first window
// exists and after it is destroyed.
SmsSendWindow* gSmsSendWindow = nullptr;

// This section and key of the program's ini file remember the folder last used for message texts:
// read at each opening, written after a successful save or load.
const QString kSmsTextFolderSection = QStringLiteral("other");
const QString kSmsTextFolderKey = QStringLiteral("path_sfrmsendsms");

// Splits at line feeds and drops one empty last piece, so "a\nb\n" gives two lines and an empty
// memo gives none. Blank lines further up stay in the list.
QStringList memoLines(const QPlainTextEdit* memo) {
  QString text = memo->toPlainText();
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Folds CRLF to LF before expanding; without the first step an existing "\r\n" would become
// "\r\r\n". For example "a\r\nb\nc" becomes "a\r\nb\r\nc".
QString textWithCrLf(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace

SmsSendWindow* SmsSendWindow::instance() { return gSmsSendWindow; }

// The result of new is not kept here because the constructor registers itself in gSmsSendWindow.
// The parent counts only on the call that creates the window; later calls ignore it.
SmsSendWindow& SmsSendWindow::shared(QWidget* parent) {
  if (!gSmsSendWindow) new SmsSendWindow(parent);
  return *gSmsSendWindow;
}

SmsSendWindow::SmsSendWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  gSmsSendWindow = this;
  setObjectName(QStringLiteral("sFrmSend"));
  setWindowTitle(sendPage());
  setLayoutDirection(Qt::RightToLeft);
  // An empty font name leaves the inherited font. The size has a floor of 9: a setting of 7 gives
  // 9, while 12 stays 12.
  const FontSetting& f = startupSettings().formsFont;
  if (!f.name.isEmpty()) {
    QFont font(f.name, std::max(f.size, 9));
    setFont(font);
  }
  auto* outer = new QVBoxLayout(this);

  Panel2 = new QWidget(this);
  auto* top = new QHBoxLayout(Panel2);
  top->setContentsMargins(0, 0, 0, 0);
  BitBtn1 = captioned(new QPushButton(Panel2), creditButton());
  edtCredit = new QLineEdit(Panel2);
  edtCredit->setReadOnly(true);
  top->addWidget(BitBtn1);
  top->addWidget(edtCredit, 1);
  outer->addWidget(Panel2);

  PageControl1 = new QTabWidget(this);
  sheetPersons = new QWidget;
  auto* send = new QVBoxLayout(sheetPersons);
  Memo1 = new QPlainTextEdit(sheetPersons);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  rightToLeftText(Memo1);
  send->addWidget(Memo1, 3);
  auto* buttons = new QHBoxLayout;
  edtCount = new QLineEdit(sheetPersons);
  edtCount->setReadOnly(true);
  edtCount->setFocusPolicy(Qt::NoFocus);
  edtCount->setMaximumWidth(70);
  btnTest = captioned(new QPushButton(sheetPersons), testButton());
  btnGroupSend = captioned(new QPushButton(sheetPersons), groupButton());
  btnBalance = captioned(new QPushButton(sheetPersons), balanceButton());
  BitBtn3 = captioned(new QPushButton(sheetPersons), saveTextButton());
  BitBtn4 = captioned(new QPushButton(sheetPersons), loadTextButton());
  buttons->addWidget(edtCount);
  for (QPushButton* b : {btnGroupSend, btnTest, btnBalance, BitBtn3, BitBtn4}) buttons->addWidget(b);
  buttons->addStretch();
  send->addLayout(buttons);
  memstatus = new QPlainTextEdit(sheetPersons);
  memstatus->setObjectName(QStringLiteral("memstatus"));
  memstatus->setReadOnly(true);
  rightToLeftText(memstatus);
  send->addWidget(memstatus, 2);
  Label10 = new QLabel(offlineLabel(), sheetPersons);
  Label10->setStyleSheet(QStringLiteral("color: red; text-decoration: underline;"));
  Label10->setCursor(Qt::PointingHandCursor);
  // QLabel has no clicked signal, so eventFilter() picks up the mouse release that makes this
  // label act as a link.
  Label10->installEventFilter(this);
  Label10->hide();
  send->addWidget(Label10);
  PageControl1->addTab(sheetPersons, sendPage());

  sheetPref = new QWidget;
  auto* pref = new QHBoxLayout(sheetPref);
  auto* form = new QFormLayout;
  edtUser = new QLineEdit(sheetPref);
  edtPass = new QLineEdit(sheetPref);
  edtPass->setEchoMode(QLineEdit::Password);
  edtFrom = new QLineEdit(sheetPref);
  for (QLineEdit* e : {edtUser, edtPass, edtFrom}) e->setLayoutDirection(Qt::LeftToRight);
  form->addRow(smstext::userLabel(), edtUser);
  form->addRow(smstext::passwordLabel(), edtPass);
  form->addRow(smstext::senderLabel(), edtFrom);
  BitBtn2 = captioned(new QPushButton(sheetPref), saveSettingsButton());
  form->addRow(QString(), BitBtn2);
  pref->addLayout(form, 2);
  memPrefixes = new QPlainTextEdit(sheetPref);
  memPrefixes->setObjectName(QStringLiteral("memPrefixes"));
  memPrefixes->setLayoutDirection(Qt::LeftToRight);
  // The defaults stand until loadSettings() finds stored prefixes and replaces them.
  memPrefixes->setPlainText(defaultSmsPrefixes().join(QLatin1Char('\n')));
  pref->addWidget(memPrefixes, 1);
  PageControl1->addTab(sheetPref, settingsPage());
  outer->addWidget(PageControl1, 1);

  Panel1 = new QWidget(this);
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(0, 0, 0, 0);
  lblinfo = new QLabel(Panel1);
  pg = new QProgressBar(Panel1);
  pg->setValue(0);
  btnMaximise = captioned(new QPushButton(Panel1), maximiseButton());
  btnMaximise->hide();
  btnMinimise = captioned(new QPushButton(Panel1), minimiseButton());
  bottom->addWidget(lblinfo, 1);
  bottom->addWidget(pg, 2);
  bottom->addWidget(btnMaximise);
  bottom->addWidget(btnMinimise);
  outer->addWidget(Panel1);

  // Connected before the memo gets its first text below, so the count is already right when the
  // window opens.
  connect(Memo1, &QPlainTextEdit::textChanged, this,
          [this] { edtCount->setText(QString::number(smsCharacterCount(Memo1->toPlainText()))); });
  connect(btnGroupSend, &QPushButton::clicked, this, guarded(this, [this] { groupSend(); }));
  connect(btnTest, &QPushButton::clicked, this, guarded(this, [this] { testSend(); }));
  connect(btnBalance, &QPushButton::clicked, this,
          [this] { Memo1->setPlainText(balanceTemplate().replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); });
  connect(BitBtn3, &QPushButton::clicked, this, guarded(this, [this] { saveText(); }));
  connect(BitBtn4, &QPushButton::clicked, this, guarded(this, [this] { loadText(); }));
  connect(BitBtn2, &QPushButton::clicked, this, guarded(this, [this] { saveSettings(); }));
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { getCredit(); }));
  connect(btnMinimise, &QPushButton::clicked, this, [this] { minimise(); });
  connect(btnMaximise, &QPushButton::clicked, this, [this] { maximise(); });

  // The built-in text goes in first and loadSettings() overwrites it only if a saved message
  // exists. In the opposite order the saved message would be lost from the page.
  Memo1->setPlainText(memoDesignText());
  loadSettings();
  resize(620, 500);
}

// Destroying a QThread that is still running aborts the program, and pinger_ is a child of this
// window, so the check must end first. The wait has no time limit and blocks for as long as the
// check takes.
SmsSendWindow::~SmsSendWindow() {
  if (pinger_) pinger_->wait();
  if (gSmsSendWindow == this) gSmsSendWindow = nullptr;
}

// Fills the sender's account first and the fields from it. An AppError ends the loading at that
// point: what was already set stays, and the remaining fields keep their earlier contents.
void SmsSendWindow::loadSettings() {
  try {
    sender_.account() = loadSmsAccount();
    edtUser->setText(sender_.account().user);
    edtPass->setText(sender_.account().pass);
    edtFrom->setText(sender_.account().from);
    bool present = false;
    const QStringList prefixes = loadSmsPrefixes(&present);
    if (present) memPrefixes->setPlainText(prefixes.join(QLatin1Char('\n')));
    const QString text = loadSmsText(&present);
    if (present) Memo1->setPlainText(text);
  } catch (const AppError& e) {
    fail(QString(), errorPrefix() + e.text());
  }
}

QStringList SmsSendWindow::prefixLines() const { return memoLines(memPrefixes); }

bool SmsSendWindow::setList(std::unique_ptr<SmsRecipients> list) { return sender_.setList(std::move(list)); }

// Expects the recipient list to be set already. The tab, the balance button and the caption are
// settled before show(), which triggers showEvent() and with it the reset of the credit field and
// the connection check.
void SmsSendWindow::showFor(bool persons) {
  PageControl1->setTabVisible(PageControl1->indexOf(sheetPersons), true);
  PageControl1->setCurrentWidget(sheetPersons);
  btnBalance->setVisible(persons);
  setCaption(btnGroupSend, persons ? personsSendButton() : membersSendButton());
  show();
  raise();
  activateWindow();
}

// Puts the top left corner half the window's size away from the middle of the free screen area.
// With the middle at (682, 363) and a window of 620 by 500, it moves to (372, 113).
void SmsSendWindow::centre() {
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void SmsSendWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring from the
  // taskbar. Skipping them keeps the credit shown and the position the user chose.
  if (event->spontaneous()) return;
  textFolder_ = IniFile::read(programIniPath(), kSmsTextFolderSection, kSmsTextFolderKey, QDir::homePath());
  btnTest->show();
  btnGroupSend->show();
  edtCredit->clear();
  edtCredit->setPlaceholderText(creditButton());
  lblinfo->clear();
  Label10->hide();
  // A visible btnMaximise means the window is collapsed to its strip by minimise(), and then it
  // keeps its place.
  if (!btnMaximise->isVisible()) centre();
  checkConnection();
}

// Runs the check on a worker thread so that a slow network does not freeze the window. A non-null
// pinger_ means a check is under way, and a second request is dropped.
void SmsSendWindow::checkConnection() {
  if (pinger_) return;
  // The worker may finish as the window goes away, so it holds a guarded pointer instead of this.
  // The label is touched only in the call queued to qApp, which runs on the main thread, where the
  // pointer is tested again. A successful check changes nothing on screen.
  QPointer<SmsSendWindow> self(this);
  pinger_ = QThread::create([self] {
    const bool online = checkInternetConnectivity();
    if (online) return;
    QMetaObject::invokeMethod(
        qApp,
        [self] {
          if (self) self->Label10->show();
        },
        Qt::QueuedConnection);
  });
  if (!pinger_) {
    fail(QString(), pingFailed());
    return;
  }
  pinger_->setParent(this);
  // With this window as context, the slot runs on the main thread. Clearing pinger_ is what lets
  // the next check start; deleteLater() postpones the deletion until the signal has been handled.
  connect(pinger_, &QThread::finished, this, [this] {
    pinger_->deleteLater();
    pinger_ = nullptr;
  });
  pinger_->start();
}

bool SmsSendWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click hides the notice and tests again; if the connection still fails, the label comes back.
  if (watched == Label10 && event->type() == QEvent::MouseButtonRelease) {
    Label10->hide();
    checkConnection();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The callbacks capture this window, so they must not be used after it is destroyed.
SmsSendHooks SmsSendWindow::hooks() {
  SmsSendHooks h;
  h.clearStatus = [this] { memstatus->clear(); };
  h.statusLine = [this](const QString& line) { memstatus->appendPlainText(line); };
  h.info = [this](const QString& text) { lblinfo->setText(text); };
  // A maximum of 0 would turn QProgressBar into an endless busy indicator, hence at least 1.
  // Handling pending events keeps the window painted, but it also lets clicks and a close arrive
  // before the sender has returned; closeEvent() tests the status for that reason.
  h.progress = [this](int done, int total) {
    pg->setMaximum(std::max(total, 1));
    pg->setValue(done);
    QCoreApplication::processEvents();
  };
  return h;
}

// Takes the prefixes from the page as they stand, so edits count even before they are saved.
void SmsSendWindow::groupSend() {
  sender_.setPrefixes(prefixLines());
  const QString message = textWithCrLf(Memo1->toPlainText());
  pg->setValue(0);
  Memo1->setUpdatesEnabled(false);
  // The destructor turns painting of the memo on again even when the send leaves by an exception.
  struct Repaint {
    QPlainTextEdit* memo;
    ~Repaint() { memo->setUpdatesEnabled(true); }
  } repaint{Memo1};
  sender_.groupSend(message, hooks());
}

void SmsSendWindow::testSend() {
  sender_.setPrefixes(prefixLines());
  sender_.testSend(textWithCrLf(Memo1->toPlainText()), hooks());
}

void SmsSendWindow::getCredit() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on every way out, including an exception from credit().
  struct Cursor {
    ~Cursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  edtCredit->setText(sender_.credit());
}

// Digits are normalised before the fields are read. The sender's account changes before it is
// stored, so after a failed save the new values still apply to this run. The cleaned prefixes go
// back to the page so that it shows what is being stored; if storing the account fails, the
// prefixes are neither cleaned nor stored.
void SmsSendWindow::saveSettings() {
  normalizeFormDigits(this);
  SmsAccount& a = sender_.account();
  a.user = edtUser->text();
  a.pass = edtPass->text();
  a.from = edtFrom->text();
  try {
    saveSmsAccount(a);
    const QStringList cleaned = cleanPrefixes(prefixLines());
    memPrefixes->setPlainText(cleaned.join(QLatin1Char('\n')));
    saveSmsPrefixes(cleaned);
  } catch (const AppError& e) {
    fail(QString(), errorPrefix() + e.text());
  }
}

void SmsSendWindow::saveText() {
  QString path = chooseSaveFile(this, saveTextButton(), QStringLiteral("*.txt"), textFolder_ + QLatin1Char('/'));
  if (path.isEmpty()) return;
  // Adds the extension unless it is there in any letter case: "hello" becomes "hello.txt",
  // "note.v2" becomes "note.v2.txt", and "hello.TXT" stays.
  if (QFileInfo(path).suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) != 0) path += QStringLiteral(".txt");
  QString error;
  if (!writeExportedFile(path, Memo1->toPlainText().toUtf8(), &error)) {
    fail(QString(), errorPrefix() + error);
    return;
  }
  // Reached only after a successful write, so a failed save does not change the remembered folder.
  textFolder_ = QFileInfo(path).absolutePath();
  IniFile::write(programIniPath(), kSmsTextFolderSection, kSmsTextFolderKey, textFolder_);
}

// Reads the file before touching the memo, so cancelling or a read error leaves the message as it
// was. The bytes are taken as UTF-8, the encoding saveText() writes.
void SmsSendWindow::loadText() {
  const QString path = chooseOpenFile(this, loadTextButton(), QStringLiteral("*.txt"), textFolder_);
  if (path.isEmpty()) return;
  QByteArray text;
  try {
    text = readPickedFile(path, kSmsTextFileBytes);
  } catch (const AppError& e) {
    fail(QString(), errorPrefix() + e.text());
    return;
  }
  Memo1->setPlainText(QString::fromUtf8(text));
  textFolder_ = QFileInfo(path).absolutePath();
  IniFile::write(programIniPath(), kSmsTextFolderSection, kSmsTextFolderKey, textFolder_);
}

// Collapses the window to the bottom panel, which holds the progress bar, so a send can still be
// followed. The strip sits 25 pixels from the left and 180 above the bottom: a screen height of
// 768 gives y = 588.
void SmsSendWindow::minimise() {
  Panel2->hide();
  PageControl1->hide();
  btnMaximise->show();
  const int h = Panel1->sizeHint().height() + 40;
  setMinimumHeight(0);
  resize(width(), h);
  const QRect area = screen() ? screen()->geometry() : QRect(0, 0, 1366, 768);
  move(25, area.height() - 180);
}

// Keeps the current width but returns to a height of 500, the constructor's value; a height the
// user had set before collapsing is not restored.
void SmsSendWindow::maximise() {
  resize(width(), 500);
  Panel2->show();
  PageControl1->show();
  btnMaximise->hide();
  centre();
}

// With any status but 1 the close is refused and the window collapses instead. Otherwise the
// message is stored for the next run, and a failure to store it is reported without stopping the
// close.
void SmsSendWindow::closeEvent(QCloseEvent* event) {
  if (smsStatus() != 1) {
    event->ignore();
    inform(QString(), closeRefused());
    minimise();
    return;
  }
  try {
    saveSmsText(textWithCrLf(Memo1->toPlainText()));
  } catch (const AppError& e) {
    fail(QString(), errorPrefix() + e.text());
  }
  event->accept();  // hidden, never freed before the program ends
}

void offerRowsToSms(QWidget* parent, const QStringList& captions,
                    const std::function<QList<QStringList>(bool all)>& rows, int phonesColumn) {
  if (!Session::instance().userMaySendSms()) {
    inform(QString(), shelltext::smsRefused());
    return;
  }
  // The window belongs to the main window, never to a window that is freed
  // on close (the member lists).
  QWidget* owner = parent ? parent->window() : nullptr;
  // Climbs past windows that are deleted on close, since Qt deletes children with their parent. If
  // no other window is found, owner ends as null and the SMS window is created without a parent.
  while (owner && owner->testAttribute(Qt::WA_DeleteOnClose))
    owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
  SmsSendWindow& window = SmsSendWindow::shared(owner);
  // Tested before visibility, because a sending window is often visible too and the user should
  // then get the busy message.
  if (window.smsStatus() == 2) {
    warn(QString(), busyWait(), {11});
    return;
  }
  if (window.isVisible()) {
    warn(QString(), windowOpen(), {12});
    return;
  }
  // The question comes before rows() is called, because the answer decides which rows the caller
  // gathers.
  const bool all = confirm(QString(), allRowsAsk());
  const QList<QStringList> chosen = rows(all);
  if (chosen.isEmpty()) {
    warn(QString(), noRowSelected(), {12});
    return;
  }
  std::unique_ptr<SmsRecipients> list;
  // Column 0 is a valid phone column, so only a negative number selects persons.
  if (phonesColumn < 0)
    list = std::make_unique<PersonSmsRecipients>(captions, chosen);
  else
    list = std::make_unique<MemberSmsRecipients>(captions, chosen, phonesColumn);
  // A refused list ends here, before showFor(), so the window does not open with recipients other
  // than those just chosen.
  if (!window.setList(std::move(list))) return;
  window.showFor(phonesColumn < 0);
}
