#pragma once
// The text a style draws for an item view's cell, a combo box's label or a
// menu item (a combo box's list drawn as a menu): the styles that draw such
// texts otherwise than as given (a path or a pattern kept left to right, a
// text without a Persian letter drawn as typed) change a copy of the option
// and draw that.

#include <QStyle>
#include <QStyleOption>

// Calls `draw(copy, text)` with a copy of `option` and its text in that copy,
// for the three elements above; false (nothing called) for any other element
// or an option of another type.
template <typename Draw>
bool withOptionText(QStyle::ControlElement element, const QStyleOption* option, Draw&& draw) {
  const auto with = [&](auto* given, auto textOf) {
    if (!given) return false;
    auto copy = *given;
    draw(copy, copy.*textOf);
    return true;
  };
  switch (element) {
    case QStyle::CE_ItemViewItem:
      return with(qstyleoption_cast<const QStyleOptionViewItem*>(option), &QStyleOptionViewItem::text);
    case QStyle::CE_ComboBoxLabel:
      return with(qstyleoption_cast<const QStyleOptionComboBox*>(option), &QStyleOptionComboBox::currentText);
    case QStyle::CE_MenuItem:
      return with(qstyleoption_cast<const QStyleOptionMenuItem*>(option), &QStyleOptionMenuItem::text);
    default:
      return false;
  }
}
