#include "qt/windows/textfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace halvane {
namespace {

constexpr const char *kBaseFont = "halvaneBaseFont";
constexpr const char *kKeepFont = "halvaneKeepFont";
constexpr const char *kScrollingSheet = "halvaneScrollingSheet";
constexpr const char *kFitKey = "halvaneFitKey";
constexpr int kLargeRoom = 1 << 20;

// A text, the rectangle it may be drawn in (in the control's coordinates) and how the control
// places it there.
struct TextRoom {
  QString text;
  QSize needed;
  QRect room;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// A button's text as drawn: "&&" is one ampersand, a single "&" marks the shortcut.
QString shownText(QString text) {
  text.replace("&&", QString(QChar(0x1)));
  text.remove('&');
  text.replace(QChar(0x1), '&');
  return text;
}

QSize lineSize(const QFontMetrics &metrics, const QString &text) {
  return metrics.size(Qt::TextSingleLine, text);
}

std::optional<TextRoom> labelRoom(const QLabel &label) {
  const QString text = label.text();
  if (text.isEmpty() || label.textFormat() == Qt::RichText ||
      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
    return std::nullopt;
  }
  const QFontMetrics metrics = label.fontMetrics();
  QRect room = label.contentsRect();
  const int margin = label.margin();
  room.adjust(margin, margin, -margin, -margin);
  int indent = label.indent();
  if (indent < 0 && label.frameWidth() > 0) indent = metrics.horizontalAdvance('x') / 2;
  if (indent > 0) room.setWidth(room.width() - indent);
  QSize needed;
  if (label.wordWrap()) {
    needed = metrics
                 .boundingRect(QRect(0, 0, room.width(), kLargeRoom),
                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
                 .size();
  } else {
    needed = metrics.size(0, text);
  }
  return TextRoom{text, needed, room, label.alignment()};
}

std::optional<TextRoom> buttonRoom(const QAbstractButton &button) {
  const QString text = shownText(button.text());
  if (text.isEmpty()) return std::nullopt;
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  Qt::Alignment alignment = Qt::AlignCenter;
  if (qobject_cast<const QCheckBox *>(&button) != nullptr) {
    contents = QStyle::SE_CheckBoxContents;
    alignment = Qt::AlignLeft | Qt::AlignVCenter;
  } else if (qobject_cast<const QRadioButton *>(&button) != nullptr) {
    contents = QStyle::SE_RadioButtonContents;
    alignment = Qt::AlignLeft | Qt::AlignVCenter;
  } else if (const auto *push = qobject_cast<const QPushButton *>(&button)) {
    if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
    if (push->autoDefault() || push->isDefault()) {
      option.features |= QStyleOptionButton::AutoDefaultButton;
    }
  }
  const QRect room = button.style()->subElementRect(contents, &option, &button);
  QSize needed = lineSize(button.fontMetrics(), text);
  if (!button.icon().isNull()) needed.rwidth() += button.iconSize().width() + 4;
  return TextRoom{text, needed, room, alignment};
}

std::optional<TextRoom> groupRoom(const QGroupBox &group) {
  const QString text = shownText(group.title());
  if (text.isEmpty()) return std::nullopt;
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.lineWidth = 1;
  option.textAlignment = group.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (group.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  const QRect label =
      group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
  // The title's line, from where the style starts it to the box's right edge less the same gap.
  const QRect room(label.left(), label.top(), group.width() - 2 * std::max(0, label.left()),
                   label.height());
  return TextRoom{text, lineSize(group.fontMetrics(), text), room, Qt::AlignLeft | Qt::AlignTop};
}

std::optional<TextRoom> comboRoom(const QComboBox &combo) {
  const QString text = combo.currentText();
  if (text.isEmpty()) return std::nullopt;
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.frame = combo.hasFrame();
  option.currentText = text;
  option.subControls = QStyle::SC_All;
  const QRect room = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, &combo);
  return TextRoom{text, lineSize(combo.fontMetrics(), text), room};
}

std::optional<TextRoom> editRoom(const QLineEdit &edit) {
  // Only the edits that show a value: what the user types may scroll.
  if (!edit.isReadOnly() || edit.text().isEmpty()) return std::nullopt;
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.hasFrame() ? 1 : 0;
  QRect room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  room = room.marginsRemoved(edit.textMargins());
  room.adjust(2, 1, -2, -1);  // the edit's own inner margins
  return TextRoom{edit.text(), lineSize(edit.fontMetrics(), edit.text()), room};
}

// The first cell of an item view whose text (with its check box, when it has one) does not fit
// the cell, or lies outside what the view shows of it.
QString cellOverflow(const QAbstractItemView &view, const QModelIndex &index, const QRect &cell) {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return {};
  QStyleOptionViewItem option;
  option.initFrom(view.viewport());
  option.font =
      index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : view.font();
  option.fontMetrics = QFontMetrics(option.font);
  option.rect = cell;
  option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(16, 16);
  option.showDecorationSelected = true;
  const QSize needed = view.itemDelegateForIndex(index)->sizeHint(option, index);
  // The delegate's hint holds a pixel or two of padding on each side beyond the text itself.
  if (needed.width() > cell.width() + 2 || option.fontMetrics.height() > cell.height()) {
    return QString("'%1' needs %2 x %3 pixels, has %4 x %5")
        .arg(text)
        .arg(needed.width())
        .arg(option.fontMetrics.height())
        .arg(cell.width())
        .arg(cell.height());
  }
  return {};
}

QString listOverflow(const QListWidget &list) {
  for (int row = 0; row < list.count(); ++row) {
    const QListWidgetItem *item = list.item(row);
    // Checkable items are the program's choices; other lists show data (sentences, names).
    if (item->isHidden() || !item->data(Qt::CheckStateRole).isValid()) continue;
    const QRect cell = list.visualItemRect(item);
    QString overflow = cellOverflow(list, list.model()->index(row, 0), cell);
    if (!overflow.isEmpty()) return overflow;
    if (!list.viewport()->rect().contains(cell)) {
      return QString("'%1' lies outside its list").arg(item->text());
    }
  }
  return {};
}

QString tableOverflow(const QTableWidget &table) {
  const bool sheet = table.property(kScrollingSheet).toBool();
  const QSize view = sheet ? QSize(kLargeRoom, kLargeRoom) : table.viewport()->size();
  for (int row = 0; row < table.rowCount(); ++row) {
    if (table.isRowHidden(row)) continue;
    const int top = table.rowViewportPosition(row);
    if (top < view.height() && top + table.rowHeight(row) > view.height()) {
      return QString("row %1 is cut by the lower edge of the table").arg(row);
    }
    for (int column = 0; column < table.columnCount(); ++column) {
      if (table.isColumnHidden(column)) continue;
      const int left = table.columnViewportPosition(column);
      if (left < view.width() && left + table.columnWidth(column) > view.width()) {
        return QString("column %1 is cut by the right edge of the table").arg(column);
      }
      const QRect cell(table.columnViewportPosition(column), table.rowViewportPosition(row),
                       table.columnWidth(column), table.rowHeight(row));
      QString overflow = cellOverflow(table, table.model()->index(row, column), cell);
      if (!overflow.isEmpty()) return overflow;
    }
  }
  return {};
}

std::optional<TextRoom> roomOf(const QWidget &control) {
  if (const auto *label = qobject_cast<const QLabel *>(&control)) return labelRoom(*label);
  if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
    return buttonRoom(*button);
  }
  if (const auto *group = qobject_cast<const QGroupBox *>(&control)) return groupRoom(*group);
  if (const auto *combo = qobject_cast<const QComboBox *>(&control)) return comboRoom(*combo);
  if (const auto *edit = qobject_cast<const QLineEdit *>(&control)) return editRoom(*edit);
  return std::nullopt;
}

QString sizeOverflow(const TextRoom &room) {
  if (room.needed.width() <= room.room.width() && room.needed.height() <= room.room.height()) {
    return {};
  }
  return QString("'%1' needs %2 x %3 pixels, has %4 x %5")
      .arg(room.text)
      .arg(room.needed.width())
      .arg(room.needed.height())
      .arg(room.room.width())
      .arg(room.room.height());
}

// A label's or button's font in steps of a twentieth, from the given font down to 75 % of it.
QFont stepped(const QFont &base, int step) {
  QFont font = base;
  const double scale = 1.0 - 0.05 * step;
  if (base.pixelSize() > 0) {
    font.setPixelSize(std::max(6, static_cast<int>(base.pixelSize() * scale)));
  } else {
    font.setPointSizeF(std::max(6.0, base.pointSizeF() * scale));
  }
  return font;
}

// What a fit depends on: the text and the size of the control.
QString fitKey(const QWidget &control) {
  QString text;
  if (const auto *label = qobject_cast<const QLabel *>(&control)) {
    text = label->text();
  } else if (const auto *button = qobject_cast<const QAbstractButton *>(&control)) {
    text = button->text();
  } else {
    return {};
  }
  return QString("%1x%2:").arg(control.width()).arg(control.height()) + text;
}

bool layoutHolds(const QLayout &layout, const QWidget &control) {
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem *item = layout.itemAt(i);
    if (item->widget() == &control) return true;
    if (item->layout() != nullptr && layoutHolds(*item->layout(), control)) return true;
  }
  return false;
}

// A control in a layout is sized from its font by the layout: a smaller font would only
// shrink its room with it. Only the controls the windows place themselves are fitted here.
bool placedByLayout(const QWidget &control) {
  const QWidget *parent = control.parentWidget();
  return parent != nullptr && parent->layout() != nullptr &&
         layoutHolds(*parent->layout(), control);
}

void fitFont(QWidget &control) {
  if (control.property(kKeepFont).toBool() || placedByLayout(control)) return;
  const QString key = fitKey(control);
  if (key.isEmpty()) return;
  // Windows fit after each repaint of their state: a control whose text and size have not
  // changed since its last fit keeps its font without being measured again.
  if (control.property(kFitKey).toString() == key) return;
  control.setProperty(kFitKey, key);
  QVariant stored = control.property(kBaseFont);
  if (!stored.isValid()) {
    if (!roomOf(control) || sizeOverflow(*roomOf(control)).isEmpty()) return;
    stored = QVariant::fromValue(control.font());
    control.setProperty(kBaseFont, stored);
  }
  const QFont base = stored.value<QFont>();
  constexpr int kSteps = 5;
  for (int step = 0; step <= kSteps; ++step) {
    const QFont font = step == 0 ? base : stepped(base, step);
    if (control.font() != font) control.setFont(font);
    const std::optional<TextRoom> room = roomOf(control);
    if (!room || sizeOverflow(*room).isEmpty()) return;
  }
}

}  // namespace

