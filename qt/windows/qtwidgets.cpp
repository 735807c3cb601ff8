#include "qt/windows/qtwidgets.h"

#include <QPalette>

#include "qt/windows/qtplatform.h"

namespace halvane {

QString qtText(std::string_view value) {
  return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

void setFontColour(QWidget *widget, std::int32_t bgr) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colourFromBgr(bgr));
  palette.setColor(QPalette::ButtonText, colourFromBgr(bgr));
  palette.setColor(QPalette::Text, colourFromBgr(bgr));
  widget->setPalette(palette);
}

QFont narrowFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({"Arial Narrow", "Liberation Sans Narrow", "Nimbus Sans Narrow",
                    "DejaVu Sans Condensed"});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void setLabelText(QLabel *label, const std::string &value) {
  const QString shown = qtText(value);
  if (label->text() != shown) label->setText(shown);
}

}  // namespace halvane
