/*
 * Widget helpers shared by the windows: they turn UTF-8 text and BGR colours into Qt's forms,
 * build radio groups, and write images through the program's file writer.
 */
#include "qt/windows/qtwidgets.h"

#include <QBuffer>
#include <QByteArray>
#include <QGridLayout>
#include <QPalette>
#include <QRadioButton>

#include <filesystem>
#include <string_view>

#include "files/atomicfile.h"

namespace halvane {

// The group needs its object name before the call, since the buttons' names are built from it, and
// `columns` must be above zero because it divides the index.
QButtonGroup *fillRadioGroup(QGroupBox *group, const QStringList &items, int columns,
                             RadioSpacing spacing) {
  auto *buttons = new QButtonGroup(group);
  buttons->setExclusive(true);
  auto *grid = new QGridLayout(group);
  grid->setContentsMargins(6, 2, 6, 2);
  if (spacing == RadioSpacing::Tight) grid->setVerticalSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto *button = new QRadioButton(items[i], group);
    button->setObjectName(QString("%1_%2").arg(group->objectName()).arg(i));
    buttons->addButton(button, i);
    // With 3 columns, item 5 lands in row 1, column 2.
    grid->addWidget(button, i / columns, i % columns);
  }
  return buttons;
}

// The length comes from the view, so the text need not end in a null character.
QString qtText(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// Three palette roles are set because labels draw with WindowText, buttons with ButtonText and
// edits with Text.
void setFontColour(QWidget *widget, std::int32_t bgr) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colourFromBgr(bgr));
  palette.setColor(QPalette::ButtonText, colourFromBgr(bgr));
  palette.setColor(QPalette::Text, colourFromBgr(bgr));
  widget->setPalette(palette);
}

QFont narrowFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(
      {"Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow", "DejaVu Sans Condensed"});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void setLabelText(QLabel *label, const std::string &value) {
  const QString shown = qtText(value);
  if (label->text() != shown) label->setText(shown);
}

bool savePngFile(const QImage &image, const QString &path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The image is encoded in memory first: if that fails, the target file has not been touched.
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
  const std::filesystem::path target(path.toStdString());
  // The writer's result tests true on failure, hence the negation.
  return !writeFileAtomically(
      target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace halvane