QString textOverflow(const QWidget *control) {
  if (control == nullptr || !control->isVisibleTo(control->window())) return {};
  if (const auto *table = qobject_cast<const QTableWidget *>(control)) return tableOverflow(*table);
  if (const auto *list = qobject_cast<const QListWidget *>(control)) return listOverflow(*list);
  const std::optional<TextRoom> room = roomOf(*control);
  if (!room) return {};
  if (QString overflow = sizeOverflow(*room); !overflow.isEmpty()) return overflow;
  // The part of the text that the control's parents clip or the controls above it cover.
  const QWidget *window = control->window();
  const QRect text =
      QStyle::alignedRect(control->layoutDirection(), room->alignment, room->needed, room->room);
  const QRegion whole(text.translated(control->mapTo(window, QPoint(0, 0))));
  QRegion shown = whole;
  for (const QWidget *level = control; level != window; level = level->parentWidget()) {
    const QWidget *parent = level->parentWidget();
    // What a scrolling area holds is reached by scrolling: only its own inside counts.
    if (const auto *area = qobject_cast<const QScrollArea *>(parent->parentWidget());
        area != nullptr && area->widget() == level) {
      break;
    }
    shown &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    const QObjectList &siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(level)) + 1; i < siblings.size();
         ++i) {
      const auto *above = qobject_cast<const QWidget *>(siblings[i]);
      if (above == nullptr || above->isWindow() || !above->isVisibleTo(window)) continue;
      shown -= QRect(above->mapTo(window, QPoint(0, 0)), above->size());
    }
  }
  const QRegion hidden = whole.subtracted(shown);
  if (!hidden.isEmpty()) {
    const QRect covered = hidden.boundingRect();
    return QString("'%1' is hidden over %2 x %3 pixels by its parents or the controls above it")
        .arg(room->text)
        .arg(covered.width())
        .arg(covered.height());
  }
  return {};
}

void fitTexts(QWidget *window) {
  if (window == nullptr) return;
  fitFont(*window);
  for (QWidget *control : window->findChildren<QWidget *>()) {
    // Controls of another window (a dialog owned by this one) are that window's to fit.
    if (control->window() != window || !control->isVisibleTo(window)) continue;
    fitFont(*control);
  }
}

void keepFont(QWidget *control) { control->setProperty(kKeepFont, true); }

void markScrollingSheet(QWidget *table) { table->setProperty(kScrollingSheet, true); }

int titleBarWidth(const QString &title) {
  QFont font = QApplication::font();
  font.setBold(true);
  constexpr int kIconAndButtons = 100;
  return QFontMetrics(font).horizontalAdvance(title) * 5 / 4 + kIconAndButtons;
}

}  // namespace halvane
