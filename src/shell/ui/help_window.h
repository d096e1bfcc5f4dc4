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

  // The help the user asked for (a menu item, a window's help button): the
  // topic's page at the help's own size, beside the window the user works in
  // (over part of it where the screen has no room beside it), in front; a
  // topic without a page opens nothing. Where it shows already as the user
  // asked for it, it keeps its place and size. Gives whether a page was shown.
  bool showHlp(const QString& topic);
  // The same page shown beside the window the user works in, which keeps the
  // focus: the help that a window or the login opens by itself. It stands
  // clear of that window's commands and data columns (help_placement.h).
  bool showBeside(const QString& topic);
  // While the help a window opened by itself shows, a window the user turns
  // to (an MDI child activated, a window of its own, a dialog) finds it clear
  // of its commands and columns: the help moves, without the focus, only when
  // it covers one, also when the window grows or moves later. The help the
  // user asked for stays where it is.
  void keepClearOf(QWidget* window);

  // The window the user works in, as the help sees it: the active child of a
  // window of MDI children, else the active window.
  static QWidget* windowInUse();
  // The same within the window `active`.
  static QWidget* windowInUse(QWidget* active);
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
  // Places the help beside `window`: as the user asked for it, or clear of
  // the window's commands and columns (when it is shown already, only if it
  // covers one of them).
  enum class Placing { Asked, Clear, ClearWhenCovering };
  void placeBeside(QWidget* window, Placing how);
  void watch(QWidget* window);
  // Activates `window`, the one the help stands beside: the keyboard is its.
  void giveKeyboardTo(QWidget* window);
  void checkLater();

  QTextBrowser* browser_;
  QCheckBox* autoShow_;
  QPointer<QWidget> watched_;  // the window in use, whose moves and sizes are followed
  bool checkPending_ = false;
  bool asked_ = false;  // shown as the user asked for it, not by a window by itself
};
