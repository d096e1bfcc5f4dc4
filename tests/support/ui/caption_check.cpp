/*
 * Finds captions whose access-key mark changes how their letters are drawn. The window walk picks
 * the texts out of each widget by its type and follows menus into their submenus. Each text that
 * has a mnemonic is painted twice in memory, with the underline shown and hidden, and the height
 * of the differing rows decides. Failures gather in one list that is passed down through the
 * helpers.
 */
#include "support/ui/caption_check.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

#include "foundation/text/captions.h"

namespace {
// Both drawings of a caption get the same size and placement, so only the flags can make their
// pixels differ.
QImage draw(const QString& caption, const QFont& font, int flags) {
  const QFontMetrics fm(font);
  const QSize size(fm.horizontalAdvance(captionWithoutMnemonic(caption)) + 40, fm.height() * 2);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRect(QPoint(0, 0), size), flags | Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, caption);
  return image;
}

void checkText(const QString& text, const QFont& font, const QString& where, QStringList* out) {
  if (mnemonicPosition(text) >= 0 && !drawnJoined(text, font)) out->append(text + QStringLiteral(" — ") + where);
}

// The seen set is shared by the whole walk: a menu reached by several paths is walked here once,
// and menus that lead back to each other cannot recurse for ever.
void checkMenu(QMenu* menu, const QString& where, QSet<QMenu*>* seen, QStringList* out) {
  if (!menu || seen->contains(menu)) return;
  seen->insert(menu);
  checkText(menu->title(), menu->font(), where, out);
  for (QAction* a : menu->actions()) {
    checkText(a->text(), menu->font(), where + QLatin1Char('/') + a->objectName(), out);
    checkMenu(a->menu(), where, seen, out);
  }
}
}  // namespace

bool drawnJoined(const QString& caption, const QFont& font) {
  if (mnemonicPosition(caption) < 0) return true;
  const QImage shown = draw(caption, font, Qt::TextShowMnemonic);
  const QImage hidden = draw(caption, font, Qt::TextHideMnemonic);
  // Rows that differ; the underline alone changes a thin band of them.
  int first = -1, last = -1;
  for (int y = 0; y < shown.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(hidden.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      if (a[x] == b[x]) continue;
      if (first < 0) first = y;
      last = y;
      break;
    }
  }
  // With a line width of 1 the band is 4. Differences in rows 20 to 21 span 1 and pass as the
  // underline; rows 8 to 21 span 13 and mean changed letters. Identical drawings leave first at -1
  // and pass too.
  const int band = QFontMetrics(font).lineWidth() * 2 + 2;
  return first < 0 || last - first < band;
}

QStringList splitCaptions(QWidget* window) {
  QStringList out;
  QSet<QMenu*> seen;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    const QString where = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      checkText(b->text(), b->font(), where, &out);
      if (auto* tool = qobject_cast<QToolButton*>(w)) checkMenu(tool->menu(), where, &seen, &out);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->textFormat() != Qt::RichText && mnemonicPosition(l->text()) >= 0) {
        // Without a buddy QLabel draws the "&" itself, so this is reported without comparing
        // drawings.
        if (!l->buddy()) out.append(l->text() + QStringLiteral(" — ") + where + QStringLiteral(" (no buddy)"));
        else checkText(l->text(), l->font(), where, &out);
      }
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      checkText(g->title(), g->font(), where, &out);
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i) checkText(t->tabText(i), t->font(), where, &out);
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions()) {
        checkText(a->text(), bar->font(), where, &out);
        checkMenu(a->menu(), where, &seen, &out);
      }
    } else if (auto* m = qobject_cast<QMenu*>(w)) {
      checkMenu(m, where, &seen, &out);
    }
    for (QAction* a : w->actions()) checkText(a->text(), w->font(), where + QLatin1Char('/') + a->objectName(), &out);
  }
  return out;
}
