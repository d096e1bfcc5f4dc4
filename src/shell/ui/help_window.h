#pragma once
// HelpWindow — the help window: one page at a time in a text browser, with the
// check box that decides whether the index shows after login.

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
  // focus: the help that a window or the login opens by itself.
  bool showBeside(const QString& topic);

  QTextBrowser* browser() const { return browser_; }
  QCheckBox* autoShow() const { return autoShow_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QTextBrowser* browser_;
  QCheckBox* autoShow_;
  bool placed_ = false;  // placed beside the window in use once
};
