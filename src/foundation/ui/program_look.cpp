#include "foundation/ui/program_look.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>

#include "foundation/text/bidi_text.h"
#include "foundation/text/captions.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/field_entry.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/keyboard_return.h"
#include "foundation/ui/modal_wait.h"
#include "foundation/ui/option_texts.h"
#include "foundation/ui/plain_texts.h"

namespace {
// Qt's translation with every access-key mark placed where it does not split
// joined Persian letters (the caption's key is dropped where it must go).
class JoinedCaptionsTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    const QString t = QTranslator::translate(context, source, disambiguation, n);
    return mnemonicSplitsJoining(t) ? drawnCaption(t).text : t;
  }
};

// A dialog as wide as its caption in the title bar (the window manager adds
// the program's name) and its buttons: a caption cut off hides what the
// dialog is for. Fixed-size dialogs keep their size.
class DialogWidths : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || dialog->minimumWidth() == dialog->maximumWidth()) return false;
    QString title = dialog->windowTitle();
    if (!QGuiApplication::applicationDisplayName().isEmpty())
      title += QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
    // Window managers draw the title bold; room for the title bar's icon and
    // its three buttons.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int wanted = QFontMetrics(titleFont).horizontalAdvance(title) + 140;
    if (dialog->width() < wanted) dialog->resize(wanted, dialog->height());
    return false;
  }
};

// The texts of lists and boxes as typed: a list's cell, a combo box's text and
// the items of its list are laid out in the program's right-to-left
// direction, which turns a text without a Persian letter round ("a%" shows
// "%a", a path its slashes); such a text is drawn as one left-to-right piece
// (typedOrder). Persian texts are drawn as before.
class TypedTextsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // A menu's own items keep their shortcut after a tab: only a combo box's
    // list drawn as a menu is drawn as typed.
    if (element == CE_MenuItem && !qobject_cast<const QComboBox*>(widget))
      return QProxyStyle::drawControl(element, option, painter, widget);
    const bool drawn = withOptionText(element, option, [&](QStyleOption& copy, QString& text) {
      text = typedOrder(text);
      QProxyStyle::drawControl(element, &copy, painter, widget);
    });
    if (!drawn) QProxyStyle::drawControl(element, option, painter, widget);
  }
};

QPixmap drawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  // The cover.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1f, 0x6f, 0x5c));
  p.drawRoundedRect(QRectF(s * 0.08, s * 0.06, s * 0.84, s * 0.88), s * 0.12, s * 0.12);
  // The page, with its ruled lines and the column of amounts.
  const QRectF page(s * 0.22, s * 0.16, s * 0.58, s * 0.68);
  p.setBrush(QColor(0xfb, 0xf8, 0xee));
  p.drawRoundedRect(page, s * 0.04, s * 0.04);
  QPen rule(QColor(0x1f, 0x6f, 0x5c));
  rule.setWidthF(std::max(1.0, s / 24));
  p.setPen(rule);
  for (int i = 1; i <= 4; ++i) {
    const qreal y = page.top() + page.height() * i / 5.0;
    p.drawLine(QPointF(page.left() + s * 0.07, y), QPointF(page.right() - s * 0.07, y));
  }
  QPen column(QColor(0xd4, 0x9a, 0x1f));
  column.setWidthF(std::max(1.0, s / 20));
  p.setPen(column);
  const qreal x = page.left() + page.width() * 0.36;
  p.drawLine(QPointF(x, page.top() + s * 0.05), QPointF(x, page.bottom() - s * 0.05));
  // The spine.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xd4, 0x9a, 0x1f));
  p.drawRect(QRectF(s * 0.08 + s * 0.84 - s * 0.08, s * 0.14, s * 0.04, s * 0.72));
  return pixmap;
}
}  // namespace

QIcon programIcon() {
  static const QIcon icon = [] {
    QIcon i;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) i.addPixmap(drawIcon(size));
    return i;
  }();
  return icon;
}

bool loadQtPersianTexts(QApplication& app) {
  auto* translator = new JoinedCaptionsTranslator(&app);
  if (!translator->load(QLocale(QLocale::Persian, QLocale::Iran), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

void setUpProgramLook(QApplication& app) {
  keepQtSettingsOffTheDisk();
  QApplication::setLayoutDirection(Qt::RightToLeft);
  if (!dynamic_cast<TypedTextsStyle*>(QApplication::style()))
    QApplication::setStyle(new TypedTextsStyle(QStyleFactory::create(QApplication::style()->name())));
  loadQtPersianTexts(app);
  QApplication::setWindowIcon(programIcon());
  installMenuAccessKeys(&app);
  installFieldEntryRules(&app);
  installKeyboardReturn(&app);
  installPlainTexts(&app);
  installOnTopStepBack(&app);
  app.installEventFilter(new DialogWidths(&app));
}
