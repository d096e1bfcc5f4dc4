#pragma once
// HelpWindow — the help window: one page at a time in a text browser, with the
// check box that decides whether the index shows after login.

#include <QPointer>
#include <QRect>
#include <QWidget>

class QCheckBox;
class QTextBrowser;

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the topic's page and brings the window to the front; a topic
  // without a page opens nothing. Gives whether a page was shown.
  bool showHlp(const QString& topic);
  // The same page shown beside the window the user works in, which keeps the
  // focus: the help that a window or the login opens by itself. It stands
  // clear of that window's commands and data columns (help_placement.h).
  bool showBeside(const QString& topic);
  // While the help shows, a window the user turns to (an MDI child
  // activated, a window of its own, a dialog) finds it clear of its commands
  // and columns: the help moves, without the focus, only when it covers one,
  // also when the window grows or moves later.
  void keepClearOf(QWidget* window);

  // The window the user works in, as the help sees it: the active child of a
  // window of MDI children, else the active window.
  static QWidget* windowInUse();
  // The commands (buttons, menus, toolbars) and data columns of `window`, in
  // screen coordinates.
  static QList<QRect> commandsAndColumns(QWidget* window);

  QTextBrowser* browser() const { return browser_; }
  QCheckBox* autoShow() const { return autoShow_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Places the help clear of `window`; when it is shown already, only if it
  // covers something there.
  void placeClearOf(QWidget* window, bool onlyWhenCovering);
  void watch(QWidget* window);
  void checkLater();

  QTextBrowser* browser_;
  QCheckBox* autoShow_;
  QPointer<QWidget> watched_;  // the window in use, whose moves and sizes are followed
  bool checkPending_ = false;
};
